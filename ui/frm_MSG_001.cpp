/*
 * Builds the notice dialog with one confirm button wired to accept; notify shows it modally and
 * returns once that button closes it.
 */
#include "ui/frm_MSG_001.h"

#include <QPushButton>

frm_MSG_001::frm_MSG_001(QWidget* parent)
    : TouchDialog(QStringLiteral("frm_MSG_001"), 1.0 / 3.0, parent)
{
    connect(addConfirmButton(QStringLiteral("Command14")), &QPushButton::clicked, this, &frm_MSG_001::accept);
}

void frm_MSG_001::notify(const QString& message, QWidget* parent)
{
    frm_MSG_001 dialog(parent);
    dialog.setMessage(message);
    dialog.exec();
}

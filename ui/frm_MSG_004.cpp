/*
 * Builds the inspection delete confirmation: confirm writes "Exit" to the static AA and accepts,
 * while cancel and Escape go through reject, which writes "Cancel" before closing.
 */
#include "ui/frm_MSG_004.h"

#include <QPushButton>

frm_MSG_004::frm_MSG_004(QWidget* parent)
    : TouchDialog(QStringLiteral("frm_MSG_004"), 0.35, parent)
{
    setMessage(QStringLiteral("초중종검사를 삭제하시겠습니까?"));
    connect(addConfirmButton(QStringLiteral("Command14")), &QPushButton::clicked, this, [this] {
        AA = QStringLiteral("Exit");
        accept();
    });
    connect(addCancelButton(QStringLiteral("Command1")), &QPushButton::clicked, this, &frm_MSG_004::reject);
}

bool frm_MSG_004::ask(QWidget* parent)
{
    frm_MSG_004 dialog(parent);
    dialog.exec();
    // AA is shared by every instance, so the comparison reads the answer this dialog's closing
    // path has just written.
    return AA == QLatin1String("Exit");
}

void frm_MSG_004::reject()
{
    AA = QStringLiteral("Cancel");
    TouchDialog::reject();
}

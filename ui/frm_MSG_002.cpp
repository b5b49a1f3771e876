/*
 * Builds the quit confirmation: the confirm button writes "Exit" to the shared static AA and
 * accepts, while the cancel button and Escape both go through reject, which writes "Cancel".
 */
#include "ui/frm_MSG_002.h"

#include <QPushButton>

frm_MSG_002::frm_MSG_002(QWidget* parent)
    : TouchDialog(QStringLiteral("frm_MSG_002"), 0.35, parent)
{
    setMessage(QStringLiteral("정말로 종료하시겠습니까?"));
    connect(addConfirmButton(QStringLiteral("Command14")), &QPushButton::clicked, this, [this] {
        AA = QStringLiteral("Exit");
        accept();
    });
    connect(addCancelButton(QStringLiteral("Command1")), &QPushButton::clicked, this, &frm_MSG_002::reject);
}

void frm_MSG_002::reject()
{
    AA = QStringLiteral("Cancel");
    TouchDialog::reject();
}

bool frm_MSG_002::ask(QWidget* parent)
{
    frm_MSG_002 dialog(parent);
    dialog.exec();
    // AA is static, so the answer read here is the one the closing button or Escape has just
    // written.
    return AA == QLatin1String("Exit");
}

/*
 * A yes/no dialog that warns how many chosen lots a quantity change will drop; ask returns true
 * only when it is closed with "확인" (accept).
 */
#include "production/frm_MSG_LotClear.h"

#include <QPushButton>

frm_MSG_LotClear::frm_MSG_LotClear(int chosenLots, QWidget* parent)
    : TouchDialog(QStringLiteral("frm_MSG_LotClear"), 0.35, parent)
{
    setMessage(QStringLiteral("선택한 LOT %1건이 지워집니다.\n수량을 변경하시겠습니까?").arg(chosenLots));
    connect(addConfirmButton(QStringLiteral("Command14")), &QPushButton::clicked, this, &frm_MSG_LotClear::accept);
    connect(addCancelButton(QStringLiteral("Command1")), &QPushButton::clicked, this, &frm_MSG_LotClear::reject);
}

bool frm_MSG_LotClear::ask(int chosenLots, QWidget* parent)
{
    frm_MSG_LotClear dialog(chosenLots, parent);
    return dialog.exec() == QDialog::Accepted;
}

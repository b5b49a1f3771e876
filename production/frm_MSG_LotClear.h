#pragma once

#include "ui/TouchDialog.h"

// Asked before a new good or defect quantity rebuilds the material sheet: the rebuild drops
// the lots chosen on it. "확인" (Command14) changes the quantity and clears the lots, "취소"
// (Command1) keeps the old quantity and the lots.
class frm_MSG_LotClear : public TouchDialog {
    Q_OBJECT
public:
    frm_MSG_LotClear(int chosenLots, QWidget* parent = nullptr);

    // True when the worker chose to change the quantity.
    static bool ask(int chosenLots, QWidget* parent = nullptr);
};

#pragma once

#include "ui/TouchDialog.h"

// The inspection delete confirmation "초중종검사를 삭제하시겠습니까?", answered through ask().
// AA holds the last answer ("Exit" or "Cancel").
class frm_MSG_004 : public TouchDialog {
    Q_OBJECT
public:
    static inline QString AA;

    explicit frm_MSG_004(QWidget* parent = nullptr);
    void reject() override;  // Escape answers like "취소"

    // Shows the confirmation; true when the worker answered "확인" (delete).
    static bool ask(QWidget* parent = nullptr);
};

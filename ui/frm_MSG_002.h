#pragma once

#include "ui/TouchDialog.h"

// The quit confirmation "정말로 종료하시겠습니까?". AA holds the last answer, "Exit" or
// "Cancel", and keeps it after the dialog has closed; screens ask through ask().
class frm_MSG_002 : public TouchDialog {
    Q_OBJECT
public:
    static inline QString AA;

    explicit frm_MSG_002(QWidget* parent = nullptr);
    void reject() override;  // Escape answers like "취소"

    // Shows the confirmation; true when the worker answered "확인".
    static bool ask(QWidget* parent = nullptr);
};

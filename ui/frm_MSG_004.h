#pragma once

#include "ui/TouchDialog.h"

#include <QPointer>

class QLabel;

// The inspection delete confirmation "초중종검사를 삭제하시겠습니까?". AA holds the last
// answer ("Exit" or "Cancel"); the inspection screen's label lbldelete_type, when the
// screen passes it, receives "OK" (delete) or empty text (keep).
class frm_MSG_004 : public TouchDialog {
    Q_OBJECT
public:
    static inline QString AA;

    explicit frm_MSG_004(QLabel* lbldelete_type = nullptr, QWidget* parent = nullptr);
    void reject() override;  // Escape answers like "취소"

    // Shows the confirmation; true when the worker answered "확인" (delete).
    static bool ask(QWidget* parent = nullptr);

private:
    QPointer<QLabel> m_deleteType;
};

#pragma once

#include "ui/TouchDialog.h"

// The notice: one message (two lines allowed) and the "확인" button. The caller sets the
// message, shows the dialog modally and continues after "확인".
class frm_MSG_001 : public TouchDialog {
    Q_OBJECT
public:
    explicit frm_MSG_001(QWidget* parent = nullptr);

    // Shows `message` and returns when the worker has pressed "확인".
    static void notify(const QString& message, QWidget* parent = nullptr);
};

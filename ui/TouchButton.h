#pragma once

#include <QPushButton>

// A push button whose touches run inside a TouchGuard::Busy span (ui/TouchGuard.h): every
// button of the terminal is one, made by TouchLook::button or named in a screen's .ui file
// (promoted from QPushButton) and given its look with TouchLook::styleButton.
class TouchButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

#pragma once

#include <QString>

class QEvent;
class QPushButton;
class QWidget;

// A touch made while the terminal is still busy with the one before is not taken when the
// terminal gets to it. The panel queues touches while a button's work runs (a statement, a
// list being filled, a screen being opened), and hands them over afterwards: without the
// guard a second tap on "작업종료" would run the job end again, and a tap aimed at the old
// screen would land on whatever the new screen shows there.
//
// The window system stamps every touch with the time it was made (milliseconds of the
// system's monotonic clock on X11 and Wayland); a press stamped while a busy span ran is
// dropped. Touches whose stamps are on another clock (synthetic events, test tools) are
// never inside a span and pass.
namespace TouchGuard {

// Marks the span in which the terminal handles one touch; spans may nest.
class Busy {
public:
    Busy();
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

// A push button whose touches run inside a Busy span; the touch-button factory makes every
// button of the terminal with it.
QPushButton* newButton(const QString& caption, QWidget* parent);

// True for a press from the window system that was made during a finished busy span.
bool isStale(const QEvent* event);

} // namespace TouchGuard

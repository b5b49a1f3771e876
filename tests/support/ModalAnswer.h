#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

// Answers modal dialogs and keypads in tests the way a worker would: create it and queue
// the answers before the touch that opens the dialog; a timer then waits for each expected
// window (by object name, e.g. "frmKey2", "frm_MSG_002") to become the active modal widget
// and clicks its real buttons. Nested dialogs work: the clicks run outside the timer.
// A dialog that does not turn up within the timeout is recorded as an error, and a modal
// window still open then is rejected so the test never hangs.
class ModalAnswer : public QObject {
    Q_OBJECT
public:
    explicit ModalAnswer(int timeoutMs = 5000);
    ~ModalAnswer() override;

    // Clicks these buttons of the next modal window named `dialog`, in order.
    ModalAnswer& press(const QString& dialog, const QStringList& buttons);
    // Types `text` on a keypad by its keys, then presses confirm (Command13).
    ModalAnswer& type(const QString& dialog, const QString& text);
    // Runs `action` on the next modal window named `dialog` (read fields, click buttons).
    ModalAnswer& handle(const QString& dialog, std::function<void(QWidget*)> action);

    // The keys that type `text` (digits cmd0..9, letters cmda..z, "." Command3, "-" Command15).
    static QStringList keysFor(const QString& text);
    // Clicks the named button of `window` like a touch; false when it is missing or disabled.
    static bool click(QWidget* window, const QString& button);

    bool allAnswered() const { return m_steps.empty() && !m_running; }
    // Waits (processing events) until every queued answer was given or the timeout passed.
    bool wait();
    QString error() const { return m_error; }
    // Lb_msg of every answered dialog that has one, in order.
    QStringList messages() const { return m_messages; }
    QStringList answered() const { return m_answered; }

private:
    void poll();

    struct Step {
        QString dialog;
        std::function<void(QWidget*)> action;
    };
    std::deque<Step> m_steps;
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    int m_timeout;
    QPointer<QWidget> m_busy;
    bool m_running = false;
    QString m_error;
    QStringList m_messages;
    QStringList m_answered;
};

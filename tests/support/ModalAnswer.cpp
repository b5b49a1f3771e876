/*
 * Queued steps are matched in order against QApplication::activeModalWidget by object name,
 * polling every 10 ms. press and type queue button clicks, and handle queues any action; queuing
 * starts the idle clock and the timer only when the timer is not already running. poll hands a
 * matched window's action to a zero-delay single shot and marks it running, so the same window is
 * not matched again meanwhile and a dialog the action opens can be answered by a later poll. wait
 * spins the event loop until the queue is empty and no action runs, or until the timeout passes.
 */
#include "support/ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>

ModalAnswer::ModalAnswer(int timeoutMs)
    : m_timeout(timeoutMs)
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswer::poll);
}

ModalAnswer::~ModalAnswer()
{
    m_timer.stop();
}

ModalAnswer& ModalAnswer::press(const QString& dialog, const QStringList& buttons)
{
    return handle(dialog, [this, buttons](QWidget* w) {
        for (const QString& b : buttons) {
            // Stops clicking once the window is gone or hidden; only the first unusable button is
            // recorded as the error.
            if (!w || !w->isVisible())
                break;
            if (!click(w, b) && m_error.isEmpty())
                m_error = QStringLiteral("%1: no usable button %2").arg(w->objectName(), b);
        }
    });
}

ModalAnswer& ModalAnswer::type(const QString& dialog, const QString& text)
{
    return press(dialog, keysFor(text) << QStringLiteral("Command13"));
}

ModalAnswer& ModalAnswer::handle(const QString& dialog, std::function<void(QWidget*)> action)
{
    m_steps.push_back(Step{dialog, std::move(action)});
    if (!m_timer.isActive()) {
        m_sinceLast.start();
        m_timer.start();
    }
    return *this;
}

QStringList ModalAnswer::keysFor(const QString& text)
{
    QStringList keys;
    // For example, "1.5" gives cmd1, Command3, cmd5; letters are lower-cased first.
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            keys << QStringLiteral("Command3");
        else if (c == QLatin1Char('-'))
            keys << QStringLiteral("Command15");
        else
            keys << QStringLiteral("cmd") + c.toLower();
    }
    return keys;
}

bool ModalAnswer::click(QWidget* window, const QString& button)
{
    auto* b = window->findChild<QAbstractButton*>(button);
    if (!b || !b->isEnabled())
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

bool ModalAnswer::wait()
{
    QElapsedTimer t;
    t.start();
    // Waits half a second past the timeout, so poll's own timeout can record its error and reject
    // the window first.
    while (!allAnswered() && t.elapsed() < m_timeout + 500)
        QTest::qWait(10);
    return allAnswered() && m_error.isEmpty();
}

void ModalAnswer::poll()
{
    // With the queue empty, polling goes on until the last action has finished running.
    if (m_steps.empty()) {
        if (!m_running)
            m_timer.stop();
        return;
    }
    QWidget* w = QApplication::activeModalWidget();
    // The window whose action is still running is skipped, so it is not matched twice while it
    // stays open.
    const bool ready = w && w->isVisible() && !(w == m_busy && m_running);
    if (ready && w->objectName() == m_steps.front().dialog) {
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        m_busy = w;
        m_running = true;
        m_answered << w->objectName();
        if (auto* msg = w->findChild<QLabel*>(QStringLiteral("Lb_msg")))
            m_messages << msg->text();
        m_sinceLast.start();
        // Outside the timer's slot, so a dialog the clicks open can be answered in turn.
        QTimer::singleShot(0, this, [this, step = std::move(step), w = QPointer<QWidget>(w)] {
            step.action(w);
            m_running = false;
        });
        return;
    }
    // The timeout counts from the last match or from the first queuing; on expiry the whole queue
    // is dropped and an open dialog is rejected.
    if (m_sinceLast.elapsed() > m_timeout) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 did not open (active modal: %2)")
                          .arg(m_steps.front().dialog, w ? w->objectName() : QStringLiteral("none"));
        m_steps.clear();
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    }
}

/*
 * Toggles the colours of the cells in one model column whose text equals the blink value. The
 * optional timer only emits stepDue; the presenter runs step, so repainting happens when it
 * chooses.
 */
#include "ui/SpreadBlink.h"

#include "ui/SpreadModel.h"
#include "ui/TouchLook.h"

#include <QTimer>

SpreadBlink::SpreadBlink(SpreadModel* model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
}

void SpreadBlink::setTarget(int col, const QString& value)
{
    m_col = col;
    m_value = value;
}

void SpreadBlink::setColumn(int col)
{
    m_col = col;
}

void SpreadBlink::setUseTimer(bool use)
{
    if (use && !m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(1000);
        connect(m_timer, &QTimer::timeout, this, &SpreadBlink::stepDue);
    } else if (!use && m_timer) {
        // Deleting the timer also stops it.
        delete m_timer;
        m_timer = nullptr;
    }
}

void SpreadBlink::enableTimer(bool enable)
{
    if (!m_timer)
        return;
    if (enable)
        m_timer->start();
    else
        m_timer->stop();
}

bool SpreadBlink::timerActive() const
{
    return m_timer && m_timer->isActive();
}

void SpreadBlink::step()
{
    // The column is 1-based, so the default 0 blinks nothing. Example: column 3 compares model
    // column 2.
    if (m_col < 1 || m_col > m_model->columnCount())
        return;
    // The phase flips even when no cell matches.
    m_phase = !m_phase;
    const int c = m_col - 1;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->text(r, c) != m_value)
            continue;
        SpreadCellStyle& s = m_model->styleFor(r, c);
        // A cell that stops matching keeps whichever colours it had at its last step.
        s.background = m_phase ? TouchLook::Blink : QColor(Qt::white);
        s.foreground = m_phase ? QColor(Qt::white) : QColor(Qt::black);
        m_model->cellChanged(r, c);
    }
}

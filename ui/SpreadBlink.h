#pragma once

#include <QObject>
#include <QString>

class QTimer;
class SpreadModel;

// Blinking cells of a grid: on every step each cell of the blink column whose text equals
// the blink value toggles between white with black text and red with white text. With the
// timer switched on a step is due every second.
class SpreadBlink : public QObject {
    Q_OBJECT
public:
    explicit SpreadBlink(SpreadModel* model, QObject* parent = nullptr);

    // 1-based column whose cells are compared, and the text that makes a cell blink.
    void setTarget(int col, const QString& value);
    void setColumn(int col);
    // Creates (on) or drops (off) the one-second timer; off by default.
    void setUseTimer(bool use);
    void enableTimer(bool enable);
    bool timerActive() const;

    // One blink step: flips the phase and repaints the matching cells.
    void step();

signals:
    // The timer's second is up; the presenter answers with step() while the grid's drawing
    // is suspended.
    void stepDue();

private:
    SpreadModel* m_model;
    QTimer* m_timer = nullptr;
    int m_col = 0;
    QString m_value;
    bool m_phase = false;
};

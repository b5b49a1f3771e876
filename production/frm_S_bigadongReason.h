#pragma once

#include "base/production/RunningJob.h"
#include "ui/TouchDialog.h"

#include <QDateTime>

#include <optional>

class QLabel;

// The reason of one machine stop: every downtime code of the master as a touch, with the
// stop's time and minutes filled in (the minutes can be corrected on the keypad). Touching a
// reason saves the stop as the job's downtime row of that code (its minutes added to what
// the row holds) and closes; "나중에" closes without saving, and the screen asks again.
// Without a stop (a pause being started) the dialog only chooses the reason.
class frm_S_bigadongReason : public TouchDialog {
    Q_OBJECT
public:
    struct Stop {
        QDateTime start;
        QDateTime end;     // invalid: the stop is still running (a pause being started)
        qint64 minutes = 0;
    };

    frm_S_bigadongReason(const RunningJob& job, const Stop& stop, QWidget* parent = nullptr);

    // Asks for the stop's reason and saves it; true when saved.
    static bool ask(const RunningJob& job, const Stop& stop, QWidget* parent);
    // Only chooses a reason (the downtime code); nullopt when the worker chose later.
    static std::optional<QString> choose(const RunningJob& job, const QDateTime& start, QWidget* parent);
    // Saves `minutes` of a stop under `code` as the job's downtime row: inserted when the job
    // has none of that code, else the row's minutes grow by them. False after a failure
    // (reported by the helpers), nothing written.
    static bool save(const RunningJob& job, const QString& code, qint64 minutes);

    QString chosenCode() const { return m_code; }

private:
    void reasonTouched(const QString& code);
    void minutesTouched();

    RunningJob m_job;
    Stop m_stop;
    QString m_code;
    QLabel* m_minutes = nullptr;
};

#pragma once

#include "production/Quantity.h"
#include "base/JobKeys.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The job the result screen records on: the key it was opened with, what the load query
// says about the production result and its work-order line, and the counts as the worker
// enters them. The screen's fields only display it; the dialogs opened for the job get
// their values from it and hand their answers back to the screen.
struct RunningJob {
    // stepKey and resultKey as loaded (both empty when no job is loaded); process code,
    // finished-goods flag and sales-order line as the opener gave them.
    RunningJobKey key;

    QString instructionDate;  // 지시일자
    QString workOrderKey;     // 작업번호: the work-order header (seq)
    QString processCode;      // 공정코드 of the line; the press is "1000"
    QString processName;
    QString equipmentCode;
    QString productCode;
    QString partNo;           // 품번
    QString productName;      // 품명
    QString unit;
    QString productKind;      // 제품구분
    QString lastNo;           // Last_No of the work-order header
    QString stepOrder;        // 지시순번
    QString employeeName;     // the responsible worker
    QString employeeNo;
    QString startDate;        // yyyy-MM-dd
    QString startTime;        // HH:mm

    Quantity workers;
    Quantity remaining;  // the instruction quantity still to make, this job's good parts included
    Quantity good;
    Quantity defect;
    Quantity produced;   // good + defect, kept by the clock's rule (RunningJobRules::balanced)

    bool loaded() const { return !key.resultKey.isEmpty(); }
};

// The figures the result screen derives from its job, as plain functions of values.
namespace RunningJobRules {

// A quantity text from the database or the keypad; nullopt for no number.
std::optional<Quantity> quantity(const QVariant& value);
// The whole number a quantity is, nullopt when it has decimals.
std::optional<qint64> whole(const Quantity& q);

// The job from the load query's row (column values by name). The statement computes the
// remaining instruction quantity net of the stored good and defect quantities; the stored
// good quantity is counted again on the screen, so it is added back (unless nothing
// remains). Produced is good + defect as stored.
RunningJob fromRow(const RunningJobKey& opened, const std::function<QVariant(const QString& column)>& column);

// The job after a load that found nothing: no keys, no texts, every count 0; the opener's
// process, finished-goods flag and sales-order line are kept.
RunningJob none(const RunningJobKey& opened);

// Progress as the screen shows it: good ÷ remaining × 100 cut toward zero, "75%"; "0%"
// when nothing remains.
QString progressText(const Quantity& remaining, const Quantity& good);

// Minutes between the start (date and HH:mm or HH:mm:ss) and `now`, counted at minute
// boundaries (10:00:59 to 10:01:00 is 1); nullopt when the start is no moment.
std::optional<qint64> elapsedMinutes(const QString& startDate, const QString& startTime, const QDateTime& now);

// The clock's rule between the counts, on whole numbers only: while the good quantity is
// derived (after loading, after a defect entry, after a cancelled good entry) good =
// produced − defect; otherwise produced = good + defect. Counts with decimals stay as they
// are.
void balance(RunningJob& job, bool deriveGood);

} // namespace RunningJobRules

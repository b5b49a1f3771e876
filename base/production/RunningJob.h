#pragma once

#include "base/production/Quantity.h"
#include "base/JobKeys.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// Process codes the terminal's rules name.
namespace ProcessCodes {
// The press: the one process whose job can be changed over on the result screen.
inline const QString Press = QStringLiteral("1000");
} // namespace ProcessCodes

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
    QString processCode;      // 공정코드 of the line (ProcessCodes)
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

// The largest count a worker can type: good quantity, defects, downtime minutes, workers.
// Nine digits: a carton's EAN-13 scanned into a keypad never passes, and sums and the
// material sheet's needs stay far inside what the quantities hold.
inline constexpr qint64 LargestCount = 999'999'999;
// A count as the keypad gives it: a whole number from 0 to LargestCount ("1,200"
// included); nullopt for anything else.
std::optional<qint64> count(const QString& text);

// A good quantity above this many times the instruction quantity is refused as a mistake
// (a scanner firing into the open keypad, a finger on a key too long): a job of 200 takes
// at most 2,000 good parts. Without an instruction quantity left (지시수량 0) only
// LargestCount bounds it.
inline constexpr int PlausibleFactor = 10;
// Whether `good` is plausible for the job by that rule.
bool plausibleGood(const RunningJob& job, qint64 good);

// The job from the load query's row (column values by name). The statement computes the
// remaining instruction quantity net of the stored good and defect quantities; the stored
// good quantity is counted again on the screen, so it is added back (unless nothing
// remains). Produced is good + defect as stored.
RunningJob fromRow(const RunningJobKey& opened, const std::function<QVariant(const QString& column)>& column);

// The job after a load that found nothing: no keys, no texts, every count 0; the opener's
// process, finished-goods flag and sales-order line are kept.
RunningJob none(const RunningJobKey& opened);

// The day whose lot the job's parts carry onward ("yyyymmdd/process"): the day the job
// started (its 시작일자, written with the production result at job start). Every move ticket
// of the job, the lot marked on its production result at job end (the printed part ticket
// shows it) and the genealogy records carry this one day, so a night shift that prints its
// tickets at 23:30 and ends at 00:30 keeps one lot. The start day rather than the day of
// the first ticket: it is stored with the result, so every terminal and every restart agree
// without a record of their own, and no ticket of the job can be printed before it.
// `today` stands in when the start date cannot be read (no job loaded).
QDate lotDay(const RunningJob& job, const QDate& today);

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

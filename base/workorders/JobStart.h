#pragma once

#include "base/JobKeys.h"
#include "base/workorders/WorkOrderLists.h"
#include "base/workorders/WorkOrderSql.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

class Connection;

// Starting the next step of a work order: the step's earlier steps must be finished, its
// counts must be numbers, and then one transaction draws the instruction day's next
// production-result number, inserts the production result (with the step's machine) and marks
// the step running. Nothing is written when any of that fails.
namespace JobStart {

// The step to start, as the step list holds it, and who starts it when.
struct Request {
    WorkOrderLists::StepRow step;
    QString today;     // yyyy-MM-dd
    QString stime;     // HH:MM
    QString lastTime;  // HH:MM:SS
    QString userId;
};

enum class Outcome {
    Started,          // resultKey names the new production result
    AlreadyRunning,   // the step is running (as listed, or since the list was loaded)
    AlreadyFinished,
    EarlierStepOpen,  // an earlier step of the order is not finished
    BadValue,         // a count or the instruction date cannot be used; notice says which
    DayFull,          // the instruction day has used all 999 result numbers
    Failed,           // a database error, already reported and logged
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString notice;     // the text the worker is shown (empty for Started)
    // The running job the result screen is opened with: the new production result
    // (Op_Seq_sub) and the step's good count as listed.
    RunningJobKey job;
    // True when the list no longer shows the step as stored (another terminal started or
    // finished it): the caller reloads the list.
    bool listStale = false;
};

// The texts a refused or failed start shows.
namespace Notice {
inline const QString AlreadyRunning = QStringLiteral("이미 진행중인 작업입니다.");
inline const QString AlreadyFinished = QStringLiteral("이미 완료된 작업입니다.");
inline const QString EarlierStepOpen = QStringLiteral("이전 공정작업이 완료되지 않았습니다.\r\n이전 공정을 마무리 하세요.");
inline const QString SaveFailed = QStringLiteral("저장실패");
QString dayFull(const QString& jisiDate);
} // namespace Notice

// The workers' count a production result can hold (a SMALLINT on the server).
inline constexpr double MinWorkers = -32768;
inline constexpr double MaxWorkers = 32767;

// What the start writes, as a value: everything but the number, which is drawn inside the
// transaction. `statements(number)` gives the insert and the step update for that number.
struct Plan {
    QString day8;  // instruction day yyyymmdd, the prefix of the number
    WorkOrderSql::ResultStart start;

    QStringList statements(const QString& number) const;
};

// The result screen's key for a listed step: its line, process, finished-goods flag and
// sales-order line (the production result and the counts are the caller's).
RunningJobKey jobKey(const WorkOrderLists::StepRow& step);

// The refusal a step's listed state gives (running or finished), if any.
std::optional<Result> listedRefusal(const WorkOrderLists::StepRow& step);

// The checks on the listed counts and instruction date: the outcome that refuses the start,
// or the plan without the machine when the values can be used.
std::variant<Result, Plan> planFor(const Request& request);

// The whole start on `connection`; `location` names the screen in the error log.
Result run(Connection& connection, const Request& request, const QString& location);

} // namespace JobStart

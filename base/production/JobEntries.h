#pragma once

#include "base/EntryPlan.h"
#include "base/production/GenealogySql.h"
#include "base/production/MaterialLots.h"
#include "base/production/RunningJob.h"
#include "db/OutboxEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

class Connection;

// The writes of a running job's entries as use cases on values: each takes a request of
// values, makes its statements as a plan (EntryPlan) and runs the plan through one database
// helper call. A screen collects the values, calls `run` once and shows the outcome's notice.

// What an entry's run gives back: the outcome and the text the worker is shown (empty when
// stored and nothing is to be said).
struct EntryResult {
    EntryPlans::Outcome outcome = EntryPlans::Outcome::Failed;
    QString notice;

    // On the server, or kept on the terminal to be sent when the server answers: either way
    // the entry is safe and the screen goes on (showing the notice when there is one).
    bool stored() const { return outcome == EntryPlans::Outcome::Stored || outcome == EntryPlans::Outcome::Kept; }
};

namespace EntryNotice {
inline const QString SaveFailed = QStringLiteral("저장 실패");
} // namespace EntryNotice

// The good quantity of a production result, stored at once so that a reopening or a restart
// loses no counted part.
namespace GoodQuantity {
struct Request {
    QString resultKey;  // Op_Seq_sub
    qint64 good = 0;
};
EntryPlan plan(const Request& request);
EntryResult run(Connection& connection, const Request& request, const QString& location);
} // namespace GoodQuantity

// The number of workers on a production result.
namespace WorkerCount {
struct Request {
    QString resultKey;
    qint64 workers = 0;
};
EntryPlan plan(const Request& request);
EntryResult run(Connection& connection, const Request& request, const QString& location);
} // namespace WorkerCount

// The worker responsible for a production result.
namespace WorkerChoice {
struct Request {
    QString resultKey;
    QString employeeNo;
};
EntryPlan plan(const Request& request);
EntryResult run(Connection& connection, const Request& request, const QString& location);
} // namespace WorkerChoice

// What the worker entered for a job and the terminal still keeps (not on the server yet),
// laid over the job as the server gave it, oldest first: the result screen shows the worker's
// latest good quantity, workers, worker and defect total, not the server's older ones.
namespace KeptValues {
// The captions the entries carry their values under.
inline const QString Good = QStringLiteral("양품수량");
inline const QString Workers = QStringLiteral("작업인원");
inline const QString Worker = QStringLiteral("사번");
inline const QString DefectTotal = QStringLiteral("불량수량");

// The job with the kept entries of its production result applied (entries of other jobs
// and those set aside are passed over); `applied` receives how many changed it.
RunningJob over(RunningJob job, const QList<KeptEntry>& kept, int* applied = nullptr);
// The entries the terminal's outbox keeps now, oldest first (none without an outbox).
QList<KeptEntry> waiting();
} // namespace KeptValues

// A machine stop's minutes under a downtime reason: added to the minutes the result already
// holds for that reason, or a new downtime row.
namespace DowntimeReason {
struct Request {
    QString resultKey;
    QString downtimeCode;
    qint64 minutes = 0;
    qint64 workers = 0;
    QString equipmentCode;
    QString userId;
    QDateTime now;
};
// `storedMinutes`: what the result holds for the reason (nullopt: no row yet).
EntryPlan plan(const Request& request, std::optional<qint64> storedMinutes);
// The entry when the server's minutes could not be read (kept on the terminal): a new row
// when the reason has none when it is sent, otherwise its minutes added to the stored ones.
EntryPlan planUnread(const Request& request);
// Reads what is stored for the reason, then stores the sum in one transaction.
EntryResult run(Connection& connection, const Request& request, const QString& location);
} // namespace DowntimeReason

// The end of a job: the lot mark, on the final process the receipt and the stock ledger, the
// work-order line, header and production result finished, and the chosen lots' consumption,
// all in one transaction. Values that cannot enter the statements stop it before anything
// is written.
namespace JobEnd {

struct Request {
    RunningJob job;
    QList<MaterialRow> materials;  // the material sheet; rows with a lot are consumed
    QDateTime now;                 // the end: elapsed minutes, ledger date, records' time
    QString userId;
};

enum class Outcome {
    Ended,
    ZeroGood,  // no good part: nothing to end
    BadValue,  // a count or the start time cannot be used; notice says which
    Failed,    // a database error, reported and logged
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString notice;
};

namespace Notice {
inline const QString Ended = QStringLiteral("저장이 완료되었습니다.");
inline const QString ZeroGood = QStringLiteral("양품수량이 0입니다.");
} // namespace Notice

// The lots the job consumed, with its output lot, as the genealogy records take them.
GenealogySql::Consumption consumption(const Request& request);

// The refusal the values give (no good part, a count that is no whole number, no start
// time, a lot's input that is no number), if any.
std::optional<Result> refusal(const Request& request);

// The whole end as a plan, or the refusal; `genealogyTable` says whether the database takes
// the lots' records (LotGenealogy::tableAvailable).
std::variant<Result, EntryPlan> plan(const Request& request, bool genealogyTable);

Result run(Connection& connection, const Request& request, const QString& location);

} // namespace JobEnd

/*
 * Implements the running job's entries as plans and runs: good quantity, worker count and worker
 * choice each wrap one ProductionSql statement; a downtime reason reads the stored minutes first
 * and stores their sum; the job end checks its values, then puts the production statements and the
 * lots' genealogy inserts into one plan. Each plan is tagged with its kind, its result key and the
 * caption and value entered, which KeptValues::over later reads back to lay kept entries over the
 * job. Every run goes through EntryPlans::run, and result() turns its outcome into the notice
 * shown.
 */
#include "base/production/JobEntries.h"

#include "base/production/DowntimeSql.h"
#include "base/production/LotGenealogy.h"
#include "base/production/MachineSql.h"
#include "base/production/ProductionSql.h"
#include "db/Db.h"
#include "db/Outbox.h"
#include "db/OutboxEntry.h"

namespace {

EntryResult result(EntryPlans::Outcome outcome, const QString& message = QString())
{
    // A failure always carries the save-failed text, a kept or unkept entry the message the run
    // produced, and stored or refused entries no text.
    switch (outcome) {
    case EntryPlans::Outcome::Failed:
        return {outcome, EntryNotice::SaveFailed};
    case EntryPlans::Outcome::Kept:
    case EntryPlans::Outcome::NotKept:
        return {outcome, message};
    case EntryPlans::Outcome::Stored:
    case EntryPlans::Outcome::Refused:
        break;
    }
    return {outcome, QString()};
}

EntryResult runOne(Connection& connection, const EntryPlan& plan, const QString& location)
{
    QString message;
    const EntryPlans::Outcome outcome = EntryPlans::run(plan, connection, location, &message);
    return result(outcome, message);
}

// A plan of the job's entry, tagged for the outbox with its kind, its job and what the
// worker entered (the worker is the session's, filled in when the entry is kept).
EntryPlan tagged(EntryPlan plan, const QString& kind, const QString& resultKey, const QString& caption,
                 const QString& value)
{
    // The tag is overwritten, and `entered` holds exactly one caption and value pair.
    plan.tag.kind = kind;
    plan.tag.resultKey = resultKey;
    plan.tag.entered = {{caption, value}};
    return plan;
}

} // namespace

namespace GoodQuantity {

EntryPlan plan(const Request& request)
{
    // A good quantity of 120 is tagged under KeptValues::Good with the text "120", which over()
    // parses back into the job's good count.
    return tagged({.statements = {ProductionSql::goodQuantity(request.good, request.resultKey)}}, KeptKind::GoodQuantity,
                  request.resultKey, KeptValues::Good, QString::number(request.good));
}

EntryResult run(Connection& connection, const Request& request, const QString& location)
{
    return runOne(connection, plan(request), location);
}

} // namespace GoodQuantity

namespace WorkerCount {

EntryPlan plan(const Request& request)
{
    return tagged({.statements = {ProductionSql::workerCount(request.workers, request.resultKey)}}, KeptKind::Workers,
                  request.resultKey, KeptValues::Workers, QString::number(request.workers));
}

EntryResult run(Connection& connection, const Request& request, const QString& location)
{
    return runOne(connection, plan(request), location);
}

} // namespace WorkerCount

namespace WorkerChoice {

EntryPlan plan(const Request& request)
{
    return tagged({.statements = {ProductionSql::employeeUpdate(request.employeeNo, request.resultKey)}}, KeptKind::Worker,
                  request.resultKey, KeptValues::Worker, request.employeeNo);
}

EntryResult run(Connection& connection, const Request& request, const QString& location)
{
    return runOne(connection, plan(request), location);
}

} // namespace WorkerChoice

namespace KeptValues {

RunningJob over(RunningJob job, const QList<KeptEntry>& kept, int* applied)
{
    int changed = 0;
    for (const KeptEntry& e : kept) {
        // An entry with an empty key is skipped even when the job's key is empty as well.
        if (e.resultKey.isEmpty() || e.resultKey != job.key.resultKey)
            continue;
        for (const auto& [caption, value] : e.entered) {
            // The worker's number is taken as raw text whatever the parse gives; every other
            // caption needs a number, and a caption that matches none is neither applied nor
            // counted.
            const std::optional<Quantity> number = Quantity::parse(value);
            if (caption == Worker)
                job.employeeNo = value;
            else if (!number)
                continue;
            else if (caption == Good)
                job.good = *number;
            else if (caption == Workers)
                job.workers = *number;
            else if (caption == DefectTotal)
                job.defect = *number;
            else
                continue;
            // Each applied pair counts once; the list runs oldest first, so when two entries carry
            // the same caption the later value wins and both are counted.
            ++changed;
        }
    }
    // Produced is recomputed only when something was applied: a kept good quantity of 100 with the
    // server's defect count of 5 gives 105.
    if (changed > 0)
        job.produced = job.good + job.defect;
    if (applied)
        *applied = changed;
    return job;
}

QList<KeptEntry> waiting()
{
    QList<KeptEntry> out;
    // Only waiting rows are returned; without an outbox the list is empty.
    if (const Outbox* outbox = Outbox::current())
        for (const OutboxFile::Row& row : outbox->pending())
            if (row.state == OutboxFile::State::Waiting)  // a refused entry is not the job's value
                out << row.entry;
    return out;
}

} // namespace KeptValues

namespace DowntimeReason {

DowntimeSql::Row row(const Request& request)
{
    // The remark stays empty and the minutes are those entered; plan() adds the stored minutes
    // afterwards.
    DowntimeSql::Row row;
    row.opSeqSub = request.resultKey;
    row.downtimeCode = request.downtimeCode;
    row.workers = request.workers;
    row.equipmentCode = request.equipmentCode;
    row.userId = request.userId;
    row.now = request.now;
    row.minutes = request.minutes;
    return row;
}

EntryPlan tagged(EntryPlan plan, const Request& request)
{
    // The global qualifier reaches the file-level tagging helper instead of this overload. The
    // caption is the downtime code and the value the minutes entered, not their sum.
    return ::tagged(std::move(plan), KeptKind::Downtime, request.resultKey, request.downtimeCode,
                    QString::number(request.minutes));
}

EntryPlan plan(const Request& request, std::optional<qint64> storedMinutes)
{
    DowntimeSql::Row r = row(request);
    // The stored minutes are added on the terminal: 20 stored and 15 entered give an update
    // writing 35, while a reason with no row gets an insert of 15.
    r.minutes += storedMinutes.value_or(0);
    return tagged({.statements = {storedMinutes ? DowntimeSql::update(r) : DowntimeSql::insert(r)}}, request);
}

EntryPlan planUnread(const Request& request)
{
    const DowntimeSql::Row r = row(request);
    // The guard expects no rows, so the insert goes ahead only while the reason has no row when
    // the entry is sent; `otherwise` holds the update that adds the minutes on the server for the
    // case where the reason has one.
    EntryPlan p = tagged({.statements = {DowntimeSql::insert(r)}}, request);
    p.guard = EntryPlan::Guard{MachineSql::storedDowntime(request.resultKey, request.downtimeCode), {}};
    p.otherwise = {DowntimeSql::addMinutes(r)};
    return p;
}

namespace {

// The minutes a stored downtime row holds for the reason; nullopt when the reason has none.
std::optional<qint64> storedMinutes(const QVariantList& stored)
{
    // A row is there when it has an idx; its minutes are then the second field.
    const QVariant idx = stored.value(0);
    // A row counts only with at least two fields and an idx that is neither null nor empty text.
    const bool exists = stored.size() >= 2 && !idx.isNull() && !idx.toString().isEmpty();
    return exists ? std::optional<qint64>(stored.value(1).toLongLong()) : std::nullopt;
}

} // namespace

EntryResult run(Connection& connection, const Request& request, const QString& location)
{
    // The same read serves to find the stored minutes and, in the outbox branch, as the guard.
    const QString look = MachineSql::storedDowntime(request.resultKey, request.downtimeCode);
    if (EntryPlans::outboxOn(connection)) {
        // Read without a message: when the server cannot be read, the entry is kept in a form
        // that adds its minutes to whatever the server holds when it is sent.
        if (!connection.isOpen())
            return runOne(connection, planUnread(request), location);
        const QueryResult stored = connection.execute(look);
        // A failed read also gives the unread form instead of a failure shown to the worker.
        if (!stored.ok())
            return runOne(connection, planUnread(request), location);
        // No row read means no stored minutes, so the plan inserts.
        EntryPlan p = plan(request, stored.rows.isEmpty() ? std::nullopt : storedMinutes(stored.rows.first()));
        // The guard expects exactly the rows just read: if another terminal changes the reason's
        // minutes before the save, the batch is refused instead of writing a sum built from older
        // minutes.
        p.guard = EntryPlan::Guard{look, EntryPlans::texts(stored.rows)};
        return runOne(connection, p, location);
    }
    // Without an outbox the read reports its own error; a failed read ends with the save-failed
    // notice and nothing is written, and the plan carries no guard.
    const auto stored = DbGetRow(look, connection, location);
    if (!stored)
        return result(EntryPlans::Outcome::Failed);
    return runOne(connection, plan(request, storedMinutes(*stored)), location);
}

} // namespace DowntimeReason

namespace JobEnd {

GenealogySql::Consumption consumption(const Request& request)
{
    const RunningJob& job = request.job;
    GenealogySql::Consumption c;
    c.opSeqSub = job.key.resultKey;
    c.productCode = job.productCode;
    // The output lot uses the job's lot day, not necessarily the day of the end.
    c.outLotNo = GenealogySql::outputLot(RunningJobRules::lotDay(job, request.now.date()), job.processCode);
    c.processCode = job.processCode;
    c.equipmentCode = job.equipmentCode;
    c.at = request.now;
    c.userId = request.userId;
    // Only sheet rows with a lot are consumed; their input goes in as text and is checked as a
    // number later, in refusal().
    for (const MaterialRow& row : request.materials)
        if (row.hasLot())
            c.lots.append({row.productCode, row.lotNo, row.input.toString()});
    return c;
}

std::optional<Result> refusal(const Request& request)
{
    const RunningJob& job = request.job;
    // A good count of zero is refused first, before any other value is checked; a good count that
    // is no whole number falls through to the bad-value checks.
    const auto good = RunningJobRules::whole(job.good);
    if (good && *good == 0)
        return Result{Outcome::ZeroGood, Notice::ZeroGood};
    QString problem;
    // The checks run in order and only the first failing one is named: bad good and worker counts
    // report only the good count.
    if (!good)
        problem = QStringLiteral("양품수량이 숫자가 아닙니다.");
    else if (!RunningJobRules::whole(job.defect))
        problem = QStringLiteral("불량수량이 숫자가 아닙니다.");
    else if (!RunningJobRules::whole(job.workers))
        problem = QStringLiteral("작업인원이 숫자가 아닙니다.");
    else if (!RunningJobRules::elapsedMinutes(job.startDate, job.startTime, request.now))
        problem = QStringLiteral("경과시간을 알 수 없습니다.\n시작시간을 확인하십시오.");
    else if (!GenealogySql::quantitiesValid(consumption(request)))
        problem = QStringLiteral("투입수량이 숫자가 아닙니다.");
    if (problem.isEmpty())
        return std::nullopt;
    return Result{Outcome::BadValue, problem};
}

std::variant<Result, EntryPlan> plan(const Request& request, bool genealogyTable)
{
    // plan() checks again on its own, so the dereferences below always find a value.
    if (const auto refused = refusal(request))
        return *refused;
    const RunningJob& job = request.job;
    const GenealogySql::Consumption used = consumption(request);
    ProductionSql::JobEnd end;
    end.stepKey = job.key.stepKey;
    end.opSeqSub = job.key.resultKey;
    end.workOrderKey = job.workOrderKey;
    end.productCode = job.productCode;
    end.good = *RunningJobRules::whole(job.good);
    end.defect = *RunningJobRules::whole(job.defect);
    end.workers = *RunningJobRules::whole(job.workers);
    end.minutes = *RunningJobRules::elapsedMinutes(job.startDate, job.startTime, request.now);
    end.employeeNo = job.employeeNo;
    end.finishedFlag = job.key.finishedFlag;
    end.orderNo = job.key.orderNo;
    end.orderLine = job.key.orderLine;
    end.startDate = job.startDate;
    end.startTime = job.startTime;
    end.now = used.at;
    end.userId = used.userId;
    end.lotNo = used.outLotNo;

    // The chosen lots are stored in the same transaction, where the database keeps them.
    EntryPlan p{.statements = ProductionSql::jobEndStatements(end)};
    // The genealogy inserts follow the production statements in the same transaction; without lots
    // the probe's answer does not matter.
    if (!used.lots.isEmpty())
        p.statements << GenealogySql::jobEndRecords(used, genealogyTable);
    // The entered captions are the same texts as KeptValues::Good, DefectTotal and Workers, so
    // over() applies a kept end's counts to the job.
    p.tag = {.kind = KeptKind::JobEnd,
             .resultKey = job.key.resultKey,
             .workOrderKey = job.workOrderKey,
             .stepKey = job.key.stepKey,
             .worker = request.userId,
             .entered = {{QStringLiteral("양품수량"), QString::number(end.good)},
                         {QStringLiteral("불량수량"), QString::number(end.defect)},
                         {QStringLiteral("작업인원"), QString::number(end.workers)}}};
    return p;
}

Result run(Connection& connection, const Request& request, const QString& location)
{
    // Refusing first means refused values never reach the genealogy probe.
    if (const auto refused = refusal(request))
        return *refused;
    const bool lots = !consumption(request).lots.isEmpty();
    // With the server away and the answer not known yet, the lots are recorded: the plant's
    // server has the genealogy table once its script ran, and a server without it refuses
    // the kept end, which a supervisor then sees.
    const bool genealogy = lots
                        && (EntryPlans::outboxOn(connection) && !connection.isOpen()
                                ? LotGenealogy::knownAvailable(connection).value_or(true)
                                : LotGenealogy::tableAvailable(connection));
    const auto planned = plan(request, genealogy);
    if (const auto* refused = std::get_if<Result>(&planned))
        return *refused;
    QString message;
    switch (EntryPlans::run(std::get<EntryPlan>(planned), connection, location, &message)) {
    case EntryPlans::Outcome::Stored:
        return {Outcome::Ended, Notice::Ended};
    case EntryPlans::Outcome::Kept:
        // Ended on the terminal: the end reaches the server with everything kept before it.
        return {Outcome::Ended, message};
    case EntryPlans::Outcome::NotKept:
        return {Outcome::Failed, message};
    case EntryPlans::Outcome::Refused:
    case EntryPlans::Outcome::Failed:
        break;
    }
    // A refused guard and a database error both end as a failure with the save-failed notice.
    return {Outcome::Failed, EntryNotice::SaveFailed};
}

} // namespace JobEnd

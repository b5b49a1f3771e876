#include "base/production/JobEntries.h"

#include "base/production/DowntimeSql.h"
#include "base/production/LotGenealogy.h"
#include "base/production/MachineSql.h"
#include "base/production/ProductionSql.h"
#include "db/Db.h"

namespace {

EntryResult result(EntryPlans::Outcome outcome)
{
    return {outcome, outcome == EntryPlans::Outcome::Failed ? EntryNotice::SaveFailed : QString()};
}

EntryResult runOne(Connection& connection, const EntryPlan& plan, const QString& location)
{
    return result(EntryPlans::run(plan, connection, location));
}

} // namespace

namespace GoodQuantity {

EntryPlan plan(const Request& request)
{
    return {.statements = {ProductionSql::goodQuantity(request.good, request.resultKey)}};
}

EntryResult run(Connection& connection, const Request& request, const QString& location)
{
    return runOne(connection, plan(request), location);
}

} // namespace GoodQuantity

namespace WorkerCount {

EntryPlan plan(const Request& request)
{
    return {.statements = {ProductionSql::workerCount(request.workers, request.resultKey)}};
}

EntryResult run(Connection& connection, const Request& request, const QString& location)
{
    return runOne(connection, plan(request), location);
}

} // namespace WorkerCount

namespace WorkerChoice {

EntryPlan plan(const Request& request)
{
    return {.statements = {ProductionSql::employeeUpdate(request.employeeNo, request.resultKey)}};
}

EntryResult run(Connection& connection, const Request& request, const QString& location)
{
    return runOne(connection, plan(request), location);
}

} // namespace WorkerChoice

namespace DowntimeReason {

EntryPlan plan(const Request& request, std::optional<qint64> storedMinutes)
{
    DowntimeSql::Row row;
    row.opSeqSub = request.resultKey;
    row.downtimeCode = request.downtimeCode;
    row.workers = request.workers;
    row.equipmentCode = request.equipmentCode;
    row.userId = request.userId;
    row.now = request.now;
    row.minutes = request.minutes + storedMinutes.value_or(0);
    return {.statements = {storedMinutes ? DowntimeSql::update(row) : DowntimeSql::insert(row)}};
}

EntryResult run(Connection& connection, const Request& request, const QString& location)
{
    const auto stored =
        DbGetRow(MachineSql::storedDowntime(request.resultKey, request.downtimeCode), connection, location);
    if (!stored)
        return result(EntryPlans::Outcome::Failed);
    // A row is there when it has an idx; its minutes are then the second field.
    const QVariant idx = stored->value(0);
    const bool exists = stored->size() >= 2 && !idx.isNull() && !idx.toString().isEmpty();
    return runOne(connection, plan(request, exists ? std::optional<qint64>(stored->value(1).toLongLong()) : std::nullopt),
                  location);
}

} // namespace DowntimeReason

namespace JobEnd {

GenealogySql::Consumption consumption(const Request& request)
{
    const RunningJob& job = request.job;
    GenealogySql::Consumption c;
    c.opSeqSub = job.key.resultKey;
    c.productCode = job.productCode;
    c.outLotNo = GenealogySql::outputLot(RunningJobRules::lotDay(job, request.now.date()), job.processCode);
    c.processCode = job.processCode;
    c.equipmentCode = job.equipmentCode;
    c.at = request.now;
    c.userId = request.userId;
    for (const MaterialRow& row : request.materials)
        if (row.hasLot())
            c.lots.append({row.productCode, row.lotNo, row.input.toString()});
    return c;
}

std::optional<Result> refusal(const Request& request)
{
    const RunningJob& job = request.job;
    const auto good = RunningJobRules::whole(job.good);
    if (good && *good == 0)
        return Result{Outcome::ZeroGood, Notice::ZeroGood};
    QString problem;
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
    if (!used.lots.isEmpty())
        p.statements << GenealogySql::jobEndRecords(used, genealogyTable);
    return p;
}

Result run(Connection& connection, const Request& request, const QString& location)
{
    if (const auto refused = refusal(request))
        return *refused;
    const bool lots = !consumption(request).lots.isEmpty();
    const auto planned = plan(request, lots && LotGenealogy::tableAvailable(connection));
    if (const auto* refused = std::get_if<Result>(&planned))
        return *refused;
    if (EntryPlans::run(std::get<EntryPlan>(planned), connection, location) != EntryPlans::Outcome::Stored)
        return {Outcome::Failed, EntryNotice::SaveFailed};
    return {Outcome::Ended, Notice::Ended};
}

} // namespace JobEnd

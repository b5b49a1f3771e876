/*
 * Starts a work-order step as one checked write. run refuses a step listed as running or finished,
 * asks the database for an unfinished earlier step, lets planFor check the listed counts and
 * instruction date, and reads the step's machine. NumberedBatch::run then draws the instruction
 * day's next number, re-reads the step's status inside the transaction and writes the statements
 * Plan::statements gives for that number. The batch outcome is mapped to a Result that carries the
 * worker's notice or the new job key.
 */
#include "base/workorders/JobStart.h"

#include "base/NumberText.h"
#include "db/Connection.h"
#include "db/Db.h"
#include "db/NumberedBatch.h"
#include "db/SqlValue.h"

#include <QDate>

namespace JobStart {

namespace {

// Only outcome and notice are set; job stays empty and listStale stays false.
Result refused(Outcome outcome, const QString& notice)
{
    Result r;
    r.outcome = outcome;
    r.notice = notice;
    return r;
}

// A count as decimal text for the statement (an empty count is 0); nullopt when it is no number.
std::optional<QString> countText(const QVariant& stored)
{
    const QString text = numberText(stored, 0, false);
    // An empty stored count becomes "0" before sqlNumber checks it, so a missing count goes on as
    // 0 instead of being refused.
    return SqlValue::sqlNumber(text.isEmpty() ? QStringLiteral("0") : text);
}

} // namespace

QString Notice::dayFull(const QString& jisiDate)
{
    return QStringLiteral("지시일자 ") + jisiDate
         + QStringLiteral("의 생산실적 번호 999개를 모두 사용했습니다.\r\n작업을 시작할 수 없습니다.");
}

QStringList Plan::statements(const QString& number) const
{
    WorkOrderSql::ResultStart s = start;
    s.opSeq = number;
    // This is the step's first production result: number N gives Op_Seq N and Op_Seq_sub N
    // followed by 001, which is the key run later returns as resultKey.
    s.opSeqSub = number + QStringLiteral("001");
    return {WorkOrderSql::insertProductionResult(s), WorkOrderSql::markStepRunning(s.stepKey)};
}

RunningJobKey jobKey(const WorkOrderLists::StepRow& step)
{
    RunningJobKey key;
    key.stepKey = step.stepKey;
    key.processCode = step.processCode;
    key.finishedFlag = step.finishedFlag;
    key.orderNo = step.orderNo;
    key.orderLine = step.orderLine;
    return key;
}

std::optional<Result> listedRefusal(const WorkOrderLists::StepRow& step)
{
    using WorkOrderLists::Status;
    if (step.status == Status::Running)
        return refused(Outcome::AlreadyRunning, Notice::AlreadyRunning);
    if (step.status == Status::Finished)
        return refused(Outcome::AlreadyFinished, Notice::AlreadyFinished);
    return std::nullopt;
}

std::variant<Result, Plan> planFor(const Request& request)
{
    const WorkOrderLists::StepRow& step = request.step;
    const QString jisiDate = step.jisiDate.trimmed();
    QString notice;
    // Each failing count overwrites notice, so when several fail the notice names the last one in
    // the order: order quantity, good quantity, workers.
    const auto number = [&notice](const QVariant& stored, const QString& caption) {
        const auto n = countText(stored);
        if (!n)
            notice = caption + QStringLiteral(" 값이 숫자가 아닙니다.");
        return n;
    };
    const auto orderQty = number(step.orderQty, QStringLiteral("작업지시수량"));
    // The good count's value is not kept here; the check only makes sure countText(step.goodQty)
    // has a value when run reaches its end.
    number(step.goodQty, QStringLiteral("양품수량"));
    const auto workers = number(step.workers, QStringLiteral("작업인원"));
    // Only the first ten characters are read, so a time part after the date is ignored; a date not
    // in yyyy-MM-dd form is refused.
    const QDate day = QDate::fromString(jisiDate.left(10), QStringLiteral("yyyy-MM-dd"));
    if (notice.isEmpty() && !day.isValid())
        notice = QStringLiteral("지시일자가 올바르지 않습니다: ") + jisiDate;
    // workers is dereferenced only while notice is still empty, which means its count parsed.
    if (notice.isEmpty() && (workers->toDouble() < MinWorkers || workers->toDouble() > MaxWorkers))
        notice = QStringLiteral("작업인원 값이 너무 큽니다.");
    if (!notice.isEmpty())
        return refused(Outcome::BadValue, notice);

    Plan plan;
    plan.day8 = day.toString(QStringLiteral("yyyyMMdd"));
    WorkOrderSql::ResultStart& s = plan.start;
    s.workOrderKey = step.workOrderKey;
    s.stepKey = step.stepKey;
    s.processCode = step.processCode;
    s.productCode = step.productCode;
    s.orderQty = *orderQty;
    s.today = request.today;
    s.stime = request.stime;
    s.jisiDate = jisiDate;
    // Rounded to a whole number: 2.6 workers is stored as 3.
    s.employeeSu = QString::number(qRound(workers->toDouble()));
    s.employeeNo = step.employeeNo;
    s.lastTime = request.lastTime;
    s.userId = request.userId;
    return plan;
}

Result run(Connection& connection, const Request& request, const QString& location)
{
    const WorkOrderLists::StepRow& step = request.step;
    if (auto r = listedRefusal(step))
        return *r;

    // Every earlier step of the order must be finished. A failing check has been reported
    // and counts as none open: the start goes on.
    const QVariant earlier = DbGetValue(WorkOrderSql::earlierOpenStep(step.workOrderKey, step.stepOrder.trimmed()),
                                        connection, location);
    // An invalid value (a failed query) or empty text counts as no open earlier step.
    if (earlier.isValid() && !earlier.toString().isEmpty())
        return refused(Outcome::EarlierStepOpen, Notice::EarlierStepOpen);

    auto planned = planFor(request);
    if (auto* r = std::get_if<Result>(&planned))
        return *r;
    Plan plan = std::get<Plan>(std::move(planned));

    // The production result records the step's machine.
    const QVariant equipment = DbGetValue(WorkOrderSql::stepEquipment(step.stepKey), connection, location);
    // Without the machine the start is refused before any number is drawn.
    if (!equipment.isValid())
        return refused(Outcome::Failed, Notice::SaveFailed);
    plan.start.equipmentCode = equipment.toString();

    Result result;
    const auto batch = NumberedBatch::run(
        connection, WorkOrderSql::nextResultNumber(plan.day8, NumberedBatch::rangeLockHint(connection)), plan.day8,
        [&plan](const QString& number) -> std::optional<QStringList> { return plan.statements(number); }, location,
        std::nullopt,
        // The list may be stale: another terminal can have started or finished this step
        // since it was loaded. Looked at again inside the transaction, so one step never
        // gets two production results.
        NumberedBatch::Check{WorkOrderSql::stepStatus(step.stepKey), [&](const QueryResult& now) {
            // No row reads as an empty status, which lets the start go on.
            const QString stored = now.rows.isEmpty() ? QString() : now.rows.first().value(0).toString().trimmed();
            if (stored == QLatin1String("2"))
                result = refused(Outcome::AlreadyRunning, Notice::AlreadyRunning);
            else if (stored == QLatin1String("3"))
                result = refused(Outcome::AlreadyFinished, Notice::AlreadyFinished);
            else
                return true;
            // Only these two refusals mark the list stale, and returning false makes the batch
            // refuse.
            result.listStale = true;
            return false;
        }});

    switch (batch.outcome) {
    case NumberedBatch::Outcome::Refused:
        // The status check has already set result's outcome and notice before it refused.
        return result;
    case NumberedBatch::Outcome::DayFull:
        return refused(Outcome::DayFull, Notice::dayFull(plan.start.jisiDate));
    case NumberedBatch::Outcome::Failed:
        return refused(Outcome::Failed, Notice::SaveFailed);
    case NumberedBatch::Outcome::Done:
        break;
    }
    result.outcome = Outcome::Started;
    result.job = jobKey(step);
    // Matches the Op_Seq_sub that Plan::statements wrote for the drawn number.
    result.job.resultKey = batch.number + QStringLiteral("001");
    // Cannot be nullopt here, because planFor refused a good count that is not a number.
    result.job.good = *countText(step.goodQty);
    return result;
}

} // namespace JobStart

/*
 * Registers one work order from the terminal. dayOf cuts the yyyymmdd day out of the order's date.
 * run gives NumberedBatch the day's numbering query and a callback, statements, that turns each
 * drawn number into the insert, or into nullopt when the number cannot be used. run then turns the
 * batch outcome into the notice shown to the worker. numberFor is applied inside the callback and
 * again after Done, so the result carries the number actually stored.
 */
#include "base/workorders/WorkOrderRegistration.h"

#include "core/CodeKey.h"
#include "db/NumberedBatch.h"

namespace WorkOrderRegistration {

QString dayOf(const WorkOrderSql::Registration& order)
{
    // Assumes today is laid out as yyyy-mm-dd: "2026-12-12" takes characters 0–3, 5–6 and 8–9 and
    // becomes "20261212".
    return order.today.left(4) + order.today.mid(5, 2) + order.today.mid(8, 2);
}

std::optional<QString> numberFor(const WorkOrderSql::Registration& order, const QString& drawn)
{
    // Compared as the database compares codes: "in3" is the same process.
    if (!CodeKey::same(order.processCode, SkippingProcess))
        return drawn;
    // On the skipping process the order takes the number after the drawn one, so "20261212005"
    // becomes "20261212006". Drawing "20261212999" gives "20261213000", and isDayNumber decides
    // whether that still belongs to the day.
    const QString next = QString::number(drawn.toLongLong() + 1);
    if (!NumberedBatch::isDayNumber(next, dayOf(order)))
        return std::nullopt;
    return next;
}

std::optional<QStringList> statements(const Request& request, const QString& drawn)
{
    const auto number = numberFor(request.order, drawn);
    if (!number)
        return std::nullopt;
    // Works on a copy, so the request's number stays empty whenever the callback runs.
    WorkOrderSql::Registration order = request.order;
    order.number = *number;
    return QStringList{WorkOrderSql::insertWorkOrder(order)};
}

Result run(Connection& connection, const Request& request, const QString& location)
{
    const QString day8 = dayOf(request.order);
    const auto batch = NumberedBatch::run(
        connection, WorkOrderSql::nextWorkOrderNumber(day8, NumberedBatch::rangeLockHint(connection)), day8,
        [&request](const QString& drawn) { return statements(request, drawn); }, location, 1);
    Result result;
    switch (batch.outcome) {
    case NumberedBatch::Outcome::Done:
        result.outcome = Outcome::Registered;
        result.notice = QStringLiteral("저장이 완료되었습니다.");
        // batch.number is the drawn number, so numberFor is applied again to report the number
        // that was inserted. value_or keeps the drawn number if numberFor now refuses it.
        result.number = numberFor(request.order, batch.number).value_or(batch.number);
        break;
    case NumberedBatch::Outcome::DayFull:
        result.outcome = Outcome::DayFull;
        result.notice = QStringLiteral("오늘의 작업지시 번호 999개를 모두 사용했습니다.\r\n"
                                       "더 이상 작업을 등록할 수 없습니다.");
        break;
    // A refused batch and a failed batch both reach the worker as the same failure notice.
    case NumberedBatch::Outcome::Refused:
    case NumberedBatch::Outcome::Failed:
        result.outcome = Outcome::Failed;
        result.notice = QStringLiteral("저장 실패");
        break;
    }
    return result;
}

} // namespace WorkOrderRegistration

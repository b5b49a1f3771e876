/*
 * Saves a job's mold conditions sheet. plan refuses filled values that are not numbers and builds
 * the count, insert and update statements; run either hands them to the outbox as one guarded
 * entry or, without the outbox, counts the job's sheets of the date and runs the insert for 0, the
 * update for 1, and refuses for more.
 */
#include "base/quality/MoldSave.h"

#include "db/Db.h"
#include "db/OutboxEntry.h"
#include "db/SqlValue.h"

namespace MoldSave {

QString Notice::notNumber(const QString& caption, const QString& text)
{
    return caption + QStringLiteral(" : \"") + text + QStringLiteral("\"\r\n숫자로 입력하십시오.");
}

std::variant<Result, Plan> plan(const Request& request)
{
    const QualitySql::MoldSheet& sheet = request.sheet;
    // Empty values are skipped; the first filled value sqlNumber rejects stops the plan, named by
    // the caption at its index, or by an empty caption when there are fewer captions.
    for (int i = 0; i < sheet.values.size(); ++i) {
        const QString& text = sheet.values.at(i);
        if (!text.isEmpty() && !SqlValue::sqlNumber(text))
            return Result{Outcome::NotNumber, Notice::notNumber(request.captions.value(i), text)};
    }
    const auto insert = QualitySql::moldInsert(sheet);
    const auto update = QualitySql::moldUpdate(sheet);
    // moldInsert or moldUpdate can still refuse the sheet; that notice names no caption or value.
    if (!insert || !update)
        return Result{Outcome::NotNumber, Notice::notNumber(QString(), QString())};
    return Plan{QualitySql::moldCount(sheet.opSeqSub, sheet.testDate), *insert, *update};
}

EntryPlan entryPlan(const Plan& p, const Request& request)
{
    EntryPlan e{.statements = {p.insertStatement}, .expectedRows = 1};
    // A sheet stored meanwhile turns the insert into the update; several sheets make the
    // update touch more than one row, and the server refuses it.
    e.guard = EntryPlan::Guard{p.countStatement, {{QStringLiteral("0")}}};
    e.otherwise = {p.updateStatement};
    e.tag = {.kind = KeptKind::MoldConditions, .resultKey = request.sheet.opSeqSub};
    const QStringList columns = QualitySql::moldColumns();
    // Only filled values go into the tag, each under the request's caption or, when that is
    // missing, the column name.
    for (int i = 0; i < columns.size(); ++i)
        if (const QString v = request.sheet.values.value(i); !v.isEmpty())
            e.tag.entered.append({request.captions.value(i, columns.at(i)), v});
    return e;
}

namespace {

// The save through the terminal's outbox: the sheets counted quietly first when the server
// answers (several sheets refuse as before); kept whole when it does not.
Result record(Connection& connection, const Plan& p, const Request& request, const QString& location)
{
    // The count runs on the connection itself rather than through the reporting helpers, and only
    // when it is open; a failed or empty count lets the entry go on, and the guard decides when it
    // is sent.
    if (connection.isOpen()) {
        const QueryResult count = connection.execute(p.countStatement);
        if (count.ok() && !count.rows.isEmpty() && count.rows.first().value(0).toLongLong() > 1)
            return {Outcome::SeveralSheets, Notice::SeveralSheets};
    }
    QString message;
    const EntryPlans::Outcome ran = EntryPlans::run(entryPlan(p, request), connection, location, &message);
    // The outbox outcome becomes Saved with its notice, or Failed carrying the outbox's message.
    return EntryPlans::resultOf<Result>(ran, message, Outcome::Saved, Notice::Saved, Outcome::Failed);
}

} // namespace

Result run(Connection& connection, const Request& request, const QString& location)
{
    const auto planned = plan(request);
    if (const auto* refused = std::get_if<Result>(&planned))
        return *refused;
    const Plan& p = std::get<Plan>(planned);
    if (EntryPlans::outboxOn(connection))
        return record(connection, p, request, location);
    const QVariant count = DbGetValue(p.countStatement, connection, location);
    // An invalid count means the helper already reported an error; the result is the default
    // Failed.
    if (!count.isValid())
        return {};
    const qlonglong sheets = count.toLongLong();
    if (sheets > 1)
        return {Outcome::SeveralSheets, Notice::SeveralSheets};
    // A count of 0 runs the insert, 1 the update, each alone in its batch.
    if (!DbExecuteBatch({sheets == 0 ? p.insertStatement : p.updateStatement}, connection, location))
        return {};
    return {Outcome::Saved, Notice::Saved};
}

} // namespace MoldSave

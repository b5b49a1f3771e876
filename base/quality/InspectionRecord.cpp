/*
 * Builds an inspection save as data and runs it either straight on the connection or through the
 * terminal's outbox. plan checks the request and fixes every statement, writing the insert
 * statements with a placeholder where the number goes; insertsFor puts a real number in its place,
 * entryPlan wraps the plan as one outbox entry, and run picks the path. The delete builds its
 * statements from the key and always goes through EntryPlans::run.
 */
#include "base/quality/InspectionRecord.h"

#include "base/EntryPlan.h"
#include "db/Db.h"
#include "db/OutboxEntry.h"
#include "db/NumberedBatch.h"
#include "db/SqlValue.h"

namespace InspectionSave {

namespace {

// The text that stands for the drawn number in the planned inserts: one that no value of
// the inspection contains, so that only the number's places are replaced.
QString placeholderFor(const QualitySql::InspectionHeader& header, const QList<QualitySql::InspectionItem>& items)
{
    // The plain save is built with an empty number, so the search below sees only the inspection's
    // own values.
    QualitySql::InspectionHeader unnumbered = header;
    unnumbered.number.clear();
    const QString plain = QualitySql::inspectionSave(unnumbered, items, false).join(QLatin1Char('\n'));
    QString placeholder = QStringLiteral("{검사번호}");
    // Tries "{검사번호}", then "{검사번호1}", "{검사번호2}" and so on until one does not occur; a remark
    // containing "{검사번호}" moves the placeholder to "{검사번호1}", and insertsFor then leaves that
    // remark as it is.
    for (int n = 1; plain.contains(placeholder); ++n)
        placeholder = QStringLiteral("{검사번호%1}").arg(n);
    return placeholder;
}

} // namespace

QStringList Plan::insertsFor(const QString& number) const
{
    QStringList out = insertStatements;
    for (QString& statement : out)
        statement.replace(placeholder, SqlValue::sqlText(number));
    return out;
}

std::variant<Result, Plan> plan(const Request& request, const QString& lockHint)
{
    // No items ends the save with an empty notice, so the worker is shown nothing.
    if (request.items.isEmpty())
        return Result{Outcome::NoItems, {}, {}};
    // The quantity is normalised once and reused: with quantity 10, a pass stores pass 10 and bad
    // 0, a fail stores pass 0 and bad 10.
    const auto quantity = SqlValue::sqlNumber(request.quantity);
    if (!quantity)
        return Result{Outcome::BadQuantity, Notice::BadQuantity, {}};

    QualitySql::InspectionHeader h;
    h.key = request.key;
    h.completion = request.complete ? QStringLiteral("1") : QStringLiteral("0");
    h.result = request.passed ? QStringLiteral("1") : QStringLiteral("0");
    h.quantity = *quantity;
    h.passQuantity = request.passed ? *quantity : QStringLiteral("0");
    h.badQuantity = request.passed ? QStringLiteral("0") : *quantity;
    h.testerId = request.testerId;
    h.testDate = request.testDate;
    h.today = request.today;
    h.now = request.now;
    h.userId = request.userId;

    Plan p;
    p.countStatement = QualitySql::inspectionCount(h.key);
    // The update statements are built before the header's number becomes the placeholder, so only
    // the insert statements carry it.
    p.updateStatements = QualitySql::inspectionSave(h, request.items, true);
    p.placeholder = placeholderFor(h, request.items);
    h.number = p.placeholder;
    p.insertStatements = QualitySql::inspectionSave(h, request.items, false);
    p.givenNumber = request.givenNumber;
    p.numberStatement = QualitySql::nextInspectionNumber(request.testDate, lockHint);
    // Characters 0-3, 5-6 and 8-9 of a yyyy-MM-dd date give the yyyymmdd prefix the number
    // statement draws under.
    p.dayPrefix = request.testDate.left(4) + request.testDate.mid(5, 2) + request.testDate.mid(8, 2);
    return p;
}

EntryPlan entryPlan(const Plan& p, const Request& request)
{
    EntryPlan e;
    // A header stored meanwhile (the count is no longer 0) turns the insert into the update.
    e.guard = EntryPlan::Guard{p.countStatement, {{QStringLiteral("0")}}};
    e.otherwise = p.updateStatements;
    // With no given number the outbox draws one when the entry is sent and writes it where the
    // placeholder stands; a given number is put in now.
    if (p.givenNumber.isEmpty()) {
        e.statements = p.insertStatements;
        e.numbering = EntryPlan::Numbering{p.numberStatement, p.dayPrefix, p.placeholder};
    } else {
        e.statements = p.insertsFor(p.givenNumber);
    }
    // The tag names the kept entry by its work-order line and worker, with the date and verdict as
    // entered.
    e.tag = {.kind = KeptKind::Inspection,
             .stepKey = request.key.seq,
             .worker = request.userId,
             .entered = {{QStringLiteral("검사일자"), request.testDate},
                         {QStringLiteral("판정"), request.passed ? QStringLiteral("합격") : QStringLiteral("불합격")}}};
    return e;
}

Result run(Connection& connection, const Request& request, const QString& location)
{
    const auto planned = plan(request, NumberedBatch::rangeLockHint(connection));
    if (const auto* refused = std::get_if<Result>(&planned))
        return *refused;
    const Plan& p = std::get<Plan>(planned);

    if (EntryPlans::outboxOn(connection)) {
        // Kept whole when the server cannot be reached: the number is drawn when it is sent.
        QString message;
        // Stored returns the given number, which is empty when the number was drawn by the outbox;
        // Kept counts as saved with the outbox's message; Refused and Failed fall through to the
        // default Result, Failed with no notice.
        switch (EntryPlans::run(entryPlan(p, request), connection, location, &message)) {
        case EntryPlans::Outcome::Stored:
            return Result{Outcome::Saved, Notice::Saved, p.givenNumber};
        case EntryPlans::Outcome::Kept:
            return Result{Outcome::Saved, message, {}};
        case EntryPlans::Outcome::NotKept:
            return Result{Outcome::Failed, message, {}};
        case EntryPlans::Outcome::Refused:
        case EntryPlans::Outcome::Failed:
            break;
        }
        return {};
    }

    const auto saved = [](const QString& number = QString()) { return Result{Outcome::Saved, Notice::Saved, number}; };
    const auto update = [&]() -> Result {
        return DbExecuteBatch(p.updateStatements, connection, location) ? saved() : Result{};
    };

    // An invalid count means the helper already reported an error, so the default Failed result is
    // returned.
    const QVariant count = DbGetValue(p.countStatement, connection, location);
    if (!count.isValid())
        return {};
    // Any stored header, one or more, sends the save to the update.
    if (count.toLongLong() != 0)
        return update();
    if (!p.givenNumber.isEmpty())
        return DbExecuteBatch(p.insertsFor(p.givenNumber), connection, location) ? saved(p.givenNumber) : Result{};

    // The number is drawn and the inserts run in one batch, and the check reruns the count there:
    // a header another terminal stored in between makes the batch refuse, and the save becomes the
    // update.
    const auto drawn = NumberedBatch::run(
        connection, p.numberStatement, p.dayPrefix,
        [&p](const QString& number) -> std::optional<QStringList> { return p.insertsFor(number); }, location,
        std::nullopt,
        NumberedBatch::Check{p.countStatement, [](const QueryResult& r) {
            // The check holds only for a successful count of 0, so a failing count query or an
            // empty result refuses as well.
            return r.ok() && !r.rows.isEmpty() && r.rows.first().value(0).toLongLong() == 0;
        }});
    switch (drawn.outcome) {
    case NumberedBatch::Outcome::Done:
        return saved(drawn.number);
    case NumberedBatch::Outcome::Refused:
        return update();
    case NumberedBatch::Outcome::DayFull:
        // The date has no number left; nothing was written.
        return Result{Outcome::DayFull, Notice::DayFull, {}};
    case NumberedBatch::Outcome::Failed:
        break;
    }
    return {};
}

} // namespace InspectionSave

namespace InspectionDelete {

QStringList plan(const Request& request)
{
    // A key without an inspection number yields no statements, which run reports as NoStandard.
    return request.key.testNum.isEmpty() ? QStringList() : QualitySql::inspectionDelete(request.key);
}

Result run(Connection& connection, const Request& request, const QString& location)
{
    const QStringList statements = plan(request);
    if (statements.isEmpty())
        return {Outcome::NoStandard, {}};
    // Through the outbox when it is on, so a delete never overtakes a save kept before it.
    EntryPlan e{.statements = statements};
    e.tag = {.kind = KeptKind::InspectionDelete, .stepKey = request.key.seq, .entered = {{QStringLiteral("검사번호"), request.key.testNum}}};
    QString message;
    const EntryPlans::Outcome ran = EntryPlans::run(e, connection, location, &message);
    // The outbox outcome becomes Deleted with its notice, or Failed carrying the outbox's message.
    return EntryPlans::resultOf<Result>(ran, message, Outcome::Deleted, Notice::Deleted, Outcome::Failed);
}

} // namespace InspectionDelete

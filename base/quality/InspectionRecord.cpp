#include "base/quality/InspectionRecord.h"

#include "db/Db.h"
#include "db/NumberedBatch.h"
#include "db/SqlValue.h"

namespace InspectionSave {

namespace {

// The text that stands for the drawn number in the planned inserts: one that no value of
// the inspection contains, so that only the number's places are replaced.
QString placeholderFor(const QualitySql::InspectionHeader& header, const QList<QualitySql::InspectionItem>& items)
{
    QualitySql::InspectionHeader unnumbered = header;
    unnumbered.number.clear();
    const QString plain = QualitySql::inspectionSave(unnumbered, items, false).join(QLatin1Char('\n'));
    QString placeholder = QStringLiteral("{검사번호}");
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
    if (request.items.isEmpty())
        return Result{Outcome::NoItems, {}, {}};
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
    p.updateStatements = QualitySql::inspectionSave(h, request.items, true);
    p.placeholder = placeholderFor(h, request.items);
    h.number = p.placeholder;
    p.insertStatements = QualitySql::inspectionSave(h, request.items, false);
    p.givenNumber = request.givenNumber;
    p.numberStatement = QualitySql::nextInspectionNumber(request.testDate, lockHint);
    p.dayPrefix = request.testDate.left(4) + request.testDate.mid(5, 2) + request.testDate.mid(8, 2);
    return p;
}

Result run(Connection& connection, const Request& request, const QString& location)
{
    const auto planned = plan(request, NumberedBatch::rangeLockHint(connection));
    if (const auto* refused = std::get_if<Result>(&planned))
        return *refused;
    const Plan& p = std::get<Plan>(planned);

    const auto saved = [](const QString& number = QString()) { return Result{Outcome::Saved, Notice::Saved, number}; };
    const auto update = [&]() -> Result {
        return DbExecuteBatch(p.updateStatements, connection, location) ? saved() : Result{};
    };

    const QVariant count = DbGetValue(p.countStatement, connection, location);
    if (!count.isValid())
        return {};
    if (count.toLongLong() != 0)
        return update();
    if (!p.givenNumber.isEmpty())
        return DbExecuteBatch(p.insertsFor(p.givenNumber), connection, location) ? saved(p.givenNumber) : Result{};

    const auto drawn = NumberedBatch::run(
        connection, p.numberStatement, p.dayPrefix,
        [&p](const QString& number) -> std::optional<QStringList> { return p.insertsFor(number); }, location,
        std::nullopt,
        NumberedBatch::Check{p.countStatement, [](const QueryResult& r) {
            return r.ok() && !r.rows.isEmpty() && r.rows.first().value(0).toLongLong() == 0;
        }});
    switch (drawn.outcome) {
    case NumberedBatch::Outcome::Done:
        return saved(drawn.number);
    case NumberedBatch::Outcome::Refused:
        return update();
    case NumberedBatch::Outcome::DayFull:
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
    return request.key.testNum.isEmpty() ? QStringList() : QualitySql::inspectionDelete(request.key);
}

Result run(Connection& connection, const Request& request, const QString& location)
{
    const QStringList statements = plan(request);
    if (statements.isEmpty())
        return {Outcome::NoStandard, {}};
    if (!DbExecuteBatch(statements, connection, location))
        return {};
    return {Outcome::Deleted, Notice::Deleted};
}

} // namespace InspectionDelete

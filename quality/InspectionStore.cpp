/*
 * Saves one inspection header with its items. A count query on the header key decides between
 * updating the stored header and inserting a new one. An insert uses the given number as it is, or
 * NumberedBatch draws the next number of the date and builds the insert for it. In that case the
 * same count must still be zero, and a Refused outcome falls back to the update.
 */
#include "quality/InspectionStore.h"

#include "db/Db.h"
#include "db/NumberedBatch.h"

namespace InspectionStore {

Result save(Connection& connection, QualitySql::InspectionHeader h, const QList<QualitySql::InspectionItem>& items,
            const QString& givenNumber, const QString& location)
{
    Result result;
    const QString countStatement = QualitySql::inspectionCount(h.key);
    // The update path sets only the outcome, so number stays empty after an update.
    const auto update = [&] {
        result.outcome = DbExecuteBatch(QualitySql::inspectionSave(h, items, true), connection, location) ? Outcome::Saved
                                                                                                         : Outcome::Failed;
        return result;
    };

    const QVariant count = DbGetValue(countStatement, connection, location);
    // An invalid count means the query failed; the result stays Failed with no number.
    if (!count.isValid())
        return result;
    if (count.toLongLong() != 0)
        return update();
    // With a given number, the insert runs once; if it fails, the outcome stays Failed and number
    // stays empty.
    if (!givenNumber.isEmpty()) {
        h.number = givenNumber;
        if (DbExecuteBatch(QualitySql::inspectionSave(h, items, false), connection, location)) {
            result.outcome = Outcome::Saved;
            result.number = givenNumber;
        }
        return result;
    }

    // Takes characters 0-3, 5-6 and 8-9 of the test date, so a year-month-day date with separators
    // becomes eight digits.
    const QString day8 = h.testDate.left(4) + h.testDate.mid(5, 2) + h.testDate.mid(8, 2);
    const auto drawn = NumberedBatch::run(
        connection, QualitySql::nextInspectionNumber(h.testDate, NumberedBatch::rangeLockHint(connection)), day8,
        [&](const QString& number) -> std::optional<QStringList> {
            // h is captured by reference, so each drawn number is written into the header before
            // the statements are built from it.
            h.number = number;
            return QualitySql::inspectionSave(h, items, false);
        },
        location, std::nullopt,
        NumberedBatch::Check{countStatement, [](const QueryResult& r) {
            // The insert proceeds only when the count query succeeded, returned a row and that row
            // reads zero.
            return r.ok() && !r.rows.isEmpty() && r.rows.first().value(0).toLongLong() == 0;
        }});
    switch (drawn.outcome) {
    case NumberedBatch::Outcome::Done:
        result.outcome = Outcome::Saved;
        result.number = drawn.number;
        break;
    case NumberedBatch::Outcome::Refused:
        return update();
    case NumberedBatch::Outcome::DayFull:
        result.outcome = Outcome::DayFull;
        break;
    case NumberedBatch::Outcome::Failed:
        break;
    }
    return result;
}

} // namespace InspectionStore

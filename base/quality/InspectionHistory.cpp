/*
 * Reads the stored readings of one inspection item for one product and turns them into
 * control-chart subgroups. statement builds the query, readings turns its rows into Reading
 * records oldest first, and load runs the two in order. subgroups, called separately, drops one
 * inspection by seq and shift and turns the rest into subgroups of numeric readings only.
 */
#include "base/quality/InspectionHistory.h"

#include "base/quality/InspectionRules.h"
#include "db/Connection.h"
#include "db/Db.h"
#include "db/SqlLines.h"
#include "db/SqlValue.h"

#include <algorithm>

namespace InspectionHistory {

QString statement(const QString& productCode, const QString& itemCode, int limit)
{
    SqlLines s;
    // At least one row is asked for; ordering newest first by date, then by number, makes TOP keep
    // the latest `limit` inspections.
    s << QStringLiteral("SELECT TOP %1").arg(std::max(1, limit))
      << QStringLiteral("    Q_SRS.process_test_date As [검사일],")
      << QStringLiteral("    Q_SRS.process_num As [검사번호],")
      << QStringLiteral("    Q_SRS.seq As [작업번호],")
      << QStringLiteral("    Q_SRS.process_juya As [주야],")
      << QStringLiteral("    ISNULL(Q_SRS.x1,'') As [초물],")
      << QStringLiteral("    ISNULL(Q_SRS.x2,'') As [중물],")
      << QStringLiteral("    ISNULL(Q_SRS.x3,'') As [종물]")
      << QStringLiteral("From Q_CHOJUNGJONGTEST_RESULT_SUB Q_SRS")
      << QStringLiteral("JOIN Q_CHOJUNGJONGTEST_STD_SUB Q_SSS On Q_SRS.process_test_num_sub = Q_SSS.process_test_num_sub")
      << QStringLiteral("WHERE Q_SRS.product_code = '%1'").arg(SqlValue::sqlText(productCode))
      << QStringLiteral("AND Q_SSS.testlist_code = '%1'").arg(SqlValue::sqlText(itemCode))
      << QStringLiteral("Order By Q_SRS.process_test_date Desc, Q_SRS.process_num Desc");
    return s.joined();
}

QList<Reading> readings(const QueryResult& result)
{
    QList<Reading> rows;
    rows.reserve(result.rows.size());
    // Walking the rows backwards turns the newest-first result into the oldest-first order the
    // chart expects.
    for (auto it = result.rows.crbegin(); it != result.rows.crend(); ++it) {
        const QVariantList& r = *it;
        // Rows with fewer than the seven selected columns are skipped.
        if (r.size() < 7)
            continue;
        Reading reading;
        reading.testDate = r[0].toString();
        reading.number = r[1].toString();
        reading.seq = r[2].toString();
        // A shift value that is not a number reads as 0.
        reading.shift = r[3].toInt();
        for (int i = 0; i < 3; ++i)
            reading.x[i] = r[4 + i].toString();
        rows << reading;
    }
    return rows;
}

QList<ControlChart::Subgroup> subgroups(const QList<Reading>& rows, const QString& skipSeq, int skipShift)
{
    QList<ControlChart::Subgroup> groups;
    groups.reserve(rows.size());
    for (const Reading& r : rows) {
        // The inspection with this seq and shift is left out; an empty skipSeq leaves every row
        // in.
        if (!skipSeq.isEmpty() && r.seq == skipSeq && r.shift == skipShift)
            continue;
        ControlChart::Subgroup g;
        g.label = r.testDate;
        for (const QString& x : r.x)
            if (const auto v = InspectionRules::number(x))
                g.readings << *v;
        if (!g.readings.isEmpty())
            groups << g;
    }
    return groups;
}

std::optional<QList<Reading>> load(Connection& connection, const QString& productCode, const QString& itemCode,
                                   int limit, const QString& location)
{
    const auto result = DbExecuteBatchReading({statement(productCode, itemCode, limit)}, 0, connection, location);
    // A failed query gives nullopt, which sets it apart from an item with no history (an empty
    // list).
    if (!result)
        return std::nullopt;
    return readings(*result);
}

} // namespace InspectionHistory

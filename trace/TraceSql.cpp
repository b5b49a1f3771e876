/*
 * Builds the SQL text of the lot trace, one statement per call, for the caller to run. Each value
 * is placed between quotes only after passing through q. records and resultRecords share the
 * column list and joins of selectRecords, so their rows line up field for field. records also adds
 * the key conditions from keyConditions and, when paging, a bound on idx. recordCounts, lotsNamed
 * and recentResults build their own narrower selects, and dayLot and dayOfLot convert between a
 * day with a process and the yyyymmdd/process lot text that keyConditions uses to reach night
 * results.
 */
#include "trace/TraceSql.h"

#include "db/SqlLines.h"
#include "db/SqlValue.h"

namespace TraceSql {

namespace {

// Wraps SqlValue::sqlText, so every value spliced into a statement goes through the same call
// before the quotes around it are added.
QString q(const QString& value)
{
    return SqlValue::sqlText(value);
}

// A limit of 0 or less gives no TOP, so every match is read. All joins are LEFT: a record whose
// result, product, process or machine has no master row still comes back, with '' or its own code
// in place of the name. P_SAN also gives 시작일자, which the night conditions in keyConditions test.
void selectRecords(SqlLines& s, int limit = 0)
{
    s << (limit > 0 ? QStringLiteral("SELECT TOP ") + QString::number(limit) : QStringLiteral("SELECT"))
      << QStringLiteral("    G.op_seq_sub AS [생산실적번호],")
      << QStringLiteral("    G.product_code AS [제품코드],")
      << QStringLiteral("    ISNULL(B_PM.pumbun,'') AS [품번],")
      << QStringLiteral("    ISNULL(B_PM.product_name,'') AS [품명],")
      << QStringLiteral("    G.out_lot_no AS [LOT NO],")
      << QStringLiteral("    G.component_code AS [자재코드],")
      << QStringLiteral("    ISNULL(B_CM.pumbun,'') AS [자재품번],")
      << QStringLiteral("    ISNULL(B_CM.product_name,'') AS [자재품명],")
      << QStringLiteral("    G.lot_no AS [자재LOT],")
      << QStringLiteral("    G.use_qty AS [투입수량],")
      << QStringLiteral("    ISNULL(B_CM.unit_code,'') AS [단위],")
      << QStringLiteral("    ISNULL(P_SAN.Qty,0) AS [양품수량],")
      << QStringLiteral("    ISNULL(B_PR.process_name,G.process_code) AS [공정명],")
      << QStringLiteral("    ISNULL(B_E.equipment_name,G.equipment_code) AS [설비명],")
      << QStringLiteral("    G.reg_date AS [일자],")
      << QStringLiteral("    G.reg_time AS [시간],")
      << QStringLiteral("    G.idx AS [순번],")
      << QStringLiteral("    ISNULL(P_SAN.Sdate,'') AS [시작일자]")
      << QStringLiteral("FROM P_LOT_GENEALOGY G")
      << QStringLiteral("LEFT JOIN P_SANGSAN_MASTER P_SAN ON P_SAN.Op_Seq_sub = G.op_seq_sub")
      << QStringLiteral("LEFT JOIN B_PRODUCT_MASTER B_PM ON B_PM.product_code = G.product_code")
      << QStringLiteral("LEFT JOIN B_PRODUCT_MASTER B_CM ON B_CM.product_code = G.component_code")
      << QStringLiteral("LEFT JOIN B_PROCESS B_PR ON B_PR.process_code = G.process_code")
      << QStringLiteral("LEFT JOIN B_EQUIPMENT B_E ON B_E.equipment_code = G.equipment_code");
}

// The conditions that find the records of `keys`, one per lot and, going down, two more per
// day lot for the night results around its day.
QStringList keyConditions(Direction direction, const QList<LotKey>& keys)
{
    const bool down = direction == Direction::Down;
    const QString product = down ? QStringLiteral("G.product_code") : QStringLiteral("G.component_code");
    const QString lot = down ? QStringLiteral("G.out_lot_no") : QStringLiteral("G.lot_no");
    QStringList conditions;
    for (const LotKey& k : keys) {
        const QString sameProduct = product + QStringLiteral(" = '") + q(k.productCode) + QStringLiteral("' AND ");
        conditions << sameProduct + lot + QStringLiteral(" = '") + q(k.lotNo) + QStringLiteral("'");
        QString process;
        const QDate day = dayOfLot(k.lotNo, &process);
        // Only down keys in yyyymmdd/process form get the two night conditions; up keys and other
        // lots stop at the one exact match.
        if (!down || !day.isValid())
            continue;
        const QString iso = q(day.toString(QStringLiteral("yyyy-MM-dd")));
        // For day lot D/P: a result that started on D but recorded D+1's lot, and below, one
        // recorded on D that carried D-1's lot. A down day lot thus gives three conditions, so
        // three such keys give nine.
        conditions << sameProduct + lot + QStringLiteral(" = '") + q(dayLot(day.addDays(1), process))
                          + QStringLiteral("' AND P_SAN.Sdate = '") + iso + QStringLiteral("'");
        conditions << sameProduct + lot + QStringLiteral(" = '") + q(dayLot(day.addDays(-1), process))
                          + QStringLiteral("' AND G.reg_date = '") + iso + QStringLiteral("'");
    }
    // No keys leaves no condition; this always-false one keeps the WHERE clause well formed and
    // returns nothing.
    if (conditions.isEmpty())
        conditions << QStringLiteral("1 = 0");
    return conditions;
}

} // namespace

QString dayLot(const QDate& day, const QString& processCode)
{
    return day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('/') + processCode;
}

QDate dayOfLot(const QString& lotNo, QString* processCode)
{
    // The lot needs at least 10 characters: 8 for the day, the '/', and at least one for the
    // process, so "yyyymmdd/" alone is rejected.
    if (lotNo.size() < 10 || lotNo.at(8) != QLatin1Char('/'))
        return {};
    // isDigit also accepts digits of other scripts, whose codes all lie above '9', so the second
    // test keeps only ASCII 0-9.
    for (int i = 0; i < 8; ++i)
        if (!lotNo.at(i).isDigit() || lotNo.at(i).unicode() > '9')
            return {};
    const QDate day = QDate::fromString(lotNo.left(8), QStringLiteral("yyyyMMdd"));
    // processCode is written only when the day parses; an invalid day leaves the caller's string
    // as it was.
    if (day.isValid() && processCode)
        *processCode = lotNo.mid(9);
    return day;
}

QString records(Direction direction, const QList<LotKey>& keys, const Page& page)
{
    SqlLines s;
    selectRecords(s, page.limit);
    // Paging on, the record number bounds every condition: "WHERE (a) OR (b) AND idx > n"
    // would bound only the last and read the first page again.
    const bool after = page.afterIdx > 0;
    // With afterIdx 5 and conditions a, b the lines read "WHERE G.idx > 5", "  AND ((a)", "   OR
    // (b))"; without paging, "WHERE (a)", "   OR (b)". A single paged condition closes both
    // parentheses on its one line.
    if (after)
        s << QStringLiteral("WHERE G.idx > ") + QString::number(page.afterIdx);
    const QStringList conditions = keyConditions(direction, keys);
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        const QString open = i > 0 ? QStringLiteral("   OR (") : after ? QStringLiteral("  AND ((") : QStringLiteral("WHERE (");
        const bool last = i + 1 == conditions.size();
        s << open + conditions.at(i) + (after && last ? QStringLiteral("))") : QStringLiteral(")"));
    }
    // Ascending idx pairs with TOP and afterIdx, so each page is the earliest records after the
    // bound.
    s << QStringLiteral("ORDER BY G.idx");
    return s.joined();
}

QString recordCounts(Direction direction, const QList<LotKey>& keys)
{
    // The lots as a list of constants, each counted by a seek and a range of its own index:
    // counted together under one OR, the matches of every lot would be gathered and sorted to
    // be grouped, which for a coil of 200,000 uses costs far more than the count itself.
    const bool down = direction == Direction::Down;
    SqlLines s;
    s << QStringLiteral("SELECT K.product_code AS [제품코드], K.lot_no AS [LOT NO],")
      << QStringLiteral("    (SELECT COUNT(*) FROM P_LOT_GENEALOGY G WHERE ")
             + (down ? QStringLiteral("G.product_code = K.product_code AND G.out_lot_no = K.lot_no")
                     : QStringLiteral("G.component_code = K.product_code AND G.lot_no = K.lot_no"))
             + QStringLiteral(") AS [건수]")
      << QStringLiteral("FROM (");
    // No keys would leave the derived table K empty; this select with no rows keeps the statement
    // valid.
    if (keys.isEmpty())
        s << QStringLiteral("    SELECT '' AS product_code, '' AS lot_no WHERE 1 = 0");
    bool first = true;
    for (const LotKey& k : keys) {
        // Only the first SELECT names the columns; the UNION ALL rows take their names from it,
        // and a key given twice gives two counted rows.
        s << (first ? QStringLiteral("    SELECT '") : QStringLiteral("    UNION ALL SELECT '")) + q(k.productCode)
                 + (first ? QStringLiteral("' AS product_code, '") : QStringLiteral("', '")) + q(k.lotNo)
                 + (first ? QStringLiteral("' AS lot_no") : QStringLiteral("'"));
        first = false;
    }
    s << QStringLiteral(") K");
    return s.joined();
}

QString resultRecords(const QString& opSeqSub)
{
    SqlLines s;
    selectRecords(s);
    s << QStringLiteral("WHERE G.op_seq_sub = '") + q(opSeqSub) + QStringLiteral("'")
      << QStringLiteral("ORDER BY G.idx");
    return s.joined();
}

QString lotsNamed(const QString& lotNo)
{
    SqlLines s;
    // UNION drops duplicate rows; the kind column keeps a lot that was both made and used as two
    // rows, one 'M' and one 'U'.
    s << QStringLiteral("SELECT DISTINCT G.product_code AS [제품코드], G.out_lot_no AS [LOT NO], 'M' AS [구분]")
      << QStringLiteral("FROM P_LOT_GENEALOGY G")
      << QStringLiteral("WHERE G.out_lot_no = '") + q(lotNo) + QStringLiteral("'")
      << QStringLiteral("UNION")
      << QStringLiteral("SELECT DISTINCT G.component_code, G.lot_no, 'U'")
      << QStringLiteral("FROM P_LOT_GENEALOGY G")
      << QStringLiteral("WHERE G.lot_no = '") + q(lotNo) + QStringLiteral("'");
    return s.joined();
}

QString recentResults(int count)
{
    SqlLines s;
    // qMax keeps TOP at 1 or more when count is zero or negative; idx DESC puts the latest records
    // first.
    s << QStringLiteral("SELECT TOP ") + QString::number(qMax(1, count))
      << QStringLiteral("    G.op_seq_sub AS [생산실적번호],")
      << QStringLiteral("    G.product_code AS [제품코드],")
      << QStringLiteral("    ISNULL(B_PM.pumbun,'') AS [품번],")
      << QStringLiteral("    ISNULL(B_PM.product_name,'') AS [품명],")
      << QStringLiteral("    G.out_lot_no AS [LOT NO],")
      << QStringLiteral("    ISNULL(B_PR.process_name,G.process_code) AS [공정명],")
      << QStringLiteral("    G.reg_date AS [일자],")
      << QStringLiteral("    G.reg_time AS [시간]")
      << QStringLiteral("FROM P_LOT_GENEALOGY G")
      << QStringLiteral("LEFT JOIN B_PRODUCT_MASTER B_PM ON B_PM.product_code = G.product_code")
      << QStringLiteral("LEFT JOIN B_PROCESS B_PR ON B_PR.process_code = G.process_code")
      << QStringLiteral("ORDER BY G.idx DESC");
    return s.joined();
}

} // namespace TraceSql

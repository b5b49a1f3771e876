/*
 * Decides whether a job's inspection readings let it go on. check reads the job's work-order line,
 * product and end date, then the standard's items with their stored x1 and x3 readings, and decide
 * judges them: each item needs a stored passing 초물 reading, and once the job has an end date a
 * passing 종물 reading too. Each missing or failing piece becomes one line of the refusal notice; a
 * database error refuses with no notice and no lines.
 */
#include "base/quality/QualityGate.h"

#include "base/quality/InspectionRules.h"
#include "db/Db.h"
#include "db/SqlLines.h"
#include "db/SqlValue.h"

#include <QMap>

namespace QualityGate {

namespace {

// Per item, in the standard's order: stored when any row holds the reading, passed when
// every stored one passes on its own.
struct Piece {
    QStringList notStored;
    QStringList failed;
};

// The member pointer picks x1 or x3, so one pass serves both pieces; rows sharing a name merge
// into one entry, kept in first-seen order.
Piece judge(const QList<ItemReadings>& items, QString ItemReadings::*reading)
{
    QStringList order;
    QMap<QString, std::pair<bool, bool>> seen;  // name → (stored, failed)
    for (const ItemReadings& item : items) {
        if (!seen.contains(item.name)) {
            order << item.name;
            seen.insert(item.name, {false, false});
        }
        const QString& x = item.*reading;
        // A blank or whitespace-only reading counts as not stored.
        if (x.trimmed().isEmpty())
            continue;
        auto& [stored, failed] = seen[item.name];
        stored = true;
        // Each reading is judged alone as x1 against its own row's bounds, and one failing row
        // fails the name: of two rows named A, one empty and one out of bounds, A is listed as
        // failed.
        if (InspectionRules::judgeRow(item.max, item.min, {x, QString(), QString()}).verdict != InspectionRules::Pass)
            failed = true;
    }
    Piece p;
    for (const QString& name : order) {
        const auto [stored, failed] = seen.value(name);
        // A name with stored readings lists as failed when any of them failed, otherwise not at
        // all.
        if (!stored)
            p.notStored << name;
        else if (failed)
            p.failed << name;
    }
    return p;
}

} // namespace

Outcome decide(const Request& request)
{
    Outcome o;
    // A disabled gate returns the default Outcome without looking at any readings.
    if (!request.enabled)
        return o;
    if (!request.jobFound) {
        o.missing << QStringLiteral("생산실적을 찾을 수 없습니다.");
    } else {
        const auto report = [&o](const Piece& p, const QString& piece) {
            if (!p.notStored.isEmpty())
                o.missing << piece + QStringLiteral(" 검사 미등록: ") + p.notStored.join(QStringLiteral(", "));
            if (!p.failed.isEmpty())
                o.missing << piece + QStringLiteral(" 검사 불합격: ") + p.failed.join(QStringLiteral(", "));
        };
        report(judge(request.items, &ItemReadings::initial), QStringLiteral("초물"));
        // 종물 is judged only once the job has an end date.
        if (request.jobEnded)
            report(judge(request.items, &ItemReadings::last), QStringLiteral("종물"));
    }
    // Allowed exactly when no line was added; the notice is Refused followed by one line per
    // problem.
    o.allowed = o.missing.isEmpty();
    if (!o.allowed)
        o.notice = Refused + QLatin1Char('\n') + o.missing.join(QLatin1Char('\n'));
    return o;
}

QString jobStatement(const QString& resultKey)
{
    SqlLines s;
    // ISNULL turns missing values into empty texts, so an empty Edate means the job has not ended.
    s << QStringLiteral("SELECT ISNULL(P_SM.Seq,''), ISNULL(P_SM.Product_Code,''), ISNULL(P_SM.Edate,'')")
      << QStringLiteral("FROM P_SANGSAN_MASTER P_SM")
      << QStringLiteral("WHERE P_SM.Op_Seq_sub = '%1'").arg(SqlValue::sqlText(resultKey));
    return s.joined();
}

QString readingsStatement(const QString& productCode, const QString& seq)
{
    SqlLines s;
    // Only x1 and x3 are read; the LEFT JOIN keeps items with no stored result, whose readings
    // come back empty and so count as not stored.
    s << QStringLiteral("SELECT B_TL.testlist_name, Q_SSS.spec_max, Q_SSS.spec_min,")
      << QStringLiteral("    ISNULL(Q_SRS.x1,''), ISNULL(Q_SRS.x3,'')")
      << QStringLiteral("FROM Q_CHOJUNGJONGTEST_STD Q_SS")
      << QStringLiteral("JOIN Q_CHOJUNGJONGTEST_STD_SUB Q_SSS On Q_SS.process_test_num = Q_SSS.process_test_num")
      << QStringLiteral("JOIN B_TESTLIST B_TL On Q_SSS.testlist_code = B_TL.testlist_code")
      << QStringLiteral("LEFT JOIN Q_CHOJUNGJONGTEST_RESULT_SUB Q_SRS On Q_SRS.process_test_num_sub = Q_SSS.process_test_num_sub")
      << QStringLiteral("AND Q_SRS.product_code = Q_SS.product_code AND Q_SRS.seq = '%1'").arg(SqlValue::sqlText(seq))
      << QStringLiteral("WHERE Q_SS.product_code = '%1'").arg(SqlValue::sqlText(productCode))
      << QStringLiteral("AND Q_SS.reg_yn = '1'")
      << QStringLiteral("ORDER BY Q_SSS.sortby");
    return s.joined();
}

Outcome check(Connection& connection, const QString& resultKey, bool enabled, const QString& location)
{
    Request request;
    request.enabled = enabled;
    if (!enabled)
        return decide(request);
    // Used after a database error the helpers have already reported: refused, with no lines and no
    // notice.
    const auto refusedSilently = [] {
        Outcome o;
        o.allowed = false;
        return o;
    };
    const auto job = DbExecuteBatchReading({jobStatement(resultKey)}, 0, connection, location);
    if (!job)
        return refusedSilently();
    // No row, or one with fewer than three columns, leaves jobFound false, which decide reports as
    // the job not found.
    if (!job->rows.isEmpty() && job->rows.first().size() >= 3) {
        const QVariantList& row = job->rows.first();
        request.jobFound = true;
        request.jobEnded = !row[2].toString().trimmed().isEmpty();
        const auto items =
            DbExecuteBatchReading({readingsStatement(row[1].toString(), row[0].toString())}, 0, connection, location);
        if (!items)
            return refusedSilently();
        // Rows with fewer than five columns are skipped.
        for (const QVariantList& r : items->rows)
            if (r.size() >= 5)
                request.items << ItemReadings{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(),
                                              r[4].toString()};
    }
    return decide(request);
}

} // namespace QualityGate

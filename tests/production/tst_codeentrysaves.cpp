/*
 * Checks the statement plans built by DefectSave::plan and DowntimeSave::plan without any
 * database. Each test line text is parsed into CodeLine values, and the expected SQL is built
 * separately through the DefectSql and DowntimeSql helpers, so the checks compare statement text
 * with statement text. A defect plan lists its line statements, then a total statement, and
 * carries a guard holding the stored-rows query with the rows seen at load. A downtime plan writes
 * each line and has no guard. A refused request gives a refusal code and an empty plan.
 */
#include "base/production/CodeEntrySaves.h"
#include "base/production/DefectSql.h"
#include "base/production/DowntimeSql.h"

#include <QTest>

// The defect and downtime saves as plans, without a database: which line becomes which
// statement, what the defect total counts, and which values stop a save.
namespace {

// Shared by the requests and the expected statements, so both sides carry the same timestamp and
// result key.
const QDateTime Now(QDate(2024, 3, 11), QTime(14, 5, 9));
const QString Result = QStringLiteral("WO-1-10-1");

// "key|code|quantity|remark|changed" (changed: "*" when the worker changed the line).
QList<CodeLine> lines(const QStringList& lineTexts)
{
    // Example: "17|B02|2.5||" becomes key 17, code B02, quantity "2.5", empty remark, unchanged.
    // An empty first field means a line with no stored row.
    QList<CodeLine> out;
    for (const QString& text : lineTexts) {
        const QStringList f = text.split(QLatin1Char('|'));
        out << CodeLine{f.at(0), f.at(1), f.at(2), f.at(3), f.at(4) == QLatin1String("*")};
    }
    return out;
}

DefectSave::Request defectRequest(const QStringList& lineTexts)
{
    // storedAtLoad holds one row, key 17 with B02 and 2.5, which is the stored line the data rows
    // use as key 17. A line with that key is an update.
    return {.resultKey = Result,
            .processCode = QStringLiteral("1000"),
            .productCode = QStringLiteral("P-100"),
            .equipmentCode = QStringLiteral("PR-01"),
            .lines = lines(lineTexts),
            .userId = QStringLiteral("kim"),
            .now = Now,
            .storedRows = DefectSql::storedRows(Result, QString()),
            .storedAtLoad = {{QStringLiteral("17"), QStringLiteral("B02"), QStringLiteral("2.5"), QString()}}};
}

// "insert code n remark" / "update code n remark" / "delete code" as the defect statement.
QString defectStatement(const QString& text)
{
    // The remark is every word after the third, joined by spaces, so "insert B04 2 O'Neil 확인"
    // keeps its two-word remark with the quote in it.
    const QStringList f = text.split(QLatin1Char(' '));
    if (f.at(0) == QLatin1String("delete"))
        return DefectSql::remove(Result, f.at(1));
    DefectSql::Row r;
    r.opSeqSub = Result;
    r.processCode = QStringLiteral("1000");
    r.productCode = QStringLiteral("P-100");
    r.equipmentCode = QStringLiteral("PR-01");
    r.defectCode = f.at(1);
    // The words here are whole numbers, so the "1,200" typed in a line appears here as 1200.
    r.quantity = f.at(2).toLongLong();
    r.remark = f.mid(3).join(QLatin1Char(' '));
    r.userId = QStringLiteral("kim");
    r.now = Now;
    return f.at(0) == QLatin1String("insert") ? DefectSql::insert(r) : DefectSql::update(r);
}

// workers goes into every downtime row. downtimePlan passes workers.toLongLong(), which is 0 for
// "2.5", but those rows expect no statements.
QString downtimeStatement(const QString& text, qint64 workers)
{
    const QStringList f = text.split(QLatin1Char(' '));
    if (f.at(0) == QLatin1String("delete"))
        return DowntimeSql::remove(Result, f.at(1));
    DowntimeSql::Row r;
    r.opSeqSub = Result;
    r.downtimeCode = f.at(1);
    r.workers = workers;
    r.minutes = f.at(2).toLongLong();
    r.equipmentCode = QStringLiteral("PR-01");
    r.userId = QStringLiteral("kim");
    r.now = Now;
    return f.at(0) == QLatin1String("insert") ? DowntimeSql::insert(r) : DowntimeSql::update(r);
}

} // namespace

class TestCodeEntrySaves : public QObject {
    Q_OBJECT
private slots:
    void defectPlan_data();
    void defectPlan();
    void downtimePlan_data();
    void downtimePlan();
};

void TestCodeEntrySaves::defectPlan_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("statements");  // before the total
    QTest::addColumn<QString>("total");           // "!": refused
    // Example: 2.5 + 0 gives 2.5, and no statement is written because neither line changed.
    QTest::newRow("unchanged lines are not written but counted")
        << QStringList{"17|B02|2.5||", "|B04|0||"} << QStringList{} << "2.5";
    // Total 2 + 5 + 0 + 1 = 8. The unchanged B05 line counts toward it without being written, the
    // new B04 becomes an insert, key 17 an update, and the count set to 0 a delete.
    QTest::newRow("new count, changed count, count set to 0")
        << QStringList{"|B04|2|O'Neil 확인|*", "17|B02|5||*", "18|B03|0||*", "19|B05|1||"}
        << QStringList{"insert B04 2 O'Neil 확인", "update B02 5", "delete B03"} << "8";
    QTest::newRow("remark changed on a stored line") << QStringList{"17|B02|3|재발|*"} << QStringList{"update B02 3 재발"}
                                                     << "3";
    QTest::newRow("separators in a typed count") << QStringList{"|B04|1,200||*"} << QStringList{"insert B04 1200"}
                                                 << "1200";
    // A changed line whose quantity is the decimal 2.5 refuses the whole save, including the valid
    // new B04 line before it.
    QTest::newRow("a changed stored decimal refuses") << QStringList{"|B04|2||*", "17|B02|2.5|x|*"} << QStringList{}
                                                      << "!";
}

void TestCodeEntrySaves::defectPlan()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, statements);
    QFETCH(QString, total);
    const DefectSave::Request request = defectRequest(lines);
    const CodeEntries::Planned planned = DefectSave::plan(request);
    // A refused plan must be empty, so no partial set of statements can reach the database.
    if (total == QLatin1String("!")) {
        QCOMPARE(planned.refusal, DefectSave::NotANumber);
        QVERIFY(planned.plan.empty());
        return;
    }
    QVERIFY(!planned.refused());
    QStringList expected;
    for (const QString& s : statements)
        expected << defectStatement(s);
    // The total statement always comes after the line statements and is built from the parsed
    // expected total.
    expected << DefectSql::total(*Quantity::parse(total), Result);
    QCOMPARE(planned.plan.statements, expected);
    QCOMPARE(planned.total.toString(), total);
    // The save runs only on what was stored when the dialog loaded.
    QVERIFY(planned.plan.guard);
    QCOMPARE(planned.plan.guard->statement, request.storedRows);
    QCOMPARE(planned.plan.guard->expected, request.storedAtLoad);

    // A process without defect codes: its total matches no result.
    const CodeEntries::Planned none = DefectSave::plan(defectRequest({}));
    // defectRequest({}) still carries Result as its key, yet the plan's total uses an empty key
    // and a zero quantity.
    QCOMPARE(none.plan.statements, QStringList{DefectSql::total(Quantity(), QString())});
}

void TestCodeEntrySaves::downtimePlan_data()
{
    QTest::addColumn<QString>("workers");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("refusal");
    // The downtime plan writes each line whether or not it changed. Zero minutes becomes a delete
    // both for the stored D04 line (key 6) and for the new D05 line.
    QTest::newRow("every line written, changed or not")
        << "3" << QStringList{"|D01|10||*", "5|D03|20||", "6|D04|0||*", "|D05|0||"}
        << QStringList{"insert D01 10", "update D03 20", "delete D04", "delete D05"} << "";
    QTest::newRow("workers not a number") << "2.5" << QStringList{"|D01|10||*"} << QStringList{}
                                          << DowntimeSave::WorkersNotANumber;
    // Minutes of 1.5 refuse as NotANumber, while a decimal worker count has its own refusal code.
    QTest::newRow("minutes not a whole number") << "3" << QStringList{"|D01|1.5||*"} << QStringList{}
                                                << DowntimeSave::NotANumber;
}

void TestCodeEntrySaves::downtimePlan()
{
    QFETCH(QString, workers);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, statements);
    QFETCH(QString, refusal);
    const CodeEntries::Planned planned = DowntimeSave::plan({.resultKey = Result,
                                                             .equipmentCode = QStringLiteral("PR-01"),
                                                             .workers = workers,
                                                             .lines = ::lines(lines),
                                                             .userId = QStringLiteral("kim"),
                                                             .now = Now});
    // An accepted plan has an empty refusal, which matches the "" in the first row.
    QCOMPARE(planned.refusal, refusal);
    QStringList expected;
    for (const QString& s : statements)
        expected << downtimeStatement(s, workers.toLongLong());
    QCOMPARE(planned.plan.statements, expected);
    // Only the defect save is guarded by what was stored at load.
    QVERIFY(!planned.plan.guard);
}

QTEST_GUILESS_MAIN(TestCodeEntrySaves)
#include "tst_codeentrysaves.moc"

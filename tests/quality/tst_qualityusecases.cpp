// The inspection save, the inspection delete and the mold-condition save on values: what they
// refuse and the statements they plan, without a window or a database (the runs are driven
// through the screens in tst_qualityscreens).
#include "base/quality/InspectionRecord.h"
#include "base/quality/MoldSave.h"

#include <QTest>

namespace {

// Every item carries the same three measurements; only the sub number and remark differ between
// items.
QualitySql::InspectionItem item(const QString& numSub, const QString& remark = QString())
{
    QualitySql::InspectionItem i;
    i.numSub = numSub;
    i.x = {QStringLiteral("10.02"), QStringLiteral("9.98"), QStringLiteral("OK")};
    i.check = QStringLiteral("OK");
    i.verdict = QStringLiteral("합격");
    i.remark = remark;
    return i;
}

// A complete, passed request on shift 0 with two items. Each data row changes only the fields it
// tests.
InspectionSave::Request saveRequest()
{
    InspectionSave::Request r;
    r.key = {QStringLiteral("FG-1001"), QStringLiteral("20260309003001001"), QStringLiteral("STD-01"), 0};
    r.quantity = QStringLiteral("120");
    r.complete = true;
    r.passed = true;
    r.testerId = QStringLiteral("E-07");
    r.testDate = QStringLiteral("2026-03-09");
    r.items = {item(QStringLiteral("STD-01-1")), item(QStringLiteral("STD-01-2"))};
    r.today = QStringLiteral("2026-03-10");
    r.now = QStringLiteral("081500");
    r.userId = QStringLiteral("admin");
    return r;
}

// The header the save writes for the request, as the builders take it.
QualitySql::InspectionHeader header(const InspectionSave::Request& r, const QString& quantity, const QString& number)
{
    // The quantity goes wholly to pass or wholly to bad: passed gives pass = quantity and bad =
    // "0", and failed gives the reverse.
    QualitySql::InspectionHeader h;
    h.key = r.key;
    h.completion = r.complete ? QStringLiteral("1") : QStringLiteral("0");
    h.result = r.passed ? QStringLiteral("1") : QStringLiteral("0");
    h.quantity = quantity;
    h.passQuantity = r.passed ? quantity : QStringLiteral("0");
    h.badQuantity = r.passed ? QStringLiteral("0") : quantity;
    h.testerId = r.testerId;
    h.testDate = r.testDate;
    h.number = number;
    h.today = r.today;
    h.now = r.now;
    h.userId = r.userId;
    return h;
}

// Index 0 varies per row while index 5 always holds 12.5, so the sheet keeps a number even when
// the first value is empty.
QualitySql::MoldSheet sheet(const QString& firstValue)
{
    QStringList values;
    for (int i = 0; i < QualitySql::moldColumns().size(); ++i)
        values << QString();
    values[0] = firstValue;
    values[5] = QStringLiteral("12.5");
    return {QStringLiteral("20260309003001001"), QStringLiteral("FG-1001"), QStringLiteral("2026-03-09"), values};
}

} // namespace

class TestQualityUseCases : public QObject {
    Q_OBJECT
private slots:
    void saveRefused_data();
    void saveRefused();
    void savePlan_data();
    void savePlan();
    void deletePlan();
    void moldPlan_data();
    void moldPlan();
};

void TestQualityUseCases::saveRefused_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("withItems");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("notice");
    QTest::newRow("no items") << "120" << false << int(InspectionSave::Outcome::NoItems) << QString();
    // "12O" ends in the letter O rather than a zero, so it is not a number.
    QTest::newRow("quantity no number") << "12O" << true << int(InspectionSave::Outcome::BadQuantity)
                                        << "지시수량이 숫자가 아닙니다.\r\n작업을 다시 불러오십시오.";
    QTest::newRow("quantity empty") << "" << true << int(InspectionSave::Outcome::BadQuantity)
                                    << "지시수량이 숫자가 아닙니다.\r\n작업을 다시 불러오십시오.";
}

// plan returns a variant holding a Result when the request is refused and a Plan otherwise.
void TestQualityUseCases::saveRefused()
{
    QFETCH(QString, quantity);
    QFETCH(bool, withItems);
    InspectionSave::Request r = saveRequest();
    r.quantity = quantity;
    if (!withItems)
        r.items.clear();
    const auto planned = InspectionSave::plan(r);
    // A NoItems refusal carries an empty notice, while both quantity refusals share one two-line
    // notice.
    QVERIFY(std::holds_alternative<InspectionSave::Result>(planned));
    const auto& refused = std::get<InspectionSave::Result>(planned);
    QFETCH(int, outcome);
    QCOMPARE(int(refused.outcome), outcome);
    QTEST(refused.notice, "notice");
}

void TestQualityUseCases::savePlan_data()
{
    QTest::addColumn<bool>("passed");
    QTest::addColumn<QString>("givenNumber");
    QTest::addColumn<QString>("remark");
    QTest::newRow("passed, number drawn") << true << QString() << QString();
    QTest::newRow("failed, number given") << false << "20260309004" << QString();
    // A value that reads like the number's stand-in stays as the worker typed it.
    QTest::newRow("remark like the stand-in") << true << QString() << "{검사번호} {검사번호1}";
}

void TestQualityUseCases::savePlan()
{
    QFETCH(bool, passed);
    QFETCH(QString, givenNumber);
    QFETCH(QString, remark);
    InspectionSave::Request r = saveRequest();
    r.passed = passed;
    r.givenNumber = givenNumber;
    // "120.0" is expected to be written as "120" throughout, which is why header() is given "120"
    // below.
    r.quantity = QStringLiteral("120.0");
    r.items.last().remark = remark;
    const QString hint = QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)");

    const auto planned = InspectionSave::plan(r, hint);
    QVERIFY(std::holds_alternative<InspectionSave::Plan>(planned));
    const auto& plan = std::get<InspectionSave::Plan>(planned);
    QCOMPARE(plan.countStatement, QualitySql::inspectionCount(r.key));
    // Updates are built with an empty number and the flag true. Inserts use the flag false and a
    // drawn or given number.
    QCOMPARE(plan.updateStatements, QualitySql::inspectionSave(header(r, QStringLiteral("120"), QString()), r.items, true));
    QCOMPARE(plan.numberStatement, QualitySql::nextInspectionNumber(r.testDate, hint));
    // The day prefix is the test date with its dashes removed.
    QCOMPARE(plan.dayPrefix, QStringLiteral("20260309"));
    QCOMPARE(plan.givenNumber, givenNumber);
    // Both ends of the three-digit range are checked. In the remark row, brace text typed into an
    // item comes through insertsFor unchanged.
    for (const QString& number : {QStringLiteral("20260309001"), QStringLiteral("20260309999")})
        QCOMPARE(plan.insertsFor(number),
                 QualitySql::inspectionSave(header(r, QStringLiteral("120"), number), r.items, false));
    // Kept as data, the plan carries no number: only its stand-in.
    QVERIFY(!plan.insertStatements.join(QString()).contains(QStringLiteral("20260309001")));
}

// The delete plan equals the builder's two statements. Once the standard number is cleared, it
// plans nothing.
void TestQualityUseCases::deletePlan()
{
    InspectionDelete::Request r{{QStringLiteral("FG-1001"), QStringLiteral("20260309003001001"), QStringLiteral("STD-01"), 1}};
    QCOMPARE(InspectionDelete::plan(r), QualitySql::inspectionDelete(r.key));
    r.key.testNum.clear();
    QVERIFY(InspectionDelete::plan(r).isEmpty());
}

// The notice is the column's caption, then the typed value in double quotes, then CRLF and the
// instruction.
void TestQualityUseCases::moldPlan_data()
{
    QTest::addColumn<QString>("firstValue");
    QTest::addColumn<QString>("notice");
    QTest::newRow("numbers") << "3" << QString();
    // An empty first value is accepted because empty cells are written as NULL.
    QTest::newRow("empty first value") << "" << QString();
    QTest::newRow("no number") << "OK" << "실린더 1 : \"OK\"\r\n숫자로 입력하십시오.";
    // A quote makes the value a non-number, so it is refused before any statement is built.
    QTest::newRow("quote") << "1'" << "실린더 1 : \"1'\"\r\n숫자로 입력하십시오.";
}

void TestQualityUseCases::moldPlan()
{
    QFETCH(QString, firstValue);
    QFETCH(QString, notice);
    QStringList captions{QStringLiteral("실린더 1")};
    const MoldSave::Request request{sheet(firstValue), captions};
    const auto planned = MoldSave::plan(request);
    if (!notice.isEmpty()) {
        QVERIFY(std::holds_alternative<MoldSave::Result>(planned));
        QCOMPARE(int(std::get<MoldSave::Result>(planned).outcome), int(MoldSave::Outcome::NotNumber));
        QCOMPARE(std::get<MoldSave::Result>(planned).notice, notice);
        return;
    }
    QVERIFY(std::holds_alternative<MoldSave::Plan>(planned));
    const auto& plan = std::get<MoldSave::Plan>(planned);
    QCOMPARE(plan.countStatement, QualitySql::moldCount(request.sheet.opSeqSub, request.sheet.testDate));
    // The plan was accepted, so the builders return statements here and the dereferences have a
    // value.
    QCOMPARE(plan.insertStatement, *QualitySql::moldInsert(request.sheet));
    QCOMPARE(plan.updateStatement, *QualitySql::moldUpdate(request.sheet));
}

// No window is needed, so only a core application object is created.
QTEST_GUILESS_MAIN(TestQualityUseCases)
#include "tst_qualityusecases.moc"

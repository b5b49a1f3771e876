// The judging of inspection readings as a table: bounds, single-bound rows decided by the
// last reading, texts in any letter case; completion, overall verdict and the shift.
#include "base/quality/InspectionRules.h"

#include <QTest>

using namespace InspectionRules;

class TestInspectionRules : public QObject {
    Q_OBJECT
private slots:
    void judging_data();
    void judging();
    void completion();
    void overall();
    void shift_data();
    void shift();
};

void TestInspectionRules::judging_data()
{
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<QString>("verdict");
    // With "v0", for example, the verdict and the first reading are marked red.
    QTest::addColumn<QString>("red");  // "v" verdict red, then one digit per red reading

    // Builds the three readings of a row from UTF-8 literals so the Korean texts survive.
    const auto r = [](const char* a, const char* b, const char* c) {
        return QStringList{QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c)};
    };
    QTest::newRow("inside") << "10" << "1" << r("5", "6", "7") << Pass << "";
    // Both bounds are inclusive, and "10.0" is compared as a number equal to 10.
    QTest::newRow("bounds equal pass") << "10" << "1" << r("10", "1", "10.0") << Pass << "";
    QTest::newRow("above max") << "10" << "1" << r("5", "10.01", "7") << Fail << "v1";
    // A failed reading keeps the row failed, and only that reading is marked red; good readings
    // after it do not clear it.
    QTest::newRow("below min, later good stays failed") << "10" << "1" << r("0.5", "5", "5") << Fail << "v0";
    QTest::newRow("both bounds: 12 then 8") << "10" << "1" << r("12", "8", "") << Fail << "v0";
    // With one bound only, the last numeric reading decides, and the earlier 12 is not marked red
    // either.
    QTest::newRow("only MAX: 12 then 8, last decides") << "10" << "" << r("12", "8", "") << Pass << "";
    // Here the verdict is red but no reading is, because the last reading decides for the row as a
    // whole.
    QTest::newRow("only MAX: 8 then 12") << "10" << "" << r("8", "12", "") << Fail << "v";
    QTest::newRow("only MIN: 0 then 3") << "" << "1" << r("0", "3", "") << Pass << "";
    QTest::newRow("only MIN: equal") << "" << "8" << r("8", "", "") << Pass << "";
    // The NG text is marked red on its own, yet the row passes because the last number, 5, is
    // inside the bound.
    QTest::newRow("only MAX: NG then a good number") << "10" << "" << r("NG", "5", "") << Pass << "0";
    // A numeric reading cannot be judged without a numeric bound, so the row fails with only the
    // verdict red.
    QTest::newRow("no numeric bound, numeric reading") << "" << "" << r("5", "", "") << Fail << "v";
    QTest::newRow("text bounds, numeric reading") << "이상없음" << "-" << r("OK", "3", "OK") << Fail << "v";
    QTest::newRow("ok in any case") << "" << "" << r("ok", "Ok", "양호") << Pass << "";
    QTest::newRow("empty is neutral") << "10" << "1" << r("", "", "") << Pass << "";
    QTest::newRow("ng in any case") << "" << "" << r("OK", "ng", "") << Fail << "v1";
    // "1.2.3" is not a number and is judged as other text, so readings 1 and 2 are both red.
    QTest::newRow("other text fails") << "10" << "1" << r("5", "1.2.3", "불량") << Fail << "v12";
    QTest::newRow("blanks around a number") << "10" << "1" << r(" 5 ", "", "") << Pass << "";
}

void TestInspectionRules::judging()
{
    QFETCH(QString, max);
    QFETCH(QString, min);
    QFETCH(QStringList, readings);
    QFETCH(QString, verdict);
    QFETCH(QString, red);
    const RowVerdict v = judgeRow(max, min, {readings.at(0), readings.at(1), readings.at(2)});
    QCOMPARE(v.verdict, verdict);
    // Rebuilds the same encoding as the red column, so the comparison shows which marks differ.
    QString gotRed = v.verdictRed ? QStringLiteral("v") : QString();
    for (int i = 0; i < 3; ++i)
        if (v.readingRed[i])
            gotRed += QString::number(i);
    QCOMPARE(gotRed, red);
}

void TestInspectionRules::completion()
{
    using Row = std::array<QString, 3>;
    const Row full{QStringLiteral("1"), QStringLiteral("OK"), QStringLiteral("2")};
    QVERIFY(complete({full, full}));
    // One empty reading leaves the whole inspection incomplete.
    QVERIFY(!complete({full, Row{QStringLiteral("1"), QStringLiteral("2"), QString()}}));
    // An inspection with no rows is never complete.
    QVERIFY(!complete({}));
}

void TestInspectionRules::overall()
{
    QVERIFY(passed({Pass, QString(), Pass}));  // a row never judged counts as passed
    QVERIFY(!passed({Pass, Fail}));
}

void TestInspectionRules::shift_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("text");
    QTest::newRow("day starts 08:00") << QTime(8, 0) << "주간";
    QTest::newRow("last day minute 19:59") << QTime(19, 59, 59) << "주간";
    QTest::newRow("night from 20:00") << QTime(20, 0) << "야간";
    QTest::newRow("night before 08:00") << QTime(7, 59) << "야간";
}

void TestInspectionRules::shift()
{
    QFETCH(QTime, now);
    QFETCH(QString, text);
    // The day shift starts at its start time and runs up to one second before the night shift
    // starts.
    QCOMPARE(shiftText(now, QTime(8, 0), QTime(20, 0)), text);
    // The day shift's stored value is 1 and the night shift's is 0.
    QCOMPARE(shiftValue(text), text == QStringLiteral("주간") ? 1 : 0);
    // A night shift that starts before the day shift (settings given the other way round).
    QCOMPARE(shiftText(QTime(23, 0), QTime(22, 0), QTime(6, 0)), QStringLiteral("주간"));
}

QTEST_APPLESS_MAIN(TestInspectionRules)
#include "tst_inspectionrules.moc"

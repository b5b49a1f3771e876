// Control charts of inspection readings: the run rules on sequences that must and must not
// trigger them, the limits of X̄–R and individuals charts against hand-computed figures, the
// capability figures (two bounds, one bound, too few, bad bounds), the check on entry and the
// history the charts read.
#include "base/quality/ControlChart.h"
#include "base/quality/InspectionHistory.h"
#include "db/Connection.h"

#include <QTest>

using namespace ControlChart;

namespace {

// "1+[2]" rule number (1 beyond 3σ … 5 trend), side, the points; violations joined by ";".
QString describe(const QList<Violation>& found)
{
    QStringList parts;
    for (const Violation& v : found) {
        QStringList points;
        for (int p : v.points)
            points << QString::number(p);
        // The rule enum is shifted by one so the first rule prints as 1, and any side that is not
        // positive prints as '-'; for example rule 0, side +1, points {2} gives "1+[2]".
        parts << QStringLiteral("%1%2[%3]").arg(int(v.rule) + 1).arg(v.side > 0 ? '+' : '-').arg(points.join(','));
    }
    // No violations give the empty string, which is what the rows expecting nothing compare
    // against.
    return parts.join(';');
}

// Each list of readings becomes one subgroup with an empty label, in the order given.
QList<Subgroup> groups(const QList<QList<double>>& readings)
{
    QList<Subgroup> g;
    for (const auto& r : readings)
        g << Subgroup{QString(), r};
    return g;
}

// 25 inspections around 10.0: means 9.9 and 10.1 in turn, each with a range of 0.4.
QList<Subgroup> stableHistory()
{
    QList<QList<double>> r;
    for (int i = 0; i < 25; ++i)
        r << (i % 2 ? QList<double>{9.9, 10.1, 10.3} : QList<double>{9.7, 9.9, 10.1});
    // Odd indices give the subgroup {9.9, 10.1, 10.3} and even ones {9.7, 9.9, 10.1}, so the 25
    // means alternate below and above a grand mean of 10.0.
    return groups(r);
}

} // namespace

class TestControlChart : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void ruleTexts();
    void xbarRLimits();
    void individualsLimits();
    void baselineIsTheNewest();
    void tooShortForLimits();
    void capability_data();
    void capability();
    void entry_data();
    void entry();
    void history();
};

void TestControlChart::rules_data()
{
    QTest::addColumn<QList<double>>("values");  // also the z of each point unless given
    QTest::addColumn<QList<double>>("z");
    QTest::addColumn<QString>("expected");

    using L = QList<double>;
    // An empty z column means the values double as their own z scores, as rules() arranges.
    QTest::newRow("one beyond 3σ above") << L{0, 0.5, 3.2, 0} << L{} << "1+[2]";
    QTest::newRow("one beyond 3σ below") << L{0, -3.5} << L{} << "1-[1]";
    // Rule 1 needs a point strictly beyond 3σ, so a z of exactly 3.0 stays inside.
    QTest::newRow("exactly 3σ is inside") << L{0, 3.0, 0} << L{} << "";
    // Only the two points beyond 2σ are listed; the middle point at 0 still belongs to the window
    // of three.
    QTest::newRow("2 of 3 beyond 2σ") << L{2.5, 0, 2.1} << L{} << "2+[0,2]";
    QTest::newRow("2 of 3 on opposite sides") << L{2.5, -2.5, 0} << L{} << "";
    // The window is three points, so points 0 and 3 never share one.
    QTest::newRow("2 beyond 2σ but 4 apart") << L{2.5, 0, 0, 2.5} << L{} << "";
    QTest::newRow("4 of 5 beyond 1σ") << L{1.5, 1.2, 0.2, 1.1, 1.3} << L{} << "3+[0,1,3,4]";
    QTest::newRow("3 of 5 beyond 1σ") << L{1.5, 1.2, 0.2, 0.5, 1.3} << L{} << "";
    QTest::newRow("4 of 5 below") << L{-1.5, -1.2, -1.4, 0.3, -1.1} << L{} << "3-[0,1,2,4]";
    QTest::newRow("8 in a row above") << L{0.5, 0.6, 0.5, 0.6, 0.5, 0.6, 0.5, 0.6} << L{} << "4+[0,1,2,3,4,5,6,7]";
    // Nine points on one side are reported as one run of nine, not as two overlapping runs of
    // eight.
    QTest::newRow("9 in a row is one run")
        << L{-0.5, -0.6, -0.5, -0.6, -0.5, -0.6, -0.5, -0.6, -0.5} << L{} << "4-[0,1,2,3,4,5,6,7,8]";
    QTest::newRow("7 above then one below") << L{0.5, 0.6, 0.5, 0.6, 0.5, 0.6, 0.5, -0.6} << L{} << "";
    // A z of 0 counts as neither side, so the run restarts after it and neither part reaches
    // eight.
    QTest::newRow("a point on the centre line breaks the run")
        << L{0.5, 0.6, 0.5, 0.6, 0, 0.6, 0.5, 0.6, 0.5} << L{} << "";
    // The trend is judged on the values, while the z scores here change side and stay small so
    // that no other rule fires.
    QTest::newRow("6 rising") << L{1, 2, 3, 4, 5, 6} << L{0.1, 0.2, 0.3, -0.1, 0.1, 0.2} << "5+[0,1,2,3,4,5]";
    QTest::newRow("6 falling") << L{6, 5, 4, 3, 2, 1} << L{0.1, 0.2, 0.3, -0.1, 0.1, 0.2} << "5-[0,1,2,3,4,5]";
    QTest::newRow("7 rising is one trend") << L{1, 2, 3, 4, 5, 6, 7} << L{0, 0, 0, 0, 0, 0, 0} << "5+[0,1,2,3,4,5,6]";
    QTest::newRow("5 rising") << L{1, 2, 3, 4, 5, 4} << L{0, 0, 0, 0, 0, 0} << "";
    // Equal neighbours count as neither rising nor falling, so 3, 3 splits the rise into runs
    // shorter than six.
    QTest::newRow("a tie breaks the trend") << L{1, 2, 3, 3, 4, 5, 6} << L{0, 0, 0, 0, 0, 0, 0} << "";
    // The z scores 0.5, 0.5, 1.5, 2.5, 2.5, 3.5 give four beyond 1σ in points 1 to 5, three beyond
    // 2σ and one beyond 3σ; all four violations end at point 5 and the expected text lists them
    // from rule 5 down to rule 1.
    QTest::newRow("several rules at once")
        << L{1, 2, 3, 4, 5, 6} << L{0.5, 0.5, 1.5, 2.5, 2.5, 3.5} << "5+[0,1,2,3,4,5];3+[2,3,4,5];2+[3,4,5];1+[5]";
    QTest::newRow("steady process") << L{0.3, -0.4, 0.8, -1.2, 0.1, -0.2, 0.9, -0.7, 0.2, -0.1} << L{} << "";
}

void TestControlChart::rules()
{
    QFETCH(QList<double>, values);
    QFETCH(QList<double>, z);
    QFETCH(QString, expected);
    // The values feed the trend rule and the z scores feed the side rules, which is why a row may
    // give them apart.
    QCOMPARE(describe(runRules(values, z.isEmpty() ? values : z)), expected);
}

void TestControlChart::ruleTexts()
{
    // All seven values rise and only the last z is beyond 3σ, so exactly the trend and one rule 1
    // violation are expected, in that order.
    const QList<Violation> found = runRules({1, 2, 3, 4, 5, 6, 7}, {0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 3.4});
    QCOMPARE(found.size(), 2);
    // The texts number points from 1, so points 0 to 6 read as 1 to 7.
    QCOMPARE(found.at(0).text, QStringLiteral("1~7번 점: 7점 연속 상승"));
    QCOMPARE(found.at(1).text, QStringLiteral("7번 점: 관리한계(3σ) 밖 (위쪽)"));
    QCOMPARE(runRules({-0.5, -0.6, -0.5, -0.6, -0.5, -0.6, -0.5, -0.6}, {-0.5, -0.6, -0.5, -0.6, -0.5, -0.6, -0.5, -0.6})
                 .first()
                 .text,
             QStringLiteral("1~8번 점: 8점 연속 중심선 아래쪽"));
}

void TestControlChart::xbarRLimits()
{
    // Means 11, 12, 10, 10, 13 → X̄̄ 11.2; ranges 2, 2, 2, 0, 3 → R̄ 1.8 (n = 3: A2 1.023, D4 2.574).
    const Chart c = build(groups({{10, 11, 12}, {11, 12, 13}, {9, 10, 11}, {10, 10, 10}, {12, 12, 15}}), {}, {});
    QCOMPARE(c.kind, Kind::XbarR);
    QVERIFY(c.limits);
    QCOMPARE(c.points.size(), 5);
    QCOMPARE(c.limits->centre, 11.2);
    QCOMPARE(c.limits->rangeBar, 1.8);
    // The mean limits are X̄̄ ± A2·R̄: 11.2 + 1.023 × 1.8 = 13.0414 above and 9.3586 below, the
    // same for every point.
    QCOMPARE(c.points.first().ucl, 11.2 + 1.023 * 1.8);
    QCOMPARE(c.points.first().lcl, 11.2 - 1.023 * 1.8);
    // The range limit is D4·R̄ = 2.574 × 1.8 = 4.6332, and the lower range limit is 0 because D3
    // is zero for subgroups of three.
    QCOMPARE(c.points.first().rangeUcl, 2.574 * 1.8);
    QCOMPARE(c.points.first().rangeLcl, 0.0);
    QCOMPARE(*c.points.at(4).range, 3.0);
    // σ is R̄ / d2 with d2 = 1.693 for n = 3, about 1.0632; the fuzzy compare allows for the
    // rounding of the division.
    QVERIFY(qFuzzyCompare(c.limits->sigma, 1.8 / 1.693));
}

void TestControlChart::individualsLimits()
{
    // One reading per inspection: mean 11.6, moving ranges 2, 1, 2, 1 → MR̄ 1.5.
    const Chart c = build(groups({{10}, {12}, {11}, {13}, {12}}), {}, {});
    QCOMPARE(c.kind, Kind::IndividualsMR);
    QVERIFY(c.limits);
    QCOMPARE(c.limits->centre, 11.6);
    QCOMPARE(c.limits->rangeBar, 1.5);
    // 2.66 is 3 / d2 for moving ranges of two (d2 = 1.128): 11.6 ± 3.99 gives 15.59 and 7.61.
    QCOMPARE(c.points.first().ucl, 11.6 + 2.66 * 1.5);
    QCOMPARE(c.points.first().lcl, 11.6 - 2.66 * 1.5);
    // 3.267 is D4 for n = 2, so the moving-range limit is 4.9005.
    QCOMPARE(c.points.first().rangeUcl, 3.267 * 1.5);
    // The first point has no predecessor and so no moving range; the second has |12 − 10| = 2.
    QVERIFY(!c.points.first().range);
    QCOMPARE(*c.points.at(1).range, 2.0);

    // One short inspection among full ones: the chart is of individuals, every reading a point.
    const Chart mixed = build(groups({{10, 11}, {12}, {11, 12}, {13, 12}, {12, 11}}), {}, {});
    QCOMPARE(mixed.kind, Kind::IndividualsMR);
    // The readings number 2 + 1 + 2 + 2 + 2 = 9, each plotted as its own point.
    QCOMPARE(mixed.points.size(), 9);
}

void TestControlChart::baselineIsTheNewest()
{
    // Five old inspections far away, then 25 at 10 ± 1: the limits rest on the newest 25 only.
    QList<QList<double>> r;
    for (int i = 0; i < 5; ++i)
        r << QList<double>{50, 51, 52};
    for (int i = 0; i < 25; ++i)
        r << QList<double>{9, 10, 11};
    const Chart c = build(groups(r), {}, Settings{.baseline = 25, .capabilityMinimum = 20});
    QVERIFY(c.limits);
    // With a baseline of 25 the limits come from the 25 subgroups of {9, 10, 11}: mean 10, range
    // 2.
    QCOMPARE(c.limits->baselinePoints, 25);
    QCOMPARE(c.limits->centre, 10.0);
    QCOMPARE(c.limits->rangeBar, 2.0);
    QCOMPARE(c.points.size(), 30);
    // The old ones lie far beyond the limits.
    QCOMPARE(describe(c.violations).left(5), QStringLiteral("1+[0]"));
    // Capability counts only baseline readings, 25 × 3 = 75, not the 90 of all 30 points.
    QCOMPARE(c.capability.readings, 75);
}

void TestControlChart::tooShortForLimits()
{
    const Chart c = build(groups({{10, 11, 12}, {11, 12, 13}, {30, 31, 30}, {10, 10, 10}}), Bounds{20.0, 0.0}, {});
    // Four subgroups are too few for limits, so no rule is run on them.
    QVERIFY(!c.limits);
    QCOMPARE(c.points.size(), 4);
    QVERIFY(c.violations.isEmpty());
    QCOMPARE(capabilityText(c.capability, c.capability.cpk), QStringLiteral("표본 부족"));
    // All 4 × 3 = 12 readings are still counted even though the figures are withheld.
    QCOMPARE(c.capability.readings, 12);
    // No history at all: an empty chart, never an error.
    const Chart empty = build({}, Bounds{20.0, 0.0}, {});
    QVERIFY(empty.points.isEmpty());
    QVERIFY(!empty.limits);
}

void TestControlChart::capability_data()
{
    QTest::addColumn<int>("count");         // readings: 9, 11, 9, 11 … (mean 10, s = √(n/(n−1)))
    QTest::addColumn<double>("sigmaWithin");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("cpk");
    QTest::addColumn<QString>("pp");
    QTest::addColumn<QString>("ppk");

    // s = √(20/19) = 1.025978: Pp = 6/(6s) = 0.9747.
    QTest::newRow("centred") << 20 << 1.0 << "13" << "7" << "1.00" << "1.00" << "0.97" << "0.97";
    // With bounds 13 and 4 and σ 1, Cp = 9 / 6 = 1.50 and Cpk = min(3, 6) / 3 = 1.00; Pp = 9 / (6
    // × 1.026) = 1.46 and Ppk = 3 / (3 × 1.026) = 0.97.
    QTest::newRow("off centre") << 20 << 1.0 << "13" << "4" << "1.50" << "1.00" << "1.46" << "0.97";
    // Halving the within-subgroup σ doubles Cp and Cpk, while Pp and Ppk use the overall s and do
    // not change.
    QTest::newRow("tight") << 20 << 0.5 << "13" << "7" << "2.00" << "2.00" << "0.97" << "0.97";
    QTest::newRow("upper bound only: Cpu") << 20 << 1.0 << "13" << "" << "—" << "1.00" << "—" << "0.97";
    // With only the lower bound 8, Cpl = (10 − 8) / 3 = 0.67 and Ppl = 2 / (3 × 1.026) = 0.65;
    // figures that need both bounds show a dash.
    QTest::newRow("lower bound only: Cpl") << 20 << 1.0 << "" << "8" << "—" << "0.67" << "—" << "0.65";
    // A lower bound that is not a number is treated as absent, so this row matches the
    // upper-bound-only row.
    QTest::newRow("text lower bound counts as none") << 20 << 1.0 << "13" << "-" << "—" << "1.00" << "—" << "0.97";
    // Nineteen readings fall under the minimum of 20 passed below, so every figure shows the
    // too-few text.
    QTest::newRow("19 readings") << 19 << 1.0 << "13" << "7" << "표본 부족" << "표본 부족" << "표본 부족" << "표본 부족";
    QTest::newRow("reversed bounds") << 20 << 1.0 << "7" << "13" << "규격 역전" << "규격 역전" << "규격 역전" << "규격 역전";
    QTest::newRow("no bounds") << 20 << 1.0 << "" << "" << "규격 없음" << "규격 없음" << "규격 없음" << "규격 없음";
    QTest::newRow("no spread") << 20 << 0.0 << "13" << "7" << "산포 없음" << "산포 없음" << "산포 없음" << "산포 없음";
}

void TestControlChart::capability()
{
    QFETCH(int, count);
    QFETCH(double, sigmaWithin);
    QFETCH(QString, max);
    QFETCH(QString, min);
    QList<double> readings;
    for (int i = 0; i < count; ++i)
        readings << (i % 2 ? 11.0 : 9.0);
    // The last argument is the minimum number of readings, 20, which the 19-reading row falls
    // under.
    const Capability c = ControlChart::capability(readings, sigmaWithin, bounds(max, min), 20);
    QCOMPARE(c.readings, count);
    QTEST(capabilityText(c, c.cp), "cp");
    QTEST(capabilityText(c, c.cpk), "cpk");
    QTEST(capabilityText(c, c.pp), "pp");
    QTEST(capabilityText(c, c.ppk), "ppk");
}

void TestControlChart::entry_data()
{
    QTest::addColumn<QList<double>>("current");
    QTest::addColumn<QString>("notice");
    // The history plots at 10 ± 0.1 with R̄ 0.4: σ of one reading 0.236, of a mean of 3 0.136.
    QTest::newRow("nothing entered") << QList<double>{} << "";
    QTest::newRow("a usual reading") << QList<double>{10.0} << "";
    // A single reading of 11.0 is (11.0 − 10.0) / 0.236 ≈ 4.2σ from the centre.
    QTest::newRow("first piece far out") << QList<double>{11.0} << "관리도 이상: 관리한계 이탈";
    // 10.6 is about 2.5σ from the centre: inside the 3σ limit, and a single point beyond 2σ does
    // not satisfy the two-of-three rule.
    QTest::newRow("2.5σ alone is no rule") << QList<double>{10.6} << "";
    // The mean of three, 10.533, is about 3.9σ of a mean of three above the centre, so the whole
    // inspection is flagged even though no single reading is.
    QTest::newRow("whole inspection high") << QList<double>{10.5, 10.5, 10.6} << "관리도 이상: 관리한계 이탈";
}

void TestControlChart::entry()
{
    QFETCH(QList<double>, current);
    QFETCH(QString, notice);
    QCOMPARE(checkEntry(stableHistory(), current, {}).notice(), notice);
}

void TestControlChart::history()
{
    // The statement's exact text, values quoted through the one helper.
    QCOMPARE(InspectionHistory::statement(QStringLiteral("SF-2003"), QStringLiteral("TL'5"), 50),
             QStringLiteral("SELECT TOP 50\n"
                            "    Q_SRS.process_test_date As [검사일],\n"
                            "    Q_SRS.process_num As [검사번호],\n"
                            "    Q_SRS.seq As [작업번호],\n"
                            "    Q_SRS.process_juya As [주야],\n"
                            "    ISNULL(Q_SRS.x1,'') As [초물],\n"
                            "    ISNULL(Q_SRS.x2,'') As [중물],\n"
                            "    ISNULL(Q_SRS.x3,'') As [종물]\n"
                            "From Q_CHOJUNGJONGTEST_RESULT_SUB Q_SRS\n"
                            "JOIN Q_CHOJUNGJONGTEST_STD_SUB Q_SSS On Q_SRS.process_test_num_sub = Q_SSS.process_test_num_sub\n"
                            "WHERE Q_SRS.product_code = 'SF-2003'\n"
                            "AND Q_SSS.testlist_code = 'TL''5'\n"
                            "Order By Q_SRS.process_test_date Desc, Q_SRS.process_num Desc"));

    // Newest first from the database, oldest first in the chart; text readings left out, an
    // inspection with none numeric gives no subgroup, the inspection being entered is skipped.
    QueryResult r;
    // Columns follow the statement: date, number, job, shift, then the three readings. Row one
    // keeps two numbers and drops the text reading, row two has none left, and row three's padded
    // " 1.18 " is read as a number.
    r.rows = {{"2026-01-03", "20260103001", "JOB-3", 1, "1.21", "OK", "1.22"},
              {"2026-01-02", "20260102001", "JOB-2", 0, "NG", "", ""},
              {"2026-01-01", "20260101001", "JOB-1", 1, "1.20", "1.19", " 1.18 "}};
    // All three rows are kept, text-only row included; only subgroups drops the row without
    // numbers.
    const auto rows = InspectionHistory::readings(r);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.first().number, QStringLiteral("20260101001"));
    const auto g = InspectionHistory::subgroups(rows);
    QCOMPARE(g.size(), 2);
    QCOMPARE(g.at(0).readings, (QList<double>{1.20, 1.19, 1.18}));
    QCOMPARE(g.at(0).label, QStringLiteral("2026-01-01"));
    QCOMPARE(g.at(1).readings, (QList<double>{1.21, 1.22}));
    // With the job being entered given, the last argument 1 leaves one subgroup and 0 keeps both.
    QCOMPARE(InspectionHistory::subgroups(rows, QStringLiteral("JOB-3"), 1).size(), 1);
    QCOMPARE(InspectionHistory::subgroups(rows, QStringLiteral("JOB-3"), 0).size(), 2);
}

QTEST_GUILESS_MAIN(TestControlChart)
#include "tst_controlchart.moc"

// The lot trace on a small genealogy written as job ends write it: two coils pressed into a
// beam lot, that lot welded by two results into two assembly lots; down and up through the
// tracer and through the screen, with its notices and pictures.
#include "app/Style.h"
#include "core/Clock.h"
#include "db/Db.h"
#include "base/production/GenealogySql.h"
#include "support/ModalAnswer.h"
#include "support/TestSupport.h"
#include "trace/LotTrace.h"
#include "trace/TraceScreens.h"
#include "trace/frm_S_LotTrace.h"
#include "ui/NavigationBar.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"
#include "ui/Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSet>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// Each statement runs on a new DbConnection to the embedded test database; because QVERIFY2
// returns only from this helper, a caller keeps going after a failed statement, with the failure
// already recorded.
void exec(const QString& sql)
{
    const QueryResult r = DbConnection().execute(sql);
    QVERIFY2(r.ok(), qPrintable(sql + QStringLiteral(": ") + r.error.description));
}

// One job end's record of its lots.
void record(const QString& result, const QString& product, const QString& outLot, const QString& process,
            const QString& machine, const QDateTime& at, const QList<GenealogySql::ConsumedLot>& lots)
{
    GenealogySql::Consumption c{result, product, outLot, process, machine, at, QString(), lots};
    // The statements GenealogySql builds for one consumption are run in the order it returns them.
    for (const QString& s : GenealogySql::statements(c))
        exec(s);
}

// Coils C-1 and C-2 of RM-1 into beam lot 20240301/1000 (press, P-01); that lot into the
// assemblies 20240302/2000 and 20240303/2000 (welding, W-01), with bolts B-9 in the first.
void plant()
{
    // The pumbun values are what the trace prints as part numbers, and unit_code gives the unit
    // after a lot's quantity.
    exec(QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, product_name, unit_code, type, use_yn) VALUES "
                        "('RM-1', 'SPFC590-1.6', '냉연강판', 'KG', '원자재', '1'), "
                        "('SF-1', '86631-GA110', '범퍼 빔 (프레스)', 'EA', '반제품', '1'), "
                        "('BT-1', 'WB-M8x20', '용접 볼트', 'EA', '부자재', '1'), "
                        "('FG-1', '86630-GA100', '범퍼 빔 ASSY', 'EA', '완제품', '1')"));
    exec(QStringLiteral("INSERT INTO B_PROCESS (process_code, process_name) VALUES ('1000', '프레스'), ('2000', '용접')"));
    exec(QStringLiteral("INSERT INTO B_EQUIPMENT (equipment_code, equipment_name) VALUES ('P-01', '프레스 1호기'), "
                        "('W-01', '용접 로봇 1호기')"));
    // These Qty values (120, 50, 70) are the good quantities printed on result lines traced
    // downward.
    exec(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Op_Seq_sub, Product_Code, Qty) VALUES ('20240301001001', 'SF-1', 120), "
                        "('20240302001001', 'FG-1', 50), ('20240303001001', 'FG-1', 70)"));
    // The three job ends fall on 03-01, 03-02 and 03-03, which become the dates on the result
    // lines.
    const QDate day(2024, 3, 1);
    record(QStringLiteral("20240301001001"), QStringLiteral("SF-1"), QStringLiteral("20240301/1000"), QStringLiteral("1000"),
           QStringLiteral("P-01"), QDateTime(day, QTime(9, 30)),
           {{QStringLiteral("RM-1"), QStringLiteral("C-1"), QStringLiteral("300")},
            {QStringLiteral("RM-1"), QStringLiteral("C-2"), QStringLiteral("84.5")}});
    record(QStringLiteral("20240302001001"), QStringLiteral("FG-1"), QStringLiteral("20240302/2000"), QStringLiteral("2000"),
           QStringLiteral("W-01"), QDateTime(day.addDays(1), QTime(15, 0)),
           {{QStringLiteral("SF-1"), QStringLiteral("20240301/1000"), QStringLiteral("50")},
            {QStringLiteral("BT-1"), QStringLiteral("B-9"), QStringLiteral("200")}});
    record(QStringLiteral("20240303001001"), QStringLiteral("FG-1"), QStringLiteral("20240303/2000"), QStringLiteral("2000"),
           QStringLiteral("W-01"), QDateTime(day.addDays(2), QTime(8, 5)),
           {{QStringLiteral("SF-1"), QStringLiteral("20240301/1000"), QStringLiteral("70")}});
}

// A tree as indented lines: "LOT lot product qty" and "실적 key product lot qty", two blanks per level.
void outline(const TraceNode& n, int depth, QStringList& lines)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    // Only the formatted text is trimmed, not the indent: a lot with no quantity or unit, such as
    // a scanned root, loses its trailing blanks, e.g. "LOT 20240302/2000 86630-GA100".
    if (n.kind == TraceNode::Kind::Lot)
        lines << indent + QStringLiteral("LOT %1 %2 %3 %4").arg(n.lotNo, n.partNo, n.quantity, n.unit).trimmed()
                     + (n.cut ? QStringLiteral(" (cut)") : QString());
    else
        lines << indent + QStringLiteral("실적 %1 %2 %3 %4 %5 %6 %7")
                               .arg(n.resultKey, n.partNo, n.lotNo, n.processName, n.equipmentName, n.date,
                                    n.quantity.isEmpty() ? n.resultQty : n.quantity)
                               .trimmed();
    for (const TraceNode& c : n.children)
        outline(c, depth + 1, lines);
}

QStringList outline(const QList<TraceNode>& roots)
{
    QStringList lines;
    for (const TraceNode& r : roots)
        outline(r, 0, lines);
    return lines;
}

QStringList treeLines(QTreeWidget* tree)
{
    QStringList lines;
    // std::function instead of plain auto, so that the lambda can call itself for the children.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        // Column 0 is the item's label and column 3 its quantity text; a lot row has an empty
        // column 3, which gives lines like "LOT C-1 | ".
        lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0) + QStringLiteral(" | ") + item->text(3);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return lines;
}

} // namespace

// Before each test the clock is pinned to 2024-03-04 09:00, a new embedded database gets the
// plant() rows, and the trace screens are registered; cleanup undoes the three in reverse order.
class TestLotTrace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void statements_data();
    void statements();
    void twoLevelsDown();
    void twoLevelsUpToEveryUse();
    void otherCodes_data();
    void otherCodes();
    void lotThatWentIntoItself();
    void nightJobFoundByEitherDay_data();
    void nightJobFoundByEitherDay();
    void keysFollowTheDatabaseRule();
    void chainOfAnyDepth();
    void wideUseIsPagedWithMore_data();
    void wideUseIsPagedWithMore();
    void demoPlantHoldsAGenealogy();
    void screenTracesAScan();
    void screenNotices_data();
    void screenNotices();
    void navigationReachesTheTrace();
    void pictures();

private:
    // Made anew in init and dropped in cleanup, after the screen registry has been cleared.
    std::unique_ptr<EmbeddedTestDb> m_db;
};

void TestLotTrace::initTestCase()
{
    applyTerminalStyle(*qApp);
}

void TestLotTrace::init()
{
    // demoPlantHoldsAGenealogy depends on this day: its lots from 20240302 are "two days before"
    // this pinned today.
    Clock::setFixed(QDateTime(QDate(2024, 3, 4), QTime(9, 0)));
    m_db = std::make_unique<EmbeddedTestDb>();
    QVERIFY(m_db->ok());
    // The rows go in before the screens are registered, so a screen opened by a test finds the
    // plant's results.
    plant();
    registerTraceScreens();
}

void TestLotTrace::cleanup()
{
    ScreenRegistry::clear();
    m_db.reset();
    Clock::reset();
}

void TestLotTrace::statements_data()
{
    // The statements as they go to SQL Server: conditions of a day lot paged on, and counts.
    const QString select = QStringLiteral(
        "SELECT TOP 1001\n"
        "    G.op_seq_sub AS [생산실적번호],\n"
        "    G.product_code AS [제품코드],\n"
        "    ISNULL(B_PM.pumbun,'') AS [품번],\n"
        "    ISNULL(B_PM.product_name,'') AS [품명],\n"
        "    G.out_lot_no AS [LOT NO],\n"
        "    G.component_code AS [자재코드],\n"
        "    ISNULL(B_CM.pumbun,'') AS [자재품번],\n"
        "    ISNULL(B_CM.product_name,'') AS [자재품명],\n"
        "    G.lot_no AS [자재LOT],\n"
        "    G.use_qty AS [투입수량],\n"
        "    ISNULL(B_CM.unit_code,'') AS [단위],\n"
        "    ISNULL(P_SAN.Qty,0) AS [양품수량],\n"
        "    ISNULL(B_PR.process_name,G.process_code) AS [공정명],\n"
        "    ISNULL(B_E.equipment_name,G.equipment_code) AS [설비명],\n"
        "    G.reg_date AS [일자],\n"
        "    G.reg_time AS [시간],\n"
        "    G.idx AS [순번],\n"
        "    ISNULL(P_SAN.Sdate,'') AS [시작일자]\n"
        "FROM P_LOT_GENEALOGY G\n"
        "LEFT JOIN P_SANGSAN_MASTER P_SAN ON P_SAN.Op_Seq_sub = G.op_seq_sub\n"
        "LEFT JOIN B_PRODUCT_MASTER B_PM ON B_PM.product_code = G.product_code\n"
        "LEFT JOIN B_PRODUCT_MASTER B_CM ON B_CM.product_code = G.component_code\n"
        "LEFT JOIN B_PROCESS B_PR ON B_PR.process_code = G.process_code\n"
        "LEFT JOIN B_EQUIPMENT B_E ON B_E.equipment_code = G.equipment_code\n");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");
    // Down from SF-1 lot 20240305/1000, page {1001, 42}: TOP 1001, only records past idx 42, and
    // three conditions, which are the lot itself, the next day's lot of a result started on 03-05,
    // and the previous day's lot recorded on 03-05.
    QTest::newRow("a day lot paged on")
        << TraceSql::records(TraceSql::Direction::Down, {{"SF-1", "20240305/1000"}}, {1001, 42})
        << select + QStringLiteral(
               "WHERE G.idx > 42\n"
               "  AND ((G.product_code = 'SF-1' AND G.out_lot_no = '20240305/1000')\n"
               "   OR (G.product_code = 'SF-1' AND G.out_lot_no = '20240306/1000' AND P_SAN.Sdate = '2024-03-05')\n"
               "   OR (G.product_code = 'SF-1' AND G.out_lot_no = '20240304/1000' AND G.reg_date = '2024-03-05'))\n"
               "ORDER BY G.idx");
    // Up, with 0 as the page start: no idx condition, one condition per lot, and the quote in C'2
    // doubled to C''2.
    QTest::newRow("lots read up from the first")
        << TraceSql::records(TraceSql::Direction::Up, {{"RM-1", "C-1"}, {"RM-1", "C'2"}}, {1001, 0})
        << select + QStringLiteral(
               "WHERE (G.component_code = 'RM-1' AND G.lot_no = 'C-1')\n"
               "   OR (G.component_code = 'RM-1' AND G.lot_no = 'C''2')\n"
               "ORDER BY G.idx");
    // One derived row per lot, joined by UNION ALL, each with its own COUNT subquery; Up counts by
    // component_code and lot_no.
    QTest::newRow("counts, one range per lot")
        << TraceSql::recordCounts(TraceSql::Direction::Up, {{"RM-1", "C-1"}, {"RM-1", "C'2"}})
        << QStringLiteral(
               "SELECT K.product_code AS [제품코드], K.lot_no AS [LOT NO],\n"
               "    (SELECT COUNT(*) FROM P_LOT_GENEALOGY G WHERE G.component_code = K.product_code AND G.lot_no = K.lot_no) AS [건수]\n"
               "FROM (\n"
               "    SELECT 'RM-1' AS product_code, 'C-1' AS lot_no\n"
               "    UNION ALL SELECT 'RM-1', 'C''2'\n"
               ") K");
    // With no lots the derived table is a single row that WHERE 1 = 0 filters out, so the
    // statement stays valid and returns no rows; Down counts by product_code and out_lot_no.
    QTest::newRow("counts of no lot")
        << TraceSql::recordCounts(TraceSql::Direction::Down, {})
        << QStringLiteral(
               "SELECT K.product_code AS [제품코드], K.lot_no AS [LOT NO],\n"
               "    (SELECT COUNT(*) FROM P_LOT_GENEALOGY G WHERE G.product_code = K.product_code AND G.out_lot_no = K.lot_no) AS [건수]\n"
               "FROM (\n"
               "    SELECT '' AS product_code, '' AS lot_no WHERE 1 = 0\n"
               ") K");
}

void TestLotTrace::statements()
{
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    QCOMPARE(statement, expected);
    // And the embedded database runs it.
    QVERIFY2(DbConnection().execute(statement).ok(), qPrintable(statement));
}

void TestLotTrace::twoLevelsDown()
{
    // A move-ticket scan of the first assembly, with the Code 39 stars and the scanner's Enter.
    const Trace t = LotTrace::trace(QStringLiteral("*20240302/2000$FG-1*\r"), LotTrace::databaseFetch());
    QCOMPARE(t.problem, Trace::Problem::None);
    QCOMPARE(t.code, QStringLiteral("20240302/2000$FG-1"));
    // Results are the levels: weld then press gives downLevels 2. The scanned root prints no
    // quantity, the lots under a result print what the result used, and the result lines print
    // their good quantities.
    QCOMPARE(outline(t.down), (QStringList{
                                  "LOT 20240302/2000 86630-GA100",
                                  "  실적 20240302001001 86630-GA100 20240302/2000 용접 용접 로봇 1호기 2024-03-02 50",
                                  "    LOT 20240301/1000 86631-GA110 50 EA",
                                  "      실적 20240301001001 86631-GA110 20240301/1000 프레스 프레스 1호기 2024-03-01 120",
                                  "        LOT C-1 SPFC590-1.6 300 KG",
                                  "        LOT C-2 SPFC590-1.6 84.5 KG",
                                  "    LOT B-9 WB-M8x20 200 EA",
                              }));
    QCOMPARE(t.downLevels, 2);
    // Nothing used the assembly yet.
    QCOMPARE(outline(t.up), QStringList{"LOT 20240302/2000 86630-GA100"});
    QCOMPARE(t.upLevels, 0);
}

void TestLotTrace::twoLevelsUpToEveryUse()
{
    // C-2 went into one press result (84.5 used), whose beam lot went into both welds, so the up
    // trace branches at the beam lot.
    const Trace t = LotTrace::trace(QStringLiteral("C-2$RM-1"), LotTrace::databaseFetch());
    QCOMPARE(outline(t.up), (QStringList{
                                "LOT C-2 SPFC590-1.6",
                                "  실적 20240301001001 86631-GA110 20240301/1000 프레스 프레스 1호기 2024-03-01 84.5",
                                "    LOT 20240301/1000 86631-GA110",
                                "      실적 20240302001001 86630-GA100 20240302/2000 용접 용접 로봇 1호기 2024-03-02 50",
                                "        LOT 20240302/2000 86630-GA100",
                                "      실적 20240303001001 86630-GA100 20240303/2000 용접 용접 로봇 1호기 2024-03-03 70",
                                "        LOT 20240303/2000 86630-GA100",
                            }));
    QCOMPARE(t.upLevels, 2);
    QCOMPARE(t.downLevels, 0);
}

void TestLotTrace::otherCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("downRoots");
    QTest::addColumn<QStringList>("upRoots");
    // A result number: its own lots below, the lot it made above.
    QTest::newRow("result") << "20240303001001" << QStringList{"실적 20240303001001 86630-GA100 20240303/2000 용접 용접 로봇 1호기 2024-03-03 70"}
                            << QStringList{"LOT 20240303/2000 86630-GA100"};
    // A lot number without its product, typed in another letter case.
    QTest::newRow("made lot") << "20240301/1000" << QStringList{"LOT 20240301/1000 86631-GA110"}
                              << QStringList{"LOT 20240301/1000 86631-GA110"};
    // The downRoots and upRoots of this row are never compared, because otherCodes checks this
    // row's structure and returns early.
    QTest::newRow("material lot") << "c-1" << QStringList{"LOT RM-1"} << QStringList{"LOT RM-1 SPFC590-1.6 KG"};
}

void TestLotTrace::otherCodes()
{
    QFETCH(QString, code);
    QFETCH(QStringList, downRoots);
    QFETCH(QStringList, upRoots);
    const Trace t = LotTrace::trace(code, LotTrace::databaseFetch());
    QCOMPARE(t.problem, Trace::Problem::None);
    QStringList down;
    for (const TraceNode& n : t.down)
        down << outline({n}).first();
    QStringList up;
    for (const TraceNode& n : t.up)
        up << outline({n}).first();
    // Typed as "c-1"; the trace keys on the lot as recorded, so the down root must carry product
    // RM-1 and the up root one child, the press result that used C-1.
    if (QTest::currentDataTag() == QLatin1String("material lot")) {
        // The lot as the records name it: product RM-1, lot C-1 (the typed case is the key).
        QCOMPARE(t.down.size(), 1);
        QCOMPARE(t.down.first().productCode, QStringLiteral("RM-1"));
        QCOMPARE(t.up.first().children.size(), 1);
        return;
    }
    QCOMPARE(down, downRoots);
    QCOMPARE(up, upRoots);
    if (QTest::currentDataTag() == QLatin1String("result")) {
        QCOMPARE(outline(t.down).size(), 5);  // the result, its beam lot, the press result, two coils
        QCOMPARE(t.downLevels, 2);
    }
}

void TestLotTrace::lotThatWentIntoItself()
{
    // Rework: a beam lot fed back into a result that made the same lot.
    record(QStringLiteral("20240304001001"), QStringLiteral("SF-1"), QStringLiteral("20240301/1000"), QStringLiteral("1000"),
           QStringLiteral("P-01"), QDateTime(QDate(2024, 3, 4), QTime(8, 0)),
           {{QStringLiteral("SF-1"), QStringLiteral("20240301/1000"), QStringLiteral("5")}});
    // The rework result consumes the lot it makes. Below the beam lot the same lot appears again
    // and is marked (cut) rather than expanded, and the up trace cuts in the same way.
    const Trace t = LotTrace::trace(QStringLiteral("20240301/1000$SF-1"), LotTrace::databaseFetch());
    const QStringList down = outline(t.down);
    QVERIFY2(down.contains(QStringLiteral("    LOT 20240301/1000 86631-GA110 5 EA (cut)")), qPrintable(down.join('\n')));
    QVERIFY(outline(t.up).join('\n').contains(QStringLiteral("(cut)")));
}

namespace {

// A result as job start and end store it: its start day in P_SANGSAN_MASTER.
void result(const QString& key, const QString& product, const QDate& start)
{
    // Op_Seq and Op_Seq_sub both take the key. Sdate, formatted yyyy-MM-dd, is the start day the
    // day-lot conditions compare against.
    exec(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Op_Seq, Op_Seq_sub, Product_Code, Qty, Sdate) VALUES ('%1', '%1', '%2', 10, '%3')")
             .arg(key, product, start.toString(QStringLiteral("yyyy-MM-dd"))));
}

// Genealogy rows in bulk: `count` results R<first>.. each taking 1 of one lot, each making a
// lot of its own B<n>, or all of them `outLot` when given.
void manyUses(int first, int count, const QString& component, const QString& lot, const QString& outLot = {})
{
    // At most 400 rows go into each INSERT: a count of 1000 gives statements for 0–399, 400–799
    // and 800–999.
    for (int from = 0; from < count; from += 400) {
        QStringList values;
        for (int i = from; i < qMin(count, from + 400); ++i)
            values << QStringLiteral("('R%1', 'SF-1', '%4', '1000', 'P-01', '%2', '%3', 1, '2024-03-05', '120000', '')")
                          .arg(first + i)
                          .arg(component, lot, outLot.isEmpty() ? QStringLiteral("B%1").arg(first + i) : outLot);
        exec(QStringLiteral("INSERT INTO P_LOT_GENEALOGY (op_seq_sub, product_code, out_lot_no, process_code, "
                            "equipment_code, component_code, lot_no, use_qty, reg_date, reg_time, user_id) VALUES ")
             + values.join(QLatin1Char(',')));
    }
}

} // namespace

void TestLotTrace::nightJobFoundByEitherDay_data()
{
    // The night job started 03-05 23:00; its first move ticket, printed at 23:30, carries
    // 20240305/1000; it ended 03-06 00:30. Older job ends recorded the end day's lot.
    QTest::addColumn<QString>("recordedLot");
    QTest::newRow("recorded with the ticket's day") << "20240305/1000";
    QTest::newRow("recorded with the end day") << "20240306/1000";
}

void TestLotTrace::nightJobFoundByEitherDay()
{
    QFETCH(QString, recordedLot);
    const QDate day(2024, 3, 5);
    const QDate next = day.addDays(1);
    // Start days: both 03-05 results started on 03-05, and the 03-06 day shift on 03-06, which is
    // what separates it from the night job below.
    result(QStringLiteral("20240305011001"), QStringLiteral("SF-1"), day);
    result(QStringLiteral("20240305012001"), QStringLiteral("SF-1"), day);
    result(QStringLiteral("20240306011001"), QStringLiteral("SF-1"), next);
    // Day shift of 03-05, the night job, and the day shift of 03-06.
    record(QStringLiteral("20240305011001"), QStringLiteral("SF-1"), QStringLiteral("20240305/1000"), QStringLiteral("1000"),
           QStringLiteral("P-01"), QDateTime(day, QTime(15, 0)), {{QStringLiteral("RM-1"), QStringLiteral("C-10"), QStringLiteral("100")}});
    // Recorded as 20240306/1000, the night job still matches the day lot's second condition, the
    // next day's lot with Sdate 03-05; the 03-06 day shift has the same lot but Sdate 03-06, so it
    // stays out.
    record(QStringLiteral("20240305012001"), QStringLiteral("SF-1"), recordedLot, QStringLiteral("1000"),
           QStringLiteral("P-01"), QDateTime(next, QTime(0, 30)), {{QStringLiteral("RM-1"), QStringLiteral("C-11"), QStringLiteral("90")}});
    record(QStringLiteral("20240306011001"), QStringLiteral("SF-1"), QStringLiteral("20240306/1000"), QStringLiteral("1000"),
           QStringLiteral("P-01"), QDateTime(next, QTime(15, 0)), {{QStringLiteral("RM-1"), QStringLiteral("C-12"), QStringLiteral("80")}});
    // Welding took the night job's parts by its ticket.
    record(QStringLiteral("20240306021001"), QStringLiteral("FG-1"), QStringLiteral("20240306/2000"), QStringLiteral("2000"),
           QStringLiteral("W-01"), QDateTime(next, QTime(9, 0)), {{QStringLiteral("SF-1"), QStringLiteral("20240305/1000"), QStringLiteral("40")}});

    // The ticket's scan finds the day shift's and the night job's results and coils, and not
    // the next day shift's.
    const QString down = outline(LotTrace::trace(QStringLiteral("*20240305/1000$SF-1*"), LotTrace::databaseFetch()).down).join('\n');
    QVERIFY2(down.contains(QStringLiteral("실적 20240305011001")) && down.contains(QStringLiteral("LOT C-10")), qPrintable(down));
    QVERIFY2(down.contains(QStringLiteral("실적 20240305012001")) && down.contains(QStringLiteral("LOT C-11")), qPrintable(down));
    QVERIFY2(!down.contains(QStringLiteral("C-12")), qPrintable(down));
    // Up from the night job's coil: the night job, then the welding that took its ticket.
    const QString up = outline(LotTrace::trace(QStringLiteral("C-11$RM-1"), LotTrace::databaseFetch()).up).join('\n');
    QVERIFY2(up.contains(QStringLiteral("실적 20240305012001")), qPrintable(up));
    QVERIFY2(up.contains(QStringLiteral("실적 20240306021001")), qPrintable(up));
    // The welded lot leads down to the night job's coil.
    const QString weld = outline(LotTrace::trace(QStringLiteral("20240306/2000$FG-1"), LotTrace::databaseFetch()).down).join('\n');
    QVERIFY2(weld.contains(QStringLiteral("LOT C-11")) && !weld.contains(QStringLiteral("C-12")), qPrintable(weld));
}

void TestLotTrace::keysFollowTheDatabaseRule()
{
    // The database holds 'L-é' and 'L-É' apart (only A–Z fold) and 'l-1 ' like 'L-1': so does the
    // trace. Two press results made those lots; one weld took all three.
    const QDate day(2024, 3, 6);
    // 'sf-1 ' and 'l-1 ' are recorded in lower case with a trailing blank, while the weld below
    // consumes SF-1/L-1, so the link holds only when case of A–Z and trailing blanks are ignored.
    record(QStringLiteral("P-E1"), QStringLiteral("SF-1"), QStringLiteral("L-é"), QStringLiteral("1000"), QStringLiteral("P-01"),
           QDateTime(day, QTime(8, 0)), {{QStringLiteral("RM-1"), QStringLiteral("C-é"), QStringLiteral("1")}});
    record(QStringLiteral("P-E2"), QStringLiteral("SF-1"), QStringLiteral("L-É"), QStringLiteral("1000"), QStringLiteral("P-01"),
           QDateTime(day, QTime(8, 5)), {{QStringLiteral("RM-1"), QStringLiteral("C-É"), QStringLiteral("2")}});
    record(QStringLiteral("P-L1"), QStringLiteral("sf-1 "), QStringLiteral("l-1 "), QStringLiteral("1000"), QStringLiteral("P-01"),
           QDateTime(day, QTime(8, 10)), {{QStringLiteral("RM-1"), QStringLiteral("C-L1"), QStringLiteral("3")}});
    record(QStringLiteral("W-E"), QStringLiteral("FG-1"), QStringLiteral("W-LOT"), QStringLiteral("2000"), QStringLiteral("W-01"),
           QDateTime(day, QTime(9, 0)),
           {{QStringLiteral("SF-1"), QStringLiteral("L-é"), QStringLiteral("1")},
            {QStringLiteral("SF-1"), QStringLiteral("L-É"), QStringLiteral("1")},
            {QStringLiteral("SF-1"), QStringLiteral("L-1"), QStringLiteral("1")}});
    const QStringList down = outline(LotTrace::trace(QStringLiteral("W-LOT$FG-1"), LotTrace::databaseFetch()).down);
    // mid(2) skips the root lot and the weld result. The press results have no P_SANGSAN_MASTER
    // row, so their good quantity is ISNULL's 0, and P-L1 prints its lot as recorded, which gives
    // the double blank.
    QCOMPARE(down.mid(2), (QStringList{
                              "    LOT L-é 86631-GA110 1 EA",
                              "      실적 P-E1 86631-GA110 L-é 프레스 프레스 1호기 2024-03-06 0",
                              "        LOT C-é SPFC590-1.6 1 KG",
                              "    LOT L-É 86631-GA110 1 EA",
                              "      실적 P-E2 86631-GA110 L-É 프레스 프레스 1호기 2024-03-06 0",
                              "        LOT C-É SPFC590-1.6 2 KG",
                              "    LOT L-1 86631-GA110 1 EA",
                              "      실적 P-L1 86631-GA110 l-1  프레스 프레스 1호기 2024-03-06 0",
                              "        LOT C-L1 SPFC590-1.6 3 KG",
                          }));
}

void TestLotTrace::chainOfAnyDepth()
{
    // 40 levels: lot K0 made from K1, … K39 from coil K40.
    const int depth = 40;
    // Record i makes K<i> from K<i+1>; the last one takes K40 as an RM-1 coil, so the chain ends
    // at a raw material.
    for (int i = 0; i < depth; ++i)
        record(QStringLiteral("K-R%1").arg(i), QStringLiteral("SF-1"), QStringLiteral("K%1").arg(i), QStringLiteral("1000"),
               QStringLiteral("P-01"), QDateTime(QDate(2024, 3, 6), QTime(8, 0)),
               {{i + 1 == depth ? QStringLiteral("RM-1") : QStringLiteral("SF-1"), QStringLiteral("K%1").arg(i + 1), QStringLiteral("1")}});
    const Trace down = LotTrace::trace(QStringLiteral("K0$SF-1"), LotTrace::databaseFetch());
    QCOMPARE(down.downLevels, depth);
    const QStringList lines = outline(down.down);
    // 40 result lines plus 41 lot lines (K0 to K40) give 81.
    QCOMPARE(lines.size(), 2 * depth + 1);
    QCOMPARE(lines.last().trimmed(), QStringLiteral("LOT K40 SPFC590-1.6 1 KG"));
    const Trace up = LotTrace::trace(QStringLiteral("K40$RM-1"), LotTrace::databaseFetch());
    QCOMPARE(up.upLevels, depth);
    QCOMPARE(outline(up.up).last().trimmed(), QStringLiteral("LOT K0 86631-GA110"));
    // Each lot is distinct, so depth alone never produces a cut.
    QVERIFY(!outline(up.up).join('\n').contains(QStringLiteral("(cut)")));
}

void TestLotTrace::wideUseIsPagedWithMore_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<QString>("scan");
    QTest::newRow("a coil taken by many results") << false << "C-WIDE$RM-1";
    // The lower-case scan must read the same records as the upper-case one.
    QTest::newRow("the coil scanned in small letters") << false << "c-wide$rm-1";
    // A day lot is read with the night results around its day: the page goes on after the
    // last record shown under each of its conditions.
    QTest::newRow("a day lot made by many results") << true << "20240305/1000$SF-1";
}

void TestLotTrace::wideUseIsPagedWithMore()
{
    // One lot with more records than a trace reads: the first page, and a line that says how
    // many are left and reads them.
    QFETCH(bool, down);
    QFETCH(QString, scan);
    // 250 more records than one read takes: the first page holds MaxRecords children and the lot
    // reports 250 more.
    const int uses = LotTrace::MaxRecords + 250;
    // Down: every result makes day lot 20240305/1000 from C-DAY. Up: every result takes C-WIDE and
    // makes its own B<n>.
    if (down)
        manyUses(0, uses, QStringLiteral("RM-1"), QStringLiteral("C-DAY"), QStringLiteral("20240305/1000"));
    else
        manyUses(0, uses, QStringLiteral("RM-1"), QStringLiteral("C-WIDE"));
    const Trace t = LotTrace::trace(scan, LotTrace::databaseFetch());
    const TraceNode& lot = down ? t.down.first() : t.up.first();
    QCOMPARE(lot.children.size(), LotTrace::MaxRecords);
    QCOMPARE(lot.more, 250);

    auto* screen = qobject_cast<frm_S_LotTrace*>(ScreenRegistry::open(ScreenNames::LotTrace));
    screen->traceCode(scan);
    auto* up = screen->findChild<QTreeWidget*>(down ? QStringLiteral("tvDown") : QStringLiteral("tvUp"));
    QTreeWidgetItem* coil = up->topLevelItem(0);
    // MaxRecords result items plus one item for the rest.
    QCOMPARE(coil->childCount(), LotTrace::MaxRecords + 1);
    QTreeWidgetItem* more = coil->child(LotTrace::MaxRecords);
    QCOMPARE(more->text(0), QStringLiteral("더 보기 (250건 더)"));
    // Scrolled into view first, since the click goes to the item's visual rectangle inside the
    // viewport.
    up->scrollToItem(more);
    QTest::mouseClick(up->viewport(), Qt::LeftButton, {}, up->visualItemRect(more).center());
    // The click replaces the "more" item with the remaining 250, leaving exactly one item per
    // record and no "more" item.
    QCOMPARE(coil->childCount(), uses);
    QCOMPARE(coil->child(uses - 1)->text(0), QStringLiteral("실적 R%1").arg(uses - 1));
    QSet<QString> results;
    for (int i = 0; i < coil->childCount(); ++i)
        results.insert(coil->child(i)->text(0));
    // As many distinct labels as records means that no record is repeated across pages and none is
    // missing.
    QCOMPARE(results.size(), uses);  // each result once, none left out
}

void TestLotTrace::demoPlantHoldsAGenealogy()
{
    // The plant() database is dropped before the demo plant's is made.
    m_db.reset();
    m_db = std::make_unique<EmbeddedTestDb>(EmbeddedTestDb::Content::DemoPlant);
    QVERIFY(m_db->ok());
    const QString dayBefore = QStringLiteral("20240302");  // two days before the pinned today
    // The welded beam assembly of two days ago: the pressed beam, and the coil below it.
    const Trace assembly = LotTrace::trace(dayBefore + QStringLiteral("/2000$FG-1001"), LotTrace::databaseFetch());
    QCOMPARE(assembly.downLevels, 2);
    // The demo coil's lot is the day followed by -M3001-01, and it used 640 KG in the pressed
    // beam.
    QVERIFY(outline(assembly.down).contains(QStringLiteral("        LOT ") + dayBefore
                                            + QStringLiteral("-M3001-01 SPFC590-1.6 640 KG")));
    // That coil went into the beams pressed two days ago and twice today.
    const Trace coil = LotTrace::trace(dayBefore + QStringLiteral("-M3001-01$RM-3001"), LotTrace::databaseFetch());
    // Three children: the press results of two days ago and the two of today.
    QCOMPARE(coil.up.first().children.size(), 3);
    QCOMPARE(coil.upLevels, 2);
}

void TestLotTrace::screenTracesAScan()
{
    auto* screen = qobject_cast<frm_S_LotTrace*>(ScreenRegistry::open(ScreenNames::LotTrace));
    QVERIFY(screen);
    // Before any scan: the latest results that recorded lots, newest first; a touch traces one.
    auto* recent = screen->findChild<QTreeWidget*>(QStringLiteral("tvRecent"));
    // The three plant() results, with 20240303001001 first.
    QCOMPARE(recent->topLevelItemCount(), 3);
    QCOMPARE(recent->topLevelItem(0)->text(0), QStringLiteral("20240303001001"));
    QVERIFY(recent->isVisible());

    // The scanner types into the box and ends with Enter.
    auto* box = screen->findChild<QLineEdit*>(QStringLiteral("txtBar_Code"));
    box->setFocus();
    // Typed key by key like a scanner, stars included, and ended with Return.
    QTest::keyClicks(box, QStringLiteral("*C-1$RM-1*"));
    QTest::keyClick(box, Qt::Key_Return);
    auto* down = screen->findChild<QTreeWidget*>(QStringLiteral("tvDown"));
    auto* up = screen->findChild<QTreeWidget*>(QStringLiteral("tvUp"));
    // A coil has nothing below it: the screen shows where it went.
    QVERIFY(up->isVisible());
    // Under the up trace, column 3 of a result reads "투입", the quantity used and the unit; lot
    // rows leave it empty.
    QCOMPARE(treeLines(up), (QStringList{"LOT C-1 | ", "  실적 20240301001001 | 투입 300 KG", "    LOT 20240301/1000 | ",
                                         "      실적 20240302001001 | 투입 50 EA", "        LOT 20240302/2000 | ",
                                         "      실적 20240303001001 | 투입 70 EA", "        LOT 20240303/2000 | "}));
    // The button's label carries the up level count, 2 here.
    QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("btnUp"))->text(), QStringLiteral("▲ 사용처 (상위 2단계)"));

    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("btnRecent")), Qt::LeftButton);
    QVERIFY(recent->isVisible());
    recent->scrollToItem(recent->topLevelItem(1));
    // The second recent row is 20240302001001: clicking it traces that code down, shows its good
    // quantity 50 in the down tree, and puts the code into the box.
    QTest::mouseClick(recent->viewport(), Qt::LeftButton, {}, recent->visualItemRect(recent->topLevelItem(1)).center());
    QVERIFY(down->isVisible());
    QCOMPARE(treeLines(down).first(), QStringLiteral("실적 20240302001001 | 양품 50"));
    QCOMPARE(box->text(), QStringLiteral("20240302001001"));
}

void TestLotTrace::screenNotices_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("notice");
    // An unknown lot and an unknown number give the same notice; "**" is empty once the stars are
    // stripped and asks for a barcode.
    QTest::newRow("unknown lot") << "20991231/9000$FG-1" << "해당 LOT 또는 실적의 이력이 없습니다.\n다시확인하세요.";
    QTest::newRow("unknown number") << "NO-SUCH-LOT" << "해당 LOT 또는 실적의 이력이 없습니다.\n다시확인하세요.";
    QTest::newRow("stars only") << "**" << "바코드를 입력하세요.";
}

void TestLotTrace::screenNotices()
{
    QFETCH(QString, typed);
    QFETCH(QString, notice);
    auto* screen = qobject_cast<frm_S_LotTrace*>(ScreenRegistry::open(ScreenNames::LotTrace));
    // A trace is shown first, so that the test can check that the notice leaves it in place.
    screen->traceCode(QStringLiteral("C-1$RM-1"));
    const QStringList before = treeLines(screen->findChild<QTreeWidget*>(QStringLiteral("tvUp")));
    auto* box = screen->findChild<QLineEdit*>(QStringLiteral("txtBar_Code"));
    box->setText(typed);
    // Armed before the click: when frm_MSG_001 opens, Command14 is pressed and the message is
    // recorded; wait fails with an error if no such dialog comes.
    ModalAnswer answer;
    answer.press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("btn_Query")), Qt::LeftButton);
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    QCOMPARE(answer.messages(), QStringList{notice});
    // The trace shown before stays.
    QCOMPARE(treeLines(screen->findChild<QTreeWidget*>(QStringLiteral("tvUp"))), before);
}

void TestLotTrace::navigationReachesTheTrace()
{
    // A bar built for the work orders screen, from which the lot trace button has to work.
    NavigationBar elsewhere(NavigationBar::Target::WorkOrders);
    QPushButton* button = elsewhere.button(NavigationBar::Target::LotTrace);
    QCOMPARE(button->objectName(), QStringLiteral("btnLotTrace"));
    QCOMPARE(button->text(), QStringLiteral("이력추적"));
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QWidget* screen = ScreenRegistry::screen(ScreenNames::LotTrace);
    QVERIFY(screen && screen->isVisible());
    // The trace opens on its recent list with the three plant() results.
    QCOMPARE(screen->findChild<QTreeWidget*>(QStringLiteral("tvRecent"))->topLevelItemCount(), 3);
}

void TestLotTrace::pictures()
{
    // With ROVEZ_SCREENSHOT_DIR set the pictures go there (docs/screens).
    QTemporaryDir temp;
    // Without ROVEZ_SCREENSHOT_DIR the pictures go to a temporary directory that is removed at the
    // end of the test.
    const QDir dir(qEnvironmentVariable("ROVEZ_SCREENSHOT_DIR", temp.path()));
    auto* screen = qobject_cast<frm_S_LotTrace*>(ScreenRegistry::open(ScreenNames::LotTrace));
    QVERIFY(Screenshot::render(screen).save(dir.filePath(QStringLiteral("frm_S_LotTrace_recent.png"))));
    screen->traceCode(QStringLiteral("*20240302/2000$FG-1*"));
    QVERIFY(Screenshot::render(screen).save(dir.filePath(QStringLiteral("frm_S_LotTrace_down.png"))));
    screen->traceCode(QStringLiteral("C-1$RM-1"));
    QVERIFY(Screenshot::render(screen).save(dir.filePath(QStringLiteral("frm_S_LotTrace_up.png"))));
    // After the last trace, each named button has to be visible and at least 60 by 60; unnamed
    // buttons are not checked.
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
        QVERIFY2(b->objectName().isEmpty() || (b->isVisible() && b->height() >= 60 && b->width() >= 60),
                 qPrintable(b->objectName()));
}

QTEST_MAIN(TestLotTrace)
#include "tst_lottrace.moc"

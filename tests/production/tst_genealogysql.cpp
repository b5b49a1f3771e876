// The lot genealogy statements as texts: the record of one lot, the table check on both
// engines and what a job end adds with and without the table.
#include "base/production/GenealogySql.h"

#include <QTest>

namespace {

// Two lots of one component consumed by one result; quantities are text and are written bare, and
// the empty userId is expected as ''.
GenealogySql::Consumption consumption()
{
    GenealogySql::Consumption c;
    c.opSeqSub = QStringLiteral("20240311002001");
    c.productCode = QStringLiteral("SF-2001");
    // Output lot is the date as yyyyMMdd, a slash and the process code, giving 20240311/1000.
    c.outLotNo = GenealogySql::outputLot(QDate(2024, 3, 11), QStringLiteral("1000"));
    c.processCode = QStringLiteral("1000");
    c.equipmentCode = QStringLiteral("P-01");
    c.at = QDateTime(QDate(2024, 3, 11), QTime(8, 20, 5));
    c.userId = QString();
    c.lots = {{QStringLiteral("RM-3001"), QStringLiteral("20240309-M3001-01"), QStringLiteral("634.5")},
              {QStringLiteral("RM-3001"), QStringLiteral("20240310-M3001-02"), QStringLiteral("325.5")}};
    return c;
}

} // namespace

class TestGenealogySql : public QObject {
    Q_OBJECT
private slots:
    void insertText();
    void quotesAndNumbers();
    void tableCheck();
    void tablePresent_data();
    void tablePresent();
    void jobEndWithoutTableAddsNothing();
};

// One INSERT per consumed lot, time written as hhmmss, here 082005.
void TestGenealogySql::insertText()
{
    const GenealogySql::Consumption c = consumption();
    QCOMPARE(c.outLotNo, QStringLiteral("20240311/1000"));
    QCOMPARE(GenealogySql::consumptionInsert(c, c.lots.first()),
             QStringLiteral("INSERT INTO P_LOT_GENEALOGY\n"
                            "    (op_seq_sub, product_code, out_lot_no, process_code, equipment_code,\n"
                            "    component_code, lot_no, use_qty, reg_date, reg_time, user_id)\n"
                            "VALUES\n"
                            "    ('20240311002001', 'SF-2001', '20240311/1000', '1000', 'P-01',\n"
                            "    'RM-3001', '20240309-M3001-01', 634.5, '2024-03-11', '082005', '')"));
    // statements builds one insert per lot, in the order of c.lots.
    const QStringList all = GenealogySql::statements(c);
    QCOMPARE(all.size(), 2);
    QVERIFY(all.at(1).contains(QStringLiteral("'20240310-M3001-02', 325.5,")));
}

// A numeric quantity such as 12 is written bare while the lot's quote is doubled.
void TestGenealogySql::quotesAndNumbers()
{
    GenealogySql::Consumption c = consumption();
    c.lots = {{QStringLiteral("RM-3001"), QStringLiteral("O'7 lot"), QStringLiteral("12")}};
    QVERIFY(GenealogySql::statements(c).first().contains(QStringLiteral("'O''7 lot', 12,")));
    // A quantity that is not a number never reaches a statement: nothing is built.
    c.lots << GenealogySql::ConsumedLot{QStringLiteral("RM-3002"), QStringLiteral("L2"), QStringLiteral("1); DROP")};
    QVERIFY(!GenealogySql::quantitiesValid(c));
    QVERIFY(GenealogySql::statements(c).isEmpty());
}

// false gives the SQL Server OBJECT_ID query, true gives the embedded SQLite sqlite_master count.
void TestGenealogySql::tableCheck()
{
    QCOMPARE(GenealogySql::tableCheck(false), QStringLiteral("SELECT OBJECT_ID('P_LOT_GENEALOGY')"));
    QCOMPARE(GenealogySql::tableCheck(true),
             QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'P_LOT_GENEALOGY'"));
}

// Any non-null non-zero integer counts as present, negative ids included; zero, empty text, a null
// int and an invalid variant count as absent.
void TestGenealogySql::tablePresent_data()
{
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<bool>("present");
    // SQL Server's OBJECT_ID: NULL (the helpers give it as empty text) or the object's id.
    QTest::newRow("server: no table") << QVariant(QString()) << false;
    // A null int variant, as a driver may return for NULL.
    QTest::newRow("server: null") << QVariant(QMetaType(QMetaType::Int)) << false;
    QTest::newRow("server: table") << QVariant(1349579846) << true;
    QTest::newRow("server: negative id") << QVariant(-1073624922) << true;
    // The embedded database's count of tables of that name.
    QTest::newRow("embedded: none") << QVariant(0) << false;
    QTest::newRow("embedded: one") << QVariant(1) << true;
    QTest::newRow("failed check") << QVariant() << false;
}

void TestGenealogySql::tablePresent()
{
    QFETCH(QVariant, answer);
    QFETCH(bool, present);
    QCOMPARE(GenealogySql::tablePresent(answer), present);
}

// With the table absent jobEndRecords adds no statements; with it present it adds exactly those
// from statements.
void TestGenealogySql::jobEndWithoutTableAddsNothing()
{
    const GenealogySql::Consumption c = consumption();
    QCOMPARE(GenealogySql::jobEndRecords(c, GenealogySql::tablePresent(QVariant(QString()))), QStringList());
    QCOMPARE(GenealogySql::jobEndRecords(c, true), GenealogySql::statements(c));
}

// Creates a core application without GUI support before running the slots.
QTEST_GUILESS_MAIN(TestGenealogySql)
#include "tst_genealogysql.moc"

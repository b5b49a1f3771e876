/*
 * Fills an embedded plant file from a fixed-seed generator, copies it, and drops the added indexes
 * from the copy. Statements then run through TsqlBridge::translate on the indexed file and through
 * translateAsWritten on the copy, and their sorted rows must match. initTestCase must run first,
 * because it pins the Clock, builds now.sqlite in one transaction and opens both Connection
 * members, which every test shares until cleanupTestCase releases them. Other tests read EXPLAIN
 * QUERY PLAN output for expected index names, check that reopening the copy restores the indexes,
 * and feed TsqlPushDown's two rewriters small statements in which only the matching shape may
 * change.
 */
#include "core/Clock.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "db/TsqlBridge.h"
#include "db/TsqlPushDown.h"
#include "base/production/LotSql.h"
#include "base/production/ProductionSql.h"
#include "base/reports/ReportSql.h"
#include "base/workorders/WorkOrderSql.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// What the embedded database does for plants with years of history must not change a single
// row: the indexes the schema adds, the ledger insert's key and the lot statements' component
// and lot carried into their subqueries. A small generated plant (codes and lots in mixed case
// and with trailing blanks, NULLs, steps sharing an order, ledger rows before and after the
// receipt date, used-up lots) sits in two files: one as the
// terminal has it now, one without the added indexes, where statements run translated as
// written. Every row of every changed statement is compared; the plans show that the engine
// really uses what was added for it, so a changed statement text cannot silently lose it.
class TestPlantScale : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void statementsReturnTheSameRows_data();
    void statementsReturnTheSameRows();
    void ledgerInsertWritesTheSameRow_data();
    void ledgerInsertWritesTheSameRow();
    void plansUseWhatWasAddedForThem_data();
    void plansUseWhatWasAddedForThem();
    void anEarlierPlantFileGetsTheIndexesAtOpen();
    void onlyTheLedgerShapeIsRewritten_data();
    void onlyTheLedgerShapeIsRewritten();
    void onlyTheLotShapeIsRewritten_data();
    void onlyTheLotShapeIsRewritten();

private:
    // Opens c on the embedded engine at a file inside m_dir. On failure it logs the error
    // description and returns false, so callers can QVERIFY the result.
    bool open(Connection& c, const QString& file);
    // Runs already-translated SQLite text directly on c's Qt connection. On failure it fills
    // *error and returns an empty list. NULL becomes the text <NULL>, so it never compares equal
    // to an empty string.
    static QList<QStringList> rows(Connection& c, const QString& sqlite, QString* error);

    // Holds now.sqlite and written.sqlite for the whole run.
    QTemporaryDir m_dir;
    Connection m_now;      // the schema as it is, statements as the terminal translates them
    // Only anEarlierPlantFileGetsTheIndexesAtOpen opens this file again, on a separate connection,
    // and it then drops the four indexes once more.
    Connection m_written;  // without the added indexes, statements translated as written
};

namespace {

// The day the Clock is pinned to. Every generated date and every statement's day is an offset from
// it, so runs repeat exactly.
const QDate kToday(2025, 3, 14);
// Rows of the finished-goods ledger the plant starts with.
constexpr int kLedgerRows = 200;
// Only these four indexes are dropped from the copy. Any other index, such as
// IX_S_PRODUCT_STORE_product_lot named in the plan checks, stays on both files.
const QStringList kAddedIndexes{QStringLiteral("IX_B_JAKUPJISI_MASTER_open"), QStringLiteral("IX_B_JAKUPJISI_MASTER_end_yn"),
                                QStringLiteral("IX_B_JAKUPJISI_MASTER_SUB_open"), QStringLiteral("IX_P_PRODUCT_STORE_lot_date")};

QString iso(const QDate& d)
{
    // The ISO form makes dates stored as text compare in the same order as the days themselves.
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString quoted(const QVariant& v)
{
    // NULL becomes a bare NULL and an Int is written unquoted. Anything else, including doubles
    // such as 7.5 and empty strings, is placed inside single quotes without escaping, so generated
    // values must not contain a quote.
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::Int)
        return QString::number(v.toInt());
    return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
}

// Builds one INSERT. For example, table B_CAR with columns {car_code, car_name} and values {"C1",
// "x"} gives INSERT INTO B_CAR (car_code, car_name) VALUES ('C1', 'x').
QString insert(const QString& table, const QStringList& columns, const QVariantList& values)
{
    QStringList v;
    for (const QVariant& value : values)
        v << quoted(value);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QStringLiteral(", ")),
                                                                v.join(QStringLiteral(", ")));
}

// A plant with the awkward cases of real data, the same every run.
QStringList plantRows()
{
    // The fixed seed makes every pick, and so every row, the same on each run. Adding, removing or
    // reordering a random call below shifts every row generated after it.
    QRandomGenerator random(20250314);
    // Returns one element of the list, chosen by the shared generator.
    const auto pick = [&random](const QVariantList& from) { return from.at(int(random.bounded(from.size()))); };
    QStringList sql;
    const QStringList processes{"1000", "2000", "3000", "4000"};
    for (const QString& p : processes)
        sql << insert("B_PROCESS", {"process_code", "process_name"}, {p, QString(QStringLiteral("공정 ") + p)});
    for (int e = 0; e < 4; ++e)
        sql << insert("B_EQUIPMENT", {"equipment_code", "equipment_name", "ipaddress"},
                      {QStringLiteral("EQ-%1").arg(e), QStringLiteral("설비 %1").arg(e), QStringLiteral("10.1.1.%1").arg(e)});
    for (int e = 0; e < 3; ++e)
        sql << insert("B_EMPLOYEE", {"employee_no", "employee_name"}, {QStringLiteral("E%1").arg(e), QStringLiteral("작업자 %1").arg(e)});
    sql << insert("B_CAR", {"car_code", "car_name"}, {"C1", "차종 1"})
        << insert("B_PRODUCT_TYPE", {"product_type_code", "product_type_name"}, {"T1", "유형 1"});
    // Product codes as the ledger statement meets them: another letter case, trailing blanks,
    // a product without ledger rows, one without vehicle model.
    const QVariantList products{"FG-1", "fg-2", "FG-3 ", "FG-4", "FG-5"};
    for (const QVariant& p : products)
        sql << insert("B_PRODUCT_MASTER", {"product_code", "pumbun", "product_name", "type", "product_type_code", "car_code", "use_yn"},
                      {p, QString(QStringLiteral("PN-") + p.toString()), QString(QStringLiteral("제품 ") + p.toString()), "완제품", "T1",
                       p.toString() == QLatin1String("FG-5") ? QVariant() : QVariant("C1"), "1"});
    for (int b = 1; b <= 3; ++b)
        sql << insert("B_PROCESSBAD", {"processbad_code", "processbad_name"}, {QStringLiteral("B%1").arg(b), QStringLiteral("불량 %1").arg(b)})
            << insert("B_BIGADONG", {"bigadong_code", "bigadong_name"}, {QStringLiteral("D%1").arg(b), QStringLiteral("비가동 %1").arg(b)});

    // The end dates cover NULL, an empty string, today, yesterday, forty days back and a string of
    // blanks.
    const QVariantList endDates{QVariant(), QString(), iso(kToday), iso(kToday.addDays(-1)), iso(kToday.addDays(-40)), "  "};
    const QVariantList statuses{"1", "2", "3", QVariant(), "3 "};
    const QVariantList stepStatuses{"1", "2", "3", "3", QVariant(), "3 ", "2 "};
    const QVariantList days{iso(kToday), iso(kToday), iso(kToday.addDays(-1)), iso(kToday.addDays(-30)), QVariant()};
    int result = 0;
    // Creates 120 orders, WO0000 to WO0119. Equipment and process cycle with o % 4, while the day,
    // product, status and end date are picked at random.
    for (int o = 0; o < 120; ++o) {
        QString key = QStringLiteral("WO%1").arg(o, 4, 10, QLatin1Char('0'));
        const QVariant day = pick(days);
        sql << insert("B_JAKUPJISI_MASTER", {"seq", "prod_no", "jisi_date", "equipment_code", "product_code", "process_code", "end_yn", "end_date", "Order_No", "No"},
                      {key, key, day, QStringLiteral("EQ-%1").arg(o % 4), pick(products), processes.at(o % 4), pick(statuses),
                       pick(endDates), QStringLiteral("SO-%1").arg(o), "1"});
        // Steps: none for some orders, two sharing an order number for others; their work-order
        // key now and then in another letter case.
        const int steps = o % 7 == 0 ? 0 : 1 + int(random.bounded(5));
        for (int s = 1; s <= steps; ++s) {
            // A step key is the order key followed by a three-digit step number. For example,
            // WO0012 step 3 becomes WO0012003.
            const QString stepKey = key + QStringLiteral("%1").arg(s, 3, 10, QLatin1Char('0'));
            // When o % 5 == 1, step 2 reuses order 1, so two steps share a Jakup_Sun value.
            const int order = (o % 5 == 1 && s == 2) ? 1 : s;
            sql << insert("B_JAKUPJISI_MASTER_SUB",
                          {"Seq", "seq_SUB", "Jakup_Sun", "process_code", "equipment_code", "product_code", "jisi_date", "end_yn", "end_date", "Wan_Yn", "PROD_NO", "EMPLOYEE_No"},
                          {o % 9 == 4 ? key.toLower() : key, stepKey, order, processes.at(s % 4), QStringLiteral("EQ-%1").arg(s % 4),
                           pick(products), day, pick(stepStatuses), pick(endDates), s == steps ? "완" : "", stepKey,
                           QStringLiteral("E%1").arg(s % 3)});
            // About a third of the steps get no result row. The result counter advances only for
            // steps that do, so result numbers stay consecutive.
            if (random.bounded(3) == 0)
                continue;
            ++result;
            // opSeq is the fixed day in yyyyMMdd form followed by a three-digit result number, and
            // Op_Seq_sub appends 001 to it.
            const QString opSeq = kToday.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1").arg(result, 3, 10, QLatin1Char('0'));
            const QVariant resultDay = pick(days);
            sql << insert("P_SANGSAN_MASTER",
                          {"Prod_no", "Seq", "Op_Seq", "Op_Seq_sub", "Process_Code", "Equipment_Code", "Product_Code", "JisiQty", "Qty", "Bad_Qty", "JISI_DATE", "jakup_Date", "employee_No", "Edate"},
                          {key, stepKey, opSeq, QString(opSeq + QStringLiteral("001")), processes.at(s % 4), QStringLiteral("EQ-%1").arg(s % 4), pick(products),
                           100, 90, int(random.bounded(3)), resultDay, resultDay, pick({"E0", "E1", QVariant()}), resultDay});
            // Half of the results get a defect row. B9 is not among the B1 to B3 codes in
            // B_PROCESSBAD.
            if (random.bounded(2) == 0)
                sql << insert("P_BADQTY", {"Prod_No", "Seq", "Op_seq", "Op_seq_sub", "ProcessBad_code", "Bad_Qty", "Process_Code", "EquipMent_Code", "Product_code", "Employee_no", "Last_Date", "Last_Time", "User_Id", "bigo"},
                              {key, stepKey, opSeq, QString(opSeq + QStringLiteral("001")), pick({"B1", "B2", "B9"}), 2, processes.at(s % 4),
                               QStringLiteral("EQ-%1").arg(s % 4), pick(products), "E1", resultDay, "101500", "", QVariant()});
            // A third of the results get a downtime row. Its Op_seq_sub either matches the result
            // or is an X-prefixed value that matches no result, and D7 is not among the downtime
            // codes D1 to D3.
            if (random.bounded(3) == 0)
                sql << insert("P_BIGADONG", {"Prod_No", "Seq", "Op_seq", "Op_seq_sub", "bigadong_code", "employee_su", "Min", "Stime", "Etime", "EquipMent_Code", "Biga_date"},
                              {key, stepKey, opSeq, pick({QString(opSeq + QStringLiteral("001")), QVariant(QStringLiteral("X") + opSeq)}), pick({"D1", "D2", "D7"}), 1, 15, "08:00", "08:15",
                               QStringLiteral("EQ-%1").arg(s % 4), pick(days)});
        }
    }
    // The finished-goods ledger: rows before and after the receipt date, several on one date,
    // product codes written in other letter cases or with blanks, NULL dates and balances.
    const QVariantList ledgerProducts{"FG-1", "fg-1", "FG-1 ", "FG-2", "FG-3", "fg-3  ", "FG-9", QVariant()};
    // Creates ledger rows L0 to L159. bounded(40) - 30 spreads the dates from 30 days before today
    // to 9 days after it. Rows with i % 23 == 5 have no balance, and rows with i % 31 == 7 have no
    // date.
    for (int i = 0; i < 160; ++i) {
        const int offset = int(random.bounded(40)) - 30;
        sql << insert("P_PRODUCT_STORE", {"IPGO_NO", "IPGO_NO_SUB", "PRODUCT_CODE", "IPGO_SU", "CULGO_TYPE", "JEGO_SU", "REG_DATE", "lot_no"},
                      {QStringLiteral("L%1").arg(i), QStringLiteral("L%1001").arg(i), pick(ledgerProducts), 10, "제품입고",
                       i % 23 == 5 ? QVariant() : QVariant(10 * i), i % 31 == 7 ? QVariant() : QVariant(iso(kToday.addDays(offset))), "0"});
    }
    // Lots of components in the lot ledger and of finished goods in the product ledger:
    // receipts before and after the day, fully issued lots, lot "0", codes and lots in other
    // letter cases or with trailing blanks, NULL quantities, dates and lots, a component out
    // of use, and material receipts of some lots.
    const QVariantList components{"SF-1", "sf-2 ", "RM-3", "RM-4"};
    // RM-4 is entered with use_yn '0', which is the component out of use.
    for (const QVariant& c : components)
        sql << insert("B_PRODUCT_MASTER", {"product_code", "pumbun", "product_name", "type", "use_yn"},
                      {c, QString(QStringLiteral("PN-") + c.toString()), QString(QStringLiteral("부품 ") + c.toString()), "반제품",
                       c.toString() == QLatin1String("RM-4") ? "0" : "1"});
    const QVariantList lotProducts{"SF-1", "sf-1", "SF-1 ", "SF-2", "sf-2", "RM-3", "RM-4", "FG-1", QVariant()};
    const QVariantList lots{"L1", "L2", "l2", "L3", "L3 ", "L4", "L5", "0", QVariant()};
    const QVariantList quantities{40, 25, 0, QVariant(), 7.5};
    const QVariantList issues{10, 5, 0, QVariant(), 2.25};
    // Creates 240 lot rows. Half are receipts, with a quantity in and 0 out, and half are issues.
    // Dates run from 14 days before today to 5 days after, with NULL where i % 29 == 3. Every
    // sixth row is also entered as a material receipt with the same values.
    for (int i = 0; i < 240; ++i) {
        const QVariant product = pick(lotProducts);
        const QVariant lot = pick(lots);
        const bool receipt = random.bounded(2) == 0;
        const QVariant in = receipt ? pick(quantities) : QVariant(0);
        const QVariant out = receipt ? QVariant(0) : pick(issues);
        const QVariant day = i % 29 == 3 ? QVariant() : QVariant(iso(kToday.addDays(int(random.bounded(20)) - 14)));
        sql << insert("S_PRODUCT_STORE", {"product_code", "lot_no", "ipgo_su", "culgo_su", "reg_date"}, {product, lot, in, out, day});
        if (i % 6 == 0)
            sql << insert("M_MATERIAL_IPHA", {"ipha_date", "product_code", "lot_no", "ipha_su"}, {day, product, lot, in});
    }
    // Lot L6 of SF-1 received and issued in full, in two spellings.
    sql << insert("S_PRODUCT_STORE", {"product_code", "lot_no", "ipgo_su", "culgo_su", "reg_date"}, {"SF-1", "L6", 40, 0, iso(kToday.addDays(-3))})
        << insert("S_PRODUCT_STORE", {"product_code", "lot_no", "ipgo_su", "culgo_su", "reg_date"}, {"sf-1", "L6", 0, 40, iso(kToday)});
    // Rows 160 to 199 bring the product ledger up to kLedgerRows, with every third row an issue.
    // ledgerInsertWritesTheSameRow and anEarlierPlantFileGetsTheIndexesAtOpen both rely on exactly
    // that many rows existing.
    for (int i = 160; i < kLedgerRows; ++i)
        sql << insert("P_PRODUCT_STORE", {"IPGO_NO", "PRODUCT_CODE", "IPGO_SU", "CULGO_SU", "REG_DATE", "lot_no"},
                      {QStringLiteral("L%1").arg(i), pick({"FG-1", "fg-1", "FG-2", QVariant()}), i % 3 == 0 ? QVariant(0) : pick(quantities),
                       i % 3 == 0 ? pick(issues) : QVariant(0), iso(kToday.addDays(int(random.bounded(20)) - 14)), pick(lots)});
    return sql;
}

} // namespace

bool TestPlantScale::open(Connection& c, const QString& file)
{
    ConnectionSettings settings;
    settings.engine = ConnectionSettings::Engine::Embedded;
    settings.embeddedFile = m_dir.filePath(file);
    DbError error;
    if (!c.open(settings, &error)) {
        qWarning("%s", qPrintable(error.description));
        return false;
    }
    return true;
}

// Rows as text, sorted: the lists request no order, and equal keys may come in any order.
QList<QStringList> TestPlantScale::rows(Connection& c, const QString& sqlite, QString* error)
{
    // The default of QSqlDatabase::database opens the named connection if needed. The text is run
    // exactly as given.
    QSqlQuery q(QSqlDatabase::database(c.qtConnectionName()));
    QList<QStringList> out;
    if (!q.exec(sqlite)) {
        *error = q.lastError().text();
        return out;
    }
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << (q.isNull(i) ? QStringLiteral("<NULL>") : q.value(i).toString());
        out << row;
    }
    std::sort(out.begin(), out.end());
    return out;
}

void TestPlantScale::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Pins the clock to 09:30 on kToday, so anything reading the current time sees the day the
    // data was built around.
    Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
    QVERIFY(open(m_now, QStringLiteral("now.sqlite")));
    DbError error;
    // Runs all generated inserts in one transaction. If one fails, its error description is shown.
    QVERIFY2(executeInTransaction(m_now, plantRows(), &error), qPrintable(error.description));
    // Releases the connection before copying, so the copy is taken from a file no connection holds
    // open.
    m_now.release();
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("now.sqlite")), m_dir.filePath(QStringLiteral("written.sqlite"))));
    QVERIFY(open(m_now, QStringLiteral("now.sqlite")));
    // The copy loses the added indexes on its own connection, which never runs the schema
    // check again in this test.
    QVERIFY(open(m_written, QStringLiteral("written.sqlite")));
    // Dropping the indexes on m_written's own connection leaves now.sqlite untouched.
    for (const QString& index : kAddedIndexes)
        QVERIFY(m_written.execute(QStringLiteral("DROP INDEX ") + index).ok());
}

void TestPlantScale::cleanupTestCase()
{
    m_now.release();
    m_written.release();
    Clock::reset();
}

void TestPlantScale::statementsReturnTheSameRows_data()
{
    QTest::addColumn<QString>("statement");
    const QString today = iso(kToday);
    QTest::newRow("overview") << WorkOrderSql::overviewList(today);
    QTest::newRow("overview, another day") << WorkOrderSql::overviewList(iso(kToday.addDays(-1)));
    // WO0001 is an order whose step 2 may share order 1. wo0004 matches the lowercased step keys.
    // WO0007 has no steps, WO9999 does not exist, and the empty key is also tried.
    for (const QString& seq : {QStringLiteral("WO0001"), QStringLiteral("wo0004"), QStringLiteral("WO0007"), QStringLiteral("WO9999"), QString()})
        QTest::newRow(qPrintable(QStringLiteral("step list ") + seq)) << WorkOrderSql::stepList(today, seq);
    QTest::newRow("process buttons, terminal") << ReportSql::terminalProcesses(today, QStringLiteral("10.1.1.2"));
    QTest::newRow("process buttons, plant") << ReportSql::plantProcesses(today);
    QTest::newRow("results list") << ReportSql::productionResults(today, QStringLiteral("10.1.1.1"));
    QTest::newRow("defect list") << ReportSql::defects(today);
    QTest::newRow("downtime list") << ReportSql::downtime(today);
    // The ledger insert's row source, for every kind of product code.
    for (const QString& product : {QStringLiteral("FG-1"), QStringLiteral("fg-1"), QStringLiteral("FG-2"), QStringLiteral("FG-3"),
                                   QStringLiteral("FG-4"), QStringLiteral("FG-9")}) {
        QString select = ProductionSql::ledgerInsert([&] {
            ProductionSql::JobEnd j;
            j.opSeqSub = QStringLiteral("20250314001001");
            j.productCode = product;
            j.good = 40;
            j.now = QDateTime(kToday, QTime(9, 30));
            return j;
        }());
        // Keeps the text from the first " SELECT " onward, so the row source is compared as a
        // plain query without inserting anything.
        select = select.mid(select.indexOf(QStringLiteral(" SELECT ")));
        QTest::newRow(qPrintable(QStringLiteral("ledger rows ") + product)) << select;
    }
    // The lot list and lookup, for codes and lots as a worker scans them.
    for (const QString& component : {QStringLiteral("SF-1"), QStringLiteral("sf-1 "), QStringLiteral("SF-2"), QStringLiteral("RM-3"),
                                     QStringLiteral("RM-4"), QStringLiteral("FG-1"), QStringLiteral("XX")}) {
        QTest::newRow(qPrintable(QStringLiteral("lot list ") + component)) << LotSql::list(component, kToday);
        QTest::newRow(qPrintable(QStringLiteral("lot list a week ago ") + component)) << LotSql::list(component, kToday.addDays(-7));
        // L6 is received and issued in full, 0 is the lot "0", l2 is in another letter case, and
        // L9 never occurs.
        for (const QString& lot : {QStringLiteral("L1"), QStringLiteral("l2"), QStringLiteral("L3"), QStringLiteral("L6"), QStringLiteral("0"),
                                   QStringLiteral("L9")}) {
            QTest::newRow(qPrintable(QStringLiteral("lot %1 of %2").arg(lot, component)))
                << LotSql::lookup(LotSql::Store::Materials, component, lot, kToday);
            QTest::newRow(qPrintable(QStringLiteral("finished lot %1 of %2").arg(lot, component)))
                << LotSql::lookup(LotSql::Store::FinishedGoods, component, lot, kToday.addDays(-5));
        }
    }
}

void TestPlantScale::statementsReturnTheSameRows()
{
    QFETCH(QString, statement);
    // Each translation runs on its own file: the current one on m_now and the as-written one on
    // m_written.
    const TsqlBridge::Translation now = TsqlBridge::translate(statement);
    const TsqlBridge::Translation written = TsqlBridge::translateAsWritten(statement);
    QVERIFY2(now.ok && written.ok, qPrintable(now.error + written.error));
    QString error;
    const QList<QStringList> expected = rows(m_written, written.sql, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QList<QStringList> actual = rows(m_now, now.sql, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(actual, expected);
}

void TestPlantScale::ledgerInsertWritesTheSameRow_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QDate>("day");
    QTest::newRow("rows before and after the day") << QStringLiteral("FG-1") << kToday;
    QTest::newRow("code in another letter case") << QStringLiteral("fg-1") << kToday;
    QTest::newRow("ledger rows with blanks after the code") << QStringLiteral("FG-3") << kToday;
    QTest::newRow("master code with blanks after it") << QStringLiteral("FG-3 ") << kToday.addDays(-20);
    QTest::newRow("no ledger rows") << QStringLiteral("FG-4") << kToday;
    QTest::newRow("not in the product master") << QStringLiteral("FG-9") << kToday;
    QTest::newRow("before every ledger row") << QStringLiteral("FG-2") << kToday.addDays(-60);
}

// The whole statement, on both files, each in a transaction that is rolled back: the row it
// appends must be the same.
void TestPlantScale::ledgerInsertWritesTheSameRow()
{
    QFETCH(QString, product);
    QFETCH(QDate, day);
    ProductionSql::JobEnd job;
    job.opSeqSub = QStringLiteral("20250314001001");
    job.productCode = product;
    job.good = 40;
    job.now = QDateTime(day, QTime(9, 30));
    const QString statement = ProductionSql::ledgerInsert(job);
    // Runs the insert inside a Transaction that is never committed here, so no file keeps the
    // appended row. finish() releases the insert before the SELECT. A failure becomes a one-row
    // list carrying the error text, so QCOMPARE prints it.
    const auto appended = [&](Connection& c, const QString& sqlite) {
        Transaction transaction(c);
        QString error;
        QSqlQuery q(QSqlDatabase::database(c.qtConnectionName()));
        const bool ran = q.exec(sqlite);
        q.finish();
        // Only the row appended by the insert has an idx above kLedgerRows, because the plant
        // wrote exactly that many ledger rows.
        const QList<QStringList> rows = TestPlantScale::rows(c, QStringLiteral("SELECT * FROM P_PRODUCT_STORE WHERE idx > %1").arg(kLedgerRows), &error);
        return ran && error.isEmpty() ? rows : QList<QStringList>{{QStringLiteral("failed: ") + q.lastError().text() + error}};
    };
    const QList<QStringList> expected = appended(m_written, TsqlBridge::translateAsWritten(statement).sql);
    QCOMPARE(appended(m_now, TsqlBridge::translate(statement).sql), expected);
    // FG-9 has no master row, so the insert appends nothing. Every other case appends exactly one
    // row.
    QCOMPARE(expected.size(), product == QLatin1String("FG-9") ? 0 : 1);
}

void TestPlantScale::plansUseWhatWasAddedForThem_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("planLines");
    const QString today = iso(kToday);
    QTest::newRow("overview") << WorkOrderSql::overviewList(today)
                              << QStringList{QStringLiteral("IX_B_JAKUPJISI_MASTER_SUB_open"), QStringLiteral("IX_B_JAKUPJISI_MASTER_open"),
                                             QStringLiteral("SEARCH B_JM USING AUTOMATIC COVERING INDEX")};
    QTest::newRow("process buttons")
        << QStringLiteral("select distinct B_JAK.process_code from B_JAKUPJISI_MASTER B_JAK\n"
                          "WHERE 1=1\nand ((B_JAK.jisi_date <> '%1' AND B_JAK.end_yn = '2') OR B_JAK.jisi_date = '%1')").arg(today)
        << QStringList{QStringLiteral("IX_B_JAKUPJISI_MASTER_end_yn")};
    ProductionSql::JobEnd job;
    job.opSeqSub = QStringLiteral("20250314001001");
    job.productCode = QStringLiteral("FG-1");
    job.now = QDateTime(kToday, QTime(9, 30));
    QTest::newRow("ledger insert") << ProductionSql::ledgerInsert(job)
                                   << QStringList{QStringLiteral("USING COVERING INDEX IX_P_PRODUCT_STORE_product_date (PRODUCT_CODE=?")};
    QTest::newRow("lot list") << LotSql::list(QStringLiteral("SF-1"), kToday)
                              << QStringList{QStringLiteral("S_PS USING INDEX IX_S_PRODUCT_STORE_product_lot (product_code=?)")};
    QTest::newRow("lot lookup") << LotSql::lookup(LotSql::Store::Materials, QStringLiteral("SF-1"), QStringLiteral("L1"), kToday)
                                << QStringList{QStringLiteral("S_PS USING INDEX IX_S_PRODUCT_STORE_product_lot (product_code=? AND lot_no=?")};
    QTest::newRow("finished lot lookup") << LotSql::lookup(LotSql::Store::FinishedGoods, QStringLiteral("FG-1"), QStringLiteral("L1"), kToday)
                                         << QStringList{QStringLiteral("S_PS USING INDEX IX_P_PRODUCT_STORE_lot_date (PRODUCT_CODE=? AND lot_no=?")};
}

// No statistics are kept (the terminal never runs ANALYZE), so the plan is the same on this
// small plant as on one with years of history.
void TestPlantScale::plansUseWhatWasAddedForThem()
{
    QFETCH(QString, statement);
    QFETCH(QStringList, planLines);
    QSqlQuery q(QSqlDatabase::database(m_now.qtConnectionName()));
    // In SQLite's EXPLAIN QUERY PLAN output, column 3 holds the detail text that the expected
    // fragments are matched against.
    QVERIFY2(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + TsqlBridge::translate(statement).sql), qPrintable(q.lastError().text()));
    QStringList plan;
    while (q.next())
        plan << q.value(3).toString();
    const QString text = plan.join(QLatin1Char('\n'));
    // Each expected fragment may appear anywhere in the joined plan, so the order of plan lines
    // does not matter.
    for (const QString& line : planLines)
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" not in\n") + text));
}

void TestPlantScale::anEarlierPlantFileGetsTheIndexesAtOpen()
{
    // A plant file made before the indexes were added: the written copy has lost them.
    const auto count = [](Connection& c) {
        // Counts only the four added index names in sqlite_master.
        const QueryResult r = c.execute(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN ('%1')")
                                            .arg(kAddedIndexes.join(QStringLiteral("', '"))));
        // Returns -1 when the query fails, so a failure never passes for the 0 expected on the
        // copy.
        return r.ok() ? r.rows.value(0).value(0).toInt() : -1;
    };
    QCOMPARE(count(m_written), 0);
    Connection reopened;
    // Opening the copy on a fresh Connection must add all four indexes back.
    QVERIFY(open(reopened, QStringLiteral("written.sqlite")));
    QCOMPARE(count(reopened), int(kAddedIndexes.size()));
    QCOMPARE(count(m_now), int(kAddedIndexes.size()));
    // A second opening has nothing left to add, and what is stored stays.
    DbError error;
    // A second call has nothing to add but must still succeed, and the ledger keeps its
    // kLedgerRows rows.
    QVERIFY2(Schema::ensureIndexes(reopened, &error), qPrintable(error.description));
    QCOMPARE(reopened.execute(QStringLiteral("SELECT COUNT(*) FROM P_PRODUCT_STORE")).rows.value(0).value(0).toInt(), kLedgerRows);
    reopened.release();
    // Drops the indexes again so the copy is left without them. IF EXISTS keeps this step from
    // failing on an index that is already absent.
    for (const QString& index : kAddedIndexes)
        QVERIFY(m_written.execute(QStringLiteral("DROP INDEX IF EXISTS ") + index).ok());
}

void TestPlantScale::onlyTheLedgerShapeIsRewritten_data()
{
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("expected");
    // In the ledger shape, rightJoinKey copies the outer key AA.P = 'k' into both grouped
    // subqueries as P = 'k' COLLATE TSQL_CI. An existing WHERE is wrapped in parentheses and
    // AND-ed with it, and a subquery without one gets a new WHERE before GROUP BY.
    const QString shape = QStringLiteral(
        "SELECT C.x FROM (SELECT P, max(d) AS d FROM T %1 GROUP BY P) A JOIN (SELECT P, d, max(i) AS i FROM T GROUP BY P, d) B "
        "ON A.P = B.P AND A.d = B.d JOIN T C ON B.i = C.i RIGHT JOIN M AA ON A.P = AA.P WHERE AA.P = 'k'");
    QTest::newRow("both grouped subqueries")
        << shape.arg(QStringLiteral("WHERE d <= '1'"))
        << QStringLiteral("SELECT C.x FROM (SELECT P, max(d) AS d FROM T WHERE (d <= '1' ) AND P = 'k' COLLATE TSQL_CI GROUP BY P) A "
                          "JOIN (SELECT P, d, max(i) AS i FROM T WHERE P = 'k' COLLATE TSQL_CI GROUP BY P, d) B "
                          "ON A.P = B.P AND A.d = B.d JOIN T C ON B.i = C.i RIGHT JOIN M AA ON A.P = AA.P WHERE AA.P = 'k'");
    // Each statement below falls outside the shape in one way, so it must come back exactly as
    // given.
    const QStringList untouched{
        // The key is not what the subquery groups on, or not its own column.
        QStringLiteral("SELECT 1 FROM (SELECT P, max(d) AS d FROM T GROUP BY d) A RIGHT JOIN M AA ON A.P = AA.P WHERE AA.P = 'k'"),
        QStringLiteral("SELECT 1 FROM (SELECT upper(P) AS P FROM T GROUP BY P) A RIGHT JOIN M AA ON A.P = AA.P WHERE AA.P = 'k'"),
        // A join inside the subquery, a LIMIT, a second condition, an OR in the WHERE clause.
        QStringLiteral("SELECT 1 FROM (SELECT T.P FROM T JOIN U ON 1=1 GROUP BY T.P) A RIGHT JOIN M AA ON A.P = AA.P WHERE AA.P = 'k'"),
        QStringLiteral("SELECT 1 FROM (SELECT P FROM T GROUP BY P LIMIT 3) A RIGHT JOIN M AA ON A.P = AA.P WHERE AA.P = 'k'"),
        QStringLiteral("SELECT 1 FROM (SELECT P FROM T GROUP BY P) A RIGHT JOIN M AA ON A.P = AA.P WHERE AA.P = 'k' AND AA.x = 1"),
        QStringLiteral("SELECT 1 FROM (SELECT P FROM T GROUP BY P) A RIGHT JOIN M AA ON A.P = AA.P WHERE AA.P = 'k' OR 1=1"),
        // Joined through an OR, by a LEFT JOIN, or no RIGHT JOIN at all.
        QStringLiteral("SELECT 1 FROM X A JOIN (SELECT P FROM T GROUP BY P) B ON A.P = B.P OR 1=1 RIGHT JOIN M AA ON A.P = AA.P WHERE AA.P = 'k'"),
        QStringLiteral("SELECT 1 FROM X A LEFT JOIN (SELECT P FROM T GROUP BY P) B ON A.P = B.P RIGHT JOIN M AA ON A.P = AA.P WHERE AA.P = 'k'"),
        QStringLiteral("SELECT 1 FROM (SELECT P FROM T GROUP BY P) A JOIN M AA ON A.P = AA.P WHERE AA.P = 'k'"),
        QStringLiteral("SELECT tsql_right(P, 2) FROM (SELECT P FROM T GROUP BY P) A WHERE A.P = 'k'"),
        // Cut short: nothing to read past the end.
        QStringLiteral("SELECT 1 FROM (SELECT P FROM T GROUP BY P) A RIGHT JOIN"),
        QStringLiteral("SELECT 1 FROM (SELECT P FROM T GROUP BY P) A RIGHT JOIN M AA ON A.P ="),
        QStringLiteral("SELECT 1 FROM (SELECT P FROM T GROUP BY P) A RIGHT JOIN M AA ON A.P = AA.P WHERE AA.P ="),
    };
    // Rows are numbered from 1 in list order, so a failing row name points at its entry.
    for (int i = 0; i < untouched.size(); ++i)
        QTest::addRow("left alone %d", i + 1) << untouched.at(i) << untouched.at(i);
}

void TestPlantScale::onlyTheLedgerShapeIsRewritten()
{
    QFETCH(QString, sqlite);
    QFETCH(QString, expected);
    QCOMPARE(TsqlPushDown::rightJoinKey(sqlite), expected);
}

void TestPlantScale::onlyTheLotShapeIsRewritten_data()
{
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("expected");
    // In the lot shape, leftJoinKey carries B.k = 'v', through ON A.k = B.k, and A.l = 'w' into
    // the subquery as T.k and T.l, qualified like its GROUP BY. A.q > 0 stays outside, since q is
    // an aggregate.
    const QString shape = QStringLiteral(
        "SELECT B.n, A.l FROM M B LEFT JOIN (SELECT T.k AS k, sum(q) AS q, T.l AS l FROM T %1 GROUP BY T.k, T.l) A "
        "ON A.k = B.k LEFT JOIN U ON U.l = A.l WHERE 1 = 1 AND B.k = 'v' AND A.l = 'w' AND A.q > 0 ORDER BY A.l");
    QTest::newRow("key of the first table and the derived table's own")
        << shape.arg(QStringLiteral("WHERE d <= '1'"))
        << QStringLiteral("SELECT B.n, A.l FROM M B LEFT JOIN (SELECT T.k AS k, sum(q) AS q, T.l AS l FROM T WHERE (d <= '1' ) AND "
                          "T.k = 'v' COLLATE TSQL_CI AND T.l = 'w' COLLATE TSQL_CI GROUP BY T.k, T.l) A "
                          "ON A.k = B.k LEFT JOIN U ON U.l = A.l WHERE 1 = 1 AND B.k = 'v' AND A.l = 'w' AND A.q > 0 ORDER BY A.l");
    // The reversed forms 'v' = B.k and B.k = A.k are still recognised, and a subquery without
    // WHERE gets one before GROUP BY.
    QTest::newRow("no WHERE in the subquery")
        << QStringLiteral("SELECT 1 FROM M B LEFT JOIN (SELECT k FROM T GROUP BY k) A ON B.k = A.k WHERE 'v' = B.k")
        << QStringLiteral("SELECT 1 FROM M B LEFT JOIN (SELECT k FROM T WHERE k = 'v' COLLATE TSQL_CI GROUP BY k) A ON B.k = A.k WHERE 'v' = B.k");
    const QStringList untouched{
        // An OR, in the WHERE clause or the ON clause.
        QStringLiteral("SELECT 1 FROM M B LEFT JOIN (SELECT k FROM T GROUP BY k) A ON A.k = B.k WHERE B.k = 'v' OR 1 = 1"),
        QStringLiteral("SELECT 1 FROM M B LEFT JOIN (SELECT k FROM T GROUP BY k) A ON A.k = B.k OR 1 = 1 WHERE B.k = 'v'"),
        // The ON equality joins two other tables; the key is not grouped on; not an equality.
        QStringLiteral("SELECT 1 FROM M B LEFT JOIN X ON X.j = B.j LEFT JOIN (SELECT k FROM T GROUP BY k) A ON X.k = B.k AND A.k = X.k "
                       "WHERE B.k = 'v'"),
        QStringLiteral("SELECT 1 FROM M B LEFT JOIN (SELECT k, max(l) AS l FROM T GROUP BY l) A ON A.k = B.k WHERE B.k = 'v'"),
        QStringLiteral("SELECT 1 FROM M B LEFT JOIN (SELECT k FROM T GROUP BY k) A ON A.k = B.k WHERE A.k <> 'v'"),
        // A comma join, a RIGHT JOIN, a compound statement.
        QStringLiteral("SELECT 1 FROM M B, (SELECT k FROM T GROUP BY k) A WHERE A.k = B.k AND B.k = 'v'"),
        QStringLiteral("SELECT 1 FROM M B LEFT JOIN (SELECT k FROM T GROUP BY k) A ON A.k = B.k RIGHT JOIN N ON N.k = B.k WHERE B.k = 'v'"),
        QStringLiteral("SELECT 1 FROM M B LEFT JOIN (SELECT k FROM T GROUP BY k) A ON A.k = B.k WHERE B.k = 'v' UNION SELECT 2"),
        // Cut short.
        QStringLiteral("SELECT 1 FROM M B LEFT JOIN (SELECT k FROM T GROUP BY k) A ON A.k = B.k WHERE B.k ="),
        QStringLiteral("SELECT 1 FROM M B LEFT JOIN (SELECT k FROM T GROUP BY k"),
    };
    for (int i = 0; i < untouched.size(); ++i)
        QTest::addRow("left alone %d", i + 1) << untouched.at(i) << untouched.at(i);
}

void TestPlantScale::onlyTheLotShapeIsRewritten()
{
    QFETCH(QString, sqlite);
    QFETCH(QString, expected);
    QCOMPARE(TsqlPushDown::leftJoinKey(sqlite), expected);
}

QTEST_GUILESS_MAIN(TestPlantScale)
#include "tst_plantscale.moc"

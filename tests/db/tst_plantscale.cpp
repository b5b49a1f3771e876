#include "core/Clock.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "db/TsqlBridge.h"
#include "db/TsqlPushDown.h"
#include "production/ProductionSql.h"
#include "reports/ReportSql.h"
#include "workorders/WorkOrderSql.h"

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
// row: the indexes the schema adds and the ledger insert's key carried into its subqueries.
// A small generated plant (codes in mixed case and with trailing blanks, NULLs, steps sharing
// an order, ledger rows before and after the receipt date) sits in two files: one as the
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

private:
    bool open(Connection& c, const QString& file);
    static QList<QStringList> rows(Connection& c, const QString& sqlite, QString* error);

    QTemporaryDir m_dir;
    Connection m_now;      // the schema as it is, statements as the terminal translates them
    Connection m_written;  // without the added indexes, statements translated as written
};

namespace {

const QDate kToday(2025, 3, 14);
const QStringList kAddedIndexes{QStringLiteral("IX_B_JAKUPJISI_MASTER_open"), QStringLiteral("IX_B_JAKUPJISI_MASTER_end_yn"),
                                QStringLiteral("IX_B_JAKUPJISI_MASTER_SUB_open")};

QString iso(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString quoted(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::Int)
        return QString::number(v.toInt());
    return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
}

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
    QRandomGenerator random(20250314);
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

    const QVariantList endDates{QVariant(), QString(), iso(kToday), iso(kToday.addDays(-1)), iso(kToday.addDays(-40)), "  "};
    const QVariantList statuses{"1", "2", "3", QVariant(), "3 "};
    const QVariantList stepStatuses{"1", "2", "3", "3", QVariant(), "3 ", "2 "};
    const QVariantList days{iso(kToday), iso(kToday), iso(kToday.addDays(-1)), iso(kToday.addDays(-30)), QVariant()};
    int result = 0;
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
            const QString stepKey = key + QStringLiteral("%1").arg(s, 3, 10, QLatin1Char('0'));
            const int order = (o % 5 == 1 && s == 2) ? 1 : s;
            sql << insert("B_JAKUPJISI_MASTER_SUB",
                          {"Seq", "seq_SUB", "Jakup_Sun", "process_code", "equipment_code", "product_code", "jisi_date", "end_yn", "end_date", "Wan_Yn", "PROD_NO", "EMPLOYEE_No"},
                          {o % 9 == 4 ? key.toLower() : key, stepKey, order, processes.at(s % 4), QStringLiteral("EQ-%1").arg(s % 4),
                           pick(products), day, pick(stepStatuses), pick(endDates), s == steps ? "완" : "", stepKey,
                           QStringLiteral("E%1").arg(s % 3)});
            if (random.bounded(3) == 0)
                continue;
            ++result;
            const QString opSeq = kToday.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1").arg(result, 3, 10, QLatin1Char('0'));
            const QVariant resultDay = pick(days);
            sql << insert("P_SANGSAN_MASTER",
                          {"Prod_no", "Seq", "Op_Seq", "Op_Seq_sub", "Process_Code", "Equipment_Code", "Product_Code", "JisiQty", "Qty", "Bad_Qty", "JISI_DATE", "jakup_Date", "employee_No", "Edate"},
                          {key, stepKey, opSeq, QString(opSeq + QStringLiteral("001")), processes.at(s % 4), QStringLiteral("EQ-%1").arg(s % 4), pick(products),
                           100, 90, int(random.bounded(3)), resultDay, resultDay, pick({"E0", "E1", QVariant()}), resultDay});
            if (random.bounded(2) == 0)
                sql << insert("P_BADQTY", {"Prod_No", "Seq", "Op_seq", "Op_seq_sub", "ProcessBad_code", "Bad_Qty", "Process_Code", "EquipMent_Code", "Product_code", "Employee_no", "Last_Date", "Last_Time", "User_Id", "bigo"},
                              {key, stepKey, opSeq, QString(opSeq + QStringLiteral("001")), pick({"B1", "B2", "B9"}), 2, processes.at(s % 4),
                               QStringLiteral("EQ-%1").arg(s % 4), pick(products), "E1", resultDay, "101500", "", QVariant()});
            if (random.bounded(3) == 0)
                sql << insert("P_BIGADONG", {"Prod_No", "Seq", "Op_seq", "Op_seq_sub", "bigadong_code", "employee_su", "Min", "Stime", "Etime", "EquipMent_Code", "Biga_date"},
                              {key, stepKey, opSeq, pick({QString(opSeq + QStringLiteral("001")), QVariant(QStringLiteral("X") + opSeq)}), pick({"D1", "D2", "D7"}), 1, 15, "08:00", "08:15",
                               QStringLiteral("EQ-%1").arg(s % 4), pick(days)});
        }
    }
    // The finished-goods ledger: rows before and after the receipt date, several on one date,
    // product codes written in other letter cases or with blanks, NULL dates and balances.
    const QVariantList ledgerProducts{"FG-1", "fg-1", "FG-1 ", "FG-2", "FG-3", "fg-3  ", "FG-9", QVariant()};
    for (int i = 0; i < 160; ++i) {
        const int offset = int(random.bounded(40)) - 30;
        sql << insert("P_PRODUCT_STORE", {"IPGO_NO", "IPGO_NO_SUB", "PRODUCT_CODE", "IPGO_SU", "CULGO_TYPE", "JEGO_SU", "REG_DATE", "lot_no"},
                      {QStringLiteral("L%1").arg(i), QStringLiteral("L%1001").arg(i), pick(ledgerProducts), 10, "제품입고",
                       i % 23 == 5 ? QVariant() : QVariant(10 * i), i % 31 == 7 ? QVariant() : QVariant(iso(kToday.addDays(offset))), "0"});
    }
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
    Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
    QVERIFY(open(m_now, QStringLiteral("now.sqlite")));
    DbError error;
    QVERIFY2(executeInTransaction(m_now, plantRows(), &error), qPrintable(error.description));
    m_now.release();
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("now.sqlite")), m_dir.filePath(QStringLiteral("written.sqlite"))));
    QVERIFY(open(m_now, QStringLiteral("now.sqlite")));
    // The copy loses the added indexes on its own connection, which never runs the schema
    // check again in this test.
    QVERIFY(open(m_written, QStringLiteral("written.sqlite")));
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
        select = select.mid(select.indexOf(QStringLiteral(" SELECT ")));
        QTest::newRow(qPrintable(QStringLiteral("ledger rows ") + product)) << select;
    }
}

void TestPlantScale::statementsReturnTheSameRows()
{
    QFETCH(QString, statement);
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
    const auto appended = [&](Connection& c, const QString& sqlite) {
        Transaction transaction(c);
        QString error;
        QSqlQuery q(QSqlDatabase::database(c.qtConnectionName()));
        const bool ran = q.exec(sqlite);
        q.finish();
        const QList<QStringList> rows = TestPlantScale::rows(c, QStringLiteral("SELECT * FROM P_PRODUCT_STORE WHERE idx > 160"), &error);
        return ran && error.isEmpty() ? rows : QList<QStringList>{{QStringLiteral("failed: ") + q.lastError().text() + error}};
    };
    const QList<QStringList> expected = appended(m_written, TsqlBridge::translateAsWritten(statement).sql);
    QCOMPARE(appended(m_now, TsqlBridge::translate(statement).sql), expected);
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
}

// No statistics are kept (the terminal never runs ANALYZE), so the plan is the same on this
// small plant as on one with years of history.
void TestPlantScale::plansUseWhatWasAddedForThem()
{
    QFETCH(QString, statement);
    QFETCH(QStringList, planLines);
    QSqlQuery q(QSqlDatabase::database(m_now.qtConnectionName()));
    QVERIFY2(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + TsqlBridge::translate(statement).sql), qPrintable(q.lastError().text()));
    QStringList plan;
    while (q.next())
        plan << q.value(3).toString();
    const QString text = plan.join(QLatin1Char('\n'));
    for (const QString& line : planLines)
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" not in\n") + text));
}

void TestPlantScale::anEarlierPlantFileGetsTheIndexesAtOpen()
{
    // A plant file made before the indexes were added: the written copy has lost them.
    const auto count = [](Connection& c) {
        const QueryResult r = c.execute(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN ('%1')")
                                            .arg(kAddedIndexes.join(QStringLiteral("', '"))));
        return r.ok() ? r.rows.value(0).value(0).toInt() : -1;
    };
    QCOMPARE(count(m_written), 0);
    Connection reopened;
    QVERIFY(open(reopened, QStringLiteral("written.sqlite")));
    QCOMPARE(count(reopened), int(kAddedIndexes.size()));
    QCOMPARE(count(m_now), int(kAddedIndexes.size()));
    // A second opening has nothing left to add, and what is stored stays.
    DbError error;
    QVERIFY2(Schema::ensureIndexes(reopened, &error), qPrintable(error.description));
    QCOMPARE(reopened.execute(QStringLiteral("SELECT COUNT(*) FROM P_PRODUCT_STORE")).rows.value(0).value(0).toInt(), 160);
    reopened.release();
    for (const QString& index : kAddedIndexes)
        QVERIFY(m_written.execute(QStringLiteral("DROP INDEX IF EXISTS ") + index).ok());
}

void TestPlantScale::onlyTheLedgerShapeIsRewritten_data()
{
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("expected");
    const QString shape = QStringLiteral(
        "SELECT C.x FROM (SELECT P, max(d) AS d FROM T %1 GROUP BY P) A JOIN (SELECT P, d, max(i) AS i FROM T GROUP BY P, d) B "
        "ON A.P = B.P AND A.d = B.d JOIN T C ON B.i = C.i RIGHT JOIN M AA ON A.P = AA.P WHERE AA.P = 'k'");
    QTest::newRow("both grouped subqueries")
        << shape.arg(QStringLiteral("WHERE d <= '1'"))
        << QStringLiteral("SELECT C.x FROM (SELECT P, max(d) AS d FROM T WHERE (d <= '1' ) AND P = 'k' COLLATE TSQL_CI GROUP BY P) A "
                          "JOIN (SELECT P, d, max(i) AS i FROM T WHERE P = 'k' COLLATE TSQL_CI GROUP BY P, d) B "
                          "ON A.P = B.P AND A.d = B.d JOIN T C ON B.i = C.i RIGHT JOIN M AA ON A.P = AA.P WHERE AA.P = 'k'");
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
    for (int i = 0; i < untouched.size(); ++i)
        QTest::addRow("left alone %d", i + 1) << untouched.at(i) << untouched.at(i);
}

void TestPlantScale::onlyTheLedgerShapeIsRewritten()
{
    QFETCH(QString, sqlite);
    QFETCH(QString, expected);
    QCOMPARE(TsqlPushDown::rightJoinKey(sqlite), expected);
}

QTEST_GUILESS_MAIN(TestPlantScale)
#include "tst_plantscale.moc"

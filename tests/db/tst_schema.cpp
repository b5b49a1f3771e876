/*
 * Tests the embedded SQLite store end to end: how its schema is created, repaired and refused, the
 * key and comparison rules it enforces, the demo plant it is seeded with, and whether each SQL
 * builder of the terminal runs on it. initTestCase fixes the Clock, builds one demo plant file and
 * opens m_demo on it; the read-only checks and every terminalStatementsRun case share that
 * connection. Other tests open their own files in the same temporary directory through openFresh.
 * The plant helper expands date and address placeholders in SQL text and in expected values before
 * they are compared. The Clock must stay fixed while a demo plant is made, because the plant's
 * times follow it.
 */
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "db/Connection.h"
#include "db/DemoPlant.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "db/TsqlBridge.h"
#include "base/production/DefectSql.h"
#include "base/production/DowntimeSql.h"
#include "base/production/LotSql.h"
#include "base/production/ProductionSql.h"
#include "base/quality/QualitySql.h"
#include "reports/PrintoutSql.h"
#include "base/reports/ReportSql.h"
#include "base/workorders/WorkOrderSql.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The embedded database's schema and the demo plant, on real SQLite files: the schema is made
// once, the demo plant holds a working plant for today, and every statement the terminal issues
// runs on it as the terminal writes it.
class TestSchema : public QObject {
    Q_OBJECT
private slots:
    // Fixes the Clock to 10:00 on the plant day, makes the shared demo plant file and opens m_demo
    // on it; a failure here aborts every test.
    void initTestCase();
    // Releases the shared connection and returns the Clock to normal time.
    void cleanupTestCase();

    // Checks that a new file gets exactly the expected tables, and that a second ensure or a
    // reopen keeps stored rows.
    void schemaIsCreatedOnce();
    // Checks that reopening a file without the genealogy table adds the table and its indexes
    // back.
    void olderFileGetsLaterTables();
    // Checks that a damaged file is repaired item by item, and that the repair is written to the
    // error log.
    void missingTablesAndIndexesAreAdded();
    // Rows of files that opening must refuse, each with a fragment of the expected error text.
    void unfitFilesAreRefused_data();
    // Checks that each unfit file is refused and that its bytes are left unchanged.
    void unfitFilesAreRefused();
    // Checks that identity numbers are not reused after a delete.
    void identitiesKeepIncreasing();
    // Checks the unique and not-null keys on the tables the terminal writes.
    void keysRefuseWhatTheTerminalMustNotStore();
    // Queries that compare columns with literals of another type, each with its expected first
    // cell.
    void comparisonsFollowDeclaredTypes_data();
    // Runs one comparison row on the demo plant and compares the first cell as text.
    void comparisonsFollowDeclaredTypes();

    // Checks that the demo plant holds machines, work orders in every status, running jobs, a bill
    // of materials, stock and inspections for the plant day.
    void demoPlantHoldsAWorkingDay();
    // Checks that each stock ledger balance equals the running sum of receipts minus issues.
    void demoPlantLedgerBalancesAreRunningSums();
    // Checks that the demo plant is only written into an empty database.
    void demoPlantOnlyFillsAnEmptyDatabase();
    // Rows of creation times, each with the starts the open jobs must get.
    void demoPlantRunningJobsStartedBeforeItWasMade_data();
    // Makes a demo plant at a given time and checks that no open job starts after that time.
    void demoPlantRunningJobsStartedBeforeItWasMade();

    // Rows of builder statements, each with its expected count and result value.
    void terminalStatementsRun_data();
    // Runs one row's statements inside a transaction on the demo plant and checks the counts and
    // the result value.
    void terminalStatementsRun();

private:
    // Replaces the date and address placeholders in SQL text or in an expected value.
    static QString plant(QString text);
    // Returns the first cell of a query's first row, or a null QVariant when the query fails or
    // returns nothing.
    static QVariant single(Connection& c, const QString& sql);
    // Opens a file of the temporary directory on the embedded engine and reports whether it
    // worked.
    bool openFresh(Connection& c, const QString& name);

    // Holds every database file these tests make; all of them go when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    // Connection to the shared demo plant, read by many tests; terminalStatementsRun only changes
    // it inside transactions that are rolled back.
    Connection m_demo;
};

namespace {
// The demo plant's day: a Friday, so the dates around it stay in one month.
const QDate kToday(2024, 5, 10);
// The terminal address the demo plant is made for; demoPlantHoldsAWorkingDay expects it on machine
// P-01.
const QString kAddress = QStringLiteral("10.20.30.40");

// Lists the table names in the same ascending name order that the query in schemaIsCreatedOnce
// uses, so the two lists compare directly.
QStringList expectedTables()
{
    return {QStringLiteral("B_BIGADONG"), QStringLiteral("B_BOM"), QStringLiteral("B_CAR"), QStringLiteral("B_EMPLOYEE"),
            QStringLiteral("B_EQUIPMENT"), QStringLiteral("B_EQUIPMENT_TIME"), QStringLiteral("B_JAKUPJISI_MASTER"),
            QStringLiteral("B_JAKUPJISI_MASTER_SUB"), QStringLiteral("B_PROCESS"), QStringLiteral("B_PROCESSBAD"),
            QStringLiteral("B_PROCESSBAD1"), QStringLiteral("B_PRODUCT_MASTER"), QStringLiteral("B_PRODUCT_TYPE"), QStringLiteral("B_STD_CYCLE"),
            QStringLiteral("B_TESTLIST"), QStringLiteral("B_TESTLIST_TYPE"), QStringLiteral("M_MATERIAL_IPHA"),
            QStringLiteral("P_BADQTY"), QStringLiteral("P_BIGADONG"), QStringLiteral("P_LOT_GENEALOGY"),
            QStringLiteral("P_PRODUCT_IPGO"),
            QStringLiteral("P_PRODUCT_STORE"), QStringLiteral("P_SANGSAN_MASTER"), QStringLiteral("Q_CHOJUNGJONGTEST_RESULT"),
            QStringLiteral("Q_CHOJUNGJONGTEST_RESULT_SUB"), QStringLiteral("Q_CHOJUNGJONGTEST_STD"),
            QStringLiteral("Q_CHOJUNGJONGTEST_STD_SUB"), QStringLiteral("Q_MOLDTEST_RESULT"), QStringLiteral("S_DATAREPORT1"),
            QStringLiteral("S_PRODUCT_STORE")};
}

// Builds a failure message from the error, the statement as written and its SQLite translation, or
// the translation error when TsqlBridge cannot translate it. This shows whether a failure came
// from the translation or from the engine.
QString describe(const QueryResult& r, const QString& sql)
{
    const TsqlBridge::Translation t = TsqlBridge::translate(sql);
    return r.error.description + QStringLiteral("\n--- statement:") + sql + QStringLiteral("\n--- on SQLite:\n")
         + (t.ok ? t.sql : t.error);
}
} // namespace

// Each placeholder ends in a closing brace, so none is part of another and the order of the
// replacements does not matter. For example, "{T8}006" becomes the plant day as eight digits
// followed by 006, and {Y} and {TOMORROW} are the plant day moved by one day back or forward.
QString TestSchema::plant(QString text)
{
    text.replace(QStringLiteral("{T8}"), kToday.toString(QStringLiteral("yyyyMMdd")));
    text.replace(QStringLiteral("{Y8}"), kToday.addDays(-1).toString(QStringLiteral("yyyyMMdd")));
    text.replace(QStringLiteral("{T}"), kToday.toString(QStringLiteral("yyyy-MM-dd")));
    text.replace(QStringLiteral("{Y}"), kToday.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
    text.replace(QStringLiteral("{TOMORROW}"), kToday.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    text.replace(QStringLiteral("{IP}"), kAddress);
    return text;
}

// The SQL goes through plant first. A failed or empty query gives a null QVariant, and toInt reads
// that as 0, so a broken COUNT query fails a comparison instead of crashing.
QVariant TestSchema::single(Connection& c, const QString& sql)
{
    const QueryResult r = c.execute(plant(sql));
    if (!r.ok() || r.rows.isEmpty() || r.rows.first().isEmpty())
        return QVariant();
    return r.rows.first().first();
}

// An existing file is opened as it is and a missing one is created. Any schema work that opening
// does runs here. On failure the error description goes to the warning log and false is returned.
bool TestSchema::openFresh(Connection& c, const QString& name)
{
    ConnectionSettings settings;
    settings.engine = ConnectionSettings::Engine::Embedded;
    settings.embeddedFile = m_dir.filePath(name);
    DbError error;
    const bool ok = c.open(settings, &error);
    if (!ok)
        qWarning("%s", qPrintable(error.description));
    return ok;
}

// The Clock must be fixed before the plant is made: the demo plant's relative dates and start
// times are taken from it.
void TestSchema::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    DbError error;
    QVERIFY2(DemoPlant::ensure(m_dir.filePath(QStringLiteral("demo.sqlite")), kAddress, &error),
             qPrintable(error.description));
    QVERIFY(openFresh(m_demo, QStringLiteral("demo.sqlite")));
}

void TestSchema::cleanupTestCase()
{
    // The connection is released first, while the demo file still exists.
    m_demo.release();
    Clock::reset();
}

void TestSchema::schemaIsCreatedOnce()
{
    Connection c;
    QVERIFY(openFresh(c, QStringLiteral("schema.sqlite")));
    // The sqlite_sequence table is left out because SQLite makes it for AUTOINCREMENT tables and
    // it is not part of the schema.
    const QueryResult tables = c.execute(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY name"));
    QVERIFY2(tables.ok(), qPrintable(tables.error.description));
    QStringList names;
    for (const QVariantList& row : tables.rows)
        names << row.first().toString();
    QCOMPARE(names, expectedTables());

    // A second run, and a second opening, keep what is stored.
    QVERIFY(c.execute(QStringLiteral("INSERT INTO B_PROCESS (process_code, process_name) VALUES ('1000', '프레스')")).ok());
    // Running ensureEmbedded again on a filled file must succeed and must keep the inserted row.
    DbError error;
    QVERIFY2(Schema::ensureEmbedded(c, &error), qPrintable(error.description));
    c.release();
    // Reopening runs the open path's schema handling again on a file that already has the schema.
    QVERIFY(openFresh(c, QStringLiteral("schema.sqlite")));
    QCOMPARE(single(c, QStringLiteral("SELECT process_name FROM B_PROCESS WHERE process_code = '1000'")).toString(),
             QStringLiteral("프레스"));
    // A fresh file must end with as many indexes as the demo plant, so repeated runs neither skip
    // indexes nor add extra ones.
    QCOMPARE(single(c, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'")).toInt(),
             single(m_demo, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'")).toInt());
}

void TestSchema::olderFileGetsLaterTables()
{
    // A plant file made before the lot genealogy: its rows stay, the table and its indexes come.
    Connection c;
    // A new file first gets the full schema. The drop below makes it look like a file from before
    // the genealogy table.
    QVERIFY(openFresh(c, QStringLiteral("older.sqlite")));
    QVERIFY(c.execute(QStringLiteral("DROP TABLE P_LOT_GENEALOGY")).ok());
    QVERIFY(c.execute(QStringLiteral("INSERT INTO B_PROCESS (process_code, process_name) VALUES ('1000', '프레스')")).ok());
    c.release();
    QVERIFY(openFresh(c, QStringLiteral("older.sqlite")));
    // sqlite_master lists the table and each of its indexes under the table's name, so 6 means the
    // table plus five index entries.
    QCOMPARE(single(c, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE tbl_name = 'P_LOT_GENEALOGY'")).toInt(), 6);
    QCOMPARE(single(c, QStringLiteral("SELECT process_name FROM B_PROCESS")).toString(), QStringLiteral("프레스"));
    QCOMPARE(single(c, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'")).toInt(),
             single(m_demo, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'")).toInt());
}

// A database that lost one table and one index (a table dropped by hand) opens again: what
// is missing is created one by one, what is stored stays, and the error log names what was
// added.
void TestSchema::missingTablesAndIndexesAreAdded()
{
    QTemporaryDir data;
    AppPaths::setDataDir(data.path());
    Connection c;
    QVERIFY(openFresh(c, QStringLiteral("damaged.sqlite")));
    QVERIFY(c.execute(QStringLiteral("INSERT INTO B_PROCESS (process_code, process_name) VALUES ('1000', '프레스')")).ok());
    QVERIFY(c.execute(QStringLiteral("DROP TABLE B_JAKUPJISI_MASTER")).ok());
    QVERIFY(c.execute(QStringLiteral("DROP INDEX IX_P_BADQTY_last_date")).ok());
    // A unique index dropped and its key stored twice since: it cannot come back, and that
    // must not lock the terminal out.
    QVERIFY(c.execute(QStringLiteral("DROP INDEX UX_B_PROCESS_process_code")).ok());
    // This second row with code '1000' is accepted only because the unique index was dropped. It
    // makes the unique index impossible to rebuild on reopen.
    QVERIFY(c.execute(QStringLiteral("INSERT INTO B_PROCESS (process_code, process_name) VALUES ('1000', '중복')")).ok());
    c.release();

    // This reopen must succeed even though one unique index cannot be rebuilt.
    QVERIFY(openFresh(c, QStringLiteral("damaged.sqlite")));
    // 3 means the dropped table, the dropped index and the recreated table's own unique index all
    // exist again.
    QCOMPARE(single(c, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('B_JAKUPJISI_MASTER', "
                                      "'IX_P_BADQTY_last_date', 'UX_B_JAKUPJISI_MASTER_seq')")).toInt(), 3);
    // The ORDER BY rowid picks the row inserted first, so the original value must have survived
    // the repair.
    QCOMPARE(single(c, QStringLiteral("SELECT process_name FROM B_PROCESS ORDER BY rowid")).toString(), QStringLiteral("프레스"));
    // An unreadable or missing log gives an empty text, and the checks below then fail and print
    // it.
    const QString log = QString::fromUtf8([&] {
        QFile f(AppPaths::errorLogFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    QVERIFY2(log.contains(QStringLiteral("B_JAKUPJISI_MASTER")) && log.contains(QStringLiteral("IX_P_BADQTY_last_date")),
             qPrintable(log));
    // The log must name the unique index that could not be rebuilt.
    QVERIFY2(log.contains(QStringLiteral("색인을 만들 수 없습니다: UX_B_PROCESS_process_code")), qPrintable(log));
    // The repaired file must carry the terminal's application id and the current schema version.
    QCOMPARE(single(c, QStringLiteral("PRAGMA application_id")).toInt(), Schema::kApplicationId);
    QCOMPARE(single(c, QStringLiteral("PRAGMA user_version")).toInt(), Schema::kSchemaVersion);
    AppPaths::setDataDir(QString());
}

void TestSchema::unfitFilesAreRefused_data()
{
    QTest::addColumn<QString>("setup");  // sqlite3 statements making the file; empty: in memory
    QTest::addColumn<QString>("message");
    QTest::newRow("another program's database") << "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT);"
                                                << "단말기의 데이터베이스가 아닙니다";
    QTest::newRow("another program's mark") << "PRAGMA application_id = 1234;" << "단말기의 데이터베이스가 아닙니다";
    QTest::newRow("newer schema") << "PRAGMA application_id = " + QString::number(Schema::kApplicationId)
                                         + "; PRAGMA user_version = 99; CREATE TABLE B_PROCESS (x);"
                                  << "더 새로운 프로그램";
    // An empty setup leaves the file as ":memory:", and opening that must fail with an error that
    // mentions WAL.
    QTest::newRow("no write-ahead log (in memory)") << "" << "WAL";
}

// Files the terminal must not use are refused with a clear message and left as they were:
// no table of the terminal is added to another program's database.
void TestSchema::unfitFilesAreRefused()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QString file = QStringLiteral(":memory:");
    if (!setup.isEmpty()) {
        // The file name uses the character code of the tag's first letter. Two tags start with the
        // same letter, so they share a file, and the remove below clears the earlier row's file.
        file = m_dir.filePath(QStringLiteral("unfit-") + QString::number(QTest::currentDataTag()[0]) + QStringLiteral(".sqlite"));
        QFile::remove(file);
        QProcess sqlite;
        // The sqlite3 command-line shell builds the file outside the terminal's code, so the file
        // carries no schema of the terminal.
        sqlite.start(QStringLiteral("sqlite3"), {file, setup});
        QVERIFY(sqlite.waitForFinished() && sqlite.exitCode() == 0);
    }
    // A missing file, as with ":memory:", reads as empty bytes.
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Connection c;
    ConnectionSettings settings;
    settings.engine = ConnectionSettings::Engine::Embedded;
    settings.embeddedFile = file;
    DbError error;
    // Opening must fail, and the error must contain the row's message fragment.
    QVERIFY(!c.open(settings, &error));
    QVERIFY2(error.description.contains(message), qPrintable(error.description));
    if (!setup.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // An identical byte content proves that the refused open neither added tables nor changed
        // any mark.
        QCOMPARE(f.readAll(), before);
    }
}

void TestSchema::identitiesKeepIncreasing()
{
    // The ledger's balance rule takes the greatest idx of a date as the latest row: a deleted
    // row's number must never come back.
    Connection c;
    QVERIFY(openFresh(c, QStringLiteral("identity.sqlite")));
    const QString insert = QStringLiteral(
        "INSERT INTO P_PRODUCT_STORE (PRODUCT_CODE, IPGO_SU, JEGO_SU, REG_DATE) VALUES ('FG-1', 10, 10, '2024-05-10')");
    // Two inserts give idx 1 and 2. After idx 2 is deleted, the next insert must get 3, not reuse
    // 2.
    QVERIFY(c.execute(insert).ok());
    QVERIFY(c.execute(insert).ok());
    QVERIFY(c.execute(QStringLiteral("DELETE FROM P_PRODUCT_STORE WHERE idx = 2")).ok());
    QVERIFY(c.execute(insert).ok());
    QCOMPARE(single(c, QStringLiteral("SELECT MAX(idx) FROM P_PRODUCT_STORE")).toInt(), 3);
}

void TestSchema::keysRefuseWhatTheTerminalMustNotStore()
{
    Connection c;
    QVERIFY(openFresh(c, QStringLiteral("keys.sqlite")));
    // The print work table's idx is written by the terminal: no number is made up for it,
    // and a second ticket row 1 waits for the first print to be removed.
    QVERIFY(!c.execute(QStringLiteral("INSERT INTO S_DATAREPORT1 (Process_name) VALUES ('프레스')")).ok());
    QVERIFY(c.execute(QStringLiteral("INSERT INTO S_DATAREPORT1 (idx, Process_name) VALUES ('1', '프레스')")).ok());
    // A second row with the same idx must be refused.
    QVERIFY(!c.execute(QStringLiteral("INSERT INTO S_DATAREPORT1 (idx, Process_name) VALUES ('1', '용접')")).ok());
    // The refused insert must leave the first row unchanged.
    QCOMPARE(single(c, QStringLiteral("SELECT Process_name FROM S_DATAREPORT1 WHERE idx = '1'")).toString(),
             QStringLiteral("프레스"));
    // A failed numbering query leaves an empty production-result number: the start must fail.
    QVERIFY(!c.execute(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Op_Seq, Op_Seq_sub) VALUES ('', '001')")).ok());
    QVERIFY(c.execute(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Op_Seq, Op_Seq_sub) VALUES ('20240510001', '20240510001001')")).ok());
    // The same Op_Seq and Op_Seq_sub pair may be stored only once.
    QVERIFY(!c.execute(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Op_Seq, Op_Seq_sub) VALUES ('20240510001', '20240510001001')")).ok());
    // Codes are keys whatever their letter case, as on the server.
    QVERIFY(c.execute(QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code) VALUES ('FG-1001')")).ok());
    // 'fg-1001' must count as the same key as 'FG-1001', so it is refused.
    QVERIFY(!c.execute(QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code) VALUES ('fg-1001')")).ok());
    // One defect row per production result and defect code.
    const QString defect = QStringLiteral(
        "INSERT INTO P_BADQTY (Op_seq_sub, ProcessBad_code, Bad_Qty) VALUES ('20240510001001', 'B01', 2)");
    QVERIFY(c.execute(defect).ok());
    // The second identical insert must be refused by the key on result and defect code.
    QVERIFY(!c.execute(defect).ok());
}

void TestSchema::comparisonsFollowDeclaredTypes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // Step orders are numbers: '10' compared as text would put steps 2 to 5 after it.
    QTest::newRow("step order against a quoted number")
        << "SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB WHERE Jakup_Sun < '10'" << "19";
    QTest::newRow("status text against a bare number")
        << "SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB WHERE end_yn <> 3" << "13";
    QTest::newRow("use flag against a bare number")
        << "SELECT COUNT(*) FROM B_PRODUCT_MASTER WHERE use_yn = 1" << "11";
    QTest::newRow("mold values against quoted numbers")
        << "SELECT COUNT(*) FROM Q_MOLDTEST_RESULT WHERE cylinder1 = '230' AND time_s_ju = '4.5'" << "1";
    QTest::newRow("quoted quantity stored as a number")
        << "SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE JisiQty > '99' AND Min >= '100'" << "2";
    QTest::newRow("code ignores letter case and trailing blanks")
        << "SELECT product_name FROM B_PRODUCT_MASTER WHERE product_code = 'fg-1001  '" << "리어 범퍼 빔 ASSY";
    QTest::newRow("join of codes ignores letter case")
        << "SELECT COUNT(*) FROM B_EQUIPMENT E JOIN B_JAKUPJISI_MASTER J ON lower(E.equipment_code) = J.equipment_code"
        << "6";
    QTest::newRow("dates compare as text")
        << "SELECT COUNT(*) FROM S_PRODUCT_STORE WHERE reg_date <= '{T}'" << "20";
}

void TestSchema::comparisonsFollowDeclaredTypes()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    const QueryResult r = m_demo.execute(plant(sql));
    QVERIFY2(r.ok(), qPrintable(describe(r, sql)));
    QVERIFY(!r.rows.isEmpty());
    QCOMPARE(r.rows.first().first().toString(), expected);
}

void TestSchema::demoPlantHoldsAWorkingDay()
{
    QCOMPARE(single(m_demo, QStringLiteral("SELECT equipment_code FROM B_EQUIPMENT WHERE ipaddress = '{IP}'")).toString(),
             QStringLiteral("P-01"));
    QCOMPARE(single(m_demo, QStringLiteral("SELECT process_name FROM B_PROCESS WHERE process_code = '1000'")).toString(),
             QStringLiteral("프레스"));
    QVERIFY(single(m_demo, QStringLiteral("SELECT COUNT(*) FROM B_PROCESS")).toInt() >= 5);
    // Each status 1, 2 and 3 must have at least one step dated the plant day; the failure message
    // names the status.
    for (const char* status : {"1", "2", "3"}) {
        QVERIFY2(single(m_demo, QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB WHERE jisi_date = '{T}' AND end_yn = '%1'")
                                    .arg(QLatin1String(status)))
                         .toInt() > 0,
                 status);
    }
    // Every running step has its production result, keyed as job start keys it.
    const QueryResult running = m_demo.execute(plant(QStringLiteral(
        "SELECT S.Seq, S.seq_SUB, S.jisi_date, S.equipment_code, P.Prod_no, P.Op_Seq, P.Op_Seq_sub, P.Equipment_Code "
        "FROM B_JAKUPJISI_MASTER_SUB S LEFT JOIN P_SANGSAN_MASTER P ON P.Seq = S.seq_SUB WHERE S.end_yn = '2'")));
    // The LEFT JOIN keeps running steps that have no result. The checks below then fail for them,
    // because their result columns are empty.
    QVERIFY(running.ok());
    QVERIFY(!running.rows.isEmpty());
    for (const QVariantList& row : running.rows) {
        const QString opSeq = row.at(5).toString();
        // The production result's Prod_no must equal the step's work-order key, Seq.
        QCOMPARE(row.at(4).toString(), row.at(0).toString());
        // An Op_Seq of 11 characters is the eight-digit date plus a three-digit counter, for
        // example "{T8}006".
        QCOMPARE(opSeq.size(), 11);
        QVERIFY(opSeq.startsWith(row.at(2).toString().remove(QLatin1Char('-'))));
        // A result's first sub-number is its Op_Seq followed by "001".
        QCOMPARE(row.at(6).toString(), opSeq + QStringLiteral("001"));
        QCOMPARE(row.at(7).toString(), row.at(3).toString());
    }
    // The terminal's machine has a running job whose work order is today's.
    QCOMPARE(single(m_demo, QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER P JOIN B_EQUIPMENT E ON E.equipment_code = P.Equipment_Code "
                                           "WHERE E.ipaddress = '{IP}' AND P.Edate = '' AND P.JISI_DATE = '{T}'"))
                 .toInt(),
             1);
    // Each work order's last step yields the finished product.
    QCOMPARE(single(m_demo, QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB S WHERE S.Wan_Yn = '완' AND S.Jakup_Sun = "
                                           "(SELECT MAX(L.Jakup_Sun) FROM B_JAKUPJISI_MASTER_SUB L WHERE L.Seq = S.Seq)"))
                 .toInt(),
             single(m_demo, QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER")).toInt());
    // The bill of materials reaches two levels below a finished product.
    QCOMPARE(single(m_demo, QStringLiteral("SELECT COUNT(*) FROM B_BOM HI JOIN B_BOM MID ON MID.high_bom_code = HI.bom_code "
                                           "JOIN B_BOM LO ON LO.high_bom_code = MID.bom_code JOIN B_PRODUCT_MASTER PM "
                                           "ON PM.product_code = HI.product_code WHERE PM.type = '완제품'"))
                 .toInt()
                 > 0,
             true);
    // A lot dated tomorrow exists, and its stock is not yet there today.
    QCOMPARE(single(m_demo, QStringLiteral("SELECT COUNT(*) FROM S_PRODUCT_STORE WHERE reg_date = '{TOMORROW}'")).toInt(), 1);
    // There must be at least one inspection standard with reg_yn '1'.
    QCOMPARE(single(m_demo, QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_STD WHERE reg_yn = '1'")).toInt() > 0, true);
    QCOMPARE(single(m_demo, QStringLiteral("SELECT COUNT(*) FROM Q_MOLDTEST_RESULT")).toInt(), 1);
}

void TestSchema::demoPlantLedgerBalancesAreRunningSums()
{
    // The statement uses ISNULL, a server function, so the query also tests the bridge. For each
    // row the sub-select sums receipts minus issues over earlier dates, plus rows of the same date
    // with idx up to its own; the result must equal the stored JEGO_SU.
    const QueryResult r = m_demo.execute(QStringLiteral(
        "SELECT A.idx, A.JEGO_SU, (SELECT SUM(ISNULL(B.IPGO_SU, 0) - ISNULL(B.CULGO_SU, 0)) FROM P_PRODUCT_STORE B "
        "WHERE B.PRODUCT_CODE = A.PRODUCT_CODE AND (B.REG_DATE < A.REG_DATE OR (B.REG_DATE = A.REG_DATE AND B.idx <= A.idx))) "
        "FROM P_PRODUCT_STORE A"));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    // At least four ledger rows are needed, so the check has something to compare.
    QVERIFY(r.rows.size() >= 4);
    // The failure message names the idx of the row that does not balance.
    for (const QVariantList& row : r.rows)
        QVERIFY2(row.at(1).toDouble() == row.at(2).toDouble(), qPrintable(row.at(0).toString()));
}

void TestSchema::demoPlantOnlyFillsAnEmptyDatabase()
{
    DbError error;
    // create on a database that already holds data must return false and set an error.
    QVERIFY(!DemoPlant::create(m_demo, kAddress, kToday, &error));
    QVERIFY(error.isError());
    // ensure() leaves an existing file alone.
    const int orders = single(m_demo, QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER")).toInt();
    // ensure on an existing file still succeeds but must not add rows; the work-order count stays
    // the same.
    QVERIFY(DemoPlant::ensure(m_dir.filePath(QStringLiteral("demo.sqlite")), kAddress, &error));
    QCOMPARE(single(m_demo, QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER")).toInt(), orders);
}

void TestSchema::demoPlantRunningJobsStartedBeforeItWasMade_data()
{
    QTest::addColumn<QDateTime>("madeAt");
    QTest::addColumn<QStringList>("starts");  // the welding job's, then the press job's
    const QDate day = kToday;
    const QString d = day.toString(QStringLiteral("yyyy-MM-dd"));
    const QString before = day.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    QTest::newRow("mid-morning: the fixed times") << QDateTime(day, QTime(10, 0)) << QStringList{d + " 08:30", d + " 09:10"};
    QTest::newRow("early morning") << QDateTime(day, QTime(7, 0)) << QStringList{d + " 06:20", d + " 06:40"};
    QTest::newRow("just before the press start") << QDateTime(day, QTime(9, 15)) << QStringList{d + " 08:30", d + " 08:55"};
    QTest::newRow("after midnight") << QDateTime(day, QTime(0, 10)) << QStringList{before + " 23:30", before + " 23:50"};
}

void TestSchema::demoPlantRunningJobsStartedBeforeItWasMade()
{
    QFETCH(QDateTime, madeAt);
    QFETCH(QStringList, starts);
    // The file is made with the Clock at madeAt. The Clock then returns to 10:00 on the plant day,
    // so the open and any later test see the usual time.
    Clock::setFixed(madeAt);
    const QString file = m_dir.filePath(QStringLiteral("made-%1.sqlite").arg(QTest::currentDataTag()));
    DbError error;
    QVERIFY2(DemoPlant::ensure(file, kAddress, &error), qPrintable(error.description));
    Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    Connection c;
    QVERIFY(openFresh(c, QFileInfo(file).fileName()));
    // The query takes open jobs that started on or after the day before. The Op_Seq_sub order puts
    // the welding job before the press job, matching the order of the expected list.
    const QueryResult r = c.execute(QStringLiteral(
        "SELECT Sdate || ' ' || Stime, Last_date || Last_time FROM P_SANGSAN_MASTER WHERE Edate = '' AND Sdate >= '%1' "
        "ORDER BY Op_Seq_sub")
                                        .arg(kToday.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"))));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    QStringList got;
    for (const QVariantList& row : r.rows) {
        // Running jobs of the plant's day only: yesterday's 16:00 job is another day's.
        if (row.at(0).toString().endsWith(QLatin1String("16:00")))
            continue;
        got << row.at(0).toString();
        // The row's last change is its start.
        QCOMPARE(row.at(1).toString(), QString(row.at(0).toString()).remove(QLatin1Char(' ')).remove(QLatin1Char(':'))
                                           + QStringLiteral("00"));
    }
    // The starts come from the data rows. At 10:00 the fixed 08:30 and 09:10 are kept. Earlier
    // creation times pull the starts before them, and at 00:10 they move to the day before at
    // 23:30 and 23:50.
    QCOMPARE(got, starts);
    // Never later than the plant's making, so no elapsed time is negative.
    for (const QString& start : std::as_const(got))
        QVERIFY(QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd HH:mm")) <= madeAt);
}

// Every statement the terminal issues, as it writes it, with values of the demo plant. Each
// case runs in a transaction that is rolled back, so all start from the same plant. `rows` is
// the row count of a query or the rows a change touched (-1: not checked, -2: the last
// statement must be refused, as the server refuses it); `value` is the
// first cell of the last query (the case's own, or `check` run afterwards).
void TestSchema::terminalStatementsRun_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("value");

    const QString T = QStringLiteral("{T}");
    const QString T8 = QStringLiteral("{T8}");
    // check and value default to empty, and an empty one is skipped in terminalStatementsRun.
    const auto add = [](const char* name, const QStringList& statements, int rows, const QString& check = QString(),
                        const QString& value = QString()) {
        QTest::newRow(name) << statements << rows << check << value;
    };

    // Uses the server's own convert and getdate calls, so this row shows that they translate and
    // return one row.
    add("server clock", {QStringLiteral(R"(
select convert(char(10),getdate(),120) As SDATE,
convert(char(8),getdate(),114) as STIME)")}, 1);

    // Work-order overview, step list, job start and cancel, through the screens' builders.
    add("overview list", {WorkOrderSql::overviewList(T)}, 5);
    add("step list", {WorkOrderSql::stepList(T, T8 + QStringLiteral("001001"))}, 7);
    // With step 3 asked about, the earlier step still open must be reported as 2.
    add("earlier steps not finished", {WorkOrderSql::earlierOpenStep(T8 + QStringLiteral("001001"), QStringLiteral("3"))},
        1, QString(), QStringLiteral("2"));
    // The plant day already has results up to 005, so the next number is 006.
    add("next production-result number", {WorkOrderSql::nextResultNumber(T8)}, 1, QString(), T8 + QStringLiteral("006"));
    // A day without any result starts its numbering at 001.
    add("first production-result number of a day", {WorkOrderSql::nextResultNumber(QStringLiteral("20240601"))}, 1,
        QString(), QStringLiteral("20240601001"));
    WorkOrderSql::ResultStart start;
    start.workOrderKey = T8 + QStringLiteral("003001");
    start.stepKey = T8 + QStringLiteral("003001001");
    start.opSeq = T8 + QStringLiteral("006");
    start.opSeqSub = T8 + QStringLiteral("006001");
    start.processCode = QStringLiteral("1000");
    start.equipmentCode = QStringLiteral("P-01");
    start.productCode = QStringLiteral("FG-1003");
    start.orderQty = QStringLiteral("100");
    start.today = T;
    start.stime = QStringLiteral("10:00");
    start.jisiDate = T;
    start.employeeSu = QStringLiteral("1");
    start.lastTime = QStringLiteral("100000");
    // The check adds 1 to JisiQty. It gets 101 from an order quantity of "100" only if the
    // quantity is used as a number.
    add("job start", {WorkOrderSql::insertProductionResult(start), WorkOrderSql::markStepRunning(start.stepKey)}, 1,
        QStringLiteral("SELECT JisiQty + 1 FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '{T8}006001' AND Equipment_Code = 'P-01'"),
        QStringLiteral("101"));
    add("step status", {WorkOrderSql::stepStatus(T8 + QStringLiteral("002001001"))}, 1, QString(), QStringLiteral("2"));
    add("step machine", {WorkOrderSql::stepEquipment(T8 + QStringLiteral("001001001"))}, 1);
    add("running step's production result", {WorkOrderSql::runningResultKey(T8 + QStringLiteral("002001001"))}, 1,
        QString(), T8 + QStringLiteral("005001"));
    // Cancelling the third step of the third work order must touch one row.
    add("cancel a step", {WorkOrderSql::cancelStep(T8 + QStringLiteral("003001002"), T8 + QStringLiteral("003001"))}, 1);

    // Work-order registration.
    add("registration products", {WorkOrderSql::products(QStringLiteral("1000"), QStringLiteral("P-01"))}, 3);
    // The plant day already has work orders up to 004, so the next number is 005.
    add("next work-order number", {WorkOrderSql::nextWorkOrderNumber(T8)}, 1, QString(), T8 + QStringLiteral("005"));
    WorkOrderSql::Registration order;
    order.number = T8 + QStringLiteral("005");
    order.processCode = QStringLiteral("1000");
    order.today = T;
    order.equipmentCode = QStringLiteral("P-01");
    order.productCode = QStringLiteral("SF-2003");
    order.pumbun = QStringLiteral("64101-NR210");
    order.lastTime = QStringLiteral("100000");
    // The new work order's seq is its number followed by "001".
    add("register a work order", {WorkOrderSql::insertWorkOrder(order)}, 1,
        QStringLiteral("SELECT seq FROM B_JAKUPJISI_MASTER WHERE prod_no = '{T8}005'"), T8 + QStringLiteral("005001"));
    add("terminal's machine", {WorkOrderSql::terminalEquipment(kAddress)}, 1);
    add("process name", {WorkOrderSql::processName(QStringLiteral("1000"))}, 1);
    add("machine name", {WorkOrderSql::equipmentName(QStringLiteral("P-01"))}, 1);

    // Production result screen.
    const QString running = T8 + QStringLiteral("005001");
    // The running result 005001 belongs to the first step of the second work order; that step key
    // is the expected first cell.
    add("load the running job", {ProductionSql::runningJob(running, kToday)}, 1, QString(), T8 + QStringLiteral("002001001"));
    add("number of workers", {ProductionSql::workerCount(2, running)}, 1);
    // Setting the good quantity to 150 must be stored and read back as 150.
    add("good quantity", {ProductionSql::goodQuantity(150, running)}, 1,
        QStringLiteral("SELECT Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '{T8}005001'"), QStringLiteral("150"));
    ProductionSql::JobEnd job;
    job.stepKey = T8 + QStringLiteral("002001001");
    job.opSeqSub = running;
    job.workOrderKey = T8 + QStringLiteral("002001");
    job.productCode = QStringLiteral("FG-1002");
    job.good = 195;
    job.defect = 5;
    job.workers = 1;
    job.minutes = 115;
    job.employeeNo = QStringLiteral("E1002");
    job.orderNo = QStringLiteral("SO-1002");
    job.orderLine = QStringLiteral("2");
    job.startDate = T;
    job.startTime = QStringLiteral("09:10");
    job.now = QDateTime(kToday, QTime(11, 5));
    // The step's Qty plus Bad_Qty must be the job's 195 good plus 5 defects, that is 200.
    add("job end, step", {ProductionSql::stepFinish(job)}, 1,
        QStringLiteral("SELECT Qty + Bad_Qty FROM B_JAKUPJISI_MASTER_SUB WHERE seq_SUB = '{T8}002001001'"), QStringLiteral("200"));
    add("job end, work order", {ProductionSql::workOrderFinish(job)}, 1);
    // The result's Min must hold the job's 115 minutes. The check adds 5 to get 120.
    add("job end, production result", {ProductionSql::resultFinish(job)}, 1,
        QStringLiteral("SELECT Min + 5 FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '{T8}005001'"), QStringLiteral("120"));

    // Material grid.
    add("bill of materials", {ProductionSql::bomComponents(QStringLiteral("FG-1001"))}, 4);

    // Job completion: receipt and stock. The receipt takes its number from the production result.
    ProductionSql::JobEnd receipt = job;
    receipt.opSeqSub = T8 + QStringLiteral("006001");
    receipt.good = 150;
    add("mark the result's lot", {ProductionSql::lotMark(running)}, 1);
    add("link the sales order", {ProductionSql::salesOrderLink(job.orderNo, job.orderLine, running)}, 1);
    add("product receipt", {ProductionSql::productReceipt(receipt)}, 1);
    // ledgerRaise raises balances dated after the plant day by 150 for FG-1002; the check reads
    // the balance of the ledger row dated tomorrow.
    const QString raiseLater = ProductionSql::ledgerRaise(150, QStringLiteral("FG-1002"), kToday);
    // Builds a ledger insert for another product and quantity. The rows stay keyed by the
    // receipt's 006001, so the newest query can find them.
    const auto ledgerInsert = [receipt](const char* product, qint64 good) {
        ProductionSql::JobEnd j = receipt;
        j.productCode = QString::fromLatin1(product);
        j.good = good;
        return ProductionSql::ledgerInsert(j);
    };
    const QString newest = QStringLiteral("SELECT JEGO_SU FROM P_PRODUCT_STORE WHERE IPGO_NO_SUB = '{T8}006001'");
    add("raise later balances", {raiseLater}, 1,
        QStringLiteral("SELECT JEGO_SU FROM P_PRODUCT_STORE WHERE REG_DATE = '{TOMORROW}'"), QStringLiteral("200"));
    add("ledger receipt on the latest balance", {ledgerInsert("FG-1001", 40)}, 1, newest, QStringLiteral("390"));
    // With the raise run first, the inserted row's balance must build on the last balance up to
    // the plant day, not on tomorrow's row.
    add("ledger receipt before a later row", {raiseLater, ledgerInsert("FG-1002", 150)}, 1, newest, QStringLiteral("230"));
    add("first ledger receipt of a product", {ledgerInsert("FG-1003", 40)}, 1, newest, QStringLiteral("40"));
    // A product without any ledger row gives an insert that touches no row.
    add("ledger receipt of an unknown product", {ledgerInsert("XX-0000", 40)}, 0);
    ProductionSql::JobEnd final = job;
    final.finishedFlag = ProductionSql::FinishedProduct;
    // On the final process, ending the job must also write one finished-product receipt keyed by
    // the result.
    add("whole job end on the final process", ProductionSql::jobEndStatements(final), 1,
        QStringLiteral("SELECT COUNT(*) FROM P_PRODUCT_IPGO WHERE ipgo_no_sub = '{T8}005001'"), QStringLiteral("1"));

    // Defect entry.
    const QDateTime entryTime(kToday, QTime(10, 0));
    add("defect list", {DefectSql::list(running, QStringLiteral("1000"), QStringLiteral("SF-2003"))}, 4);
    DefectSql::Row defect;
    defect.opSeqSub = running;
    defect.processCode = QStringLiteral("1000");
    defect.productCode = QStringLiteral("SF-2003");
    defect.equipmentCode = QStringLiteral("P-01");
    defect.defectCode = QStringLiteral("B04");
    defect.quantity = 2;
    defect.now = entryTime;
    const QString defectInsert = DefectSql::insert(defect);
    add("defect insert", {defectInsert}, 1);
    // The second identical insert must be refused, as the defect key tested in
    // keysRefuseWhatTheTerminalMustNotStore refuses it.
    add("defect insert twice", {defectInsert, defectInsert}, -2);
    defect.defectCode = QStringLiteral("B02");
    defect.quantity = 5;
    add("defect update", {DefectSql::update(defect)}, 1);
    add("defect delete", {DefectSql::remove(running, QStringLiteral("B02"))}, 1);
    // Deleting a defect code that has no row for this result must affect 0 rows, not fail.
    add("defect delete of nothing", {DefectSql::remove(running, QStringLiteral("B03"))}, 0);
    add("defect total", {DefectSql::total(7, running)}, 1);

    // Downtime entry.
    add("downtime list", {DowntimeSql::list(running, QStringLiteral("SF-2003"))}, 7);
    DowntimeSql::Row stop;
    stop.opSeqSub = running;
    stop.downtimeCode = QStringLiteral("D02");
    stop.workers = 1;
    stop.minutes = 15;
    stop.equipmentCode = QStringLiteral("P-01");
    stop.now = entryTime;
    // The 15 minutes entered are doubled by the check to 30, which shows Min is stored as a
    // number.
    add("downtime insert", {DowntimeSql::insert(stop)},
        1, QStringLiteral("SELECT Min * 2 FROM P_BIGADONG WHERE op_seq_sub = '{T8}005001' AND bigadong_code = 'D02'"),
        QStringLiteral("30"));
    stop.downtimeCode = QStringLiteral("D03");
    stop.minutes = 20;
    add("downtime update", {DowntimeSql::update(stop)}, 1);
    add("downtime delete", {DowntimeSql::remove(running, QStringLiteral("D03"))}, 1);

    // Lot selection.
    add("lot list, a lot of tomorrow left out", {LotSql::list(QStringLiteral("RM-3001"), kToday)}, 2);
    add("lot list, a used-up lot left out", {LotSql::list(QStringLiteral("RM-3002"), kToday)}, 1);
    // An unknown product gives an empty list, not an error.
    add("lot list, product not in use", {LotSql::list(QStringLiteral("RM-3099"), kToday)}, 0);
    add("lot lookup, materials",
        {LotSql::lookup(LotSql::Store::Materials, QStringLiteral("RM-3001"), QStringLiteral("{Y8}-M3001-02"), kToday)}, 1);
    add("lot lookup, pressed parts",
        {LotSql::lookup(LotSql::Store::Materials, QStringLiteral("SF-2003"), QStringLiteral("{Y8}/1000"), kToday)}, 1);
    // A lookup that finds no finished-goods lot returns 0 rows.
    add("lot lookup, finished goods",
        {LotSql::lookup(LotSql::Store::FinishedGoods, QStringLiteral("FG-1001"), QStringLiteral("0"), kToday)}, 0);

    // Worker entry.
    add("worker search by name", {ProductionSql::employeeSearch(QStringLiteral("민"), QString())}, 2);
    // The number is written in lower case, so the employee search must ignore letter case.
    add("worker search by name and number", {ProductionSql::employeeSearch(QStringLiteral("민"), QStringLiteral("e1008"))}, 1,
        QString(), QStringLiteral("8"));
    add("worker save", {ProductionSql::employeeUpdate(QStringLiteral("E1005"), running)}, 1);

    // Production results list.
    add("results list", {ReportSql::productionResults(T, kAddress)}, 5);
    // Filtering by process 1000 leaves 3 of the 5 results.
    add("results list of one process", {ReportSql::productionResults(T, kAddress, QStringLiteral("1000"))}, 3);
    add("process buttons of this terminal", {ReportSql::terminalProcesses(T, kAddress)}, 1, QString(),
        QStringLiteral("1000"));

    // Box label.
    add("label product data", {PrintoutSql::labelProduct(QStringLiteral("SF-2001"))}, 1, QString(),
        QStringLiteral("리어 범퍼 빔 (프레스)"));

    // Printed move ticket.
    add("ticket completion check", {PrintoutSql::completionCheck(T8 + QStringLiteral("002001"))}, 1, QString(),
        QStringLiteral("298"));
    add("ticket lot", {PrintoutSql::resultLot(T8 + QStringLiteral("002001"))}, 1, QString(), QStringLiteral("0"));
    const PrintoutSql::TicketRow ticket{QStringLiteral("프레스"), QStringLiteral("가온"), QStringLiteral("298"),
                                        kToday.toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("SF-2001"),
                                        QStringLiteral("86631-GA110"), QStringLiteral("리어 범퍼 빔 (프레스)"),
                                        QStringLiteral("김민준"), QString(), T8 + QStringLiteral("002001")};
    const QString ticketInsert = PrintoutSql::ticketInsert(1, ticket, QStringLiteral("0"));
    const QString ticketUpdate = PrintoutSql::ticketUpdate(1, ticket, QStringLiteral("0"));
    add("ticket left copy", {ticketInsert}, 1);
    // The update rewrites the row the insert made, so only 1 row is affected.
    add("ticket right copy", {ticketInsert, ticketUpdate}, 1);
    add("ticket report data", {ticketInsert, ticketUpdate, PrintoutSql::ticketData()}, 1, QString(), QStringLiteral("프레스"));
    // Emptying the work table after one insert removes that one row.
    add("ticket table emptied", {ticketInsert, PrintoutSql::emptyWorkTable()}, 1);

    // Defect and downtime lists.
    add("defect list of the day", {ReportSql::defects(T)}, 2);
    add("defect list of one process", {ReportSql::defects(T, QStringLiteral("2000"))}, 0);
    add("downtime list of the day", {ReportSql::downtime(T)}, 2);
    add("downtime list of one process", {ReportSql::downtime(T, QStringLiteral("1000"))}, 2);
    add("process buttons of the plant", {ReportSql::plantProcesses(T)}, 1);

    // Initial, middle and final inspection, through the screen's builders.
    QualitySql::InspectionKey inspection{QStringLiteral("SF-2001"), T8 + QStringLiteral("001001001"),
                                         QStringLiteral("QS-2001-B"), 1};
    // The load returns 5 rows, and the first cell is the standard's first item.
    add("inspection load", {QualitySql::inspectionLoad(inspection, T)}, 5, QString(), QStringLiteral("QS-2001-B-01"));
    add("inspection product", {QualitySql::productInfo(QStringLiteral("SF-2001"))}, 1);
    add("inspector list", {QualitySql::inspectorList()}, 8);
    add("next inspection number", {QualitySql::nextInspectionNumber(kToday.toString(QStringLiteral("yyyy-MM-dd")))}, 1, QString(), T8 + QStringLiteral("001"));
    QualitySql::InspectionHeader header;
    header.key = inspection;
    header.completion = QStringLiteral("1");
    header.result = QStringLiteral("1");
    header.quantity = QStringLiteral("12.5");
    header.passQuantity = QStringLiteral("12.5");
    header.badQuantity = QStringLiteral("0");
    header.testerId = QStringLiteral("E1003");
    header.testDate = T;
    header.number = T8 + QStringLiteral("001");
    header.today = T;
    header.now = QStringLiteral("100000");
    QualitySql::InspectionItem item;
    item.numSub = QStringLiteral("QS-2001-B-02");
    item.x = {QStringLiteral("1200.2"), QStringLiteral("1199.9"), QStringLiteral("1200.4")};
    item.check = QStringLiteral("OK");
    item.verdict = QStringLiteral("합격");
    // With false as the last argument the builder makes the statements that add a new inspection.
    // The insert, update and delete rows below each run these first.
    const QStringList inserted = QualitySql::inspectionSave(header, {item}, false);
    const QString inspectionCount = QualitySql::inspectionCount(inspection);
    // On the demo plant this key has no inspection yet.
    add("inspection count", {inspectionCount}, 1, QString(), QStringLiteral("0"));
    add("inspection insert", inserted, 1, inspectionCount, QStringLiteral("1"));
    QualitySql::InspectionHeader failed = header;
    failed.result = QStringLiteral("0");
    failed.passQuantity = QStringLiteral("0");
    failed.badQuantity = QStringLiteral("12.5");
    failed.now = QStringLiteral("101000");
    QualitySql::InspectionItem remeasured = item;
    remeasured.x[0] = QStringLiteral("1201.5");
    remeasured.verdict = QStringLiteral("불합격");
    // Saving again with true must update in place. The check doubles the 12.5 bad quantity and
    // expects 25.
    add("inspection update", inserted + QualitySql::inspectionSave(failed, {remeasured}, true), 1,
        QStringLiteral("SELECT process_bad_su * 2 FROM Q_CHOJUNGJONGTEST_RESULT WHERE seq = '{T8}001001001'"),
        QStringLiteral("25"));
    // Deleting after the insert must leave no items for the step.
    add("inspection delete", inserted + QualitySql::inspectionDelete(inspection), 1,
        QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq = '{T8}001001001'"), QStringLiteral("0"));

    // Mold test conditions.
    add("mold test load", {QualitySql::moldLoad(T8 + QStringLiteral("002001001"))}, 1, QString(), QStringLiteral("230"));
    add("mold test count", {QualitySql::moldCount(T8 + QStringLiteral("002001001"), T)}, 1, QString(), QStringLiteral("1"));
    const QStringList& moldColumns = QualitySql::moldColumns();
    QualitySql::MoldSheet mold{T8 + QStringLiteral("003001001"), QStringLiteral("FG-1003"), T, {}};
    // Every column whose index divides by 3 stays empty. The others get the index followed by
    // ".5". The check doubles sacul1 and expects 3, so it reads a stored 1.5.
    for (int i = 0; i < moldColumns.size(); ++i)
        mold.values << (i % 3 == 0 ? QString() : QStringLiteral("%1.5").arg(i));
    // moldInsert returns an optional. value_or turns it into the statement text, and an empty text
    // is used when there is none.
    add("mold test insert", {QualitySql::moldInsert(mold).value_or(QString())}, 1,
        QStringLiteral("SELECT sacul1 * 2 FROM Q_MOLDTEST_RESULT WHERE op_seq_sub = '{T8}003001001'"), QStringLiteral("3"));
    QualitySql::MoldSheet moldUpdate{T8 + QStringLiteral("002001001"), QStringLiteral("SF-2003"), T, {}};
    const QHash<QString, QString> changed{
        {QStringLiteral("time_s_ju"), QStringLiteral("4.8")}, {QStringLiteral("time_n_ju"), QStringLiteral("17")},
        {QStringLiteral("cylinder1"), QStringLiteral("232")}, {QStringLiteral("sacul1"), QStringLiteral("81")},
        {QStringLiteral("speed1"), QStringLiteral("45")},     {QStringLiteral("mm1"), QStringLiteral("61")},
        {QStringLiteral("cylinder2"), QStringLiteral("226")}, {QStringLiteral("cv_ju1"), QStringLiteral("130")},
        {QStringLiteral("shot_ju1"), QStringLiteral("130")},  {QStringLiteral("gadong_ju1"), QStringLiteral("65")}};
    // QHash::value returns an empty string for a column missing from changed, so only the ten
    // listed columns carry values.
    for (const QString& c : moldColumns)
        moldUpdate.values << changed.value(c);
    // The updated cylinder1 of 232 plus cv_ju1 of 130 must add up to 362 as numbers.
    add("mold test update", {QualitySql::moldUpdate(moldUpdate).value_or(QString())}, 1,
        QStringLiteral("SELECT cylinder1 + cv_ju1 FROM Q_MOLDTEST_RESULT WHERE op_seq_sub = '{T8}002001001'"),
        QStringLiteral("362"));
    // The builders refuse values that are no numbers; the database would refuse them too.
    add("mold test value that is no number", {QStringLiteral(R"(
UPDATE Q_MOLDTEST_RESULT
SET
    test_date = '{T}'
    ,time_s_ju = OK
WHERE op_seq_sub = '{T8}002001001')")}, -2);
}

void TestSchema::terminalStatementsRun()
{
    QFETCH(QStringList, statements);
    QFETCH(int, rows);
    QFETCH(QString, check);
    QFETCH(QString, value);

    // The transaction is not committed in this function. Every row therefore starts from the same
    // demo plant, including rows that return early.
    Transaction transaction(m_demo);
    QVERIFY(transaction.begun());
    QueryResult last;
    for (int i = 0; i < statements.size(); ++i) {
        const QString sql = plant(statements.at(i));
        last = m_demo.execute(sql);
        // -2: the statement must be refused, as on the server.
        if (rows == -2 && i == statements.size() - 1) {
            QVERIFY2(!last.ok(), qPrintable(sql));
            return;
        }
        QVERIFY2(last.ok(), qPrintable(describe(last, sql)));
    }
    if (rows >= 0) {
        // A result without columns comes from a change, so its affected-row count is compared. A
        // query is checked by its number of returned rows.
        const int got = last.columns.isEmpty() ? last.rowsAffected : int(last.rows.size());
        QCOMPARE(got, rows);
    }
    if (!check.isEmpty()) {
        // The check query replaces the last result, so value is compared with the check's first
        // cell.
        last = m_demo.execute(plant(check));
        QVERIFY2(last.ok(), qPrintable(describe(last, check)));
    }
    if (!value.isEmpty()) {
        QVERIFY(!last.rows.isEmpty());
        // The expected value also goes through plant, so values written with {T8} match the real
        // numbers.
        QCOMPARE(last.rows.first().first().toString(), plant(value));
    }
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"

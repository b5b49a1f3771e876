// The SQL Server half of Connection, run through the real unixODBC driver manager with a real
// ODBC driver that works here: Debian's SQLite ODBC driver, registered for this test in a
// private odbcinst.ini. The statements are valid on both engines.
#include "db/Connection.h"
#include "db/Db.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTest>

#include <sql.h>
#include <sqlext.h>

namespace {
// Written as the section name of the private odbcinst.ini in initTestCase and used as the
// DRIVER={...} value in settings(). The driver manager finds the library only while both stay
// identical.
const QString kDriverName = QStringLiteral("ROVEZ_TEST_SQLITE");
}

// Each test function, and each data row, gets its own database file. init opens the shared
// DbConnection on that file through the SQL Server engine and creates T_ODBC, and cleanup releases
// the connection again, so no rows carry over between tests.
class TestOdbc : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyRowReadBeforeTheNextStatement();
    void rowsAffected_data();
    void rowsAffected();
    void unknownRowCountIsAMismatch();
    void hangulRoundTrip_data();
    void hangulRoundTrip();
    void lostLinkPromptsReconnect();

private:
    // Builds SqlServer-engine settings whose ODBC connection string names the registered test
    // driver and the current file. For example, it yields
    // "DRIVER={ROVEZ_TEST_SQLITE};Database=<dir>/odbc-1.db;" for the first test.
    ConnectionSettings settings() const;
    // Holds odbcinst.ini, odbc.ini and every test database. It lives as long as the test object,
    // so ODBCSYSINI keeps pointing at a directory that exists.
    QTemporaryDir m_dir;
    // Set by init before settings() reads it, so each opening targets that test's own file.
    QString m_file;
};

ConnectionSettings TestOdbc::settings() const
{
    ConnectionSettings s;
    s.engine = ConnectionSettings::Engine::SqlServer;
    s.odbcConnectionString = QStringLiteral("DRIVER={") + kDriverName + QStringLiteral("};Database=") + m_file
                           + QStringLiteral(";");
    return s;
}

void TestOdbc::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QStringList drivers = QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-gnu")}, QDir::Dirs);
    QString driver;
    for (const QString& d : drivers) {
        const QString candidate = QStringLiteral("/usr/lib/") + d + QStringLiteral("/odbc/libsqlite3odbc.so");
        if (QFile::exists(candidate))
            driver = candidate;
    }
    QVERIFY2(!driver.isEmpty(), "libsqliteodbc is not installed (scripts/install-deps.sh installs it)");
    QFile ini(m_dir.filePath(QStringLiteral("odbcinst.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Registers the library under kDriverName. The file is written as bytes: the name in Latin-1
    // and the path in the local 8-bit encoding.
    ini.write("[" + kDriverName.toLatin1() + "]\nDriver=" + driver.toLocal8Bit() + "\n");
    ini.close();
    // An empty odbc.ini is created next to it. The connection string names the driver directly, so
    // no data source entry is needed.
    QFile(m_dir.filePath(QStringLiteral("odbc.ini"))).open(QIODevice::WriteOnly);
    // This runs before any connection opens, because init runs after initTestCase. From then on,
    // unixODBC reads this odbcinst.ini instead of the system one.
    qputenv("ODBCSYSINI", m_dir.path().toLocal8Bit());
}

void TestOdbc::init()
{
    // The static counter survives across calls, so files are odbc-1.db, odbc-2.db and so on. Each
    // of the three rowsAffected rows, for example, inserts A, B and C into its own empty table,
    // with no duplicate keys.
    static int n = 0;
    m_file = m_dir.filePath(QStringLiteral("odbc-%1.db").arg(++n));
    DbError error;
    QVERIFY2(DbConnection().open(settings(), &error), qPrintable(error.description));
    // Confirms that the ODBC path was taken and not the embedded engine.
    QVERIFY(!DbConnection().isEmbedded());
    const QueryResult r = DbConnection().execute(
        QStringLiteral("CREATE TABLE T_ODBC (code varchar(20) PRIMARY KEY, name varchar(50), qty int)"));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
}

void TestOdbc::cleanup()
{
    DbConnection().release();
}

// Forward-only reads: a result of many rows is read completely, and the next statement runs
// at once on the same connection.
void TestOdbc::everyRowReadBeforeTheNextStatement()
{
    Connection& c = DbConnection();
    // Inserts 300 rows, coded C0000 to C0299. Padding to four digits makes ORDER BY code follow
    // numeric order, so the last row read has qty 299.
    for (int i = 0; i < 300; ++i)
        QVERIFY(c.execute(QStringLiteral("INSERT INTO T_ODBC (code, name, qty) VALUES ('C%1', 'n', %1)").arg(i, 4, 10,
                                                                                                        QLatin1Char('0')))
                    .ok());
    const QueryResult all = c.execute(QStringLiteral("SELECT code, qty FROM T_ODBC ORDER BY code"));
    QVERIFY2(all.ok(), qPrintable(all.error.description));
    QCOMPARE(all.columns, (QStringList{QStringLiteral("code"), QStringLiteral("qty")}));
    QCOMPARE(all.rows.size(), 300);
    QCOMPARE(all.rows.last().value(1).toInt(), 299);
    // Rows 150 to 299 give a count of 150. This query runs straight after the large result on the
    // same connection, which works only if every row of that result was already read.
    const QueryResult next = c.execute(QStringLiteral("SELECT COUNT(*) FROM T_ODBC WHERE qty >= 150"));
    QVERIFY2(next.ok(), qPrintable(next.error.description));
    QCOMPARE(next.rows.value(0).value(0).toInt(), 150);
}

void TestOdbc::rowsAffected_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("rows");
    // All three rows that rowsAffected inserts have the name 'x', so this update touches 3 rows.
    // Code 'none' matches no row, and code 'A' matches exactly one.
    QTest::newRow("update of three") << "UPDATE T_ODBC SET qty = qty + 1 WHERE name = 'x'" << 3;
    QTest::newRow("update of none") << "UPDATE T_ODBC SET qty = 0 WHERE code = 'none'" << 0;
    QTest::newRow("delete of one") << "DELETE FROM T_ODBC WHERE code = 'A'" << 1;
}

void TestOdbc::rowsAffected()
{
    QFETCH(QString, statement);
    QFETCH(int, rows);
    Connection& c = DbConnection();
    for (const char* code : {"A", "B", "C"})
        QVERIFY(c.execute(QStringLiteral("INSERT INTO T_ODBC (code, name, qty) VALUES ('%1', 'x', 1)")
                              .arg(QLatin1String(code)))
                    .ok());
    const QueryResult r = c.execute(statement);
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    QCOMPARE(r.rowsAffected, rows);
}

// A statement whose row count the driver does not know (-1) never passes for the count a
// batch expects: the batch is refused and rolled back.
void TestOdbc::unknownRowCountIsAMismatch()
{
    MessageRecorder messages;
    TempDataDir data;
    // Of the two statements, only the CREATE TABLE has a row count the driver does not know. The
    // INSERT on its own affects one row.
    const bool ok = DbExecuteBatchCount({QStringLiteral("INSERT INTO T_ODBC (code, name, qty) VALUES ('Z', 'z', 1)"),
                                         QStringLiteral("CREATE TABLE T_ODBC2 (a int)")},
                                        DbConnection(), QStringLiteral("odbc"), 1);
    QVERIFY(!ok);
    // A count of 0 shows that the INSERT, although it ran, was rolled back along with the refused
    // batch.
    QCOMPARE(DbConnection().execute(QStringLiteral("SELECT COUNT(*) FROM T_ODBC")).rows.value(0).value(0).toInt(), 0);
}

void TestOdbc::hangulRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("process name") << QStringLiteral("프레스 3호기");
    QTest::newRow("mixed") << QStringLiteral("용접-W01 (야간) 완");
    // The doubled quote is SQL escaping inside the literal, so the stored name holds a single
    // quote. The comparison below undoes the doubling before comparing.
    QTest::newRow("quote doubled") << QStringLiteral("작업자 O''Neil");
}

void TestOdbc::hangulRoundTrip()
{
    QFETCH(QString, text);
    Connection& c = DbConnection();
    // Korean text sits in both the key literal and the value literal, so both must pass through
    // the ODBC layer unchanged for the SELECT below to find the row.
    QVERIFY(c.execute(QStringLiteral("INSERT INTO T_ODBC (code, name, qty) VALUES ('한1', '") + text + QStringLiteral("', 1)"))
                .ok());
    const QueryResult r = c.execute(QStringLiteral("SELECT name FROM T_ODBC WHERE code = '한1'"));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    QCOMPARE(r.rows.value(0).value(0).toString(), QString(text).replace(QStringLiteral("''"), QStringLiteral("'")));
}

// The driver disconnected under the terminal (as a dropped network link leaves it): the
// driver manager answers with SQLSTATE class 08, the statement fails with the lost-connection
// number, the connection counts as closed, and the helpers ask whether to reconnect.
void TestOdbc::lostLinkPromptsReconnect()
{
    MessageRecorder messages;
    TempDataDir data;
    // Passing false fetches the existing Qt connection without opening it again.
    const QSqlDatabase db = QSqlDatabase::database(DbConnection().qtConnectionName(), false);
    const QVariant handle = db.driver()->handle();
    // The Qt ODBC driver's handle may report either type name. Both hold the connection handle,
    // which is read out directly below.
    QVERIFY(qstrcmp(handle.typeName(), "void*") == 0 || qstrcmp(handle.typeName(), "SQLHANDLE") == 0);
    SQLHANDLE dbc = *static_cast<const SQLHANDLE*>(handle.constData());
    // Disconnecting through the ODBC API, behind Qt's back, leaves Qt treating the connection as
    // open.
    QVERIFY(SQL_SUCCEEDED(SQLDisconnect(dbc)));

    const QueryResult r = DbConnection().execute(QStringLiteral("SELECT COUNT(*) FROM T_ODBC"));
    QVERIFY(!r.ok());
    QCOMPARE(r.error.number, -2147467259);
    QVERIFY(!DbConnection().isOpen());
    QVERIFY(!DbExecute(QStringLiteral("SELECT 1"), DbConnection(), QStringLiteral("odbc")));
    QVERIFY2(messages.texts().join('\n').contains(DbText::Disconnected), qPrintable(messages.texts().join('\n')));
}

QTEST_GUILESS_MAIN(TestOdbc)
#include "tst_odbc.moc"

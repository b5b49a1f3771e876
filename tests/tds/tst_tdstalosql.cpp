// talo-sql through the terminal's connection code, unixODBC and FreeTDS to the loopback TDS
// peer: conf.ini of a data folder names the server, as on a panel PC.
#include "db/Db.h"
#include "db/DemoPlant.h"
#include "support/TdsPeerProcess.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QTest>

// Each test function gets a fresh loopback TDS peer and terminal from init and loses them in
// cleanup, while the plant database is built only once, in initTestCase, and shared by every peer.
class TdsTaloSqlTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void runsBatches_data();
    void runsBatches();
    void severalResultsOfOneBatch();
    void refusedLogin();

private:
    // exitCode keeps -1 when talo-sql does not finish in time, so a hung run fails the exit-code
    // comparison instead of passing as 0 or 1.
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run taloSql(const QString& input);

    // Holds plant.sqlite for the whole run; it has to outlive every peer, because each peer is
    // started on that file.
    QTemporaryDir m_dir;
    QString m_plant;
    std::unique_ptr<TdsPeerProcess> m_peer;
    std::unique_ptr<TdsTerminal> m_terminal;
};

void TdsTaloSqlTest::initTestCase()
{
    m_plant = m_dir.filePath(QStringLiteral("plant.sqlite"));
    DbError error;
    // A plant database that cannot be made fails the whole test case, and the database error's
    // description is printed.
    QVERIFY2(DemoPlant::ensure(m_plant, QStringLiteral("127.0.0.1"), &error), qPrintable(error.description));
}

void TdsTaloSqlTest::init()
{
    // A new peer for each test function, so the refuse-logins switch set in refusedLogin does not
    // reach the tests that run after it.
    m_peer = std::make_unique<TdsPeerProcess>(m_plant);
    QVERIFY(m_peer->started());
    // Writes conf.ini (IMIP = the peer) and the FreeTDS settings talo-sql inherits.
    m_terminal = std::make_unique<TdsTerminal>(m_peer->port());
}

void TdsTaloSqlTest::cleanup()
{
    // Torn down in the reverse of the order init made them: the terminal first, then the peer its
    // settings point at.
    m_terminal.reset();
    m_peer.reset();
}

TdsTaloSqlTest::Run TdsTaloSqlTest::taloSql(const QString& input)
{
    QProcess p;
    // The TALO_SQL environment variable can point at another binary; otherwise the talo-sql built
    // in the build directory runs against the terminal's data folder.
    p.start(qEnvironmentVariable("TALO_SQL", QStringLiteral(ROVEZ_BINARY_DIR "/talo-sql")),
            {QStringLiteral("--data-dir"), m_terminal->dataDir()});
    p.write(input.toUtf8());
    // Closing the write channel gives talo-sql end of input, and most inputs below end without a
    // GO, so end of input is what ends their last batch.
    p.closeWriteChannel();
    Run r;
    // After 60 s the process is killed and reaped, so no child outlives the test; the returned Run
    // has exitCode -1 and empty texts.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    // Both streams are read only after exit and compared exactly, so any extra byte, including a
    // trailing newline, fails the row.
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void TdsTaloSqlTest::runsBatches_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // A result prints a tab-separated header, one tab-separated line per row, then "(n rows)"; the
    // Hangul name checks that UTF-8 survives the whole path.
    QTest::newRow("hangul rows") << QStringLiteral("SELECT process_code, process_name FROM B_PROCESS WHERE process_code = '1000'\n")
                                 << 0 << QStringLiteral("process_code\tprocess_name\n1000\t프레스\n(1 rows)\n") << QString();
    // GO splits the input into two batches: the UPDATE reports "(1 rows affected)" and the second
    // batch reads the new name.
    QTest::newRow("rows affected, then rows")
        << QStringLiteral("UPDATE B_PROCESS SET process_name = '프레스 가공' WHERE process_code = '1000'\nGO\n"
                          "SELECT process_name FROM B_PROCESS WHERE process_code = '1000'\n")
        << 0 << QStringLiteral("(1 rows affected)\nprocess_name\n프레스 가공\n(1 rows)\n") << QString();
    // COUNT(*) has no column name, and talo-sql prints "(No column name)" as its header.
    QTest::newRow("column without a name") << QStringLiteral("SELECT COUNT(*) FROM B_PROCESS WHERE process_code = '1000'\n")
                                           << 0 << QStringLiteral("(No column name)\n1\n(1 rows)\n") << QString();
    // One batch with four results in order: rows, a count of affected rows, the USE that prints
    // nothing, and rows again.
    QTest::newRow("rows, rows affected, nothing, rows in one batch")
        << QStringLiteral("SELECT process_code FROM B_PROCESS WHERE process_code = '1000';\n"
                          "UPDATE B_PROCESS SET process_name = '프레스' WHERE process_code = '1000';\n"
                          "USE MES_TALO;\n"
                          "SELECT COUNT(*) FROM B_PROCESS WHERE process_code = '2000'\n")
        << 0 << QStringLiteral("process_code\n1000\n(1 rows)\n(1 rows affected)\n(No column name)\n1\n(1 rows)\n") << QString();
    // The first SELECT's rows are already on stdout when the second statement fails; the error
    // goes to stderr, tagged with batch 1, and the exit code is 1.
    QTest::newRow("later statement fails after a result")
        << QStringLiteral("SELECT process_code FROM B_PROCESS WHERE process_code = '1000';\nSELECT * FROM NO_SUCH_TABLE\n")
        << 1 << QStringLiteral("process_code\n1000\n(1 rows)\n")
        << QStringLiteral("talo-sql: batch 1: [FreeTDS][SQL Server]Invalid object name 'NO_SUCH_TABLE'.\n");
    // A batch that fails at once leaves stdout empty.
    QTest::newRow("server error") << QStringLiteral("SELECT * FROM NO_SUCH_TABLE\n") << 1 << QString()
                                  << QStringLiteral("talo-sql: batch 1: [FreeTDS][SQL Server]Invalid object name 'NO_SUCH_TABLE'.\n");
}

void TdsTaloSqlTest::runsBatches()
{
    QFETCH(QString, input);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run r = taloSql(input);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.out, out);
    QCOMPARE(r.err, err);
}

void TdsTaloSqlTest::severalResultsOfOneBatch()
{
    // Two SELECTs in one batch print two complete results, each with its own header and row count.
    const Run r = taloSql(QStringLiteral("SELECT process_code FROM B_PROCESS WHERE process_code = '1000';\n"
                                         "SELECT process_code FROM B_PROCESS WHERE process_code = '2000'\n"));
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringLiteral("process_code\n1000\n(1 rows)\nprocess_code\n2000\n(1 rows)\n"));
}

void TdsTaloSqlTest::refusedLogin()
{
    // The switch lasts only for this peer, which cleanup drops after this test.
    m_peer->control(QStringLiteral("refuse-logins on"));
    const Run r = taloSql(QStringLiteral("SELECT 1\n"));
    QCOMPARE(r.exitCode, 1);
    // The terminal's own message and nothing before it (no warning of a connection left in use).
    QVERIFY2(r.err.startsWith(DbText::OpenFailed + QLatin1Char('\n') + DbText::CausePrefix), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("Login failed for user")), qPrintable(r.err));
}

QTEST_MAIN(TdsTaloSqlTest)
#include "tst_tdstalosql.moc"

// A link that fails under the terminal, through unixODBC and FreeTDS to the loopback TDS
// peer: refused and stalled logins, server errors, the link closed before, inside and after
// a batch, and a peer that stalls or sends a broken answer. Each ends with the documented
// message within the configured time-outs, leaves nothing half-written on the server, and the
// next attempt succeeds.
#include "core/Config.h"
#include "db/Db.h"
#include "db/DemoPlant.h"
#include "support/TdsPeerProcess.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// With both time-outs at 3 s, a failed login must end within 8 s and a failed batch within 11 s,
// as checked below.
constexpr int kLoginTimeout = 3;
constexpr int kStatementTimeout = 3;

// The exact text of the retry question a lost link must show.
const QString kPrompt = DbText::Disconnected + QLatin1Char('\n') + DbText::RetryQuestion;

// Two rows of one defect entry: all or nothing.
QStringList defectBatch(const QString& key)
{
    // Two rows under one key with different codes: the server holds 2 of them after a success and
    // 0 after a failure.
    return {
        QStringLiteral("\nINSERT INTO P_BADQTY (Op_seq_sub, ProcessBad_code, Bad_Qty) VALUES ('%1', 'B01', 1)").arg(key),
        QStringLiteral("\nINSERT INTO P_BADQTY (Op_seq_sub, ProcessBad_code, Bad_Qty) VALUES ('%1', 'B02', 2)").arg(key),
    };
}

} // namespace

// init() does not connect, so each test chooses whether the login is refused, stalls or succeeds.
class TdsLinkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refusedLogin();
    void loginTimeOut();
    void serverErrors_data();
    void serverErrors();
    void linkFaults_data();
    void linkFaults();
    void reconnectPromptRetries();

private:
    // Rows of P_BADQTY with this key, read from the peer's database file directly.
    int rowsOnServer(const QString& key);

    // Each test gets a fresh peer, recorder and terminal; the plant file is shared, so each test
    // uses its own keys.
    QTemporaryDir m_dir;
    QString m_plant;
    std::unique_ptr<TdsPeerProcess> m_peer;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TdsTerminal> m_terminal;
};

void TdsLinkTest::initTestCase()
{
    m_plant = m_dir.filePath(QStringLiteral("plant.sqlite"));
    DbError error;
    QVERIFY2(DemoPlant::ensure(m_plant, QStringLiteral("127.0.0.1"), &error), qPrintable(error.description));
}

void TdsLinkTest::init()
{
    // A new peer per test, so control settings such as stall or refuse-logins never carry over to
    // the next test.
    m_peer = std::make_unique<TdsPeerProcess>(m_plant);
    QVERIFY(m_peer->started());
    m_messages = std::make_unique<MessageRecorder>();
    m_terminal = std::make_unique<TdsTerminal>(m_peer->port(), kLoginTimeout, kStatementTimeout);
}

void TdsLinkTest::cleanup()
{
    m_terminal.reset();
    m_messages.reset();
    m_peer.reset();
}

int TdsLinkTest::rowsOnServer(const QString& key)
{
    const QueryResult r = m_peer->onServer(QStringLiteral("SELECT COUNT(*) FROM P_BADQTY WHERE Op_seq_sub = '%1'").arg(key));
    // -1 means the count could not be read, which keeps it apart from a real 0.
    return r.ok() && !r.rows.isEmpty() ? r.rows.first().first().toInt() : -1;
}

void TdsLinkTest::refusedLogin()
{
    // The answer is compared exactly, so the peer must have accepted the command before the login
    // is attempted.
    QCOMPARE(m_peer->control(QStringLiteral("refuse-logins on")), QStringLiteral("ok refuse-logins"));
    QVERIFY(!m_terminal->connect());
    QCOMPARE(m_messages->shown().size(), 1);
    const Reporter::Message& m = m_messages->shown().first();
    QVERIFY2(m.text.startsWith(DbText::OpenFailed + QLatin1Char('\n') + DbText::CausePrefix), qPrintable(m.text));
    QVERIFY2(m.text.contains(QStringLiteral("Login failed for user")), qPrintable(m.text));
    QCOMPARE(m.icon, Reporter::Icon::Exclamation);
    QVERIFY(!DbConnection().isOpen());

    // Logins are allowed again and the old message is cleared, so the next connect() must succeed.
    m_peer->control(QStringLiteral("refuse-logins off"));
    m_messages->clear();
    QVERIFY(m_terminal->connect());
}

void TdsLinkTest::loginTimeOut()
{
    // The stalled peer never finishes the login. connect() must give up within the login time-out
    // plus a 5 s margin.
    m_peer->control(QStringLiteral("stall on"));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!m_terminal->connect());
    QVERIFY2(timer.elapsed() < (kLoginTimeout + 5) * 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY(m_messages->shown().first().text.startsWith(DbText::OpenFailed + QLatin1Char('\n') + DbText::CausePrefix));
}

void TdsLinkTest::serverErrors_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("duplicate key") << QStringLiteral("\nINSERT INTO P_BADQTY (Op_seq_sub, ProcessBad_code, Bad_Qty) VALUES ('D1', 'B01', 5)")
                                   << 2627 << QStringLiteral("Cannot insert duplicate key");
    QTest::newRow("unknown table") << QStringLiteral("\nDELETE FROM P_NO_SUCH_TABLE WHERE Op_seq_sub = 'D1'") << 208
                                   << QStringLiteral("Invalid object name");
    QTest::newRow("unknown column") << QStringLiteral("\nUPDATE P_BADQTY SET No_Such_Column = 1 WHERE Op_seq_sub = 'D1'") << 207
                                    << QStringLiteral("Invalid column name");
}

void TdsLinkTest::serverErrors()
{
    QFETCH(QString, statement);
    QFETCH(int, number);
    QFETCH(QString, text);
    QVERIFY(m_terminal->connect());
    // The key is "D-" plus the first 12 characters of the tag: "duplicate key" gives "D-duplicate
    // ke".
    const QString key = QStringLiteral("D-") + QString::fromLatin1(QTest::currentDataTag()).left(12);
    statement.replace(QStringLiteral("'D1'"), QLatin1Char('\'') + key + QLatin1Char('\''));
    const QString first = QStringLiteral("\nINSERT INTO P_BADQTY (Op_seq_sub, ProcessBad_code, Bad_Qty) VALUES ('%1', 'B01', 1)").arg(key);
    // This row (key, B01) is what makes the "duplicate key" statement collide, and it is the one
    // row expected to remain.
    QVERIFY(DbExecute(first, DbConnection(), QStringLiteral("준비")));

    // The failing statement after a good one of the same batch: both are undone.
    const QString other = QStringLiteral("\nINSERT INTO P_BADQTY (Op_seq_sub, ProcessBad_code, Bad_Qty) VALUES ('%1', 'B09', 1)").arg(key);
    // The good B09 insert comes before the failing statement, so undoing the batch must remove it
    // too.
    QVERIFY(!DbExecuteBatch({other, statement}, DbConnection(), QStringLiteral("frm_S_badqty cmdSave_Click")));
    QVERIFY2(m_messages->shown().size() == 1, qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QVERIFY2(m_messages->shown().first().text.contains(text), qPrintable(m_messages->shown().first().text));
    const QString log = m_terminal->errorLog();
    QVERIFY2(log.contains(QStringLiteral("ERR NO(%1) : ").arg(number)), qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("ERR LOCATION : frm_S_badqty cmdSave_Click / ")));
    // Only the prepared row remains; the B09 insert from the failed batch is gone.
    QCOMPARE(rowsOnServer(key), 1);
    QCOMPARE(m_peer->stats().transactions, 0);
    // The connection stays usable.
    QCOMPARE(DbGetValue(QStringLiteral("SELECT COUNT(*) FROM P_BADQTY WHERE Op_seq_sub = '%1'").arg(key), DbConnection(), QString()).toInt(), 1);
}

void TdsLinkTest::linkFaults_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("closed before the batch") << QStringLiteral("drop-before 1");
    QTest::newRow("closed inside the batch") << QStringLiteral("drop-inside 1");
    QTest::newRow("closed after the batch") << QStringLiteral("drop-after 1");
    QTest::newRow("stall") << QStringLiteral("stall on");
    QTest::newRow("malformed answer") << QStringLiteral("fault malformed");
    QTest::newRow("unknown token") << QStringLiteral("fault unknown-token");
    QTest::newRow("truncated packet") << QStringLiteral("fault truncated");
}

void TdsLinkTest::linkFaults()
{
    QFETCH(QString, control);
    // "L-" plus 12 characters of the tag: "closed before the batch" gives "L-closed befor".
    const QString key = QStringLiteral("L-") + QString::fromLatin1(QTest::currentDataTag()).left(12);
    QVERIFY(m_terminal->connect());
    QVERIFY(m_peer->control(control).startsWith(QLatin1String("ok")));

    // Cancel answers the retry question, so this failing call does not reconnect.
    m_messages->queueAnswer(Reporter::Answer::Cancel);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!DbExecuteBatch(defectBatch(key), DbConnection(), QStringLiteral("frm_S_badqty cmdSave_Click")));
    // The batch may use the statement time-out and a reconnect attempt's login time-out, plus a 5
    // s margin: 3 + 3 + 5 = 11 s.
    QVERIFY2(timer.elapsed() < (kStatementTimeout + kLoginTimeout + 5) * 1000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(!m_messages->shown().isEmpty(), "no message");
    QCOMPARE(m_messages->shown().first().text, kPrompt);
    QCOMPARE(m_messages->shown().first().buttons, Reporter::Buttons::RetryCancel);
    // After Cancel the connection is left closed, which the next batch below relies on.
    QVERIFY(!DbConnection().isOpen());
    QVERIFY(m_terminal->errorLog().contains(QStringLiteral("ERR LOCATION : frm_S_badqty cmdSave_Click / ")));

    // Nothing of the batch on the server: its transaction ended with the link.
    m_peer->control(QStringLiteral("stall off"));
    // The peer rolls back the batch's transaction only once it notices the link ended; it has up
    // to 10 s for that.
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->stats().transactions, 0L, 10000);
    QCOMPARE(rowsOnServer(key), 0);

    // The worker's next touch connects again and records the entry once.
    m_messages->clear();
    // Even though the connection is closed, this batch connects again and writes both rows, with
    // no message box.
    QVERIFY(DbExecuteBatch(defectBatch(key), DbConnection(), QStringLiteral("frm_S_badqty cmdSave_Click")));
    QCOMPARE(rowsOnServer(key), 2);
    QVERIFY(m_messages->shown().isEmpty());
}

void TdsLinkTest::reconnectPromptRetries()
{
    QVERIFY(m_terminal->connect());
    // Answering Retry makes the terminal reconnect. The failed call still returns false, and a
    // second message reports the reconnection.
    m_peer->control(QStringLiteral("drop-before 1"));
    m_messages->queueAnswer(Reporter::Answer::Retry);
    QVERIFY(!DbExecuteBatch(defectBatch(QStringLiteral("R-1")), DbConnection(), QStringLiteral("loc")));
    const QList<Reporter::Message> shown = m_messages->shown();
    QVERIFY(shown.size() >= 2);
    QCOMPARE(shown.at(0).text, kPrompt);
    QCOMPARE(shown.at(1).text, DbText::Reconnected);
    QVERIFY(DbConnection().isOpen());
    QVERIFY(DbExecuteBatch(defectBatch(QStringLiteral("R-1")), DbConnection(), QStringLiteral("loc")));
    // 2 rows, not 4: the batch cut off by the dropped link wrote nothing, and only the repeated
    // one did.
    QCOMPARE(rowsOnServer(QStringLiteral("R-1")), 2);
}

QTEST_MAIN(TdsLinkTest)
#include "tst_tdslink.moc"

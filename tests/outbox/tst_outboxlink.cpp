// The outbox against the loopback SQL Server peer over unixODBC and FreeTDS: entries kept
// while the link is down reach the server in order and once; a link lost around the commit
// applies nothing twice; a refused entry stops the queue until it is retried or set aside; a
// kill at any statement loses nothing; without the applied table the outbox stays off.
#include "core/Clock.h"
#include "db/Db.h"
#include "db/DemoPlant.h"
#include "db/Outbox.h"
#include "base/production/DefectSql.h"
#include "base/production/ProductionSql.h"
#include "support/TdsPeerProcess.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kTerminal = QStringLiteral("127.0.0.1");

QString resultKey()
{
    return Clock::today().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("002001");
}

KeptEntry goodQuantity(qint64 good)
{
    KeptEntry e;
    e.kind = KeptKind::GoodQuantity;
    e.resultKey = resultKey();
    e.worker = QStringLiteral("E1001");
    e.enteredAt = Clock::now();
    e.statements = {ProductionSql::goodQuantity(good, resultKey())};
    e.expectedRows = 1;
    e.entered = {{QStringLiteral("양품수량"), QString::number(good)}};
    return e;
}

KeptEntry defect(const QString& code, qint64 quantity)
{
    DefectSql::Row row;
    row.opSeqSub = resultKey();
    row.processCode = QStringLiteral("1000");
    row.productCode = QStringLiteral("SF-2001");
    row.equipmentCode = QStringLiteral("P-01");
    row.defectCode = code;
    row.quantity = quantity;
    row.userId = QStringLiteral("E1001");
    row.now = Clock::now();
    KeptEntry e;
    e.kind = KeptKind::Defect;
    e.resultKey = resultKey();
    e.enteredAt = Clock::now();
    e.statements = {DefectSql::insert(row)};
    e.expectedRows = 1;
    return e;
}

Outbox::Settings settingsFor(const QString& dir)
{
    Outbox::Settings s;
    s.file = dir + QStringLiteral("/outbox.sqlite");
    s.archive = dir + QStringLiteral("/outbox-archive.sqlite");
    s.terminal = kTerminal;
    s.server = CurrentConnectionSettings();
    s.firstRetryMs = 100;
    s.maxRetryMs = 400;
    return s;
}

// The child of the kill test: records three entries with the link up and the sender on,
// then waits until all are sent. ROVEZ_KILL_AFTER_STATEMENTS ends it somewhere on the way.
int runChild()
{
    TdsTerminal terminal(quint16(qEnvironmentVariableIntValue("OUTBOX_CHILD_PORT")), 3, 3);
    if (!terminal.connect())
        return 3;
    Outbox box(settingsFor(qEnvironmentVariable("OUTBOX_CHILD_DIR")));
    if (!box.open(nullptr) || !box.probe(DbConnection()) || !box.enabled())
        return 4;
    box.startSending();
    for (const KeptEntry& e : {goodQuantity(40), defect(QStringLiteral("B07"), 1), defect(QStringLiteral("B08"), 2)}) {
        const Outbox::Recorded r = box.record(DbConnection(), e, QStringLiteral("kill"));
        if (r.outcome != Outbox::Outcome::Stored && r.outcome != Outbox::Outcome::Kept)
            return 5;
    }
    QElapsedTimer t;
    t.start();
    while (box.waitingCount() > 0 && t.elapsed() < 30000)
        QTest::qWait(20);
    return box.waitingCount() == 0 ? 0 : 6;
}

} // namespace

class OutboxLinkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keptWhileDownSentInOrder();
    void linkLostAroundCommit_data();
    void linkLostAroundCommit();
    void refusedStopsQueue();
    void offWithoutAppliedTable();
    void killAtEveryStatement();

private:
    int onServer(const QString& sql);
    int appliedRows() { return onServer(QStringLiteral("SELECT COUNT(*) FROM P_TERMINAL_APPLIED")); }
    // Defect rows of the job beyond those the demo plant has.
    int defectRows() { return onServer(QStringLiteral("SELECT COUNT(*) FROM P_BADQTY WHERE Op_seq_sub = '%1'").arg(resultKey())) - m_plantDefects; }
    int goodOnServer() { return onServer(QStringLiteral("SELECT Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(resultKey())); }

    QTemporaryDir m_dir;
    std::unique_ptr<TdsPeerProcess> m_peer;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TdsTerminal> m_terminal;
    std::unique_ptr<QTemporaryDir> m_outboxDir;
    int m_plantDefects = 0;
};

void OutboxLinkTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void OutboxLinkTest::init()
{
    // A fresh plant per case: the rows each case counts are its own.
    static int cases = 0;
    const QString plant = m_dir.filePath(QStringLiteral("plant-%1.sqlite").arg(++cases));
    DbError error;
    QVERIFY2(DemoPlant::ensure(plant, QStringLiteral("127.0.0.1"), &error), qPrintable(error.description));
    m_peer = std::make_unique<TdsPeerProcess>(plant);
    QVERIFY(m_peer->started());
    m_messages = std::make_unique<MessageRecorder>();
    m_terminal = std::make_unique<TdsTerminal>(m_peer->port(), 3, 3);
    QVERIFY(m_terminal->connect());
    m_outboxDir = std::make_unique<QTemporaryDir>();
    m_plantDefects = 0;
    m_plantDefects = defectRows();
}

void OutboxLinkTest::cleanup()
{
    m_terminal.reset();
    m_messages.reset();
    m_peer.reset();
}

int OutboxLinkTest::onServer(const QString& sql)
{
    const QueryResult r = m_peer->onServer(sql);
    return r.ok() && !r.rows.isEmpty() ? r.rows.first().first().toInt() : -1;
}

void OutboxLinkTest::keptWhileDownSentInOrder()
{
    Outbox box(settingsFor(m_outboxDir->path()));
    QVERIFY(box.open(nullptr));
    QVERIFY(box.probe(DbConnection()));
    QVERIFY(box.enabled());

    // Online: written at once.
    QCOMPARE(box.record(DbConnection(), goodQuantity(10), QStringLiteral("t")).outcome, Outbox::Outcome::Stored);
    QCOMPARE(goodOnServer(), 10);

    // The link drops and no login is accepted: everything is kept, in order.
    m_peer->control(QStringLiteral("refuse-logins on"));
    m_peer->control(QStringLiteral("drop-before 1"));
    const Outbox::Recorded first = box.record(DbConnection(), goodQuantity(20), QStringLiteral("t"));
    QCOMPARE(first.outcome, Outbox::Outcome::Kept);
    QCOMPARE(first.message, Outbox::KeptText);
    QVERIFY(m_messages->shown().isEmpty());  // no reconnect prompt
    QCOMPARE(box.record(DbConnection(), defect(QStringLiteral("B09"), 3), QStringLiteral("t")).outcome, Outbox::Outcome::Kept);
    QCOMPARE(box.record(DbConnection(), goodQuantity(30), QStringLiteral("t")).outcome, Outbox::Outcome::Kept);
    QCOMPARE(box.waitingCount(), 3);

    QSignalSpy counts(&box, &Outbox::waitingChanged);
    box.startSending();
    QTest::qWait(600);  // a few attempts against the refusing server
    QCOMPARE(box.waitingCount(), 3);

    m_peer->control(QStringLiteral("refuse-logins off"));
    QTRY_COMPARE_WITH_TIMEOUT(box.waitingCount(), 0, 15000);
    QCOMPARE(goodOnServer(), 30);  // the later quantity last: sent in order
    QCOMPARE(defectRows(), 1);
    QCOMPARE(appliedRows(), 4);
    QTRY_VERIFY(!counts.isEmpty() && counts.constLast().at(0).toInt() == 0);
    QVERIFY(m_messages->shown().isEmpty());
}

void OutboxLinkTest::linkLostAroundCommit_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("closed before the batch") << QStringLiteral("drop-before 1");
    QTest::newRow("closed inside the batch") << QStringLiteral("drop-inside 2");
    QTest::newRow("closed after the batch") << QStringLiteral("drop-after 1");
    QTest::newRow("closed before the commit") << QStringLiteral("drop-before 2");
    QTest::newRow("closed after the commit") << QStringLiteral("drop-after 2");
    QTest::newRow("applied, not marked") << QString();
}

// Whatever the link does around the entry's transaction, the defect row and its applied row
// end on the server exactly once.
void OutboxLinkTest::linkLostAroundCommit()
{
    QFETCH(QString, control);
    Outbox box(settingsFor(m_outboxDir->path()));
    QVERIFY(box.open(nullptr));
    QVERIFY(box.probe(DbConnection()));
    if (control.isEmpty()) {
        // A power cut between the commit and marking the entry sent: the server has it, the
        // outbox still says waiting.
        OutboxFile f;
        QVERIFY(f.open(box.settings().file, nullptr));
        const KeptEntry e = defect(QStringLiteral("B03"), 1);
        const qint64 seq = *f.append(e, nullptr);
        QCOMPARE(OutboxSend::apply(DbConnection(), kTerminal, seq, e).outcome, OutboxSend::Outcome::Applied);
    } else {
        QVERIFY(m_peer->control(control).startsWith(QLatin1String("ok")));
        const Outbox::Recorded r = box.record(DbConnection(), defect(QStringLiteral("B03"), 1), QStringLiteral("t"));
        QVERIFY2(r.outcome == Outbox::Outcome::Stored || r.outcome == Outbox::Outcome::Kept, qPrintable(r.message));
        QVERIFY(m_messages->shown().isEmpty());
    }
    box.startSending();
    QTRY_COMPARE_WITH_TIMEOUT(box.waitingCount(), 0, 15000);
    QCOMPARE(defectRows(), 1);
    QCOMPARE(appliedRows(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->stats().transactions, 0L, 10000);
}

void OutboxLinkTest::refusedStopsQueue()
{
    Outbox box(settingsFor(m_outboxDir->path()));
    QVERIFY(box.open(nullptr));
    QVERIFY(box.probe(DbConnection()));
    m_peer->control(QStringLiteral("drop-before 1"));
    // The office closed the job meanwhile: the good quantity's row no longer matches.
    KeptEntry gone = goodQuantity(50);
    gone.statements = {ProductionSql::goodQuantity(50, QStringLiteral("NO-SUCH-RESULT"))};
    QCOMPARE(box.record(DbConnection(), gone, QStringLiteral("t")).outcome, Outbox::Outcome::Kept);
    QCOMPARE(box.record(DbConnection(), defect(QStringLiteral("B04"), 2), QStringLiteral("t")).outcome, Outbox::Outcome::Kept);

    QSignalSpy refused(&box, &Outbox::refused);
    box.startSending();
    QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, 15000);
    bool anyRefused = false;
    QCOMPARE(box.waitingCount(&anyRefused), 2);  // the one behind it waits
    QVERIFY(anyRefused);
    QCOMPARE(defectRows(), 0);
    const QList<OutboxFile::Row> rows = box.pending();
    QCOMPARE(rows.first().state, OutboxFile::State::Refused);
    QVERIFY2(rows.first().serverText.contains(QStringLiteral("0행")), qPrintable(rows.first().serverText));

    // Retried as it is: refused again, nothing passes it.
    QVERIFY(box.retry(rows.first().sequence));
    QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 2, 15000);
    QCOMPARE(defectRows(), 0);

    // Set aside: the archive keeps it, the queue goes on.
    QVERIFY(box.setAside(rows.first().sequence));
    QTRY_COMPARE_WITH_TIMEOUT(box.waitingCount(), 0, 15000);
    QCOMPARE(defectRows(), 1);
    OutboxFile archive;
    QVERIFY(archive.open(box.settings().archive, nullptr));
    QCOMPARE(archive.all().size(), 1);
    QCOMPARE(archive.all().first().entry.statements, gone.statements);
}

void OutboxLinkTest::offWithoutAppliedTable()
{
    m_peer->onServer(QStringLiteral("DROP TABLE P_TERMINAL_APPLIED"));
    Outbox box(settingsFor(m_outboxDir->path()));
    QVERIFY(box.open(nullptr));
    QVERIFY(box.probe(DbConnection()));
    QVERIFY(!box.enabled());
    QCOMPARE(box.record(DbConnection(), goodQuantity(60), QStringLiteral("t")).outcome, Outbox::Outcome::Stored);
    QCOMPARE(goodOnServer(), 60);

    // A lost link ends in the reconnect prompt as before; nothing is kept.
    m_peer->control(QStringLiteral("drop-before 1"));
    m_messages->queueAnswer(Reporter::Answer::Cancel);
    QCOMPARE(box.record(DbConnection(), goodQuantity(70), QStringLiteral("t")).outcome, Outbox::Outcome::Failed);
    QVERIFY(!m_messages->shown().isEmpty());
    QCOMPARE(m_messages->shown().first().text, DbText::Disconnected + QLatin1Char('\n') + DbText::RetryQuestion);
    QCOMPARE(box.waitingCount(), 0);
    QCOMPARE(goodOnServer(), 60);
}

// The program killed right after each of its statements in turn (the server's batches and
// commits), then started again: each entry ends on the server once, the outbox file whole.
void OutboxLinkTest::killAtEveryStatement()
{
    for (int k = 1;; ++k) {
        QVERIFY2(k < 60, "the child never finished");
        QTemporaryDir dir;
        const QString plant = dir.filePath(QStringLiteral("plant.sqlite"));
        DbError error;
        QVERIFY(DemoPlant::ensure(plant, QStringLiteral("127.0.0.1"), &error));
        TdsPeerProcess peer(plant);
        QVERIFY(peer.started());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OUTBOX_CHILD_PORT"), QString::number(peer.port()));
        env.insert(QStringLiteral("OUTBOX_CHILD_DIR"), dir.path());
        env.insert(QStringLiteral("ROVEZ_KILL_AFTER_STATEMENTS"), QString::number(k));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        const bool finished = child.exitStatus() == QProcess::NormalExit;
        if (finished)
            QCOMPARE(child.exitCode(), 0);

        // Started again without the kill: whatever was kept is sent.
        env.remove(QStringLiteral("ROVEZ_KILL_AFTER_STATEMENTS"));
        env.insert(QStringLiteral("OUTBOX_CHILD_RESUME"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);

        const auto count = [&](const QString& sql) {
            const QueryResult r = peer.onServer(sql);
            return r.ok() && !r.rows.isEmpty() ? r.rows.first().first().toInt() : -1;
        };
        const QString key = resultKey();
        const int applied = count(QStringLiteral("SELECT COUNT(*) FROM P_TERMINAL_APPLIED"));
        int defects = count(QStringLiteral("SELECT COUNT(*) FROM P_BADQTY WHERE Op_seq_sub = '%1'").arg(key));
        // The resumed run records nothing new: the killed run's entries, all of them, once.
        const int plantDefects = 1;  // the demo plant's own row of this job
        defects -= plantDefects;
        QVERIFY2(defects == 2 || (!finished && defects < 2), qPrintable(QStringLiteral("k=%1 defects=%2").arg(k).arg(defects)));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM P_BADQTY WHERE Op_seq_sub = '%1' AND Bad_Qty > 0").arg(key)) - plantDefects, defects);
        OutboxFile f;
        QVERIFY(f.open(dir.filePath(QStringLiteral("outbox.sqlite")), nullptr));
        QCOMPARE(f.integrityCheck(), QStringLiteral("ok"));
        QCOMPARE(f.pendingCount(), 0);
        int sent = 0;
        for (const OutboxFile::Row& r : f.all())
            sent += r.state == OutboxFile::State::Sent ? 1 : 0;
        // Every kept entry is on the server once, with its applied row.
        QCOMPARE(applied, sent);
        QCOMPARE(f.all().size(), sent);
        if (finished)
            break;
    }
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("OUTBOX_CHILD_DIR")) {
        if (qEnvironmentVariableIsSet("OUTBOX_CHILD_RESUME")) {
            TdsTerminal terminal(quint16(qEnvironmentVariableIntValue("OUTBOX_CHILD_PORT")), 3, 3);
            Outbox box(settingsFor(qEnvironmentVariable("OUTBOX_CHILD_DIR")));
            if (!box.open(nullptr))
                return 7;
            box.startSending();
            QElapsedTimer t;
            t.start();
            while (box.waitingCount() > 0 && t.elapsed() < 30000)
                QTest::qWait(20);
            return box.waitingCount() == 0 ? 0 : 8;
        }
        return runChild();
    }
    OutboxLinkTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_outboxlink.moc"

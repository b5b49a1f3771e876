// A terminal killed at any moment: the test program runs itself as the terminal, which kills
// itself with SIGKILL right after its N-th statement (ROVEZ_KILL_AFTER_STATEMENTS=N), for
// every N in turn until a run completes. After each kill the database file must pass the
// integrity check and hold either the whole batch or nothing of it.
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "db/Connection.h"
#include "db/Db.h"
#include "db/DemoPlant.h"
#include "db/NumberedBatch.h"
#include "base/production/ProductionSql.h"
#include "support/TestSupport.h"
#include "base/workorders/WorkOrderSql.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// When this environment variable is set, main runs one scenario as a child process instead of the
// test slots.
const char* kChildScenario = "ROVEZ_CRASH_SCENARIO";
// The child and the parent share this fixed moment, so day-based keys and timestamps are identical
// in every run and digests of different runs can be compared.
const QDateTime kNow(QDate(2026, 3, 9), QTime(10, 30, 0));

// Gives the eight-digit yyyyMMdd form of kNow's date. The scenarios use it as the prefix of
// work-order, step and result keys.
QString day8()
{
    return kNow.date().toString(QStringLiteral("yyyyMMdd"));
}

// The batches, as the screens run them.
int runScenario(const QString& scenario)
{
    // Runs in the child and returns its exit code: 0 when the batch or plant is done, 2 for an
    // unknown scenario, 3 when the database cannot be opened or made, and 4 when the batch is
    // refused. The clock is fixed before anything else so that every run builds the same keys.
    Clock::setFixed(kNow);
    // The data folder comes from the parent, so files the child writes there, such as the error
    // log, stay in the test's temporary folder.
    AppPaths::setDataDir(qEnvironmentVariable("ROVEZ_CRASH_DATA"));
    const QString file = qEnvironmentVariable("ROVEZ_CRASH_DB");
    // The demo scenario builds the plant file itself through DemoPlant::ensure, without opening
    // the shared connection first.
    if (scenario == QLatin1String("demo")) {
        DbError error;
        return DemoPlant::ensure(file, QStringLiteral("127.0.0.1"), &error) ? 0 : 3;
    }
    UseEmbeddedDatabase(file);
    if (!DbConnect())
        return 3;
    const QString d = day8();
    const QString today = Clock::todayText();
    if (scenario == QLatin1String("jobend")) {
        // The final-process end of the running welding job: receipt, ledger and every status.
        ProductionSql::JobEnd job;
        job.stepKey = d + QStringLiteral("001001002");
        job.opSeqSub = d + QStringLiteral("004001");
        job.workOrderKey = d + QStringLiteral("001001");
        job.productCode = QStringLiteral("FG-1001");
        job.good = 180;
        job.defect = 1;
        job.workers = 2;
        job.minutes = 120;
        job.employeeNo = QStringLiteral("E1004");
        job.finishedFlag = ProductionSql::FinishedProduct;
        job.orderNo = QStringLiteral("SO-1002");
        job.orderLine = QStringLiteral("1");
        job.startDate = today;
        job.startTime = QStringLiteral("08:30");
        job.now = kNow;
        // The whole job end goes through a single DbExecuteBatch, and the test expects either all
        // of its statements or none of them to survive a kill.
        return DbExecuteBatch(ProductionSql::jobEndStatements(job), DbConnection(), QStringLiteral("jobend")) ? 0 : 4;
    }
    if (scenario == QLatin1String("start")) {
        const QString step = d + QStringLiteral("003001001");
        // NumberedBatch::run calls this with a candidate number and runs the statements it
        // returns. The number becomes opSeq and, with "001" appended, opSeqSub.
        const auto build = [&](const QString& number) -> std::optional<QStringList> {
            WorkOrderSql::ResultStart r;
            r.workOrderKey = d + QStringLiteral("003001");
            r.stepKey = step;
            r.opSeq = number;
            r.opSeqSub = number + QStringLiteral("001");
            r.processCode = QStringLiteral("1000");
            r.equipmentCode = QStringLiteral("P-02");
            r.productCode = QStringLiteral("FG-1003");
            r.orderQty = QStringLiteral("100");
            r.today = today;
            r.stime = QStringLiteral("10:30");
            r.jisiDate = today;
            r.employeeSu = QStringLiteral("1");
            r.lastTime = QStringLiteral("103000");
            return QStringList{WorkOrderSql::insertProductionResult(r), WorkOrderSql::markStepRunning(step)};
        };
        // The first candidate comes from WorkOrderSql::nextResultNumber for the day. Only
        // Outcome::Done counts as success; any other outcome exits with 4.
        const auto result = NumberedBatch::run(DbConnection(), WorkOrderSql::nextResultNumber(d), d, build,
                                               QStringLiteral("start"), qint16(1));
        return result.outcome == NumberedBatch::Outcome::Done ? 0 : 4;
    }
    if (scenario == QLatin1String("register")) {
        const auto build = [&](const QString& number) -> std::optional<QStringList> {
            WorkOrderSql::Registration r;
            r.number = number;
            r.processCode = QStringLiteral("1000");
            r.today = today;
            r.equipmentCode = QStringLiteral("P-01");
            r.productCode = QStringLiteral("SF-2001");
            r.lastTime = QStringLiteral("103000");
            return QStringList{WorkOrderSql::insertWorkOrder(r)};
        };
        const auto result = NumberedBatch::run(DbConnection(), WorkOrderSql::nextWorkOrderNumber(d), d, build,
                                               QStringLiteral("register"), qint16(1));
        return result.outcome == NumberedBatch::Outcome::Done ? 0 : 4;
    }
    // An unknown scenario name exits with 2, which keeps it apart from connection failures (3) and
    // refused batches (4).
    return 2;
}

// Everything the plant's tables hold, as one digest; empty when the file cannot be read.
QByteArray contentDigest(const QString& file, QString* integrity)
{
    // A connection of its own, separate from the global DbConnection, which the parent process
    // never sets up.
    Connection c;
    ConnectionSettings settings;
    settings.engine = ConnectionSettings::Engine::Embedded;
    settings.embeddedFile = file;
    DbError error;
    if (!c.open(settings, &error)) {
        *integrity = error.description;
        return QByteArray();
    }
    const QueryResult check = c.execute(QStringLiteral("PRAGMA integrity_check"));
    *integrity = check.ok() && !check.rows.isEmpty() ? check.rows.first().value(0).toString() : check.error.description;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Tables are visited in name order and rows in rowid order, so equal contents always hash
    // alike. SQLite's internal sqlite_ tables are skipped.
    const QueryResult tables = c.execute(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    for (const QVariantList& t : tables.rows) {
        const QString name = t.value(0).toString();
        const QueryResult rows = c.execute(QStringLiteral("SELECT * FROM ") + name + QStringLiteral(" ORDER BY rowid"));
        // The table name is hashed ahead of its rows, so moving rows from one table to another
        // changes the digest.
        hash.addData(name.toUtf8());
        for (const QVariantList& row : rows.rows) {
            for (const QVariant& v : row)
                hash.addData(QByteArray((v.isNull() ? QStringLiteral("<null>") : v.toString()).toUtf8() + '\x1f'));
            hash.addData("\n");
        }
    }
    return hash.result();
}

// killed is true when the child ended abnormally (CrashExit), as after SIGKILL. In that case
// exitCode is not meaningful.
struct ChildRun {
    bool killed = false;
    int exitCode = -1;
};

// Starts this same test binary with the scenario, file, data folder and kill point in its
// environment, and main turns that into a runScenario call. A kill point of 0 is used wherever the
// run is expected to finish.
ChildRun runChild(const QString& scenario, const QString& file, const QString& data, int killAfter)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildScenario), scenario);
    env.insert(QStringLiteral("ROVEZ_CRASH_DB"), file);
    env.insert(QStringLiteral("ROVEZ_CRASH_DATA"), data);
    env.insert(QStringLiteral("ROVEZ_KILL_AFTER_STATEMENTS"), QString::number(killAfter));
    p.setProcessEnvironment(env);
    // The child's error output shows up in the test log, so a failing child's messages are not
    // lost.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {});
    // Waits up to 60 seconds for the child. The status is read afterwards either way.
    p.waitForFinished(60000);
    return ChildRun{p.exitStatus() == QProcess::CrashExit, p.exitCode()};
}

// Removes the target and any -wal or -shm files left by an earlier killed run before copying.
// QFile::copy does not overwrite an existing file, and a stale WAL next to the fresh copy would be
// applied to it.
bool copyDatabase(const QString& from, const QString& to)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(to + suffix);
    return QFile::copy(from, to);
}

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void batchIsWholeOrNothing_data();
    void batchIsWholeOrNothing();
    void demoPlantKilledWhileMadeIsMadeAgain();

private:
    // Holds every database file of the test and is removed with the test object.
    QTemporaryDir m_dir;
    // The plant as made once. Every run starts from a copy of it, so all runs start from the same
    // content.
    QString m_pristine;
};

void TestCrashSafety::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pristine = m_dir.filePath(QStringLiteral("pristine.sqlite"));
    // A child builds the plant, so the parent process never holds the file open.
    const ChildRun made = runChild(QStringLiteral("demo"), m_pristine, m_dir.path(), 0);
    QCOMPARE(made.exitCode, 0);
    // With no WAL left, all content sits in the main file, and copyDatabase copying just that file
    // is a complete copy.
    QVERIFY(!QFile::exists(m_pristine + QStringLiteral("-wal")));
}

void TestCrashSafety::batchIsWholeOrNothing_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::newRow("final-process job end") << "jobend";
    QTest::newRow("job start") << "start";
    QTest::newRow("work-order registration") << "register";
}

void TestCrashSafety::batchIsWholeOrNothing()
{
    QFETCH(QString, scenario);
    QString integrity;
    // The digest of the untouched plant, which a killed run may also leave behind.
    const QByteArray nothing = contentDigest(m_pristine, &integrity);
    QCOMPARE(integrity, QStringLiteral("ok"));

    const QString whole = m_dir.filePath(scenario + QStringLiteral("-whole.sqlite"));
    QVERIFY(copyDatabase(m_pristine, whole));
    // An uncut run gives the digest of the finished batch. It must differ from the pristine one,
    // or the two outcomes could not be told apart below.
    QCOMPARE(runChild(scenario, whole, m_dir.path(), 0).exitCode, 0);
    const QByteArray done = contentDigest(whole, &integrity);
    QVERIFY(done != nothing);

    int killPoints = 0;
    int partial = 0;
    int holdingWhole = 0;
    const QString work = m_dir.filePath(scenario + QStringLiteral("-killed.sqlite"));
    // Kills after statement 1, 2, 3 and so on, each on a fresh copy, until a child finishes before
    // its kill point. The 199 limit bounds the loop if the child never finishes.
    for (int n = 1; n < 200; ++n) {
        QVERIFY(copyDatabase(m_pristine, work));
        const ChildRun r = runChild(scenario, work, m_dir.path(), n);
        if (!r.killed) {
            QCOMPARE(r.exitCode, 0);  // past the last statement: the run completed
            break;
        }
        ++killPoints;
        const QByteArray after = contentDigest(work, &integrity);
        QVERIFY2(integrity == QLatin1String("ok"), qPrintable(QStringLiteral("kill after %1: %2").arg(n).arg(integrity)));
        // Every killed state has to equal either the pristine digest or the finished one. Anything
        // else is counted as a partial write.
        if (after == done)
            ++holdingWhole;
        else if (after != nothing)
            ++partial;
    }
    std::printf("kill test %s: %d kill points, %d partial writes, %d holding the whole batch\n", qPrintable(scenario),
                killPoints, partial, holdingWhole);
    // More than three kill points shows the scenario really ran several statements, so the kills
    // actually landed inside the batch.
    QVERIFY(killPoints > 3);
    QCOMPARE(partial, 0);
    QVERIFY(holdingWhole >= 1);  // the kill right after COMMIT
}

// The demo plant killed at statements across its creation: the next start finds no plant
// or a whole one, never a half-made one, and makes it whole.
void TestCrashSafety::demoPlantKilledWhileMadeIsMadeAgain()
{
    // The plant sits in a folder of its own, so the final listing sees only files that belong to
    // it.
    const QString file = m_dir.filePath(QStringLiteral("demo/demo.sqlite"));
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Kill points spread over the plant's creation, denser at the start.
    for (int n : {1, 2, 5, 10, 20, 40, 80, 160}) {
        const ChildRun r = runChild(QStringLiteral("demo"), file, m_dir.path(), n);
        if (r.killed)
            QVERIFY2(!QFile::exists(file), qPrintable(QStringLiteral("half-made plant after kill %1").arg(n)));
        // An uncut run after every kill must complete the plant from whatever the kill left.
        QCOMPARE(runChild(QStringLiteral("demo"), file, m_dir.path(), 0).exitCode, 0);
        QString integrity;
        QVERIFY(!contentDigest(file, &integrity).isEmpty());
        QCOMPARE(integrity, QStringLiteral("ok"));
        Connection c;
        ConnectionSettings s;
        s.engine = ConnectionSettings::Engine::Embedded;
        s.embeddedFile = file;
        DbError error;
        QVERIFY(c.open(s, &error));
        // Both tables must hold rows, as a sign that the plant was made whole and not just opened.
        QVERIFY(c.execute(QStringLiteral("SELECT COUNT(*) FROM B_PROCESS")).rows.value(0).value(0).toInt() > 0);
        QVERIFY(c.execute(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB")).rows.value(0).value(0).toInt() > 0);
        // The connection is released before its files are deleted.
        c.release();
        // Deletes the plant and its WAL files, so the next kill point starts from no plant at all.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + suffix);
    }
    // A plant left half-made by an older start (tables, no processes) counts as missing.
    {
        // Opening an embedded connection on the path leaves a database file there that holds no
        // finished plant. The demo run after it must still succeed on that file.
        Connection c;
        ConnectionSettings s;
        s.engine = ConnectionSettings::Engine::Embedded;
        s.embeddedFile = file;
        DbError error;
        QVERIFY(c.open(s, &error));
    }
    QCOMPARE(runChild(QStringLiteral("demo"), file, m_dir.path(), 0).exitCode, 0);
    QString integrity;
    contentDigest(file, &integrity);
    QCOMPARE(integrity, QStringLiteral("ok"));
    // Only the plant itself is left in its folder: no scratch files of killed starts.
    const QStringList left = QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    // Any leftover file with ".demo.sqlite." in its name would be scratch from a killed start.
    QVERIFY2(left.filter(QStringLiteral(".demo.sqlite.")).isEmpty(), qPrintable(left.join(' ')));
}

int main(int argc, char* argv[])
{
    // In child mode a bare QCoreApplication runs one scenario and its result becomes the exit
    // code, with no QTest involved.
    const QString scenario = qEnvironmentVariable(kChildScenario);
    if (!scenario.isEmpty()) {
        QCoreApplication app(argc, argv);
        return runScenario(scenario);
    }
    // Clears the kill point in the parent, so a value inherited from the outer environment cannot
    // cut the parent's own database work.
    qunsetenv("ROVEZ_KILL_AFTER_STATEMENTS");
    QCoreApplication app(argc, argv);
    TestCrashSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashsafety.moc"

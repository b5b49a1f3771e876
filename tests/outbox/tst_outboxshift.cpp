// One scripted shift on two jobs through the terminal's use cases and the driver chain to the
// loopback SQL Server peer: good quantities, workers, defects, downtime (the lists and the
// machine's stop reasons), inspections, mold
// conditions and the final-process job end with a consumed lot. Run once with the link up and
// once with the link dropped every few requests, for stretches of minutes and under the
// sender, the server ends with the same rows, row for row, ledger included; only the times
// the server stamps itself (getdate) differ, and those of a kept entry are its entry's time.
#include "base/EntryPlan.h"
#include "base/production/CodeEntrySaves.h"
#include "base/production/DefectSql.h"
#include "base/production/DowntimeSql.h"
#include "base/production/JobEntries.h"
#include "base/production/LotGenealogy.h"
#include "base/quality/InspectionRecord.h"
#include "base/quality/MoldSave.h"
#include "core/Clock.h"
#include "db/Db.h"
#include "db/DemoPlant.h"
#include "db/Outbox.h"
#include "support/PlantJob.h"
#include "support/TdsPeerProcess.h"
#include "support/TestSupport.h"

#include <QTest>

#include <functional>

namespace {

// Columns the server fills from its own clock.
const QMap<QString, QStringList> kServerTimes = {
    {QStringLiteral("P_PRODUCT_STORE"), {QStringLiteral("last_date"), QStringLiteral("last_time")}},
    {QStringLiteral("P_TERMINAL_APPLIED"), {QStringLiteral("applied_at")}},
};

struct Link {
    TdsPeerProcess* peer = nullptr;
    bool drops = false;
};

struct ShiftRun {
    QMap<QString, QStringList> tables;  // every table's rows as sorted text
    int entries = 0;
    int kept = 0;
    int reported = 0;  // message boxes shown
};

// The job as the result screen holds it after loading.
RunningJob runningJob(const PlantJob& p)
{
    RunningJob job;
    job.key.resultKey = p.result;
    job.key.stepKey = p.step;
    job.key.finishedFlag = ProductionSql::FinishedProduct;
    job.key.orderNo = QStringLiteral("SO-9001");
    job.key.orderLine = QStringLiteral("7");
    job.workOrderKey = p.workOrder;
    job.processCode = QStringLiteral("5000");
    job.productCode = QStringLiteral("FG-1001");
    job.equipmentCode = QStringLiteral("I-01");
    job.employeeNo = QStringLiteral("E1006");
    job.startDate = Clock::todayText();
    job.startTime = QStringLiteral("08:00");
    job.good = Quantity::whole(150);
    job.defect = Quantity::whole(3);
    job.workers = Quantity::whole(2);
    return job;
}

bool saved(EntryPlans::Outcome o)
{
    return o == EntryPlans::Outcome::Stored || o == EntryPlans::Outcome::Kept;
}

// The defect and downtime lists of a job as their dialogs load them while the server answers.
struct CodeLists {
    QList<CodeLine> defects;
    QList<QStringList> defectsStored;  // the defect save's guard: the rows at loading
    QString defectsGuard;
    QList<CodeLine> downtime;
};

CodeLists loadLists(const PlantJob& job)
{
    CodeLists lists;
    Connection& c = DbConnection();
    for (const QVariantList& r : c.execute(DefectSql::list(job.result, QStringLiteral("5000"), QStringLiteral("FG-1001"))).rows)
        lists.defects << DefectSave::lineFromRecord(r);
    lists.defectsGuard = DefectSql::storedRows(job.result, NumberedBatch::rangeLockHint(c));
    lists.defectsStored = EntryPlans::texts(c.execute(lists.defectsGuard).rows);
    for (const QVariantList& r : c.execute(DowntimeSql::list(job.result, QStringLiteral("FG-1001"))).rows)
        lists.downtime << DowntimeSave::lineFromRecord(r);
    return lists;
}

// The worker types `quantity` into the list's line `at` and saves.
bool saveDefects(const PlantJob& job, CodeLists lists, int at, const QString& quantity)
{
    lists.defects[at].quantity = quantity;
    lists.defects[at].changed = true;
    const CodeEntries::Planned p = DefectSave::plan({.resultKey = job.result,
                                                     .processCode = QStringLiteral("5000"),
                                                     .productCode = QStringLiteral("FG-1001"),
                                                     .equipmentCode = QStringLiteral("I-01"),
                                                     .lines = lists.defects,
                                                     .userId = QStringLiteral("E1006"),
                                                     .now = Clock::now(),
                                                     .storedRows = lists.defectsGuard,
                                                     .storedAtLoad = lists.defectsStored});
    return !p.refused() && saved(EntryPlans::run(p.plan, DbConnection(), QStringLiteral("shift defects")));
}

bool saveDowntime(const PlantJob& job, CodeLists lists, const QString& minutes)
{
    // A code the machine's stop reasons do not use, so the two kinds of downtime entry meet
    // on separate rows.
    for (CodeLine& line : lists.downtime)
        if (line.code != QLatin1String("D01")) {
            line.quantity = minutes;
            line.changed = true;
            break;
        }
    const CodeEntries::Planned p = DowntimeSave::plan({.resultKey = job.result,
                                                       .equipmentCode = QStringLiteral("I-01"),
                                                       .workers = QStringLiteral("2"),
                                                       .lines = lists.downtime,
                                                       .userId = QStringLiteral("E1006"),
                                                       .now = Clock::now()});
    return !p.refused() && saved(EntryPlans::run(p.plan, DbConnection(), QStringLiteral("shift downtime")));
}

InspectionSave::Request inspection(const PlantJob& job)
{
    InspectionSave::Request r;
    r.key = {QStringLiteral("FG-1001"), job.step, QStringLiteral("QS-1001-A"), 1};
    r.quantity = QStringLiteral("200");
    r.complete = true;
    r.passed = true;
    r.testerId = QStringLiteral("E1006");
    r.testDate = r.today = Clock::todayText();
    r.now = Clock::nowHHMMSS();
    r.userId = QStringLiteral("E1006");
    QualitySql::InspectionItem item;
    item.numSub = QStringLiteral("QS-1001-A-01");
    item.x = {QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")};
    item.verdict = QStringLiteral("합격");
    r.items = {item};
    return r;
}

MoldSave::Request mold(const PlantJob& job, const QString& value)
{
    MoldSave::Request r;
    r.sheet.opSeqSub = job.result;
    r.sheet.productCode = QStringLiteral("FG-1001");
    r.sheet.testDate = Clock::todayText();
    for (int i = 0; i < QualitySql::moldColumns().size(); ++i)
        r.sheet.values << (i < 2 ? value : QString());
    return r;
}

// Every table of the server's file, each row as one line (server-stamped columns left out),
// sorted.
QMap<QString, QStringList> serverRows(TdsPeerProcess& peer)
{
    QMap<QString, QStringList> out;
    const QueryResult names = peer.onServer(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    for (const QVariantList& n : names.rows) {
        const QString table = n.value(0).toString();
        const QueryResult r = peer.onServer(QStringLiteral("SELECT * FROM %1").arg(table));
        const QStringList skipped = kServerTimes.value(table.toUpper().startsWith(QLatin1String("P_TERMINAL"))
                                                           ? QStringLiteral("P_TERMINAL_APPLIED")
                                                           : table.toUpper());
        QStringList lines;
        for (const QVariantList& row : r.rows) {
            QStringList fields;
            for (int c = 0; c < row.size(); ++c)
                if (!skipped.contains(r.columns.value(c), Qt::CaseInsensitive))
                    fields << r.columns.value(c) + QLatin1Char('=') + row.at(c).toString();
            lines << fields.join(QLatin1Char('|'));
        }
        lines.sort();
        out.insert(table, lines);
    }
    return out;
}

} // namespace

class OutboxShiftTest : public QObject {
    Q_OBJECT

private slots:
    void sameRowsUnderDrops();

private:
    ShiftRun runShift(const QString& plant, bool drops);
    QTemporaryDir m_dir;
};

ShiftRun OutboxShiftTest::runShift(const QString& plant, bool drops)
{
    ShiftRun run;
    Clock::setFixed(QDateTime(QDate::currentDate(), QTime(9, 0)));
    DbError error;
    if (!DemoPlant::ensure(plant, QStringLiteral("127.0.0.1"), &error))
        qFatal("demo plant: %s", qPrintable(error.description));
    TdsPeerProcess peer(plant);
    MessageRecorder messages;
    TdsTerminal terminal(peer.port(), 3, 3);
    if (!terminal.connect())
        qFatal("no login on the peer");

    QTemporaryDir outboxDir;
    Outbox::Settings settings{outboxDir.filePath(QStringLiteral("outbox.sqlite")),
                              outboxDir.filePath(QStringLiteral("outbox-archive.sqlite")), QStringLiteral("127.0.0.1"),
                              CurrentConnectionSettings(), 50, 400};
    Outbox box(settings);
    if (!box.open(nullptr) || !box.probe(DbConnection()) || !box.enabled())
        qFatal("outbox not on");
    Outbox::setCurrent(&box);
    box.startSending();
    LotGenealogy::tableAvailable(DbConnection());

    // Two jobs started while the server answers (a start needs the server's numbering).
    QList<PlantJob> jobs = {insertPlantJob(1), insertPlantJob(2)};
    for (PlantJob& j : jobs)
        if (startPlantJob(j, 1, {}).outcome != NumberedBatch::Outcome::Done)
            qFatal("job start");

    // The defect and downtime dialogs were opened while the server answered.
    QHash<QString, CodeLists> lists;
    for (const PlantJob& j : jobs)
        lists.insert(j.result, loadLists(j));

    using Entry = std::function<bool(const PlantJob&)>;
    const QList<Entry> script = {
        [](const PlantJob& j) { return GoodQuantity::run(DbConnection(), {j.result, 40}, QStringLiteral("s")).stored(); },
        [](const PlantJob& j) { return WorkerCount::run(DbConnection(), {j.result, 2}, QStringLiteral("s")).stored(); },
        [&](const PlantJob& j) { return saveDefects(j, lists.value(j.result), 0, QStringLiteral("1")); },
        [](const PlantJob& j) {
            return DowntimeReason::run(DbConnection(), {j.result, QStringLiteral("D01"), 15, 2, QStringLiteral("I-01"),
                                                        QStringLiteral("E1006"), Clock::now()},
                                       QStringLiteral("s"))
                .stored();
        },
        [](const PlantJob& j) { return GoodQuantity::run(DbConnection(), {j.result, 80}, QStringLiteral("s")).stored(); },
        [](const PlantJob& j) {
            return InspectionSave::run(DbConnection(), inspection(j), QStringLiteral("s")).outcome
                   == InspectionSave::Outcome::Saved;
        },
        [](const PlantJob& j) {
            return MoldSave::run(DbConnection(), mold(j, QStringLiteral("12")), QStringLiteral("s")).outcome
                   == MoldSave::Outcome::Saved;
        },
        [&](const PlantJob& j) { return saveDowntime(j, lists.value(j.result), QStringLiteral("7")); },
        [](const PlantJob& j) {
            return DowntimeReason::run(DbConnection(), {j.result, QStringLiteral("D01"), 10, 2, QStringLiteral("I-01"),
                                                        QStringLiteral("E1006"), Clock::now()},
                                       QStringLiteral("s"))
                .stored();
        },
        [](const PlantJob& j) {
            return MoldSave::run(DbConnection(), mold(j, QStringLiteral("14")), QStringLiteral("s")).outcome
                   == MoldSave::Outcome::Saved;
        },
        [](const PlantJob& j) {
            return InspectionSave::run(DbConnection(), inspection(j), QStringLiteral("s")).outcome
                   == InspectionSave::Outcome::Saved;
        },
        [](const PlantJob& j) { return GoodQuantity::run(DbConnection(), {j.result, 150}, QStringLiteral("s")).stored(); },
        [](const PlantJob& j) {
            JobEnd::Request end;
            end.job = runningJob(j);
            MaterialRow lot;
            lot.productCode = QStringLiteral("RM-3003");
            lot.kind = QStringLiteral("원자재");
            lot.lotNo = Clock::today().addDays(-1).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("-M3003-01");
            lot.input = Quantity::whole(600);
            end.materials = {lot};
            end.now = Clock::now();
            end.userId = QStringLiteral("E1006");
            return JobEnd::run(DbConnection(), end, QStringLiteral("s")).outcome == JobEnd::Outcome::Ended;
        },
    };

    int step = 0;
    int listMessages = 0;
    for (const Entry& entry : script) {
        for (const PlantJob& j : jobs) {
            ++step;
            if (drops) {
                if (step == 17) {
                    peer.control(QStringLiteral("refuse-logins off"));
                    // The screens log in again on their next list; a link the peer drops
                    // may refuse that too, which is the list's message, not an entry's.
                    const qsizetype shown = messages.shown().size();
                    if (!DbConnection().isOpen())
                        DbConnect();
                    listMessages += int(messages.shown().size() - shown);
                }
                if (step % 4 == 1)
                    peer.control(QStringLiteral("drop-before 1"));  // this entry's request closes the link
                if (step % 7 == 3)
                    peer.control(QStringLiteral("drop-after 2"));   // under the sender, inside an entry
                if (step == 9)
                    peer.control(QStringLiteral("refuse-logins on"));  // a stretch without the server
            }
            const qint64 before = box.waitingCount();
            ++run.entries;
            if (!entry(j))
                qFatal("entry %d not saved", step);
            if (box.waitingCount() > before)
                ++run.kept;
            Clock::advance(5 * 60 * 1000);  // five minutes between entries, in both runs
        }
    }
    peer.control(QStringLiteral("reset"));
    QElapsedTimer waited;
    waited.start();
    while (box.waitingCount() > 0 && waited.elapsed() < 60000)
        QTest::qWait(50);
    if (box.waitingCount() != 0)
        qFatal("entries still waiting");
    box.stopSending();
    Outbox::setCurrent(nullptr);
    run.reported = int(messages.shown().size()) - listMessages;
    for (const QString& text : messages.texts())
        qInfo("shown: %s", qPrintable(text));
    run.tables = serverRows(peer);
    if (box.pending().size() != 0)
        qFatal("pending entries left");
    Clock::reset();
    return run;
}

void OutboxShiftTest::sameRowsUnderDrops()
{
    QVERIFY(m_dir.isValid());
    const ShiftRun online = runShift(m_dir.filePath(QStringLiteral("online.sqlite")), false);
    const ShiftRun dropped = runShift(m_dir.filePath(QStringLiteral("dropped.sqlite")), true);
    qInfo("shift: %d entries; online kept %d; with drops kept %d; messages %d / %d", online.entries, online.kept,
          dropped.kept, online.reported, dropped.reported);
    QCOMPARE(online.kept, 0);
    QVERIFY(dropped.kept > online.entries / 2);
    QCOMPARE(dropped.reported, 0);  // no reconnect prompt: the outbox kept everything

    QCOMPARE(dropped.tables.keys(), online.tables.keys());
    for (auto it = online.tables.cbegin(); it != online.tables.cend(); ++it)
        QCOMPARE(dropped.tables.value(it.key()), it.value());
    // The shift did write: two ended jobs, their defects, downtime, inspections, lots.
    const auto count = [&](const QString& table, const QString& needle) {
        int n = 0;
        for (const QString& line : online.tables.value(table))
            n += line.contains(needle, Qt::CaseInsensitive);
        return n;
    };
    QCOMPARE(online.tables.value(QStringLiteral("P_TERMINAL_APPLIED")).size(), online.entries);
    QCOMPARE(count(QStringLiteral("P_LOT_GENEALOGY"), QStringLiteral("-M3003-01")), 1 + 2);
    // The list's save rewrites every line of the list it loaded (the stop reason's first 15
    // minutes with it); the reason's 10 minutes after it stand.
    QCOMPARE(count(QStringLiteral("P_BIGADONG"), QStringLiteral("employee_su=2|min=7|")), 2);
    QCOMPARE(count(QStringLiteral("P_BIGADONG"), QStringLiteral("D01|employee_su=2|min=10|")), 2);
}

QTEST_MAIN(OutboxShiftTest)
#include "tst_outboxshift.moc"

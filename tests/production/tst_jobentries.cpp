// The running job's writes as plans of values: the job end's refusals and statements, the
// downtime reason's insert or sum, and a plan's guard run on a real embedded database, where
// a save planned on rows another terminal has since changed writes nothing.
#include "base/production/DefectSql.h"
#include "base/production/DowntimeSql.h"
#include "base/production/GenealogySql.h"
#include "base/production/JobEntries.h"
#include "base/production/ProductionSql.h"
#include "core/Clock.h"
#include "db/Db.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {

// Fixed instant used as the request's time, as the base for the expected elapsed minutes in
// jobEndPlan, and as the pinned clock in guardedPlan, so every derived value repeats between runs.
const QDateTime Now(QDate(2024, 3, 11), QTime(10, 45, 30));
// The demo plant's running press job: defect B02 3 stored.
const QString PressJob = QStringLiteral("20240311005001");

// Builds a request that passes every check: a night-shift job started the evening before Now, 150
// good, 2 defects and 3 workers, so each refusal row below spoils exactly one field of it.
JobEnd::Request endRequest()
{
    JobEnd::Request r;
    r.job.key.resultKey = QStringLiteral("R1");
    r.job.key.stepKey = QStringLiteral("S1");
    r.job.workOrderKey = QStringLiteral("W1");
    r.job.processCode = QStringLiteral("2000");
    r.job.productCode = QStringLiteral("FG-1");
    r.job.equipmentCode = QStringLiteral("M-1");
    r.job.startDate = QStringLiteral("2024-03-10");
    r.job.startTime = QStringLiteral("23:30");
    r.job.good = Quantity::whole(150);
    r.job.defect = Quantity::whole(2);
    r.job.workers = Quantity::whole(3);
    // The first material names a lot and a quantity; the second has MaterialLots::NoLot and an
    // empty Quantity, which is why the consumption in jobEndPlan holds one lot, not two.
    r.materials = {{QStringLiteral("C-1"), QStringLiteral("원자재"), {}, {}, Quantity::whole(1),
                    QStringLiteral("20240301/1000"), Quantity::whole(500), Quantity::whole(152), QStringLiteral("EA")},
                   {QStringLiteral("C-2"), QStringLiteral("원자재"), {}, {}, Quantity::whole(1), MaterialLots::NoLot,
                    Quantity(), Quantity::whole(152), QStringLiteral("EA")}};
    r.now = Now;
    r.userId = QStringLiteral("admin");
    return r;
}

} // namespace

class TestJobEntries : public QObject {
    Q_OBJECT
private slots:
    void jobEndRefusal_data();
    void jobEndRefusal();
    void jobEndPlan();
    void downtimeReasonPlan();
    void guardedPlan();
};

// An outcome of -1 marks the row where nothing is refused; the notices are compared character for
// character with what JobEnd returns.
void TestJobEntries::jobEndRefusal_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("notice");
    // All three decimal rows share the BadValue outcome and differ only in their notice.
    const int bad = int(JobEnd::Outcome::BadValue);
    QTest::newRow("no good part") << "good" << "0" << int(JobEnd::Outcome::ZeroGood) << JobEnd::Notice::ZeroGood;
    QTest::newRow("good with decimals") << "good" << "1.5" << bad << "양품수량이 숫자가 아닙니다.";
    QTest::newRow("defects with decimals") << "defect" << "0.5" << bad << "불량수량이 숫자가 아닙니다.";
    QTest::newRow("workers with decimals") << "workers" << "2.5" << bad << "작업인원이 숫자가 아닙니다.";
    // Without a start time the elapsed minutes cannot be counted, so the end is refused rather
    // than stored with a guessed duration.
    QTest::newRow("no start time") << "startTime" << "" << bad << "경과시간을 알 수 없습니다.\n시작시간을 확인하십시오.";
    // The empty field matches no branch in jobEndRefusal, so the request stays exactly as
    // endRequest built it.
    QTest::newRow("values fit") << "" << "" << -1 << "";
}

void TestJobEntries::jobEndRefusal()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, outcome);
    QFETCH(QString, notice);
    JobEnd::Request r = endRequest();
    // A value that does not parse falls back to a default Quantity; the startTime row uses the raw
    // text instead, further down.
    const Quantity q = Quantity::parse(value).value_or(Quantity());
    if (field == QLatin1String("good"))
        r.job.good = q;
    else if (field == QLatin1String("defect"))
        r.job.defect = q;
    else if (field == QLatin1String("workers"))
        r.job.workers = q;
    else if (field == QLatin1String("startTime"))
        r.job.startTime = value;
    // Both entry points are checked, so plan() must refuse exactly when refusal() does instead of
    // planning a partial end.
    const auto refused = JobEnd::refusal(r);
    const auto planned = JobEnd::plan(r, true);
    if (outcome < 0) {
        QVERIFY(!refused);
        QVERIFY(std::holds_alternative<EntryPlan>(planned));
        return;
    }
    QVERIFY(refused);
    QCOMPARE(int(refused->outcome), outcome);
    QCOMPARE(refused->notice, notice);
    // A refused end plans nothing.
    QVERIFY(std::holds_alternative<JobEnd::Result>(planned));
}

// The expected statements are built independently of JobEnd, which pins both their content and
// their order: job-end statements first, genealogy records after.
void TestJobEntries::jobEndPlan()
{
    const JobEnd::Request r = endRequest();
    // Every value fixed in the plan: the lot of the night shift's start day, the minutes as
    // the rule counts them, the one row with a chosen lot.
    ProductionSql::JobEnd end;
    end.stepKey = QStringLiteral("S1");
    end.opSeqSub = QStringLiteral("R1");
    end.workOrderKey = QStringLiteral("W1");
    end.productCode = QStringLiteral("FG-1");
    end.good = 150;
    end.defect = 2;
    end.workers = 3;
    // Computed with the same rule and the same Now that JobEnd uses; the dereference assumes the
    // fields from endRequest are always countable.
    end.minutes = *RunningJobRules::elapsedMinutes(r.job.startDate, r.job.startTime, Now);
    end.startDate = r.job.startDate;
    end.startTime = r.job.startTime;
    end.now = Now;
    end.userId = QStringLiteral("admin");
    // The output lot takes the start day of the night shift and the process code, not the day of
    // Now.
    end.lotNo = QStringLiteral("20240310/2000");
    const QStringList jobStatements = ProductionSql::jobEndStatements(end);

    const GenealogySql::Consumption used = JobEnd::consumption(r);
    QCOMPARE(used.outLotNo, QStringLiteral("20240310/2000"));
    QCOMPARE(used.lots.size(), 1);
    QCOMPARE(used.lots.first().lotNo, QStringLiteral("20240301/1000"));

    const auto withTable = JobEnd::plan(r, true);
    QVERIFY(std::holds_alternative<EntryPlan>(withTable));
    QCOMPARE(std::get<EntryPlan>(withTable).statements, jobStatements + GenealogySql::jobEndRecords(used, true));
    // A job end runs without a guard.
    QVERIFY(!std::get<EntryPlan>(withTable).guard);
    // Without the genealogy table the end writes what it always did.
    QCOMPARE(std::get<EntryPlan>(JobEnd::plan(r, false)).statements, jobStatements + GenealogySql::jobEndRecords(used, false));
}

// With no minutes stored for the reason, the plan inserts 12; with 30 already stored, it updates
// the row to 12 + 30 = 42.
void TestJobEntries::downtimeReasonPlan()
{
    const DowntimeReason::Request r{QStringLiteral("R1"), QStringLiteral("D03"), 12, 3, QStringLiteral("M-1"),
                                    QStringLiteral("admin"), Now};
    DowntimeSql::Row row{};
    row.opSeqSub = r.resultKey;
    row.downtimeCode = r.downtimeCode;
    row.workers = 3;
    row.equipmentCode = r.equipmentCode;
    row.userId = r.userId;
    row.now = Now;
    row.minutes = 12;
    QCOMPARE(DowntimeReason::plan(r, std::nullopt).statements, QStringList{DowntimeSql::insert(row)});
    // A stop under a reason the result already holds adds its minutes to them.
    row.minutes = 12 + 30;
    QCOMPARE(DowntimeReason::plan(r, 30).statements, QStringList{DowntimeSql::update(row)});
}

// Runs against the embedded demo database; the guard carries the query and the row texts seen at
// load, and the plan runs only if the query still returns those same texts.
void TestJobEntries::guardedPlan()
{
    Clock::setFixed(Now);
    EmbeddedTestDb db(EmbeddedTestDb::Content::DemoPlant);
    QVERIFY(db.ok());
    const QString stored = DefectSql::storedRows(PressJob, QString());
    const auto atLoad = DbGetRows(stored, DbConnection(), QStringLiteral("test"));
    QVERIFY(atLoad && !atLoad->rows.isEmpty());
    const QString workers = QStringLiteral("SELECT employee_su FROM P_SangSan_Master WHERE Op_seq_sub = '%1'").arg(PressJob);

    // Rows as loaded: the save runs.
    EntryPlan plan = WorkerCount::plan({PressJob, 7});
    // The guard is made from the rows just loaded, so they match and the worker count is written.
    plan.guard = EntryPlan::Guard{stored, EntryPlans::texts(atLoad->rows)};
    QCOMPARE(EntryPlans::run(plan, DbConnection(), QStringLiteral("test")), EntryPlans::Outcome::Stored);
    QCOMPARE(DbGetValue(workers, DbConnection(), QStringLiteral("test")).toLongLong(), 7);

    // Rows that another terminal has changed since: nothing written, nothing reported.
    MessageRecorder messages;
    plan = WorkerCount::plan({PressJob, 9});
    plan.guard = EntryPlan::Guard{stored, {}};
    QCOMPARE(EntryPlans::run(plan, DbConnection(), QStringLiteral("test")), EntryPlans::Outcome::Refused);
    QCOMPARE(DbGetValue(workers, DbConnection(), QStringLiteral("test")).toLongLong(), 7);
    // A refused save shows the worker no message.
    QVERIFY(messages.shown().isEmpty());
    Clock::setFixed({});
}

QTEST_GUILESS_MAIN(TestJobEntries)
#include "tst_jobentries.moc"

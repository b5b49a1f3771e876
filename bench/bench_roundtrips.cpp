// Round trips per touch on SQL Server: each touch of a worker (the lists, job start, good
// quantity, job end, defect and downtime save, lot scan, inspection save) through the
// terminal's own connection, unixODBC and FreeTDS to the loopback TDS peer on the demo
// plant, at 0, 5 and 20 ms of injected round-trip time. Per touch: statements sent, round
// trips (requests the peer answered) and wall time. The lists are the screens' own
// "조회" touches; the saves are the statements the screens build, through the same helpers.
// Goal: at most 3 round trips and under 100 ms a touch at 20 ms.
#include "support/BenchSupport.h"
#include "support/PlantJob.h"
#include "support/TdsPeerProcess.h"

#include "core/Clock.h"
#include "db/Db.h"
#include "db/DemoPlant.h"
#include "db/NumberedBatch.h"
#include "base/production/DefectSql.h"
#include "base/production/DowntimeSql.h"
#include "base/production/LotSql.h"
#include "base/production/ProductionSql.h"
#include "base/quality/InspectionRecord.h"
#include "reports/frm_S_Report_Sangsan.h"
#include "reports/frm_S_Report_badqty.h"
#include "reports/frm_S_Report_bigadong.h"
#include "base/workorders/WorkOrderSql.h"
#include "workorders/frm_S_jakupjisi_list.h"
#include "workorders/frm_S_jakupjisi_list_Total.h"

#include <QPushButton>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// The demo plant behind the peer, and the terminal connected to it.
struct Plant {
    QTemporaryDir dir;
    // The peer serves the demo plant file; terminal is the connection the touches use. Both stay
    // null if the demo plant could not be made.
    std::unique_ptr<TdsPeerProcess> peer;
    std::unique_ptr<TdsTerminal> terminal;
    bool ok = false;
    // Numbers the jobs that newJob inserts; shared by every benchmark in the process.
    int jobs = 0;

    Plant()
    {
        printMessagesInsteadOfShowing();
        const QString file = dir.filePath(QStringLiteral("plant.sqlite"));
        DbError error;
        if (!DemoPlant::ensure(file, QStringLiteral("127.0.0.1"), &error))
            return;
        peer = std::make_unique<TdsPeerProcess>(file);
        terminal = std::make_unique<TdsTerminal>(peer->port(), 10, 30);
        // ok requires both that the peer process started and that the terminal connected to its
        // port.
        ok = peer->started() && terminal->connect();
    }
};

Plant& plant()
{
    // Built on the first call, so the peer and its connection serve every benchmark that follows.
    static Plant p;
    return p;
}

PlantJob newJob()
{
    // Pre-increment gives 1 for the first job and 2 for the next, so no two inserted jobs share a
    // number.
    return insertPlantJob(++plant().jobs);
}

bool startJob(PlantJob& j)
{
    // The check reads the step's status and accepts any result that ran without error. A start
    // counts only when its outcome is Done.
    const NumberedBatch::Check look{WorkOrderSql::stepStatus(j.step), [](const QueryResult& now) { return now.ok(); }};
    return startPlantJob(j, std::nullopt, look).outcome == NumberedBatch::Outcome::Done;
}

// Clicks "조회" (btnFind) of a list screen.
template <typename Screen>
std::function<bool()> listTouch(const std::function<void(Screen&)>& prepare = {})
{
    // Built before runTouch sets any delay and kept alive by the returned lambda. The screen's
    // construction therefore falls outside the timed and counted touches.
    auto screen = std::make_shared<Screen>();
    screen->resize(1024, 768);
    // Runs once before any click, for example to set the step list's lvSeq.
    if (prepare)
        prepare(*screen);
    return [screen] {
        // If the screen has no child named btnFind, the touch returns false and runTouch stops the
        // benchmark.
        QPushButton* find = screen->template findChild<QPushButton*>(QStringLiteral("btnFind"));
        if (!find)
            return false;
        find->click();
        return true;
    };
}

// Runs `touch` once per iteration after `setup` (not timed, not counted) and reports what
// the peer saw of the touches.
void runTouch(benchmark::State& state, const std::function<void()>& setup, const std::function<bool()>& touch)
{
    Plant& p = plant();
    if (!p.ok) {
        state.SkipWithError("the TDS peer or the connection did not start");
        return;
    }
    // state.range(0) is the injected round-trip time in ms, applied to everything the peer answers
    // until the next control line.
    p.peer->control(QStringLiteral("delay %1").arg(state.range(0)));
    long requests = 0, statements = 0, touches = 0;
    for (auto _ : state) {
        // Setup runs with the delay at 0 and timing paused. Its round trips neither slow the
        // measurement nor enter the counts, because the stats snapshot is taken after setup.
        state.PauseTiming();
        p.peer->control(QStringLiteral("delay 0"));
        if (setup)
            setup();
        p.peer->control(QStringLiteral("delay %1").arg(state.range(0)));
        const TdsPeerProcess::Stats before = p.peer->stats();
        state.ResumeTiming();
        // break rather than return, so the delay is still reset below and the touches already made
        // are still reported.
        if (!touch()) {
            state.SkipWithError("the touch failed");
            break;
        }
        state.PauseTiming();
        const TdsPeerProcess::Stats after = p.peer->stats();
        requests += after.requests - before.requests;
        statements += after.statements - before.statements;
        ++touches;
        state.ResumeTiming();
    }
    // Leaves the peer at 0 ms for code that runs outside runTouch, such as the query BM_StepList
    // makes before its own run.
    p.peer->control(QStringLiteral("delay 0"));
    if (touches > 0) {
        // Averages over the touches made. For example, 15 requests across 5 touches report 3 round
        // trips.
        state.counters["round_trips"] = double(requests) / double(touches);
        state.counters["statements"] = double(statements) / double(touches);
    }
}

void BM_Overview(benchmark::State& state)
{
    runTouch(state, {}, listTouch<frm_S_jakupjisi_list_Total>());
}

void BM_StepList(benchmark::State& state)
{
    // Fetched once before runTouch, so this lookup is neither timed nor counted.
    const QString order = DbGetValue(QStringLiteral("SELECT MIN(seq) FROM B_JAKUPJISI_MASTER"), DbConnection(), QString()).toString();
    runTouch(state, {}, listTouch<frm_S_jakupjisi_list>([order](frm_S_jakupjisi_list& s) { s.lvSeq = order; }));
}

void BM_JobStart(benchmark::State& state)
{
    auto job = std::make_shared<PlantJob>();
    // Shared by setup and touch. Each iteration's setup inserts a fresh job, so every timed touch
    // starts a job that has not been started.
    runTouch(state, [job] { *job = newJob(); }, [job] { return startJob(*job); });
}

// The running job the entries of the result screen write to.
PlantJob& runningJob()
{
    // Created and started once, on the first call. Every benchmark's setup calls runningJob(), so
    // that first creation happens in setup and outside the timing.
    static PlantJob job = [] {
        PlantJob j = newJob();
        startJob(j);
        return j;
    }();
    return job;
}

void BM_GoodQuantity(benchmark::State& state)
{
    runTouch(state, [] { runningJob(); }, [] {
        return DbExecute(ProductionSql::goodQuantity(120, runningJob().result), DbConnection(), QStringLiteral("bench"));
    });
}

void runJobEnd(benchmark::State& state, bool finalProcess)
{
    // A new job is inserted and started in each setup, so each timed touch ends a job that is
    // running.
    auto job = std::make_shared<PlantJob>();
    runTouch(
        state,
        [job] {
            *job = newJob();
            startJob(*job);
        },
        [job, finalProcess] {
            // All job-end statements go as one batch. finalProcess decides whether plantJobEnd
            // describes the final process or an intermediate one.
            return DbExecuteBatch(ProductionSql::jobEndStatements(plantJobEnd(*job, finalProcess)), DbConnection(),
                                  QStringLiteral("bench"));
        });
}

void BM_JobEndIntermediate(benchmark::State& state)
{
    runJobEnd(state, false);
}

void BM_JobEndFinal(benchmark::State& state)
{
    runJobEnd(state, true);
}

// Entry codes not used before on the running job.
int nextCode()
{
    // One counter shared by defect and downtime saves. Codes such as BD1, DT2 and BD3 therefore
    // never repeat within the process.
    static int code = 0;
    return ++code;
}

void BM_DefectSave(benchmark::State& state)
{
    runTouch(state, [] { runningJob(); }, [] {
        DefectSql::Row row;
        row.opSeqSub = runningJob().result;
        row.processCode = QStringLiteral("5000");
        row.productCode = QStringLiteral("FG-1001");
        row.equipmentCode = QStringLiteral("I-01");
        row.defectCode = QStringLiteral("BD%1").arg(nextCode());
        row.quantity = 2;
        row.remark = QStringLiteral("긁힘");
        row.now = Clock::now();
        // The insert and the total are sent as one batch. The first argument to total is the same
        // 2 as row.quantity.
        return DbExecuteBatch({DefectSql::insert(row), DefectSql::total(2, row.opSeqSub)}, DbConnection(),
                              QStringLiteral("bench"));
    });
}

void BM_DowntimeSave(benchmark::State& state)
{
    runTouch(state, [] { runningJob(); }, [] {
        DowntimeSql::Row row;
        row.opSeqSub = runningJob().result;
        row.downtimeCode = QStringLiteral("DT%1").arg(nextCode());
        row.workers = 1;
        row.minutes = 15;
        row.equipmentCode = QStringLiteral("I-01");
        row.remark = QStringLiteral("금형 교체");
        row.now = Clock::now();
        return DbExecuteBatch({DowntimeSql::insert(row)}, DbConnection(), QStringLiteral("bench"));
    });
}

void BM_LotScan(benchmark::State& state)
{
    runTouch(state, {}, [] {
        // A touch succeeds when the returned optional has a value; the number of rows found does
        // not decide it.
        return DbGetRows(LotSql::lookup(LotSql::Store::Materials, QStringLiteral("RM-2001"), QStringLiteral("L0001"),
                                        QDate::currentDate()),
                         DbConnection(), QStringLiteral("bench"))
            .has_value();
    });
}

void BM_InspectionSave(benchmark::State& state)
{
    runTouch(state, [] { runningJob(); }, [] {
        InspectionSave::Request request;
        request.key.productCode = QStringLiteral("FG-1001");
        // The inspection is keyed to the step of the shared running job.
        request.key.seq = runningJob().step;
        request.key.testNum = QStringLiteral("STD-01");
        request.complete = true;
        request.passed = true;
        request.quantity = QStringLiteral("5");
        request.testDate = Clock::todayText();
        request.today = Clock::todayText();
        request.now = Clock::nowHHMMSS();
        QualitySql::InspectionItem item;
        item.numSub = QStringLiteral("1");
        item.x[0] = QStringLiteral("10.02");
        item.verdict = QStringLiteral("합격");
        request.items = {item};
        const auto r = InspectionSave::run(DbConnection(), request, QStringLiteral("bench"));
        // Only the Saved outcome counts as a successful touch.
        return r.outcome == InspectionSave::Outcome::Saved;
    });
}

void BM_ResultsList(benchmark::State& state)
{
    runTouch(state, {}, listTouch<frm_S_Report_Sangsan>());
}

void BM_DefectList(benchmark::State& state)
{
    runTouch(state, {}, listTouch<frm_S_Report_badqty>());
}

void BM_DowntimeList(benchmark::State& state)
{
    runTouch(state, {}, listTouch<frm_S_Report_bigadong>());
}

// Every benchmark runs at 0, 5 and 20 ms with a fixed 5 iterations, so each counter averages
// exactly five touches.
#define ROUND_TRIP_BENCHMARK(name) \
    BENCHMARK(name)->ArgName("rtt_ms")->Arg(0)->Arg(5)->Arg(20)->Iterations(5)->Unit(benchmark::kMillisecond)

ROUND_TRIP_BENCHMARK(BM_Overview);
ROUND_TRIP_BENCHMARK(BM_StepList);
ROUND_TRIP_BENCHMARK(BM_JobStart);
ROUND_TRIP_BENCHMARK(BM_GoodQuantity);
ROUND_TRIP_BENCHMARK(BM_JobEndIntermediate);
ROUND_TRIP_BENCHMARK(BM_JobEndFinal);
ROUND_TRIP_BENCHMARK(BM_DefectSave);
ROUND_TRIP_BENCHMARK(BM_DowntimeSave);
ROUND_TRIP_BENCHMARK(BM_LotScan);
ROUND_TRIP_BENCHMARK(BM_InspectionSave);
ROUND_TRIP_BENCHMARK(BM_ResultsList);
ROUND_TRIP_BENCHMARK(BM_DefectList);
ROUND_TRIP_BENCHMARK(BM_DowntimeList);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, true);
}

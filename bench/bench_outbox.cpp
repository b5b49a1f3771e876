// The terminal's outbox: keeping one entry in the outbox file (written and synced before the
// worker is told it is kept; goal ≤ 10 ms), sending 1,000 kept entries through the loopback
// TDS peer at 5 ms round-trip time (goal ≤ 15 s), and a worker's touch (Outbox::record on the
// SQL Server path) with 0 and with 10,000 entries waiting, side by side.
#include "support/BenchSupport.h"
#include "support/PlantJob.h"
#include "support/TdsPeerProcess.h"

#include "base/production/ProductionSql.h"
#include "core/Clock.h"
#include "db/Db.h"
#include "db/DemoPlant.h"
#include "db/NumberedBatch.h"
#include "db/Outbox.h"
#include "base/workorders/WorkOrderSql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The demo plant behind the peer, the terminal connected to it and one running job.
struct Plant {
    // Declared before peer and terminal, so it is destroyed after them and the folder holding the
    // plant file outlives the peer process.
    QTemporaryDir dir;
    std::unique_ptr<TdsPeerProcess> peer;
    std::unique_ptr<TdsTerminal> terminal;
    PlantJob job;
    bool ok = false;

    // Each step returns early on failure and leaves ok false; the job is inserted and started only
    // once the peer runs and the terminal has connected.
    Plant()
    {
        printMessagesInsteadOfShowing();
        const QString file = dir.filePath(QStringLiteral("plant.sqlite"));
        DbError error;
        if (!DemoPlant::ensure(file, QStringLiteral("127.0.0.1"), &error))
            return;
        peer = std::make_unique<TdsPeerProcess>(file);
        terminal = std::make_unique<TdsTerminal>(peer->port(), 10, 30);
        if (!peer->started() || !terminal->connect())
            return;
        job = insertPlantJob(1);
        // The check pairs the step status query with a test that accepts any successful result.
        const NumberedBatch::Check look{WorkOrderSql::stepStatus(job.step), [](const QueryResult& now) { return now.ok(); }};
        ok = startPlantJob(job, std::nullopt, look).outcome == NumberedBatch::Outcome::Done;
    }
};

Plant& plant()
{
    // One plant per process, built on first use and shared by BM_Send1000 and
    // BM_RecordWithWaiting.
    static Plant p;
    return p;
}

// An entry holding one statement that is expected to touch exactly one row.
KeptEntry goodQuantity(const QString& result, qint64 good)
{
    KeptEntry e;
    e.kind = KeptKind::GoodQuantity;
    e.resultKey = result;
    e.worker = QStringLiteral("E1001");
    e.enteredAt = Clock::now();
    e.statements = {ProductionSql::goodQuantity(good, result)};
    e.expectedRows = 1;
    e.entered = {{QStringLiteral("양품수량"), QString::number(good)}};
    return e;
}

// An outbox in a fresh folder, pointed at the peer.
std::unique_ptr<Outbox> newOutbox(const QTemporaryDir& dir)
{
    Outbox::Settings s;
    s.file = dir.filePath(QStringLiteral("outbox.sqlite"));
    s.archive = dir.filePath(QStringLiteral("outbox-archive.sqlite"));
    s.terminal = QStringLiteral("127.0.0.1");
    s.server = CurrentConnectionSettings();
    s.firstRetryMs = 50;
    s.maxRetryMs = 200;
    auto box = std::make_unique<Outbox>(s);
    // Callers test for nullptr, which is what a failed open yields.
    if (!box->open(nullptr))
        return nullptr;
    return box;
}

// `count` copies of one kept entry added to the outbox file in one transaction (a quick
// set-up of a long queue; the sequences follow on).
bool fillOutbox(const QString& file, const KeptEntry& entry, int count)
{
    // For zero, no file is written and newOutbox creates it empty.
    if (count <= 0)
        return true;
    OutboxFile writer;
    // One entry goes in through OutboxFile, so the file has its tables and one real row; the SQL
    // below copies that row count - 1 times, so 10,000 gives 1 + 9,999 entries.
    if (!writer.open(file, nullptr) || !writer.append(entry, nullptr))
        return false;
    writer.close();
    const QString name = QStringLiteral("bench-fill");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                       "INSERT INTO entry (state, kept_at, body) "
                                       "SELECT 0, kept_at, body FROM n, (SELECT kept_at, body FROM entry ORDER BY seq LIMIT 1)")
                            .arg(count - 1));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

void BM_KeepEntry(benchmark::State& state)
{
    // The same file is appended to in every iteration, so it grows throughout the run.
    QTemporaryDir dir;
    OutboxFile file;
    if (!file.open(dir.filePath(QStringLiteral("outbox.sqlite")), nullptr)) {
        state.SkipWithError("the outbox file did not open");
        return;
    }
    const KeptEntry entry = goodQuantity(QStringLiteral("20260309001001"), 120);
    for (auto _ : state) {
        if (!file.append(entry, nullptr)) {
            state.SkipWithError("append failed");
            break;
        }
    }
}

void BM_Send1000(benchmark::State& state)
{
    Plant& p = plant();
    if (!p.ok) {
        state.SkipWithError("the TDS peer, the connection or the job did not start");
        return;
    }
    // range(0) is the peer's delay in milliseconds and range(1) the number of entries, as named in
    // the registration.
    const int entries = int(state.range(1));
    long requests = 0;
    for (auto _ : state) {
        // Timing is paused while a new folder and outbox are set up and the entries are written,
        // so only the sending is measured.
        state.PauseTiming();
        QTemporaryDir dir;
        auto box = newOutbox(dir);
        if (!box || !box->probe(DbConnection()) || !box->enabled()) {
            state.SkipWithError("the outbox is not on");
            break;
        }
        QString error;
        OutboxFile writer;
        writer.open(box->settings().file, nullptr);
        for (int i = 0; i < entries; ++i)
            writer.append(goodQuantity(p.job.result, 100 + i), &error);
        p.peer->control(QStringLiteral("delay %1").arg(state.range(0)));
        // The peer's request count before sending, so only this send's round trips are counted.
        const long before = p.peer->stats().requests;
        state.ResumeTiming();
        box->startSending();
        QElapsedTimer limit;
        limit.start();
        // Events are processed so the outbox can send, with a cap of 120,000 ms, two minutes.
        while (box->waitingCount() > 0 && limit.elapsed() < 120000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        // Stopping the outbox, reading the peer's figures and resetting the delay stay outside the
        // timing; the reset keeps the delay from affecting later benchmarks.
        state.PauseTiming();
        const bool sent = box->waitingCount() == 0;
        box->stopSending();
        requests += p.peer->stats().requests - before;
        p.peer->control(QStringLiteral("delay 0"));
        state.ResumeTiming();
        if (!sent) {
            state.SkipWithError("not everything was sent within two minutes");
            break;
        }
    }
    state.counters["entries"] = double(entries);
    // Round trips per entry per iteration: 2,000 requests for 1,000 entries in one iteration gives
    // 2.
    state.counters["round_trips_per_entry"] = double(requests) / double(entries) / double(state.iterations());
}

// A worker's touch on the SQL Server path with the server answering: with nothing waiting
// the entry is written at once; with a long queue it is kept behind it.
void BM_RecordWithWaiting(benchmark::State& state)
{
    Plant& p = plant();
    if (!p.ok) {
        state.SkipWithError("the TDS peer, the connection or the job did not start");
        return;
    }
    QTemporaryDir dir;
    const int waiting = int(state.range(0));
    // The queue is filled before the outbox opens the file, so the outbox starts with `waiting`
    // entries.
    if (!fillOutbox(dir.filePath(QStringLiteral("outbox.sqlite")), goodQuantity(p.job.result, 1), waiting)) {
        state.SkipWithError("the queue could not be filled");
        return;
    }
    auto box = newOutbox(dir);
    // The outbox must see exactly the filled count, or the comparison between 0 and 10,000 waiting
    // would not hold.
    if (!box || !box->probe(DbConnection()) || !box->enabled() || box->waitingCount() != waiting) {
        state.SkipWithError("the outbox is not on");
        return;
    }
    // Each touch records a different good quantity, starting from 201.
    qint64 good = 200;
    Outbox::Outcome last = Outbox::Outcome::NotKept;
    for (auto _ : state)
        last = box->record(DbConnection(), goodQuantity(p.job.result, ++good), QStringLiteral("bench")).outcome;
    // Only the last iteration's outcome is checked: stored directly with nothing waiting, kept
    // behind the queue otherwise.
    const bool expected = waiting == 0 ? last == Outbox::Outcome::Stored : last == Outbox::Outcome::Kept;
    if (!expected)
        state.SkipWithError("the entry did not take the expected way");
    state.counters["waiting_after"] = double(box->waitingCount());
}

BENCHMARK(BM_KeepEntry)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// A single iteration in real time, since the time is spent waiting on the peer rather than in this
// process's CPU.
BENCHMARK(BM_Send1000)->ArgNames({"rtt_ms", "entries"})->Args({5, 1000})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// Fifty touches for each queue length, in real time because each waits on the peer's answer.
BENCHMARK(BM_RecordWithWaiting)->ArgName("waiting")->Arg(0)->Arg(10000)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, true);
}

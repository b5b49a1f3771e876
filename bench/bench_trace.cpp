// Lot trace on a plant with 1,000,000 genealogy records: 2,755 finished lots, each made from
// three lots of the level below, five levels deep (3 + 9 + 27 + 81 + 243 = 363 records per
// finished lot). Traced through the terminal's connection and the T-SQL bridge as the trace
// screen does it: down from a finished lot (five levels, 363 lots), up from a raw material lot
// (five levels to the finished lot), and a scan of a lot in the middle, both ways.
#include "support/BenchSupport.h"

#include "db/Db.h"
#include "trace/LotTrace.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <memory>

#include <sys/resource.h>

namespace {

constexpr int kFanOut = 3;
constexpr int kLevels = 5;
constexpr int kTrees = 2755;

// Lot `index` (0-based within its level) of level `level` (0 finished … 5 raw) in tree `tree`,
// and its product: the products are shared by all trees, the lots are each tree's own.
QString lotOf(int tree, int level, int index)
{
    return QStringLiteral("T%1-L%2-%3").arg(tree).arg(level).arg(index);
}
QString productOf(int level, int index)
{
    return QStringLiteral("PR-%1-%2").arg(level).arg(index % kFanOut);
}

struct TraceDb : EmbeddedBenchDb {
    bool ok = false;
    int records = 0;

    TraceDb()
        : EmbeddedBenchDb(QStringLiteral("trace.sqlite"))
    {
        ok = EmbeddedBenchDb::ok() && fill();
    }

    bool fill()
    {
        QSqlDatabase db = QSqlDatabase::database(DbConnection().qtConnectionName());
        if (!db.transaction())
            return false;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO P_LOT_GENEALOGY (op_seq_sub, product_code, out_lot_no, process_code, "
                                 "equipment_code, component_code, lot_no, use_qty, reg_date, reg_time, user_id) "
                                 "VALUES (?, ?, ?, '1000', 'P-01', ?, ?, 10, '2026-12-12', '120000', '')"));
        for (int tree = 0; tree < kTrees; ++tree) {
            int result = 0;
            int lots = 1;
            for (int level = 0; level < kLevels; ++level, lots *= kFanOut) {
                for (int i = 0; i < lots; ++i) {
                    const QString made = lotOf(tree, level, i);
                    const QString resultKey = QStringLiteral("R%1-%2").arg(tree).arg(result++);
                    for (int c = 0; c < kFanOut; ++c) {
                        const int child = i * kFanOut + c;
                        q.addBindValue(resultKey);
                        q.addBindValue(productOf(level, i));
                        q.addBindValue(made);
                        q.addBindValue(productOf(level + 1, child));
                        q.addBindValue(lotOf(tree, level + 1, child));
                        if (!q.exec())
                            return false;
                        ++records;
                    }
                }
            }
        }
        return db.commit();
    }
};

TraceDb* plant()
{
    static std::unique_ptr<TraceDb> db = std::make_unique<TraceDb>();
    return db.get();
}

int countNodes(const QList<TraceNode>& nodes)
{
    int n = 0;
    for (const TraceNode& node : nodes)
        n += 1 + countNodes(node.children);
    return n;
}

void BM_TraceDownFiveLevels(benchmark::State& state)
{
    TraceDb* db = plant();
    if (!db->ok) {
        state.SkipWithError("plant not built");
        return;
    }
    const TraceSql::LotKey root{productOf(0, 0), lotOf(kTrees / 2, 0, 0)};
    int levels = 0;
    int nodes = 0;
    for (auto _ : state) {
        const QList<TraceNode> tree = LotTrace::down({root}, LotTrace::databaseFetch(), &levels);
        nodes = countNodes(tree);
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["records"] = db->records;
    state.counters["levels"] = levels;
    state.counters["nodes"] = nodes;
    if (levels != kLevels)
        state.SkipWithError("the tree is not five levels deep");
}
BENCHMARK(BM_TraceDownFiveLevels)->Unit(benchmark::kMillisecond);

void BM_TraceUpFiveLevels(benchmark::State& state)
{
    TraceDb* db = plant();
    if (!db->ok) {
        state.SkipWithError("plant not built");
        return;
    }
    const TraceSql::LotKey raw{productOf(kLevels, 100), lotOf(kTrees / 3, kLevels, 100)};
    int levels = 0;
    for (auto _ : state) {
        const QList<TraceNode> tree = LotTrace::up({raw}, LotTrace::databaseFetch(), &levels);
        benchmark::DoNotOptimize(tree.size());
    }
    state.counters["levels"] = levels;
    if (levels != kLevels)
        state.SkipWithError("the chain is not five levels high");
}
BENCHMARK(BM_TraceUpFiveLevels)->Unit(benchmark::kMillisecond);

// What the screen does for a scan of a lot two levels down: both ways.
void BM_TraceScanBothWays(benchmark::State& state)
{
    TraceDb* db = plant();
    if (!db->ok) {
        state.SkipWithError("plant not built");
        return;
    }
    const QString scan = QStringLiteral("*") + lotOf(kTrees - 1, 2, 4) + QStringLiteral("$") + productOf(2, 4)
                       + QStringLiteral("*");
    Trace t;
    for (auto _ : state) {
        t = LotTrace::trace(scan, LotTrace::databaseFetch());
        benchmark::DoNotOptimize(t.records);
    }
    state.counters["down_levels"] = t.downLevels;
    state.counters["up_levels"] = t.upLevels;
    state.counters["records_read"] = t.records;
}
BENCHMARK(BM_TraceScanBothWays)->Unit(benchmark::kMillisecond);

// The limits of one trace: a chain 40 levels deep, and one coil taken by 20,000 and by
// 200,000 results (their own database, so the plant above stays as it is). The screen shows
// the first MaxRecords uses with a "더 보기" line; peak_rss_mb is the process's peak.
struct WideDb : EmbeddedBenchDb {
    bool ok = false;
    WideDb()
        : EmbeddedBenchDb(QStringLiteral("trace-wide.sqlite"))
    {
        QSqlDatabase db = QSqlDatabase::database(DbConnection().qtConnectionName());
        ok = EmbeddedBenchDb::ok() && db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO P_LOT_GENEALOGY (op_seq_sub, product_code, out_lot_no, process_code, "
                                 "equipment_code, component_code, lot_no, use_qty, reg_date, reg_time, user_id) "
                                 "VALUES (?, ?, ?, '1000', 'P-01', ?, ?, 10, '2026-12-12', '120000', '')"));
        const auto add = [&](const QString& result, const QString& product, const QString& lot, const QString& component,
                             const QString& used) {
            for (const QString& v : {result, product, lot, component, used})
                q.addBindValue(v);
            ok = ok && q.exec();
        };
        for (int i = 0; i < 40; ++i)
            add(QStringLiteral("CH-%1").arg(i), QStringLiteral("CH"), QStringLiteral("CH-L%1").arg(i), QStringLiteral("CH"),
                QStringLiteral("CH-L%1").arg(i + 1));
        for (int i = 0; i < 220000; ++i)
            add(QStringLiteral("W-%1").arg(i), QStringLiteral("PR-W"), QStringLiteral("W-L%1").arg(i), QStringLiteral("RM-W"),
                i < 20000 ? QStringLiteral("COIL-20K") : QStringLiteral("COIL-200K"));
        ok = ok && db.commit();
    }
};

WideDb* widePlant()
{
    static std::unique_ptr<WideDb> db = std::make_unique<WideDb>();
    return db.get();
}

double peakRssMb()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_TraceChainFortyLevels(benchmark::State& state)
{
    if (!widePlant()->ok) {
        state.SkipWithError("plant not built");
        return;
    }
    Trace t;
    for (auto _ : state) {
        t = LotTrace::trace(QStringLiteral("CH-L0$CH"), LotTrace::databaseFetch());
        benchmark::DoNotOptimize(t.records);
    }
    state.counters["down_levels"] = t.downLevels;
    state.counters["peak_rss_mb"] = peakRssMb();
    if (t.downLevels != 40)
        state.SkipWithError("the chain is not followed to its end");
}
BENCHMARK(BM_TraceChainFortyLevels)->Unit(benchmark::kMillisecond);

// A scan of the coil as the screen does it: both ways, and its lines counted.
void BM_TraceCoilUses(benchmark::State& state)
{
    if (!widePlant()->ok) {
        state.SkipWithError("plant not built");
        return;
    }
    const QString scan = state.range(0) == 20000 ? QStringLiteral("COIL-20K$RM-W") : QStringLiteral("COIL-200K$RM-W");
    Trace t;
    for (auto _ : state) {
        t = LotTrace::trace(scan, LotTrace::databaseFetch());
        benchmark::DoNotOptimize(t.records);
    }
    state.counters["uses"] = double(state.range(0));
    state.counters["lines"] = countNodes(t.up);
    state.counters["more"] = t.up.isEmpty() ? 0 : t.up.first().more;
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_TraceCoilUses)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}

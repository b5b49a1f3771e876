// Job start on a plant of 100,000 work orders and 500,000 steps, with the schema's indexes
// and without any: the numbering statement, and a touch on "작업시작" end to end through the
// step list. The overview and the step list at plant scale are in bench_plantscale.
#include "support/BenchSupport.h"
#include "core/AppPaths.h"
#include "core/Config.h"
#include "db/Db.h"
#include "support/PlantGenerator.h"
#include "core/Reporter.h"
#include "base/JobKeys.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"
#include "core/Clock.h"
#include "workorders/WorkOrderScreens.h"
#include "base/workorders/WorkOrderSql.h"
#include "workorders/frm_S_jakupjisi_list.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>


#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

// The plant both database files hold: dated from the system date, 100,000 orders of 5 steps each;
// results per order, open orders and orders finished today keep the Plant defaults.
PlantGenerator::Plant plantShape()
{
    PlantGenerator::Plant p;
    p.today = QDate::currentDate();
    p.orders = 100000;
    p.stepsPerOrder = 5;
    return p;
}

// Takes the result screen's place after a start.
struct Plants {
    QTemporaryDir dir;
    // Path of the file filled with the schema's indexes; bare is its byte copy with every index
    // dropped, so both hold the same rows.
    QString indexed;
    QString bare;
    bool ok = false;
    PlantGenerator::Plant plant = plantShape();
    // Cursor over the plant's orders for BM_JobStart; it only moves forward and is shared by both
    // index settings, so every start takes an order no earlier run touched.
    int nextOrder = 0;

    Plants()
    {
        printMessagesInsteadOfShowing();
        AppPaths::setDataDir(dir.path());
        WriteConfigDefaults();
        ReadConfig();
        indexed = dir.filePath(QStringLiteral("plant.sqlite"));
        bare = dir.filePath(QStringLiteral("plant_noindex.sqlite"));
        QString error;
        UseEmbeddedDatabase(indexed);
        ok = DbConnect()
          && PlantGenerator::fill(DbConnection().qtConnectionName(), plant, &error);
        // The shared connection is released before the file is copied, and again before the copy
        // is opened.
        DbConnection().release();
        // Each step is chained on ok, so a failed fill skips the copy and the drop, and the error
        // is printed once below.
        ok = ok && QFile::copy(indexed, bare);
        UseEmbeddedDatabase(bare);
        ok = ok && DbConnect() && PlantGenerator::dropIndexes(DbConnection().qtConnectionName(), &error);
        DbConnection().release();
        if (!ok)
            fprintf(stderr, "plant: %s\n", qPrintable(error));
        registerWorkOrderScreens();
        // A start opens this empty widget, whose loader does nothing, in place of the production
        // result screen.
        ScreenRegistry::registerScreen<RunningJobKey>(
            ScreenNames::ProductionResult, [] { return new QWidget; }, [](QWidget*, const RunningJobKey&) {});
    }

    bool use(bool withIndexes)
    {
        const QString file = withIndexes ? indexed : bare;
        if (DbConnection().isOpen() && DbConnection().settings().embeddedFile == file)
            return true;
        DbConnection().release();
        UseEmbeddedDatabase(file);
        return DbConnect();
    }
};

Plants& plants()
{
    // Built once, by the first benchmark that needs it, and shared by both benchmarks for the rest
    // of the program.
    static Plants p;
    return p;
}

void runStatement(benchmark::State& state, const QString& sql)
{
    Plants& p = plants();
    // range(0) is the "indexes" argument: nonzero picks the indexed file, 0 the bare one.
    if (!p.ok || !p.use(state.range(0) != 0)) {
        state.SkipWithError("no plant");
        return;
    }
    timeStatement(state, sql);
}

void BM_ResultNumberStatement(benchmark::State& state)
{
    runStatement(state, WorkOrderSql::nextResultNumber(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
}

// One touch on "작업시작" of an open order's next step: checks, number, insert and status in
// one transaction, the result screen opened. Loading the list and touching the row are
// not timed.
void BM_JobStart(benchmark::State& state)
{
    Plants& p = plants();
    if (!p.ok || !p.use(state.range(0) != 0)) {
        state.SkipWithError("no plant");
        return;
    }
    // One step list screen serves every iteration; each iteration only refilters it.
    auto* steps = qobject_cast<frm_S_jakupjisi_list*>(ScreenRegistry::show(QStringLiteral("frm_S_jakupjisi_list")));
    auto* start = steps->findChild<QPushButton*>(QStringLiteral("btnStart"));
    for (auto _ : state) {
        state.PauseTiming();
        // Only the last openOrders orders are open, so the first iteration jumps to order 98,000;
        // the 220 iterations registered below stay inside the 2,000 open orders.
        while (p.nextOrder < p.plant.orders && !p.plant.isOpen(p.nextOrder))
            ++p.nextOrder;
        const int order = p.nextOrder++;
        // Order 98,000 gives nextStep 98000 % 3 + 1 = 3 and the key "WO00098000003".
        const QString stepKey = p.plant.orderKey(order)
                              + QStringLiteral("%1").arg(p.plant.nextStep(order), 3, 10, QLatin1Char('0'));
        steps->lvSeq = p.plant.orderKey(order);
        steps->lsQuery();
        const auto& listed = steps->rows().rows();
        int row = 0;
        while (row < int(listed.size()) && listed[size_t(row)].stepKey != stepKey)
            ++row;
        auto* grid = steps->findChild<QTableView*>(QStringLiteral("ss"));
        // The found row becomes the grid's current index before the timed click.
        grid->setCurrentIndex(grid->model()->index(row, 2));
        state.ResumeTiming();
        start->click();
    }
    // The plant itself writes end_yn '1' or '3' on steps, so any step counted with '2' got that
    // value after the plant was filled.
    const QueryResult check = DbConnection().execute(
        QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB WHERE end_yn = '2'"));
    state.counters["running"] = check.rows.value(0).value(0).toDouble();
}

} // namespace

BENCHMARK(BM_ResultNumberStatement)->ArgName("indexes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
// Iteration counts are fixed because each start uses up an open order; the bare file gets fewer of
// them.
BENCHMARK(BM_JobStart)->ArgName("indexes")->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JobStart)->ArgName("indexes")->Arg(0)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Widgets are needed because BM_JobStart shows a screen and clicks its button.
    return runBenchmarks(argc, argv, true);
}


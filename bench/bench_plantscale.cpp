// A plant without a server keeps years of history in the embedded database. Each touch on a
// generated plant of the size named, with the indexes and the rewrite of this version
// (fixed:1) and as the embedded database ran it before them (fixed:0: without the indexes
// the schema adds with CREATE INDEX IF NOT EXISTS, the ledger insert translated as written):
//   - job end on the final process against a finished-goods ledger of 10,000 / 100,000 /
//     1,000,000 rows of other products and 10,000 of the job's own, next to a job end on an
//     intermediate process on the largest ledger;
//   - the work-order overview ("작업 전체조회") on 10,000 / 100,000 / 1,000,000 work orders
//     of five steps each, and the step list on 100,000; both touches end to end on the
//     screen as well (statement, grid fill, row colours);
//   - the production-results list, the defect list and the downtime list with the process
//     buttons each fills first, on 1,000,000 production results: their statements, and a
//     touch on each list's "… 전체조회" end to end (process buttons, statement, grid fill,
//     the results list's print counts).
// The plants are generated once per run into a temporary folder (a few minutes for the
// largest); the timing covers the touch only. With ROVEZ_BENCH_PLANTS naming a folder, the
// plants are kept there and the next run of the same day opens them instead (profiling one
// touch then needs no generation; empty the folder when the generator changes).
#include "support/BenchSupport.h"
#include "support/PlantGenerator.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "db/Db.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "db/TsqlBridge.h"
#include "net/LocalAddress.h"
#include "base/production/ProductionSql.h"
#include "base/reports/ReportSql.h"
#include "reports/frm_S_Report_Sangsan.h"
#include "reports/frm_S_Report_badqty.h"
#include "reports/frm_S_Report_bigadong.h"
#include "base/workorders/WorkOrderSql.h"
#include "workorders/frm_S_jakupjisi_list.h"
#include "workorders/frm_S_jakupjisi_list_Total.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The terminal's address in the results list: the machine EQ-3 of the generated plant.
const QString kTerminal = QStringLiteral("10.0.0.3");

// The indexes this version adds to the schema (CREATE INDEX IF NOT EXISTS there).
const QStringList kAddedIndexes{QStringLiteral("IX_B_JAKUPJISI_MASTER_open"), QStringLiteral("IX_B_JAKUPJISI_MASTER_end_yn"),
                                QStringLiteral("IX_B_JAKUPJISI_MASTER_SUB_open")};

// Plant files of this run, generated on first use; the terminal's connection is switched
// to the one a benchmark needs.
class Plants {
public:
    Plants()
    {
        printMessagesInsteadOfShowing();
        AppPaths::setDataDir(m_dir.path());
        WriteConfigDefaults();
        ReadConfig();
    }

    // Opens plant `name`, generating it with `fill` the first time, in the state asked for.
    bool use(const QString& name, bool fixed, const std::function<bool(const QString&, QString*)>& fill)
    {
        // A kept plant is the day's: the generated dates follow the day it was made.
        const QString base = m_keep.isEmpty() ? name : name + QLatin1Char('-') + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        const QString file = plantDir().filePath(base + QStringLiteral(".sqlite"));
        const QString done = file + QStringLiteral(".done");
        if (!m_made.contains(name)) {
            const bool kept = !m_keep.isEmpty() && QFile::exists(done);
            // A kept plant's indexes are as the last run left them: set them either way.
            m_made.insert(name, kept ? std::optional<bool>() : std::optional<bool>(true));
            if (!kept) {
                QFile::remove(file);
                DbConnection().release();
                UseEmbeddedDatabase(file);
                QString error;
                if (!DbConnect() || !fill(DbConnection().qtConnectionName(), &error)) {
                    fprintf(stderr, "plant %s: %s\n", qPrintable(name), qPrintable(error));
                    m_failed.insert(name);
                    return false;
                }
                if (!m_keep.isEmpty())
                    QFile(done).open(QIODevice::WriteOnly);
            }
        }
        if (m_failed.contains(name))
            return false;
        if (!DbConnection().isOpen() || DbConnection().settings().embeddedFile != file) {
            DbConnection().release();
            UseEmbeddedDatabase(file);
            if (!DbConnect())
                return false;
        }
        if (m_made.value(name) != fixed) {
            m_made.insert(name, fixed);
            return fixed ? Schema::ensureIndexes(DbConnection(), nullptr) : dropAddedIndexes();
        }
        return true;
    }

private:
    static bool dropAddedIndexes()
    {
        for (const QString& index : kAddedIndexes)
            if (!DbConnection().execute(QStringLiteral("DROP INDEX IF EXISTS ") + index).ok())
                return false;
        return true;
    }

    QDir plantDir() const { return QDir(m_keep.isEmpty() ? m_dir.path() : m_keep); }

    QTemporaryDir m_dir;
    const QString m_keep = qEnvironmentVariable("ROVEZ_BENCH_PLANTS");
    QHash<QString, std::optional<bool>> m_made;  // plant name -> whether it has the added indexes now (unknown: kept)
    QSet<QString> m_failed;
};

Plants& plants()
{
    static Plants p;
    return p;
}

PlantGenerator::Ledger ledgerOf(int otherRows)
{
    PlantGenerator::Ledger l;
    l.today = QDate(2026, 12, 12);
    l.otherRows = otherRows;
    return l;
}

bool useLedger(benchmark::State& state, int otherRows)
{
    const bool ok = plants().use(QStringLiteral("ledger%1").arg(otherRows), state.range(1) != 0,
                                 [otherRows](const QString& c, QString* e) {
                                     return PlantGenerator::fillLedger(c, ledgerOf(otherRows), e);
                                 });
    if (!ok)
        state.SkipWithError("no ledger");
    return ok;
}

PlantGenerator::Plant plantOf(int orders)
{
    PlantGenerator::Plant p;
    p.today = QDate::currentDate();
    p.orders = orders;
    // 1,000,000 production results on the 100,000-order plant, for the result lists.
    p.resultsPerOrder = orders == 100000 ? 10 : 1;
    return p;
}

bool usePlant(benchmark::State& state, int orders, bool fixed)
{
    const bool ok = plants().use(QStringLiteral("plant%1").arg(orders), fixed, [orders](const QString& c, QString* e) {
        return PlantGenerator::fill(c, plantOf(orders), e);
    });
    if (!ok)
        state.SkipWithError("no plant");
    return ok;
}

// The job-end batch in one transaction, as DbExecuteBatch runs it; before the rewrite the
// statements are translated as written.
void runJobEnd(benchmark::State& state, bool finalProcess)
{
    const bool fixed = state.range(1) != 0;
    const QStringList statements = ProductionSql::jobEndStatements(PlantGenerator::jobEnd(ledgerOf(int(state.range(0))), finalProcess));
    for (auto _ : state) {
        if (fixed) {
            if (!DbExecuteBatch(statements, DbConnection(), QStringLiteral("bench"))) {
                state.SkipWithError("job end failed");
                return;
            }
            continue;
        }
        Transaction transaction(DbConnection());
        QSqlQuery q(QSqlDatabase::database(DbConnection().qtConnectionName()));
        for (const QString& s : statements) {
            if (!q.exec(TsqlBridge::translateAsWritten(s).sql)) {
                state.SkipWithError("job end failed");
                return;
            }
        }
        if (!transaction.commit()) {
            state.SkipWithError("job end failed");
            return;
        }
    }
    state.counters["statements"] = double(statements.size());
}

void BM_JobEndFinalProcess(benchmark::State& state)
{
    if (useLedger(state, int(state.range(0))))
        runJobEnd(state, true);
}

void BM_JobEndIntermediateProcess(benchmark::State& state)
{
    if (useLedger(state, int(state.range(0))))
        runJobEnd(state, false);
}

void BM_OverviewStatement(benchmark::State& state)
{
    if (usePlant(state, int(state.range(0)), state.range(1) != 0))
        timeStatement(state, WorkOrderSql::overviewList(Clock::todayText()));
}

void BM_StepListStatement(benchmark::State& state)
{
    const int orders = int(state.range(0));
    if (usePlant(state, orders, state.range(1) != 0))
        timeStatement(state, WorkOrderSql::stepList(Clock::todayText(), plantOf(orders).orderKey(orders - 1)));
}

// "작업 전체조회" on the overview and on the step list: statement, grid fill, row colours.
template <typename Screen>
void runTouch(benchmark::State& state, const std::function<void(Screen&)>& prepare)
{
    const int orders = int(state.range(0));
    if (!usePlant(state, orders, true))
        return;
    Screen screen;
    screen.resize(1024, 768);
    prepare(screen);
    QPushButton* find = screen.template findChild<QPushButton*>(QStringLiteral("btnFind"));
    for (auto _ : state)
        find->click();
    state.counters["rows"] = double(screen.template findChild<QTableView*>(QStringLiteral("ss"))->model()->rowCount());
}

void BM_OverviewTouch(benchmark::State& state)
{
    runTouch<frm_S_jakupjisi_list_Total>(state, [](frm_S_jakupjisi_list_Total&) {});
}

void BM_StepListTouch(benchmark::State& state)
{
    const int orders = int(state.range(0));
    runTouch<frm_S_jakupjisi_list>(state, [orders](frm_S_jakupjisi_list& s) {
        s.lvSeq = plantOf(orders).orderKey(orders - 1);
    });
}

// One touch of a list: its process buttons, then its rows.
void runList(benchmark::State& state, const QString& buttons, const QString& list)
{
    if (!usePlant(state, 100000, state.range(0) != 0))
        return;
    qint64 rows = 0;
    qint64 processes = 0;
    for (auto _ : state) {
        const QueryResult b = DbConnection().execute(buttons);
        const QueryResult r = DbConnection().execute(list);
        if (!b.ok() || !r.ok()) {
            state.SkipWithError(qPrintable(b.error.description + r.error.description));
            return;
        }
        processes = b.rows.size();
        rows = r.rows.size();
    }
    state.counters["rows"] = double(rows);
    state.counters["processes"] = double(processes);
}

void BM_ResultsList(benchmark::State& state)
{
    const QString today = Clock::todayText();
    runList(state, ReportSql::terminalProcesses(today, kTerminal), ReportSql::productionResults(today, kTerminal));
}

void BM_DefectList(benchmark::State& state)
{
    const QString today = Clock::todayText();
    runList(state, ReportSql::plantProcesses(today), ReportSql::defects(today));
}

void BM_DowntimeList(benchmark::State& state)
{
    const QString today = Clock::todayText();
    runList(state, ReportSql::plantProcesses(today), ReportSql::downtime(today));
}

void BM_ResultsListTouch(benchmark::State& state)
{
    SetTerminalAddress(kTerminal);
    runTouch<frm_S_Report_Sangsan>(state, [](frm_S_Report_Sangsan&) {});
}

void BM_DefectListTouch(benchmark::State& state)
{
    runTouch<frm_S_Report_badqty>(state, [](frm_S_Report_badqty&) {});
}

void BM_DowntimeListTouch(benchmark::State& state)
{
    runTouch<frm_S_Report_bigadong>(state, [](frm_S_Report_bigadong&) {});
}

} // namespace

// Before (fixed:0) and after (fixed:1) next to each other; the largest plants last.
BENCHMARK(BM_JobEndFinalProcess)->ArgNames({"ledger", "fixed"})->Args({10000, 0})->Args({10000, 1})
    ->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JobEndFinalProcess)->ArgNames({"ledger", "fixed"})->Args({1000000, 0})->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JobEndFinalProcess)->ArgNames({"ledger", "fixed"})->Args({1000000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JobEndIntermediateProcess)->ArgNames({"ledger", "fixed"})->Args({1000000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewStatement)->ArgNames({"orders", "fixed"})->Args({10000, 0})->Args({10000, 1})
    ->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepListStatement)->ArgNames({"orders", "fixed"})->Args({100000, 0})->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewTouch)->ArgName("orders")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepListTouch)->ArgName("orders")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultsList)->ArgName("fixed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefectList)->ArgName("fixed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DowntimeList)->ArgName("fixed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultsListTouch)->ArgName("orders")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefectListTouch)->ArgName("orders")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DowntimeListTouch)->ArgName("orders")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewStatement)->ArgNames({"orders", "fixed"})->Args({1000000, 0})->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewTouch)->ArgName("orders")->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, true);
}

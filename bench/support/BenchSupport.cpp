/*
 * Shared pieces for the benchmark programs: message boxes rerouted to standard error, a timing
 * loop for one SQL statement on the shared connection, a temporary embedded database fixture, and
 * the main() that builds the Qt application before handing the command line to Google Benchmark.
 */
#include "support/BenchSupport.h"

#include "core/AppPaths.h"
#include "core/Config.h"
#include "db/Db.h"
#include "core/Reporter.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

void printMessagesInsteadOfShowing()
{
    Reporter::install([](const Reporter::Message& m) {
        fprintf(stderr, "message: %s\n", qPrintable(m.text));
        // Cancel answers every question, so no run waits for input.
        return Reporter::Answer::Cancel;
    });
}

void timeStatement(benchmark::State& state, const QString& sql)
{
    qint64 rows = 0;
    for (auto _ : state) {
        const QueryResult r = DbConnection().execute(sql);
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.error.description));
            return;
        }
        // Only the last iteration's row count is kept for the counter.
        rows = r.rows.size();
    }
    state.counters["rows"] = double(rows);
}

EmbeddedBenchDb::EmbeddedBenchDb(const QString& fileName)
{
    printMessagesInsteadOfShowing();
    AppPaths::setDataDir(m_dir.path());
    UseEmbeddedDatabase(m_dir.filePath(fileName));
    WriteConfigDefaults();
    ReadConfig();
    m_ok = DbConnect();
}

EmbeddedBenchDb::~EmbeddedBenchDb()
{
    DbConnection().release();
    // An empty folder clears the override, so later code is back on the default data folder.
    AppPaths::setDataDir(QString());
}

int runBenchmarks(int argc, char** argv, bool widgets)
{
    std::unique_ptr<QCoreApplication> app;
    if (widgets) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    // Arguments Google Benchmark does not know end the program with 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

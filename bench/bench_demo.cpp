// Figures for the demo plant: a new embedded database file with the schema and the demo
// plant, as the terminal makes it at its first start without a server; and the demo rows
// alone on a database that already has its schema.
#include "support/BenchSupport.h"
#include "db/Connection.h"
#include "db/DemoPlant.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QDate kToday(2024, 5, 10);
const QString kAddress = QStringLiteral("10.20.30.40");

void BM_DemoPlantNewFile(benchmark::State& state)
{
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        const QString file = dir.filePath(QStringLiteral("demo%1.sqlite").arg(n++));
        DbError error;
        if (!DemoPlant::ensure(file, kAddress, &error)) {
            state.SkipWithError(qPrintable(error.description));
            break;
        }
    }
}
BENCHMARK(BM_DemoPlantNewFile)->Unit(benchmark::kMillisecond);

void BM_DemoPlantRows(benchmark::State& state)
{
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Connection connection;
        ConnectionSettings settings;
        settings.engine = ConnectionSettings::Engine::Embedded;
        settings.embeddedFile = dir.filePath(QStringLiteral("rows%1.sqlite").arg(n++));
        DbError error;
        const bool opened = connection.open(settings, &error);
        state.ResumeTiming();
        if (!opened || !DemoPlant::create(connection, kAddress, kToday, &error)) {
            state.SkipWithError(qPrintable(error.description));
            break;
        }
    }
}
BENCHMARK(BM_DemoPlantRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}

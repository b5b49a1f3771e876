// Where the time of a job end goes: each statement of the final-process batch on its own
// (lot mark, sales-order link, receipt, raise of later ledger rows, ledger row with its
// running balance, step, work order, production result), against a finished-goods ledger of
// 1,000,000 rows of other products and 10,000 rows of the job's own product. The whole job
// end at plant scale, before and after, is in bench_plantscale.
#include "support/BenchSupport.h"
#include "support/PlantGenerator.h"
#include "db/Db.h"
#include "base/production/ProductionSql.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

PlantGenerator::Ledger ledger()
{
    PlantGenerator::Ledger l;
    l.today = QDate(2026, 12, 12);
    return l;
}

struct BenchDb : EmbeddedBenchDb {
    bool ok = false;

    BenchDb()
    {
        QString error;
        ok = EmbeddedBenchDb::ok() && PlantGenerator::fillLedger(DbConnection().qtConnectionName(), ledger(), &error);
    }
};

BenchDb& benchDb()
{
    static BenchDb db;
    return db;
}

// Each statement of the final-process batch on its own, to show where the time goes:
// 0 lot mark, 1 sales order, 2 receipt, 3 raise of later rows, 4 ledger row, 5 step,
// 6 work order, 7 production result.
void BM_JobEndStatement(benchmark::State& state)
{
    if (!benchDb().ok) {
        state.SkipWithError("embedded database not set up");
        return;
    }
    const QString statement = ProductionSql::jobEndStatements(PlantGenerator::jobEnd(ledger(), true)).at(int(state.range(0)));
    for (auto _ : state) {
        if (!DbExecute(statement, DbConnection(), QStringLiteral("bench"))) {
            state.SkipWithError("statement failed");
            return;
        }
    }
}
BENCHMARK(BM_JobEndStatement)->DenseRange(0, 7)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}

// Filling a grid of 23 columns from the embedded database through clsSpread::SetbindRS,
// next to the same statement merely iterated with QSqlQuery (every value read once).
#include "support/BenchSupport.h"
#include "core/AppPaths.h"
#include "core/Config.h"
#include "db/Db.h"
#include "core/Reporter.h"
#include "ui/clsSpread.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Every fourth column (4, 8, 12, 16, 20) is numeric, so 5 of the 23 columns hold numbers and 18
// hold text.
constexpr int kColumns = 23;

// One table per row count, so the sizes never share data: 10000 rows live in T_BENCH_10000.
QString tableName(int rows)
{
    return QStringLiteral("T_BENCH_%1").arg(rows);
}

QString selectAll(int rows)
{
    return QStringLiteral("SELECT * FROM ") + tableName(rows);
}

// The Qt connection behind DbConnection, so the raw queries here read the same database that
// clsSpread reads.
QSqlDatabase database()
{
    return QSqlDatabase::database(DbConnection().qtConnectionName());
}

struct BenchDb : EmbeddedBenchDb {
    bool ok = false;

    BenchDb() : EmbeddedBenchDb(QStringLiteral("grid.sqlite"))
    {
        ok = EmbeddedBenchDb::ok();
    }
    // A table of `rows` rows like a result list: texts, dates and quantities.
    void ensureTable(int rows)
    {
        // Remembers which sizes this process has already built, so each table is created and
        // filled once and then shared by both benchmarks.
        static QList<int> made;
        if (made.contains(rows))
            return;
        made << rows;
        QSqlDatabase db = database();
        QSqlQuery q(db);
        QStringList cols;
        for (int c = 1; c <= kColumns; ++c)
            cols << QStringLiteral("c%1 %2").arg(c).arg(c % 4 == 0 ? QStringLiteral("NUMERIC") : QStringLiteral("TEXT"));
        q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(tableName(rows), cols.join(QStringLiteral(", "))));
        // One transaction around all inserts keeps the fill of up to 100,000 rows from committing
        // row by row.
        db.transaction();
        QStringList marks(kColumns, QStringLiteral("?"));
        q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(tableName(rows), marks.join(QLatin1Char(','))));
        for (int r = 0; r < rows; ++r) {
            for (int c = 1; c <= kColumns; ++c) {
                if (c % 4 == 0)
                    q.bindValue(c - 1, r * 7 + c);
                else
                    q.bindValue(c - 1, QStringLiteral("값%1-%2").arg(r).arg(c));
            }
            q.exec();
        }
        db.commit();
    }
};

// A function-local static: the database is opened and checked on the first call and shared by
// every benchmark and size after that.
BenchDb& benchDb()
{
    static BenchDb db;
    return db;
}

void BM_SetbindRS(benchmark::State& state)
{
    const int rows = int(state.range(0));
    BenchDb& db = benchDb();
    if (!db.ok) {
        state.SkipWithError("no database");
        return;
    }
    db.ensureTable(rows);
    QTableView view;
    clsSpread spread;
    spread.Spr(&view);
    SpreadColumnTable columns;
    for (int c = 1; c <= kColumns; ++c) {
        const bool number = c % 4 == 0;
        // Column definitions follow the table: Number cells for the numeric columns and Edit cells
        // for the others.
        columns << SpreadColumnDef{.id = QStringLiteral("열%1").arg(c), .caption = QStringLiteral("열%1").arg(c),
                                   .width = 10, .type = number ? SpreadCellType::Number : SpreadCellType::Edit,
                                   .maxLength = number ? 60 : 50, .separators = true};
    }
    spread.SetInit(0, kColumns, 40, 0, 14, true, true, false, QStringLiteral("1"), true);
    spread.SetColumns(columns);
    const QString sql = selectAll(rows);
    for (auto _ : state) {
        // SetbindRS returns how many rows it filled, which must equal the table's row count.
        const long filled = spread.SetbindRS(sql, QStringLiteral("bench"));
        if (filled != rows)
            state.SkipWithError("wrong row count");
    }
    // Items are rows, so the two benchmarks compare per row at each size.
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_QSqlQueryIterate(benchmark::State& state)
{
    const int rows = int(state.range(0));
    BenchDb& db = benchDb();
    if (!db.ok) {
        state.SkipWithError("no database");
        return;
    }
    db.ensureTable(rows);
    const QString sql = selectAll(rows);
    for (auto _ : state) {
        QSqlQuery q(database());
        // Forward-only tells the driver that no earlier row will be revisited, so it need not keep
        // rows already read.
        q.setForwardOnly(true);
        q.exec(sql);
        int n = 0;
        while (q.next()) {
            for (int c = 0; c < kColumns; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++n;
        }
        if (n != rows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

} // namespace

BENCHMARK(BM_SetbindRS)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSqlQueryIterate)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, true);
}

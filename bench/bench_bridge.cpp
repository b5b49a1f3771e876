// Cost of the T-SQL bridge: translating a statement (on a cache miss and on a hit) and
// the registered functions and collation at run time.
#include "db/TsqlBridge.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QString>

namespace {

// The product-receipt ledger insert: the longest statement the terminal issues, with
// CONVERT, GETDATE, ISNULL, '+', subqueries and a RIGHT JOIN.
QString ledgerInsert(int good)
{
    const QString g = QString::number(good);
    return QStringLiteral("  INSERT INTO  P_PRODUCT_STORE\n(\n    IPGO_NO,\n    IPGO_NO_SUB,\n    PRODUCT_CODE,\n    IPGO_SU,\n"
                          "    CULGO_TYPE,\n    lot_no,\n    JEGO_SU,\n    REG_DATE,\n    last_date,\n    last_time,\n    user_id\n    )\n"
                          " SELECT \n '20261212001',\n '20261212001001',\n 'P-1001',\n  ")
         + g + QStringLiteral(",\n '제품입고',\n    '0',\n     isnull(C.jego_su +") + g + QStringLiteral(", ") + g
         + QStringLiteral("), \n    '2026-12-12',\n    substring(convert(varchar, getdate(), 121),1,10),\n"
                          "    replace(convert(varchar, getdate(), 108),':',''),\n    'admin'\n"
                          "From (  Select PRODUCT_CODE,\n   Max(reg_date) As reg_date\n From P_PRODUCT_STORE\n"
                          "  Where reg_date <='2026-12-12'\n Group by PRODUCT_CODE) A\n Join ( Select PRODUCT_CODE,reg_date,\n"
                          "  Max(idx) As idx\n  From P_PRODUCT_STORE\n  Where reg_date <= '2026-12-12'\n"
                          "  Group by PRODUCT_CODE,reg_date) B On A.PRODUCT_CODE = B.PRODUCT_CODE And A.reg_date = B.reg_date\n"
                          "Join P_PRODUCT_STORE C On B.idx = C.idx\nRIGHT jOIN B_PRODUCT_MASTER AA  ON A.PRODUCT_CODE = AA.PRODUCT_CODE\n"
                          " WHERE AA.PRODUCT_CODE = 'P-1001'");
}

const QString kNumbering = QStringLiteral(
    "\nSELECT \n    CASE WHEN MAX(OP_SEQ) IS NULL THEN '20261212'+'001' ELSE  LEFT(max(OP_SEQ),8) + "
    "RIGHT('000' + CAST(RIGHT(MAX(OP_SEQ),3) + 1 AS VARCHAR(12)),3) END\nFrom\n    P_SANGSAN_MASTER\nWHERE\n"
    "    OP_SEQ like '20261212%'");

void BM_TranslateLedgerUncached(benchmark::State& state)
{
    const QString sql = ledgerInsert(5);
    for (auto _ : state) {
        TsqlBridge::Translation t = TsqlBridge::translateUncached(sql);
        benchmark::DoNotOptimize(t);
    }
    state.SetBytesProcessed(state.iterations() * sql.size() * 2);
}
BENCHMARK(BM_TranslateLedgerUncached);

// Through the cache with a new text every time, as statements carrying their values are:
// a miss, the translation and the insert into the bounded cache.
void BM_TranslateLedgerDistinctTexts(benchmark::State& state)
{
    int good = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString sql = ledgerInsert(++good);
        state.ResumeTiming();
        TsqlBridge::Translation t = TsqlBridge::translate(sql);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_TranslateLedgerDistinctTexts);

void BM_TranslateLedgerCacheHit(benchmark::State& state)
{
    const QString sql = ledgerInsert(5);
    TsqlBridge::translate(sql);
    for (auto _ : state) {
        TsqlBridge::Translation t = TsqlBridge::translate(sql);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_TranslateLedgerCacheHit);

void BM_TranslateNumberingUncached(benchmark::State& state)
{
    for (auto _ : state) {
        TsqlBridge::Translation t = TsqlBridge::translateUncached(kNumbering);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_TranslateNumberingUncached);

// Run time on SQLite: 10,000 rows through tsql_add against the native operator, and an
// ORDER BY under TSQL_CI against the built-in NOCASE collation.
struct MemoryDb {
    sqlite3* db = nullptr;
    MemoryDb()
    {
        sqlite3_open(":memory:", &db);
        QString why;
        TsqlBridge::registerTsqlFunctions(db, &why);
        sqlite3_exec(db,
                     "CREATE TABLE t (a TEXT COLLATE TSQL_CI, b TEXT COLLATE NOCASE, n INTEGER);"
                     "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 10000)"
                     " INSERT INTO t SELECT printf('Code-%05d  ', (i * 7919) % 10000), printf('Code-%05d  ', (i * 7919) % 10000), i FROM c;",
                     nullptr, nullptr, nullptr);
    }
    ~MemoryDb() { sqlite3_close(db); }
    void scan(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_type(st, 0));
        sqlite3_finalize(st);
    }
};

void BM_Sqlite10kRows(benchmark::State& state, const char* sql)
{
    MemoryDb m;
    for (auto _ : state)
        m.scan(sql);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK_CAPTURE(BM_Sqlite10kRows, native_plus, "SELECT n + 1 FROM t");
BENCHMARK_CAPTURE(BM_Sqlite10kRows, tsql_add_numbers, "SELECT tsql_add(n, 1) FROM t");
BENCHMARK_CAPTURE(BM_Sqlite10kRows, tsql_add_texts, "SELECT tsql_add(a, 'x') FROM t");
BENCHMARK_CAPTURE(BM_Sqlite10kRows, order_by_nocase, "SELECT b FROM t ORDER BY b");
BENCHMARK_CAPTURE(BM_Sqlite10kRows, order_by_tsql_ci, "SELECT a FROM t ORDER BY a");

} // namespace

BENCHMARK_MAIN();

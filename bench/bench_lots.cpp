// Lot selection on the embedded database: the list of a component's lots with stock and the
// lookup of one scanned lot, against a lot ledger (S_PRODUCT_STORE) of 1,000 other
// components with 500 movements each (500,000 rows) and 2,000 movements of the component
// itself over 400 lots; the lookup of a finished good's lot against a product ledger
// (P_PRODUCT_STORE) of 100 other products with 2,000 movements each and 20,000 movements of
// the product over 2,000 lots; and the defect entry's save batch for a process with 40 codes.
#include "support/BenchSupport.h"
#include "db/Db.h"
#include "base/production/DefectSql.h"
#include "base/production/LotSql.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

namespace {

const QDate kToday(2026, 12, 12);
const QString kComponent = QStringLiteral("SF-100");
const QString kFinishedGood = QStringLiteral("FG-100");
const QString kResult = QStringLiteral("20261212001001");
constexpr int kOtherComponents = 1000;
constexpr int kRowsPerOtherComponent = 500;
constexpr int kOwnRows = 2000;
constexpr int kOwnLots = 400;
constexpr int kOtherProducts = 100;
constexpr int kRowsPerOtherProduct = 2000;
constexpr int kFinishedRows = 20000;
constexpr int kFinishedLots = 2000;
constexpr int kDefectCodes = 40;

// A lot number built from the day n days before kToday plus a fixed suffix; lotOf(0) uses kToday
// itself. Every product uses the same pattern, so one lot text recurs across products.
QString lotOf(int n)
{
    return kToday.addDays(-n).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("/1000");
}

struct BenchDb : EmbeddedBenchDb {
    bool ok = false;

    BenchDb()
    {
        // fill runs only when the base database is ready, because && short-circuits.
        ok = EmbeddedBenchDb::ok() && fill();
    }

    bool fill()
    {
        QSqlDatabase db = QSqlDatabase::database(DbConnection().qtConnectionName());
        // All 722,000 ledger rows (500,000 + 2,000 + 200,000 + 20,000) and the masters go in under
        // one transaction, committed only at the end.
        if (!db.transaction())
            return false;
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "INSERT INTO S_PRODUCT_STORE (product_code, lot_no, ipgo_su, culgo_su, reg_date) VALUES (?, ?, ?, ?, ?)"));
        // Binds in the order of the five placeholders; the reg_date is kToday shifted by dayOffset
        // days.
        const auto row = [&](const QString& product, const QString& lot, int in, int out, int dayOffset) {
            q.addBindValue(product);
            q.addBindValue(lot);
            q.addBindValue(in);
            q.addBindValue(out);
            q.addBindValue(kToday.addDays(dayOffset).toString(QStringLiteral("yyyy-MM-dd")));
            return q.exec();
        };
        for (int p = 0; p < kOtherComponents; ++p) {
            const QString product = QStringLiteral("RM-%1").arg(p, 5, 10, QLatin1Char('0'));
            for (int i = 0; i < kRowsPerOtherComponent; ++i)
                if (!row(product, lotOf(i / 5), i % 5 == 0 ? 500 : 0, i % 5 == 0 ? 0 : 90, -i / 5))
                    return false;
        }
        // Every lot received once and issued four times; the odd ones are used up.
        for (int i = 0; i < kOwnRows; ++i) {
            // The first 400 rows are the receipts of 400 for lots 0 to 399; the other 1,600 rows
            // issue four times per lot. Odd lots lose 4 × 100 = 400 and end at zero, even lots
            // lose 4 × 50 and keep 200.
            const int lot = i % kOwnLots;
            const bool receipt = i < kOwnLots;
            if (!row(kComponent, lotOf(lot), receipt ? 400 : 0, receipt ? 0 : (lot % 2 ? 100 : 50), -lot))
                return false;
        }
        QSqlQuery p(db);
        p.prepare(QStringLiteral(
            "INSERT INTO P_PRODUCT_STORE (PRODUCT_CODE, lot_no, IPGO_SU, CULGO_SU, REG_DATE) VALUES (?, ?, ?, ?, ?)"));
        const auto productRow = [&](const QString& product, int lot, bool receipt, int dayOffset) {
            p.addBindValue(product);
            p.addBindValue(lotOf(lot));
            p.addBindValue(receipt ? 400 : 0);
            p.addBindValue(receipt ? 0 : 30);
            p.addBindValue(kToday.addDays(dayOffset).toString(QStringLiteral("yyyy-MM-dd")));
            return p.exec();
        };
        // Each other product has 2,000 / 4 = 500 lots, each with one receipt of 400 and three
        // issues of 30, leaving 310.
        for (int o = 0; o < kOtherProducts; ++o)
            for (int i = 0; i < kRowsPerOtherProduct; ++i)
                if (!productRow(QStringLiteral("FG-%1").arg(o, 5, 10, QLatin1Char('0')), i / 4, i % 4 == 0, -i / 4))
                    return false;
        // The finished good's first 2,000 rows are receipts; the other 18,000 give each lot nine
        // issues of 30, leaving 400 - 270 = 130.
        for (int i = 0; i < kFinishedRows; ++i)
            if (!productRow(kFinishedGood, i % kFinishedLots, i < kFinishedLots, -(i % kFinishedLots)))
                return false;
        QSqlQuery m(db);
        // The product codes in these literals match kComponent and kFinishedGood, and the
        // production row's Op_Seq_sub matches kResult, which BM_DefectSave saves defects for.
        bool mastersOk =
            m.exec(QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, product_name, type, use_yn) "
                                  "VALUES ('SF-100', 'SF-100-A', '프레스품', '반제품', '1')"))
            && m.exec(QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, product_name, type, use_yn) "
                                     "VALUES ('FG-100', 'FG-100-A', '완성품', '완제품', '1')"))
            && m.exec(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Product_Code) "
                                     "VALUES ('20261212001001', '20261212001001001', '20261212001', '20261212001001', "
                                     "'SF-100')"));
        // Codes B00 to B39, each named and tied to process '1000', the process BM_DefectSave uses;
        // the loop stops at the first failed insert.
        for (int c = 0; c < kDefectCodes && mastersOk; ++c) {
            const QString code = QStringLiteral("B%1").arg(c, 2, 10, QLatin1Char('0'));
            mastersOk = m.exec(QStringLiteral("INSERT INTO B_PROCESSBAD (processbad_code, processbad_name) "
                                              "VALUES ('%1', '불량 %1')").arg(code))
                     && m.exec(QStringLiteral("INSERT INTO B_PROCESSBAD1 (process_code, processbad_code) "
                                              "VALUES ('1000', '%1')").arg(code));
        }
        return mastersOk && db.commit();
    }
};

BenchDb& benchDb()
{
    static BenchDb db;
    return db;
}

// The statement is built before the call, so only its execution is timed; rows reports the count
// returned by the last iteration.
void runQuery(benchmark::State& state, const QString& statement)
{
    if (!benchDb().ok) {
        state.SkipWithError("embedded database not set up");
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        const QueryResult r = DbConnection().execute(statement);
        if (!r.ok()) {
            state.SkipWithError("query failed");
            return;
        }
        rows = int(r.rows.size());
    }
    state.counters["rows"] = rows;
}

void BM_LotList(benchmark::State& state)
{
    runQuery(state, LotSql::list(kComponent, kToday));
}
BENCHMARK(BM_LotList)->Unit(benchmark::kMillisecond);

void BM_LotLookup(benchmark::State& state)
{
    // Lot 8 of the component is an even lot, so it still holds 200.
    runQuery(state, LotSql::lookup(LotSql::Store::Materials, kComponent, lotOf(8), kToday));
}
BENCHMARK(BM_LotLookup)->Unit(benchmark::kMillisecond);

void BM_LotLookupUnknown(benchmark::State& state)
{
    // A lot of 10,000 sevens, unlike any lot written by fill, so the lookup finds no match.
    runQuery(state, LotSql::lookup(LotSql::Store::Materials, kComponent, QString(10000, QLatin1Char('7')), kToday));
}
BENCHMARK(BM_LotLookupUnknown)->Unit(benchmark::kMillisecond);

void BM_LotLookupFinishedGood(benchmark::State& state)
{
    // Lot 8 exists for the finished good and, with the same text, for every other product, so the
    // product code has to narrow the search.
    runQuery(state, LotSql::lookup(LotSql::Store::FinishedGoods, kFinishedGood, lotOf(8), kToday));
}
BENCHMARK(BM_LotLookupFinishedGood)->Unit(benchmark::kMillisecond);

// The defect list and a save of every code: 40 inserts, then 40 updates, then 40 deletes,
// each batch with the total, in one transaction.
void BM_DefectSave(benchmark::State& state)
{
    if (!benchDb().ok) {
        state.SkipWithError("embedded database not set up");
        return;
    }
    // The result, process and product point at the production row and defect codes that fill
    // wrote.
    DefectSql::Row row;
    row.opSeqSub = kResult;
    row.processCode = QStringLiteral("1000");
    row.productCode = kComponent;
    row.equipmentCode = QStringLiteral("P-01");
    row.now = QDateTime(kToday, QTime(9, 0));
    // Each run starts from a result without stored defects.
    DbConnection().execute(QStringLiteral("DELETE FROM P_BADQTY"));
    int round = 0;
    for (auto _ : state) {
        if (!DbConnection().execute(DefectSql::list(kResult, row.processCode, row.productCode)).ok()) {
            state.SkipWithError("list failed");
            return;
        }
        QStringList batch;
        for (int c = 0; c < kDefectCodes; ++c) {
            row.defectCode = QStringLiteral("B%1").arg(c, 2, 10, QLatin1Char('0'));
            row.quantity = c + 1;
            // Iterations cycle through insert, update and delete, so after every third iteration
            // the result has no stored defects again.
            batch << (round == 0   ? DefectSql::insert(row)
                      : round == 1 ? DefectSql::update(row)
                                   : DefectSql::remove(kResult, row.defectCode));
        }
        // Quantities 1 to 40 sum to 40 × 41 / 2 = 820; after the delete round the total is 0.
        batch << DefectSql::total(round == 2 ? 0 : 820, kResult);
        if (!DbExecuteBatch(batch, DbConnection(), QStringLiteral("bench"))) {
            state.SkipWithError("save failed");
            return;
        }
        round = (round + 1) % 3;
    }
}
BENCHMARK(BM_DefectSave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}

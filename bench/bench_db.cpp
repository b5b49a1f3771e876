// Figures for the database helpers on the embedded database: a job-end batch of seven
// statements in one transaction, and a DbGetValue round trip.
#include "support/BenchSupport.h"
#include "core/AppPaths.h"
#include "core/Config.h"
#include "db/Db.h"
#include "db/SqlLines.h"
#include "core/Reporter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The fixed day written into every statement of the batch and compared with reg_date, so each run
// writes and matches the same values whatever the clock says.
const QString kToday = QStringLiteral("2026-12-12");
// The result key: the setup stores it as Op_Seq_sub of the one P_SANGSAN_MASTER row, and the
// batch's first and last statements find that row by it; its first 11 characters become the
// receipt's ipgo_no.
const QString kResult = QStringLiteral("20261212001001");
// The step key: seq_SUB of the seeded sub row and Seq of the seeded production row, which is what
// BM_GetValueRoundTrip selects by.
const QString kStep = QStringLiteral("20261212001001S1");
// Same text as kResult but used as the order's seq, both in the seeded order row and in the
// batch's order update.
const QString kOrder = QStringLiteral("20261212001001");
const QString kProduct = QStringLiteral("FG-100");

// Adds the rows the batch and the lookup need on top of the base's database; ok is true only when
// the base reports ready and all five seed inserts succeed.
struct BenchDb : EmbeddedBenchDb {
    bool ok = false;

    BenchDb()
    {
        ok = EmbeddedBenchDb::ok();
        // The stock row's reg_date lies before kToday, so the batch's third statement (reg_date >
        // kToday) matches no row, while the fourth statement's search (reg_date <= kToday) finds
        // it with 500 on hand.
        const QStringList setup{
            QStringLiteral("insert into B_PRODUCT_MASTER (product_code, pumbun, product_name, type, use_yn) values ('")
                + kProduct + QStringLiteral("', 'FG-100-A', '완제품', '완제품', '1')"),
            QStringLiteral("insert into B_JAKUPJISI_MASTER (seq, prod_no, end_yn) values ('") + kOrder
                + QStringLiteral("', '20261212001', '1')"),
            QStringLiteral("insert into B_JAKUPJISI_MASTER_SUB (Seq, seq_SUB, Jakup_Sun, end_yn, Wan_Yn) values ('")
                + kOrder + QStringLiteral("', '") + kStep + QStringLiteral("', 1, '2', '완')"),
            QStringLiteral("insert into P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Product_Code) values ('")
                + kOrder + QStringLiteral("', '") + kStep + QStringLiteral("', '20261212001', '") + kResult
                + QStringLiteral("', '") + kProduct + QStringLiteral("')"),
            QStringLiteral("insert into P_PRODUCT_STORE (IPGO_NO, PRODUCT_CODE, IPGO_SU, JEGO_SU, REG_DATE) values "
                           "('20261211001', '")
                + kProduct + QStringLiteral("', 500, 500, '2026-12-11')"),
        };
        // The && short-circuits, so the seed batch is not attempted when the base database is not
        // ready.
        ok = ok && DbExecuteBatch(setup, DbConnection(), QStringLiteral("bench"));
    }
};

// Builds the seven statements a job end runs, each joined from its SqlLines pieces, with fixed
// good and bad quantities so every call yields the same text.
QStringList jobEndBatch()
{
    const QString good = QStringLiteral("120");
    const QString bad = QStringLiteral("5");
    QStringList list;
    // Resets lot_no on the production row whose Op_seq_sub is kResult.
    list << (SqlLines() << "UPDATE P_SM" << "SET" << "    lot_no ='0'" << "FROM P_SANGSAN_MASTER P_SM" << "WHERE"
                        << "    P_SM.Op_seq_sub='" + kResult + "'")
                .joined();
    // Records the receipt of the good quantity: ipgo_no is the first 11 characters of the result
    // key, the lot is '0', and the prices and palette count are zero.
    list << (SqlLines() << "Insert into P_PRODUCT_IPGO" << "    (ipgo_no," << "    ipgo_no_sub," << "    ipgo_date,"
                        << "    product_code," << "    lot_no," << "    operation_no_sub," << "    ipgo_su,"
                        << "    palette_su," << "    ipgo_price," << "    ipgo_price_sum," << "    bigo,"
                        << "    employee_no," << "    last_date," << "    last_time," << "    user_id)" << "Values"
                        << "    ('" + kResult.left(11) + "'," << "    '" + kResult + "'," << "    '" + kToday + "',"
                        << "    '" + kProduct + "'," << "    '0'," << "    '" + kResult + "'," << "     " + good + ","
                        << "     0," << "     0," << "     0," << "    ''," << "    ''," << "    '" + kToday + "',"
                        << "    '093000'," << "    '')")
                .joined();
    // Raises stock on rows dated after kToday; with the seeded data none exist, so this statement
    // updates nothing.
    list << (SqlLines() << " Update P_PRODUCT_STORE" << " Set Jego_Su = Jego_Su + " + good
                        << " WHERE product_code = '" + kProduct + "' And reg_date > '" + kToday + "'")
                .joined();
    // Appends a stock row whose JEGO_SU is the latest stock plus the good quantity: the latest row
    // is the one with the greatest idx on the newest reg_date not after kToday. With only the
    // seeded row that is 500 + 120 = 620; isnull gives 120 when no stock row is found, and the
    // RIGHT JOIN to the product master keeps one row even then.
    list << (SqlLines() << "  INSERT INTO  P_PRODUCT_STORE" << "(" << "    IPGO_NO," << "    IPGO_NO_SUB,"
                        << "    PRODUCT_CODE," << "    IPGO_SU," << "    CULGO_TYPE," << "    lot_no," << "    JEGO_SU,"
                        << "    REG_DATE," << "    last_date," << "    last_time," << "    user_id" << "    )"
                        << " SELECT " << " '" + kResult.left(11) + "'," << " '" + kResult + "'," << " '" + kProduct + "',"
                        << "  " + good + "," << " '제품입고'," << "    '0',"
                        << "     isnull(C.jego_su +" + good + ", " + good + "), " << "    '" + kToday + "',"
                        << "    substring(convert(varchar, getdate(), 121),1,10),"
                        << "    replace(convert(varchar, getdate(), 108),':','')," << "    ''"
                        << "From (  Select PRODUCT_CODE," << "   Max(reg_date) As reg_date" << " From P_PRODUCT_STORE"
                        << "  Where reg_date <='" + kToday + "'" << " Group by PRODUCT_CODE) A"
                        << " Join ( Select PRODUCT_CODE,reg_date," << "  Max(idx) As idx" << "  From P_PRODUCT_STORE"
                        << "  Where reg_date <= '" + kToday + "'"
                        << "  Group by PRODUCT_CODE,reg_date) B On A.PRODUCT_CODE = B.PRODUCT_CODE And A.reg_date = B.reg_date"
                        << "Join P_PRODUCT_STORE C On B.idx = C.idx"
                        << "RIGHT jOIN B_PRODUCT_MASTER AA  ON A.PRODUCT_CODE = AA.PRODUCT_CODE"
                        << " WHERE AA.PRODUCT_CODE = '" + kProduct + "'")
                .joined();
    // Closes the step row found by kStep: quantities, end date and end_yn '3' (the seed had '2').
    list << (SqlLines() << "UPDATE P_SM " << "SET" << "    end_date = '" + kToday + "'," << "    Qty = " + good + ","
                        << "    Bad_Qty = " + bad + "," << "    end_yn = '3'" << "FROM B_JAKUPJISI_MASTER_SUB P_SM"
                        << "Where P_SM.Seq_SUB = '" + kStep + "'")
                .joined();
    // Closes the order row found by kOrder with the good quantity and end_yn '3'.
    list << (SqlLines() << "UPDATE P_SM " << "SET" << "    Qty = " + good + "," << "    end_date = '" + kToday + "',"
                        << "    end_yn = '3'" << "FROM B_JAKUPJISI_MASTER P_SM" << "Where P_SM.seq = '" + kOrder + "'")
                .joined();
    // Final figures of the production row; MIN '540' matches the span from 08:30 to 17:30, which
    // is 9 hours of 60 minutes.
    list << (SqlLines() << "UPDATE P_SM" << "SET" << "    Qty=" + good + "," << "    Bad_Qty=" + bad + ","
                        << "    EDATE='" + kToday + "'," << "    ETIME='17:30'," << "    SDATE='" + kToday + "',"
                        << "    STIME='08:30'," << "    MIN='540'," << "    EMPLOYEE_SU ='2',"
                        << "    employee_no ='E001'," << "    Last_date='" + kToday + "'," << "    Last_time='173000',"
                        << "    User_id=''" << "FROM P_SANGSAN_MASTER P_SM" << "WHERE"
                        << "    P_SM.Op_seq_sub='" + kResult + "'")
                .joined();
    return list;
}

// Each iteration reruns the same seven statements on the same database, so the receipt insert and
// the stock INSERT ... SELECT add rows every time and later iterations read a longer stock ledger.
void BM_JobEndBatch(benchmark::State& state)
{
    BenchDb db;
    if (!db.ok) {
        state.SkipWithError("embedded database not ready");
        return;
    }
    const QStringList batch = jobEndBatch();
    // The loop stops at the first failed batch so no further iterations are timed after the error.
    for (auto _ : state) {
        if (!DbExecuteBatch(batch, DbConnection(), QStringLiteral("bench"))) {
            state.SkipWithError("batch failed");
            break;
        }
    }
    // Items are statements, not batches: 100 iterations count as 100 × 7 = 700 items.
    state.SetItemsProcessed(state.iterations() * batch.size());
}
BENCHMARK(BM_JobEndBatch)->Unit(benchmark::kMillisecond);

// Times one single-value query. The seeded production row has Seq equal to kStep, so the value
// read is its op_seq_Sub, which is kResult.
void BM_GetValueRoundTrip(benchmark::State& state)
{
    BenchDb db;
    if (!db.ok) {
        state.SkipWithError("embedded database not ready");
        return;
    }
    const QString statement = QStringLiteral("select op_seq_Sub from p_sangsan_master\nwhere seq = '") + kStep
                            + QStringLiteral("'");
    for (auto _ : state) {
        const QVariant v = DbGetValue(statement, DbConnection(), QString());
        // Keeps the returned value alive so the call is not dropped as unused.
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_GetValueRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}

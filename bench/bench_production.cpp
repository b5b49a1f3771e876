// Job end on the embedded database: the full batch of the process that yields the finished
// product (lot mark, sales-order link, receipt, raise of later ledger rows, ledger row with
// its running balance, step, work order, production result) against a finished-goods ledger
// of 1,000,000 rows of other products and 10,000 rows of the job's own product; and the
// batch of an intermediate process next to it.
#include "support/BenchSupport.h"
#include "core/AppPaths.h"
#include "core/Config.h"
#include "db/Db.h"
#include "production/ProductionSql.h"
#include "core/Reporter.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QDate kToday(2026, 12, 12);
const QString kProduct = QStringLiteral("FG-100");
constexpr int kOtherProducts = 1000;
constexpr int kRowsPerOtherProduct = 1000;  // 1,000,000 rows of other products
constexpr int kOwnRows = 10000;             // of which 20 are dated after today

struct BenchDb : EmbeddedBenchDb {
    bool ok = false;

    BenchDb()
    {
        ok = EmbeddedBenchDb::ok() && fill();
    }

    bool fill()
    {
        QSqlDatabase db = QSqlDatabase::database(DbConnection().qtConnectionName());
        if (!db.transaction())
            return false;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO P_PRODUCT_STORE (IPGO_NO, IPGO_NO_SUB, PRODUCT_CODE, IPGO_SU, CULGO_TYPE, "
                                 "JEGO_SU, REG_DATE, lot_no) VALUES (?, ?, ?, ?, '제품입고', ?, ?, '0')"));
        const auto row = [&](const QString& product, int n, int dayOffset, int balance) {
            const QString no = QStringLiteral("B%1").arg(n);
            q.addBindValue(no);
            q.addBindValue(QString(no + QStringLiteral("001")));
            q.addBindValue(product);
            q.addBindValue(10);
            q.addBindValue(balance);
            q.addBindValue(kToday.addDays(dayOffset).toString(QStringLiteral("yyyy-MM-dd")));
            return q.exec();
        };
        int n = 0;
        for (int p = 0; p < kOtherProducts; ++p) {
            const QString product = QStringLiteral("P-%1").arg(p, 5, 10, QLatin1Char('0'));
            for (int i = 0; i < kRowsPerOtherProduct; ++i)
                if (!row(product, ++n, -(kRowsPerOtherProduct - i) / 2, 10 * (i + 1)))
                    return false;
        }
        for (int i = 0; i < kOwnRows; ++i) {
            // Three years of receipts, and a few movements already booked for the coming days.
            const int offset = i < kOwnRows - 20 ? -(kOwnRows - 20 - i) / 9 : (i - (kOwnRows - 20)) / 4 + 1;
            if (!row(kProduct, ++n, offset, 10 * (i + 1)))
                return false;
        }
        QSqlQuery masters(db);
        const bool mastersOk =
            masters.exec(QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, product_name, type, use_yn) "
                                        "VALUES ('FG-100', 'FG-100-A', '완제품', '완제품', '1')"))
            && masters.exec(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (seq, prod_no, end_yn) "
                                           "VALUES ('20261212001001', '20261212001', '2')"))
            && masters.exec(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (Seq, seq_SUB, Jakup_Sun, end_yn, Wan_Yn) "
                                           "VALUES ('20261212001001', '20261212001001001', 1, '2', '완')"))
            && masters.exec(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Product_Code) "
                                           "VALUES ('20261212001001', '20261212001001001', '20261212001', "
                                           "'20261212001001', 'FG-100')"));
        return mastersOk && db.commit();
    }
};

BenchDb& benchDb()
{
    static BenchDb db;
    return db;
}

ProductionSql::JobEnd job(const QString& flag)
{
    ProductionSql::JobEnd j;
    j.stepKey = QStringLiteral("20261212001001001");
    j.opSeqSub = QStringLiteral("20261212001001");
    j.workOrderKey = QStringLiteral("20261212001001");
    j.productCode = kProduct;
    j.good = 120;
    j.defect = 5;
    j.workers = 2;
    j.minutes = 95;
    j.employeeNo = QStringLiteral("E1002");
    j.finishedFlag = flag;
    j.orderNo = QStringLiteral("SO-1002");
    j.orderLine = QStringLiteral("2");
    j.startDate = kToday.toString(QStringLiteral("yyyy-MM-dd"));
    j.startTime = QStringLiteral("08:10");
    j.now = QDateTime(kToday, QTime(9, 45, 30));
    return j;
}

void runJobEnd(benchmark::State& state, const QString& flag)
{
    if (!benchDb().ok) {
        state.SkipWithError("embedded database not set up");
        return;
    }
    const ProductionSql::JobEnd j = job(flag);
    QStringList statements;
    for (auto _ : state) {
        statements = ProductionSql::jobEndStatements(j);
        if (!DbExecuteBatch(statements, DbConnection(), QStringLiteral("bench"))) {
            state.SkipWithError("job end failed");
            return;
        }
    }
    state.counters["statements"] = double(statements.size());
}

void BM_JobEndFinalProcess(benchmark::State& state)
{
    runJobEnd(state, ProductionSql::FinishedProduct);
}
BENCHMARK(BM_JobEndFinalProcess)->Unit(benchmark::kMillisecond);

void BM_JobEndIntermediateProcess(benchmark::State& state)
{
    runJobEnd(state, QString());
}
BENCHMARK(BM_JobEndIntermediateProcess)->Unit(benchmark::kMillisecond);

// Each statement of the final-process batch on its own, to show where the time goes:
// 0 lot mark, 1 sales order, 2 receipt, 3 raise of later rows, 4 ledger row, 5 step,
// 6 work order, 7 production result.
void BM_JobEndStatement(benchmark::State& state)
{
    if (!benchDb().ok) {
        state.SkipWithError("embedded database not set up");
        return;
    }
    const QString statement = ProductionSql::jobEndStatements(job(ProductionSql::FinishedProduct)).at(int(state.range(0)));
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

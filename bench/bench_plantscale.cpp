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
//     buttons each fills first, on 1,000,000 production results. Those screens are not built
//     yet: their statements are the documented ones, the work order joined on its key.
// The plants are generated once per run into a temporary folder (a few minutes for the
// largest); the timing covers the touch only.
#include "support/BenchSupport.h"
#include "support/PlantGenerator.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "db/Db.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "db/TsqlBridge.h"
#include "production/ProductionSql.h"
#include "workorders/WorkOrderSql.h"
#include "workorders/frm_S_jakupjisi_list.h"
#include "workorders/frm_S_jakupjisi_list_Total.h"

#include <QAbstractItemModel>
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
        const QString file = m_dir.filePath(name + QStringLiteral(".sqlite"));
        if (!m_made.contains(name)) {
            m_made.insert(name, true);
            DbConnection().release();
            UseEmbeddedDatabase(file);
            QString error;
            if (!DbConnect() || !fill(DbConnection().qtConnectionName(), &error)) {
                fprintf(stderr, "plant %s: %s\n", qPrintable(name), qPrintable(error));
                m_failed.insert(name);
                return false;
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

    QTemporaryDir m_dir;
    QHash<QString, bool> m_made;  // plant name -> whether it has the added indexes now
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

void runStatement(benchmark::State& state, const QString& sql)
{
    qint64 rows = 0;
    for (auto _ : state) {
        const QueryResult r = DbConnection().execute(sql);
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.error.description));
            return;
        }
        rows = r.rows.size();
    }
    state.counters["rows"] = double(rows);
}

void BM_OverviewStatement(benchmark::State& state)
{
    if (usePlant(state, int(state.range(0)), state.range(1) != 0))
        runStatement(state, WorkOrderSql::overviewList(Clock::todayText()));
}

void BM_StepListStatement(benchmark::State& state)
{
    const int orders = int(state.range(0));
    if (usePlant(state, orders, state.range(1) != 0))
        runStatement(state, WorkOrderSql::stepList(Clock::todayText(), plantOf(orders).orderKey(orders - 1)));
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

// The result lists' statements as their screens will send them.
QString resultsList(const QString& date, const QString& address)
{
    return QStringLiteral(
               "SELECT  A.PROD_NO AS [작지번호],\n"
               "        isnull(A.seq,'') AS [생산실적번호],\n"
               "        isnull(A.process_code ,'') AS [공정코드],\n"
               "        isnull(C.process_name ,'' )AS [공정명],\n"
               "        isnull(B_EQ.equipment_name ,'' )AS [설비명],\n"
               "      \n"
               "        A.PRODUCT_CODE AS [제품코드],\n"
               "        isnull(B.PUMBUN, '') AS [품번],\n"
               "        isnull(B.EONO,'') AS [Rev.No],\n"
               "        isnull(B.PRODUCT_NAME,'') AS [제품명],\n"
               "        A.Jisiqty AS [지시수량],\n"
               "        A.QTY + A.BAD_QTY AS [작업수량],\n"
               "        A.QTY AS [양품수량],\n"
               "        A.BAD_QTY AS [불량수량],\n"
               "    '' as [소포장수량],\n"
               "    '' AS [소포장출력수량],\n"
               "    '' AS [바코드소포장],\n"
               "    '' as [포장단위수량],\n"
               "    '' AS [출력수량],\n"
               "    '' AS [바코드대포장],\n"
               "        isnull(A.EMPLOYEE_NO,'') AS [사번],\n"
               "        isnull(D.EMPLOYEE_NAME,'') AS [성명],\n"
               "        CAR.car_name AS [차종명],\n"
               "        A.Edate AS [종료날짜]\n"
               " FROM P_SANGSAN_MASTER A\n"
               " JOIN B_PRODUCT_MASTER B ON A.PRODUCT_CODE = B.PRODUCT_CODE\n"
               " JOIN B_CAR CAR ON B.car_code = CAR.car_code\n"
               " JOIN B_JAKUPJISI_MASTER B_JAK ON B_JAK.seq = a.prod_no\n"
               " JOIN B_PROCESS C ON A.process_code  = C.process_code\n"
               " left JOIN B_EMPLOYEE  D ON A.EMPLOYEE_NO = D.EMPLOYEE_NO\n"
               " JOIN B_CAR B_C  ON B_C.CAR_CODE = B.CAR_CODE\n"
               " JOIN B_EQUIPMENT B_EQ ON B_EQ.equipment_code = B_JAK.equipment_code\n"
               " where 1=1\n"
               " AND A.JISI_DATE = '%1'\n"
               "AND B_EQ.ipaddress = '%2'\n")
        .arg(date, address);
}

QString defectList(const QString& today)
{
    return QStringLiteral(
               "SELECT\n"
               "    ISNULL(P_SM.prod_no,'') As [작업지시번호],\n"
               "    ISNULL(P_SM.op_seq_sub,'') As [생산실적순번],\n"
               "    P_BAD.process_code As [공정코드],\n"
               "    B_PRO.process_name As [공정명],\n"
               "    B_PM.pumbun As [품번],\n"
               "    B_PM.eono As [Rev.No],\n"
               "    B_PM.product_name As [품명],\n"
               "    P_BAD.ProcessBad_code As [부적합코드],\n"
               "    B_BAD.processbad_name As [부적합명],\n"
               "    P_BAD.Bad_Qty As [불량수량],\n"
               "    P_BAD.Last_Time As [종료시간],\n"
               "    P_BAD.Employee_no As [사번],\n"
               "    P_BAD.User_Id As [성명],\n"
               "    P_BAD.bigo As [비고]\n"
               "from P_BADQTY P_BAD\n"
               "JOIN B_PROCESSBAD B_BAD On B_BAD.processbad_code = P_BAD.ProcessBad_code\n"
               "JOIN B_PROCESS B_PRO On B_PRO.process_code = P_BAD.process_code\n"
               "JOIN P_SangSan_Master P_SM ON P_SM.Op_Seq_SUB = P_BAD.Op_Seq_SUB\n"
               "LEFT JOIN B_EQUIPMENT B_EQ On B_EQ.equipment_code = P_SM.Equipment_Code\n"
               "JOIN B_PRODUCT_MASTER B_PM On B_PM.product_code = P_SM.Product_Code\n"
               "Join B_PRODUCT_TYPE B_PT On B_PT.product_type_code = B_PM.product_type_code\n"
               "JOIN B_CAR B_C On B_C.car_code = B_PM.car_code\n"
               "join B_JAKUPJISI_MASTER b_jak on b_jak.seq = P_SM.Prod_no\n"
               "Where 1 = 1\n"
               "AND P_SM.Jakup_Date = '%1'\n"
               "\n")
        .arg(today);
}

QString downtimeList(const QString& today)
{
    return QStringLiteral(
               "SELECT\n"
               "    P_BI.idx,\n"
               "    P_BI.OP_SEQ_SUB,\n"
               "    B_PR.process_name AS [공정명],\n"
               "    B_E.EquipMent_Code AS [설비코드],\n"
               "    B_E.EquipMent_name AS [설비명],\n"
               "    P_BI.Stime as [시작시간],\n"
               "    P_BI.Etime as [종료시간],\n"
               "    B_PR.process_code as [공정코드],\n"
               "    P_BI.Bigadong_Code as [비가동코드],\n"
               "    B_BI.bigadong_name as [비가동명],\n"
               "    P_BI.Min as [경과시간(분)]\n"
               "FROM P_BIGADONG P_BI\n"
               "LEFT join B_BIGADONG B_BI on B_BI.bigadong_code = P_BI.Bigadong_Code\n"
               "left join P_SangSan_Master p_sm on p_sm.OP_SEQ_SUB = P_BI.OP_SEQ_SUB \n"
               "JOIN B_EQUIPMENT B_E on B_E.equipment_code = P_BI.equipment_code\n"
               "JOIN B_PROCESS B_PR ON B_PR.process_code = p_sm.process_code\n"
               "join B_JAKUPJISI_MASTER b_jak on b_jak.seq = P_SM.Prod_no\n"
               "WHERE P_BI.Biga_Date = '%1'\n"
               "\n")
        .arg(today);
}

// The process buttons: of this terminal's machine (results list) or of the whole plant.
QString processButtons(const QString& date, const QString& address)
{
    return QStringLiteral(
               "select distinct B_JAK.process_code as PROCESS_CODE, B_PR.process_name as PROCESS_NAME\n"
               "from B_JAKUPJISI_MASTER B_JAK\n"
               "JOiN B_PROCESS B_PR ON B_PR.process_code = B_JAK.process_code \n"
               "left join b_equipment b_eq on b_eq.equipment_code = b_jak.equipment_code\n"
               "%1\n"
               "and ((B_JAK.jisi_date <> '%2' AND B_JAK.end_yn = '2') OR B_JAK.jisi_date = '%2')\n"
               "Order by B_PR.process_name")
        .arg(address.isEmpty() ? QStringLiteral("WHERE 1=1") : QStringLiteral("Where b_eq.ipaddress = '%1'").arg(address),
             date);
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
    runList(state, processButtons(today, kTerminal), resultsList(today, kTerminal));
}

void BM_DefectList(benchmark::State& state)
{
    const QString today = Clock::todayText();
    runList(state, processButtons(today, QString()), defectList(today));
}

void BM_DowntimeList(benchmark::State& state)
{
    const QString today = Clock::todayText();
    runList(state, processButtons(today, QString()), downtimeList(today));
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
BENCHMARK(BM_OverviewStatement)->ArgNames({"orders", "fixed"})->Args({1000000, 0})->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewTouch)->ArgName("orders")->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, true);
}

// The three result lists on a plant with 1,000,000 production results (one a work order,
// 5,000 a day over 200 days), a defect row on every fourth result of a day and a downtime
// row on every tenth:
// their statements and process-button statements as the screens build them, with the
// schema's indexes and without them, and a touch on "실적내역 전체조회" end to end (process
// buttons, statement, grid fill, print counts).
#include "support/BenchSupport.h"
#include "support/PlantGenerator.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "db/Db.h"
#include "net/LocalAddress.h"
#include "reports/ReportScreens.h"
#include "reports/ReportSql.h"
#include "reports/frm_S_Report_Sangsan.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"

#include <QDate>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Passed to PlantGenerator::fill as the number of results to generate; at the 5,000 results a day
// stated above, that makes 200 days of history ending today.
constexpr int Results = 1000000;
// The terminal of machine EQ-0, which the generator gives every work order of today.
const QString Terminal = QStringLiteral("10.0.0.0");

// What the lists join beyond the generated work orders and results: vehicle models,
// product types, defect and downtime codes, and the defect and downtime rows themselves.
bool addListData(const QString& qtConnectionName, QString* error)
{
    // One query object runs every statement below in turn, on the connection the caller names, so
    // they all share the transaction that BEGIN opens.
    QSqlQuery q(QSqlDatabase::database(qtConnectionName));
    // The inserts sit between BEGIN and COMMIT, and ANALYZE runs last so the planner's statistics
    // include the new rows. Defects come from rowid blocks of 200 where (rowid - 1) / 200 % 4 = 0.
    // Rowids 1–200 and 801–1000 get a defect, and 201–800 do not. The defect code cycles by rowid:
    // rowid 4 gives B01 and rowid 1 gives B02. Downtime uses % 10 instead, so it covers rowids
    // 1–200 and 2001–2200.
    const QStringList sql{
        QStringLiteral("BEGIN"),
        QStringLiteral("INSERT INTO B_CAR (car_code, car_name) VALUES ('GA', '가온')"),
        QStringLiteral("INSERT INTO B_PRODUCT_TYPE (product_type_code, product_type_name) VALUES ('01', '완제품')"),
        QStringLiteral("UPDATE B_PRODUCT_MASTER SET product_type_code = '01', EONO = 'A'"),
        QStringLiteral("INSERT INTO B_PROCESSBAD (processbad_code, processbad_name) VALUES ('B01', '찍힘'), "
                       "('B02', '버 발생'), ('B03', '크랙'), ('B04', '치수 불량')"),
        QStringLiteral("INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES ('D01', '금형 교체'), "
                       "('D02', '설비 고장'), ('D03', '자재 대기')"),
        QStringLiteral("INSERT INTO P_BADQTY (Prod_No, Seq, Op_seq, Op_seq_sub, ProcessBad_code, Bad_Qty, Process_Code, "
                       "EquipMent_Code, Bigo, Product_code, Employee_no, Last_Date, Last_Time, User_Id) "
                       "SELECT '', '', Op_Seq, Op_Seq_sub, 'B0' || (rowid % 4 + 1), 1, Process_Code, Equipment_Code, '', "
                       "Product_Code, '', jakup_Date, '090000', '' FROM P_SANGSAN_MASTER WHERE (rowid - 1) / 200 % 4 = 0"),
        QStringLiteral("INSERT INTO P_BIGADONG (Prod_No, Seq, Op_seq, Op_seq_sub, bigadong_code, employee_su, \"Min\", Stime, "
                       "Etime, EquipMent_Code, Bigo, Biga_date, Last_Date, Last_Time, User_Id) "
                       "SELECT '', '', Op_Seq, Op_Seq_sub, 'D0' || (rowid % 3 + 1), 1, 10, '08:10', '08:20', Equipment_Code, "
                       "'', jakup_Date, jakup_Date, '082000', '' FROM P_SANGSAN_MASTER WHERE (rowid - 1) / 200 % 10 = 0"),
        QStringLiteral("COMMIT"),
        QStringLiteral("ANALYZE"),
    };
    // Stops at the first statement that fails, so the later statements never run.
    for (const QString& s : sql) {
        if (!q.exec(s)) {
            *error = q.lastError().text() + QStringLiteral(": ") + s;
            return false;
        }
    }
    return true;
}

// Two files of the same generated plant, one keeping the schema's indexes and one with them
// dropped. ok is false if any step of building either file failed.
struct Plants {
    QTemporaryDir dir;
    QString indexed;
    QString bare;
    bool ok = false;

    // The order matters: config and terminal address are set first, then the indexed file is
    // filled and released. Only then is it copied, and the indexes are dropped on the copy alone.
    Plants()
    {
        printMessagesInsteadOfShowing();
        AppPaths::setDataDir(dir.path());
        WriteConfigDefaults();
        ReadConfig();
        // The screens filter by this address, and the generator gives today's work orders to the
        // terminal of EQ-0.
        SetTerminalAddress(Terminal);
        indexed = dir.filePath(QStringLiteral("plant.sqlite"));
        bare = dir.filePath(QStringLiteral("plant_noindex.sqlite"));
        QString error;
        UseEmbeddedDatabase(indexed);
        // The && chain runs each step only if the one before it succeeded, so error holds the
        // message of the first step that failed.
        ok = DbConnect()
          && PlantGenerator::fill(DbConnection().qtConnectionName(), Clock::today(), Results, 1, &error)
          && addListData(DbConnection().qtConnectionName(), &error);
        DbConnection().release();
        // Once ok is false, the copy and the index drop are skipped.
        ok = ok && QFile::copy(indexed, bare);
        UseEmbeddedDatabase(bare);
        ok = ok && DbConnect() && PlantGenerator::dropIndexes(DbConnection().qtConnectionName(), &error);
        DbConnection().release();
        if (!ok)
            fprintf(stderr, "plant: %s\n", qPrintable(error));
        // Runs even when the plant failed; the benchmarks check ok themselves.
        registerReportScreens();
    }

    // Every benchmark shares one connection. It is kept when it is already open on the requested
    // file, and otherwise the shared result set is closed before the connection is released and
    // reopened on the other file.
    bool use(bool withIndexes)
    {
        const QString file = withIndexes ? indexed : bare;
        if (DbConnection().isOpen() && DbConnection().settings().embeddedFile == file)
            return true;
        SharedResultSet().close();
        DbConnection().release();
        UseEmbeddedDatabase(file);
        return DbConnect();
    }
};

Plants& plants()
{
    // Built on the first call only, so all benchmarks and both index settings share the same two
    // files.
    static Plants p;
    return p;
}

void runStatement(benchmark::State& state, const QString& sql)
{
    Plants& p = plants();
    // state.range(0) is the "indexes" argument: 1 selects the indexed file and 0 the bare one.
    if (!p.ok || !p.use(state.range(0) != 0)) {
        state.SkipWithError("no plant");
        return;
    }
    qint64 rows = 0;
    // Each iteration runs the whole statement. rows keeps the count from the last run, which is
    // the row count of one list.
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

void BM_ResultsStatement(benchmark::State& state)
{
    runStatement(state, ReportSql::productionResults(Clock::todayText(), Terminal));
}

void BM_ResultsOfOneProcessStatement(benchmark::State& state)
{
    // The same results statement with the extra argument "1000".
    runStatement(state, ReportSql::productionResults(Clock::todayText(), Terminal, QStringLiteral("1000")));
}

void BM_TerminalProcessesStatement(benchmark::State& state)
{
    runStatement(state, ReportSql::terminalProcesses(Clock::todayText(), Terminal));
}

void BM_DefectsStatement(benchmark::State& state)
{
    runStatement(state, ReportSql::defects(Clock::todayText()));
}

void BM_DowntimeStatement(benchmark::State& state)
{
    runStatement(state, ReportSql::downtime(Clock::todayText()));
}

void BM_PlantProcessesStatement(benchmark::State& state)
{
    runStatement(state, ReportSql::plantProcesses(Clock::todayText()));
}

// A touch on "실적내역 전체조회": process buttons, the results statement, the grid filled
// and fitted, print counts computed.
void BM_ResultsListRefresh(benchmark::State& state)
{
    Plants& p = plants();
    if (!p.ok || !p.use(state.range(0) != 0)) {
        state.SkipWithError("no plant");
        return;
    }
    // The screen is opened once, outside the loop, so only the "조회" handler is timed.
    auto* screen = qobject_cast<frm_S_Report_Sangsan*>(ScreenRegistry::show(ScreenNames::ResultsList));
    for (auto _ : state)
        screen->btnFind_Click();
    // The grid's row count after the last refresh.
    state.counters["rows"] = double(screen->spread().MaxRows());
}

} // namespace

// Each statement runs twice, first with indexes (1) and then without (0), reported in
// milliseconds.
BENCHMARK(BM_ResultsStatement)->ArgName("indexes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultsOfOneProcessStatement)->ArgName("indexes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalProcessesStatement)->ArgName("indexes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefectsStatement)->ArgName("indexes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DowntimeStatement)->ArgName("indexes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlantProcessesStatement)->ArgName("indexes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
// The end-to-end refresh runs on the indexed file only.
BENCHMARK(BM_ResultsListRefresh)->ArgName("indexes")->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, true);
}

// Printouts: how long the screen waits for a move ticket, the printed part ticket of a result
// and a box label. A PDF is the slowest way a printout leaves the terminal (a printer's
// spooler takes the same drawing); the part ticket includes its checks and the work table's
// round trip on the embedded database; the label runs through a pseudo-terminal.
#include "support/BenchSupport.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/Reporter.h"
#include "db/Db.h"
#include "print/PrintOutput.h"
#include "production/MoveTicketPrint.h"
#include "reports/BoxLabel.h"
#include "reports/BoxLabelPrint.h"
#include "reports/TicketReport.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Installs a Reporter handler that answers every message with Ok, so a message raised while
// printing gets its answer without waiting on anyone.
void quiet()
{
    Reporter::install([](const Reporter::Message&) { return Reporter::Answer::Ok; });
}

// Deletes only the *.pdf files directly in the folder; other files and subfolders stay.
void removePdfs(const QString& folder)
{
    QDir dir(folder);
    for (const QString& f : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files))
        dir.remove(f);
}

// The benchmark argument (1, 3 or 20) is passed to MoveTicketPrint::document as its number, so the
// runs show how the PDF time grows with it.
void BM_MoveTicketPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    // The ticket is built once, with a fixed date, outside the loop, so each iteration times only
    // the document and its PDF.
    const MoveTicket ticket = MoveTicketRules::make({QStringLiteral("64101-NR210"), QStringLiteral("사이드 멤버 (프레스)"),
                                                     QStringLiteral("공정명 : 프레스"), QStringLiteral("1000"),
                                                     QStringLiteral("SF-2003")},
                                                    QDate(2013, 5, 10));
    for (auto _ : state) {
        const auto r = PrintOutput::print(MoveTicketPrint::document(ticket, int(state.range(0))), PrintOutput::Target::Pdf,
                                          QString(), dir.path());
        if (!r.ok()) {
            state.SkipWithError("not written");
            return;
        }
        // The PDFs are removed with the timer paused, so the deletion is not counted and files do
        // not pile up in the folder across iterations.
        state.PauseTiming();
        removePdfs(dir.path());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveTicketPdf)->Arg(1)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_PartTicketOfAResult(benchmark::State& state)
{
    EmbeddedBenchDb db;
    quiet();
    // Sends TicketReport's output to PDF instead of a printer.
    Config().PrintOutput = QStringLiteral("PDF");
    // The row's production number equals the last field of the ticket row below (20130510001001),
    // so the part ticket's checks find a production result to match.
    const QueryResult setup = DbConnection().execute(QStringLiteral(
        "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Product_Code, Qty, lot_no) "
        "VALUES ('20130510001001', '20130510001001001', '20130510001', '20130510001001', '1000', 'SF-2001', 298, '0')"));
    if (!db.ok() || !setup.ok()) {
        state.SkipWithError("no database");
        return;
    }
    const PrintoutSql::TicketRow row{QStringLiteral("프레스"), QStringLiteral("가온"), QStringLiteral("298"),
                                     QStringLiteral("2013-05-10"), QStringLiteral("SF-2001"), QStringLiteral("86631-GA110"),
                                     QStringLiteral("리어 범퍼 빔 (프레스)"), QStringLiteral("김민준"), QString(),
                                     QStringLiteral("20130510001001")};
    for (auto _ : state) {
        // Any outcome other than Printed ends the run.
        if (TicketReport::print(row, QStringLiteral("bench")) != TicketReport::Outcome::Printed) {
            state.SkipWithError("not printed");
            return;
        }
        state.PauseTiming();
        // TicketReport chooses where the PDF goes, so the files are removed from
        // PrintOutput::folder() rather than from a temporary folder.
        removePdfs(PrintOutput::folder());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PartTicketOfAResult)->Unit(benchmark::kMillisecond);

// No database or port: only the building of the label's output is timed, and DoNotOptimize keeps
// that result from being discarded.
void BM_BoxLabelBytes(benchmark::State& state)
{
    BoxLabel::Label label;
    label.resultNo = QStringLiteral("20130510002001");
    label.partNo = QStringLiteral("86631-GA110");
    label.deliveryPartNo = QStringLiteral("GA86631110K");
    label.productName = QStringLiteral("리어 범퍼 빔 (프레스)");
    label.lot = QStringLiteral("0");
    label.perBox = QStringLiteral("40");
    label.count = QStringLiteral("8");
    for (auto _ : state)
        benchmark::DoNotOptimize(BoxLabel::writes(label));
}
BENCHMARK(BM_BoxLabelBytes);

void BM_BoxLabelJob(benchmark::State& state)
{
    EmbeddedBenchDb db;
    quiet();
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (!db.ok() || openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        state.SkipWithError("no database or pseudo-terminal");
        return;
    }
    // Raw mode on the slave side passes the label's bytes through unchanged, with no echo and no
    // line-ending translation.
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    // A non-blocking master lets the drain loop end once the buffer is empty instead of waiting
    // for more bytes.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // The product row lets the label find its part number and name from SF-2001; the insert's
    // result is not checked.
    DbConnection().execute(QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, culha_pumbun, product_name) "
                                          "VALUES ('SF-2001', '86631-GA110', '', '리어 범퍼 빔 (프레스)')"));
    SerialPrinter::Settings port;
    // The printer writes to the slave device that openpty named, and those bytes arrive on the
    // master.
    port.device = QString::fromLocal8Bit(name);
    const BoxLabelPrint::Row row{QStringLiteral("8"), QStringLiteral("40"), QStringLiteral("SF-2001"),
                                 QStringLiteral("20130510002001")};
    const auto box = state.range(0) == 0 ? BoxLabel::Box::Small : BoxLabel::Box::Large;
    char sink[8192];
    for (auto _ : state) {
        // break rather than return, so both descriptors are still closed after the loop.
        if (BoxLabelPrint::print(box, row, QStringLiteral("bench"), port) != BoxLabelPrint::Outcome::Printed) {
            state.SkipWithError("not printed");
            break;
        }
        state.PauseTiming();
        // The pseudo-terminal's buffer is finite. Without draining, later iterations' writes would
        // fill it and then block.
        while (::read(master, sink, sizeof sink) > 0) {
        }
        state.ResumeTiming();
    }
    ::close(master);
    ::close(slave);
}
BENCHMARK(BM_BoxLabelJob)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, true);
}

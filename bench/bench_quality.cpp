// Control charts at the station on a product with 10,000 stored inspections of five items
// (50,000 reading rows): opening the chart screen of an item (history read, chart built,
// screen painted at 1024x768), the history statement alone, and flagging a reading on entry
// (the check against the item's chart; the first entry of an item also reads its history).
#include "support/BenchSupport.h"

#include "base/quality/ControlChart.h"
#include "base/quality/InspectionHistory.h"
#include "db/Db.h"
#include "base/quality/QualitySettings.h"
#include "quality/frm_S_ControlChart.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int Inspections = 10000;
constexpr int Items = 5;
const QString Product = QStringLiteral("SF-9000");

// The product's released standard with five measured items and 10,000 inspections of it, a
// few a day back from today, written straight into the file.
bool fillHistory(QString* error)
{
    // Uses the Qt connection behind DbConnection, so the rows go into the same embedded file the
    // benchmarks then read.
    QSqlDatabase db = QSqlDatabase::database(DbConnection().qtConnectionName());
    QSqlQuery q(db);
    if (!db.transaction())
        return false;
    const auto run = [&](const QString& sql) {
        if (!q.exec(sql)) {
            *error = q.lastError().text();
            return false;
        }
        return true;
    };
    // The standard is registered (reg_yn '1') for SF-9000. The loop below adds items TB1 to TB5,
    // each with limits 9.5 to 10.5 and its own sort order.
    bool ok = run(QStringLiteral("INSERT INTO Q_CHOJUNGJONGTEST_STD (process_test_num, product_code, reg_yn) "
                                 "VALUES ('QS-9000', 'SF-9000', '1')"));
    for (int i = 1; ok && i <= Items; ++i)
        ok = run(QStringLiteral("INSERT INTO B_TESTLIST (testlist_code, testlist_name, testlist_type_code) "
                                "VALUES ('TB%1', '치수 %1', 'T02')")
                     .arg(i))
          && run(QStringLiteral("INSERT INTO Q_CHOJUNGJONGTEST_STD_SUB (process_test_num, process_test_num_sub, "
                                "testlist_code, spec_max, spec_min, sortby) VALUES ('QS-9000', 'QS-9000-%1', 'TB%1', "
                                "'10.5', '9.5', %1)")
                     .arg(i));
    // Both statements are prepared once and reused for 10,000 headers and 50,000 item rows; values
    // are bound by position, in the order of the placeholders.
    QSqlQuery header(db), sub(db);
    ok = ok
      && header.prepare(QStringLiteral("INSERT INTO Q_CHOJUNGJONGTEST_RESULT (seq, product_code, process_test_num, "
                                       "process_test_date, process_num, process_juya) VALUES (?, 'SF-9000', 'QS-9000', ?, ?, 1)"))
      && sub.prepare(QStringLiteral("INSERT INTO Q_CHOJUNGJONGTEST_RESULT_SUB (seq, process_test_num, process_test_num_sub, "
                                    "process_test_date, product_code, process_num, x1, x2, x3, process_juya) "
                                    "VALUES (?, 'QS-9000', ?, ?, 'SF-9000', ?, ?, ?, ?, 1)"));
    const QDate today = QDate::currentDate();
    for (int n = 0; ok && n < Inspections; ++n) {
        // Integer division groups the inspections by fours: n = 0 falls 2,500 days back, n = 9996
        // falls yesterday, and n = 9997 to 9999 fall today.
        const QDate day = today.addDays(-(Inspections - n) / 4);
        // The inspection number is the day plus a three-digit counter from n % 4 + 1, so n = 5
        // gets the day followed by 002.
        const QString number = day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1").arg(n % 4 + 1, 3, 10, QLatin1Char('0'));
        // n = 5 gives L00000005, and each item row reuses the header's seq.
        const QString seq = QStringLiteral("L%1").arg(n, 8, 10, QLatin1Char('0'));
        header.addBindValue(seq);
        header.addBindValue(day.toString(Qt::ISODate));
        header.addBindValue(number);
        ok = header.exec();
        for (int i = 1; ok && i <= Items; ++i) {
            sub.addBindValue(seq);
            sub.addBindValue(QStringLiteral("QS-9000-%1").arg(i));
            sub.addBindValue(day.toString(Qt::ISODate));
            sub.addBindValue(number);
            for (int k = 0; k < 3; ++k)
                sub.addBindValue(QString::number(10.0 + 0.1 * std::sin(n * 0.7 + k * 1.3 + i), 'f', 3));
            ok = sub.exec();
        }
    }
    // run() has already filled error for the plain statements. A failure of the prepared inserts
    // leaves error empty, so their error texts are taken here.
    if (!ok && error->isEmpty())
        *error = header.lastError().text() + sub.lastError().text();
    return ok && db.commit();
}

// Members are set up in the order they are declared. The database is opened before ok calls
// fillHistory, which needs the connection and writes into error.
struct Fixture {
    std::unique_ptr<EmbeddedBenchDb> db = std::make_unique<EmbeddedBenchDb>();
    QString error;
    bool ok = db->ok() && fillHistory(&error);
};

Fixture& fixture()
{
    // Built on first use and shared by all four benchmarks, so the 10,000 inspections are written
    // once per run.
    static Fixture f;
    return f;
}

// Item TB3 of SF-9000, with the same 10.5 and 9.5 limits its standard row was given.
const frm_S_ControlChart::Item Item{Product, QStringLiteral("TB3"), QStringLiteral("치수 3"), QStringLiteral("10.5"),
                                    QStringLiteral("9.5"), QStringLiteral("mm")};

void BM_OpenChart(benchmark::State& state)
{
    if (!fixture().ok) {
        state.SkipWithError(qPrintable(fixture().error));
        return;
    }
    for (auto _ : state) {
        // The screen is built, loaded and painted in every iteration, so all three steps are
        // timed.
        frm_S_ControlChart chart;
        chart.load(Item);
        const QImage picture = chart.grab().toImage();  // painted as the panel shows it
        benchmark::DoNotOptimize(picture.constBits());
        // 50 points is the chart's expected count when the history holds at least that many
        // inspections.
        if (chart.chart().points.size() != 50)
            state.SkipWithError("the chart does not show 50 inspections");
    }
}
BENCHMARK(BM_OpenChart)->Unit(benchmark::kMillisecond);

void BM_ChartHistoryStatement(benchmark::State& state)
{
    if (!fixture().ok) {
        state.SkipWithError(qPrintable(fixture().error));
        return;
    }
    // The same product, item and count of 50 as the chart screen, so this time can be compared
    // with BM_OpenChart.
    timeStatement(state, InspectionHistory::statement(Product, QStringLiteral("TB3"), 50));
}
BENCHMARK(BM_ChartHistoryStatement)->Unit(benchmark::kMillisecond);

// A reading entered: the check against the item's chart, its history already read.
void BM_FlagReadingOnEntry(benchmark::State& state)
{
    if (!fixture().ok) {
        state.SkipWithError(qPrintable(fixture().error));
        return;
    }
    const ControlChart::Settings settings;
    // Reads the default baseline plus 8 inspections once, outside the loop. If the read fails, the
    // check runs on an empty history.
    const auto rows = InspectionHistory::load(DbConnection(), Product, QStringLiteral("TB3"), settings.baseline + 8,
                                              QStringLiteral("bench"));
    const QList<ControlChart::Subgroup> history = InspectionHistory::subgroups(rows.value_or(QList<InspectionHistory::Reading>{}));
    for (auto _ : state) {
        // Two readings for the new subgroup, checked against the history that has already been
        // read.
        const ControlChart::EntryCheck check = ControlChart::checkEntry(history, {10.31, 10.02}, settings);
        benchmark::DoNotOptimize(check.violations.size());
    }
}
BENCHMARK(BM_FlagReadingOnEntry)->Unit(benchmark::kMicrosecond);

// The first reading of an item on the screen: its history read, then the check.
void BM_FlagFirstReadingOfItem(benchmark::State& state)
{
    if (!fixture().ok) {
        state.SkipWithError(qPrintable(fixture().error));
        return;
    }
    const ControlChart::Settings settings;
    for (auto _ : state) {
        // Unlike the benchmark above, the history is read in every iteration.
        const auto rows = InspectionHistory::load(DbConnection(), Product, QStringLiteral("TB3"), settings.baseline + 8,
                                                  QStringLiteral("bench"));
        // "L-NEW" is unlike any stored seq (those are L plus eight digits), so the new reading
        // does not fall into a stored inspection.
        const auto check = ControlChart::checkEntry(
            InspectionHistory::subgroups(rows.value_or(QList<InspectionHistory::Reading>{}), QStringLiteral("L-NEW"), 1),
            {10.31}, settings);
        benchmark::DoNotOptimize(check.violations.size());
    }
}
BENCHMARK(BM_FlagFirstReadingOfItem)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, true);
}

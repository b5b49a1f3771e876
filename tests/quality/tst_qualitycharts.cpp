// The control chart screen and the flag on entry, driven on the demo plant with its thirty
// days of press inspections (the sheet thickness drifting upward at the end), and the quality
// gate before box labels and part tickets, off and on, as a table and on the demo plant with
// a pseudo-terminal for the label printer and the part ticket read back from its PDF.
#include "app/Style.h"
#include "base/quality/QualityGate.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "db/Db.h"
#include "print/PrintOutput.h"
#include "quality/QualityScreens.h"
#include "base/quality/QualitySql.h"
#include "quality/frm_S_ControlChart.h"
#include "quality/frm_S_jajutest.h"
#include "reports/BoxLabelPrint.h"
#include "reports/TicketReport.h"
#include "support/ModalAnswer.h"
#include "support/PrintedOutput.h"
#include "support/TestSupport.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"
#include "ui/Screenshot.h"
#include "ui/clsSpread.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The clock is fixed at this moment in init; Today and the time "104530" used in storeInspection
// match it.
const QDateTime Now(QDate(2024, 3, 11), QTime(10, 45, 30));
const QString Today = QStringLiteral("2024-03-11");
// Passed as the location argument of every database batch, gate check and print call in these
// tests.
const QString Location = QStringLiteral("frm_S_Report_Sangsan");
// The running press job (SF-2003 on line 002001001) and the press job ended this morning
// (SF-2001 on line 001001001), as the results list carries them.
const QString RunningResult = QStringLiteral("20240311005001");
const QString RunningLine = QStringLiteral("20240311002001001");
const QString EndedResult = QStringLiteral("20240311002001");
const QString EndedLine = QStringLiteral("20240311001001001");

// Fields run product, item code, item name, max, min, unit; the swap in emptyAndReversed relies on
// max coming before min.
frm_S_ControlChart::Item thickness()
{
    return {QStringLiteral("SF-2003"), QStringLiteral("TL005"), QStringLiteral("판 두께"), QStringLiteral("1.26"),
            QStringLiteral("1.14"), QStringLiteral("mm")};
}

// A missing label yields a marker text instead of a null dereference, so a failed comparison names
// the label.
QString label(QWidget* w, const char* name)
{
    auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Stores an inspection of the job with the given x1 and x3 per item of its standard, through
// the inspection screen's own save.
bool storeInspection(const QString& product, const QString& line, const QString& standard,
                     const QList<std::pair<QString, QString>>& readings)
{
    QualitySql::InspectionHeader h;
    h.key = {product, line, standard, 1};
    h.completion = QStringLiteral("1");
    h.result = QStringLiteral("1");
    h.quantity = h.passQuantity = QStringLiteral("100");
    h.badQuantity = QStringLiteral("0");
    h.testerId = QStringLiteral("E1002");
    h.testDate = h.today = Today;
    h.now = QStringLiteral("104530");
    h.number = QStringLiteral("20240311001");
    QList<QualitySql::InspectionItem> items;
    for (int i = 0; i < readings.size(); ++i) {
        QualitySql::InspectionItem item;
        // Items are numbered from 01 after the standard, so the second item of QS-2003-A becomes
        // QS-2003-A-02.
        item.numSub = QStringLiteral("%1-%2").arg(standard).arg(i + 1, 2, 10, QLatin1Char('0'));
        item.x[0] = readings[i].first;
        // Only the initial reading (x1) and the last reading (x3) are set; the middle one stays
        // empty.
        item.x[2] = readings[i].second;
        items << item;
    }
    // Deleting the inspection first lets a second call for the same key replace it, and the &&
    // skips the save if the delete fails.
    return DbExecuteBatch(QualitySql::inspectionDelete(h.key), DbConnection(), Location)
        && DbExecuteBatch(QualitySql::inspectionSave(h, items, false), DbConnection(), Location);
}

} // namespace

class TestQualityCharts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chartOfTheDriftingItem();
    void chartOpenedFromTheInspection();
    void emptyAndReversed();
    void readingFlaggedOnEntry();
    void gateDecision_data();
    void gateDecision();
    void gateStatements();
    void gateOnLabels();
    void gateOnTicket();
    void pictures();

private:
    frm_S_jajutest* openInspection();
    void enter(const char* colId, int row, const QString& text);

    // Each test gets a fresh demo database in init, and it is dropped in cleanup.
    std::unique_ptr<EmbeddedTestDb> m_db;
    // Points at the screen the registry opened, not owned here; it is cleared in cleanup before
    // the registry is.
    frm_S_jajutest* m_inspection = nullptr;
};

void TestQualityCharts::initTestCase()
{
    applyTerminalStyle(*qApp);
}

void TestQualityCharts::init()
{
    // Cleanup undoes these steps in reverse order, resetting the clock last.
    Clock::setFixed(Now);
    m_db = std::make_unique<EmbeddedTestDb>(EmbeddedTestDb::Content::DemoPlant);
    QVERIFY(m_db->ok());  // the demo plant with its thirty days of press inspections
    registerQualityScreens();
}

void TestQualityCharts::cleanup()
{
    m_inspection = nullptr;
    ScreenRegistry::clear();
    m_db.reset();
    Clock::reset();
}

frm_S_jajutest* TestQualityCharts::openInspection()
{
    const QualityJobKey key{QStringLiteral("SF-2003"), RunningLine, QStringLiteral("64101-NR210"),
                            QStringLiteral("사이드 멤버 (프레스)"), QStringLiteral("200"), Today};
    // The cast gives null if the registry returns another kind of screen, and callers verify the
    // result.
    m_inspection = qobject_cast<frm_S_jajutest*>(ScreenRegistry::open(ScreenNames::Inspection, key));
    return m_inspection;
}

void TestQualityCharts::enter(const char* colId, int row, const QString& text)
{
    clsSpread* s = m_inspection->spread();
    QTableView* grid = s->grid();
    // Spread rows and column IDs count from 1, the model from 0, hence both − 1.
    const QModelIndex index = s->model()->index(row - 1, s->ColByID(QString::fromUtf8(colId)) - 1);
    // Scrolls first so that visualRect gives an on-screen point for the click.
    grid->scrollTo(index);
    // The answer is armed before the click because the keypad dialog opens modally inside the
    // click and types the text there.
    ModalAnswer answer;
    answer.type(QStringLiteral("frmKey2_jaju"), text);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    // Fails with the answer's own error text if the keypad never appeared or could not be
    // answered.
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
}

void TestQualityCharts::chartOfTheDriftingItem()
{
    frm_S_ControlChart chart;
    QVERIFY(chart.load(thickness()));
    const ControlChart::Chart& c = chart.chart();
    QCOMPARE(c.kind, ControlChart::Kind::XbarR);
    // One point per inspection of the thirty days, of which the newest 25 form the baseline.
    QCOMPARE(c.points.size(), 30);
    QVERIFY(c.limits);
    QCOMPARE(c.limits->baselinePoints, 25);
    // The drift: a rising run and points on the high side at the end, every reading in bounds.
    bool trend = false;
    for (const auto& v : c.violations)
        trend = trend || (v.rule == ControlChart::Rule::SixTrend && v.side > 0 && v.points.last() == 29);
    QVERIFY2(trend, qPrintable(label(&chart, "lstViolations")));
    QVERIFY(label(&chart, "lstViolations").contains(QStringLiteral("연속 상승")));
    QCOMPARE(label(&chart, "lblBounds"), QStringLiteral("규격 1.14 ~ 1.26 mm"));
    // Capability on the baseline's 75 readings.
    QCOMPARE(c.capability.readings, 75);
    QVERIFY(label(&chart, "lblReadings").contains(QStringLiteral("측정값 75개")));
    bool numeric = false;
    // Checks that Cpk shows a figure and not one of the status texts.
    label(&chart, "lblCpk").toDouble(&numeric);
    QVERIFY2(numeric, qPrintable(label(&chart, "lblCpk")));
    QCOMPARE(label(&chart, "lblCpk"), ControlChart::capabilityText(c.capability, c.capability.cpk));

    // The burr height has only an upper bound: one-sided figures.
    QVERIFY(chart.load({QStringLiteral("SF-2003"), QStringLiteral("TL009"), QStringLiteral("버 높이"),
                        QStringLiteral("0.1"), QString(), QStringLiteral("mm")}));
    // With only an upper bound Cp cannot be given, and the caption says that Cpk here is Cpu.
    QCOMPARE(label(&chart, "lblCp"), QStringLiteral("—"));
    QCOMPARE(label(&chart, "lblCaptionCpk"), QStringLiteral("Cpk (Cpu)"));
    QCOMPARE(label(&chart, "lblBounds"), QStringLiteral("규격 상한 0.1 mm (하한 없음)"));
    QVERIFY(chart.chart().capability.cpk.has_value());
}

void TestQualityCharts::chartOpenedFromTheInspection()
{
    QVERIFY(openInspection());
    // One row per item of the standard: appearance, thickness, burr.
    QCOMPARE(m_inspection->spread()->MaxRows(), 3);
    auto* button = m_inspection->findChild<QPushButton*>(QStringLiteral("btnChart"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("관리도"));

    // The thickness row: the chart of that item opens.
    m_inspection->spread()->SetFocus(1, 2);
    QString title;
    ModalAnswer answer;
    // The handler reads the title and then closes the chart, so the modal click returns and the
    // test goes on.
    answer.handle(QStringLiteral("frm_S_ControlChart"), [&title](QWidget* w) {
        title = label(w, "lblTitle");
        ModalAnswer::click(w, QStringLiteral("btnClose"));
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    QCOMPARE(title, QStringLiteral("관리도 — 판 두께"));

    // The appearance row (OK/NG) has no chart.
    m_inspection->spread()->SetFocus(1, 1);
    ModalAnswer notice;
    // The message must be dismissed with its button before the click on the chart button can
    // return.
    notice.press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY2(notice.wait(), qPrintable(notice.error()));
    QVERIFY(notice.messages().join(QLatin1Char(' ')).contains(QStringLiteral("수치 검사 항목만")));
}

void TestQualityCharts::emptyAndReversed()
{
    // A product without stored inspections: an empty chart with its note.
    frm_S_ControlChart chart;
    QVERIFY(chart.load({QStringLiteral("FG-1001"), QStringLiteral("TL007"), QStringLiteral("도막 두께"),
                        QStringLiteral("100"), QStringLiteral("60"), QStringLiteral("㎛")}));
    QVERIFY(chart.chart().points.isEmpty());
    QCOMPARE(label(&chart, "lstViolations"), QStringLiteral("이 제품의 저장된 검사 이력이 없습니다."));
    QCOMPARE(label(&chart, "lblCpk"), QStringLiteral("표본 부족"));
    // The empty chart must still render.
    QVERIFY(!chart.grab().isNull());

    // A reversed standard: said on the chart and on the inspection screen.
    QVERIFY(DbConnection()
                .execute(QStringLiteral("UPDATE Q_CHOJUNGJONGTEST_STD_SUB SET spec_max = '1.14', spec_min = '1.26' "
                                        "WHERE process_test_num_sub = 'QS-2003-A-02'"))
                .ok());
    frm_S_ControlChart::Item reversed = thickness();
    std::swap(reversed.max, reversed.min);
    QVERIFY(chart.load(reversed));
    QCOMPARE(label(&chart, "lblCp"), QStringLiteral("규격 역전"));
    QVERIFY(label(&chart, "lblBounds").startsWith(QStringLiteral("규격 역전: MIN 1.26 > MAX 1.14")));

    // The screen is opened after the update, so it loads the reversed bounds and shows the notice
    // at once.
    QVERIFY(openInspection());
    QVERIFY(m_inspection->field(QStringLiteral("lblQualityNotice"))->isVisibleTo(m_inspection));
    QCOMPARE(m_inspection->field(QStringLiteral("lblQualityNotice"))->text(),
             QStringLiteral("판 두께: 기준서의 MIN(1.26)이 MAX(1.14)보다 커서 모든 측정값이 불합격이 됩니다. 기준서를 확인하세요."));
}

void TestQualityCharts::readingFlaggedOnEntry()
{
    QVERIFY(openInspection());
    // Shown so that isVisible reflects the notice label's own state.
    m_inspection->show();
    QLabel* notice = m_inspection->field(QStringLiteral("lblQualityNotice"));
    QVERIFY(!notice->isVisible());
    clsSpread* s = m_inspection->spread();
    const auto background = [s](const char* colId, int row) {
        return s->model()->data(s->model()->index(row - 1, s->ColByID(QString::fromUtf8(colId)) - 1), Qt::BackgroundRole)
            .value<QBrush>()
            .color();
    };
    // The unflagged colour is taken before any entry, to compare against after each one.
    const QColor normal = background("x1", 2);

    // Still in tolerance, but the ninth point in a row above the centre line of a rising press.
    enter("x1", 2, QStringLiteral("1.258"));
    QCOMPARE(s->TextWithColID(QStringLiteral("판정"), 2), QStringLiteral("합격"));
    QVERIFY(notice->isVisible());
    QVERIFY2(notice->text().startsWith(QStringLiteral("판 두께 — 관리도 이상: ")), qPrintable(notice->text()));
    QVERIFY(background("x1", 2) != normal);

    // A reading back at the centre: the flag goes.
    enter("x1", 2, QStringLiteral("1.205"));
    QVERIFY2(!notice->isVisible(), qPrintable(notice->text()));
    QCOMPARE(background("x1", 2), normal);

    // Out of tolerance: failed as always, and flagged besides.
    enter("x2", 2, QStringLiteral("1.40"));
    QCOMPARE(s->TextWithColID(QStringLiteral("판정"), 2), QStringLiteral("불합격"));
    QVERIFY(notice->text().contains(QStringLiteral("관리한계 이탈")));
    // The burr of the same inspection is an item of its own, with its own history.
    enter("x1", 3, QStringLiteral("0.05"));
    // A burr reading of 0.05 adds no second line to the notice.
    QCOMPARE(notice->text().count(QLatin1Char('\n')), 0);
}

void TestQualityCharts::gateDecision_data()
{
    using QualityGate::ItemReadings;
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QList<ItemReadings>>("items");
    QTest::addColumn<QStringList>("missing");

    // Fields run name, max, min, initial reading, last reading, as the with lambda and the burr
    // rows show.
    const ItemReadings look{QStringLiteral("외관"), QString(), QString(), QStringLiteral("OK"), QStringLiteral("OK")};
    const ItemReadings thick{QStringLiteral("판 두께"), QStringLiteral("1.26"), QStringLiteral("1.14"),
                             QStringLiteral("1.20"), QStringLiteral("1.21")};
    const ItemReadings burr{QStringLiteral("버 높이"), QStringLiteral("0.1"), QString(), QStringLiteral("0.05"), QString()};
    auto with = [](ItemReadings i, const char* initial, const char* last) {
        i.initial = QString::fromUtf8(initial);
        i.last = QString::fromUtf8(last);
        return i;
    };
    using Items = QList<ItemReadings>;
    // With the gate off, even missing readings give an empty list and printing is allowed.
    QTest::newRow("off: nothing stored, printed") << false << true << true << Items{with(thick, "", "")} << QStringList();
    // A running job needs only passed initial readings; the burr's missing last reading does not
    // count.
    QTest::newRow("running, initial passed") << true << true << false << Items{look, thick, burr} << QStringList();
    QTest::newRow("running, one initial missing")
        << true << true << false << Items{look, with(thick, "", ""), burr}
        << QStringList{QStringLiteral("초물 검사 미등록: 판 두께")};
    // NG and 1.30 above 1.26 both fail, named on one line in item order.
    QTest::newRow("running, initial failed")
        << true << true << false << Items{with(look, "NG", ""), with(thick, "1.30", ""), burr}
        << QStringList{QStringLiteral("초물 검사 불합격: 외관, 판 두께")};
    // An ended job also needs last readings, and the burr has none.
    QTest::newRow("ended, final missing")
        << true << true << true << Items{look, thick, burr} << QStringList{QStringLiteral("종물 검사 미등록: 버 높이")};
    QTest::newRow("ended, all passed")
        << true << true << true << Items{look, thick, with(burr, "0.05", "0.1")} << QStringList();
    // 1.1 is below 1.14, so the thickness fails at its last piece; the missing-initial line comes
    // before the failed-final one.
    QTest::newRow("ended, initial missing and final failed")
        << true << true << true << Items{with(look, "", "OK"), with(thick, "1.2", "1.1"), with(burr, "0.05", "0.08")}
        << QStringList{QStringLiteral("초물 검사 미등록: 외관"), QStringLiteral("종물 검사 불합격: 판 두께")};
    // The same item stored twice fails if either stored reading fails.
    QTest::newRow("two stored inspections, one failed")
        << true << true << false << Items{thick, with(thick, "1.3", "")} << QStringList{QStringLiteral("초물 검사 불합격: 판 두께")};
    // Bounds 1199 above and 1201 below cannot both hold, so even 1200 fails.
    QTest::newRow("reversed standard fails") << true << true << false
                                             << Items{ItemReadings{QStringLiteral("전장"), QStringLiteral("1199"),
                                                                   QStringLiteral("1201"), QStringLiteral("1200"), QString()}}
                                             << QStringList{QStringLiteral("초물 검사 불합격: 전장")};
    QTest::newRow("no released standard: nothing required") << true << true << true << Items{} << QStringList();
    // A result that is not found is refused with its own text as the only line.
    QTest::newRow("no such result") << true << false << false << Items{}
                                    << QStringList{QStringLiteral("생산실적을 찾을 수 없습니다.")};
}

void TestQualityCharts::gateDecision()
{
    QFETCH(bool, enabled);
    QFETCH(bool, found);
    QFETCH(bool, ended);
    QFETCH(QList<QualityGate::ItemReadings>, items);
    QFETCH(QStringList, missing);
    const QualityGate::Outcome o = QualityGate::decide({enabled, found, ended, items});
    QCOMPARE(o.missing, missing);
    // Printing is allowed exactly when nothing is listed as missing.
    QCOMPARE(o.allowed, missing.isEmpty());
    // The notice is the refusal heading followed by one missing line per entry, or empty when
    // allowed.
    QCOMPARE(o.notice, missing.isEmpty() ? QString() : QualityGate::Refused + QLatin1Char('\n') + missing.join('\n'));
}

void TestQualityCharts::gateStatements()
{
    // The single quote in the key is doubled inside the SQL literal.
    QCOMPARE(QualityGate::jobStatement(QStringLiteral("2024'1")),
             QStringLiteral("SELECT ISNULL(P_SM.Seq,''), ISNULL(P_SM.Product_Code,''), ISNULL(P_SM.Edate,'')\n"
                            "FROM P_SANGSAN_MASTER P_SM\n"
                            "WHERE P_SM.Op_Seq_sub = '2024''1'"));
    QCOMPARE(QualityGate::readingsStatement(QStringLiteral("SF-2003"), QStringLiteral("L'1")),
             QStringLiteral("SELECT B_TL.testlist_name, Q_SSS.spec_max, Q_SSS.spec_min,\n"
                            "    ISNULL(Q_SRS.x1,''), ISNULL(Q_SRS.x3,'')\n"
                            "FROM Q_CHOJUNGJONGTEST_STD Q_SS\n"
                            "JOIN Q_CHOJUNGJONGTEST_STD_SUB Q_SSS On Q_SS.process_test_num = Q_SSS.process_test_num\n"
                            "JOIN B_TESTLIST B_TL On Q_SSS.testlist_code = B_TL.testlist_code\n"
                            "LEFT JOIN Q_CHOJUNGJONGTEST_RESULT_SUB Q_SRS On Q_SRS.process_test_num_sub = "
                            "Q_SSS.process_test_num_sub\n"
                            "AND Q_SRS.product_code = Q_SS.product_code AND Q_SRS.seq = 'L''1'\n"
                            "WHERE Q_SS.product_code = 'SF-2003'\n"
                            "AND Q_SS.reg_yn = '1'\n"
                            "ORDER BY Q_SSS.sortby"));
    // On the demo plant: the running press job has its three items and nothing stored.
    const QualityGate::Outcome o = QualityGate::check(DbConnection(), RunningResult, true, Location);
    QCOMPARE(o.missing, QStringList{QStringLiteral("초물 검사 미등록: 외관 상태, 판 두께, 버 높이")});
}

void TestQualityCharts::gateOnLabels()
{
    // A pseudo-terminal pair: the label is written to its slave side and read back with readAll.
    PtyPair printer;
    QVERIFY(printer.ok());
    SerialPrinter::Settings port = BoxLabelPrint::port();
    port.device = printer.slavePath();
    const BoxLabelPrint::Row row{QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("SF-2003"), RunningResult};
    // Collects every message the print calls show, so refusals can be compared as text.
    MessageRecorder messages;

    // Off (no key): the label goes as always.
    QCOMPARE(BoxLabelPrint::print(BoxLabel::Box::Small, row, Location, port), BoxLabelPrint::Outcome::Printed);
    // The tail of the label reaching the device shows it was printed.
    QVERIFY(printer.readAll().contains("^PQ1,0,1,Y^XZ"));
    QVERIFY(messages.texts().isEmpty());

    // On: refused, naming what is missing; nothing reaches the printer.
    QVERIFY(Profile::writeString(QStringLiteral("QUALITY"), QStringLiteral("GateLabels"), QStringLiteral("1"),
                                 AppPaths::configFile()));
    QCOMPARE(BoxLabelPrint::print(BoxLabel::Box::Large, row, Location, port), BoxLabelPrint::Outcome::Refused);
    QCOMPARE(messages.texts(),
             QStringList{QualityGate::Refused + QStringLiteral("\n초물 검사 미등록: 외관 상태, 판 두께, 버 높이")});
    // Nothing was written to the device, so the refusal came before printing.
    QVERIFY(printer.readAll().isEmpty());

    // The first pieces stored and passed: the running job's label goes.
    messages.clear();
    // Initial readings for the three items, all passing; the last readings stay empty, which a
    // running job allows.
    QVERIFY(storeInspection(QStringLiteral("SF-2003"), RunningLine, QStringLiteral("QS-2003-A"),
                            {{QStringLiteral("OK"), QString()}, {QStringLiteral("1.20"), QString()},
                             {QStringLiteral("0.05"), QString()}}));
    QCOMPARE(BoxLabelPrint::print(BoxLabel::Box::Large, row, Location, port), BoxLabelPrint::Outcome::Printed);
    QVERIFY(messages.texts().isEmpty());
    // The printed label carries the running job's result number.
    QVERIFY(printer.readAll().contains("^FD>;20240311005001^FS"));
}

void TestQualityCharts::gateOnTicket()
{
    // PDF output sends the ticket to a file in PrintOutput::folder, where it can be counted and
    // read.
    Config().PrintOutput = QStringLiteral("PDF");
    MessageRecorder messages;
    const PrintoutSql::TicketRow row{QStringLiteral("프레스"), QStringLiteral("가온"), QStringLiteral("298"), Today,
                                     QStringLiteral("SF-2001"), QStringLiteral("86631-GA110"),
                                     QStringLiteral("리어 범퍼 빔 (프레스)"), QStringLiteral("김민준"), QString(),
                                     EndedResult};
    QVERIFY(Profile::writeString(QStringLiteral("QUALITY"), QStringLiteral("GateLabels"), QStringLiteral("1"),
                                 AppPaths::configFile()));
    // The ended job: first pieces stored, one last piece failed and one missing.
    const QString ok = QStringLiteral("OK");
    // The length item's last reading, 1202, fails and the fifth item has no last reading, giving
    // the two lines expected below.
    QVERIFY(storeInspection(QStringLiteral("SF-2001"), EndedLine, QStringLiteral("QS-2001-B"),
                            {{ok, ok},
                             {QStringLiteral("1200"), QStringLiteral("1202")},
                             {QStringLiteral("150"), QStringLiteral("150.1")},
                             {QStringLiteral("10.25"), QStringLiteral("10.25")},
                             {QStringLiteral("1.6"), QString()}}));
    QCOMPARE(TicketReport::print(row, Location), TicketReport::Outcome::Refused);
    QCOMPARE(messages.texts(), QStringList{QualityGate::Refused + QStringLiteral("\n종물 검사 미등록: 판 두께\n"
                                                                                "종물 검사 불합격: 전장")});
    // A refused ticket leaves no PDF behind.
    QVERIFY(PrintedOutput::pdfsIn(PrintOutput::folder()).isEmpty());

    messages.clear();
    // Storing again replaces the earlier inspection, with a passing 1200.5 and the missing last
    // reading filled in.
    QVERIFY(storeInspection(QStringLiteral("SF-2001"), EndedLine, QStringLiteral("QS-2001-B"),
                            {{ok, ok},
                             {QStringLiteral("1200"), QStringLiteral("1200.5")},
                             {QStringLiteral("150"), QStringLiteral("150.1")},
                             {QStringLiteral("10.25"), QStringLiteral("10.25")},
                             {QStringLiteral("1.6"), QStringLiteral("1.61")}}));
    QCOMPARE(TicketReport::print(row, Location), TicketReport::Outcome::Printed);
    const QStringList pdfs = PrintedOutput::pdfsIn(PrintOutput::folder());
    QCOMPARE(pdfs.size(), 1);
    QVERIFY(PrintedOutput::pdfText(pdfs.first()).contains(QStringLiteral("부품식별표")));

    // Off again: the gate says nothing.
    QVERIFY(Profile::writeString(QStringLiteral("QUALITY"), QStringLiteral("GateLabels"), QStringLiteral("0"),
                                 AppPaths::configFile()));
    // The stored inspection is removed, so only the switched-off gate can explain the ticket
    // printing.
    QVERIFY(DbExecuteBatch(QualitySql::inspectionDelete({QStringLiteral("SF-2001"), EndedLine, QStringLiteral("QS-2001-B"), 1}),
                           DbConnection(), Location));
    messages.clear();
    QCOMPARE(TicketReport::print(row, Location), TicketReport::Outcome::Printed);
}

void TestQualityCharts::pictures()
{
    // With ROVEZ_SCREENSHOT_DIR set the pictures go there (docs/screens).
    QTemporaryDir temp;
    // Falls back to the temporary directory, so the pictures are made and then discarded when the
    // variable is unset.
    const QDir dir(qEnvironmentVariable("ROVEZ_SCREENSHOT_DIR", temp.path()));
    frm_S_ControlChart chart;
    QVERIFY(chart.load(thickness()));
    QVERIFY(Screenshot::render(&chart).save(dir.filePath(QStringLiteral("frm_S_ControlChart.png"))));
    for (QPushButton* b : chart.findChildren<QPushButton*>())
        QVERIFY2(b->height() >= 60 && b->width() >= 60, qPrintable(b->objectName()));
    QVERIFY(chart.load({QStringLiteral("SF-2003"), QStringLiteral("TL009"), QStringLiteral("버 높이"),
                        QStringLiteral("0.1"), QString(), QStringLiteral("mm")}));
    QVERIFY(Screenshot::render(&chart).save(dir.filePath(QStringLiteral("frm_S_ControlChart_upper.png"))));

    QVERIFY(openInspection());
    // A flagged thickness reading and a normal burr reading are entered so the picture shows the
    // notice.
    enter("x1", 2, QStringLiteral("1.258"));
    enter("x1", 3, QStringLiteral("0.05"));
    QVERIFY(Screenshot::render(m_inspection).save(dir.filePath(QStringLiteral("frm_S_jajutest_flag.png"))));
}

QTEST_MAIN(TestQualityCharts)
#include "tst_qualitycharts.moc"

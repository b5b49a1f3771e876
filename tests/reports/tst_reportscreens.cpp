// The three result lists on the demo plant, opened through the registry and driven by
// touches: the results of this terminal's machine, the day's defects and downtime, the
// process buttons with their pages, the print-count keypad, the navigation between every
// screen of the bar, and a job started and ended at this terminal that appears in all three.
#include "app/Screens.h"
#include "app/Style.h"
#include "core/Clock.h"
#include "db/Db.h"
#include "net/LocalAddress.h"
#include "base/production/DefectSql.h"
#include "base/production/DowntimeSql.h"
#include "production/frm_S_dayReport.h"
#include "reports/ResultPrinting.h"
#include "reports/frm_S_Report_Sangsan.h"
#include "reports/frm_S_Report_badqty.h"
#include "reports/frm_S_Report_bigadong.h"
#include "support/ModalAnswer.h"
#include "support/TestSupport.h"
#include "ui/NavigationBar.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"
#include "ui/Screenshot.h"
#include "ui/TouchDatePicker.h"
#include "ui/clsSpread.h"
#include "workorders/frm_S_jakupjisi_list.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QDateTime Now(QDate(2026, 3, 9), QTime(8, 30, 0));
// T is Now's day in ISO form and T8 the same day as eight digits. Demo keys are T8 followed by a
// three-digit order number and a three-digit step, e.g. T8 + "002001".
const QString T = QStringLiteral("2026-03-09");
const QString T8 = QStringLiteral("20260309");
// Marks the chosen button; isOrange looks for this exact value in a button's style sheet.
const QString Orange = QStringLiteral("#ff8000");

// A failing QVERIFY here returns only from exec. The failure is recorded, but the calling test
// goes on to its next line.
void exec(const QString& sql)
{
    const QueryResult r = DbConnection().execute(sql);
    QVERIFY2(r.ok(), qPrintable(sql + QStringLiteral(": ") + r.error.description));
}

// Empty when the query returns no rows; a query error is not checked here.
QString value(const QString& sql)
{
    const QueryResult r = DbConnection().execute(sql);
    return r.rows.isEmpty() ? QString() : r.rows.first().value(0).toString();
}

// The column `id` of every row, in grid order.
QStringList column(const clsSpread& s, const char* id)
{
    // Grid rows are numbered from 1 to MaxRows inclusive.
    QStringList out;
    for (int r = 1; r <= s.MaxRows(); ++r)
        out << s.TextWithColID(QString::fromUtf8(id), r);
    return out;
}

// Sorts a copy, for comparisons that must not depend on the grid's row order.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// Captions of the process buttons shown.
QStringList shownProcesses(ReportListScreen* screen)
{
    // Hidden buttons are skipped, so a page with fewer processes than PageSize lists only the
    // buttons it shows.
    QStringList out;
    for (int i = 0; i < ProcessButtonRow::PageSize; ++i)
        if (!screen->processButtons()->button(i)->isHidden())
            out << screen->processButtons()->button(i)->text();
    return out;
}

bool isOrange(QPushButton* b)
{
    // A plain text match, so it depends on the exact "background: " spelling in the style sheet.
    return b->styleSheet().contains(QStringLiteral("background: ") + Orange);
}

void touch(QWidget* screen, const QString& name)
{
    // A missing, hidden or disabled button fails with the screen and button name, and no click is
    // sent.
    auto* b = screen->findChild<QPushButton*>(name);
    QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(screen->objectName() + QLatin1Char(' ') + name));
    QTest::mouseClick(b, Qt::LeftButton);
}

void touchRow(clsSpread& s, int row)
{
    QTableView* g = s.grid();
    int col = 0;
    // Starts at the first visible column, because a click on a hidden column's cell has no
    // rectangle to hit.
    while (g->isColumnHidden(col))
        ++col;
    // The 1-based grid row becomes a 0-based model row. scrollTo brings the cell into the viewport
    // so its center can be clicked.
    const QModelIndex index = g->model()->index(row - 1, col);
    g->scrollTo(index);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
}

int findRow(const clsSpread& s, const char* id, const QString& text)
{
    // indexOf gives -1 when the text is absent, so this returns 0 and callers check row > 0.
    return int(column(s, id).indexOf(text)) + 1;
}

// A work order of this terminal's machine (P-01) dated `date`, with one step not started
// and, when `result` is given, a production result of that step.
void addOrder(const QString& key, const QString& date, const QString& process, const QString& status,
              const QString& result = QString(), int good = 0)
{
    // prod_no is the first 11 characters of the key and `status` goes to the order's end_yn. The
    // step key is the order key plus "001".
    exec(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (seq, prod_no, process_code, jisi_date, equipment_code, "
                        "product_code, order_qty, Qty, end_yn) VALUES ('%1', '%2', '%3', '%4', 'P-01', 'SF-2001', 50, 0, '%5')")
             .arg(key, key.left(11), process, date, status));
    const QString step = key + QStringLiteral("001");
    exec(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (Seq, seq_SUB, Jakup_Sun, process_code, equipment_code, "
                        "product_code, jisi_date, ORDER_QTY, QTY, Bad_Qty, EMPLOYEE_Su, EMPLOYEE_No, Order_No, No, Wan_Yn, "
                        "end_yn, PROD_NO) VALUES ('%1', '%2', 1, '%3', 'P-01', 'SF-2001', '%4', 50, 0, 0, 1, 'E1001', "
                        "'SO-9', '1', '', '%5', '%2')")
             .arg(key, step, process, date, result.isEmpty() ? QStringLiteral("1") : QStringLiteral("2")));
    if (result.isEmpty())
        return;
    // The first .arg with five strings fills %1 to %5, the next fills %6 with `good` and the last
    // fills both %7 with `date`. Op_Seq is the result key's first 11 characters.
    exec(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code, "
                        "Product_Code, JisiQty, Qty, Bad_Qty, Sdate, Stime, Min, JISI_DATE, jakup_Date, employee_Su, "
                        "employee_No) VALUES ('%1', '%2', '%3', '%4', '%5', 'P-01', 'SF-2001', 50, %6, 0, '%7', '08:00', "
                        "0, '%7', '%7', 1, 'E1001')")
             .arg(key, step, result.left(11), result, process)
             .arg(good)
             .arg(date));
}

// The defect row the defect entry writes for a production result, at 08:40 on the day.
QString defectInsert(const QString& result, const QString& code, int qty, const QString& process,
                     const QString& equipment, const QString& product, const QString& userId = QString())
{
    // Returns the SQL without running it; callers pass it to exec. The time is a fixed value on
    // day T, independent of Clock.
    DefectSql::Row row;
    row.opSeqSub = result;
    row.processCode = process;
    row.productCode = product;
    row.equipmentCode = equipment;
    row.defectCode = code;
    row.quantity = qty;
    row.userId = userId;
    row.now = QDateTime(QDate::fromString(T, Qt::ISODate), QTime(8, 40));
    return DefectSql::insert(row);
}

// The downtime row the downtime entry writes for a production result, at 08:45 on the day.
QString downtimeInsert(const QString& result, const QString& code, int minutes, const QString& equipment)
{
    // Also only builds the SQL, always with one worker, at a fixed time on day T.
    DowntimeSql::Row row;
    row.opSeqSub = result;
    row.downtimeCode = code;
    row.workers = 1;
    row.minutes = minutes;
    row.equipmentCode = equipment;
    row.now = QDateTime(QDate::fromString(T, Qt::ISODate), QTime(8, 45));
    return DowntimeSql::insert(row);
}

} // namespace

// m_quits counts calls of the quit handler installed in init, so Exit can be tested without
// quitting.
class TestReportScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void resultsOfThisMachine();
    void terminalWithoutMachine();
    void runningOrderOfEarlierDay();
    void oneProcess();
    void moreThanSevenProcesses();
    void printCountKeypad();
    void selectedRowForPrinting();
    void defectList();
    void downtimeList();
    void listDayTakenAtEveryQuery();
    void navigation();
    void endToEnd();
    void pictures();

private:
    // Null when the screen registered under `name` is not a Screen.
    template <class Screen> Screen* openList(const QString& name)
    {
        return qobject_cast<Screen*>(ScreenRegistry::open(name));
    }
    frm_S_Report_Sangsan* results() { return openList<frm_S_Report_Sangsan>(ScreenNames::ResultsList); }

    std::unique_ptr<EmbeddedTestDb> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
    int m_quits = 0;
};

void TestReportScreens::initTestCase()
{
    // Applied once to the whole application before any test, so it is not undone in cleanup.
    applyTerminalStyle(*qApp);
}

void TestReportScreens::init()
{
    Clock::setFixed(Now);
    SetTerminalAddress(QStringLiteral("127.0.0.1"));
    m_messages = std::make_unique<MessageRecorder>();
    m_db = std::make_unique<EmbeddedTestDb>(EmbeddedTestDb::Content::DemoPlant);
    QVERIFY(m_db->ok());
    // Registered after the clock, address and database are in place.
    registerScreens();
    m_quits = 0;
    // Replaces quitting with a counter; cleanup removes it again.
    ScreenRegistry::setQuitHandler([this] { ++m_quits; });
}

void TestReportScreens::cleanup()
{
    // Screens are dropped before the database they query.
    ScreenRegistry::clear();
    ScreenRegistry::setQuitHandler({});
    m_db.reset();
    m_messages.reset();
    SetTerminalAddress(QString());
    Clock::reset();
}

void TestReportScreens::resultsOfThisMachine()
{
    frm_S_Report_Sangsan* screen = results();
    QVERIFY(screen && screen->isVisible());
    const clsSpread& s = screen->spread();
    // The day's results of the work orders of P-01, each with its own production-result key.
    QCOMPARE(sorted(column(s, "생산실적순번")),
             (QStringList{T8 + "001001", T8 + "002001", T8 + "003001", T8 + "004001", T8 + "005001"}));
    const int press = findRow(s, "생산실적순번", T8 + "002001");
    QCOMPARE(s.TextWithColID(QStringLiteral("작업지시번호"), press), T8 + "001001");
    QCOMPARE(s.TextWithColID(QStringLiteral("공정명"), press), QStringLiteral("프레스"));
    QCOMPARE(s.TextWithColID(QStringLiteral("성명"), press), QStringLiteral("김민준"));
    // Quantities are read with ValueWithColID, which returns the cell's value rather than its
    // shown text.
    QCOMPARE(s.ValueWithColID(QStringLiteral("생산수량"), press), QStringLiteral("300"));
    QCOMPARE(s.ValueWithColID(QStringLiteral("양품수량"), press), QStringLiteral("298"));
    // Print counts are 0 after a query (no packing quantity), the label cells say "출력".
    for (int r = 1; r <= s.MaxRows(); ++r) {
        QCOMPARE(screen->row(r).smallPrintCount, 0);
        QCOMPARE(screen->row(r).largePrintCount, 0);
        QCOMPARE(screen->row(r).resultKey, s.TextWithColID(QStringLiteral("생산실적순번"), r));
    }
    QCOMPARE(column(s, "바코드대포장"), QStringList(5, QStringLiteral("출력")));

    QCOMPARE(screen->datePicker()->dateText(), T);
    QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("lblWC_name"))->text(), QStringLiteral("실적내역 전체조회"));
    // With no process chosen, the find button is the one marked orange.
    QVERIFY(isOrange(screen->findChild<QPushButton*>(QStringLiteral("btnFind"))));
    QCOMPARE(shownProcesses(screen), QStringList{QStringLiteral("프레스")});
    // One process fits on one page, so the more button stays hidden.
    QVERIFY(screen->processButtons()->moreButton()->isHidden());
    QVERIFY(m_messages->shown().isEmpty());
}

void TestReportScreens::terminalWithoutMachine()
{
    // An address with no machine gives an empty list, no process buttons and no message.
    SetTerminalAddress(QStringLiteral("10.99.99.99"));
    frm_S_Report_Sangsan* screen = results();
    QCOMPARE(screen->spread().MaxRows(), 0);
    QVERIFY(shownProcesses(screen).isEmpty());
    QVERIFY(m_messages->shown().isEmpty());
}

void TestReportScreens::runningOrderOfEarlierDay()
{
    // Welding of yesterday's order, still running: a button today, its result only on its day.
    addOrder(QStringLiteral("20260308901001"), QStringLiteral("2026-03-08"), QStringLiteral("2000"), QStringLiteral("2"),
             QStringLiteral("20260308901001"), 40);
    frm_S_Report_Sangsan* screen = results();
    // Its process gets a button today, even though its result is not listed today.
    QCOMPARE(shownProcesses(screen), (QStringList{QStringLiteral("용접"), QStringLiteral("프레스")}));
    QVERIFY(!column(screen->spread(), "생산실적순번").contains(QStringLiteral("20260308901001")));

    // Stepping back one day lists only that result; btnToday returns to the day's five.
    touch(screen, QStringLiteral("btnPrevDay"));
    QCOMPARE(screen->datePicker()->dateText(), QStringLiteral("2026-03-08"));
    QCOMPARE(column(screen->spread(), "생산실적순번"), QStringList{QStringLiteral("20260308901001")});
    touch(screen, QStringLiteral("btnToday"));
    QCOMPARE(screen->spread().MaxRows(), 5);
}

void TestReportScreens::oneProcess()
{
    // Adds a welding result today, for six rows in all.
    addOrder(QStringLiteral("20260309901001"), T, QStringLiteral("2000"), QStringLiteral("2"),
             QStringLiteral("20260309901001"), 10);
    frm_S_Report_Sangsan* screen = results();
    QCOMPARE(shownProcesses(screen), (QStringList{QStringLiteral("용접"), QStringLiteral("프레스")}));
    // Buttons are listed welding then press, so index 1 is press, process code 1000, with 3 rows.
    QPushButton* press = screen->processButtons()->button(1);
    QTest::mouseClick(press, Qt::LeftButton);
    QCOMPARE(screen->processCode(), QStringLiteral("1000"));
    QCOMPARE(column(screen->spread(), "공정명"), QStringList(3, QStringLiteral("프레스")));
    QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("lblWC_name"))->text(), QStringLiteral("프레스"));
    QVERIFY(isOrange(press));
    QVERIFY(!isOrange(screen->processButtons()->button(0)));
    QVERIFY(!isOrange(screen->findChild<QPushButton*>(QStringLiteral("btnFind"))));

    // Finding again clears the chosen process: all 6 rows and no orange process button.
    touch(screen, QStringLiteral("btnFind"));
    QVERIFY(screen->processCode().isEmpty());
    QCOMPARE(screen->spread().MaxRows(), 6);
    QVERIFY(!isOrange(press));
}

void TestReportScreens::moreThanSevenProcesses()
{
    // Nine processes on this machine today: seven buttons, "더보기" for the other two.
    QStringList names;
    for (int p = 1; p <= 9; ++p) {
        // Pads p to three digits, so the codes run from 7001 to 7009, each with one order not yet
        // started.
        const QString code = QStringLiteral("7%1").arg(p, 3, 10, QLatin1Char('0'));
        names << QStringLiteral("공정%1").arg(p);
        exec(QStringLiteral("INSERT INTO B_PROCESS (process_code, process_name) VALUES ('%1', '%2')").arg(code, names.last()));
        addOrder(T8 + QString::number(900 + p) + QStringLiteral("001"), T, code, QStringLiteral("1"));
    }
    // Removes the press orders, so exactly the nine new processes remain and the pages are
    // predictable.
    exec(QStringLiteral("DELETE FROM B_JAKUPJISI_MASTER WHERE process_code = '1000'"));
    frm_S_Report_Sangsan* screen = results();
    ProcessButtonRow* row = screen->processButtons();
    QCOMPARE(shownProcesses(screen), names.mid(0, 7));
    QVERIFY(row->moreButton()->isVisible());
    QCOMPARE(row->moreButton()->text(), QStringLiteral("더보기"));

    // The second page holds the other two. Button 1 there is the ninth process, code 7009.
    QTest::mouseClick(row->moreButton(), Qt::LeftButton);
    QCOMPARE(shownProcesses(screen), names.mid(7));
    QTest::mouseClick(row->button(1), Qt::LeftButton);
    QCOMPARE(screen->processCode(), QStringLiteral("7009"));
    // The page stays while the list is queried again; the chosen button stays orange.
    QCOMPARE(shownProcesses(screen), names.mid(7));
    QVERIFY(isOrange(row->button(1)));

    // The more button goes back to the first page. Button 1 there is a different process, so it is
    // not orange.
    QTest::mouseClick(row->moreButton(), Qt::LeftButton);
    QCOMPARE(shownProcesses(screen), names.mid(0, 7));
    QVERIFY(!isOrange(row->button(1)));
}

void TestReportScreens::printCountKeypad()
{
    frm_S_Report_Sangsan* screen = results();
    clsSpread& s = screen->spread();
    // Clicks are sent by emitting the grid's Click signal with these column indexes.
    const int small = s.ColByID(QStringLiteral("소출력수"));
    const int large = s.ColByID(QStringLiteral("대출력수"));
    {
        ModalAnswer answer;
        // Queued before the emit, because the keypad opens as a modal from inside it.
        answer.type(QStringLiteral("frmKey2"), QStringLiteral("12"));
        emit s.Click(small, 2);
        QVERIFY2(answer.wait(), qPrintable(answer.error()));
    }
    QCOMPARE(s.ValueWithColID(QStringLiteral("소출력수"), 2), QStringLiteral("12"));
    // The typed text lands in both the cell and the row's integer print count.
    QCOMPARE(screen->row(2).smallPrintCount, 12);
    {
        // Cancelled: the cell is emptied.
        ModalAnswer answer;
        // Command14 cancels the keypad, which empties the cell rather than keeping 12.
        answer.press(QStringLiteral("frmKey2"), {QStringLiteral("Command14")});
        emit s.Click(small, 2);
        QVERIFY2(answer.wait(), qPrintable(answer.error()));
    }
    QCOMPARE(s.GetCellText(QStringLiteral("소출력수"), 2), QString());
    {
        ModalAnswer answer;
        answer.type(QStringLiteral("frmKey2"), QStringLiteral("4"));
        emit s.Click(large, 1);
        QVERIFY2(answer.wait(), qPrintable(answer.error()));
    }
    QCOMPARE(screen->row(1).largePrintCount, 4);
    // Other cells open no keypad.
    emit s.Click(s.ColByID(QStringLiteral("양품수량")), 1);
    // No modal is open after a click on the good-quantity column.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestReportScreens::selectedRowForPrinting()
{
    // The list made with a printing service that records what it is asked to print.
    QList<ProductionResultRow> tickets;
    QList<QPair<ProductionResultRow, ResultBox>> labels;
    // Replaces the registered factory, so the list is built with callbacks that record each print
    // request. The second function runs a query on the new screen.
    ScreenRegistry::registerScreen(
        ScreenNames::ResultsList,
        [&] {
            ResultPrinting printing;
            printing.moveTicket = [&tickets](const ProductionResultRow& r) { tickets << r; };
            printing.boxLabel = [&labels](const ProductionResultRow& r, ResultBox box) { labels << qMakePair(r, box); };
            return new frm_S_Report_Sangsan(printing);
        },
        [](QWidget* w) { static_cast<frm_S_Report_Sangsan*>(w)->btnFind_Click(); });
    frm_S_Report_Sangsan* screen = results();
    {
        ModalAnswer answer;
        // With no row selected, the print button shows a message, which Command14 closes.
        answer.press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
        touch(screen, QStringLiteral("btn_gongjung"));
        QVERIFY2(answer.wait(), qPrintable(answer.error()));
        QCOMPARE(answer.messages(), QStringList{QStringLiteral("출력할 생산실적을 선택하세요.")});
    }
    clsSpread& s = screen->spread();
    const int r = findRow(s, "생산실적순번", T8 + "002001");
    touchRow(s, r);
    touch(screen, QStringLiteral("btn_gongjung"));
    QCOMPARE(tickets.size(), 1);
    const ProductionResultRow row = tickets.first();
    // The ticket gets exactly the row the screen has selected.
    QCOMPARE(row, *screen->selectedRow());
    QCOMPARE(row.resultKey, T8 + "002001");
    QCOMPARE(row.workOrderKey, T8 + "001001");
    QCOMPARE(row.productCode, QStringLiteral("SF-2001"));
    QCOMPARE(row.pumbun, QStringLiteral("86631-GA110"));
    QCOMPARE(row.carName, QStringLiteral("가온"));
    QCOMPARE(row.planQty, 300);
    QCOMPARE(row.producedQty, 300);
    QCOMPARE(row.goodQty, 298);
    // Defect count is 300 produced less 298 good.
    QCOMPARE(row.defectQty, 2);
    QCOMPARE(row.smallPrintCount, 0);
    QCOMPARE(row.employeeNo, QStringLiteral("E1001"));
    QCOMPARE(row.endDate, T);

    // A box label cell hands over its row and box; a service without the label dialog shows
    // no "라벨 출력".
    emit s.ButtonClicked(s.ColByID(QStringLiteral("바코드대포장")), r, 0);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first, row);
    QVERIFY(labels.first().second == ResultBox::Large);
    QVERIFY(!screen->findChild<QPushButton*>(QStringLiteral("btnLabel")));
}

void TestReportScreens::defectList()
{
    // A row with a defect code missing from the master is not listed; 성명 is the row's user id.
    const QString press = T8 + QStringLiteral("005001");
    // B99 is not in the defect master, so this row is left out. The B03 row carries kim01 as its
    // user id.
    exec(defectInsert(press, QStringLiteral("B99"), 4, QStringLiteral("1000"), QStringLiteral("P-01"), QStringLiteral("SF-2003")));
    exec(defectInsert(press, QStringLiteral("B03"), 1, QStringLiteral("1000"), QStringLiteral("P-01"), QStringLiteral("SF-2003"),
                      QStringLiteral("kim01")));
    auto* screen = openList<frm_S_Report_badqty>(ScreenNames::DefectList);
    QVERIFY(screen && screen->isVisible());
    const clsSpread& s = screen->spread();
    // B01 and B02 of the demo data, plus the added B03.
    QCOMPARE(sorted(column(s, "불량코드")), (QStringList{"B01", "B02", "B03"}));
    const int row = findRow(s, "불량코드", QStringLiteral("B03"));
    QCOMPARE(s.TextWithColID(QStringLiteral("성명"), row), QStringLiteral("kim01"));
    QCOMPARE(s.TextWithColID(QStringLiteral("불량명"), row), QStringLiteral("크랙"));
    QCOMPARE(s.TextWithColID(QStringLiteral("생산실적순번"), row), press);
    // The work order key differs from the result key of the same row.
    QCOMPARE(s.TextWithColID(QStringLiteral("작업지시번호"), row), T8 + "002001");
    QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("lblWC_name"))->text(), QStringLiteral("불량내역 전체조회"));
    QVERIFY(isOrange(screen->navigationBar()->button(NavigationBar::Target::DefectList)));
    // The plant's processes, not only this terminal's.
    addOrder(QStringLiteral("20260309901001"), T, QStringLiteral("3000"), QStringLiteral("1"));
    exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET equipment_code = 'C-01' WHERE seq = '20260309901001'"));
    screen->btnFind_Click();
    QCOMPARE(shownProcesses(screen), (QStringList{QStringLiteral("도장"), QStringLiteral("프레스")}));
    // Button 0 is the new process, with no defects; button 1 is press, with 3.
    QTest::mouseClick(screen->processButtons()->button(0), Qt::LeftButton);
    QCOMPARE(s.MaxRows(), 0);
    QTest::mouseClick(screen->processButtons()->button(1), Qt::LeftButton);
    QCOMPARE(s.MaxRows(), 3);
}

void TestReportScreens::downtimeList()
{
    // A row whose production result is missing is not listed.
    exec(downtimeInsert(QStringLiteral("20260309999001"), QStringLiteral("D02"), 5, QStringLiteral("P-01")));
    auto* screen = openList<frm_S_Report_bigadong>(ScreenNames::DowntimeList);
    QVERIFY(screen && screen->isVisible());
    const clsSpread& s = screen->spread();
    QCOMPARE(sorted(column(s, "생산실적번호")), (QStringList{T8 + "002001", T8 + "005001"}));
    const int row = findRow(s, "비가동코드", QStringLiteral("D03"));
    QCOMPARE(s.TextWithColID(QStringLiteral("설비명"), row), QStringLiteral("프레스 1호기 (800톤)"));
    QCOMPARE(s.TextWithColID(QStringLiteral("경과시간"), row), QStringLiteral("10"));
    QCOMPARE(s.TextWithColID(QStringLiteral("시작시간"), row), QStringLiteral("09:00"));
    QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("fpBtn1"))->text(), QStringLiteral("비가동 저장"));
    // Touching fpBtn1 leaves the same 2 rows.
    touch(screen, QStringLiteral("fpBtn1"));
    QCOMPARE(s.MaxRows(), 2);
    QVERIFY(isOrange(screen->navigationBar()->button(NavigationBar::Target::DowntimeList)));
}

void TestReportScreens::listDayTakenAtEveryQuery()
{
    auto* defects = openList<frm_S_Report_badqty>(ScreenNames::DefectList);
    auto* downtime = openList<frm_S_Report_bigadong>(ScreenNames::DowntimeList);
    QCOMPARE(defects->spread().MaxRows(), 2);
    QCOMPARE(downtime->spread().MaxRows(), 2);
    // Left open over midnight: the next query lists the new day.
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(0, 5)));
    touch(defects, QStringLiteral("btnFind"));
    touch(downtime, QStringLiteral("btnFind"));
    QCOMPARE(defects->spread().MaxRows(), 0);
    QCOMPARE(downtime->spread().MaxRows(), 0);
    // The press order running since the day before still gets a button.
    QCOMPARE(shownProcesses(defects), QStringList{QStringLiteral("프레스")});  // running orders of yesterday
}

void TestReportScreens::navigation()
{
    // Every button of the bar on every screen that has it leads to its screen, loaded.
    const QList<std::pair<NavigationBar::Target, QString>> targets = {
        {NavigationBar::Target::WorkOrders, ScreenNames::WorkOrderSteps},
        {NavigationBar::Target::ProductionStatus, ScreenNames::ProductionResult},
        {NavigationBar::Target::DefectList, ScreenNames::DefectList},
        {NavigationBar::Target::DowntimeList, ScreenNames::DowntimeList},
        {NavigationBar::Target::ResultsList, ScreenNames::ResultsList},
    };
    // Each screen is shown and its bar checked. Every button must be enabled, including the one
    // for the screen itself, which is the only one not clicked.
    for (const auto& [from, fromName] : targets) {
        QWidget* screen = ScreenRegistry::show(fromName);
        auto* bar = screen->findChild<NavigationBar*>();
        QVERIFY2(bar, qPrintable(fromName));
        for (const auto& [target, name] : targets) {
            QPushButton* b = bar->button(target);
            QVERIFY2(b->isEnabled(), qPrintable(fromName + QStringLiteral(" → ") + name));
            if (target == from)
                continue;
            // Hidden first, so being visible after the click proves the click showed it.
            ScreenRegistry::screen(name)->hide();
            QTest::mouseClick(b, Qt::LeftButton);
            QVERIFY2(ScreenRegistry::screen(name)->isVisible(), qPrintable(fromName + QStringLiteral(" → ") + name));
        }
        QVERIFY(bar->button(NavigationBar::Target::Exit)->isEnabled());
    }
    // A list opened from the bar lists every process of its day.
    auto* defects = qobject_cast<frm_S_Report_badqty*>(ScreenRegistry::screen(ScreenNames::DefectList));
    // The bar opens the defect list with the same 2 rows as a plain open, with no process filter.
    QCOMPARE(defects->spread().MaxRows(), 2);

    // "종료" asks first.
    auto* list = ScreenRegistry::screen(ScreenNames::ResultsList);
    {
        ModalAnswer answer;
        // Command1 leaves the quit handler uncalled. Command14 in the second dialog calls it once.
        answer.press(QStringLiteral("frm_MSG_002"), {QStringLiteral("Command1")});
        touch(list, QStringLiteral("btnExit"));
        QVERIFY2(answer.wait(), qPrintable(answer.error()));
    }
    QCOMPARE(m_quits, 0);
    {
        ModalAnswer answer;
        answer.press(QStringLiteral("frm_MSG_002"), {QStringLiteral("Command14")});
        touch(list, QStringLiteral("btnExit"));
        QVERIFY2(answer.wait(), qPrintable(answer.error()));
    }
    QCOMPARE(m_quits, 1);
}

void TestReportScreens::endToEnd()
{
    // A new press order of this machine, its one step started at this terminal from the step
    // list, defects and downtime recorded for its result, 25 good, the job ended.
    const QString order = T8 + QStringLiteral("901001");
    // Status "1" with no result: the step is not started.
    addOrder(order, T, QStringLiteral("1000"), QStringLiteral("1"));
    auto* steps = qobject_cast<frm_S_jakupjisi_list*>(ScreenRegistry::show(ScreenNames::WorkOrderSteps));
    // lvSeq selects the order before lsQuery loads its steps.
    steps->lvSeq = order;
    steps->lsQuery();
    {
        // The step's line of the list, touched.
        auto* grid = steps->findChild<QTableView*>(QStringLiteral("ss"));
        const auto& listed = steps->rows().rows();
        int line = 0;
        // The step is found by its key, because its line number depends on the list.
        while (line < int(listed.size()) && listed[size_t(line)].stepKey != order + QStringLiteral("001"))
            ++line;
        QVERIFY(line < int(listed.size()));
        const QModelIndex index = grid->model()->index(line, 2);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    // Starting the step creates a result and shows the production screen.
    touch(steps, QStringLiteral("btnStart"));
    auto* job = qobject_cast<frm_S_dayReport*>(ScreenRegistry::screen(ScreenNames::ProductionResult));
    QVERIFY(job && job->isVisible());
    const QString result = value(QStringLiteral("SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Seq = '%1'").arg(order + "001"));
    // The next key after the demo's five results on the day.
    QCOMPARE(result, T8 + QStringLiteral("006001"));
    // Defects and downtime are recorded against the new result's own machine.
    const QString equipment = value(QStringLiteral("SELECT Equipment_Code FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(result));
    exec(defectInsert(result, QStringLiteral("B04"), 2, QStringLiteral("1000"), equipment, QStringLiteral("SF-2001")));
    exec(downtimeInsert(result, QStringLiteral("D02"), 15, equipment));
    {
        ModalAnswer answer;
        answer.type(QStringLiteral("frmKey2"), QStringLiteral("25"));
        // A touch on the good count opens the keypad, which takes 25.
        QTest::mouseClick(job->findChild<QWidget*>(QStringLiteral("lblOk_Cnt")), Qt::LeftButton);
        QVERIFY2(answer.wait(), qPrintable(answer.error()));
    }
    {
        ModalAnswer answer;
        answer.press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
        // Ending the job shows a saved message; closing it with Command14 hides the screen.
        touch(job, QStringLiteral("btnEnd"));
        QVERIFY2(answer.wait(), qPrintable(answer.error()));
        QCOMPARE(answer.messages(), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    }
    QVERIFY(!job->isVisible());

    // From the step list to the results list, and on to the defect and downtime lists.
    touch(steps, QStringLiteral("btnJakupList"));
    auto* list = qobject_cast<frm_S_Report_Sangsan*>(ScreenRegistry::screen(ScreenNames::ResultsList));
    QVERIFY(list->isVisible());
    const int row = findRow(list->spread(), "생산실적순번", result);
    QVERIFY(row > 0);
    QCOMPARE(list->spread().TextWithColID(QStringLiteral("작업지시번호"), row), order);
    QCOMPARE(list->spread().ValueWithColID(QStringLiteral("양품수량"), row), QStringLiteral("25"));
    // The end date is T.
    QCOMPARE(list->spread().TextWithColID(QStringLiteral("종료날짜"), row), T);

    touch(list, QStringLiteral("btnBadList"));
    auto* defects = qobject_cast<frm_S_Report_badqty*>(ScreenRegistry::screen(ScreenNames::DefectList));
    const int defect = findRow(defects->spread(), "생산실적순번", result);
    QVERIFY(defect > 0);
    QCOMPARE(defects->spread().TextWithColID(QStringLiteral("불량코드"), defect), QStringLiteral("B04"));
    QCOMPARE(defects->spread().TextWithColID(QStringLiteral("불량수량"), defect), QStringLiteral("2"));

    touch(defects, QStringLiteral("btnBigadongList"));
    auto* downtime = qobject_cast<frm_S_Report_bigadong*>(ScreenRegistry::screen(ScreenNames::DowntimeList));
    const int stop = findRow(downtime->spread(), "생산실적번호", result);
    QVERIFY(stop > 0);
    QCOMPARE(downtime->spread().TextWithColID(QStringLiteral("비가동코드"), stop), QStringLiteral("D02"));
    QCOMPARE(downtime->spread().TextWithColID(QStringLiteral("설비코드"), stop), QStringLiteral("P-01"));
    QCOMPARE(downtime->spread().TextWithColID(QStringLiteral("경과시간"), stop), QStringLiteral("15"));
}

// The three lists on the demo plant at the panel's size; with ROVEZ_SCREENSHOT_DIR set the
// pictures go there (docs/screens).
void TestReportScreens::pictures()
{
    QTemporaryDir temp;
    // The environment variable gives the folder; otherwise the pictures go to a temporary folder
    // removed when the test ends.
    const QDir dir(qEnvironmentVariable("ROVEZ_SCREENSHOT_DIR", temp.path()));
    addOrder(QStringLiteral("20260309901001"), T, QStringLiteral("2000"), QStringLiteral("2"),
             QStringLiteral("20260309901001"), 10);
    frm_S_Report_Sangsan* list = results();
    // Selects row 2, so the picture shows a selected row.
    touchRow(list->spread(), 2);
    QVERIFY(Screenshot::save(list, dir.filePath(QStringLiteral("frm_S_Report_Sangsan.png"))));
    QVERIFY(Screenshot::save(openList<QWidget>(ScreenNames::DefectList), dir.filePath(QStringLiteral("frm_S_Report_badqty.png"))));
    QVERIFY(Screenshot::save(openList<QWidget>(ScreenNames::DowntimeList), dir.filePath(QStringLiteral("frm_S_Report_bigadong.png"))));
}

QTEST_MAIN(TestReportScreens)
#include "tst_reportscreens.moc"

// The work-order screens on the demo plant, driven by touches: overview, step list with
// job start and cancel, and registration.
#include "base/workorders/WorkOrderSql.h"
#include "core/Clock.h"
#include "app/Style.h"
#include "db/Db.h"
#include "support/ModalAnswer.h"
#include "support/TestSupport.h"
#include "base/JobKeys.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"
#include "ui/Screenshot.h"
#include "workorders/WorkOrderScreens.h"
#include "workorders/frm_S_Jakup.h"
#include "workorders/frm_S_jakupjisi_list.h"
#include "workorders/frm_S_jakupjisi_list_Total.h"

#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Prefix of the demo plant's keys; for example, T + "003001" is a work-order key and T +
// "003001001" is one of its steps.
const QString T = QStringLiteral("20260309");  // the demo plant's day in these tests
// The columns the tests read, as the lists show them.
const int OverviewKey = int(WorkOrderSql::OverviewColumn::WorkOrderKey);
const int OverviewStep = int(WorkOrderSql::OverviewColumn::StepOrder);
const int OverviewProcess = int(WorkOrderSql::OverviewColumn::ProcessName);
const int OverviewStatus = int(WorkOrderSql::OverviewColumn::Status);
const int StepKey = int(WorkOrderSql::StepColumn::StepKey);
const int StepStatus = int(WorkOrderSql::StepColumn::Status);
const int PartNo = int(WorkOrderSql::ProductColumn::PartNo);
// Backgrounds for finished and running lines, compared exactly against what the grids paint.
const QColor Finished(255, 128, 128);
const QColor Running(0, 192, 0);

// good defaults to "0". In firstAndSecondStartOfInstructionDay it equals the step's QTY: "3" for
// the first February step and the default for the second, whose QTY is 0.
RunningJobKey jobKey(const QString& step, const QString& result, const QString& process, const QString& flag,
                     const QString& orderNo, const QString& orderLine, const QString& good = QStringLiteral("0"))
{
    RunningJobKey k;
    k.stepKey = step;
    k.resultKey = result;
    k.processCode = process;
    k.finishedFlag = flag;
    k.orderNo = orderNo;
    k.orderLine = orderLine;
    k.good = good;
    return k;
}

QList<QVariantList> rows(const QString& sql)
{
    // A failed query is logged with its SQL, and its rows are returned as they are.
    const QueryResult r = DbConnection().execute(sql);
    if (!r.ok())
        qWarning() << r.error.description << sql;
    return r.rows;
}

QVariant value(const QString& sql)
{
    const auto r = rows(sql);
    // Returns a null QVariant when there is no row, which count() turns into 0.
    return r.isEmpty() ? QVariant() : r.first().value(0);
}

int count(const QString& sql)
{
    return value(sql).toInt();
}

void exec(const QString& sql)
{
    const QueryResult r = DbConnection().execute(sql);
    // QVERIFY2 here fails the test and returns from this helper only.
    QVERIFY2(r.ok(), qPrintable(r.error.description));
}

// Straight to SQLite, for fixtures the terminal's dialect has no words for (triggers).
void execNative(const QString& sql)
{
    // Uses the Qt connection behind DbConnection, so the trigger lands in the same database the
    // screens use.
    QSqlQuery q(QSqlDatabase::database(DbConnection().qtConnectionName()));
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
}

QTableView* grid(QWidget* screen)
{
    return screen->findChild<QTableView*>(QStringLiteral("ss"));
}

int lines(QWidget* screen)
{
    return grid(screen)->model()->rowCount();
}

// What line `row` (1-based) shows in `column`.
QString cell(QWidget* screen, int column, int row)
{
    // Row is 1-based, so it is shifted to the model's 0-based index.
    return grid(screen)->model()->index(row - 1, column).data().toString();
}

// The background of line `row` in `column`.
QColor colour(QWidget* screen, int column, int row)
{
    return grid(screen)->model()->index(row - 1, column).data(Qt::BackgroundRole).value<QBrush>().color();
}

// The line (1-based) that shows `text` in `column`; 0 when none does.
int findRow(QWidget* screen, int column, const QString& text)
{
    // Returns the first matching line, scanning top to bottom.
    for (int r = 1; r <= lines(screen); ++r)
        if (cell(screen, column, r) == text)
            return r;
    return 0;
}

int activeRow(QWidget* screen)
{
    // With no current index, row() is -1, so this returns 0, the same "none" value findRow uses.
    return grid(screen)->currentIndex().row() + 1;
}

// A finger on the row: the first visible cell.
void touchRow(QWidget* screen, int row)
{
    QTableView* g = grid(screen);
    int col = 0;
    // A hidden column has no visual rectangle to click, so the first visible one is used.
    while (g->isColumnHidden(col))
        ++col;
    const QModelIndex index = g->model()->index(row - 1, col);
    // Scrolling first keeps the cell's rectangle inside the viewport, so the click at its centre
    // lands on that row.
    g->scrollTo(index);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
}

void touch(QWidget* screen, const QString& button)
{
    auto* b = screen->findChild<QPushButton*>(button);
    // Fails when the button is missing or disabled, naming it in the message.
    QVERIFY2(b && b->isEnabled(), qPrintable(button));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Touches `button` and answers the notice it shows; returns the notice's text.
QString touchForNotice(QWidget* screen, const QString& button)
{
    // The notice is modal and blocks inside the click, so the answer must be armed before
    // touching. It presses Command14 on frm_MSG_001.
    ModalAnswer answer;
    answer.press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
    touch(screen, button);
    if (!answer.wait())
        return QStringLiteral("(no notice: %1)").arg(answer.error());
    return answer.messages().value(0);
}

// Two work orders of an instruction day without results, one not-started step each.
void addOrdersOfFebruary()
{
    // Instruction date 2026-02-01 differs from the fixed clock day 2026-03-09, so the tests can
    // see which day a number is drawn under.
    exec(QStringLiteral(
        "INSERT INTO B_JAKUPJISI_MASTER (seq, prod_no, process_code, jisi_date, equipment_code, product_code, order_qty, "
        "end_yn, end_date) VALUES ('20260201001001', '20260201001', '2000', '2026-02-01', 'W-02', 'FG-1002', 40, '1', "
        "NULL), ('20260201002001', '20260201002', '5000', '2026-02-01', 'I-01', 'FG-1001', 25, '1', NULL)"));
    // The first step has QTY 3, two workers, E1007 and an empty Wan_Yn. The second has QTY 0 and
    // '완'. These values reappear in the result row and in the keys compared later.
    exec(QStringLiteral(
        "INSERT INTO B_JAKUPJISI_MASTER_SUB (Seq, seq_SUB, Jakup_Sun, process_code, equipment_code, product_code, "
        "jisi_date, ORDER_QTY, QTY, EMPLOYEE_Su, EMPLOYEE_No, Order_No, No, Wan_Yn, end_yn, end_date, PROD_NO) VALUES "
        "('20260201001001', '20260201001001001', 1, '2000', 'W-02', 'FG-1002', '2026-02-01', 40, 3, 2, 'E1007', "
        "'SO-2001', '7', '', '1', NULL, '20260201001001001'), "
        "('20260201002001', '20260201002001001', 1, '5000', 'I-01', 'FG-1001', '2026-02-01', 25, 0, 1, '', "
        "'SO-2002', '1', '완', '1', NULL, '20260201002001001')"));
}

} // namespace

class TestWorkOrderScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void overviewListsAndPaints();
    void overviewOpensSteps();
    void startRefused_data();
    void startRefused();
    void firstAndSecondStartOfInstructionDay();
    void startWithoutResultScreen();
    void failedStartWritesNothing();
    void staleListStartRefused();
    void dayOfResultsFull();
    void productionStatus();
    void cancel_data();
    void cancel();
    void registration();
    void registrationNumbers();
    void registrationDayFull();
    void quitCancelledKeepsRunning();
    void everyControlNamed();
    void pictures();

private:
    frm_S_jakupjisi_list* openSteps(const QString& seq);
    // The result screen, a plain window here, records the keys it is opened with.
    void recordResultScreen();
    // Keys the recorded result screen was opened with, in order; cleared after each test.
    QList<RunningJobKey> m_opened;
    std::unique_ptr<EmbeddedTestDb> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
    // Counts calls to the quit handler, which takes the place of quitting the application.
    int m_quits = 0;
};

void TestWorkOrderScreens::initTestCase()
{
    applyTerminalStyle(*qApp);
    frm_S_Jakup::setTerminalAddress(QStringLiteral("127.0.0.1"));
}

void TestWorkOrderScreens::init()
{
    // Every test runs at 2026-03-09 08:30:00. Starts write Sdate "2026-03-09", Stime "08:30" and
    // Last_time "083000" from this clock.
    Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(8, 30, 0)));
    m_messages = std::make_unique<MessageRecorder>();
    // A fresh demo database for each test, so writes never carry into the next test.
    m_db = std::make_unique<EmbeddedTestDb>(EmbeddedTestDb::Content::DemoPlant);
    QVERIFY(m_db->ok());
    // Registered again in every test because cleanup clears the registry.
    registerWorkOrderScreens();
    m_quits = 0;
    ScreenRegistry::setQuitHandler([this] { ++m_quits; });
}

void TestWorkOrderScreens::recordResultScreen()
{
    // Without this call, no result screen is open to take the keys, and a start shows a notice
    // instead (startWithoutResultScreen).
    ScreenRegistry::registerScreen<RunningJobKey>(
        ScreenNames::ProductionResult, [] { return new QWidget; },
        [this](QWidget*, const RunningJobKey& key) { m_opened << key; });
}

void TestWorkOrderScreens::cleanup()
{
    m_opened.clear();
    ScreenRegistry::clear();
    ScreenRegistry::setQuitHandler({});
    // The registry is cleared before the database goes, so no screen from this test outlives it.
    m_db.reset();
    m_messages.reset();
    Clock::reset();
}

frm_S_jakupjisi_list* TestWorkOrderScreens::openSteps(const QString& seq)
{
    // Shows the list, then sets lvSeq and reloads it, as the overview does when it hands over a
    // work order.
    auto* steps = qobject_cast<frm_S_jakupjisi_list*>(ScreenRegistry::show(QStringLiteral("frm_S_jakupjisi_list")));
    steps->lvSeq = seq;
    steps->lsQuery();
    return steps;
}

void TestWorkOrderScreens::overviewListsAndPaints()
{
    // An order without steps, and one finished on another day (not listed).
    exec(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (seq, prod_no, jisi_date, product_code, end_yn, end_date) VALUES "
                        "('20260309009001', '20260309009', '2026-03-09', 'FG-1003', '1', ''), "
                        "('20260308009001', '20260308009', '2026-03-08', 'FG-1003', '3', '2026-03-08')"));
    auto* overview = qobject_cast<frm_S_jakupjisi_list_Total*>(
        ScreenRegistry::open(QStringLiteral("frm_S_jakupjisi_list_Total")));
    QVERIFY(overview);
    QWidget* s = overview;
    // Six lines: the demo orders plus the new order without steps. The order finished on
    // 2026-03-08 is left out.
    QCOMPARE(lines(s), 6);
    QCOMPARE(overview->findChild<QLabel*>(QStringLiteral("lblWC_name"))->text(), QStringLiteral("작업 전체조회"));
    QCOMPARE(findRow(s, OverviewKey, QStringLiteral("20260308009001")), 0);

    struct Expect {
        QString seq, order, process, status;
        QColor colour;
    };
    // The order without steps shows no step order or process; the finished order shows none
    // either.
    const QList<Expect> expected{
        {T + "001001", "2", "용접", "진행중", Running},
        {T + "003001", "1", "프레스", "미완료", QColor()},
        {T + "004001", "", "", "완료", Finished},
        {T + "009001", "", "", "미완료", QColor()},
    };
    for (const Expect& e : expected) {
        const int row = findRow(s, OverviewKey, e.seq);
        QVERIFY2(row > 0, qPrintable(e.seq));
        QCOMPARE(cell(s, OverviewStep, row), e.order);
        QCOMPARE(cell(s, OverviewProcess, row), e.process);
        QCOMPARE(cell(s, OverviewStatus, row), e.status);
        // Columns 0, 6 and 12 are sampled to confirm the whole line is painted, not one cell.
        for (int col : {0, 6, 12}) {
            const QColor c = colour(s, col, row);
            // When no colour is expected, the line only has to be neither of the two status
            // colours.
            if (e.colour.isValid())
                QCOMPARE(c, e.colour);
            else
                QVERIFY(c != Finished && c != Running);
        }
    }
    QVERIFY(m_messages->shown().isEmpty());
}

void TestWorkOrderScreens::overviewOpensSteps()
{
    auto* overview = qobject_cast<frm_S_jakupjisi_list_Total*>(
        ScreenRegistry::open(QStringLiteral("frm_S_jakupjisi_list_Total")));
    // Selecting an order and touching btnStart on the overview opens the step list for that order.
    touchRow(overview, findRow(overview, OverviewKey, T + "003001"));
    touch(overview, QStringLiteral("btnStart"));

    auto* steps = qobject_cast<frm_S_jakupjisi_list*>(ScreenRegistry::screen(QStringLiteral("frm_S_jakupjisi_list")));
    QVERIFY(steps && steps->isVisible());
    QCOMPARE(steps->lvSeq, T + "003001");
    QWidget* s = steps;
    // Its four steps, and the steps of other orders finished today.
    QStringList keys;
    for (int r = 1; r <= lines(s); ++r)
        keys << cell(s, StepKey, r);
    // The finished step of 001001 comes first, then 003001's four steps, then the two steps of
    // 004001.
    QCOMPARE(keys, (QStringList{T + "001001001", T + "003001001", T + "003001002", T + "003001003", T + "003001004",
                                T + "004001001", T + "004001002"}));
    QCOMPARE(cell(s, StepStatus, 1), QStringLiteral("완료"));
    QCOMPARE(colour(s, 2, 1), Finished);

    touchRow(s, 3);
    QCOMPARE(steps->findChild<QLabel*>(QStringLiteral("lblWC_name"))->text(), QStringLiteral("공정명 : 용접"));

    // "작업목록" goes back to the overview.
    touch(steps, QStringLiteral("btnJakupJisi"));
    QVERIFY(overview->isVisible());
    QCOMPARE(steps->findChild<QPushButton*>(QStringLiteral("btnJakupJisi"))->text(), QStringLiteral("작업목록"));
}

void TestWorkOrderScreens::startRefused_data()
{
    QTest::addColumn<QString>("seq");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("notice");
    // A later step is refused while an earlier one is running or not yet started.
    QTest::newRow("earlier step running")
        << T + "002001" << T + "002001002"
        << QStringLiteral("이전 공정작업이 완료되지 않았습니다.\n이전 공정을 마무리 하세요.");
    QTest::newRow("earlier step not started")
        << T + "003001" << T + "003001003"
        << QStringLiteral("이전 공정작업이 완료되지 않았습니다.\n이전 공정을 마무리 하세요.");
    QTest::newRow("running") << T + "002001" << T + "002001001" << QStringLiteral("이미 진행중인 작업입니다.");
    // The step list for 003001 also lists 004001002 because it finished today, so it can be
    // selected there.
    QTest::newRow("finished") << T + "003001" << T + "004001002" << QStringLiteral("이미 완료된 작업입니다.");
}

void TestWorkOrderScreens::startRefused()
{
    QFETCH(QString, seq);
    QFETCH(QString, step);
    QFETCH(QString, notice);
    // Result count and step status are taken before the touch; the refusal must leave both
    // unchanged.
    const int results = count(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER"));
    const QString status = value("SELECT end_yn FROM B_JAKUPJISI_MASTER_SUB WHERE seq_SUB = '" + step + "'").toString();
    auto* steps = openSteps(seq);
    const int row = findRow(steps, StepKey, step);
    QVERIFY(row > 0);
    touchRow(steps, row);
    QCOMPARE(touchForNotice(steps, QStringLiteral("btnStart")), notice);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER")), results);
    QCOMPARE(value("SELECT end_yn FROM B_JAKUPJISI_MASTER_SUB WHERE seq_SUB = '" + step + "'").toString(), status);
}

void TestWorkOrderScreens::firstAndSecondStartOfInstructionDay()
{
    addOrdersOfFebruary();
    // With a result screen recorded, a successful start opens it and shows no notice.
    recordResultScreen();

    auto* steps = openSteps(QStringLiteral("20260201001001"));
    touchRow(steps, findRow(steps, StepKey, "20260201001001001"));
    touch(steps, QStringLiteral("btnStart"));
    QVERIFY(m_messages->shown().isEmpty());

    const auto r = rows(QStringLiteral(
        "SELECT Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code, Product_Code, JisiQty, Qty, Bad_Qty, "
        "Sdate, Stime, Edate, Etime, Min, JISI_DATE, jakup_Date, employee_Su, employee_No, Last_date, Last_time "
        "FROM P_SANGSAN_MASTER WHERE Seq = '20260201001001001'"));
    QCOMPARE(r.size(), 1);
    QStringList got;
    for (const QVariant& v : r.first())
        got << v.toString();
    // Op_Seq "20260201001" is the first counter of the instruction day, even though today is in
    // March, and Op_Seq_sub is that plus "001". JisiQty 40 and the two workers with E1007 come
    // from the step. Qty, Bad_Qty and Min are 0, and Edate and Etime are empty.
    QCOMPARE(got, (QStringList{"20260201001001", "20260201001001001", "20260201001", "20260201001001", "2000", "W-02",
                               "FG-1002", "40", "0", "0", "2026-03-09", "08:30", "", "", "0", "2026-02-01",
                               "2026-02-01", "2", "E1007", "2026-03-09", "083000"}));
    QCOMPARE(value("SELECT end_yn FROM B_JAKUPJISI_MASTER_SUB WHERE seq_SUB = '20260201001001001'").toString(),
             QStringLiteral("2"));

    // The result screen was opened for the new result.
    QVERIFY(ScreenRegistry::screen(ScreenNames::ProductionResult)->isVisible());
    // resultKey is the new Op_Seq_sub, finishedFlag is empty because Wan_Yn is empty, and good "3"
    // is the step's QTY.
    QCOMPARE(m_opened, (QList<RunningJobKey>{jobKey(QStringLiteral("20260201001001001"), QStringLiteral("20260201001001"),
                                                    QStringLiteral("2000"), QString(), QStringLiteral("SO-2001"),
                                                    QStringLiteral("7"), QStringLiteral("3"))}));

    // The second start of that instruction day, a day later, gets the next counter.
    Clock::advance(24 * 3600 * 1000);
    steps->lvSeq = QStringLiteral("20260201002001");
    steps->lsQuery();
    touchRow(steps, findRow(steps, StepKey, "20260201002001001"));
    touch(steps, QStringLiteral("btnStart"));
    QCOMPARE(value("SELECT Op_Seq_sub FROM P_SANGSAN_MASTER WHERE Seq = '20260201002001001'").toString(),
             QStringLiteral("20260201002001"));
    QCOMPARE(m_opened.size(), 2);
    // Wan_Yn '완' becomes the finishedFlag, and good stays at its default "0", matching QTY 0.
    QCOMPARE(m_opened.last(), jobKey(QStringLiteral("20260201002001001"), QStringLiteral("20260201002001"),
                                     QStringLiteral("5000"), QStringLiteral("완"), QStringLiteral("SO-2002"),
                                     QStringLiteral("1")));
}

void TestWorkOrderScreens::startWithoutResultScreen()
{
    auto* steps = openSteps(T + "003001");
    touchRow(steps, findRow(steps, StepKey, T + "003001001"));
    // With no result screen registered, the start confirms itself with a notice.
    QCOMPARE(touchForNotice(steps, QStringLiteral("btnStart")), QStringLiteral("작업이 시작되었습니다."));
    // The demo day holds results 001..005 already.
    QCOMPARE(value("SELECT Op_Seq FROM P_SANGSAN_MASTER WHERE Seq = '" + T + "003001001'").toString(), T + "006");
    // After the start the list is reloaded, so the same step now shows as running.
    const int row = findRow(steps, StepKey, T + "003001001");
    QCOMPARE(cell(steps, StepStatus, row), QStringLiteral("진행중"));
}

void TestWorkOrderScreens::failedStartWritesNothing()
{
    // The step cannot be marked running: the result inserted before must go too.
    execNative(QStringLiteral("CREATE TRIGGER refuse_step BEFORE UPDATE ON B_JAKUPJISI_MASTER_SUB "
                              "BEGIN SELECT RAISE(ABORT, 'step locked by the office'); END"));
    // Counted after the trigger exists, so the comparison measures only what the start leaves
    // behind.
    const int results = count(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER"));
    auto* steps = openSteps(T + "003001");
    touchRow(steps, findRow(steps, StepKey, T + "003001001"));
    touch(steps, QStringLiteral("btnStart"));

    // The count is unchanged, so the result row inserted before the failing update was rolled back
    // along with it.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER")), results);
    QCOMPARE(value("SELECT end_yn FROM B_JAKUPJISI_MASTER_SUB WHERE seq_SUB = '" + T + "003001001'").toString(),
             QStringLiteral("1"));
    const auto shown = m_messages->shown();
    // Two messages in order: the database error text first, then the critical save-failed message.
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown.at(0).text.contains(QStringLiteral("step locked by the office")));
    QCOMPARE(shown.at(1).text, QStringLiteral("저장실패"));
    QCOMPARE(shown.at(1).title, QStringLiteral("오류"));
    QCOMPARE(shown.at(1).icon, Reporter::Icon::Critical);
}

void TestWorkOrderScreens::staleListStartRefused()
{
    // The list was loaded before another terminal started the same step.
    auto* steps = openSteps(T + "003001");
    const QString step = T + "003001001";
    touchRow(steps, findRow(steps, StepKey, step));
    // The list, loaded before the change, still shows the step as not started.
    QCOMPARE(cell(steps, StepStatus, activeRow(steps)),
             QStringLiteral("미완료"));
    // The status changes behind the list, as another terminal's start would change it.
    exec("UPDATE B_JAKUPJISI_MASTER_SUB SET end_yn = '2' WHERE seq_SUB = '" + step + "'");
    const int results = count(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER"));

    // The start checks the stored status rather than the listed one and refuses with the
    // running-step notice, inserting no result.
    QCOMPARE(touchForNotice(steps, QStringLiteral("btnStart")), QStringLiteral("이미 진행중인 작업입니다."));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER")), results);
    // After the refusal the list is reloaded and now shows the step as running.
    QCOMPARE(cell(steps, StepStatus,
                                           findRow(steps, StepKey, step)),
             QStringLiteral("진행중"));
    // The refusal reaches the worker only through the answered notice; the recorder sees no
    // message.
    QVERIFY(m_messages->shown().isEmpty());
}

void TestWorkOrderScreens::dayOfResultsFull()
{
    addOrdersOfFebruary();
    // A result numbered 999 on 2026-02-01 leaves no three-digit counter free for that day.
    exec(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, JISI_DATE) VALUES "
                        "('x', 'x', '20260201999', '20260201999001', '2026-02-01')"));
    auto* steps = openSteps(QStringLiteral("20260201001001"));
    touchRow(steps, findRow(steps, StepKey, "20260201001001001"));
    const QString notice = touchForNotice(steps, QStringLiteral("btnStart"));
    // The notice has to name both the full counter and the day.
    QVERIFY2(notice.contains(QStringLiteral("999")) && notice.contains(QStringLiteral("2026-02-01")), qPrintable(notice));
    // Only the filler row carries a 2026-02-01 number; the step stays not started.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE Op_Seq LIKE '20260201%'")), 1);
    QCOMPARE(value("SELECT end_yn FROM B_JAKUPJISI_MASTER_SUB WHERE seq_SUB = '20260201001001001'").toString(),
             QStringLiteral("1"));
    QVERIFY(m_messages->shown().isEmpty());
}

void TestWorkOrderScreens::productionStatus()
{
    recordResultScreen();
    auto* steps = openSteps(T + "002001");
    QWidget* s = steps;

    // Touching btnDayReport on a step that is not started, or on a finished one, shows a notice
    // and opens no result screen.
    touchRow(s, findRow(s, StepKey, T + "002001002"));
    QCOMPARE(touchForNotice(steps, QStringLiteral("btnDayReport")), QStringLiteral("미완료인 품번은 작업시작을 눌러주세요."));
    touchRow(s, findRow(s, StepKey, T + "004001001"));
    QCOMPARE(touchForNotice(steps, QStringLiteral("btnDayReport")), QStringLiteral("완료된 품번입니다."));
    QVERIFY(m_opened.isEmpty());

    // A running step opens the result screen with the key of its existing result, T + "005001".
    touchRow(s, findRow(s, StepKey, T + "002001001"));
    touch(steps, QStringLiteral("btnDayReport"));
    QCOMPARE(m_opened, (QList<RunningJobKey>{jobKey(T + "002001001", T + "005001", QStringLiteral("1000"), QString(),
                                                    QStringLiteral("SO-1002"), QStringLiteral("2"))}));
}

void TestWorkOrderScreens::cancel_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("deleted");
    // Only a step that is not started is deleted; the running and finished rows keep every row.
    QTest::newRow("not started") << T + "003001004" << QString() << QStringLiteral("작업취소가 완료되었습니다.") << 1;
    QTest::newRow("running") << T + "002001001" << QString() << QStringLiteral("이미 진행,완료 된 품번입니다.") << 0;
    QTest::newRow("finished") << T + "004001001" << QString() << QStringLiteral("이미 진행,완료 된 품번입니다.") << 0;
    // The row cannot be told apart: nothing is deleted.
    QTest::newRow("step key not in PROD_NO")
        << T + "003001004" << "UPDATE B_JAKUPJISI_MASTER_SUB SET PROD_NO = '' WHERE seq_SUB = '" + T + "003001004'"
        << QStringLiteral("취소 실패") << 0;
    // A second step of the same order carries the target's PROD_NO, so the cancel fails and
    // deletes nothing.
    QTest::newRow("twin rows")
        << T + "003001004"
        << "INSERT INTO B_JAKUPJISI_MASTER_SUB (Seq, seq_SUB, Jakup_Sun, process_code, product_code, jisi_date, end_yn, "
           "PROD_NO) VALUES ('" + T + "003001', 'twin', 9, '5000', 'FG-1003', '2026-03-09', '1', '" + T + "003001004')"
        << QStringLiteral("취소 실패") << 0;
}

void TestWorkOrderScreens::cancel()
{
    QFETCH(QString, step);
    QFETCH(QString, fixture);
    QFETCH(QString, notice);
    QFETCH(int, deleted);
    // The fixture runs before the row count, so "before" already includes any twin row.
    if (!fixture.isEmpty())
        exec(fixture);
    const QString all = QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB");
    const int before = count(all);
    // The first 14 characters of a step key are its work-order key: "20260309003001004" gives
    // "20260309003001".
    auto* steps = openSteps(step.left(14));
    const int row = findRow(steps, StepKey, step);
    QVERIFY(row > 0);
    touchRow(steps, row);
    QCOMPARE(touchForNotice(steps, QStringLiteral("btnCancel")), notice);
    QCOMPARE(count(all), before - deleted);
    if (deleted) {
        QCOMPARE(count("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB WHERE seq_SUB = '" + step + "'"), 0);
        // After a cancel the list is reloaded, so the step's line is gone.
        QCOMPARE(findRow(steps, StepKey, step), 0);  // reloaded
    }
}

void TestWorkOrderScreens::registration()
{
    auto* steps = openSteps(T + "003001");
    // btnJakup opens the registration screen for this terminal's machine and process.
    touch(steps, QStringLiteral("btnJakup"));
    auto* jakup = qobject_cast<frm_S_Jakup*>(ScreenRegistry::screen(QStringLiteral("frm_S_Jakup")));
    QVERIFY(jakup && jakup->isVisible());
    const auto box = [jakup](const char* name) { return jakup->findChild<QLineEdit*>(QString::fromLatin1(name)); };
    // This terminal's machine and its process.
    QCOMPARE(box("txtprocess_code")->text(), QStringLiteral("1000"));
    QCOMPARE(box("txtprocess_name")->text(), QStringLiteral("프레스"));
    QCOMPARE(box("txtequipment_code")->text(), QStringLiteral("P-01"));
    // Three products are listed for machine P-01.
    QCOMPARE(lines(jakup), 3);

    // Another machine, typed on the keypad, then "조회".
    {
        // Touching the machine box opens a modal keypad; the answer types P-02 into it, and the
        // machine's name fills in.
        ModalAnswer answer;
        answer.type(QStringLiteral("frmKey2_EnglishandNum"), QStringLiteral("P-02"));
        QTest::mouseClick(box("txtequipment_code"), Qt::LeftButton);
        QVERIFY2(answer.wait(), qPrintable(answer.error()));
    }
    QCOMPARE(box("txtequipment_code")->text(), QStringLiteral("P-02"));
    QCOMPARE(box("txtequipment_name")->text(), QStringLiteral("프레스 2호기 (500톤)"));
    touch(jakup, QStringLiteral("cmd_query"));
    QWidget* s = jakup;
    // After the query, machine P-02 lists four products.
    QCOMPARE(lines(s), 4);

    touchRow(s, findRow(s, PartNo, QStringLiteral("86632-GA120")));
    QCOMPARE(touchForNotice(jakup, QStringLiteral("cmdSave")), QStringLiteral("저장이 완료되었습니다."));
    // A successful save closes the registration screen.
    QVERIFY(!jakup->isVisible());
    const auto r = rows("SELECT prod_no, seq, process_code, jisi_date, equipment_code, cproduct_code, product_code, "
                        "pumbun, Plan_Qty, order_qty, end_yn, employee_Su, Juya_Gubun, sunbun, last_date, last_time "
                        "FROM B_JAKUPJISI_MASTER WHERE prod_no = '" + T + "005'");
    QCOMPARE(r.size(), 1);
    QStringList got;
    for (const QVariant& v : r.first())
        got << v.toString();
    // The new number is T + "005" and its seq is T + "005001". Plan_Qty is 0, order_qty 1, and
    // last_date and last_time come from the fixed clock.
    QCOMPARE(got, (QStringList{T + "005", T + "005001", "1000", "2026-03-09", "P-02", "SF-2002", "SF-2002",
                               "86632-GA120", "0", "1", "1", "1", "1", "1", "2026-03-09", "083000"}));
    QVERIFY(m_messages->shown().isEmpty());
}

void TestWorkOrderScreens::registrationNumbers()
{
    // A day without work orders: 001, 002, then the IN3 process skips 003; typed as "in3" on
    // the keypad it is the same process and skips 005.
    Clock::advance(24 * 3600 * 1000);
    auto* steps = openSteps(T + "003001");
    const QString day = QStringLiteral("20260310");
    const QStringList processes{"1000", "1000", "IN3", "in3"};
    for (const QString& process : processes) {
        touch(steps, QStringLiteral("btnJakup"));
        auto* jakup = qobject_cast<frm_S_Jakup*>(ScreenRegistry::screen(QStringLiteral("frm_S_Jakup")));
        // setHeader and lsQuery take the place of typing. When the query lists products, the first
        // one is selected before saving.
        jakup->setHeader(process, QString(), QStringLiteral("P-01"), QString());
        jakup->lsQuery();
        if (lines(jakup) > 0)
            touchRow(jakup, 1);
        QCOMPARE(touchForNotice(jakup, QStringLiteral("cmdSave")), QStringLiteral("저장이 완료되었습니다."));
    }
    QList<QVariantList> got = rows("SELECT prod_no, seq, process_code FROM B_JAKUPJISI_MASTER WHERE prod_no LIKE '" + day
                                   + "%' ORDER BY prod_no");
    // Rows sort as 001, 002, 004 and 006; the fourth is the process typed as "in3".
    QCOMPARE(got.size(), 4);
    QCOMPARE(got.at(3).at(0).toString(), day + "006");
    QCOMPARE(got.at(0).at(1).toString(), day + "001001");
    QCOMPARE(got.at(1).at(0).toString(), day + "002");
    QCOMPARE(got.at(2).at(0).toString(), day + "004");
    QCOMPARE(got.at(2).at(1).toString(), day + "004001");
    QCOMPARE(got.at(2).at(2).toString(), QStringLiteral("IN3"));
}

void TestWorkOrderScreens::registrationDayFull()
{
    // Work order 999 leaves no three-digit number free for today.
    exec("INSERT INTO B_JAKUPJISI_MASTER (seq, prod_no, jisi_date, product_code, end_yn) VALUES ('" + T + "999001', '"
         + T + "999', '2026-03-09', 'FG-1001', '1')");
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER"));
    auto* jakup = qobject_cast<frm_S_Jakup*>(ScreenRegistry::open(QStringLiteral("frm_S_Jakup")));
    // The header is filled from the terminal rather than typed before querying.
    jakup->prefillFromTerminal();
    jakup->lsQuery();
    touchRow(jakup, 1);
    const QString notice = touchForNotice(jakup, QStringLiteral("cmdSave"));
    QVERIFY2(notice.contains(QStringLiteral("999")), qPrintable(notice));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER")), before);
    // On a failed save the screen stays open and the row count is unchanged.
    QVERIFY(jakup->isVisible());
}

void TestWorkOrderScreens::quitCancelledKeepsRunning()
{
    QWidget* overview = ScreenRegistry::open(QStringLiteral("frm_S_jakupjisi_list_Total"));
    // Pressing Command1 twice on the quit question keeps the application running both times.
    for (const char* button : {"Command1", "Command1"}) {
        ModalAnswer answer;
        answer.press(QStringLiteral("frm_MSG_002"), {QString::fromLatin1(button)});
        touch(overview, QStringLiteral("btnExit"));
        QVERIFY(answer.wait());
        QCOMPARE(m_quits, 0);
    }
    ModalAnswer answer;
    // Command14 confirms, so the quit handler runs exactly once.
    answer.press(QStringLiteral("frm_MSG_002"), {QStringLiteral("Command14")});
    touch(overview, QStringLiteral("btnExit"));
    QVERIFY(answer.wait());
    QCOMPARE(m_quits, 1);
}

// Every value and control a worker reads or touches on the three screens has a name a screen
// reader or a test tool finds: its caption, or the accessible name beside it.
void TestWorkOrderScreens::everyControlNamed()
{
    auto* overview = ScreenRegistry::open(QStringLiteral("frm_S_jakupjisi_list_Total"));
    auto* steps = openSteps(T + "001001");
    auto* jakup = ScreenRegistry::show(QStringLiteral("frm_S_Jakup"));
    for (QWidget* screen : {overview, static_cast<QWidget*>(steps), jakup}) {
        QVERIFY(screen);
        for (QWidget* w : screen->findChildren<QWidget*>()) {
            // Only labels, line edits, buttons and grids count as controls. Hidden widgets and
            // widgets without an object name are skipped.
            const bool control = qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w)
                              || qobject_cast<QPushButton*>(w) || qobject_cast<QTableView*>(w);
            if (!control || !w->isVisibleTo(screen) || w->objectName().isEmpty())
                continue;
            const auto* label = qobject_cast<QLabel*>(w);
            const auto* button = qobject_cast<QPushButton*>(w);
            // The accessible name comes first, then a label's or button's caption. Line edits and
            // grids need an accessible name.
            const QString name = !w->accessibleName().isEmpty() ? w->accessibleName()
                               : label                          ? label->text()
                               : button                         ? button->text()
                                                                : QString();
            QVERIFY2(!name.isEmpty(), qPrintable(screen->objectName() + QLatin1Char('/') + w->objectName()));
        }
    }
}

// The three screens on the demo plant at the panel's size; with ROVEZ_SCREENSHOT_DIR set
// they are written there (docs/screens).
void TestWorkOrderScreens::pictures()
{
    QTemporaryDir temp;
    // With the variable unset, the pictures go to a temporary directory that is removed
    // afterwards.
    const QDir dir(qEnvironmentVariable("ROVEZ_SCREENSHOT_DIR", temp.path()));
    auto* overview = qobject_cast<frm_S_jakupjisi_list_Total*>(
        ScreenRegistry::open(QStringLiteral("frm_S_jakupjisi_list_Total")));
    touchRow(overview, findRow(overview, OverviewKey, T + "003001"));
    QVERIFY(Screenshot::save(overview, dir.filePath(QStringLiteral("frm_S_jakupjisi_list_Total.png"))));

    auto* steps = openSteps(T + "001001");
    touchRow(steps, findRow(steps, StepKey, T + "001001003"));
    QVERIFY(Screenshot::save(steps, dir.filePath(QStringLiteral("frm_S_jakupjisi_list.png"))));

    touch(steps, QStringLiteral("btnJakup"));
    auto* jakup = qobject_cast<frm_S_Jakup*>(ScreenRegistry::screen(QStringLiteral("frm_S_Jakup")));
    touchRow(jakup, 1);
    QVERIFY(Screenshot::save(jakup, dir.filePath(QStringLiteral("frm_S_Jakup.png"))));
    // Each screen must fit within 1024 by 768.
    for (QWidget* w : {static_cast<QWidget*>(overview), static_cast<QWidget*>(steps), static_cast<QWidget*>(jakup)})
        QVERIFY(w->width() <= 1024 && w->height() <= 768);
}

QTEST_MAIN(TestWorkOrderScreens)
#include "tst_workorderscreens.moc"

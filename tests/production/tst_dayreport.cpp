// The production result screen on a real embedded database with the demo plant, opened the
// way the work-order list opens it, driven through its touch fields, keypads and dialogs,
// with the clock pinned.
#include "core/Clock.h"
#include "core/Config.h"
#include "app/Style.h"
#include "print/PrintOutput.h"
#include "db/Db.h"
#include "production/ProductionScreens.h"
#include "production/frm_S_dayReport.h"
#include "production/frm_S_employee.h"
#include "production/frm_S_starttime.h"
#include "support/JobFixture.h"
#include "support/ModalAnswer.h"
#include "support/PrintedOutput.h"
#include "support/TestSupport.h"
#include "ui/ScreenRegistry.h"
#include "ui/Screenshot.h"
#include "ui/clsSpread.h"
#include "workorders/WorkOrderScreens.h"
#include "workorders/frm_S_jakupjisi_list.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// 10:45:30 shows up later as Etime "10:45" and last_time "104530". Today is the same date in text
// form.
const QDateTime Now(QDate(2024, 3, 11), QTime(10, 45, 30));
const QString Today = QStringLiteral("2024-03-11");
// The demo plant's running press job (FG-1002 order, step 1 on P-01): stored defect 3.
const QString PressJob = QStringLiteral("20240311005001");

// Writes a lot into a row of the material sheet as the lot selection does.
void chooseLot(clsSpread* cs, int row, const QString& lot, const QString& stock)
{
    // The lot goes in as text and its stock as a value; focus is set on the lot cell first.
    cs->SetFocus(cs->ColByID(QStringLiteral("LOT NO")), row);
    cs->setTextWithColID(QStringLiteral("LOT NO"), row, lot);
    cs->setValueWithColID(QStringLiteral("LOT재고"), row, stock);
}

// The first sheet row of a component; 0 when none.
int rowOf(clsSpread* cs, const QString& component)
{
    // Sheet rows count from 1, which leaves 0 free to mean that no row holds the component.
    for (int r = 1; r <= cs->MaxRows(); ++r)
        if (cs->TextWithColID(QStringLiteral("제품코드"), r) == component)
            return r;
    return 0;
}

} // namespace

using namespace TestSql;

class TestDayReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loading_data();
    void loading();
    void spokenNames_data();
    void spokenNames();
    void goodAndDefect();
    void progress_data();
    void progress();
    void elapsedMinutes();
    void goodZeroBlocksEnd();
    void jobChange_data();
    void jobChange();
    void intermediateEnd();
    void finalEnd_data();
    void finalEnd();
    void failedEndWritesNothing();
    void consumptionSheet();
    void lotsStoredAtJobEnd();
    void lotsNotStoredWithoutTable();
    void quantityChangeAsksBeforeClearingLots();
    void lotCellTouches();
    void startTimeDialog();
    void workerDialogAndCount();
    void countsSurviveRestart();
    void reopenedWithoutResultKeepsJob();
    void workerStartsAndEndsEveryStep();
    void nightShiftKeepsOneLot();
    void goodQuantityBounds_data();
    void goodQuantityBounds();
    void reopenedJobConsumes();
    void pictures();

private:
    frm_S_dayReport* open(const QString& result, const QString& flag = QString(), const QString& step = QString());
    // Reads a touch field's text by its object name on the open screen.
    QString f(const char* name) const { return m_screen->field(QString::fromLatin1(name))->text(); }
    void touch(const char* name);
    void enterGood(const QString& typed);
    // Ends the job and answers its notices; returns the notices shown.
    QStringList end(int notices = 1);

    // A new embedded database with the demo plant is made in init and dropped in cleanup, so no
    // test sees another's writes.
    std::unique_ptr<EmbeddedTestDb> m_db;
    frm_S_dayReport* m_screen = nullptr;
};

void TestDayReport::initTestCase()
{
    applyTerminalStyle(*qApp);
}

void TestDayReport::init()
{
    // The clock is pinned before the database and screens exist, so every time the screen writes
    // comes from Now unless a test sets it again.
    Clock::setFixed(Now);
    m_db = std::make_unique<EmbeddedTestDb>(EmbeddedTestDb::Content::DemoPlant);
    QVERIFY(m_db->ok());
    registerProductionScreens();
}

void TestDayReport::cleanup()
{
    // m_screen only points into the registry's screens, so it is cleared before
    // ScreenRegistry::clear to keep it from being used afterwards.
    m_screen = nullptr;
    ScreenRegistry::clear();
    m_db.reset();
    Clock::reset();
}

// The order number and line given here are what a job end writes as Order_No "SO-9001" and No "7"
// in P_SANGSAN_MASTER.
frm_S_dayReport* TestDayReport::open(const QString& result, const QString& flag, const QString& step)
{
    // As the work-order list does: with the step's key.
    RunningJobKey key;
    key.stepKey = step;
    key.resultKey = result;
    key.processCode = QStringLiteral("5000");
    key.finishedFlag = flag;
    key.orderNo = QStringLiteral("SO-9001");
    key.orderLine = QStringLiteral("7");
    m_screen = frm_S_dayReport::open(key);
    return m_screen;
}

void TestDayReport::touch(const char* name)
{
    QTest::mouseClick(m_screen->field(QString::fromLatin1(name)), Qt::LeftButton);
}

void TestDayReport::enterGood(const QString& typed)
{
    // The answer is queued before the touch because the keypad is modal and would block until
    // someone answers it; allAnswered then confirms the keypad really opened and took the digits.
    ModalAnswer answer;
    answer.type(QStringLiteral("frmKey2"), typed);
    touch("lblOk_Cnt");
    QVERIFY2(answer.allAnswered(), qPrintable(answer.error()));
}

QStringList TestDayReport::end(int notices)
{
    ModalAnswer answer;
    for (int i = 0; i < notices; ++i)
        answer.press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
    QTest::mouseClick(m_screen->findChild<QPushButton*>(QStringLiteral("btnEnd")), Qt::LeftButton);
    answer.wait();
    return answer.messages();
}

void TestDayReport::loading_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("expected");  // ok, bad, produced, remaining, equipment, product name
    // The stored defect 3 alone makes the produced count 3, since no good quantity is stored yet.
    QTest::newRow("running press job: stored defects shown") << PressJob
        << QStringList{"0", "3", "3", "197", "P-01", "사이드 멤버 (프레스)"};
    QTest::newRow("finished job: empty screen") << QStringLiteral("20240311002001")
                                                << QStringList{"0", "0", "0", "0", "", ""};
}

void TestDayReport::loading()
{
    QFETCH(QString, result);
    QFETCH(QStringList, expected);
    open(result, QString());
    // Timer1_Timer is called directly so one tick runs at once instead of waiting for the timer.
    m_screen->Timer1_Timer();
    QCOMPARE((QStringList{f("lblOk_Cnt"), f("lblBad_Cnt"), f("lblJakup_Cnt"), f("lblJisi_Cnt"),
                          m_screen->runningJob().equipmentCode, f("lblproduct_name")}),
             expected);
    // A loaded job starts with the derivation on, and an empty screen starts with it off, so the
    // flag follows whether an equipment code was loaded.
    QCOMPARE(m_screen->derivesGood(), !expected.at(4).isEmpty());
    if (expected.at(4).isEmpty()) {
        QVERIFY(m_screen->runningJob().key.resultKey.isEmpty());
        QCOMPARE(m_screen->CS1()->MaxRows(), 0);
        QVERIFY(end(0).isEmpty());  // no job: the end does nothing
    } else {
        QCOMPARE(f("lblWC_name"), QStringLiteral("공정명 : 프레스"));
        QCOMPARE(f("lblStTime"), QStringLiteral("09:10"));
        QCOMPARE(f("lblEmployee_name"), QStringLiteral("이서연"));
        // The press step's sheet has one material row, against four for the fixture's assembly
        // product.
        QCOMPARE(m_screen->CS1()->MaxRows(), 1);  // SF-2003 is pressed from one steel sheet
    }
}

void TestDayReport::spokenNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("spoken");  // the caption the worker reads beside it
    const std::pair<const char*, const char*> names[] = {
        {"lblWC_name", "공정명"},         {"lblJakupdate", "지시 일자"},   {"lblEmployee_name", "작업자"},
        {"lblJakupsu", "작업 인원"},      {"lblStDate", "시작일자"},       {"lblStTime", "시작시간"},
        {"lblMin", "경과시간"},           {"lblProgress", "진행율"},       {"lbl_jakupjisi_num", "작업번호"},
        {"lblJisi_Cnt", "지시수량"},      {"lblJakup_Cnt", "생산 수량"},   {"lblpumbun", "품번"},
        {"lblproduct_name", "품명"},      {"lblOk_Cnt", "양품 수량"},      {"lblBad_Cnt", "불량 수량"},
        {"ss", "투입 자재"},              {"lblMachine_Cnt", "기계 수량"}, {"lblMachineState", "기계 상태"},
        {"lblAvailability", "가동률"},    {"btnEnd", "작업종료"},
    };
    for (const auto& [control, spoken] : names)
        QTest::newRow(control) << QString::fromLatin1(control) << QString::fromUtf8(spoken);
}

void TestDayReport::spokenNames()
{
    QFETCH(QString, control);
    QFETCH(QString, spoken);
    open(PressJob);
    auto* w = m_screen->findChild<QWidget*>(control);
    QVERIFY(w);
    // A button speaks its caption; every other control the name it was given.
    QCOMPARE(w->accessibleName().isEmpty() ? qobject_cast<QAbstractButton*>(w)->text() : w->accessibleName(), spoken);
}

void TestDayReport::goodAndDefect()
{
    JobFixture j;
    // With 5 defects stored, a good entry of 120 makes produced 125.
    j.storedBad = 5;
    insertJob(j);
    open(j.result, j.flag);
    enterGood(QStringLiteral("120"));
    QCOMPARE(f("lblOk_Cnt"), QStringLiteral("120"));
    QCOMPARE(f("lblJakup_Cnt"), QStringLiteral("125"));
    QVERIFY(!m_screen->derivesGood());
    // The good quantity is stored the moment it is entered.
    QCOMPARE(value(QStringLiteral("SELECT Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(j.result)),
             QStringLiteral("120"));
    m_screen->Timer1_Timer();
    QCOMPARE(f("lblJakup_Cnt"), QStringLiteral("125"));
    // A defect entry hands back its new total and turns the derivation on: good stays.
    m_screen->setDefectTotal(Quantity::whole(8));
    QVERIFY(m_screen->derivesGood());
    QCOMPARE(f("lblJakup_Cnt"), QStringLiteral("128"));
    m_screen->Timer1_Timer();
    QCOMPARE(f("lblOk_Cnt"), QStringLiteral("120"));
    enterGood(QStringLiteral("120"));
    m_screen->Timer1_Timer();
    QCOMPARE(f("lblJakup_Cnt"), QStringLiteral("128"));
    QCOMPARE(f("lblOk_Cnt"), QStringLiteral("120"));
    // A cancelled keypad changes nothing and leaves the derivation on.
    ModalAnswer cancel;
    // The keypad gets cmd5 and then Command14; the checks below show that this leaves good at 120
    // and the derivation on.
    cancel.press(QStringLiteral("frmKey2"), {QStringLiteral("cmd5"), QStringLiteral("Command14")});
    touch("lblOk_Cnt");
    QVERIFY(cancel.allAnswered());
    QVERIFY(m_screen->derivesGood());
    m_screen->Timer1_Timer();
    QCOMPARE(f("lblOk_Cnt"), QStringLiteral("120"));
}

void TestDayReport::progress_data()
{
    QTest::addColumn<int>("orderQty");
    QTest::addColumn<QString>("good");
    QTest::addColumn<QString>("progress");
    // 150 of 200 is 75%. 2 of 3 is 66.67%, shown as 66% because the division is cut toward zero.
    // An order of 0 shows 0% instead of dividing by zero.
    QTest::newRow("150 of 200") << 200 << "150" << "75%";
    QTest::newRow("2 of 3 cut toward zero") << 3 << "2" << "66%";
    QTest::newRow("nothing remaining") << 0 << "10" << "0%";
}

void TestDayReport::progress()
{
    QFETCH(int, orderQty);
    QFETCH(QString, good);
    QFETCH(QString, progress);
    JobFixture j;
    j.orderQty = orderQty;
    insertJob(j);
    open(j.result, j.flag);
    QCOMPARE(f("lblProgress"), QStringLiteral("0%"));
    enterGood(good);
    QCOMPARE(f("lblProgress"), progress);
}

void TestDayReport::elapsedMinutes()
{
    // From the fixture start of 08:59, 09:00:05 counts as 1 minute. Advancing 59 min 55 s reaches
    // 10:00:00, which counts as 61.
    JobFixture j;  // started at 08:59
    insertJob(j);
    Clock::setFixed(QDateTime(QDate(2024, 3, 11), QTime(9, 0, 5)));
    open(j.result, j.flag);
    m_screen->Timer1_Timer();
    QCOMPARE(f("lblMin"), QStringLiteral("1분"));
    // lblTime shows the clock with seconds, and lblDate the day, both from Clock rather than the
    // system time.
    QCOMPARE(m_screen->findChild<QLabel*>(QStringLiteral("lblTime"))->text(), QStringLiteral("09:00:05"));
    Clock::advance((59 * 60 + 55) * 1000);
    m_screen->Timer1_Timer();
    QCOMPARE(f("lblMin"), QStringLiteral("61분"));
    QCOMPARE(m_screen->findChild<QLabel*>(QStringLiteral("lblDate"))->text(), Today);
}

void TestDayReport::goodZeroBlocksEnd()
{
    JobFixture j;
    // Even with 4 defects stored, a good quantity of 0 refuses the end: end_yn stays 2 and the
    // screen stays open.
    j.storedBad = 4;  // defects alone do not end a job
    insertJob(j);
    open(j.result, j.flag);
    QCOMPARE(end(), QStringList{QStringLiteral("양품수량이 0입니다.")});
    QCOMPARE(value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER_SUB WHERE seq_SUB = '%1'").arg(j.step)),
             QStringLiteral("2"));
    QVERIFY(m_screen->isVisible());
}

void TestDayReport::jobChange_data()
{
    QTest::addColumn<QString>("process");
    QTest::addColumn<QStringList>("notices");
    QTest::newRow("press: nothing to do") << "1000" << QStringList{};
    QTest::newRow("inspection") << "5000" << QStringList{QStringLiteral("작업전환은\n프레스작업만 가능합니다.")};
}

void TestDayReport::jobChange()
{
    QFETCH(QString, process);
    QFETCH(QStringList, notices);
    JobFixture j;
    j.process = process;
    insertJob(j);
    open(j.result, j.flag);
    // The constructor value is small when no dialog is expected, so wait only lets a short time
    // pass before the empty message list is checked.
    ModalAnswer answer(notices.isEmpty() ? 300 : 5000);
    if (!notices.isEmpty())
        answer.press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
    QTest::mouseClick(m_screen->findChild<QPushButton*>(QStringLiteral("CmdChange")), Qt::LeftButton);
    answer.wait();
    QCOMPARE(answer.messages(), notices);
}

void TestDayReport::intermediateEnd()
{
    JobFixture j;
    // With an empty flag and process 2000 this step does not yield finished goods: the step gets
    // end_yn 3, the order stays at 2, and no receipt or ledger row is written.
    j.flag.clear();
    j.process = QStringLiteral("2000");
    insertJob(j);
    const QString ledgerBefore = value(QStringLiteral("SELECT COUNT(*) FROM P_PRODUCT_STORE"));
    open(j.result, j.flag);
    enterGood(QStringLiteral("90"));
    QCOMPARE(end(), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    QCOMPARE(rows(QStringLiteral("SELECT end_yn, Qty, Bad_Qty, end_date FROM B_JAKUPJISI_MASTER_SUB WHERE seq_SUB = '%1'")
                      .arg(j.step)),
             (QList<QVariantList>{{QStringLiteral("3"), 90, 0, Today}}));
    QCOMPARE(value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = '%1'").arg(j.workOrder)),
             QStringLiteral("2"));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_PRODUCT_IPGO WHERE ipgo_no_sub = '%1'").arg(j.result)),
             QStringLiteral("0"));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_PRODUCT_STORE")), ledgerBefore);
    // The result's lot is the start date and process, "20240311/2000", and Etime is 10:45 from the
    // pinned clock.
    QCOMPARE(firstRow(QStringLiteral("SELECT lot_no, Order_No, Edate, Etime, Sdate FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'")
                          .arg(j.result)),
             (QStringList{QStringLiteral("20240311/2000"), QString(), Today, QStringLiteral("10:45"), Today}));
    // After a successful end the screen hides and forgets its job, so its fields read 0 again.
    QVERIFY(!m_screen->isVisible());
    QVERIFY(m_screen->runningJob().key.resultKey.isEmpty());
    QCOMPARE(f("lblOk_Cnt"), QStringLiteral("0"));
}

void TestDayReport::finalEnd_data()
{
    // Ledger rows of the job's product before the end (date, balance), in writing order;
    // the balance of the new row; the balances of all rows afterwards, in idx order.
    QTest::addColumn<QStringList>("ledger");
    QTest::addColumn<int>("newBalance");
    QTest::addColumn<QList<int>>("after");
    // With no earlier rows the new balance is just the 40 received.
    QTest::newRow("first receipt") << QStringList{} << 40 << QList<int>{40};
    // The latest date is 2024-03-10, and of its two rows the later one by idx holds 500, so the
    // new row gets 500 + 40 = 540.
    QTest::newRow("latest row by date, then idx")
        << QStringList{"2024-03-09=900", "2024-03-10=480", "2024-03-10=500"} << 540 << QList<int>{900, 480, 500, 540};
    // Today is 2024-03-11, so the base is that day's 460 and the new row gets 500. The 2024-03-12
    // row dated after today is raised by the same 40, from 700 to 740.
    QTest::newRow("a later-dated row is raised")
        << QStringList{"2024-03-10=500", "2024-03-12=700", "2024-03-11=460"} << 500 << QList<int>{500, 740, 460, 500};
}

void TestDayReport::finalEnd()
{
    QFETCH(QStringList, ledger);
    QFETCH(int, newBalance);
    QFETCH(QList<int>, after);
    JobFixture j;
    j.product = QStringLiteral("FG-1003");
    j.storedBad = 2;
    insertJob(j);
    // The product's own ledger is emptied and refilled from the data row, in order, so idx follows
    // the listed writing order.
    exec(QStringLiteral("DELETE FROM P_PRODUCT_STORE WHERE PRODUCT_CODE = 'FG-1003'"));
    for (const QString& row : ledger)
        exec(QStringLiteral("INSERT INTO P_PRODUCT_STORE (IPGO_NO, PRODUCT_CODE, IPGO_SU, JEGO_SU, REG_DATE) "
                            "VALUES ('X', 'FG-1003', 0, %2, '%1')")
                 .arg(row.section(QLatin1Char('='), 0, 0), row.section(QLatin1Char('='), 1, 1)));
    // The sum over other products must not change, so the raise touches only FG-1003 rows.
    const QString otherBefore = value(QStringLiteral("SELECT SUM(JEGO_SU) FROM P_PRODUCT_STORE WHERE PRODUCT_CODE <> 'FG-1003'"));

    open(j.result, j.flag);
    enterGood(QStringLiteral("40"));
    QCOMPARE(end(), QStringList{QStringLiteral("저장이 완료되었습니다.")});

    QList<int> balances;
    for (const QVariantList& r : rows(QStringLiteral("SELECT JEGO_SU FROM P_PRODUCT_STORE WHERE PRODUCT_CODE = 'FG-1003' ORDER BY idx")))
        balances << r.first().toInt();
    QCOMPARE(balances, after);
    // The newest row by idx is the receipt: IPGO_NO is the first 11 characters of the result key,
    // lot_no is "0", and last_time 104530 comes from Now.
    QCOMPARE(rows(QStringLiteral("SELECT IPGO_NO, IPGO_NO_SUB, IPGO_SU, CULGO_TYPE, lot_no, JEGO_SU, REG_DATE, last_date, "
                                 "last_time FROM P_PRODUCT_STORE WHERE PRODUCT_CODE = 'FG-1003' ORDER BY idx DESC")).first(),
             (QVariantList{j.result.left(11), j.result, 40, QStringLiteral("제품입고"), QStringLiteral("0"), newBalance,
                           Today, Today, QStringLiteral("104530")}));
    QCOMPARE(value(QStringLiteral("SELECT SUM(JEGO_SU) FROM P_PRODUCT_STORE WHERE PRODUCT_CODE <> 'FG-1003'")), otherBefore);
    QCOMPARE(rows(QStringLiteral("SELECT ipgo_no, ipgo_date, product_code, lot_no, operation_no_sub, ipgo_su, last_time "
                                 "FROM P_PRODUCT_IPGO WHERE ipgo_no_sub = '%1'").arg(j.result)),
             (QList<QVariantList>{{j.result.left(11), Today, QStringLiteral("FG-1003"), QStringLiteral("0"), j.result, 40,
                                   QStringLiteral("104530")}}));
    QCOMPARE(rows(QStringLiteral("SELECT end_yn, Qty, end_date FROM B_JAKUPJISI_MASTER WHERE seq = '%1'").arg(j.workOrder)),
             (QList<QVariantList>{{QStringLiteral("3"), 40, Today}}));
    QCOMPARE(rows(QStringLiteral("SELECT end_yn, Qty, Bad_Qty FROM B_JAKUPJISI_MASTER_SUB WHERE seq_SUB = '%1'").arg(j.step)),
             (QList<QVariantList>{{QStringLiteral("3"), 40, 2}}));
    // The start date written is the job's start date, not the instruction date.
    QCOMPARE(rows(QStringLiteral("SELECT Qty, Bad_Qty, Sdate, Stime, Min, employee_Su, Order_No, No, lot_no "
                                 "FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(j.result)),
             (QList<QVariantList>{{40, 2, Today, QStringLiteral("08:59"), 106, 1, QStringLiteral("SO-9001"),
                                   QStringLiteral("7"), QStringLiteral("20240311/5000")}}));
}

void TestDayReport::failedEndWritesNothing()
{
    JobFixture j;
    j.storedBad = 1;
    insertJob(j);
    // The ledger refuses every new row: the last statement but three of the batch fails.
    QSqlQuery trigger(QSqlDatabase::database(DbConnection().qtConnectionName()));
    // The trigger is made on the same connection the screen uses and aborts every insert into
    // P_PRODUCT_STORE with a message that must appear among the shown messages.
    QVERIFY2(trigger.exec(QStringLiteral("CREATE TRIGGER ledger_closed BEFORE INSERT ON P_PRODUCT_STORE "
                                         "BEGIN SELECT RAISE(ABORT, 'ledger closed for stocktaking'); END")),
             qPrintable(trigger.lastError().text()));
    open(j.result, j.flag);
    enterGood(QStringLiteral("75"));
    chooseLot(m_screen->CS1(), 1, QStringLiteral("20240310/1000"), QStringLiteral("500"));
    // Captures the result key and the shown counts, so the failed end can be shown to leave the
    // screen exactly as it was.
    const auto snapshot = [this] {
        QStringList s{m_screen->runningJob().key.resultKey};
        for (const char* n : {"lblOk_Cnt", "lblBad_Cnt", "lblJakup_Cnt", "lblStTime", "lblJakupsu", "lblproduct_name",
                              "lblProgress"})
            s << f(n);
        return s;
    };
    const QStringList before = snapshot();
    const int gridRows = m_screen->CS1()->MaxRows();
    MessageRecorder messages;
    // Nothing from the batch remains: both end flags stay at 2, there is no receipt, the result
    // has no lot, order or end date, and no genealogy row exists, even for statements that ran
    // before the failing insert.
    QCOMPARE(end(), QStringList{QStringLiteral("저장 실패")});
    QVERIFY(messages.texts().join(QLatin1Char('\n')).contains(QStringLiteral("ledger closed")));
    QCOMPARE(snapshot(), before);
    QCOMPARE(m_screen->CS1()->MaxRows(), gridRows);
    QVERIFY(m_screen->isVisible());
    QCOMPARE(value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER_SUB WHERE seq_SUB = '%1'").arg(j.step)),
             QStringLiteral("2"));
    QCOMPARE(value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = '%1'").arg(j.workOrder)),
             QStringLiteral("2"));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_PRODUCT_IPGO WHERE ipgo_no_sub = '%1'").arg(j.result)),
             QStringLiteral("0"));
    QCOMPARE(firstRow(QStringLiteral("SELECT lot_no, Order_No, Edate FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'")
                          .arg(j.result)),
             (QStringList{QString(), QString(), QString()}));
    const QString storedLots = QStringLiteral("SELECT COUNT(*) FROM P_LOT_GENEALOGY WHERE op_seq_sub = '%1'").arg(j.result);
    QCOMPARE(value(storedLots), QStringLiteral("0"));
    // Once the ledger takes rows again the same screen ends the job.
    QVERIFY(trigger.exec(QStringLiteral("DROP TRIGGER ledger_closed")));
    QCOMPARE(end(), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    QCOMPARE(value(QStringLiteral("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(j.result)),
             QStringLiteral("1"));
    QCOMPARE(value(storedLots), QStringLiteral("1"));
}

void TestDayReport::consumptionSheet()
{
    // Good 100 plus 4 defects makes 104 produced. The bracket needs 104 × 2 = 208 and the paint
    // needs 104 × 0.35 = 36.4, shown with four decimals.
    JobFixture j;  // FG-1001: SF-2001 ×1, SF-2002 ×2, RM-3003 ×4, RM-3004 ×0.35
    j.storedBad = 4;
    insertJob(j);
    open(j.result, j.flag);
    clsSpread* cs = m_screen->CS1();
    QCOMPARE(cs->MaxRows(), 4);
    enterGood(QStringLiteral("100"));
    int bracket = 0;
    int paint = 0;
    for (int r = 1; r <= cs->MaxRows(); ++r) {
        if (cs->TextWithColID(QStringLiteral("제품코드"), r) == QLatin1String("SF-2002"))
            bracket = r;
        if (cs->TextWithColID(QStringLiteral("제품코드"), r) == QLatin1String("RM-3004"))
            paint = r;
    }
    QVERIFY(bracket && paint);
    QCOMPARE(cs->ValueWithColID(QStringLiteral("투입수량"), bracket), QStringLiteral("208"));
    // 104 × 0.35 in decimals: exactly 36.4.
    QCOMPARE(cs->ValueWithColID(QStringLiteral("계산수량"), paint), QStringLiteral("36.4000"));

    // A lot of 150 for the 208 needed: the row splits into 150 from that lot and 58 to go.
    chooseLot(cs, bracket, QStringLiteral("20240309/1000"), QStringLiteral("150"));
    m_screen->lsChk_Lot();
    QCOMPARE(cs->MaxRows(), 5);
    const auto row = [cs](int r) {
        return QStringList{cs->TextWithColID(QStringLiteral("제품코드"), r), cs->TextWithColID(QStringLiteral("LOT NO"), r),
                           cs->ValueWithColID(QStringLiteral("LOT재고"), r),
                           cs->ValueWithColID(QStringLiteral("투입수량"), r)};
    };
    QCOMPARE(row(bracket), (QStringList{"SF-2002", "20240309/1000", "150", "150"}));
    QCOMPARE(row(bracket + 1), (QStringList{"SF-2002", "0", "0", "58"}));
    // A lot of 500 for the rest, and a lot holding exactly the need: no further split.
    chooseLot(cs, bracket + 1, QStringLiteral("20240310/1000"), QStringLiteral("500"));
    m_screen->lsChk_Lot();
    // If the paint row lies after the bracket, the inserted split row has moved it down by one.
    // The lot of 36.4 covers the need exactly, so no split follows.
    chooseLot(cs, paint < bracket ? paint : paint + 1, QStringLiteral("L-36"), QStringLiteral("36.4"));
    m_screen->lsChk_Lot();
    QCOMPARE(cs->MaxRows(), 5);
    // A new good quantity rebuilds the sheet: once the worker has agreed, the chosen lots are gone.
    ModalAnswer agree;
    // A new good quantity of 10 with lots chosen brings up frm_MSG_LotClear. Agreeing rebuilds
    // four rows: (10 + 4) × 2 = 28 for the bracket, with its lot back to "0".
    agree.type(QStringLiteral("frmKey2"), QStringLiteral("10"));
    agree.press(QStringLiteral("frm_MSG_LotClear"), {QStringLiteral("Command14")});
    touch("lblOk_Cnt");
    QVERIFY2(agree.wait(), qPrintable(agree.error()));
    QCOMPARE(cs->MaxRows(), 4);
    QCOMPARE(cs->ValueWithColID(QStringLiteral("투입수량"), bracket), QStringLiteral("28"));
    QCOMPARE(cs->TextWithColID(QStringLiteral("LOT NO"), bracket), QStringLiteral("0"));
}

void TestDayReport::lotsStoredAtJobEnd()
{
    JobFixture j;  // FG-1001 on I-01, process 5000: SF-2001 ×1, SF-2002 ×2, RM-3003 ×4, RM-3004 ×0.35
    insertJob(j);
    open(j.result, j.flag);
    enterGood(QStringLiteral("100"));
    clsSpread* cs = m_screen->CS1();
    // Two lots on the bracket (150 of the 200 from the first), one on the bolts, none on the paint.
    const int bracket = rowOf(cs, QStringLiteral("SF-2002"));
    chooseLot(cs, bracket, QStringLiteral("20240309/1000"), QStringLiteral("150"));
    m_screen->lsChk_Lot();
    chooseLot(cs, bracket + 1, QStringLiteral("20240310/1000"), QStringLiteral("500"));
    m_screen->lsChk_Lot();
    // The quote in the lot number checks that it is stored intact.
    chooseLot(cs, rowOf(cs, QStringLiteral("RM-3003")), QStringLiteral("O'BOLT-7"), QStringLiteral("1000"));
    m_screen->lsChk_Lot();
    QCOMPARE(end(), QStringList{QStringLiteral("저장이 완료되었습니다.")});

    const QList<QVariantList> stored = rows(QStringLiteral(
        "SELECT component_code, lot_no, use_qty, product_code, out_lot_no, process_code, equipment_code, reg_date, "
        "reg_time FROM P_LOT_GENEALOGY WHERE op_seq_sub = '%1' ORDER BY idx").arg(j.result));
    QStringList got;
    for (const QVariantList& r : stored) {
        QStringList fields;
        for (const QVariant& v : r)
            fields << v.toString();
        got << fields.join(QLatin1Char('|'));
    }
    // Sorting makes the comparison independent of the order the rows were written in.
    got.sort();
    // Each row ends with the product, the out lot of start date and process, the process, the
    // equipment, and the date and time from Now.
    const QString made = QStringLiteral("|FG-1001|20240311/5000|5000|I-01|2024-03-11|104530");
    QCOMPARE(got, (QStringList{QStringLiteral("RM-3003|O'BOLT-7|400") + made,
                               QStringLiteral("SF-2002|20240309/1000|150") + made,
                               QStringLiteral("SF-2002|20240310/1000|50") + made}));
}

void TestDayReport::lotsNotStoredWithoutTable()
{
    // A server where the office has not installed the genealogy table: the job end works as it
    // always did and writes nothing of the lots.
    exec(QStringLiteral("DROP TABLE P_LOT_GENEALOGY"));
    JobFixture j;
    insertJob(j);
    open(j.result, j.flag);
    enterGood(QStringLiteral("20"));
    chooseLot(m_screen->CS1(), 1, QStringLiteral("20240310/1000"), QStringLiteral("500"));
    MessageRecorder boxes;
    QCOMPARE(end(), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    QCOMPARE(boxes.shown().size(), 0);
    QCOMPARE(value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER_SUB WHERE seq_SUB = '%1'").arg(j.step)),
             QStringLiteral("3"));
}

void TestDayReport::quantityChangeAsksBeforeClearingLots()
{
    JobFixture j;
    insertJob(j);
    open(j.result, j.flag);
    enterGood(QStringLiteral("100"));
    clsSpread* cs = m_screen->CS1();
    // Lots written straight into rows 1 and 2, without lsChk_Lot, are enough to make a quantity
    // change ask first.
    chooseLot(cs, 1, QStringLiteral("20240309/1000"), QStringLiteral("500"));
    chooseLot(cs, 2, QStringLiteral("20240310/1000"), QStringLiteral("500"));
    const QString sheetLots = QStringLiteral("20240309/1000,20240310/1000");
    const auto lots = [cs] {
        QStringList l;
        for (int r = 1; r <= cs->MaxRows(); ++r)
            if (cs->TextWithColID(QStringLiteral("LOT NO"), r) != QLatin1String("0"))
                l << cs->TextWithColID(QStringLiteral("LOT NO"), r);
        return l.join(QLatin1Char(','));
    };

    // Keeping the old quantity: the good count, its stored value and the lots stay.
    ModalAnswer keep;
    keep.type(QStringLiteral("frmKey2"), QStringLiteral("80"));
    // Command1 keeps the old state: good stays 100 on screen and in Qty, and both lots stay.
    keep.press(QStringLiteral("frm_MSG_LotClear"), {QStringLiteral("Command1")});
    touch("lblOk_Cnt");
    QVERIFY2(keep.wait(), qPrintable(keep.error()));
    QCOMPARE(keep.messages(), QStringList{QStringLiteral("선택한 LOT 2건이 지워집니다.\n수량을 변경하시겠습니까?")});
    QCOMPARE(f("lblOk_Cnt"), QStringLiteral("100"));
    QCOMPARE(value(QStringLiteral("SELECT Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(j.result)),
             QStringLiteral("100"));
    QCOMPARE(lots(), sheetLots);
    // The defect entry is not even opened when the worker keeps the lots.
    ModalAnswer keepDefects;
    // Touching the defect count asks the same question first; keeping the lots means no defect
    // dialog is left open.
    keepDefects.press(QStringLiteral("frm_MSG_LotClear"), {QStringLiteral("Command1")});
    touch("lblBad_Cnt");
    QVERIFY2(keepDefects.wait(), qPrintable(keepDefects.error()));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(lots(), sheetLots);

    // Changing it: the sheet is rebuilt without lots, as it always was.
    ModalAnswer change;
    change.type(QStringLiteral("frmKey2"), QStringLiteral("80"));
    // Command14 accepts the change: good becomes 80 and every lot is cleared.
    change.press(QStringLiteral("frm_MSG_LotClear"), {QStringLiteral("Command14")});
    touch("lblOk_Cnt");
    QVERIFY2(change.wait(), qPrintable(change.error()));
    QCOMPARE(f("lblOk_Cnt"), QStringLiteral("80"));
    QCOMPARE(lots(), QString());
    // Without chosen lots nothing is asked.
    enterGood(QStringLiteral("90"));
    QCOMPARE(f("lblOk_Cnt"), QStringLiteral("90"));
}

void TestDayReport::lotCellTouches()
{
    JobFixture j;
    insertJob(j);
    open(j.result, j.flag);
    QVERIFY(QTest::qWaitForWindowExposed(m_screen));
    auto* view = m_screen->findChild<QTableView*>(QStringLiteral("ss"));
    clsSpread* cs = m_screen->CS1();
    const auto tap = [&](const QString& id, int row) {
        // The model index is zero-based while sheet rows and columns start at 1. The wait past the
        // double-click interval keeps two taps in a row from counting as a double tap.
        const QModelIndex index = view->model()->index(row - 1, cs->ColByID(id) - 1);
        view->scrollTo(index);
        QTest::qWait(QApplication::doubleClickInterval() + 20);  // two taps, not a double tap
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    };
    MessageRecorder boxes;
    ModalAnswer first;
    // Before any count is entered, tapping the lot cell gives one ordering notice, and across both
    // taps only that one box is shown, with its title and critical icon.
    first.press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
    tap(QStringLiteral("LOT NO"), 1);
    QVERIFY(first.wait());
    tap(QStringLiteral("투입수량"), 1);
    QCOMPARE(first.messages(), QStringList{QStringLiteral("양품수량이나 불량수량을 먼저 입력 하십시오.")});
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().title, QStringLiteral("입력순서 오류"));
    QCOMPARE(boxes.shown().first().icon, Reporter::Icon::Critical);

    enterGood(QStringLiteral("10"));
    // Once a lot is in the row, tapping its cell refuses the change, while tapping the quantity
    // cell opens the keypad and takes 12.
    cs->setTextWithColID(QStringLiteral("LOT NO"), 1, QStringLiteral("20240309/1000"));
    ModalAnswer answers;
    answers.press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
    answers.type(QStringLiteral("frmKey2"), QStringLiteral("12"));
    tap(QStringLiteral("LOT NO"), 1);
    tap(QStringLiteral("투입수량"), 1);
    QVERIFY2(answers.wait(), qPrintable(answers.error()));
    QCOMPARE(answers.messages(), QStringList{QStringLiteral("등록한 LOT NO는 변경할 수 없습니다.")});
    QCOMPARE(cs->ValueWithColID(QStringLiteral("투입수량"), 1), QStringLiteral("12"));
}

void TestDayReport::startTimeDialog()
{
    JobFixture j;
    insertJob(j);
    open(j.result, j.flag);
    MessageRecorder boxes;
    QString afterRefusal;
    bool stillOpen = false;
    ModalAnswer answer;
    answer.handle(QStringLiteral("frm_S_starttime"), [&](QWidget* d) {
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("lblOp_seq_sub"))->text(), j.result);
        // 2400 is refused: an error box appears, the time field is emptied and the dialog stays
        // open. The second entry 0,7,3,0 saves as 07:30, and the trailing 9 does not change it.
        for (const char* k : {"cmdNum2", "cmdNum4", "cmdNum0", "cmdNum0", "cmdSave"})
            ModalAnswer::click(d, QString::fromLatin1(k));
        afterRefusal = d->findChild<QLabel*>(QStringLiteral("lblStarttime"))->text();
        stillOpen = d->isVisible();
        for (const char* k : {"cmdNum0", "cmdNum7", "cmdNum3", "cmdNum0", "cmdNum9", "cmdSave"})
            ModalAnswer::click(d, QString::fromLatin1(k));
    });
    touch("lblStTime");
    QVERIFY2(answer.allAnswered(), qPrintable(answer.error()));
    QVERIFY(stillOpen);
    QVERIFY(afterRefusal.isEmpty());
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().text, QStringLiteral("시작시간이 잘못 입력되었습니다."));
    QCOMPARE(boxes.shown().first().title, QStringLiteral("입력오류"));
    QCOMPARE(f("lblStTime"), QStringLiteral("07:30"));
    // Stored at job end only, with the elapsed time counted from it.
    QCOMPARE(value(QStringLiteral("SELECT Stime FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(j.result)),
             QStringLiteral("08:59"));
    m_screen->Timer1_Timer();
    // 195 minutes is 07:30 to 10:45, so the elapsed time follows the new start time at once.
    QCOMPARE(f("lblMin"), QStringLiteral("195분"));

    // Cancelling leaves the start time alone.
    ModalAnswer cancel;
    // cmdNum1 followed by Command14 closes the dialog without taking the digit.
    cancel.press(QStringLiteral("frm_S_starttime"), {QStringLiteral("cmdNum1"), QStringLiteral("Command14")});
    touch("lblStTime");
    QVERIFY(cancel.allAnswered());
    QCOMPARE(f("lblStTime"), QStringLiteral("07:30"));
}

void TestDayReport::workerDialogAndCount()
{
    JobFixture j;
    insertJob(j);
    open(j.result, j.flag);
    QStringList listed;
    ModalAnswer answer;
    answer.handle(QStringLiteral("frm_S_employee"), [&](QWidget* d) {
        // Searching for one syllable lists two workers. Picking the second row shows that worker's
        // name, and the worker number is stored right away.
        d->findChild<QLineEdit*>(QStringLiteral("txtemployee_name"))->setText(QStringLiteral("민"));
        ModalAnswer::click(d, QStringLiteral("cmd_query"));
        auto* model = d->findChild<QTableView*>(QStringLiteral("ss"))->model();
        for (int r = 0; r < model->rowCount(); ++r)
            listed << model->index(r, 2).data().toString();
        d->findChild<QTableView*>(QStringLiteral("ss"))->setCurrentIndex(model->index(1, 1));
        ModalAnswer::click(d, QStringLiteral("cmdSave"));
    });
    touch("lblEmployee_name");
    QVERIFY2(answer.allAnswered(), qPrintable(answer.error()));
    QCOMPARE(listed, (QStringList{"김민준", "윤지민"}));
    QCOMPARE(f("lblEmployee_name"), QStringLiteral("윤지민"));
    QCOMPARE(m_screen->runningJob().employeeNo, QStringLiteral("E1008"));
    QCOMPARE(value(QStringLiteral("SELECT employee_No FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(j.result)),
             QStringLiteral("E1008"));

    ModalAnswer count;
    // A worker count of 3 from the keypad is shown and stored in employee_Su at once.
    count.type(QStringLiteral("frmKey2"), QStringLiteral("3"));
    touch("lblJakupsu");
    QVERIFY(count.allAnswered());
    QCOMPARE(f("lblJakupsu"), QStringLiteral("3"));
    QCOMPARE(value(QStringLiteral("SELECT employee_Su FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(j.result)),
             QStringLiteral("3"));
}

void TestDayReport::countsSurviveRestart()
{
    open(PressJob, QString());
    enterGood(QStringLiteral("120"));
    QCOMPARE(f("lblJisi_Cnt"), QStringLiteral("197"));
    // The terminal restarts: every screen is gone and the job is opened anew.
    ScreenRegistry::clear();
    registerProductionScreens();
    open(PressJob, QString());
    m_screen->Timer1_Timer();
    QCOMPARE(f("lblOk_Cnt"), QStringLiteral("120"));
    QCOMPARE(f("lblBad_Cnt"), QStringLiteral("3"));
    QCOMPARE(f("lblJakup_Cnt"), QStringLiteral("123"));
    QCOMPARE(f("lblJisi_Cnt"), QStringLiteral("197"));
    QCOMPARE(f("lblProgress"), QStringLiteral("60%"));
    QCOMPARE(end(), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    QCOMPARE(rows(QStringLiteral("SELECT Qty, Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(PressJob)),
             (QList<QVariantList>{{120, 3}}));
}

void TestDayReport::reopenedWithoutResultKeepsJob()
{
    // The final step's job is open; the worker goes to the list and back through
    // 생산작업현황 with no running step chosen: the screen goes on with its job, finished-goods
    // flag and sales-order line included, so the end still books the receipt.
    JobFixture j;
    insertJob(j);
    open(j.result, j.flag);
    enterGood(QStringLiteral("30"));
    m_screen->hide();
    // Opening with an empty key returns the same screen, shown again with the job it held.
    QCOMPARE(frm_S_dayReport::open(RunningJobKey{}), m_screen);
    QVERIFY(m_screen->isVisible());
    QCOMPARE(m_screen->runningJob().key.resultKey, j.result);
    QCOMPARE(m_screen->runningJob().key.finishedFlag, QStringLiteral("완"));
    QCOMPARE(m_screen->runningJob().key.orderNo, QStringLiteral("SO-9001"));
    QCOMPARE(f("lblOk_Cnt"), QStringLiteral("30"));
    QCOMPARE(end(), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    QCOMPARE(rows(QStringLiteral("SELECT ipgo_su FROM P_PRODUCT_IPGO WHERE ipgo_no_sub = '%1'").arg(j.result)),
             (QList<QVariantList>{{30}}));
}

void TestDayReport::workerStartsAndEndsEveryStep()
{
    // The demo plant's order for FG-1003: four steps, nothing started; the last one yields
    // the finished product. The worker starts each step from the step list, counts, names
    // the worker, corrects the start time and ends the job.
    registerWorkOrderScreens();
    const QString order = QStringLiteral("20240311003001");
    auto* list = qobject_cast<frm_S_jakupjisi_list*>(ScreenRegistry::show(QStringLiteral("frm_S_jakupjisi_list")));
    QVERIFY(list);
    list->lvSeq = order;
    list->btnFind_Click();
    // Gives the 1-based row of a step in the list, or 0; it shadows the file's rowOf for the loop
    // below.
    const auto rowOf = [list](const QString& step) {
        const auto& steps = list->rows().rows();
        for (size_t r = 0; r < steps.size(); ++r)
            if (steps[r].stepKey == step)
                return int(r) + 1;
        return 0;
    };
    auto* grid = list->findChild<QTableView*>(QStringLiteral("ss"));
    for (int n = 1; n <= 4; ++n) {
        // Step keys are the order key plus a three-digit number, so n = 1 gives "...001".
        const QString step = order + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        const int row = rowOf(step);
        QVERIFY2(row > 0, qPrintable(step));
        // The grid index is zero-based, hence row - 1; column 2 selects the step.
        grid->setCurrentIndex(grid->model()->index(row - 1, 2));
        list->btnStart_Click();
        m_screen = qobject_cast<frm_S_dayReport*>(ScreenRegistry::screen(QStringLiteral("frm_S_dayReport")));
        QVERIFY(m_screen && m_screen->isVisible());
        QCOMPARE(f("lbl_jakupjisi_num"), step);
        enterGood(QStringLiteral("100"));
        ModalAnswer worker;
        worker.handle(QStringLiteral("frm_S_employee"), [](QWidget* d) {
            auto* view = d->findChild<QTableView*>(QStringLiteral("ss"));
            view->setCurrentIndex(view->model()->index(0, 1));
            ModalAnswer::click(d, QStringLiteral("cmdSave"));
        });
        touch("lblEmployee_name");
        QVERIFY(worker.allAnswered());
        ModalAnswer time;
        time.press(QStringLiteral("frm_S_starttime"),
                   {QStringLiteral("cmdNum1"), QStringLiteral("cmdNum0"), QStringLiteral("cmdNum0"),
                    QStringLiteral("cmdNum0"), QStringLiteral("cmdSave")});
        touch("lblStTime");
        QVERIFY(time.allAnswered());
        QCOMPARE(end(), QStringList{QStringLiteral("저장이 완료되었습니다.")});
        QVERIFY(!m_screen->isVisible());
        QVERIFY(list->isVisible());
        QCOMPARE(list->rows().row(rowOf(step) - 1)->statusText, QStringLiteral("완료"));
        // A minute passes between steps so each step's times differ.
        Clock::advance(60 * 1000);
    }
    // After all four steps the order is ended, there is only one receipt of the finished product
    // with a balance of 100, and all four results carry the 10:00 start, the first listed worker
    // and a lot of date and process.
    QCOMPARE(value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = '%1'").arg(order)),
             QStringLiteral("3"));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_PRODUCT_IPGO WHERE product_code = 'FG-1003'")),
             QStringLiteral("1"));
    QCOMPARE(value(QStringLiteral("SELECT JEGO_SU FROM P_PRODUCT_STORE WHERE PRODUCT_CODE = 'FG-1003' ORDER BY idx DESC")),
             QStringLiteral("100"));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE Prod_no = '%1' AND Stime = '10:00' AND "
                                  "employee_No = 'E1006' AND lot_no = '20240311/' + Process_Code").arg(order)),
             QStringLiteral("4"));
}

void TestDayReport::nightShiftKeepsOneLot()
{
    // Started at 23:10, tickets printed at 23:30 and at 00:10, ended at 00:30: the tickets,
    // the result's lot and the genealogy all carry the lot of the day the job started.
    JobFixture j;
    j.startTime = QStringLiteral("23:10");
    insertJob(j);
    // Tickets go to PDF files, so their barcodes can be read back from PrintOutput::folder().
    Config().PrintOutput = QStringLiteral("PDF");
    Clock::setFixed(QDateTime(QDate(2024, 3, 11), QTime(23, 30)));
    open(j.result, j.flag);
    MessageRecorder messages;
    m_screen->btnGongJung_Last_Click();
    Clock::setFixed(QDateTime(QDate(2024, 3, 12), QTime(0, 10)));
    m_screen->btnGongJung_Last_Click();
    QStringList scanned;
    for (const QString& pdf : PrintedOutput::pdfsIn(PrintOutput::folder()))
        scanned << PrintedOutput::pageBarcodes(pdf);
    const QString lot = QStringLiteral("20240311/5000");
    // Both tickets, including the one printed after midnight on 2024-03-12, scan as the start
    // day's lot with the product appended.
    QCOMPARE(scanned, QStringList(2, lot + QStringLiteral("$FG-1001")));

    Clock::setFixed(QDateTime(QDate(2024, 3, 12), QTime(0, 30)));
    enterGood(QStringLiteral("100"));
    chooseLot(m_screen->CS1(), rowOf(m_screen->CS1(), QStringLiteral("SF-2002")), QStringLiteral("20240310/1000"),
              QStringLiteral("500"));
    QCOMPARE(end(), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    // Genealogy rows are dated on the end day, 2024-03-12, but carry the lot of the start day; the
    // result keeps Sdate 2024-03-11 and Edate 2024-03-12.
    QCOMPARE(rows(QStringLiteral("SELECT DISTINCT out_lot_no, reg_date FROM P_LOT_GENEALOGY WHERE op_seq_sub = '%1'")
                      .arg(j.result)),
             (QList<QVariantList>{{lot, QStringLiteral("2024-03-12")}}));
    QCOMPARE(firstRow(QStringLiteral("SELECT lot_no, Sdate, Edate FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'")
                          .arg(j.result)),
             (QStringList{lot, QStringLiteral("2024-03-11"), QStringLiteral("2024-03-12")}));
}

void TestDayReport::goodQuantityBounds_data()
{
    // A job of 200: what the keypad gave, the notice shown (none: taken), the good quantity
    // stored and shown afterwards.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("good");
    const QString tooLarge = QStringLiteral("양품수량은 0부터 999,999,999까지 입력할 수 있습니다.");
    // Eighteen and thirteen digits exceed 999,999,999 and are refused, so good stays 0.
    QTest::newRow("eighteen nines") << "999999999999999999" << tooLarge << "0";
    QTest::newRow("carton EAN-13") << "8801234567893" << tooLarge << "0";
    // 12,345,670 is within the limit but more than ten times the order of 200, which is 2000, so
    // it is refused too; exactly 2000 is taken.
    QTest::newRow("EAN-8 into a job of 200")
        << "12345670" << QStringLiteral("양품수량 12,345,670은(는)\n지시수량 200의 10배를 넘습니다.\n다시 확인하십시오.") << "0";
    QTest::newRow("ten times the job") << "2000" << QString() << "2000";
}

void TestDayReport::goodQuantityBounds()
{
    QFETCH(QString, typed);
    QFETCH(QString, notice);
    QFETCH(QString, good);
    JobFixture j;
    insertJob(j);
    open(j.result, j.flag);
    ModalAnswer answer;
    answer.type(QStringLiteral("frmKey2"), typed);
    if (!notice.isEmpty())
        answer.press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
    touch("lblOk_Cnt");
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    QCOMPARE(answer.messages(), notice.isEmpty() ? QStringList() : QStringList{notice});
    QCOMPARE(f("lblOk_Cnt"), good);
    QCOMPARE(value(QStringLiteral("SELECT Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(j.result)), good);
    // The sheet needs what the good parts took (the bracket twice), never a wrapped number.
    const clsSpread* cs = m_screen->CS1();
    // The bracket need is 2 × good: 0 after a refusal, or 4000 for 2000.
    QCOMPARE(cs->ValueWithColID(QStringLiteral("투입수량"), rowOf(m_screen->CS1(), QStringLiteral("SF-2002"))),
             QString::number(2 * good.toLongLong()));
}

void TestDayReport::reopenedJobConsumes()
{
    // 20 good parts stored before the screen was opened again: the sheet needs 40 of the
    // bracket, a lot of 30 splits the row, and the job end records 30 and 10.
    JobFixture j;
    // With 20 good parts already stored, the sheet needs 20 × 2 = 40 of the bracket and 20 × 4 =
    // 80 bolts. The lot of 30 splits the row, and the 500 lot covers the remaining 10.
    j.storedGood = 20;
    insertJob(j);
    open(j.result, j.flag);
    clsSpread* cs = m_screen->CS1();
    const int bracket = rowOf(cs, QStringLiteral("SF-2002"));
    QCOMPARE(cs->ValueWithColID(QStringLiteral("투입수량"), bracket), QStringLiteral("40"));
    QCOMPARE(cs->ValueWithColID(QStringLiteral("투입수량"), rowOf(cs, QStringLiteral("RM-3003"))), QStringLiteral("80"));
    chooseLot(cs, bracket, QStringLiteral("20240309/1000"), QStringLiteral("30"));
    m_screen->lsChk_Lot();
    chooseLot(cs, bracket + 1, QStringLiteral("20240310/1000"), QStringLiteral("500"));
    m_screen->lsChk_Lot();
    QCOMPARE(end(), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    QCOMPARE(rows(QStringLiteral("SELECT lot_no, use_qty FROM P_LOT_GENEALOGY WHERE op_seq_sub = '%1' ORDER BY lot_no")
                      .arg(j.result)),
             (QList<QVariantList>{{QStringLiteral("20240309/1000"), 30}, {QStringLiteral("20240310/1000"), 10}}));
}

void TestDayReport::pictures()
{
    // With ROVEZ_SCREENSHOT_DIR set the pictures go there (docs/screens).
    QTemporaryDir temp;
    // The pictures are written to the folder named by the environment variable, or to a temporary
    // folder that disappears afterwards.
    const QDir dir(qEnvironmentVariable("ROVEZ_SCREENSHOT_DIR", temp.path()));
    JobFixture j;
    j.storedBad = 4;
    insertJob(j);
    open(j.result, j.flag);
    enterGood(QStringLiteral("100"));
    m_screen->Timer1_Timer();
    const QImage screen = Screenshot::render(m_screen);
    QVERIFY(screen.save(dir.filePath(QStringLiteral("frm_S_dayReport.png"))));
    // Every touch target is at least a finger wide and high.
    for (const char* name : {"lblOk_Cnt", "lblBad_Cnt", "lblJakupsu", "lblEmployee_name", "lblStTime"}) {
        const QSize size = m_screen->field(QString::fromLatin1(name))->size();
        // A touch field must be at least 60 pixels both wide and high.
        QVERIFY2(size.height() >= 60 && size.width() >= 60, name);
    }
    for (QAbstractButton* b : m_screen->findChildren<QAbstractButton*>())
        QVERIFY2(b->objectName().isEmpty() || b->height() >= 60, qPrintable(b->objectName()));  // unnamed: grid corner

    const RunningJob& job = m_screen->runningJob();
    // The dialogs are built directly from the running job instead of through a touch, so they can
    // be rendered without a blocking modal loop; three digits pressed on the start-time pad show a
    // partly typed time.
    frm_S_employee employee(job.key.resultKey, job.key.processCode, m_screen);
    employee.findChild<QLineEdit*>(QStringLiteral("txtemployee_name"))->setText(QString());
    QVERIFY(Screenshot::render(&employee, m_screen).save(dir.filePath(QStringLiteral("dialog_frm_S_employee.png"))));
    frm_S_starttime start({job.productCode, job.key.resultKey, job.processCode, job.instructionDate}, m_screen);
    start.show();
    for (const char* k : {"cmdNum0", "cmdNum7", "cmdNum3"})
        QTest::mouseClick(start.findChild<QAbstractButton*>(QString::fromLatin1(k)), Qt::LeftButton);
    QVERIFY(Screenshot::render(&start, m_screen).save(dir.filePath(QStringLiteral("dialog_frm_S_starttime.png"))));
    for (QDialog* d : {static_cast<QDialog*>(&employee), static_cast<QDialog*>(&start)}) {
        // Each dialog must fit a 1024×768 screen, and each named button must be at least 60 pixels
        // in both directions.
        QVERIFY(d->width() <= 1024 && d->height() <= 768);
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            QVERIFY2(b->objectName().isEmpty() || (b->height() >= 60 && b->width() >= 60), qPrintable(b->objectName()));
    }
}

QTEST_MAIN(TestDayReport)
#include "tst_dayreport.moc"

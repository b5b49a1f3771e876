// The defect, downtime and lot selection dialogs opened from the result screen of a running
// job, on a real embedded database with the demo plant, driven by touches, keypads and key
// events as a barcode scanner sends them.
#include "app/Style.h"
#include "core/Clock.h"
#include "db/Db.h"
#include "production/ProductionScreens.h"
#include "production/frm_S_badqty.h"
#include "production/frm_S_bigadong2.h"
#include "production/frm_S_dayReport.h"
#include "production/frm_S_lot_select.h"
#include "support/JobFixture.h"
#include "support/ModalAnswer.h"
#include "support/TestSupport.h"
#include "ui/ScreenRegistry.h"
#include "ui/Screenshot.h"
#include "ui/clsSpread.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace TestSql;

namespace {

// The fixed clock each test starts from: the saved defect and downtime rows expect its date as
// Today and its time as Last_Time "104530".
const QDateTime Now(QDate(2024, 3, 11), QTime(10, 45, 30));
const QString Today = QStringLiteral("2024-03-11");
// The demo plant's running press job (SF-2003 on P-01): defect B02 3 stored, Bad_Qty 3.
const QString PressJob = QStringLiteral("20240311005001");
// Object name of the button pressed to answer each frm_MSG_001 notice. The same name is clicked in
// defectTotalsOnOpening and downtimeNeedsWholeWorkerCount to leave the defect and downtime dialogs
// without saving.
const QString Ok = QStringLiteral("Command14");
// The refusal expected in lotScans whenever a scanned lot is not found for the component: a fully
// issued lot, a lot received after Today, an empty lot part, quotes, Hangul and a 10,000-character
// lot all expect this text.
const QString NotFound = QStringLiteral("해당 LOT 가 없습니다.\n다시확인하세요.");

// Finds the spread that drives the window's list named "ss". It matches on the grid rather than
// taking the first clsSpread child, so the list is found even if the window holds other spreads.
clsSpread* spreadOf(QWidget* window)
{
    auto* view = window->findChild<QTableView*>(QStringLiteral("ss"));
    for (clsSpread* s : window->findChildren<clsSpread*>())
        if (s->grid() == view)
            return s;
    // No spread wraps the "ss" view; tap checks for this before using the result.
    return nullptr;
}

// Taps a cell like a finger: one touch, never taken for a double tap with the one before.
void tap(QWidget* window, const QString& id, int row)
{
    // Rows and column IDs are 1-based as clsSpread counts them, while model indexes are 0-based:
    // row 1 in a column whose ColByID is 3 becomes index(0, 2).
    auto* view = window->findChild<QTableView*>(QStringLiteral("ss"));
    const clsSpread* cs = spreadOf(window);
    // On failure QVERIFY returns from tap only. The failure is recorded, but the caller's later
    // steps still run, which is why the dialog actions are wrapped in closing().
    QVERIFY(view && cs && cs->ColByID(id) > 0 && row >= 1);
    const QModelIndex cell = view->model()->index(row - 1, cs->ColByID(id) - 1);
    // Scrolls first so that visualRect lies inside the viewport; a cell below the visible rows
    // would otherwise be clicked outside the list.
    view->scrollTo(cell);
    // Waits the platform's double-click interval plus a 20 ms margin, so that two taps in a row
    // are never merged into a double click. Examples are the B02 and B04 taps at the start of
    // defectsSaved.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    // Clicks the cell's centre in viewport coordinates. In the defect and downtime dialogs, a tap
    // on a quantity or minute cell is followed by a frmKey2 keypad, which the tests answer with
    // answer.type.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

// The first row whose cell `id` reads `text`; 0 when none does.
int rowOf(const clsSpread* cs, const QString& id, const QString& text)
{
    // Compares the cell's text exactly, from row 1 to MaxRows. With duplicates the lowest row
    // wins, and 0 is never a valid row, so tap's row >= 1 check rejects a code that is not listed.
    for (int r = 1; r <= cs->MaxRows(); ++r)
        if (cs->TextWithColID(id, r) == text)
            return r;
    return 0;
}

// Reads a field whether the window shows it as a line edit or as a label. The same helper
// therefore reads the totals in both dialogs.
QString text(QWidget* window, const char* name)
{
    if (auto* l = window->findChild<QLineEdit*>(QString::fromLatin1(name)))
        return l->text();
    return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// A finished product of the tests' own with six direct components: two pressed parts, two
// materials, a bracket needed twice and a finished product taken from the product ledger.
void insertLotPlant()
{
    // FG-9000 is the tests' own finished product; P-100 and P-200 are its pressed parts. The RM,
    // SF-2002 and FG-1002 codes used below come from the demo plant.
    exec(QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, product_name, unit_code, type, use_yn) VALUES "
                        "('FG-9000', '99000-TS100', '시험 조립품', 'EA', '완제품', '1'), "
                        "('P-100', 'P100-A', '시험 프레스품 A', 'EA', '반제품', '1'), "
                        "('P-200', 'P200-B', '시험 프레스품 B', 'EA', '반제품', '1')"));
    // BOM-9000 heads the tree, and each child points to it through high_bom_code. SF-2002 has
    // usage 2, so in scannedLotSplitsRow good 100 plus defect 4 needs (100 + 4) × 2 = 208 of it.
    exec(QStringLiteral("INSERT INTO B_BOM (bom_code, high_bom_code, product_code, usage) VALUES "
                        "('BOM-9000', '', 'FG-9000', 1), ('BOM-9001', 'BOM-9000', 'P-100', 1), "
                        "('BOM-9002', 'BOM-9000', 'P-200', 1), ('BOM-9003', 'BOM-9000', 'RM-3001', 1), "
                        "('BOM-9004', 'BOM-9000', 'RM-3002', 1), ('BOM-9005', 'BOM-9000', 'SF-2002', 2), "
                        "('BOM-9006', 'BOM-9000', 'FG-1002', 1)"));
    // The P-100 lot 20130510/1000 (300 received, none issued) is the one named by the move ticket
    // in lotScans. The SF-2002 lot of 150 is the first lot scanned in scannedLotSplitsRow.
    exec(QStringLiteral("INSERT INTO S_PRODUCT_STORE (product_code, lot_no, ipgo_su, culgo_su, reg_date) VALUES "
                        "('P-100', '20130510/1000', 300, 0, '2013-05-10'), "
                        "('SF-2002', '20240310/1000', 150, 0, '2024-03-10')"));
    // FG-1002 stock is kept in the product ledger P_PRODUCT_STORE rather than in S_PRODUCT_STORE.
    // Its JEGO_SU of 40 is the stock lotScans expects when FG-LOT-1 is scanned.
    exec(QStringLiteral("INSERT INTO P_PRODUCT_STORE (IPGO_NO, PRODUCT_CODE, IPGO_SU, JEGO_SU, REG_DATE, lot_no) VALUES "
                        "('X', 'FG-1002', 40, 40, '2024-03-10', 'FG-LOT-1')"));
}

// Types `text` key by key into `widget`, as a keyboard or a scanner does (Hangul included).
void typeKeys(QWidget* widget, const QString& text)
{
    // Printable ASCII from 0x20 to 0x7e goes through keyClick as real key codes. Other characters
    // are sent as Key_unknown carrying their text, so that the widget still receives them. For
    // "'Neil 확인", the apostrophe, letters and blank go through keyClick, and 확 and 인 go through
    // sendKeyEvent.
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The action, after which the dialog is closed if it is still open (also when a check in
// the action failed), so that a failure never leaves the test waiting on a modal window.
std::function<void(QWidget*)> closing(std::function<void(QWidget*)> action)
{
    // The action is moved into the returned closure, so the closure stays valid after the caller's
    // std::function is gone.
    return [action = std::move(action)](QWidget* d) {
        action(d);
        // qobject_cast yields null for a window that is not a QDialog, so only a dialog still
        // showing is rejected. A dialog that the action already saved and closed is left as it is.
        if (auto* dialog = qobject_cast<QDialog*>(d); dialog && dialog->isVisible())
            dialog->reject();
    };
}

} // namespace

// Each test function, and each data row, runs on a fresh demo-plant database with a fixed clock.
// The result screen it opens is reached through m_screen.
class TestEntryDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defectsSaved();
    void defectTotalsOnOpening_data();
    void defectTotalsOnOpening();
    void defectsWithoutCodes();
    void failedDefectSaveKeepsDialog();
    void untouchedDefectsKept();
    void downtimeSaved();
    void downtimeNeedsWholeWorkerCount();
    void lotList_data();
    void lotList();
    void lotScans_data();
    void lotScans();
    void scannedLotSplitsRow();
    void lotInUse();
    void lotInUseWhateverTheCase_data();
    void lotInUseWhateverTheCase();
    void pictures();

private:
    frm_S_dayReport* open(const QString& result);
    void touch(const char* name);
    void enterGood(const QString& typed);
    // Opens the lot selection on the sheet row `row` (0: the first row of `component` still
    // without a lot), runs `action` on it, answers `notices` notices and closes the dialog
    // when the action left it open.
    void onLotDialog(const QString& component, const std::function<void(QWidget*)>& action, ModalAnswer& answer,
                     int notices = 0, int row = 0);

    // Created anew in init and released in cleanup, so no test sees another test's rows.
    std::unique_ptr<EmbeddedTestDb> m_db;
    // Set by open(); cleared in cleanup before the screen registry is emptied.
    frm_S_dayReport* m_screen = nullptr;
};

// Applied once for the whole run. Every dialog, including the button and column sizes measured in
// pictures, is therefore laid out with the terminal style.
void TestEntryDialogs::initTestCase()
{
    applyTerminalStyle(*qApp);
}

// Runs before each test function and each data row: fixed clock, a fresh DemoPlant database, then
// the production screens registered for frm_S_dayReport::open.
void TestEntryDialogs::init()
{
    Clock::setFixed(Now);
    m_db = std::make_unique<EmbeddedTestDb>(EmbeddedTestDb::Content::DemoPlant);
    QVERIFY(m_db->ok());
    registerProductionScreens();
}

// Undoes init in reverse order. The screen pointer is dropped before ScreenRegistry::clear() so
// that no later step uses it.
void TestEntryDialogs::cleanup()
{
    m_screen = nullptr;
    ScreenRegistry::clear();
    m_db.reset();
    Clock::reset();
}

// Only the result key is filled in the key. Waiting until the window is exposed ensures that the
// clicks and touches which follow reach a shown window.
frm_S_dayReport* TestEntryDialogs::open(const QString& result)
{
    RunningJobKey key;
    key.resultKey = result;
    m_screen = frm_S_dayReport::open(key);
    QTest::qWaitForWindowExposed(m_screen);
    return m_screen;
}

void TestEntryDialogs::touch(const char* name)
{
    QTest::mouseClick(m_screen->field(QString::fromLatin1(name)), Qt::LeftButton);
}

// The keypad answer is registered before the touch because the keypad opens while lblOk_Cnt is
// being clicked. allAnswered then confirms that the typed value was used. For example,
// enterGood("10") in lotList sets a good quantity of 10.
void TestEntryDialogs::enterGood(const QString& typed)
{
    ModalAnswer answer;
    answer.type(QStringLiteral("frmKey2"), typed);
    touch("lblOk_Cnt");
    QVERIFY2(answer.allAnswered(), qPrintable(answer.error()));
}

void TestEntryDialogs::onLotDialog(const QString& component, const std::function<void(QWidget*)>& action,
                                   ModalAnswer& answer, int notices, int row)
{
    clsSpread* cs = m_screen->CS1();
    // The loop stops at the first row of the component whose LOT NO still reads "0". After a
    // split, as in lotInUse, a second call therefore lands on the new row that still needs a lot.
    if (row == 0)
        for (int r = 1; r <= cs->MaxRows() && row == 0; ++r)
            if (cs->TextWithColID(QStringLiteral("제품코드"), r) == component
                && cs->TextWithColID(QStringLiteral("LOT NO"), r) == QLatin1String("0"))
                row = r;
    QVERIFY2(row > 0, qPrintable(component));
    // The handler and the notice answers are registered before the tap, because the lot dialog
    // opens as a modal window during the tap.
    answer.handle(QStringLiteral("frm_S_lot_select"), closing(action));
    for (int i = 0; i < notices; ++i)
        answer.press(QStringLiteral("frm_MSG_001"), {Ok});
    tap(m_screen, QStringLiteral("LOT NO"), row);
    // The result of wait() is not checked here. Callers check it themselves with allAnswered() or
    // with a second wait().
    answer.wait();
}

// ---- defects ----------------------------------------------------------------------------------

void TestEntryDialogs::defectsSaved()
{
    open(PressJob);
    // The demo job stores B02 with 3, so the screen starts at 3.
    QCOMPARE(m_screen->field(QStringLiteral("lblBad_Cnt"))->text(), QStringLiteral("3"));
    QStringList totals;
    ModalAnswer answer;
    // The handler runs while frm_S_badqty is open: it reads both totals, sets B02 and B04, types a
    // remark and saves.
    answer.handle(QStringLiteral("frm_S_badqty"), closing([&](QWidget* d) {
        totals << text(d, "txtBad_Total_cnt") << text(d, "txtBad_cnt");
        // The two sums and the list are named by the captions the worker reads.
        QCOMPARE((QStringList{d->findChild<QWidget*>(QStringLiteral("txtBad_Total_cnt"))->accessibleName(),
                              d->findChild<QWidget*>(QStringLiteral("txtBad_cnt"))->accessibleName(),
                              d->findChild<QWidget*>(QStringLiteral("ss"))->accessibleName()}),
                 (QStringList{"입력 불량", "미입력 불량", "불량 코드"}));
        clsSpread* cs = spreadOf(d);
        // B02 is listed with its stored 3; the tap opens a keypad, which the first answer.type
        // below answers.
        tap(d, QStringLiteral("수량"), rowOf(cs, QStringLiteral("공정불량코드"), QStringLiteral("B02")));  // 3 → 5
        tap(d, QStringLiteral("수량"), rowOf(cs, QStringLiteral("공정불량코드"), QStringLiteral("B04")));  // none → 2
        // The remark is typed in its cell.
        const int b04 = rowOf(cs, QStringLiteral("공정불량코드"), QStringLiteral("B04"));
        tap(d, QStringLiteral("비고"), b04);
        auto* view = d->findChild<QTableView*>(QStringLiteral("ss"));
        // A printable key on the view starts editing the cell. The "O" becomes the first character
        // of the remark, and the rest is typed into the editor that opens.
        QTest::keyClicks(view, QStringLiteral("O"));
        auto* editor = view->findChild<QLineEdit*>();
        QVERIFY(editor);
        // The apostrophe and the Hangul check that a quote and non-ASCII text reach P_BADQTY
        // intact, as the row expected below shows.
        typeKeys(editor, QStringLiteral("'Neil 확인"));
        QTest::keyClick(editor, Qt::Key_Return);
        // QTRY_COMPARE waits until Return has committed the editor's text to the spread, so the
        // save does not run before the value is in place.
        QTRY_COMPARE(cs->TextWithColID(QStringLiteral("비고"), b04), QStringLiteral("O'Neil 확인"));
        ModalAnswer::click(d, QStringLiteral("cmdSave"));
    }));
    // The keypad answers are used in order: 5 for the B02 tap, then 2 for the B04 tap.
    answer.type(QStringLiteral("frmKey2"), QStringLiteral("5"));
    answer.type(QStringLiteral("frmKey2"), QStringLiteral("2"));
    touch("lblBad_Cnt");
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    // On opening, 입력 불량 is 3 from the stored B02, and 미입력 불량 is 0 because the screen's 3 equals
    // the sum of the codes.
    QCOMPARE(totals, (QStringList{QStringLiteral("3"), QStringLiteral("0")}));

    // B02 updated with its remark kept, B04 inserted with the machine, B01 and B03 left at 0
    // stored nothing.
    QCOMPARE(rows(QStringLiteral("SELECT ProcessBad_code, Bad_Qty, Bigo, Op_seq, Process_Code, EquipMent_Code, "
                                 "Product_code, Last_Date, Last_Time FROM P_BADQTY WHERE Op_seq_sub = '%1' "
                                 "ORDER BY ProcessBad_code").arg(PressJob)),
             (QList<QVariantList>{
                 {QStringLiteral("B02"), 5, QStringLiteral("금형 버 확인 필요"), QStringLiteral("20240311005"),
                  QStringLiteral("1000"), QStringLiteral("P-01"), QStringLiteral("SF-2003"), Today, QStringLiteral("104530")},
                 {QStringLiteral("B04"), 2, QStringLiteral("O'Neil 확인"), QStringLiteral("20240311005"),
                  QStringLiteral("1000"), QStringLiteral("P-01"), QStringLiteral("SF-2003"), Today, QStringLiteral("104530")}}));
    // 5 + 2 on the screen and on the production result; produced recounted, good derived.
    QCOMPARE(value(QStringLiteral("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_seq_sub = '%1'").arg(PressJob)),
             QStringLiteral("7"));
    // The screen takes the new total 5 + 2 = 7 as soon as the dialog closes, without a reload.
    QCOMPARE(m_screen->field(QStringLiteral("lblBad_Cnt"))->text(), QStringLiteral("7"));
    QCOMPARE(m_screen->field(QStringLiteral("lblJakup_Cnt"))->text(), QStringLiteral("7"));
    QVERIFY(m_screen->derivesGood());

    // Reopened: 7 entered, nothing left over; B02 set to 0 is deleted.
    ModalAnswer again;
    // The second round sets B02 to 0. The expected rows show that the 0 deletes B02's stored row.
    again.handle(QStringLiteral("frm_S_badqty"), closing([&](QWidget* d) {
        totals = QStringList{text(d, "txtBad_Total_cnt"), text(d, "txtBad_cnt")};
        tap(d, QStringLiteral("수량"), rowOf(spreadOf(d), QStringLiteral("공정불량코드"), QStringLiteral("B02")));
        ModalAnswer::click(d, QStringLiteral("cmdSave"));
    }));
    again.type(QStringLiteral("frmKey2"), QStringLiteral("0"));
    touch("lblBad_Cnt");
    QVERIFY2(again.wait(), qPrintable(again.error()));
    // On reopening, 입력 불량 reads the stored 7, and 미입력 불량 reads 0 because the screen count matches.
    QCOMPARE(totals, (QStringList{QStringLiteral("7"), QStringLiteral("0")}));
    QCOMPARE(rows(QStringLiteral("SELECT ProcessBad_code, Bad_Qty FROM P_BADQTY WHERE Op_seq_sub = '%1'").arg(PressJob)),
             (QList<QVariantList>{{QStringLiteral("B04"), 2}}));
    // Only B04's 2 remains, and the production result is rewritten to that sum.
    QCOMPARE(value(QStringLiteral("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_seq_sub = '%1'").arg(PressJob)),
             QStringLiteral("2"));
    QCOMPARE(m_screen->field(QStringLiteral("lblBad_Cnt"))->text(), QStringLiteral("2"));
}

// 미입력 불량 is the result's Bad_Qty minus the sum of the stored codes. In the first row, 0 − (3 + 1)
// = −4; in the last, 6 − 2 = 4. It is red only in the row where it is negative.
void TestEntryDialogs::defectTotalsOnOpening_data()
{
    QTest::addColumn<int>("storedBad");          // Bad_Qty of the production result
    QTest::addColumn<QStringList>("storedRows");  // code=quantity
    QTest::addColumn<QStringList>("totals");      // 입력 불량, 미입력 불량
    QTest::addColumn<bool>("red");
    QTest::newRow("codes hold more than the screen counts")
        << 0 << QStringList{"B04=3", "B10=1"} << QStringList{"4", "-4"} << true;
    QTest::newRow("codes and count agree") << 4 << QStringList{"B04=3", "B10=1"} << QStringList{"4", "0"} << false;
    QTest::newRow("defects not yet by code") << 6 << QStringList{"B09=2"} << QStringList{"2", "4"} << false;
}

void TestEntryDialogs::defectTotalsOnOpening()
{
    QFETCH(int, storedBad);
    QFETCH(QStringList, storedRows);
    QFETCH(QStringList, totals);
    QFETCH(bool, red);
    // The inspection process of the default fixture lists three codes, so listed must be 3
    // whatever the rows hold.
    JobFixture j;  // the inspection process 5000: B04, B09, B10
    j.storedBad = storedBad;
    insertJob(j);
    // Op_seq is the first 11 characters of the result key, the same relation as 20240311005 and
    // 20240311005001 in defectsSaved. Each "code=quantity" entry is split at "=", so "B04=3"
    // stores B04 with 3.
    for (const QString& r : storedRows)
        exec(QStringLiteral("INSERT INTO P_BADQTY (Op_seq, Op_seq_sub, ProcessBad_code, Bad_Qty) VALUES ('%1', '%2', '%3', %4)")
                 .arg(j.result.left(11), j.result, r.section(QLatin1Char('='), 0, 0), r.section(QLatin1Char('='), 1, 1)));
    open(j.result);
    QStringList shown;
    QColor colour;
    int listed = 0;
    ModalAnswer answer;
    answer.handle(QStringLiteral("frm_S_badqty"), closing([&](QWidget* d) {
        shown << text(d, "txtBad_Total_cnt") << text(d, "txtBad_cnt");
        // The text colour of 미입력 불량 is compared with pure red or black, so a differently tinted
        // red fails the test.
        colour = d->findChild<QLineEdit*>(QStringLiteral("txtBad_cnt"))->palette().color(QPalette::Text);
        listed = spreadOf(d)->MaxRows();
        // The dialog is left with Command14 rather than cmdSave, so the last checks show that
        // merely opening it changes neither the screen nor the stored total.
        ModalAnswer::click(d, QStringLiteral("Command14"));
    }));
    touch("lblBad_Cnt");
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    QCOMPARE(shown, totals);
    QCOMPARE(colour, red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    QCOMPARE(listed, 3);
    // Closed without saving: the counts stay.
    QCOMPARE(m_screen->field(QStringLiteral("lblBad_Cnt"))->text(), QString::number(storedBad));
    QCOMPARE(value(QStringLiteral("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_seq_sub = '%1'").arg(j.result)),
             QString::number(storedBad));
}

void TestEntryDialogs::defectsWithoutCodes()
{
    // A packing process without assigned defect codes: an empty list; saving writes the total
    // 0 for no production result (nothing changes) and the screen's count becomes 0.
    exec(QStringLiteral("INSERT INTO B_PROCESS (process_code, process_name) VALUES ('6000', '포장')"));
    JobFixture j;
    j.process = QStringLiteral("6000");
    j.storedBad = 3;
    insertJob(j);
    open(j.result);
    int listed = -1;
    ModalAnswer answer;
    answer.handle(QStringLiteral("frm_S_badqty"), closing([&](QWidget* d) {
        listed = spreadOf(d)->MaxRows();
        ModalAnswer::click(d, QStringLiteral("cmdSave"));
    }));
    touch("lblBad_Cnt");
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    // No codes are listed, yet the save still closes the dialog. The screen drops to 0 while
    // P_SANGSAN_MASTER keeps the 3 stored by the fixture.
    QCOMPARE(listed, 0);
    QCOMPARE(m_screen->field(QStringLiteral("lblBad_Cnt"))->text(), QStringLiteral("0"));
    QCOMPARE(value(QStringLiteral("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_seq_sub = '%1'").arg(j.result)),
             QStringLiteral("3"));
}

void TestEntryDialogs::failedDefectSaveKeepsDialog()
{
    // The insert of B04 fails after B02's update: nothing of the batch stays, the dialog
    // keeps its values, and once the table takes rows again the same entry is saved.
    QSqlQuery trigger(QSqlDatabase::database(DbConnection().qtConnectionName()));
    // The trigger is created on the connection the application uses, so that the dialog's own
    // inserts into P_BADQTY abort with the given message while updates still pass.
    QVERIFY2(trigger.exec(QStringLiteral("CREATE TRIGGER defects_closed BEFORE INSERT ON P_BADQTY "
                                         "BEGIN SELECT RAISE(ABORT, 'defect table closed'); END")),
             qPrintable(trigger.lastError().text()));
    open(PressJob);
    // Records the message boxes shown while it lives. The database error text is read from them
    // after the failed save.
    MessageRecorder boxes;
    bool stillOpen = false;
    QString keptB02;
    ModalAnswer answer;
    answer.handle(QStringLiteral("frm_S_badqty"), closing([&](QWidget* d) {
        clsSpread* cs = spreadOf(d);
        const int b02 = rowOf(cs, QStringLiteral("공정불량코드"), QStringLiteral("B02"));
        // B02 is set to 6 and B04 to 1, in the order of the keypad answers below. The B04 insert
        // is the statement that the trigger aborts.
        tap(d, QStringLiteral("수량"), b02);
        tap(d, QStringLiteral("수량"), rowOf(cs, QStringLiteral("공정불량코드"), QStringLiteral("B04")));
        ModalAnswer::click(d, QStringLiteral("cmdSave"));
        // Captured after the failed save and before the trigger is dropped: the dialog must still
        // be open and still show 6 for B02.
        stillOpen = d->isVisible();
        keptB02 = cs->TextWithColID(QStringLiteral("수량"), b02);
        QSqlQuery(QSqlDatabase::database(DbConnection().qtConnectionName())).exec(QStringLiteral("DROP TRIGGER defects_closed"));
        // The same entry is saved again without re-entering anything. With the trigger gone it
        // succeeds, giving 6 + 1 = 7.
        ModalAnswer::click(d, QStringLiteral("cmdSave"));
    }));
    answer.type(QStringLiteral("frmKey2"), QStringLiteral("6"));
    answer.type(QStringLiteral("frmKey2"), QStringLiteral("1"));
    // The single Ok answers the save-failure notice. The successful second save must show no
    // notice, which the messages() check confirms.
    answer.press(QStringLiteral("frm_MSG_001"), {Ok});
    touch("lblBad_Cnt");
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    QVERIFY(stillOpen);
    QCOMPARE(keptB02, QStringLiteral("6"));
    QCOMPARE(answer.messages(), QStringList{QStringLiteral("저장 실패")});
    // The trigger's own message must appear in a message box, not only the short failure notice.
    QVERIFY(boxes.texts().join(QLatin1Char('\n')).contains(QStringLiteral("defect table closed")));
    QCOMPARE(value(QStringLiteral("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_seq_sub = '%1'").arg(PressJob)),
             QStringLiteral("7"));
    QCOMPARE(m_screen->field(QStringLiteral("lblBad_Cnt"))->text(), QStringLiteral("7"));
}

// ---- downtime ---------------------------------------------------------------------------------

void TestEntryDialogs::untouchedDefectsKept()
{
    // B01 holds 2.5 (entered by the office) beside the job's B02 3. Only B04 is entered: the
    // codes the worker did not touch keep their stored rows, decimals included.
    exec(QStringLiteral("INSERT INTO P_BADQTY (Op_seq, Op_seq_sub, ProcessBad_code, Bad_Qty, Process_Code, Bigo, "
                        "Last_Date, Last_Time) VALUES ('20240311005', '%1', 'B01', 2.5, '1000', '사무실', '2024-03-10', "
                        "'170000')").arg(PressJob));
    // The result total is set to 5.5 = 2.5 + 3, so on opening the dialog shows 5.5 as 입력 불량.
    exec(QStringLiteral("UPDATE P_SANGSAN_MASTER SET Bad_Qty = 5.5 WHERE Op_seq_sub = '%1'").arg(PressJob));
    const QString stored = QStringLiteral("SELECT ProcessBad_code, Bad_Qty, Bigo, Last_Time FROM P_BADQTY "
                                          "WHERE Op_seq_sub = '%1' AND ProcessBad_code <> 'B04' ORDER BY ProcessBad_code")
                               .arg(PressJob);
    // B01 and B02 are read before the save. The later comparison with the same query proves that
    // neither quantity, remark nor Last_Time was rewritten.
    const QList<QVariantList> before = rows(stored);
    open(PressJob);
    QString entered;
    ModalAnswer answer;
    answer.handle(QStringLiteral("frm_S_badqty"), closing([&](QWidget* d) {
        entered = text(d, "txtBad_Total_cnt");
        tap(d, QStringLiteral("수량"), rowOf(spreadOf(d), QStringLiteral("공정불량코드"), QStringLiteral("B04")));
        ModalAnswer::click(d, QStringLiteral("cmdSave"));
    }));
    answer.type(QStringLiteral("frmKey2"), QStringLiteral("2"));
    touch("lblBad_Cnt");
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    QCOMPARE(entered, QStringLiteral("5.5"));
    QCOMPARE(rows(stored), before);
    QCOMPARE(value(QStringLiteral("SELECT Bad_Qty FROM P_BADQTY WHERE Op_seq_sub = '%1' AND ProcessBad_code = 'B04'")
                       .arg(PressJob)),
             QStringLiteral("2"));
    // 2.5 + 3 + 2 = 7.5: the untouched decimals still count in the new total.
    QCOMPARE(value(QStringLiteral("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_seq_sub = '%1'").arg(PressJob)),
             QStringLiteral("7.5"));
    QCOMPARE(m_screen->field(QStringLiteral("lblBad_Cnt"))->text(), QStringLiteral("7.5"));
}

void TestEntryDialogs::downtimeSaved()
{
    // No job loaded: the target does nothing.
    open(QStringLiteral("20240311002001"));
    auto* target = m_screen->findChild<QPushButton*>(QStringLiteral("btnBigadong"));
    QVERIFY(target && !target->isEnabled());

    JobFixture j;
    j.workers = QStringLiteral("2");
    insertJob(j);
    // An earlier downtime row: D03 with 15 minutes, one worker and no machine.
    exec(QStringLiteral("INSERT INTO P_BIGADONG (Op_seq, Op_seq_sub, bigadong_code, employee_su, Min) "
                        "VALUES ('%1', '%2', 'D03', 1, 15)").arg(j.result.left(11), j.result));
    open(j.result);
    QVERIFY(target->isEnabled());
    int listed = 0;
    ModalAnswer answer;
    answer.handle(QStringLiteral("frm_S_bigadong2"), closing([&](QWidget* d) {
        clsSpread* cs = spreadOf(d);
        listed = cs->MaxRows();
        // The three keypads are answered in tap order: 10 for D01, 20 for D03, and "1O" for D05
        // through the custom handler.
        tap(d, QStringLiteral("분"), rowOf(cs, QStringLiteral("비가동코드"), QStringLiteral("D01")));  // none → 10
        tap(d, QStringLiteral("분"), rowOf(cs, QStringLiteral("비가동코드"), QStringLiteral("D03")));  // 15 → 20
        tap(d, QStringLiteral("분"), rowOf(cs, QStringLiteral("비가동코드"), QStringLiteral("D05")));  // not a number
        ModalAnswer::click(d, QStringLiteral("cmdSave"));
    }));
    answer.type(QStringLiteral("frmKey2"), QStringLiteral("10"));
    answer.type(QStringLiteral("frmKey2"), QStringLiteral("20"));
    answer.handle(QStringLiteral("frmKey2"), [](QWidget* pad) {
        // The letter O after the 1 makes the value not a number, which the dialog refuses with the
        // notice answered below.
        pad->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("1O"));  // letter O
        ModalAnswer::click(pad, QStringLiteral("Command13"));
    });
    answer.press(QStringLiteral("frm_MSG_001"), {Ok});
    QTest::mouseClick(target, Qt::LeftButton);
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    QCOMPARE(listed, 7);
    QCOMPARE(answer.messages(), QStringList{QStringLiteral("비가동시간(분)은 숫자로 입력하십시오.")});
    // Both saved rows take employee_su 2 from the job's workers; D03's stored 1 is replaced. D05,
    // refused as not a number, is not stored. The machine is written only for the new D01 row.
    QCOMPARE(rows(QStringLiteral("SELECT bigadong_code, Min, employee_su, EquipMent_Code, Bigo, Biga_date, Op_seq, "
                                 "Last_Time FROM P_BIGADONG WHERE Op_seq_sub = '%1' ORDER BY bigadong_code").arg(j.result)),
             (QList<QVariantList>{
                 {QStringLiteral("D01"), 10, 2, QStringLiteral("I-01"), QString(), Today, j.result.left(11),
                  QStringLiteral("104530")},
                 // The downtime row saved before the machine was known has a NULL machine.
                 {QStringLiteral("D03"), 20, 2, QVariant(), QString(), Today, j.result.left(11), QStringLiteral("104530")}}));

    // 15 → 0 deletes; the rows left at 0 delete nothing; every code at 0 saves only deletes.
    for (const QString code : {QStringLiteral("D03"), QStringLiteral("D01")}) {
        ModalAnswer zero;
        zero.handle(QStringLiteral("frm_S_bigadong2"), closing([&](QWidget* d) {
            tap(d, QStringLiteral("분"), rowOf(spreadOf(d), QStringLiteral("비가동코드"), code));
            ModalAnswer::click(d, QStringLiteral("cmdSave"));
        }));
        zero.type(QStringLiteral("frmKey2"), QStringLiteral("0"));
        QTest::mouseClick(target, Qt::LeftButton);
        QVERIFY2(zero.wait(), qPrintable(zero.error()));
    }
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_BIGADONG WHERE Op_seq_sub = '%1'").arg(j.result)),
             QStringLiteral("0"));
    // All codes are now 0: saving must still close the dialog even though nothing is written.
    bool closed = false;
    ModalAnswer nothing;
    nothing.handle(QStringLiteral("frm_S_bigadong2"), closing([&](QWidget* d) {
        ModalAnswer::click(d, QStringLiteral("cmdSave"));
        closed = !d->isVisible();
    }));
    QTest::mouseClick(target, Qt::LeftButton);
    QVERIFY2(nothing.wait(), qPrintable(nothing.error()));
    QVERIFY(closed);
    // The demo job's downtime is untouched throughout.
    QCOMPARE(value(QStringLiteral("SELECT Min FROM P_BIGADONG WHERE Op_seq_sub = '%1'").arg(PressJob)), QStringLiteral("10"));
}

void TestEntryDialogs::downtimeNeedsWholeWorkerCount()
{
    JobFixture j;
    // A fractional worker count; saving downtime must be refused while it stands.
    j.workers = QStringLiteral("1.5");
    insertJob(j);
    open(j.result);
    bool stillOpen = false;
    ModalAnswer answer;
    answer.handle(QStringLiteral("frm_S_bigadong2"), closing([&](QWidget* d) {
        tap(d, QStringLiteral("분"), 1);
        ModalAnswer::click(d, QStringLiteral("cmdSave"));
        stillOpen = d->isVisible();
        // Command14 closes the dialog after the refused save, so the handler ends with nothing
        // saved.
        ModalAnswer::click(d, QStringLiteral("Command14"));
    }));
    answer.type(QStringLiteral("frmKey2"), QStringLiteral("5"));
    answer.press(QStringLiteral("frm_MSG_001"), {Ok});
    QTest::mouseClick(m_screen->findChild<QPushButton*>(QStringLiteral("btnBigadong")), Qt::LeftButton);
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    QVERIFY(stillOpen);
    QCOMPARE(answer.messages(), QStringList{QStringLiteral("작업인원이 숫자가 아닙니다.")});
    // The refused save wrote no downtime row.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_BIGADONG WHERE Op_seq_sub = '%1'").arg(j.result)),
             QStringLiteral("0"));
}

// ---- lots -------------------------------------------------------------------------------------

void TestEntryDialogs::lotList_data()
{
    // The component whose row the lot dialog opens for.
    QTest::addColumn<QString>("component");
    // Stock values are compared with the thousands separators removed, so "2,845.50" in the list
    // matches "2845.50".
    QTest::addColumn<QStringList>("listed");  // lot=stock
    QTest::newRow("received tomorrow not listed") << "RM-3001"
        << QStringList{"20240309-M3001-01=2845.50", "20240310-M3001-02=3000.00"};
    QTest::newRow("fully issued not listed") << "RM-3002" << QStringList{"20240310-M3002-02=1500.00"};
    // An empty list is expected for FG-1002, although FG-LOT-1 is in the product ledger and
    // lotScans accepts a scan of it.
    QTest::newRow("finished goods: the lot ledger only") << "FG-1002" << QStringList{};
}

void TestEntryDialogs::lotList()
{
    QFETCH(QString, component);
    QFETCH(QStringList, listed);
    insertLotPlant();
    JobFixture j;
    j.product = QStringLiteral("FG-9000");
    insertJob(j);
    open(j.result);
    // A good quantity is entered before any lot dialog opens, as in every lot test.
    enterGood(QStringLiteral("10"));
    QStringList shown;
    ModalAnswer answer;
    onLotDialog(component, [&](QWidget* d) {
        clsSpread* cs = spreadOf(d);
        // Opened for the touched row: its component, no lot yet, the running job's product.
        const auto* dialog = qobject_cast<frm_S_lot_select*>(d);
        QVERIFY(dialog);
        QCOMPARE(dialog->request().componentCode, component);
        QCOMPARE(dialog->request().jobProduct, QStringLiteral("FG-9000"));
        QCOMPARE(dialog->request().rowLot, QStringLiteral("0"));
        QCOMPARE(dialog->request().resultKey, j.result);
        // btn_Query fills the list; the rows read after it are the lots offered for the component.
        ModalAnswer::click(d, QStringLiteral("btn_Query"));
        for (int r = 1; r <= cs->MaxRows(); ++r)
            shown << cs->TextWithColID(QStringLiteral("LOT NO"), r) + QLatin1Char('=')
                         + cs->TextWithColID(QStringLiteral("수량"), r).remove(QLatin1Char(','));
    }, answer);
    QVERIFY2(answer.allAnswered(), qPrintable(answer.error()));
    QCOMPARE(shown, listed);
}

void TestEntryDialogs::lotScans_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("scanned");   // typed key by key, then Enter
    QTest::addColumn<QString>("arrange");   // a statement run first, or empty
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<QString>("lot");       // written into the row; empty: the row keeps "0"
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("boxAfter");  // the barcode box after a refusal

    // A move ticket: the lot and the product code separated by "$", wrapped in stars.
    const QString ticket = QStringLiteral("*20130510/1000$P-100*");
    const QString wrongProduct = QStringLiteral("해당제품의 LOT가 아닙니다.\n다시확인하세요.");
    QTest::newRow("move ticket of the component") << "P-100" << ticket << "" << QStringList{} << "20130510/1000"
                                                  << "300" << "";
    // The lot number also exists for P-200, but the ticket names P-100, so the scan is refused as
    // a lot of the wrong product, and the barcode box keeps the ticket.
    QTest::newRow("ticket of another product, lot known for the component")
        << "P-200" << ticket
        << "INSERT INTO S_PRODUCT_STORE (product_code, lot_no, ipgo_su, culgo_su, reg_date) "
           "VALUES ('P-200', '20130510/1000', 20, 0, '2013-05-10')"
        << QStringList{wrongProduct} << "" << "" << ticket;
    // The same ticket without a P-200 lot of that number is refused as not found, and the box is
    // cleared.
    QTest::newRow("ticket of another product, lot unknown") << "P-200" << ticket << "" << QStringList{NotFound} << ""
                                                            << "" << "";
    QTest::newRow("material label") << "RM-3001" << "20240310-M3001-02$RM-3001" << "" << QStringList{}
                                    << "20240310-M3001-02" << "3000" << "";
    QTest::newRow("fully issued lot") << "RM-3002" << "20240309-M3002-01$RM-3002" << "" << QStringList{NotFound} << ""
                                      << "" << "";
    QTest::newRow("lot received tomorrow") << "RM-3001" << "20240312-M3001-03$RM-3001" << "" << QStringList{NotFound}
                                           << "" << "" << "";
    QTest::newRow("finished goods from the product ledger") << "FG-1002" << "FG-LOT-1$FG-1002" << ""
                                                            << QStringList{} << "FG-LOT-1" << "40" << "";
    // Stars and a product code but no lot text between them: refused as not found.
    QTest::newRow("empty lot part") << "P-100" << "*$P-100*" << "" << QStringList{NotFound} << "" << "" << "";
    QTest::newRow("no $") << "P-100" << "*20130510/1000*" << ""
                          << QStringList{QStringLiteral("LOT 바코드가 아닙니다.\n다시확인하세요.")} << "" << "" << "";
    // Stars alone ask for a barcode, and the box keeps "**".
    QTest::newRow("stars only") << "P-100" << "**" << "" << QStringList{QStringLiteral("바코드를 입력하세요.")} << ""
                                << "" << "**";
    QTest::newRow("quotes") << "P-100" << "2013'05'10/1000$P-100" << "" << QStringList{NotFound} << "" << "" << "";
    QTest::newRow("Hangul") << "P-100" << "로트/1000$P-100" << "" << QStringList{NotFound} << "" << "" << "";
    // 10,000 digits before "$P-100" must be refused as not found without any statement failing.
    QTest::newRow("10,000 characters") << "P-100" << QString(10000, QLatin1Char('7')) + QStringLiteral("$P-100") << ""
                                       << QStringList{NotFound} << "" << "" << "";
}

void TestEntryDialogs::lotScans()
{
    QFETCH(QString, component);
    QFETCH(QString, scanned);
    QFETCH(QString, arrange);
    QFETCH(QStringList, notices);
    QFETCH(QString, lot);
    QFETCH(QString, stock);
    QFETCH(QString, boxAfter);
    insertLotPlant();
    if (!arrange.isEmpty())
        exec(arrange);
    JobFixture j;
    j.product = QStringLiteral("FG-9000");
    insertJob(j);
    open(j.result);
    // Good 1000 gives every component row a need larger than any listed lot.
    enterGood(QStringLiteral("1000"));
    // The row is looked up by component here and passed to onLotDialog explicitly. The same row is
    // then checked after the scan, accepted or refused.
    const int row = rowOf(m_screen->CS1(), QStringLiteral("제품코드"), component);
    // A refused scan must not add a row, which the row count taken here proves.
    const int rowsBefore = m_screen->CS1()->MaxRows();

    MessageRecorder boxes;
    bool focused = false;
    QString box;
    // The larger argument goes with the rows whose scans are long, such as the 10,000 characters
    // typed one key at a time.
    ModalAnswer answer(20000);
    onLotDialog(component, [&](QWidget* d) {
        auto* barcode = d->findChild<QLineEdit*>(QStringLiteral("txtBar_Code"));
        // The barcode box must hold the focus as soon as the dialog shows; otherwise a scan would
        // go elsewhere.
        QTRY_VERIFY(QApplication::focusWidget() == barcode);
        focused = true;
        // The scanner types into whatever has the focus.
        typeKeys(QApplication::focusWidget(), scanned);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The dialog is still showing only after a refusal. The box text is read then, and the
        // focus must come back to the box within one second for the next scan.
        if (d->isVisible()) {
            box = barcode->text();
            focused = QTest::qWaitFor([barcode] { return QApplication::focusWidget() == barcode; }, 1000);
        }
    }, answer, int(notices.size()), row);
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    QCOMPARE(answer.messages(), notices);
    QVERIFY(focused);
    // Failed statements show up as message boxes, as in failedDefectSaveKeepsDialog. None may
    // appear for quotes, Hangul or the long scan.
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));  // no statement failed
    const clsSpread* cs = m_screen->CS1();
    if (lot.isEmpty()) {
        // After a refusal the row keeps "0" and the box shows boxAfter: empty, or the scan itself
        // where the data row says so.
        QCOMPARE(box, boxAfter);
        QCOMPARE(cs->TextWithColID(QStringLiteral("LOT NO"), row), QStringLiteral("0"));
        QCOMPARE(cs->MaxRows(), rowsBefore);
    } else {
        QCOMPARE(cs->TextWithColID(QStringLiteral("LOT NO"), row), lot);
        QCOMPARE(cs->ValueWithColID(QStringLiteral("LOT재고"), row), stock);
    }
}

void TestEntryDialogs::scannedLotSplitsRow()
{
    // Good 100 and defect 4 need 208 of the bracket (usage 2). A scanned move ticket for a lot
    // of 150 covers 150; the rest, 58, waits for a further lot on a new row.
    insertLotPlant();
    JobFixture j;
    j.product = QStringLiteral("FG-9000");
    j.storedBad = 4;
    insertJob(j);
    open(j.result);
    enterGood(QStringLiteral("100"));
    const int row = rowOf(m_screen->CS1(), QStringLiteral("제품코드"), QStringLiteral("SF-2002"));
    // Builds one dialog action per barcode. Enter is sent instead of Return so that both keys are
    // shown to submit a scan.
    const auto scan = [](const QString& barcode) {
        return [barcode](QWidget*) {
            typeKeys(QApplication::focusWidget(), barcode);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);  // the keypad's Enter as well
        };
    };
    ModalAnswer first;
    // Needed 208. The 150 lot covers 150, and the rest waits on a new row.
    onLotDialog(QStringLiteral("SF-2002"), scan(QStringLiteral("*20240310/1000$SF-2002*")), first);
    QVERIFY2(first.allAnswered(), qPrintable(first.error()));
    ModalAnswer second;
    // The second scan lands on the new row, since onLotDialog picks the first SF-2002 row still
    // without a lot. Its lot stock of 250 is not inserted by this test, and it takes the remaining
    // 208 − 150 = 58.
    onLotDialog(QStringLiteral("SF-2002"), scan(QStringLiteral("*20240309/1000$SF-2002*")), second);
    QVERIFY2(second.allAnswered(), qPrintable(second.error()));

    QList<QStringList> bracket;
    for (const MaterialRow& m : m_screen->materialRows())
        if (m.productCode == QLatin1String("SF-2002"))
            bracket << QStringList{m.lotNo, m.lotStock.toString(), m.input.toString()};
    QCOMPARE(bracket, (QList<QStringList>{{"20240310/1000", "150", "150"}, {"20240309/1000", "250", "58"}}));
    // The split keeps the original row's kind at its place in the sheet.
    QCOMPARE(m_screen->materialRows().at(row - 1).kind, QStringLiteral("반제품"));
}

void TestEntryDialogs::lotInUse()
{
    // One lot number held by two components.
    insertLotPlant();
    // The same lot number exists for P-100 with 4 and for P-200 with 30.
    exec(QStringLiteral("INSERT INTO S_PRODUCT_STORE (product_code, lot_no, ipgo_su, culgo_su, reg_date) VALUES "
                        "('P-100', 'L-SHARED', 4, 0, '2024-03-10'), ('P-200', 'L-SHARED', 30, 0, '2024-03-10')"));
    JobFixture j;
    j.product = QStringLiteral("FG-9000");
    insertJob(j);
    open(j.result);
    enterGood(QStringLiteral("10"));
    const auto scan = [](QWidget*) {
        typeKeys(QApplication::focusWidget(), QStringLiteral("L-SHARED$P-100"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    ModalAnswer taken;
    // Good 10 with usage 1 needs 10 of P-100. The lot holds 4, so 4 is taken and 6 moves to a new
    // row.
    onLotDialog(QStringLiteral("P-100"), scan, taken);  // 4 of the 10: the row splits
    QVERIFY2(taken.allAnswered(), qPrintable(taken.error()));

    // The same lot again for the rest of P-100: refused, the dialog closes.
    bool closed = false;
    ModalAnswer again;
    // The same lot scanned again for P-100's remaining 6: one notice, and the dialog closes.
    onLotDialog(QStringLiteral("P-100"), [&](QWidget* d) {
        scan(d);
        closed = !d->isVisible();
    }, again, 1);
    QVERIFY2(again.wait(), qPrintable(again.error()));
    QVERIFY(closed);
    QCOMPARE(again.messages(), QStringList{QStringLiteral("이미 등록 된 LOT 입니다.\n다시확인하세요.")});

    // Picked from the list for P-200: the same lot number of another component is fine.
    ModalAnswer picked;
    // Picked from the list rather than scanned: a tap on the L-SHARED row, then cmdSave. P-200's
    // need of 10 fits within the lot's 30.
    onLotDialog(QStringLiteral("P-200"), [](QWidget* d) {
        clsSpread* cs = spreadOf(d);
        tap(d, QStringLiteral("LOT NO"), rowOf(cs, QStringLiteral("LOT NO"), QStringLiteral("L-SHARED")));
        ModalAnswer::click(d, QStringLiteral("cmdSave"));
    }, picked);
    QVERIFY2(picked.allAnswered(), qPrintable(picked.error()));

    QStringList lots;
    for (const MaterialRow& m : m_screen->materialRows())
        if (m.productCode.startsWith(QLatin1String("P-")))
            lots << m.productCode + QLatin1Char(' ') + m.lotNo + QLatin1Char(' ') + m.lotStock.toString() + QLatin1Char(' ')
                        + m.input.toString();
    // P-100's split rows come first, with lot, stock and input; P-200 takes 10 of L-SHARED.
    QCOMPARE(lots, (QStringList{"P-100 L-SHARED 4 4", "P-100 0 0 6", "P-200 L-SHARED 30 10"}));
}

void TestEntryDialogs::lotInUseWhateverTheCase_data()
{
    // The stock holds lot "coil-a7" (4) of P-100; Code 39 carries capitals only, and a
    // scanner may add a blank. The database holds all of these as the one stored lot.
    QTest::addColumn<QString>("scanned");
    // Capitals against the stored small letters.
    QTest::newRow("scanned in capitals") << "COIL-A7$P-100";
    // A blank after the lot, and the product in small letters.
    QTest::newRow("trailing blank, product in small letters") << "coil-a7 $p-100";
}

void TestEntryDialogs::lotInUseWhateverTheCase()
{
    QFETCH(QString, scanned);
    insertLotPlant();
    exec(QStringLiteral("INSERT INTO S_PRODUCT_STORE (product_code, lot_no, ipgo_su, culgo_su, reg_date) VALUES "
                        "('P-100', 'coil-a7', 4, 0, '2024-03-10')"));
    JobFixture j;
    j.product = QStringLiteral("FG-9000");
    insertJob(j);
    open(j.result);
    enterGood(QStringLiteral("10"));
    ModalAnswer taken;
    // Both spellings are taken as the stored lot, so the row splits into 4 taken and 6 left.
    onLotDialog(QStringLiteral("P-100"), [&](QWidget*) {
        typeKeys(QApplication::focusWidget(), scanned);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }, taken);
    QVERIFY2(taken.allAnswered(), qPrintable(taken.error()));
    QCOMPARE(taken.messages(), QStringList());

    // The rest of P-100 picked from the list: the lot is on the sheet already.
    ModalAnswer picked;
    // The list offers coil-a7 again for the remaining 6. Picking it is refused with one notice,
    // because the scanned spelling already holds that lot.
    onLotDialog(QStringLiteral("P-100"), [](QWidget* d) {
        tap(d, QStringLiteral("LOT NO"), rowOf(spreadOf(d), QStringLiteral("LOT NO"), QStringLiteral("coil-a7")));
        ModalAnswer::click(d, QStringLiteral("cmdSave"));
    }, picked, 1);
    QVERIFY2(picked.wait(), qPrintable(picked.error()));
    QCOMPARE(picked.messages(), QStringList{QStringLiteral("이미 등록 된 LOT 입니다.\n다시확인하세요.")});
    QStringList lots;
    for (const MaterialRow& m : m_screen->materialRows())
        if (m.productCode == QLatin1String("P-100"))
            lots << m.lotNo + QLatin1Char(' ') + m.lotStock.toString() + QLatin1Char(' ') + m.input.toString();
    // The sheet holds the lot as stored, "coil-a7", not as scanned.
    QCOMPARE(lots, (QStringList{"coil-a7 4 4", "0 0 6"}));
}

void TestEntryDialogs::pictures()
{
    // With ROVEZ_SCREENSHOT_DIR set the pictures go there (docs/screens).
    QTemporaryDir temp;
    // Without the variable, the pictures go to a temporary directory that is removed when the test
    // ends.
    const QDir dir(qEnvironmentVariable("ROVEZ_SCREENSHOT_DIR", temp.path()));
    open(PressJob);
    enterGood(QStringLiteral("120"));
    // The timer handler is called directly instead of waiting for the timer.
    m_screen->Timer1_Timer();
    m_screen->resize(1024, 768);  // the backdrop: the result screen of the running press job
    const RunningJob& job = m_screen->runningJob();

    // The dialogs are built directly over the screen rather than opened by touches, and are then
    // filled with sample values for the pictures.
    frm_S_badqty defects(job, m_screen);
    defects.spread()->setValueWithColID(QStringLiteral("수량"), 1, QStringLiteral("2"));
    defects.spread()->setTextWithColID(QStringLiteral("비고"), 1, QStringLiteral("금형 교체 후 재발"));
    frm_S_bigadong2 downtime(job, m_screen);
    downtime.spread()->setValueWithColID(QStringLiteral("분"), 2, QStringLiteral("25"));

    insertLotPlant();
    JobFixture j;
    j.product = QStringLiteral("FG-9000");
    insertJob(j);
    // A lot dialog for RM-3001 on a FG-9000 job, with its lot "0" and machine I-01.
    frm_S_lot_select lots({QStringLiteral("원자재"), QStringLiteral("RM-3001"), QStringLiteral("0"),
                           QStringLiteral("FG-9000"), j.result, QStringLiteral("I-01")},
                          {}, m_screen);
    lots.findChild<QLineEdit*>(QStringLiteral("txtBar_Code"))->setText(QStringLiteral("20240310-M3001-02$RM-3001"));
    // A selected cell in the list makes the picture show the selection.
    lots.spread()->SetFocus(2, 2);

    const std::pair<QDialog*, const char*> dialogs[] = {{&defects, "dialog_frm_S_badqty.png"},
                                                        {&downtime, "dialog_frm_S_bigadong2.png"},
                                                        {&lots, "dialog_frm_S_lot_select.png"}};
    for (const auto& [dialog, file] : dialogs) {
        dialog->show();  // as the worker sees it: the list fitted once the window stands
        QTest::qWait(20);
        QVERIFY(Screenshot::render(dialog, m_screen).save(dir.filePath(QString::fromLatin1(file))));
        // Each dialog must fit on the 1024 × 768 screen it is drawn over.
        QVERIFY(dialog->width() <= 1024 && dialog->height() <= 768);
        // Every named button must be at least 60 × 60 to be touchable; buttons without an object
        // name are not measured.
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            QVERIFY2(b->objectName().isEmpty() || (b->height() >= 60 && b->width() >= 60), qPrintable(b->objectName()));
        // No column reaches past the list's right edge.
        auto* view = dialog->findChild<QTableView*>(QStringLiteral("ss"));
        // The column under the viewport's right edge, 3 pixels in. Its right end must not pass
        // that edge.
        const int last = view->horizontalHeader()->logicalIndexAt(view->viewport()->width() - 3);
        QVERIFY(last >= 0);
        QVERIFY2(view->columnViewportPosition(last) + view->columnWidth(last) <= view->viewport()->width(), file);
        dialog->hide();
    }
    // The downtime target on the result screen must meet the same 60-pixel touch height.
    QVERIFY(m_screen->findChild<QPushButton*>(QStringLiteral("btnBigadong"))->height() >= 60);
}

// Builds the QApplication and runs every slot above, each with init and cleanup around it.
QTEST_MAIN(TestEntryDialogs)
#include "tst_entrydialogs.moc"

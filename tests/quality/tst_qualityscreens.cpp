// The inspection screen, its inspector picker and picture viewer, and the mold sheet, on a
// real embedded database with the demo plant, opened from the result screen's running job
// and driven through touches, keypads and dialogs with the clock pinned.
#include "app/Style.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "db/Db.h"
#include "production/ProductionScreens.h"
#include "production/frm_S_dayReport.h"
#include "quality/QualityScreens.h"
#include "base/quality/QualitySettings.h"
#include "quality/ProductPicture.h"
#include "quality/frmImgShow.h"
#include "quality/frm_S_jajutest.h"
#include "quality/frm_S_test.h"
#include "support/ModalAnswer.h"
#include "support/TestSupport.h"
#include "quality/frm_S_jaju_employee.h"
#include "ui/ScreenRegistry.h"
#include "ui/Screenshot.h"
#include "ui/TouchLabel.h"
#include "ui/clsSpread.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Every test pins the clock to this instant in init(). At 10:45 the shift is the day shift, which
// openedFromTheRunningJob contrasts with 20:00.
const QDateTime Now(QDate(2024, 3, 11), QTime(10, 45, 30));
// Today is Now's date in the form the screens store and the queries compare as text, for example
// in process_test_date and test_date.
const QString Today = QStringLiteral("2024-03-11");
// The demo plant's running press job: SF-2003 on work-order line 002001001, whose released
// standard QS-2003-A has three items (appearance; thickness 1.14..1.26; burr up to 0.1).
const QString PressResult = QStringLiteral("20240311005001");
// The queries below compare this key with seq in both inspection tables and with op_seq_sub in
// Q_MOLDTEST_RESULT. The demo data already holds a mold sheet under this key.
const QString PressLine = QStringLiteral("20240311002001001");

// Runs the statement on a fresh DbConnection. A failing statement is logged with its error, but
// r.rows is still returned, so the failure shows up as an empty result in the comparison that
// follows.
QList<QVariantList> rows(const QString& sql)
{
    const QueryResult r = DbConnection().execute(sql);
    if (!r.ok())
        qWarning("%s: %s", qPrintable(sql), qPrintable(r.error.description));
    return r.rows;
}

// Returns the first column of the first row as text. It returns an empty QString when there is no
// row, the row is empty, or the value is NULL, so a missing row and a NULL compare equal to
// QString().
QString value(const QString& sql)
{
    const auto r = rows(sql);
    return r.isEmpty() || r.first().isEmpty() || r.first().first().isNull() ? QString() : r.first().first().toString();
}

// Builds the key of the demo's running press job for product SF-2003, quantity 197, dated Today.
// Only the line can vary, so a test can inspect a second line of the same product on the same day.
QualityJobKey pressJob(const QString& line = PressLine)
{
    return {QStringLiteral("SF-2003"), line, QStringLiteral("SM-2003-P"), QStringLiteral("사이드 멤버 (프레스)"),
            QStringLiteral("197"), Today};
}

} // namespace

// Each private slot runs between init() and cleanup(). Every test therefore starts from a fresh
// embedded demo database, a pinned clock and freshly registered screens, and rows written by one
// test never reach the next.
class TestQualityScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openedFromTheRunningJob();
    void readingsAreJudged();
    void saveInsertsThenUpdates();
    void readingTypedIntoTheCellIsSaved();
    void headerOfAnotherStandardIsNoUpdate();
    void itemAddedAfterTheFirstSave();
    void deleteConfirmedAndDeclined();
    void productWithoutStandard();
    void pictureShareAndViewer();
    void moldSheetInsertThenUpdate();
    void moldValueThatIsNoNumber();
    void moldTwoRowsOnOneDate();
    void pictures();

private:
    // Stores the opened screen in m_inspection, which touchCell, enter, cell, colour and radio all
    // read. Reopening after a save is how the tests see what the screen reloads from the database.
    frm_S_jajutest* openInspection(const QualityJobKey& key = pressJob());
    frm_S_test* openMold(const QualityJobKey& key);
    // Clicks the cell at a 1-based row and a column id, the way a worker touches it, so that the
    // screen's own click handling opens the keypad.
    void touchCell(const char* colId, int row);
    // Types `text` on the inspection keypad for the touched cell ("OK"/"NG" by their keys).
    void enter(const char* colId, int row, const QString& text);
    // Reads the cell text through clsSpread with the same 1-based row as touchCell.
    QString cell(const char* colId, int row) const;
    QColor colour(const char* colId, int row) const;
    // Returns whether the named radio button of the inspection screen is checked; these buttons
    // show the overall verdict and completion.
    bool radio(const char* name) const;
    // Clicks the named button and answers `notices` message boxes. It returns every message shown,
    // so a caller can check both the wording and the number of dialogs.
    QStringList save(QWidget* screen, const char* button, int notices = 1);

    // Owned per test: created in init() and reset in cleanup() after the registry is cleared.
    std::unique_ptr<EmbeddedTestDb> m_db;
    // Not owned here. It is set by openInspection or by openedFromTheRunningJob and nulled in
    // cleanup() before the registry and database go away.
    frm_S_jajutest* m_inspection = nullptr;
};

void TestQualityScreens::initTestCase()
{
    // Styled once for the whole run, so the widget sizes measured in pictures() are those of the
    // terminal style.
    applyTerminalStyle(*qApp);
}

void TestQualityScreens::init()
{
    // The clock is pinned before the database and screens are created, so every date the screens
    // derive or stamp reads 2024-03-11.
    Clock::setFixed(Now);
    // DemoPlant content supplies the running press job, the released standard QS-2003-A with its
    // three items, the inspectors, and the mold sheet stored for PressLine.
    m_db = std::make_unique<EmbeddedTestDb>(EmbeddedTestDb::Content::DemoPlant);
    QVERIFY(m_db->ok());
    // These tests count the rows the screens write: the demo's earlier inspections go first.
    QVERIFY(DbConnection().execute(QStringLiteral("DELETE FROM Q_CHOJUNGJONGTEST_RESULT_SUB")).ok());
    QVERIFY(DbConnection().execute(QStringLiteral("DELETE FROM Q_CHOJUNGJONGTEST_RESULT")).ok());
    // Registered again for every test because cleanup() clears the registry. The production
    // screens are needed for the result screen that openedFromTheRunningJob starts from.
    registerProductionScreens();
    registerQualityScreens();
}

void TestQualityScreens::cleanup()
{
    m_inspection = nullptr;
    // The registry is cleared before the database is reset, so no registered screen is left over
    // for a later test, and the clock is restored last.
    ScreenRegistry::clear();
    m_db.reset();
    Clock::reset();
}

frm_S_jajutest* TestQualityScreens::openInspection(const QualityJobKey& key)
{
    // The result is null if the registry hands back something other than frm_S_jajutest. The
    // helpers that use m_inspection would then dereference null.
    m_inspection = qobject_cast<frm_S_jajutest*>(ScreenRegistry::open(ScreenNames::Inspection, key));
    return m_inspection;
}

frm_S_test* TestQualityScreens::openMold(const QualityJobKey& key)
{
    // Unlike openInspection, this keeps no member; callers hold the returned sheet themselves.
    return qobject_cast<frm_S_test*>(ScreenRegistry::open(ScreenNames::MoldConditions, key));
}

void TestQualityScreens::touchCell(const char* colId, int row)
{
    clsSpread* s = m_inspection->spread();
    QTableView* grid = s->grid();
    // clsSpread counts rows and columns from 1 and keeps column 0 for row state, while the model
    // counts from 0. For example, row 2 of the column whose ColByID is n is model index (1, n-1).
    const QModelIndex index = s->model()->index(row - 1, s->ColByID(QString::fromUtf8(colId)) - 1);
    // Scrolled first because the visual rect of a cell outside the viewport does not lie within
    // it, and the click would not land on the cell.
    grid->scrollTo(index);
    // Clicks the viewport, not the view, at the cell's centre, since the view's items are drawn
    // and hit-tested inside the viewport.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

void TestQualityScreens::enter(const char* colId, int row, const QString& text)
{
    // The answer is queued before the touch because the keypad opens modally inside the click.
    // Without it the click would not return until the keypad was closed.
    ModalAnswer answer;
    // For OK and NG the keypad's key is pressed, followed by Command13. Any other text is typed as
    // a reading.
    if (text == QLatin1String("OK") || text == QLatin1String("NG"))
        answer.press(QStringLiteral("frmKey2_jaju"),
                     {text == QLatin1String("OK") ? QStringLiteral("cmdOK") : QStringLiteral("cmd_NG"),
                      QStringLiteral("Command13")});
    else
        answer.type(QStringLiteral("frmKey2_jaju"), text);
    touchCell(colId, row);
    // wait() fails when no keypad appeared or the answer could not be given, for example after
    // touching a cell the screen does not edit; error() then says why.
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
}

QString TestQualityScreens::cell(const char* colId, int row) const
{
    return m_inspection->spread()->TextWithColID(QString::fromUtf8(colId), row);
}

QColor TestQualityScreens::colour(const char* colId, int row) const
{
    clsSpread* s = m_inspection->spread();
    // GetForeColor takes clsSpread's own 1-based column from ColByID, so unlike touchCell there is
    // no subtraction here.
    return s->GetForeColor(s->ColByID(QString::fromUtf8(colId)), row);
}

bool TestQualityScreens::radio(const char* name) const
{
    // Looked up by object name on each call, so a reopened screen's buttons are read rather than
    // those of an earlier instance.
    return m_inspection->findChild<QRadioButton*>(QString::fromLatin1(name))->isChecked();
}

QStringList TestQualityScreens::save(QWidget* screen, const char* button, int notices)
{
    ModalAnswer answer;
    for (int i = 0; i < notices; ++i)
        answer.press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
    QTest::mouseClick(screen->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    // The result of wait() is not checked because a caller expecting no dialog passes notices = 0;
    // the returned messages are what the tests assert on.
    answer.wait();
    return answer.messages();
}

void TestQualityScreens::openedFromTheRunningJob()
{
    // Without a job the two targets are off.
    RunningJobKey none;
    none.resultKey = QStringLiteral("20240311002001");  // a finished result: nothing loads
    // The first open finds nothing to load, so both quality buttons stay disabled.
    frm_S_dayReport* result = frm_S_dayReport::open(none);
    auto* jaju = result->findChild<QPushButton*>(QStringLiteral("btnJajuTest"));
    auto* mold = result->findChild<QPushButton*>(QStringLiteral("btnMoldTest"));
    QVERIFY(!jaju->isEnabled());
    QVERIFY(!mold->isEnabled());

    RunningJobKey key;
    key.resultKey = PressResult;
    key.processCode = QStringLiteral("1000");
    // The buttons taken from the first open are the ones checked after this second open. This
    // shows that frm_S_dayReport::open reloads the same window for the running job.
    frm_S_dayReport::open(key);
    QVERIFY(jaju->isEnabled());
    QTest::mouseClick(jaju, Qt::LeftButton);
    // screen() returns the inspection the button click opened without opening a new one.
    m_inspection = qobject_cast<frm_S_jajutest*>(ScreenRegistry::screen(ScreenNames::Inspection));
    QVERIFY(m_inspection && m_inspection->isVisible());
    // The lambda reads m_inspection at call time, so after openInspection at 241 and 245 it reads
    // the reopened screen.
    const auto f = [this](const char* name) { return m_inspection->field(QString::fromLatin1(name))->text(); };
    QCOMPARE(m_inspection->inspection().job.productCode, QStringLiteral("SF-2003"));
    // At 10:45 the shift is 주간, and the quantity is the job's 197. The last field is empty because
    // an inspection number is only given when the inspection is saved.
    QCOMPARE((QStringList{f("lbl_seq"), f("lbltest_num"), f("lbljuya"), f("lblipha_su"),
                          f("lblcar_name"), f("lbl_jaju_num")}),
             (QStringList{PressLine, "QS-2003-A", "주간", "197", "누리", ""}));
    // What a worker reads or touches is named by the caption beside it.
    const auto spoken = [this](const char* name) {
        // The names that assistive tools read out; the expected list pairs each widget with the
        // caption beside it.
        return m_inspection->findChild<QWidget*>(QString::fromLatin1(name))->accessibleName();
    };
    QCOMPARE((QStringList{spoken("lbl_employee"), spoken("lblipha_su"), spoken("lblpumbun"), spoken("lblstandard"),
                          spoken("dtptest_date"), spoken("imgProduct"), spoken("ss")}),
             (QStringList{"검사자", "지시수량", "품 번", "규격", "검사일", "제품 사진", "검사 항목"}));
    // There are three grid rows, one per item of QS-2003-A.
    QCOMPARE(m_inspection->spread()->MaxRows(), 3);
    // Row 3 is the burr item, whose only bound is a maximum of 0.1.
    QCOMPARE(cell("MAX", 3), QStringLiteral("0.1"));
    // The header's first row groups, the second names the readings.
    clsSpread* s = m_inspection->spread();
    // Header row 1 carries group titles, here over the reading columns and the item column.
    QCOMPARE(s->GetText(s->ColByID(QStringLiteral("x1")), clsSpread::HeaderRow1), QStringLiteral("초물"));
    QCOMPARE(s->GetText(s->ColByID(QStringLiteral("유형명")), clsSpread::HeaderRow1), QStringLiteral("검사항목"));

    // The mold sheet copies the job: its line's stored sheet comes up.
    QTest::mouseClick(mold, Qt::LeftButton);
    auto* sheet = qobject_cast<frm_S_test*>(ScreenRegistry::screen(ScreenNames::MoldConditions));
    QVERIFY(sheet && sheet->isVisible());
    // The mold sheet receives the same job as the inspection, so it loads the sheet stored under
    // PressLine.
    QCOMPARE(sheet->job().stepKey, PressLine);
    QCOMPARE(sheet->field(QStringLiteral("lblDate"))->text(), Today);
    // Condition fields are arrays indexed from 0. Index 0 of lbl_cylinder shows the demo's stored
    // 230, while index 1 of lbltime_s is empty in the demo data.
    QCOMPARE(sheet->conditionField(QStringLiteral("lbl_cylinder"), 0)->text(), QStringLiteral("230"));
    QCOMPARE(sheet->conditionField(QStringLiteral("lbltime_s"), 1)->text(), QString());

    // At night the shift is 야간 (settings from conf.ini move the boundary).
    Clock::setFixed(QDateTime(QDate(2024, 3, 11), QTime(20, 0)));
    openInspection();
    QCOMPARE(f("lbljuya"), QStringLiteral("야간"));
    // The boundary is read from conf.ini at each opening. With night starting at 20:30, the same
    // pinned 20:00 becomes 주간 once the screen is reopened.
    Profile::writeString(QStringLiteral("QUALITY"), QStringLiteral("NightShiftStart"), QStringLiteral("20:30"),
                         AppPaths::configFile());
    openInspection();
    QCOMPARE(f("lbljuya"), QStringLiteral("주간"));
}

void TestQualityScreens::readingsAreJudged()
{
    openInspection();
    // Burr height, only MAX 0.1: the last reading decides.
    enter("x1", 3, QStringLiteral("0.2"));
    QCOMPARE(cell("판정", 3), QStringLiteral("불합격"));
    QCOMPARE(colour("판정", 3), QColor(255, 0, 0));
    QCOMPARE(colour("x1", 3), QColor(0, 0, 0));
    // The overall verdict radios follow the current row verdicts after every entry.
    QVERIFY(radio("optNotpass"));
    // A later reading of 0.05 within the bound turns the burr row back to a pass, unlike the
    // thickness row below.
    enter("x2", 3, QStringLiteral("0.05"));
    QCOMPARE(cell("판정", 3), QStringLiteral("합격"));
    QVERIFY(radio("optPass"));
    // Thickness 1.14..1.26: a bound passes, one outside fails the row for good.
    enter("x1", 2, QStringLiteral("1.26"));
    QCOMPARE(cell("판정", 2), QStringLiteral("합격"));
    // 1.3 is outside 1.14..1.26. The in-range 1.2 entered next does not clear the fail, and this
    // reading is coloured red.
    enter("x2", 2, QStringLiteral("1.3"));
    enter("x3", 2, QStringLiteral("1.2"));
    QCOMPARE(cell("판정", 2), QStringLiteral("불합격"));
    QCOMPARE(colour("x2", 2), QColor(255, 0, 0));
    // The overall verdict fails because row 2 failed, although row 3 now passes.
    QVERIFY(radio("optNotpass"));
    // Appearance has no numeric bound: OK is neutral, NG fails.
    enter("x1", 1, QStringLiteral("OK"));
    QCOMPARE(cell("판정", 1), QStringLiteral("합격"));
    enter("x2", 1, QStringLiteral("NG"));
    QCOMPARE(cell("판정", 1), QStringLiteral("불합격"));
    // 검사확인 is taken but not judged; completion needs x1..x3 in every row.
    enter("검사확인", 1, QStringLiteral("OK"));
    QCOMPARE(cell("검사확인", 1), QStringLiteral("OK"));
    QVERIFY(!radio("optCheck"));
    // After x3 of row 1, row 3 still lacks x3, so completion stays off. Row 3's x3 then fills the
    // last of the nine reading cells.
    enter("x3", 1, QStringLiteral("OK"));
    QVERIFY(!radio("optCheck"));
    enter("x3", 3, QStringLiteral("0.1"));
    QVERIFY(radio("optCheck"));
    // A cancelled keypad leaves the cell as it was.
    ModalAnswer cancel;
    // This press sequence leaves the keypad without an entry. The earlier 1.26 must survive the
    // touch.
    cancel.press(QStringLiteral("frmKey2_jaju"), {QStringLiteral("cmd5"), QStringLiteral("Command14")});
    touchCell("x1", 2);
    QVERIFY(cancel.wait());
    QCOMPARE(cell("x1", 2), QStringLiteral("1.26"));
    // The row-state column marks the judged rows.
    QCOMPARE(m_inspection->spread()->GetText(0, 2), clsSpread::MarkChanged);
}

void TestQualityScreens::saveInsertsThenUpdates()
{
    openInspection();
    ModalAnswer pick;
    // The handler runs when the picker opens. It selects model row 2 in column 1, which is the
    // third inspector because the list is sorted by name.
    pick.handle(QStringLiteral("frm_S_jaju_employee"), [](QWidget* w) {
        auto* grid = w->findChild<QTableView*>(QStringLiteral("ss"));
        grid->setCurrentIndex(grid->model()->index(2, 1));  // 박지훈 (E1003), the third by name
        ModalAnswer::click(w, QStringLiteral("cmdSave"));
    });
    // Touching the inspector label opens the picker modally, so the handler is registered before
    // the click.
    QTest::mouseClick(m_inspection->field(QStringLiteral("lbl_employee")), Qt::LeftButton);
    QVERIFY(pick.wait());
    QCOMPARE(m_inspection->field(QStringLiteral("lbl_employee"))->text(), QStringLiteral("박지훈"));
    QCOMPARE(m_inspection->inspection().inspectorNo, QStringLiteral("E1003"));
    // All nine readings are within the bounds, so every row passes and both completion and pass
    // are set.
    const std::pair<int, const char*> readings[] = {{1, "OK"}, {2, "1.2"}, {3, "0.05"}};
    for (const auto& [row, text] : readings)
        for (const char* x : {"x1", "x2", "x3"})
            enter(x, row, QString::fromLatin1(text));
    QVERIFY(radio("optCheck") && radio("optPass"));

    // A successful save shows one notice and closes the screen.
    QCOMPARE(save(m_inspection, "btn_Savejaju"), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    QVERIFY(!m_inspection->isVisible());
    const auto header = rows(QStringLiteral(
        "SELECT process_num, process_juya, process_test_check, process_test_result, process_test_su, process_pass_su, "
        "process_bad_su, process_tester_id, process_test_num, process_test_date FROM Q_CHOJUNGJONGTEST_RESULT"));
    QCOMPARE(header.size(), 1);
    QStringList got;
    for (const QVariant& v : header.first())
        got << v.toString();
    // The inspection number is the date followed by 001 as the day's first. Day shift is stored as
    // 1, and completion and pass as 1. The quantity of 197 is counted all good with 0 bad,
    // followed by the inspector's number, the standard and the date.
    QCOMPARE(got, (QStringList{"20240311001", "1", "1", "1", "197", "197", "0", "E1003", "QS-2003-A", Today}));
    // There is one sub row per item, each stored with its pass verdict under the header's number
    // and line.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE process_num = '20240311001' "
                                  "AND seq = '%1' AND process_test_result_sub = '합격'").arg(PressLine)),
             QStringLiteral("3"));

    // Reopened: readings, verdicts, inspector and completion come back; the overall verdict
    // does not, so a save before any judgement stores a fail with the whole quantity bad.
    openInspection();
    QCOMPARE(cell("x2", 2), QStringLiteral("1.2"));
    QCOMPARE(cell("판정", 3), QStringLiteral("합격"));
    QCOMPARE(m_inspection->field(QStringLiteral("lbl_employee"))->text(), QStringLiteral("박지훈"));
    QVERIFY(radio("optCheck"));
    // Neither verdict radio is checked after reopening, which is why the save that follows stores
    // the whole quantity as bad.
    QVERIFY(!radio("optPass") && !radio("optNotpass"));
    QCOMPARE(save(m_inspection, "btn_Savejaju"), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT")), QStringLiteral("1"));
    // 197 bad is the job's full quantity, from a save with no overall verdict.
    QCOMPARE(value(QStringLiteral("SELECT process_bad_su FROM Q_CHOJUNGJONGTEST_RESULT")), QStringLiteral("197"));

    // A changed reading is an update of the same rows.
    openInspection();
    // 1.5 is outside thickness 1.14..1.26, so row 2 now fails.
    enter("x1", 2, QStringLiteral("1.5"));
    save(m_inspection, "btn_Savejaju");
    // The sub rows are updated in place, so there are still three.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB")), QStringLiteral("3"));
    // The sub row key is the standard number with the item's two-digit position; -02 is the
    // thickness row.
    QCOMPARE(value(QStringLiteral("SELECT x1 || ' ' || process_test_result_sub FROM Q_CHOJUNGJONGTEST_RESULT_SUB "
                                  "WHERE process_test_num_sub = 'QS-2003-A-02'")),
             QStringLiteral("1.5 불합격"));

    // The next inspection of the day, on another line, gets the second number.
    openInspection(pressJob(QStringLiteral("20240311009001001")));
    enter("x1", 1, QStringLiteral("OK"));
    save(m_inspection, "btn_Savejaju");
    QCOMPARE(value(QStringLiteral("SELECT process_num FROM Q_CHOJUNGJONGTEST_RESULT WHERE seq = '20240311009001001'")),
             QStringLiteral("20240311002"));
}

void TestQualityScreens::readingTypedIntoTheCellIsSaved()
{
    // A value typed into the cell itself (the grid's editor rather than the keypad) is kept,
    // judged and saved like one from the keypad; an unjudged entry is kept as well.
    openInspection();
    clsSpread* s = m_inspection->spread();
    SpreadModel* model = s->model();
    const auto type = [&](int row, const char* colId, const QString& text) {
        // The model is edited directly, bypassing the keypad, with the same 1-based to 0-based
        // shift as touchCell. A failed QVERIFY only leaves the lambda, but it is still recorded as
        // a failure.
        QVERIFY(model->setData(model->index(row - 1, s->ColByID(QString::fromUtf8(colId)) - 1), text, Qt::EditRole));
    };
    type(2, "x2", QStringLiteral("1.3"));
    type(1, "검사확인", QStringLiteral("OK"));
    // Judging follows edits made through the model as well: 1.3 fails the thickness row just as it
    // does from the keypad.
    QCOMPARE(cell("판정", 2), QStringLiteral("불합격"));
    QCOMPARE(colour("x2", 2), QColor(255, 0, 0));
    QVERIFY(radio("optNotpass"));
    // items() and x are both 0-based, so at(1).x[1] is x2 of grid row 2.
    QCOMPARE(m_inspection->items().at(1).x[1], QStringLiteral("1.3"));

    QCOMPARE(save(m_inspection, "btn_Savejaju"), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    QCOMPARE(value(QStringLiteral("SELECT x2 || ' ' || process_test_result_sub FROM Q_CHOJUNGJONGTEST_RESULT_SUB "
                                  "WHERE process_test_num_sub = 'QS-2003-A-02'")),
             QStringLiteral("1.3 불합격"));
    // The check column's entry is stored in process_check of the item's sub row, although it was
    // never judged.
    QCOMPARE(value(QStringLiteral("SELECT process_check FROM Q_CHOJUNGJONGTEST_RESULT_SUB "
                                  "WHERE process_test_num_sub = 'QS-2003-A-01'")),
             QStringLiteral("OK"));
}

void TestQualityScreens::headerOfAnotherStandardIsNoUpdate()
{
    // A header of the superseded standard for the same product, shift and line.
    QVERIFY(DbConnection()
                .execute(QStringLiteral("INSERT INTO Q_CHOJUNGJONGTEST_RESULT (seq, product_code, process_test_num, "
                                        "process_num, process_juya, process_test_date) VALUES ('%1', 'SF-2003', "
                                        "'QS-2003-OLD', '20240310001', 1, '2024-03-10')")
                             .arg(PressLine))
                .ok());
    openInspection();
    enter("x1", 2, QStringLiteral("1.2"));
    QCOMPARE(save(m_inspection, "btn_Savejaju"), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    // The save inserts its own header for QS-2003-A with the day's first number instead of
    // updating the header of the other standard.
    QCOMPARE(value(QStringLiteral("SELECT process_num FROM Q_CHOJUNGJONGTEST_RESULT WHERE process_test_num = 'QS-2003-A'")),
             QStringLiteral("20240311001"));
    // Exactly one sub row carries the new reading, so no reading was written under the older
    // header.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE x1 = '1.2'")),
             QStringLiteral("1"));
}

void TestQualityScreens::itemAddedAfterTheFirstSave()
{
    openInspection();
    enter("x1", 1, QStringLiteral("OK"));
    QCOMPARE(save(m_inspection, "btn_Savejaju"), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    // The office adds a fourth item to the released standard; the next save judges it NG.
    QVERIFY(DbConnection()
                .execute(QStringLiteral("INSERT INTO Q_CHOJUNGJONGTEST_STD_SUB (process_test_num, process_test_num_sub, "
                                        "testlist_code, spec_std, spec_max, spec_min, spec_unit, process_test_gu, "
                                        "process_siryo_su, sortby) VALUES ('QS-2003-A', 'QS-2003-A-04', 'TL001', "
                                        "'용접 스패터 없을 것', '', '', '', '육안', 5, 4)"))
                .ok());
    openInspection();
    // The reopened grid shows the added item as a fourth row.
    QCOMPARE(m_inspection->spread()->MaxRows(), 4);
    // The new item has no numeric bounds, so NG fails it in the same way as the appearance row.
    enter("x1", 4, QStringLiteral("NG"));
    enter("x2", 2, QStringLiteral("1.2"));
    QCOMPARE(save(m_inspection, "btn_Savejaju"), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    // Every item is stored once, the new one under the inspection's number and date.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB")), QStringLiteral("4"));
    // The inserted row takes the number and date of the existing header, 20240311001, rather than
    // new ones.
    QCOMPARE(value(QStringLiteral("SELECT x1 || ' ' || process_test_result_sub || ' ' || process_num || ' ' || "
                                  "process_test_date FROM Q_CHOJUNGJONGTEST_RESULT_SUB "
                                  "WHERE process_test_num_sub = 'QS-2003-A-04'")),
             QStringLiteral("NG 불합격 20240311001 ") + Today);
    QCOMPARE(value(QStringLiteral("SELECT x2 FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE process_test_num_sub = 'QS-2003-A-02'")),
             QStringLiteral("1.2"));
    // A further save updates the four rows and adds none.
    openInspection();
    save(m_inspection, "btn_Savejaju");
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB")), QStringLiteral("4"));
}

void TestQualityScreens::deleteConfirmedAndDeclined()
{
    openInspection();
    enter("x1", 1, QStringLiteral("OK"));
    save(m_inspection, "btn_Savejaju");
    openInspection();

    ModalAnswer declined;
    // Command1 on the confirmation declines the delete. The notice that follows is answered with
    // Command14.
    declined.press(QStringLiteral("frm_MSG_004"), {QStringLiteral("Command1")})
        .press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
    QTest::mouseClick(m_inspection->findChild<QPushButton*>(QStringLiteral("btn_deletejaju")), Qt::LeftButton);
    QVERIFY(declined.wait());
    // value(1) is the second message, the notice shown after the confirmation question.
    QCOMPARE(declined.messages().value(1), QStringLiteral("삭제가 취소되었습니다."));
    // The three sub rows from the save are all still there.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB")), QStringLiteral("3"));
    QVERIFY(m_inspection->isVisible());

    ModalAnswer confirmed;
    // Command14 on the confirmation goes ahead with the delete, followed by the notice.
    confirmed.press(QStringLiteral("frm_MSG_004"), {QStringLiteral("Command14")})
        .press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
    QTest::mouseClick(m_inspection->findChild<QPushButton*>(QStringLiteral("btn_deletejaju")), Qt::LeftButton);
    QVERIFY(confirmed.wait());
    QCOMPARE(confirmed.messages().value(1), QStringLiteral("초중종검사가 삭제되었습니다."));
    // The header and all of its sub rows are removed, and the screen closes.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT")), QStringLiteral("0"));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB")), QStringLiteral("0"));
    QVERIFY(!m_inspection->isVisible());
}

void TestQualityScreens::productWithoutStandard()
{
    // FG-1002 has no released standard: nothing to inspect, nothing to save or delete.
    QualityJobKey key = pressJob();
    key.productCode = QStringLiteral("FG-1002");
    openInspection(key);
    // With no released standard the grid has no rows and no standard number is shown.
    QCOMPARE(m_inspection->spread()->MaxRows(), 0);
    QVERIFY(m_inspection->field(QStringLiteral("lbltest_num"))->text().isEmpty());
    // notices = 0 and an empty result show that neither button raises any dialog for a product
    // without a standard.
    QVERIFY(save(m_inspection, "btn_Savejaju", 0).isEmpty());
    QVERIFY(save(m_inspection, "btn_deletejaju", 0).isEmpty());
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT")), QStringLiteral("0"));
}

void TestQualityScreens::pictureShareAndViewer()
{
    // By default no share command runs and the placeholder is shown.
    QVERIFY(QualitySettings::read().shareCommands.isEmpty());
    openInspection();
    const QPixmap placeholder = m_inspection->field(QStringLiteral("imgProduct"))->pixmap();
    // The placeholder is 400x300, which makes it distinguishable from the 320x240 product picture
    // below.
    QCOMPARE(placeholder.size(), QSize(400, 300));

    // Configured: the commands run detached at every opening; the product's own picture.
    const QString marker = m_db->dataDir() + QStringLiteral("/share connected");
    const QString pictures = m_db->dataDir() + QStringLiteral("/pictures");
    QVERIFY(QDir().mkpath(pictures));
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // The picture file is named by the product code inside the configured folder.
    QVERIFY(picture.save(pictures + QStringLiteral("/SF-2003.png")));
    const QString conf = AppPaths::configFile();
    Profile::writeString(QStringLiteral("QUALITY"), QStringLiteral("ShareCommand1"),
                         QStringLiteral("touch \"%1\"").arg(marker), conf);
    Profile::writeString(QStringLiteral("QUALITY"), QStringLiteral("ProductPictureFolder"), pictures, conf);
    // Reopening makes the screen read the settings just written, run the command and load
    // SF-2003.png.
    openInspection();
    QTRY_VERIFY(QFile::exists(marker));
    QCOMPARE(m_inspection->field(QStringLiteral("imgProduct"))->pixmap().size(), QSize(320, 240));

    // The viewer: shown large with the picture, dragged along, closed by a double touch.
    QTest::mouseClick(m_inspection->field(QStringLiteral("imgProduct")), Qt::LeftButton);
    // The viewer opens as a child of the inspection screen, found by its object name.
    auto* viewer = m_inspection->findChild<frmImgShow*>(QStringLiteral("frmImgShow"));
    QVERIFY(viewer && viewer->isVisible());
    QCOMPARE(viewer->img()->pixmap().size(), QSize(320, 240));
    // The viewer keeps a fixed 667x667 size whatever the picture's size.
    QCOMPARE(viewer->size(), QSize(667, 667));
    const QPoint start = viewer->pos();
    const auto send = [viewer](QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons) {
        // The local position is always (10, 10), so any movement comes from the global positions.
        // The move events carry no button of their own, only the held buttons.
        QMouseEvent e(type, QPointF(10, 10), QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(viewer->img(), &e);
    };
    send(QEvent::MouseButtonPress, QPoint(200, 200), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(230, 220), Qt::LeftButton);
    // Dragging from (200, 200) to (230, 220) moves the viewer by the same (30, 20).
    QCOMPARE(viewer->pos(), start + QPoint(30, 20));
    send(QEvent::MouseButtonRelease, QPoint(230, 220), Qt::NoButton);
    // After release, moving the mouse no longer moves the viewer.
    send(QEvent::MouseMove, QPoint(300, 300), Qt::NoButton);
    QCOMPARE(viewer->pos(), start + QPoint(30, 20));
    send(QEvent::MouseButtonDblClick, QPoint(230, 220), Qt::LeftButton);
    QVERIFY(!viewer->isVisible());
}

void TestQualityScreens::moldSheetInsertThenUpdate()
{
    // A line with no stored mold sheet, so the first save must insert a row.
    const QString line = QStringLiteral("20240311009001001");
    frm_S_test* sheet = openMold(pressJob(line));
    QVERIFY(sheet->values().join(QString()).isEmpty());  // nothing stored yet
    // For empty text the keypad is left with Command14 only, which empties the touched field, as
    // checked after the reopen.
    const auto type = [sheet](const char* array, int index, const QString& text) {
        ModalAnswer answer;
        if (text.isEmpty())
            answer.press(QStringLiteral("frmKey2_jaju"), {QStringLiteral("Command14")});
        else
            answer.type(QStringLiteral("frmKey2_jaju"), text);
        QTest::mouseClick(sheet->conditionField(QString::fromLatin1(array), index), Qt::LeftButton);
        QVERIFY2(answer.wait(), qPrintable(answer.error()));
    };
    // Array index i is stored in column i+1: cylinder index 0 goes to cylinder1 and gadong_ya
    // index 2 goes to gadong_ya3.
    type("lbl_cylinder", 0, QStringLiteral("230"));
    type("lbltime_s", 1, QStringLiteral("4.5"));
    type("lbl_gadong_ya", 2, QStringLiteral("60"));
    QCOMPARE(save(sheet, "btnSave"), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    QVERIFY(!sheet->isVisible());
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Q_MOLDTEST_RESULT WHERE op_seq_sub = '%1'").arg(line)),
             QStringLiteral("1"));
    // The row also takes the job's product and the pinned date.
    QCOMPARE(value(QStringLiteral("SELECT cylinder1 || '/' || time_s_ya || '/' || gadong_ya3 || '/' || test_date || '/' "
                                  "|| product_code FROM Q_MOLDTEST_RESULT WHERE op_seq_sub = '%1'").arg(line)),
             QStringLiteral("230/4.5/60/2024-03-11/SF-2003"));
    // Fields never touched are stored as NULL rather than as empty text.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Q_MOLDTEST_RESULT WHERE op_seq_sub = '%1' AND sacul1 IS NULL "
                                  "AND cv_ju1 IS NULL AND time_h_ju IS NULL").arg(line)),
             QStringLiteral("1"));

    // Reopened: the stored values; a cancelled keypad empties a field, and the save keeps
    // the stored value for it while a new value is written.
    sheet = openMold(pressJob(line));
    QCOMPARE(sheet->conditionField(QStringLiteral("lbltime_s"), 1)->text(), QStringLiteral("4.5"));
    type("lbl_cylinder", 0, QString());
    QVERIFY(sheet->conditionField(QStringLiteral("lbl_cylinder"), 0)->text().isEmpty());
    type("lbl_sacul", 3, QStringLiteral("75"));
    QCOMPARE(save(sheet, "btnSave"), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    // The emptied cylinder field keeps its stored 230, while sacul index 3 writes 75 to sacul4.
    QCOMPARE(value(QStringLiteral("SELECT cylinder1 || '/' || sacul4 FROM Q_MOLDTEST_RESULT WHERE op_seq_sub = '%1'")
                       .arg(line)),
             QStringLiteral("230/75"));
    // The second save updates the line's row instead of adding one.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Q_MOLDTEST_RESULT WHERE op_seq_sub = '%1'").arg(line)),
             QStringLiteral("1"));
}

void TestQualityScreens::moldValueThatIsNoNumber()
{
    frm_S_test* sheet = openMold(pressJob());
    ModalAnswer answer;
    // OK is pressed on the keypad for a condition field that must be a number.
    answer.press(QStringLiteral("frmKey2_jaju"), {QStringLiteral("cmdOK"), QStringLiteral("Command13")});
    QTest::mouseClick(sheet->conditionField(QStringLiteral("lbl_speed"), 4), Qt::LeftButton);
    QVERIFY(answer.wait());
    // The save is refused with a single notice that quotes the offending value.
    const QStringList notices = save(sheet, "btnSave");
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.first().contains(QStringLiteral("숫자로 입력하십시오")), qPrintable(notices.first()));
    QVERIFY2(notices.first().contains(QStringLiteral("\"OK\"")), qPrintable(notices.first()));
    QVERIFY(sheet->isVisible());  // nothing lost: the sheet stays with its values
    QCOMPARE(sheet->conditionField(QStringLiteral("lbl_speed"), 4)->text(), QStringLiteral("OK"));
    // The demo row for PressLine still has speed5 NULL, so nothing was written.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Q_MOLDTEST_RESULT WHERE op_seq_sub = '%1' AND speed5 IS NULL")
                       .arg(PressLine)),
             QStringLiteral("1"));
}

void TestQualityScreens::moldTwoRowsOnOneDate()
{
    // The demo line's sheet is stored today; the next day it is loaded, but saved as a second row.
    Clock::setFixed(Now.addDays(1));
    QualityJobKey key = pressJob();
    key.date = QStringLiteral("2024-03-12");
    frm_S_test* sheet = openMold(key);
    // The sheet loads the line's stored row although that row has the earlier date.
    QCOMPARE(sheet->conditionField(QStringLiteral("lbl_cylinder"), 0)->text(), QStringLiteral("230"));
    QCOMPARE(save(sheet, "btnSave"), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    const QString count = QStringLiteral("SELECT COUNT(*) FROM Q_MOLDTEST_RESULT WHERE op_seq_sub = '%1' AND test_date = '%2'");
    // The first save on the new date inserts a second row for the line.
    QCOMPARE(value(count.arg(PressLine, QStringLiteral("2024-03-12"))), QStringLiteral("1"));
    // The next save updates both rows of the line and gives both the later date.
    sheet = openMold(key);
    QCOMPARE(save(sheet, "btnSave"), QStringList{QStringLiteral("저장이 완료되었습니다.")});
    // The next save updates both rows of the line, so both now carry 2024-03-12.
    QCOMPARE(value(count.arg(PressLine, QStringLiteral("2024-03-12"))), QStringLiteral("2"));
    // From then on nothing would be written: the worker is told, the sheet stays.
    sheet = openMold(key);
    // A further save is refused with one notice, and the sheet stays open.
    const QStringList notices = save(sheet, "btnSave");
    QCOMPARE(notices.size(), 1);
    QVERIFY(notices.first().contains(QStringLiteral("저장할 수 없습니다")));
    QVERIFY(sheet->isVisible());
}

void TestQualityScreens::pictures()
{
    // With ROVEZ_SCREENSHOT_DIR set the pictures go there (docs/screens).
    QTemporaryDir temp;
    // Without the variable the pictures go to the temporary directory, which is removed when the
    // test ends.
    const QDir dir(qEnvironmentVariable("ROVEZ_SCREENSHOT_DIR", temp.path()));
    // Every named button must be at least 60 by 60; unnamed buttons are not checked.
    const auto checkTargets = [](QWidget* w) {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            QVERIFY2(b->objectName().isEmpty() || (b->height() >= 60 && b->width() >= 60), qPrintable(b->objectName()));
    };

    openInspection();
    // OK, 1.21 and 0.05 all pass. The 1.3 entered next fails row 2, so the picture shows both
    // verdicts.
    const std::pair<int, const char*> readings[] = {{1, "OK"}, {2, "1.21"}, {3, "0.05"}};
    for (const auto& [row, text] : readings)
        for (const char* x : {"x1", "x2"})
            enter(x, row, QString::fromLatin1(text));
    enter("x3", 2, QStringLiteral("1.3"));
    QVERIFY(Screenshot::render(m_inspection).save(dir.filePath(QStringLiteral("frm_S_jajutest.png"))));
    checkTargets(m_inspection);
    QVERIFY(m_inspection->field(QStringLiteral("lbl_employee"))->height() >= 60);
    // The readings and the verdict are not cut off.
    QTableView* grid = m_inspection->spread()->grid();
    for (const char* colId : {"x1", "x2", "x3", "검사확인", "판정"})
        QVERIFY2(grid->columnWidth(m_inspection->spread()->ColByID(QString::fromUtf8(colId)) - 1) >= 60, colId);

    // The picker is rendered without being shown modally, so no answer is needed.
    frm_S_jaju_employee picker(m_inspection);
    QVERIFY(Screenshot::render(&picker, m_inspection).save(dir.filePath(QStringLiteral("dialog_frm_S_jaju_employee.png"))));
    checkTargets(&picker);
    // The picker must fit a 1024x768 screen.
    QVERIFY(picker.width() <= 1024 && picker.height() <= 768);

    // The viewer is opened directly with the placeholder picture, independent of any product
    // picture.
    frmImgShow* viewer = frmImgShow::showPicture(QualityShare::placeholderPicture(), m_inspection);
    QVERIFY(Screenshot::render(viewer, m_inspection).save(dir.filePath(QStringLiteral("frmImgShow.png"))));
    viewer->close();

    frm_S_test* sheet = openMold(pressJob());
    QVERIFY(Screenshot::render(sheet).save(dir.filePath(QStringLiteral("frm_S_test.png"))));
    checkTargets(sheet);
    // Every touch label on the mold sheet must be at least 50 high and 60 wide.
    for (TouchLabel* f : sheet->findChildren<TouchLabel*>())
        QVERIFY2(f->height() >= 50 && f->width() >= 60, qPrintable(f->objectName()));
}

QTEST_MAIN(TestQualityScreens)
#include "tst_qualityscreens.moc"

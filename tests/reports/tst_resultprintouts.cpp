// The printouts of the production results list on the demo plant, opened through the
// registry as the navigation bar opens it: the part ticket of the selected row, the "라벨 출력"
// target with its dialog, and the grid's own label cells, the labels read from a
// pseudo-terminal on the configured COM9 device.
#include "app/Screens.h"
#include "app/Style.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "net/LocalAddress.h"
#include "print/PrintOutput.h"
#include "reports/ResultPrintouts.h"
#include "reports/frm_S_BoxLabel.h"
#include "reports/frm_S_Report_Sangsan.h"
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

// The clock is fixed to this time in init, so the date printed on the ticket is known in advance.
// Press is the result number searched for in the grid and expected in barcodes and labels.
const QDateTime Now(QDate(2013, 5, 10), QTime(10, 15, 0));
const QString Press = QStringLiteral("20130510002001");

// Selects grid row `row` (1-based; 0: none) as a touch on it does.
void selectRow(QWidget* screen, int row)
{
    // Grid rows are 1-based and model rows 0-based, hence row - 1. Column 1 is used for the index.
    // A default QModelIndex clears the current row.
    auto* view = screen->findChild<QTableView*>(QStringLiteral("ss"));
    view->setCurrentIndex(row > 0 ? view->model()->index(row - 1, 1) : QModelIndex());
}

// Scans the 1-based grid rows for the result number in the "생산실적순번" column. It returns the first
// matching row, or 0 when nothing matches.
int findRow(const clsSpread& s, const QString& result)
{
    for (int r = 1; r <= s.MaxRows(); ++r)
        if (s.TextWithColID(QStringLiteral("생산실적순번"), r) == result)
            return r;
    return 0;
}

} // namespace

// Each test opens the results list through the screen registry with a fresh demo-plant database.
// It then drives the screen's buttons and grid cells and checks what reaches the PDF folder, the
// label port or the message recorder.
class TestResultPrintouts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void partTicketOfTheSelectedRow();
    void labelTargetOpensTheDialog();
    void labelCellsOfTheGrid();
    void nothingSelected();
    void pictures();

private:
    frm_S_Report_Sangsan* results();

    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<EmbeddedTestDb> m_db;
};

// The terminal style is applied once, before any test, so widget sizes match those on the
// terminal.
void TestResultPrintouts::initTestCase()
{
    applyTerminalStyle(*qApp);
}

// Runs before every test: fixed clock, terminal address, message recorder, demo-plant database,
// PDF output and registered screens. Every test therefore sees the same data. QVERIFY stops here
// if the database did not open.
void TestResultPrintouts::init()
{
    Clock::setFixed(Now);
    SetTerminalAddress(QStringLiteral("127.0.0.1"));
    m_messages = std::make_unique<MessageRecorder>();
    m_db = std::make_unique<EmbeddedTestDb>(EmbeddedTestDb::Content::DemoPlant);
    QVERIFY(m_db->ok());
    Config().PrintOutput = QStringLiteral("PDF");
    registerScreens();
}

// Clears the registry first, then the database, the recorder, the address and the clock, the
// reverse of init's order.
void TestResultPrintouts::cleanup()
{
    ScreenRegistry::clear();
    m_db.reset();
    m_messages.reset();
    SetTerminalAddress(QString());
    Clock::reset();
}

// qobject_cast yields null if the registry returns nothing or another widget type, which the
// callers check.
frm_S_Report_Sangsan* TestResultPrintouts::results()
{
    return qobject_cast<frm_S_Report_Sangsan*>(ScreenRegistry::open(ScreenNames::ResultsList));
}

void TestResultPrintouts::partTicketOfTheSelectedRow()
{
    frm_S_Report_Sangsan* screen = results();
    QVERIFY(screen);
    const int row = findRow(screen->spread(), Press);
    QVERIFY(row > 0);
    selectRow(screen, row);
    // With the print output set to PDF, the ticket lands as a file in the output folder, and
    // exactly one file is expected.
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("btn_gongjung")), Qt::LeftButton);
    const QStringList pdfs = PrintedOutput::pdfsIn(PrintOutput::folder());
    QCOMPARE(pdfs.size(), 1);
    // The ticket holds two barcodes, each carrying the result number. Each checked text value also
    // appears twice.
    QCOMPARE(PrintedOutput::stripBarcodes(pdfs.first(), 2), QStringList(2, Press));
    const QString text = PrintedOutput::pdfText(pdfs.first());
    for (const char* value : {"가온 - CAR", "86631-GA110", "298", "2013년 05월 10일", "김민준"})
        QCOMPARE(text.count(QString::fromUtf8(value)), 2);
}

void TestResultPrintouts::labelTargetOpensTheDialog()
{
    PtyPair pty;
    // The label port is set to the pseudo-terminal's slave path, so whatever the screen writes to
    // the port can be read back from the pair.
    Config().LabelPort = pty.slavePath();
    frm_S_Report_Sangsan* screen = results();
    clsSpread& s = screen->spread();
    const int row = findRow(s, Press);
    selectRow(screen, row);
    QPushButton* target = screen->findChild<QPushButton*>(QStringLiteral("btnLabel"));
    QVERIFY(target && target->isVisible() && target->height() >= 60);
    QString shownResult;
    ModalAnswer answer;
    // Inside the modal dialog, the handler notes the shown result number and touches the small-box
    // quantity (answered through frmKey2 with 40). It then prints the small label and closes with
    // Command1.
    answer.handle(QStringLiteral("frm_S_BoxLabel"), [&](QWidget* w) {
        shownResult = w->findChild<QLabel*>(QStringLiteral("lblOp_seq_sub"))->text();
        QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("lblSmallQty")), Qt::LeftButton);
        ModalAnswer::click(w, QStringLiteral("btnSmallLabel"));
        ModalAnswer::click(w, QStringLiteral("Command1"));
    });
    answer.type(QStringLiteral("frmKey2"), QStringLiteral("40"));
    QTest::mouseClick(target, Qt::LeftButton);
    // The click runs the dialog modally. wait() tells whether every registered answer was used,
    // and error() explains a miss.
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    QCOMPARE(shownResult, Press);
    const QByteArray label = pty.readAll();
    // The label carries the result number in a field, and its closing lines hold the quantity 40
    // and a print count of 8.
    QVERIFY(label.contains(QByteArray("^FD>;" + Press.toLatin1() + "^FS\n")));
    QVERIFY(label.endsWith("^FD40^FS\n^PQ8,0,1,Y^XZ\n"));
    // The row keeps the packing quantity and the count: the next label of the row prints
    // with them.
    QCOMPARE(screen->row(row).smallBoxQty, 40);
    QCOMPARE(screen->row(row).smallPrintCount, 8);
    // Releasing the small-box label cell prints again from the values kept in the row, without
    // opening the dialog, and yields the same ending.
    emit s.ButtonClicked(s.ColByID(QStringLiteral("바코드소포장")), row, 0);
    QVERIFY(pty.readAll().endsWith("^FD40^FS\n^PQ8,0,1,Y^XZ\n"));
}

void TestResultPrintouts::labelCellsOfTheGrid()
{
    // The label cells print: count 0 after a query refuses, a count typed into the row
    // (a touch on its print-count cell, the keypad) prints.
    PtyPair pty;
    Config().LabelPort = pty.slavePath();
    frm_S_Report_Sangsan* screen = results();
    clsSpread& s = screen->spread();
    const int row = findRow(s, Press);
    const int large = s.ColByID(QStringLiteral("바코드대포장"));
    emit s.ButtonClicked(large, row, 1);  // a press alone does nothing
    // With a print count of 0 after the query, the release shows the refusal message and nothing
    // is written. readAll(50) reads with only a short wait.
    emit s.ButtonClicked(large, row, 0);
    QCOMPARE(m_messages->texts(), QStringList({QStringLiteral("대포장출력수가 0 입니다.\n출력할 수 없습니다.")}));
    QVERIFY(pty.readAll(50).isEmpty());
    {
        ModalAnswer answer;
        answer.type(QStringLiteral("frmKey2"), QStringLiteral("2"));
        // Touching the large-box print-count cell opens the keypad, answered with 2. The block
        // ends the ModalAnswer before the next print.
        emit s.Click(s.ColByID(QStringLiteral("대출력수")), row);
        QVERIFY2(answer.wait(), qPrintable(answer.error()));
    }
    emit s.ButtonClicked(large, row, 0);
    // The typed count now drives the large label's print count of 2.
    QVERIFY(pty.readAll().endsWith("^PQ2,0,1,Y^XZ"));
}

void TestResultPrintouts::nothingSelected()
{
    frm_S_Report_Sangsan* screen = results();
    // Row 0 clears the selection, so the label target has no result to print.
    selectRow(screen, 0);
    ModalAnswer answer;
    // The message dialog is closed with Command14, and its recorded text asks the user to select a
    // result.
    answer.press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("btnLabel")), Qt::LeftButton);
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    QCOMPARE(answer.messages(), QStringList({QStringLiteral("라벨을 출력할 생산실적을 선택하세요.")}));
}

void TestResultPrintouts::pictures()
{
    // With ROVEZ_SCREENSHOT_DIR set the picture goes there (docs/screens).
    QTemporaryDir temp;
    // Falls back to the temporary folder, which is removed when the test ends.
    const QDir dir(qEnvironmentVariable("ROVEZ_SCREENSHOT_DIR", temp.path()));
    frm_S_Report_Sangsan* screen = results();
    const int row = findRow(screen->spread(), Press);
    selectRow(screen, row);
    // labelRow turns the grid row into the dialog's values. The quantities are filled in as in the
    // label test, so the picture shows them.
    frm_S_BoxLabel::Row values = ResultPrintouts::labelRow(screen->row(row));
    values.smallQty = QStringLiteral("40");
    values.smallCount = QStringLiteral("8");
    frm_S_BoxLabel dialog(values, screen->objectName(), screen);
    QVERIFY(Screenshot::render(&dialog, screen).save(dir.filePath(QStringLiteral("dialog_frm_S_BoxLabel.png"))));
    // The dialog must fit within 1024×768, and each listed control must be at least 60 pixels in
    // each direction to be touchable.
    QVERIFY(dialog.width() <= 1024 && dialog.height() <= 768);
    for (const char* name : {"lblSmallQty", "lblSmallCount", "lblLargeQty", "lblLargeCount", "btnSmallLabel",
                             "btnLargeLabel", "Command1"}) {
        const QWidget* w = dialog.findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(w && w->height() >= 60 && w->width() >= 60, name);
    }
}

QTEST_MAIN(TestResultPrintouts)
#include "tst_resultprintouts.moc"

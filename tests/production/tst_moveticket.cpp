// The move ticket of the result screen: its six values, the copies dialog with its keypad
// rules, and the tickets themselves printed to PDF on a real embedded database, read back
// with pdftotext and their barcodes decoded with zbarimg.
#include "app/Style.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "print/PrintOutput.h"
#include "base/LotBarcode.h"
#include "production/MoveTicketPrint.h"
#include "production/ProductionScreens.h"
#include "production/frm_MSG_GongJung_JunPyo.h"
#include "production/frm_S_dayReport.h"
#include "support/JobFixture.h"
#include "support/ModalAnswer.h"
#include "support/PrintedOutput.h"
#include "support/TestSupport.h"
#include "ui/ScreenRegistry.h"
#include "ui/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Friday 10 May 2013.
const QDateTime Now(QDate(2013, 5, 10), QTime(10, 15, 0));
// The demo plant's running press job: SF-2003 on process 1000.
const QString PressJob = QStringLiteral("20130510005001");

} // namespace

// Qt Test calls init() before and cleanup() after every test function, and again for each data
// row, so each row gets its own embedded demo-plant database, a fixed clock and freshly registered
// screens.
class TestMoveTicket : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void values_data();
    void values();
    void copiesDialog_data();
    void copiesDialog();
    void printsTheAskedCopies_data();
    void printsTheAskedCopies();
    void remainderTicketWithoutAsking();
    void ticketWithoutBarcodeTold_data();
    void ticketWithoutBarcodeTold();
    void lotOfTheStartDay();
    void pictures();

private:
    frm_S_dayReport* openPressJob();
    QString printFolder() const { return PrintOutput::folder(); }

    std::unique_ptr<EmbeddedTestDb> m_db;
};

// The terminal style is applied once for the whole run, so the screenshots and the minimum sizes
// checked in pictures() measure the styled widgets.
void TestMoveTicket::initTestCase()
{
    applyTerminalStyle(*qApp);
}

// The clock is fixed before anything else, so every date this test produces comes from Now (10 May
// 2013). PDF output is chosen so that the print tests can look for the printed tickets as files in
// printFolder() and read them back.
void TestMoveTicket::init()
{
    Clock::setFixed(Now);
    m_db = std::make_unique<EmbeddedTestDb>(EmbeddedTestDb::Content::DemoPlant);
    QVERIFY(m_db->ok());
    Config().PrintOutput = QStringLiteral("PDF");
    registerProductionScreens();
}

// Undoes init() in reverse order, so the next row starts with no registered screens, no database
// and the real clock.
void TestMoveTicket::cleanup()
{
    ScreenRegistry::clear();
    m_db.reset();
    Clock::reset();
}

// Opens the result screen on the demo plant's running press job, with result key PressJob and
// process 1000. Callers either check the returned pointer or use it directly.
frm_S_dayReport* TestMoveTicket::openPressJob()
{
    RunningJobKey key;
    key.resultKey = PressJob;
    key.processCode = QStringLiteral("1000");
    return frm_S_dayReport::open(key);
}

// The expected columns follow a fixed pattern. The lot is yyyyMMdd, then "/", then the process
// code. The date line is the Korean long date with its weekday. The barcode text is the barcode
// data between asterisks. The barcode data is the lot, then "$", then the product code. For
// example, 10 May 2013 with process 1000 and product P-100 gives "20130510/1000$P-100".
void TestMoveTicket::values_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("expected");  // lot, date line, barcode text, barcode data
    QTest::newRow("friday") << QDate(2013, 5, 10)
                            << QStringList{"20130510/1000", "2013년 05월 10일 금요일", "*20130510/1000$P-100*",
                                           "20130510/1000$P-100"};
    QTest::newRow("sunday, new year's eve") << QDate(2023, 12, 31)
                                            << QStringList{"20231231/1000", "2023년 12월 31일 일요일",
                                                           "*20231231/1000$P-100*", "20231231/1000$P-100"};
}

// Going by the outputs, the source fields are part number, product name, process line, process
// code and product code. The first three pass through unchanged. The lot, date line and barcode
// are built from the day, the process code and the product code.
void TestMoveTicket::values()
{
    QFETCH(QDate, day);
    QFETCH(QStringList, expected);
    const MoveTicketSource source{QStringLiteral("A-1"), QStringLiteral("브래킷"), QStringLiteral("공정명 : 프레스"),
                                  QStringLiteral("1000"), QStringLiteral("P-100")};
    const MoveTicket t = MoveTicketRules::make(source, day);
    QCOMPARE(t.partNo, QStringLiteral("A-1"));
    QCOMPARE(t.productName, QStringLiteral("브래킷"));
    QCOMPARE(t.processLine, QStringLiteral("공정명 : 프레스"));
    QCOMPARE(QStringList({t.lotNo, t.dateLine, t.barcodeText, t.barcodeData()}), expected);
}

// The dialog opens showing 1, and each entry replaces the count. An entry of 0, an empty keypad
// (cancelled), or a number above 100 is refused with one notice, and the count stays as it was. So
// the row "4", "101", "2147483647" ends at 4 with two notices, while 100 itself is accepted.
void TestMoveTicket::copiesDialog_data()
{
    QTest::addColumn<QStringList>("entries");  // keypad entries; "" cancels the keypad
    QTest::addColumn<bool>("print");           // 출력, else 취소
    QTest::addColumn<int>("shown");            // lblCnt at the end
    QTest::addColumn<int>("notices");          // "출력수량을 확인하세요." shown
    QTest::newRow("as opened") << QStringList{} << true << 1 << 0;
    QTest::newRow("three") << QStringList{"3"} << true << 3 << 0;
    QTest::newRow("zero keeps the count") << QStringList{"4", "0"} << true << 4 << 1;
    QTest::newRow("empty keypad keeps the count") << QStringList{"2", ""} << true << 2 << 1;
    QTest::newRow("a hundred") << QStringList{"100"} << true << 100 << 0;
    QTest::newRow("beyond a hundred keeps the count") << QStringList{"4", "101", "2147483647"} << true << 4 << 2;
    QTest::newRow("cancelled") << QStringList{"5"} << false << 5 << 0;
}

// The copies dialog's handler clicks lblCnt once per entry. Each click opens frmKey2, which is
// answered from the responses queued below in the same order. All answers are registered before
// ask() is called, because ask() only returns after the handler has closed the dialog.
void TestMoveTicket::copiesDialog()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, print);
    QFETCH(int, shown);
    QFETCH(int, notices);
    // AA is static, so it is cleared first. Otherwise a value left by an earlier row could satisfy
    // the "GO" or "Cancel" check.
    frm_MSG_GongJung_JunPyo::AA.clear();
    int count = 0;
    QString caption;
    ModalAnswer answer;
    answer.handle(QStringLiteral("frm_MSG_GongJung_JunPyo"), [&](QWidget* w) {
        auto* cnt = w->findChild<QLabel*>(QStringLiteral("lblCnt"));
        // Every row starts from a shown count of 1, whatever an earlier row left in the static
        // members.
        QCOMPARE(cnt->text(), QStringLiteral("1"));
        for (int i = 0; i < entries.size(); ++i)
            QTest::mouseClick(cnt, Qt::LeftButton);
        count = cnt->text().toInt();
        caption = w->findChild<QPushButton*>(QStringLiteral("Command14"))->text();
        ModalAnswer::click(w, print ? QStringLiteral("Command14") : QStringLiteral("Command1"));
    });
    for (const QString& e : entries) {
        if (e.isEmpty())
            answer.press(QStringLiteral("frmKey2"), {QStringLiteral("Command14")});  // the keypad's 취소
        else
            answer.type(QStringLiteral("frmKey2"), e);
        // Mirrors the dialog's refusal rule: empty, "0" or anything above 100 (toLongLong reads
        // "2147483647" whole) brings up a frm_MSG_001 notice, which is dismissed with Command14. A
        // missing answer here would leave the notice open, and wait() would report it.
        if (e.isEmpty() || e == QLatin1String("0") || e.toLongLong() > 100)
            answer.press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
    }
    const auto copies = frm_MSG_GongJung_JunPyo::ask();
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    QCOMPARE(count, shown);
    QCOMPARE(caption, QStringLiteral("출력"));
    // The question comes before any count notice, so it is always the first recorded message.
    QCOMPARE(answer.messages().first(), QStringLiteral("공정이동표를 출력하시겠습니까?"));
    QCOMPARE(answer.messages().count(QStringLiteral("출력수량을 확인하세요.")), notices);
    // On print, the count is returned and also kept in the static JunPyo_Count, and AA records
    // which button closed the dialog.
    if (print) {
        QCOMPARE(copies, std::optional<int>(shown));
        QCOMPARE(frm_MSG_GongJung_JunPyo::AA, QStringLiteral("GO"));
        QCOMPARE(frm_MSG_GongJung_JunPyo::JunPyo_Count, shown);
    } else {
        QVERIFY(!copies);
        QCOMPARE(frm_MSG_GongJung_JunPyo::AA, QStringLiteral("Cancel"));
    }
}

// An empty copies value makes the handler press Command1 (cancel) without opening the keypad. Then
// no file and no message may appear.
void TestMoveTicket::printsTheAskedCopies_data()
{
    QTest::addColumn<QString>("copies");  // empty: cancel
    QTest::addColumn<int>("pages");
    QTest::newRow("three copies") << "3" << 3;
    QTest::newRow("cancelled") << QString() << 0;
}

// btnGongJung opens the copies dialog. Its handler clicks lblCnt, which opens frmKey2, typed with
// the copies value, and then Command14 prints. The check expects one PDF with one page per copy.
void TestMoveTicket::printsTheAskedCopies()
{
    QFETCH(QString, copies);
    QFETCH(int, pages);
    frm_S_dayReport* screen = openPressJob();
    QVERIFY(screen);
    MessageRecorder messages;
    ModalAnswer answer;
    answer.handle(QStringLiteral("frm_MSG_GongJung_JunPyo"), [&](QWidget* w) {
        if (copies.isEmpty()) {
            ModalAnswer::click(w, QStringLiteral("Command1"));
            return;
        }
        QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("lblCnt")), Qt::LeftButton);
        ModalAnswer::click(w, QStringLiteral("Command14"));
    });
    // The keypad answer is queued only on the print path, since the cancel path never opens
    // frmKey2.
    if (!copies.isEmpty())
        answer.type(QStringLiteral("frmKey2"), copies);
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("btnGongJung")), Qt::LeftButton);
    QVERIFY2(answer.wait(), qPrintable(answer.error()));

    // After a cancel, neither a file nor any message may appear.
    const QStringList pdfs = PrintedOutput::pdfsIn(printFolder());
    if (pages == 0) {
        QVERIFY(pdfs.isEmpty());
        QVERIFY(messages.shown().isEmpty());
        return;
    }
    QCOMPARE(pdfs.size(), 1);
    // The worker is told where the tickets went.
    QCOMPARE(messages.texts(), QStringList({QStringLiteral("PDF 파일로 저장했습니다.\n") + pdfs.first()}));
    // One page per copy, and each page carries the same decoded barcode.
    QCOMPARE(PrintedOutput::pdfPages(pdfs.first()), pages);
    // The lot of Now's day and process 1000, joined by "$" to the demo press job's product
    // SF-2003.
    const QString code = QStringLiteral("20130510/1000$SF-2003");
    QCOMPARE(PrintedOutput::pageBarcodes(pdfs.first()), QStringList(pages, code));
    // The next process's lot selection reads the scan back as the lot and the product.
    const LotBarcode::Reading read = LotBarcode::parse(code);
    QVERIFY(read.barcode);
    QCOMPARE(read.barcode->lotNo, QStringLiteral("20130510/1000"));
    QCOMPARE(read.barcode->productCode, QStringLiteral("SF-2003"));
    // pdftotext ends each page with a form feed. Skipping the empty part after the last one leaves
    // exactly one text per page.
    const QStringList text = PrintedOutput::pdfText(pdfs.first()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(text.size(), pages);
    for (const QString& page : text)
        for (const char* value : {"공정이동전표", "64101-NR210", "사이드 멤버 (프레스)", "공정명 : 프레스", "20130510/1000",
                                  "2013년 05월 10일 금요일", "*20130510/1000$SF-2003*"})
            QVERIFY2(page.contains(QString::fromUtf8(value)), value);
}

// The remainder button prints a single ticket without the copies dialog. No modal widget is left
// open, and the only message is the PDF notice.
void TestMoveTicket::remainderTicketWithoutAsking()
{
    frm_S_dayReport* screen = openPressJob();
    MessageRecorder messages;
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("btnGongJung_Last")), Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());
    const QStringList pdfs = PrintedOutput::pdfsIn(printFolder());
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE(PrintedOutput::pdfPages(pdfs.first()), 1);
    QCOMPARE(PrintedOutput::pageBarcodes(pdfs.first()), QStringList({QStringLiteral("20130510/1000$SF-2003")}));
    QCOMPARE(messages.shown().size(), 1);
}

// The barcode column says whether the product code can be put into the barcode. Small letters are
// accepted and printed upper-cased (see the last check below). Underscore, hash and Hangul codes
// are refused.
void TestMoveTicket::ticketWithoutBarcodeTold_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<bool>("barcode");
    QTest::newRow("plain code") << "SF-9001" << true;
    QTest::newRow("small letters") << "sf-lc" << true;
    QTest::newRow("underscore") << "SF_LC" << false;
    QTest::newRow("hash") << "SF#2" << false;
    QTest::newRow("Hangul") << "브래킷-1" << false;
}

// The product row is inserted and the press job's step is pointed at it before the screen opens,
// so runningJob() already carries the tested code.
void TestMoveTicket::ticketWithoutBarcodeTold()
{
    QFETCH(QString, product);
    QFETCH(bool, barcode);
    // The press job's step makes the product of the row.
    TestSql::exec(QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, product_name, type, use_yn) "
                                 "VALUES ('%1', 'X-1', '시험품', '반제품', 1)").arg(product));
    TestSql::exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER_SUB SET product_code = '%1' WHERE seq_SUB = "
                                 "(SELECT Seq FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%2')").arg(product, PressJob));
    frm_S_dayReport* screen = openPressJob();
    QCOMPARE(screen->runningJob().productCode, product);
    MessageRecorder pdfNotice;
    ModalAnswer answer;
    // Only a refused code brings up the frm_MSG_001 warning, which is dismissed with Command14.
    if (!barcode)
        answer.press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("btnGongJung_Last")), Qt::LeftButton);
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    // Told before the ticket is printed, which the PDF notice afterwards shows.
    QCOMPARE(answer.messages(),
             barcode ? QStringList()
                     : QStringList{QStringLiteral("제품코드를 바코드로 만들 수 없습니다: ") + product
                                   + QStringLiteral("\n공정이동표가 바코드 없이 출력됩니다.")});
    const QStringList pdfs = PrintedOutput::pdfsIn(printFolder());
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE(pdfNotice.shown().size(), 1);
    // A refused code still prints one page, but no barcode is decoded from it, which gives one
    // empty string. An accepted code appears upper-cased after "$".
    QCOMPARE(PrintedOutput::pageBarcodes(pdfs.first()),
             QStringList{barcode ? QStringLiteral("20130510/1000$") + product.toUpper() : QString()});
}

// The third argument of make() is the day the job started, which sets the lot and the barcode. The
// second argument is the printing day, used only for the date line.
void TestMoveTicket::lotOfTheStartDay()
{
    // A ticket printed after midnight for a job started the evening before carries the lot of
    // the start day; the date line is the day of printing.
    const MoveTicketSource source{QStringLiteral("A-1"), QStringLiteral("브래킷"), QStringLiteral("공정명 : 프레스"),
                                  QStringLiteral("1000"), QStringLiteral("P-100")};
    const MoveTicket t = MoveTicketRules::make(source, QDate(2013, 5, 11), QDate(2013, 5, 10));
    QCOMPARE(QStringList({t.lotNo, t.dateLine, t.barcodeData()}),
             (QStringList{"20130510/1000", "2013년 05월 11일 토요일", "20130510/1000$P-100"}));
}

// QTemporaryDir deletes its folder when the test ends, so without the environment variable the
// pictures are thrown away afterwards.
void TestMoveTicket::pictures()
{
    // With ROVEZ_SCREENSHOT_DIR set the pictures go there (docs/screens).
    QTemporaryDir temp;
    const QDir dir(qEnvironmentVariable("ROVEZ_SCREENSHOT_DIR", temp.path()));
    frm_S_dayReport* screen = openPressJob();
    // The dialog is built directly rather than through ask(), so no answer handler is involved in
    // taking its picture.
    frm_MSG_GongJung_JunPyo dialog(screen);
    QVERIFY(Screenshot::render(&dialog, screen).save(dir.filePath(QStringLiteral("dialog_frm_MSG_GongJung_JunPyo.png"))));
    // The dialog must lie inside a 1024×768 screen, and the count label and both buttons must be
    // at least 60 pixels each way.
    QVERIFY(dialog.x() + dialog.width() <= 1024 && dialog.y() + dialog.height() <= 768);
    for (const char* name : {"lblCnt", "Command14", "Command1"}) {
        const QWidget* w = dialog.findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(w->height() >= 60 && w->width() >= 60, name);
    }

    MessageRecorder messages;
    // Calls the remainder slot directly instead of clicking, and then renders the printed ticket.
    screen->btnGongJung_Last_Click();
    const QStringList pdfs = PrintedOutput::pdfsIn(printFolder());
    QCOMPARE(pdfs.size(), 1);
    // -singlefile renders only the first page, at 80 dpi, and pdftoppm adds ".png" to the given
    // prefix, which is why the next line checks for print_move_ticket.png.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), pdfs.first(),
                                                   dir.filePath(QStringLiteral("print_move_ticket"))});
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("print_move_ticket.png"))));
}

QTEST_MAIN(TestMoveTicket)
#include "tst_moveticket.moc"

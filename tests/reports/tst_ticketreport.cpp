// The printed move ticket (부품식별표) of a results-list row on a real embedded database: the
// statements' exact texts, the checks that refuse without touching the work table, the page
// read back from the PDF (text and barcodes), and two terminals (two processes on one
// database file) printing at the same time, each getting its own ticket.
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "db/Db.h"
#include "print/PrintOutput.h"
#include "reports/PrintoutSql.h"
#include "reports/TicketReport.h"
#include "support/PrintedOutput.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// Fixed by init and again by each terminal process, so both sides of the two-terminal test print
// against the same clock.
const QDateTime Now(QDate(2013, 5, 10), QTime(10, 15, 0));
// The form name handed to every TicketReport::print call in this file.
const QString Location = QStringLiteral("frm_S_Report_Sangsan");

// Two finished results of the demo plant's day as the results list shows them.
PrintoutSql::TicketRow pressRow()
{
    // Field order follows TicketRow: statementTexts shows the first three fields becoming
    // Process_name, the car and the quantity, the fourth becoming Jakup_Date, and the last
    // becoming the production result number used for BarCode and op_seq_sub.
    return {QStringLiteral("프레스"), QStringLiteral("가온"), QStringLiteral("298"), QStringLiteral("2013-05-10"),
            QStringLiteral("SF-2001"), QStringLiteral("86631-GA110"), QStringLiteral("리어 범퍼 빔 (프레스)"),
            QStringLiteral("김민준"), QString(), QStringLiteral("20130510002001")};
}

// Differs from pressRow in process and result number, so each terminal's PDFs can be checked for
// its own number and for the absence of the other's.
PrintoutSql::TicketRow assemblyRow()
{
    return {QStringLiteral("검사"), QStringLiteral("가온"), QStringLiteral("100"), QStringLiteral("2013-05-10"),
            QStringLiteral("FG-1001"), QStringLiteral("86630-GA100"), QStringLiteral("리어 범퍼 빔 ASSY"),
            QStringLiteral("강하은"), QString(), QStringLiteral("20130510003001")};
}

// Counts S_DATAREPORT1 rows on the test's connection; a failed query or an empty result gives -1,
// so a failure never matches an expected 0 or 1.
int workTableRows()
{
    const QueryResult r = DbConnection().execute(QStringLiteral("SELECT COUNT(*) FROM S_DATAREPORT1"));
    return r.ok() && !r.rows.isEmpty() ? r.rows.first().first().toInt() : -1;
}

// A second terminal: prints the ticket of one row `times` times on the database file given
// and fails when one print does not end as printed.
int terminalPrinting(int argc, char** argv)
{
    // Runs in the child process started by twoTerminalsPrintingAtOnce. Exit code 2 means the
    // database connection failed, 1 means a print did not end as Printed (the loop stops there),
    // and 0 means all prints succeeded.
    QApplication app(argc, argv);
    // Four '|'-separated fields in the order the start lambda joins them: database file, data
    // directory, "press" or another word, and the print count.
    const QStringList args = qEnvironmentVariable("ROVEZ_TICKET_TERMINAL").split(QLatin1Char('|'));
    // The data directory is set before connecting, so each terminal's PDFs land under its own
    // folder, which the parent reads as that folder's "print" subdirectory.
    AppPaths::setDataDir(args.at(1));
    UseEmbeddedDatabase(args.at(0));
    Clock::setFixed(Now);
    Config().PrintOutput = QStringLiteral("PDF");
    if (!DbConnect())
        return 2;
    // Answers every message with Ok so no dialog waits for a touch; anything but an information
    // message goes to stderr, which the parent forwards.
    Reporter::install([](const Reporter::Message& m) {
        if (m.icon != Reporter::Icon::Information)
            std::fprintf(stderr, "%s\n", qPrintable(m.text));
        return Reporter::Answer::Ok;
    });
    // Any third field other than "press" selects the assembly row.
    const PrintoutSql::TicketRow row = args.at(2) == QLatin1String("press") ? pressRow() : assemblyRow();
    for (int i = 0; i < args.at(3).toInt(); ++i)
        if (TicketReport::print(row, Location) != TicketReport::Outcome::Printed)
            return 1;
    return 0;
}

} // namespace

// Each test runs on a freshly built demo-plant database from init, with printing sent to PDF
// files.
class TestTicketReport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void statementTexts();
    void ticketDate_data();
    void ticketDate();
    void checksRefuseWithoutTouchingTheTable_data();
    void checksRefuseWithoutTouchingTheTable();
    void pageWithTwoIdenticalTickets();
    void twoTerminalsPrintingAtOnce();

private:
    // Owns the embedded database of the current test; cleanup resets it before resetting the
    // clock.
    std::unique_ptr<EmbeddedTestDb> m_db;
};

// The clock is fixed before the database is built, and a failed build stops the test at the
// QVERIFY.
void TestTicketReport::init()
{
    Clock::setFixed(Now);
    m_db = std::make_unique<EmbeddedTestDb>(EmbeddedTestDb::Content::DemoPlant);
    QVERIFY(m_db->ok());
    Config().PrintOutput = QStringLiteral("PDF");
}

// Drops the database first, then returns the clock to normal so later tests are not held to the
// fixed moment.
void TestTicketReport::cleanup()
{
    m_db.reset();
    Clock::reset();
}

// Compares the generated SQL character for character, including leading newlines and indentation;
// single quotes inside values must come out doubled.
void TestTicketReport::statementTexts()
{
    PrintoutSql::TicketRow row = pressRow();
    // An apostrophe in the worker's name shows the doubling: it appears as two quotes in both the
    // insert and the update.
    row.employeeName = QStringLiteral("O'Neil");
    QCOMPARE(PrintoutSql::completionCheck(QStringLiteral("20130510002001")),
             QStringLiteral("\nselect  p_sm.Qty\nfrom p_sangsan_master p_sm\nwhere p_sm.op_seq_sub = '20130510002001'"));
    // A trailing quote in the result number becomes three quotes before the closing one: 2013' is
    // written '2013'''.
    QCOMPARE(PrintoutSql::resultLot(QStringLiteral("2013'")),
             QStringLiteral("\nselect  p_sm.lot_no\nfrom p_sangsan_master p_sm\nwhere p_sm.op_seq_sub = '2013'''"));
    // idx 1 and lot "0" are arguments. The car fills both "가온 - CAR" and plain Car_Name3, the
    // quantity fills Qty and Palette_ea, and the barcode column wraps the result number in
    // asterisks.
    QCOMPARE(PrintoutSql::ticketInsert(1, row, QStringLiteral("0")), QStringLiteral(R"(
INSERT into S_DATAREPORT1
(
    idx
    ,Process_name
    ,Car_Name
    ,Car_Name3
    ,Qty
    ,Palette_ea
    ,Jakup_Date
    ,Product_code
    ,Pumbun
    ,Product_name
    ,Lot_no
    ,BarCode
    ,employee_name
    ,Bigo
    ,op_seq_sub
)
Values
(
    '1'
    ,'프레스'
    ,'가온 - CAR'
    ,'가온'
    ,'298'
    ,'298'
    ,'2013년 05월 10일 '
    ,'SF-2001'
    ,'86631-GA110'
    ,'리어 범퍼 빔 (프레스)'
    ,'0'
    ,'*20130510002001*'
    ,'O''Neil'
    ,''
    ,'20130510002001'
 ))"));
    // Writes the same ticket into the columns ending in 2 of the row with that idx; this is how
    // one work-table row carries both tickets of a page.
    QCOMPARE(PrintoutSql::ticketUpdate(1, row, QStringLiteral("0")), QStringLiteral(R"(
UPDATE S_DATAREPORT1
SET
    Process_name2 = '프레스'
    ,Car_Name2 = '가온 - CAR'
    ,Qty2 = '298'
    ,Palette_ea2 = '298'
    ,Jakup_Date2 = '2013년 05월 10일 '
    ,Product_code2 = 'SF-2001'
    ,Pumbun2 = '86631-GA110'
    ,Product_name2 = '리어 범퍼 빔 (프레스)'
    ,Lot_no2 = '0'
    ,BarCode2 = '*20130510002001*'
    ,employee_name2 = 'O''Neil'
    ,Bigo2 = ''
    ,op_seq_sub2 = '20130510002001'
    where idx = '1')"));
    // Every column is read under the Korean alias the report layout uses, with the second ticket's
    // columns after the first ticket's.
    QCOMPARE(PrintoutSql::ticketData(),
             QStringLiteral("SELECT Process_Name AS 공정명, Product_Name AS 품명, Car_Name AS 차종명, Car_Name3 AS 차종명3, "
                            "Pumbun AS 품번, Qty AS [LOT 수량], Palette_ea AS 용기수량, employee_name AS 작업자, "
                            "Jakup_Date AS 작업일자, Lot_no AS LOT_NO, BarCode AS 바코드, Bigo AS 비고, Process_Name2 AS "
                            "공정명2, Product_Name2 AS 품명2, Car_Name2 AS 차종명2, Pumbun2 AS 품번2, Qty2 AS [LOT 수량2], "
                            "Palette_ea2 AS 용기수량2, employee_name2 AS 작업자2, Jakup_Date2 AS 작업일자2, Lot_no2 AS "
                            "LOT_NO2, BarCode2 AS 바코드2, Bigo2 AS 비고2, op_seq_sub AS 세부전표번호, op_seq_sub2 AS "
                            "세부전표번호2 FROM S_DATAREPORT1"));
    QCOMPARE(PrintoutSql::emptyWorkTable(), QStringLiteral("DELETE S_DATAREPORT1"));
    // ISNULL turns a missing product name, pumbun or culha_pumbun into an empty text.
    QCOMPARE(PrintoutSql::labelProduct(QStringLiteral("SF-2001")), QStringLiteral(R"(
SELECT  ISNULL(B_PM.product_name,''), ISNULL(B_PM.pumbun,''), ISNULL(B_PM.culha_pumbun,'')
FROM B_PRODUCT_MASTER B_PM
WHERE B_PM.product_code = 'SF-2001')"));
}

// The formatted date keeps a trailing space, and an empty end date still yields the three unit
// words.
void TestTicketReport::ticketDate_data()
{
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<QString>("text");
    QTest::newRow("10 May 2013") << "2013-05-10" << "2013년 05월 10일 ";
    QTest::newRow("no end date") << "" << "년 월 일 ";
}

void TestTicketReport::ticketDate()
{
    QFETCH(QString, endDate);
    QFETCH(QString, text);
    QCOMPARE(PrintoutSql::ticketDate(endDate), text);
}

void TestTicketReport::checksRefuseWithoutTouchingTheTable_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message");
    // A result number absent from P_SANGSAN_MASTER fails the completion check; the other result
    // number exists as a running job with no lot and fails the lot check.
    QTest::newRow("no such production result") << "20130510999001" << TicketReport::NotCompleted;
    QTest::newRow("running job without a lot") << "20130510004001" << TicketReport::NoLot;
}

void TestTicketReport::checksRefuseWithoutTouchingTheTable()
{
    QFETCH(QString, result);
    QFETCH(QString, message);
    // A row some other program left in the work table stays where it is.
    QVERIFY(DbConnection().execute(QStringLiteral("INSERT INTO S_DATAREPORT1 (idx, Pumbun) VALUES (7, 'X')")).ok());
    PrintoutSql::TicketRow row = pressRow();
    row.resultNo = result;
    MessageRecorder messages;
    // Both checks run before anything is written, so a refusal leaves the planted row alone and
    // produces no PDF.
    QCOMPARE(TicketReport::print(row, Location), TicketReport::Outcome::Refused);
    // Exactly one message, the expected refusal text, shown as a critical error titled 오류.
    QCOMPARE(messages.texts(), QStringList({message}));
    QCOMPARE(messages.shown().first().title, QStringLiteral("오류"));
    QCOMPARE(int(messages.shown().first().icon), int(Reporter::Icon::Critical));
    // Still one row: the planted idx 7 row survived and nothing was added.
    QCOMPARE(workTableRows(), 1);
    QVERIFY(PrintedOutput::pdfsIn(PrintOutput::folder()).isEmpty());
}

// One results row prints as one page carrying the same ticket twice, after which the work table is
// empty again.
void TestTicketReport::pageWithTwoIdenticalTickets()
{
    MessageRecorder messages;
    QCOMPARE(TicketReport::print(pressRow(), Location), TicketReport::Outcome::Printed);
    QCOMPARE(workTableRows(), 0);
    const QStringList pdfs = PrintedOutput::pdfsIn(PrintOutput::folder());
    QCOMPARE(pdfs.size(), 1);
    // The only message is the save notice followed by the full path of the PDF.
    QCOMPARE(messages.texts(), QStringList({QStringLiteral("PDF 파일로 저장했습니다.\n") + pdfs.first()}));
    QCOMPARE(PrintedOutput::pdfPages(pdfs.first()), 1);
    // With ROVEZ_SCREENSHOT_DIR set the page's picture goes there (docs/screens).
    if (qEnvironmentVariableIsSet("ROVEZ_SCREENSHOT_DIR"))
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                           pdfs.first(), QDir(qEnvironmentVariable("ROVEZ_SCREENSHOT_DIR")).filePath(QStringLiteral("print_ticket_report"))});

    // Landscape, both tickets' barcodes readable.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdfs.first()});
    info.waitForFinished();
    // pdfinfo prints the page size in points, width first.
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("842 x 595")));
    // The page is cut into a left and a right half and each half is decoded on its own; the
    // barcode data is the result number without the asterisks the text column holds.
    QCOMPARE(PrintedOutput::stripBarcodes(pdfs.first(), 2), QStringList(2, QStringLiteral("20130510002001")));

    // Every field of both tickets, the date with its trailing space kept in the work table.
    const QString text = PrintedOutput::pdfText(pdfs.first());
    // Each caption or value paired with the least number of times it must appear in the page text;
    // one caption is expected in four places, the rest twice.
    const std::pair<const char*, int> fields[] = {
        {"부품식별표", 2},        {"(주)ORN", 4},   {"차 종", 2},           {"가온 - CAR", 2},
        {"납품장소", 2},          {"품 번", 2},     {"86631-GA110", 2},     {"수량", 2},
        {"생산일자", 2},          {"2013년 05월 10일", 2}, {"LOT_NO", 2},   {"작업자", 2},
        {"김민준", 2},            {"*20130510002001*", 2}, {"검", 2},       {"사", 2},
    };
    // Spacing inside a caption ("차 종") is the layout's; compared without blanks.
    QString compact = text;
    compact.remove(QRegularExpression(QStringLiteral("\\s+")));
    // The check uses "at least", not "exactly", since a short caption such as 검 or 사 can also turn
    // up inside other text.
    for (const auto& [field, times] : fields)
        QVERIFY2(compact.count(QString::fromUtf8(field).remove(QLatin1Char(' '))) >= times,
                 qPrintable(QString::fromUtf8(field) + QStringLiteral("\n") + text));
    // The quantity, the lot and the production result number twice each; the car twice alone
    // and twice in "가온 - CAR".
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QCOMPARE(words.count(QStringLiteral("298")), 2);
    QCOMPARE(words.count(QStringLiteral("0")), 2);
    QCOMPARE(words.count(QStringLiteral("가온")), 4);
    QCOMPARE(words.count(QStringLiteral("20130510002001")), 2);
    // Read by the report, not printed.
    QVERIFY(!text.contains(QStringLiteral("리어 범퍼 빔")));
    QVERIFY(!text.contains(QStringLiteral("프레스")));
}

void TestTicketReport::twoTerminalsPrintingAtOnce()
{
    // Each terminal prints eight times, so a mix-up between the processes has many chances to
    // show.
    const int prints = 8;
    // Separate data directories keep each terminal's PDFs apart.
    QTemporaryDir press;
    QTemporaryDir assembly;
    // Starts this same test binary with ROVEZ_TICKET_TERMINAL set, which main routes to
    // terminalPrinting.
    auto start = [&](QProcess& p, const QString& dataDir, const QString& which) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ROVEZ_TICKET_TERMINAL"),
                   QStringList{m_db->databaseFile(), dataDir, which, QString::number(prints)}.join(QLatin1Char('|')));
        p.setProcessEnvironment(env);
        // The children's stderr is passed through, so their error messages show in the test log.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {});
    };
    // This test's own connection stays out of the way.
    DbConnection().release();
    QProcess first;
    QProcess second;
    start(first, press.path(), QStringLiteral("press"));
    start(second, assembly.path(), QStringLiteral("assembly"));
    // Both processes run at once; each gets up to two minutes to finish.
    QVERIFY(first.waitForFinished(120000) && second.waitForFinished(120000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);
    // Reconnects after the release above, to check the shared work table.
    QVERIFY(DbConnect());
    // The work table ends empty after all sixteen prints.
    QCOMPARE(workTableRows(), 0);

    const std::pair<QString, QString> terminals[] = {{press.path(), QStringLiteral("20130510002001")},
                                                     {assembly.path(), QStringLiteral("20130510003001")}};
    for (const auto& [dir, mine] : terminals) {
        // The other terminal's result number, which must appear nowhere in this terminal's PDFs.
        const QString other = mine == terminals[0].second ? terminals[1].second : terminals[0].second;
        const QStringList pdfs = PrintedOutput::pdfsIn(QDir(dir).filePath(QStringLiteral("print")));
        QCOMPARE(pdfs.size(), prints);
        for (const QString& pdf : pdfs) {
            const QString text = PrintedOutput::pdfText(pdf);
            // Twice per PDF: once on each half, as the asterisk-wrapped barcode text.
            QCOMPARE(text.count(QStringLiteral("*") + mine + QStringLiteral("*")), 2);
            QVERIFY2(!text.contains(other), qPrintable(pdf));
        }
    }
}

// With ROVEZ_TICKET_TERMINAL set, the binary acts as a terminal process; otherwise it runs the
// QTest suite.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("ROVEZ_TICKET_TERMINAL"))
        return terminalPrinting(argc, argv);
    QApplication app(argc, argv);
    TestTicketReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ticketreport.moc"

// The printing module on real output: PDFs read back with pdftotext, pdffonts and zbarimg,
// and the serial label port on a pseudo-terminal pair.
#include "core/Clock.h"
#include "print/Barcode.h"
#include "print/PrintOutput.h"
#include "print/SerialPrinter.h"
#include "support/PrintedOutput.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

using PrintOutput::Target;

// A page with a heading and one barcode across it.
PrintOutput::Document barcodePage(Barcode::Symbology symbology, const QString& data, int pages = 1)
{
    // print() gets a document with a base name, a page count and a draw callback; the tests expect
    // the callback to run once per page, so a two-page document carries the same barcode twice.
    PrintOutput::Document d;
    d.name = QStringLiteral("test-barcode");
    d.pages = pages;
    // symbology and data are captured by value so the lambda outlives this function; page is
    // zero-based, so the heading of the second page reads 2.
    d.draw = [=](QPainter& painter, const QSizeF& size, int page) {
        // The heading and the barcode use the same 40-unit side margins, so both span size.width()
        // - 80.
        PrintOutput::fitText(painter, QRectF(40, 40, size.width() - 80, 40),
                             QStringLiteral("바코드 시험 %1쪽").arg(page + 1), 20, true);
        Barcode::draw(painter, QRectF(40, 120, size.width() - 80, 120), symbology, data);
    };
    return d;
}

} // namespace

class TestPrintOutput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void barcodesReadBack_data();
    void barcodesReadBack();
    void unencodableDataDrawsNothing();
    void code39CanDraw_data();
    void code39CanDraw();
    void pdfCompleteUnderItsOwnName();
    void pdfNotices_data();
    void pdfNotices();
    void unwritableFolderFails();
    void textFitsItsBox();
    void serialPiecesArriveInOrder();
    void serialPortThatCannotOpen();
    void serialPortClosedAfterFailedWrite();
};

void TestPrintOutput::initTestCase()
{
    // Pinning the clock fixes the timestamp in PDF file names: 2013-05-10 10:15:00 becomes the
    // 20130510-101500 that pdfCompleteUnderItsOwnName expects.
    Clock::setFixed(QDateTime(QDate(2013, 5, 10), QTime(10, 15, 0)));
}

void TestPrintOutput::barcodesReadBack_data()
{
    QTest::addColumn<int>("symbology");
    QTest::addColumn<QString>("data");
    // Each row's data must come back from the scanned PDF exactly as given. The first row mixes
    // slash, dollar and hyphen; the third uses space, dot, plus and percent, which Code 39 has as
    // symbols of its own.
    QTest::newRow("code 39, ticket lot and product") << int(Barcode::Symbology::Code39) << "20130510/1000$P-100";
    QTest::newRow("code 39, result number") << int(Barcode::Symbology::Code39) << "20130510002001";
    QTest::newRow("code 39, space dot plus percent") << int(Barcode::Symbology::Code39) << "A B.C+D%1";
    QTest::newRow("code 128") << int(Barcode::Symbology::Code128) << "20130510002001";
}

void TestPrintOutput::barcodesReadBack()
{
    // The symbology travels through the data table as an int and is cast back to the enum when
    // printing.
    QFETCH(int, symbology);
    QFETCH(QString, data);
    QTemporaryDir dir;
    const auto r = PrintOutput::print(barcodePage(Barcode::Symbology(symbology), data, 2), Target::Pdf, QString(), dir.path());
    QVERIFY2(r.ok(), qPrintable(r.notice));
    QCOMPARE(PrintedOutput::pdfPages(r.file), 2);
    // pageBarcodes gives one decoded string per page in page order, so two equal entries show that
    // both pages were drawn and can be read.
    QCOMPARE(PrintedOutput::pageBarcodes(r.file), QStringList({data, data}));
    const QString text = PrintedOutput::pdfText(r.file);
    // Finding the second page's heading shows that the page index reaches the draw callback and
    // that the Hangul text survives as real text in the PDF.
    QVERIFY2(text.contains(QStringLiteral("바코드 시험 2쪽")), qPrintable(text));
}

void TestPrintOutput::unencodableDataDrawsNothing()
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QString error;
    // Hangul is outside the Code 39 set, so draw returns false and fills the error. The empty
    // string below is refused the same way.
    QVERIFY(!Barcode::draw(painter, QRectF(0, 0, 200, 100), Barcode::Symbology::Code39, QStringLiteral("품번"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!Barcode::draw(painter, QRectF(0, 0, 200, 100), Barcode::Symbology::Code39, QString(), &error));
    painter.end();
    // The centre pixel of the white image is still white, so neither refused call painted
    // anything.
    QCOMPARE(image.pixel(100, 50), qRgb(255, 255, 255));
    QCOMPARE(Barcode::modules(Barcode::Symbology::Code39, QStringLiteral("품번")), 0);
}

void TestPrintOutput::code39CanDraw_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("drawable");
    QTest::newRow("ticket of a product code") << "20130510/1000$SF-2003" << true;
    // Lower-case letters count as drawable, as the row name says, while underscore, hash, Hangul
    // and empty input do not.
    QTest::newRow("small letters, drawn as capitals") << "20130510/1000$sf-lc" << true;
    QTest::newRow("underscore") << "20130510/1000$SF_LC" << false;
    QTest::newRow("hash") << "20130510/1000$A#1" << false;
    QTest::newRow("Hangul") << "20130510/1000$브래킷" << false;
    QTest::newRow("nothing") << "" << false;
}

void TestPrintOutput::code39CanDraw()
{
    QFETCH(QString, data);
    QFETCH(bool, drawable);
    // canDraw and a positive module count must agree on every row, so the two functions cannot
    // drift apart.
    QCOMPARE(Barcode::canDraw(Barcode::Symbology::Code39, data), drawable);
    QCOMPARE(Barcode::modules(Barcode::Symbology::Code39, data) > 0, drawable);
}

void TestPrintOutput::pdfCompleteUnderItsOwnName()
{
    // Two prints in the same second: two files, neither replaced, no partial file left,
    // the Korean font embedded.
    QTemporaryDir dir;
    // The print subfolder does not exist yet; both prints still succeed, so print creates it.
    const QString folder = dir.filePath(QStringLiteral("print"));
    const auto first = PrintOutput::print(barcodePage(Barcode::Symbology::Code39, QStringLiteral("A1")), Target::Pdf,
                                          QString(), folder);
    const auto second = PrintOutput::print(barcodePage(Barcode::Symbology::Code39, QStringLiteral("B2")), Target::Pdf,
                                           QString(), folder);
    QVERIFY(first.ok() && second.ok());
    // Both files share the pinned second. The second one gets a -2 suffix rather than replacing
    // the first.
    QCOMPARE(QFileInfo(first.file).fileName(), QStringLiteral("test-barcode-20130510-101500.pdf"));
    QCOMPARE(QFileInfo(second.file).fileName(), QStringLiteral("test-barcode-20130510-101500-2.pdf"));
    // Listing hidden files as well means any partial or temporary file left behind would show up
    // here. In ascending order "-2" would come first, because '-' sorts before '.', so the order
    // is reversed to put the plain name first.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::Reversed),
             QStringList({QFileInfo(first.file).fileName(), QFileInfo(second.file).fileName()}));
    QCOMPARE(PrintedOutput::pageBarcodes(first.file), QStringList({QStringLiteral("A1")}));
    QCOMPARE(PrintedOutput::pageBarcodes(second.file), QStringList({QStringLiteral("B2")}));
    const QString fonts = PrintedOutput::pdfFonts(first.file);
    QVERIFY2(fonts.contains(QStringLiteral("NanumBarunGothic")), qPrintable(fonts));
    // pdffonts prints two header lines before its font rows, hence mid(2); every non-empty font
    // row must then contain " yes ".
    for (const QString& line : fonts.split(QLatin1Char('\n')).mid(2))
        if (!line.trimmed().isEmpty())
            QVERIFY2(line.contains(QStringLiteral(" yes ")), qPrintable(line));  // embedded
}

void TestPrintOutput::pdfNotices_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("reason");
    // Both routes end as a saved PDF. The notice is the reason, a newline and the file path; a
    // printer target with an unknown printer name falls back to a PDF.
    QTest::newRow("configured to write PDFs") << int(Target::Pdf) << QString() << "PDF 파일로 저장했습니다.";
    QTest::newRow("named printer not set up") << int(Target::Printer) << "no-such-printer"
                                              << "설정된 프린터가 없어 PDF 파일로 저장했습니다.";
}

void TestPrintOutput::pdfNotices()
{
    QFETCH(int, target);
    QFETCH(QString, printer);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const auto r = PrintOutput::print(barcodePage(Barcode::Symbology::Code39, QStringLiteral("X")), Target(target),
                                      printer, dir.path());
    QCOMPARE(int(r.kind), int(PrintOutput::Result::Kind::SavedPdf));
    QCOMPARE(r.notice, reason + QStringLiteral("\n") + r.file);
    // MessageRecorder collects what tell shows, so its title and icon can be checked without a
    // real message box.
    MessageRecorder messages;
    PrintOutput::tell(r);
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown().first().title, QStringLiteral("인쇄"));
    QCOMPARE(int(messages.shown().first().icon), int(Reporter::Icon::Information));
}

void TestPrintOutput::unwritableFolderFails()
{
    QTemporaryDir dir;
    // A plain file named print sits where a folder would be, and its own path is passed as the
    // output folder, so nothing can be written there.
    QFile blocker(dir.filePath(QStringLiteral("print")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    const auto r = PrintOutput::print(barcodePage(Barcode::Symbology::Code39, QStringLiteral("X")), Target::Pdf,
                                      QString(), blocker.fileName());
    QVERIFY(!r.ok());
    QVERIFY(r.notice.startsWith(QStringLiteral("인쇄할 수 없습니다.")));
    MessageRecorder messages;
    PrintOutput::tell(r);
    // value(0) yields a default entry when nothing was shown, so the comparison fails instead of
    // indexing an empty list.
    QCOMPARE(int(messages.shown().value(0).icon), int(Reporter::Icon::Critical));
}

void TestPrintOutput::textFitsItsBox()
{
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    // A 120×40 box is far too small for this text at size 30, so fitText has to shrink or cut it
    // to keep every inked pixel inside.
    const QRectF box(100, 20, 120, 40);
    PrintOutput::fitText(painter, box, QStringLiteral("프론트 사이드 멤버 ASSY (좌) 아주 긴 품명"), 30, true);
    painter.end();
    // Ink inside the box, none outside it.
    bool inside = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                // The box is widened by one pixel on each side to allow for anti-aliased edge
                // pixels.
                QVERIFY2(box.adjusted(-1, -1, 1, 1).contains(QPointF(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                inside = true;
            }
    // inside guards against passing by drawing nothing at all.
    QVERIFY(inside);
}

void TestPrintOutput::serialPiecesArriveInOrder()
{
    // SerialPrinter opens the pair's slave path as if it were a serial port, and the test reads
    // what arrives through pty.readAll.
    PtyPair pty;
    QVERIFY(pty.ok());
    // The descriptor counts before and after show that send closes the port it opened; whatever
    // the pair itself holds is already in before.
    const int before = PrintedOutput::openDescriptorsTo(pty.slavePath());
    const auto r = SerialPrinter::send({pty.slavePath(), 9600, 5000},
                                       {QByteArray("\x10") + "CT~~", QByteArray("^XA\n"), QByteArray("한글 ^XZ")});
    QVERIFY2(r.opened && r.written, qPrintable(r.error));
    QCOMPARE(pty.readAll(), QByteArray("\x10") + "CT~~^XA\n" + QByteArray("한글 ^XZ"));
    QCOMPARE(PrintedOutput::openDescriptorsTo(pty.slavePath()), before);
}

void TestPrintOutput::serialPortThatCannotOpen()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("ttyS8"));
    // The path lies inside a fresh temporary folder and does not exist, so opened and written are
    // both false, an error is given and no descriptor to it remains.
    const auto r = SerialPrinter::send({missing, 9600, 1000}, {QByteArray("^XA")});
    QVERIFY(!r.opened);
    QVERIFY(!r.written);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(PrintedOutput::openDescriptorsTo(missing), 0);
}

void TestPrintOutput::serialPortClosedAfterFailedWrite()
{
    // A printer that takes nothing: the job runs out of time and the port is closed.
    PtyPair pty;
    QVERIFY(pty.ok());
    const int before = PrintedOutput::openDescriptorsTo(pty.slavePath());
    // 1 << 20 is 1,048,576 bytes, more than a pty nobody reads will take, so the write stalls
    // until the 500 limit runs out. That gives opened but not written.
    const auto r = SerialPrinter::send({pty.slavePath(), 9600, 500}, {QByteArray(1 << 20, 'x')});
    QVERIFY(r.opened);
    QVERIFY(!r.written);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(PrintedOutput::openDescriptorsTo(pty.slavePath()), before);
}

QTEST_MAIN(TestPrintOutput)
#include "tst_printoutput.moc"

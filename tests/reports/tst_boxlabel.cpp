// Box labels on a pseudo-terminal standing in for the label printer on COM9: the bytes as
// the printer receives them, line by line for both box sizes, with the product data from a
// real embedded database; the refusals that open no port and the port closed on every path.
#include "core/Clock.h"
#include "core/Config.h"
#include "db/Db.h"
#include "reports/BoxLabel.h"
#include "reports/BoxLabelPrint.h"
#include "reports/frm_S_BoxLabel.h"
#include "support/ModalAnswer.h"
#include "support/PrintedOutput.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using BoxLabel::Box;

// Prints box labels through BoxLabelPrint::print and checks the bytes that reach a
// pseudo-terminal. print takes a box size, a row (count, quantity per box, product code, result
// number), the calling location and serial settings, finds the product in the embedded database,
// builds the lines with BoxLabel::lines and writes them to the settings' device. init pins the
// clock and opens a fresh demo-plant database before every test, and cleanup drops both, so
// inserts in one test never reach another. Refusals are checked through MessageRecorder and by
// reading nothing from the terminal. Descriptors open to the device are counted before and after,
// so each path tested must leave the port closed. BoxLabel::lines, BoxLabel::ansi and
// BoxLabel::labelLot are also called directly, with no port.
const QString Result = QStringLiteral("20130510002001");  // SF-2001, lot '0'
// Passed unchanged as the calling location to both print and frm_S_BoxLabel::ask.
const QString Location = QStringLiteral("frm_S_Report_Sangsan");

// The label as the printer must receive it, typed from the label's layout.
QList<QByteArray> expectedLines(Box box, const QByteArray& partNo, const QByteArray& deliveryLine,
                                const QByteArray& nameLine, const QByteArray& lot, const QByteArray& perBox,
                                const QByteArray& count)
{
    // Always 32 lines. Only the barcode position line at index 24 depends on the box. The barcode
    // data at index 25 is fixed to Result, so the helper only fits rows that print Result. Tests
    // index into this layout: 26 part number, 27 delivery part number, 28 name, 29 lot, 30
    // quantity per box, 31 copy count. deliveryLine and nameLine come with their field prefix
    // because that prefix changes with the value's length, as fontByLength shows.
    return {
        "\x10" "CT~~CD,~CC^~CT~",
        "^XA~TA000~JSN^LT0^MNW^MTT^PON^PMN^LH0,0^JMA^PR2,2~SD15^JUS^LRN^CI0^XZ",
        "^XA",
        "^MMT",
        "^PW799",
        "^LL0759",
        "^LS0",
        "^FO22,30^GB765,715,8^FS",
        "^FT44,99^A0N,73,72^FH\\^FDORN CORP^FS",
        "^FO25,112^GB755,0,3^FS",
        "^FO25,467^GB755,0,3^FS",
        "^FO25,522^GB755,0,3^FS",
        "^FO25,678^GB550,0,3^FS",
        "^FO25,181^GB755,0,3^FS",
        "^FT55,367^A0N,34,33^FH\\^FDNO^FS",
        "^FT35,723^A0N,34,33^FH\\^FDQTY / BOX^FS",
        "^FT602,511^A0N,34,33^FH\\^FDJUDGMENT^FS",
        "^FT165,511^A0N,34,33^FH\\^FDDELIVERY LOT NO^FS",
        "^FT39,316^A0N,34,33^FH\\^FDPART^FS",
        "^FT35,163^A0N,34,33^FH\\^FDCONTROL NUMBER^FS",
        "^FO123,184^GB0,286,3^FS",
        "^FO303,115^GB0,67,3^FS",
        "^FO183,682^GB0,59,3^FS",
        "^FO575,470^GB0,267,3^FS",
        box == Box::Large ? "^BY4,3,92^FT230,380^BCN,,N,N" : "^BY4,3,92^FT270,380^BCN,,N,N",
        "^FD>;20130510002001^FS",
        "^FT325,165^A0N,50,35^FH\\^FD" + partNo + "^FS",
        deliveryLine + "^FS",
        nameLine + "^FS",
        "^FT95,630^A0N,90,50^FH\\^FD" + lot + "^FS",
        "^FT335,720^A0N,35,35^FH\\^FD" + perBox + "^FS",
        "^PQ" + count + ",0,1,Y^XZ",
    };
}

// "리어 범퍼 빔 (프레스)" in the terminal's code page (CP949).
QByteArray productNameAnsi()
{
    // Compared byte for byte with what reaches the port, so changing the demo product's name or
    // the encoding in BoxLabel::ansi breaks bytesOnThePort.
    return QByteArray::fromHex("b8aebeee20b9fcc6db20baf62028c7c1b7b9bdba29");
}

} // namespace

// Every slot runs between init and cleanup, so each one gets its own demo database and pinned
// clock.
class TestBoxLabel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void bytesOnThePort_data();
    void bytesOnThePort();
    void emptyProductDataIsNull();
    void fontByLength_data();
    void fontByLength();
    void controlCharactersEscaped();
    void resultNumberCannotAddCommands();
    void refusedBeforeThePort_data();
    void refusedBeforeThePort();
    void portThatCannotOpen();
    void labelDialog();

private:
    // Only the device is changed from a default SerialPrinter::Settings, so the baud rate and
    // other settings are whatever the defaults hold.
    BoxLabelPrint::Outcome run(Box box, const BoxLabelPrint::Row& row, PtyPair& pty);

    // Rebuilt in every init and dropped in cleanup, so rows inserted by one test are gone in the
    // next.
    std::unique_ptr<EmbeddedTestDb> m_db;
};

void TestBoxLabel::init()
{
    // Pinned before the database opens, so anything the print path reads from Clock is the same on
    // every run.
    Clock::setFixed(QDateTime(QDate(2013, 5, 10), QTime(10, 15, 0)));
    m_db = std::make_unique<EmbeddedTestDb>(EmbeddedTestDb::Content::DemoPlant);
    // A failure here fails the test about to run, not a later one.
    QVERIFY(m_db->ok());
}

void TestBoxLabel::cleanup()
{
    m_db.reset();
    Clock::reset();
}

BoxLabelPrint::Outcome TestBoxLabel::run(Box box, const BoxLabelPrint::Row& row, PtyPair& pty)
{
    SerialPrinter::Settings port;
    port.device = pty.slavePath();
    return BoxLabelPrint::print(box, row, Location, port);
}

void TestBoxLabel::bytesOnThePort_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("count");
    // The count string runs unchanged into the final ^PQ line, so three copies here and one in the
    // next row.
    QTest::newRow("large box, three labels") << int(Box::Large) << "3";
    QTest::newRow("small box, one label") << int(Box::Small) << "1";
}

void TestBoxLabel::bytesOnThePort()
{
    QFETCH(int, box);
    QFETCH(QString, count);
    PtyPair pty;
    QVERIFY(pty.ok());
    // Taken before printing, so descriptors the PtyPair itself holds are in the baseline. An equal
    // count afterwards means print left nothing open.
    const int open = PrintedOutput::openDescriptorsTo(pty.slavePath());
    // Records every message shown while it lives; an empty list below means a successful print
    // showed nothing.
    MessageRecorder messages;
    // The row's fields are, in order: count, quantity per box, product code, result number.
    QCOMPARE(run(Box(box), {count, QStringLiteral("40"), QStringLiteral("SF-2001"), Result}, pty),
             BoxLabelPrint::Outcome::Printed);
    QVERIFY(messages.shown().isEmpty());
    QCOMPARE(PrintedOutput::openDescriptorsTo(pty.slavePath()), open);

    // SF-2001 has no delivery part number: "NULL", 4 characters, the large font.
    const QList<QByteArray> expected = expectedLines(
        Box(box), "86631-GA110", "^FT290,255^A0N,80,60^FH\\^FDNULL", "^FT210,450^A0N,80,35^FH\\^FD" + productNameAnsi(), "0",
        "40", count.toLatin1());
    // Guards the line count that both branches below rely on.
    QCOMPARE(expected.size(), 32);
    const QByteArray received = pty.readAll();
    // The two box sizes differ only in how the same 32 lines are framed on the wire and in the
    // barcode position line.
    if (Box(box) == Box::Large) {
        // 32 writes, nothing between them.
        QCOMPARE(received, expected.join());
    } else {
        // One write, every line followed by a line feed.
        QVERIFY(received.endsWith('\n'));
        // chopped(1) drops the final line feed, so split gives exactly 32 pieces and no empty
        // 33rd.
        const QList<QByteArray> lines = received.chopped(1).split('\n');
        QCOMPARE(lines.size(), 32);
        // The failure message gives the 1-based line number and what actually arrived.
        for (int i = 0; i < 32; ++i)
            QVERIFY2(lines.at(i) == expected.at(i), qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(QString::fromLatin1(lines.at(i)))));
    }
    // For both sizes the stream has to begin with this byte, before the first ^XA.
    QVERIFY(received.startsWith('\x10'));
}

void TestBoxLabel::emptyProductDataIsNull()
{
    // A product with an empty part number, a NULL delivery part number and an empty name. All
    // three must print as the text NULL.
    QVERIFY(DbConnection()
                .execute(QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, culha_pumbun, product_name, "
                                        "car_code, use_yn) VALUES ('SF-9001', '', NULL, '', 'GA', '1')"))
                .ok());
    PtyPair pty;
    QCOMPARE(run(Box::Small, {QStringLiteral("2"), QString(), QStringLiteral("SF-9001"), Result}, pty),
             BoxLabelPrint::Outcome::Printed);
    // Not chopped, so a 33rd empty piece follows; the indexes checked below are unaffected.
    const QList<QByteArray> lines = pty.readAll().split('\n');
    QCOMPARE(lines.at(26), QByteArray("^FT325,165^A0N,50,35^FH\\^FDNULL^FS"));
    // NULL is 4 characters, so it gets the delivery part number font for short values (80,60 at x
    // 290).
    QCOMPARE(lines.at(27), QByteArray("^FT290,255^A0N,80,60^FH\\^FDNULL^FS"));
    // The short-name font (80,45 at x 385), the same one a 9-character name gets in fontByLength.
    QCOMPARE(lines.at(28), QByteArray("^FT385,450^A0N,80,45^FH\\^FDNULL^FS"));
    // An empty quantity per box stays empty. Only the product's data is replaced by NULL.
    QCOMPARE(lines.at(30), QByteArray("^FT335,720^A0N,35,35^FH\\^FD^FS"));
}

void TestBoxLabel::fontByLength_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("deliveryPrefix");
    QTest::addColumn<QByteArray>("namePrefix");
    // Each row sets both fields to the same value. The boundary lies between 9 and 10 characters.
    // For the delivery part number, 9 gives 80,60 at x 290 and 10 gives 70,50 at x 230. For the
    // name, 9 gives 80,45 at x 385 and 10 gives 80,35 at x 210.
    QTest::newRow("9 characters") << "GA8663010" << QByteArray("^FT290,255^A0N,80,60^FH\\^FD")
                                  << QByteArray("^FT385,450^A0N,80,45^FH\\^FD");
    QTest::newRow("10 characters") << "GA86630100" << QByteArray("^FT230,255^A0N,70,50^FH\\^FD")
                                   << QByteArray("^FT210,450^A0N,80,35^FH\\^FD");
    // The QString holds 10 characters but more than 10 bytes once encoded. Getting the
    // 10-character fonts shows the length is taken before encoding.
    QTest::newRow("10 Hangul characters, counted as characters") << "리어범퍼빔어셈블리1"
                                                                 << QByteArray("^FT230,255^A0N,70,50^FH\\^FD")
                                                                 << QByteArray("^FT210,450^A0N,80,35^FH\\^FD");
}

void TestBoxLabel::fontByLength()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, deliveryPrefix);
    QFETCH(QByteArray, namePrefix);
    BoxLabel::Label label;
    label.deliveryPartNo = value;
    label.productName = value;
    const QList<QByteArray> lines = BoxLabel::lines(label);
    // The expected value reuses BoxLabel::ansi, so this checks the prefix choice and not the
    // encoding.
    QCOMPARE(lines.at(27), deliveryPrefix + BoxLabel::ansi(value) + "^FS");
    QCOMPARE(lines.at(28), namePrefix + BoxLabel::ansi(value) + "^FS");
}

void TestBoxLabel::controlCharactersEscaped()
{
    // A caret or tilde in a product's data cannot end the label or start a command.
    BoxLabel::Label label;
    // Holds a caret, a tilde and a backslash, the three characters that get escaped.
    label.productName = QStringLiteral("A^XZ~B\\C");
    label.partNo = QStringLiteral("86631-GA110");
    const QList<QByteArray> lines = BoxLabel::lines(label);
    QCOMPARE(lines.at(28), QByteArray("^FT385,450^A0N,80,45^FH\\^FDA\\5EXZ\\7EB\\5CC^FS"));
    // A part number without those characters passes through unchanged.
    QCOMPARE(lines.at(26), QByteArray("^FT325,165^A0N,50,35^FH\\^FD86631-GA110^FS"));
    // For this input labelLot keeps the first seven characters and drops the rest, slash included.
    QCOMPARE(BoxLabel::labelLot(QStringLiteral("20130510/1000")), QStringLiteral("2013051"));
}

void TestBoxLabel::resultNumberCannotAddCommands()
{
    // A result number holding printer commands reaches the port escaped, as one barcode field.
    QVERIFY(DbConnection()
                .execute(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Op_Seq, Op_Seq_sub, Product_Code, lot_no) "
                                        "VALUES ('X', '1^FS^XZ^XA^PQ999', 'SF-2001', '0')"))
                .ok());
    PtyPair pty;
    QVERIFY(pty.ok());
    // A count of 9999 is accepted, while 10000 is refused in refusedBeforeThePort.
    QCOMPARE(run(Box::Small, {QStringLiteral("9999"), QStringLiteral("40"), QStringLiteral("SF-2001"),
                              QStringLiteral("1^FS^XZ^XA^PQ999")},
                 pty),
             BoxLabelPrint::Outcome::Printed);
    const QList<QByteArray> lines = pty.readAll().chopped(1).split('\n');
    QCOMPARE(lines.size(), 32);
    // Every caret in the value is escaped, and this line starts with ^FH\, which the digits-only
    // barcode line in expectedLines lacks.
    QCOMPARE(lines.at(25), QByteArray("^FH\\^FD>;1\\5EFS\\5EXZ\\5EXA\\5EPQ999^FS"));
    QCOMPARE(lines.at(31), QByteArray("^PQ9999,0,1,Y^XZ"));
    // One label start and one end, whatever the values held.
    const QByteArray all = lines.join('\n');
    // The two ^XA are the one inside the setup line and the label start. The two ^XZ close the
    // setup line and end the label. A single ^PQ means the value added no command.
    QCOMPARE(all.count("^XA"), 2);
    QCOMPARE(all.count("^XZ"), 2);
    QCOMPARE(all.count("^PQ"), 1);
}

void TestBoxLabel::refusedBeforeThePort_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    const int error = int(Reporter::Icon::Critical);
    // The count-zero message names the box, so large and small rows expect different texts.
    QTest::newRow("large box, count 0") << int(Box::Large) << "0" << "SF-2001"
                                        << "대포장출력수가 0 입니다.\n출력할 수 없습니다." << "오류" << error;
    QTest::newRow("small box, count 0") << int(Box::Small) << "0" << "SF-2001"
                                        << "소포장출력수가 0 입니다.\n출력할 수 없습니다." << "오류" << error;
    // An empty count, text, a leading plus sign, a value too large and embedded commands all get
    // the "check the count" message of their box, not the zero message.
    QTest::newRow("count emptied on the keypad") << int(Box::Small) << "" << "SF-2001"
                                                 << "소포장출력수를 확인하세요.\n출력할 수 없습니다." << "오류" << error;
    QTest::newRow("count not a number") << int(Box::Large) << "3개" << "SF-2001"
                                        << "대포장출력수를 확인하세요.\n출력할 수 없습니다." << "오류" << error;
    QTest::newRow("count with a sign") << int(Box::Large) << "+5" << "SF-2001"
                                       << "대포장출력수를 확인하세요.\n출력할 수 없습니다." << "오류" << error;
    // This is the largest int. It parses, but it is still refused as a count.
    QTest::newRow("count past the bound") << int(Box::Large) << "2147483647" << "SF-2001"
                                          << "대포장출력수를 확인하세요.\n출력할 수 없습니다." << "오류" << error;
    QTest::newRow("count one past the most labels") << int(Box::Small) << "10000" << "SF-2001"
                                                    << "소포장출력수를 확인하세요.\n출력할 수 없습니다." << "오류" << error;
    QTest::newRow("count with a printer command") << int(Box::Small) << "1^XZ" << "SF-2001"
                                                  << "소포장출력수를 확인하세요.\n출력할 수 없습니다." << "오류" << error;
    // An unknown product gives the same text and Information icon as a port that cannot open, so
    // the message alone cannot tell the two apart.
    QTest::newRow("product not in the master") << int(Box::Large) << "1" << "XX-0000"
                                               << "프린터의 연결상태를 확인하세요!!" << "ROVEZ_TALO" << int(Reporter::Icon::Information);
}

void TestBoxLabel::refusedBeforeThePort()
{
    QFETCH(int, box);
    QFETCH(QString, count);
    QFETCH(QString, product);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(int, icon);
    PtyPair pty;
    const int open = PrintedOutput::openDescriptorsTo(pty.slavePath());
    MessageRecorder messages;
    // Only "not Printed" is asserted, because the rows may end in different outcomes.
    QVERIFY(run(Box(box), {count, QStringLiteral("40"), product, Result}, pty) != BoxLabelPrint::Outcome::Printed);
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown().first().text, message);
    QCOMPARE(messages.shown().first().title, title);
    QCOMPARE(int(messages.shown().first().icon), icon);
    // Nothing read with the 50 argument, together with the unchanged descriptor count, shows these
    // refusals never opened the port.
    QVERIFY(pty.readAll(50).isEmpty());
    QCOMPARE(PrintedOutput::openDescriptorsTo(pty.slavePath()), open);
}

void TestBoxLabel::portThatCannotOpen()
{
    QTemporaryDir dir;
    SerialPrinter::Settings port;
    // A path inside a new empty directory, where no such device exists, so opening it must fail.
    port.device = dir.filePath(QStringLiteral("ttyS8"));
    MessageRecorder messages;
    QCOMPARE(BoxLabelPrint::print(Box::Large, {QStringLiteral("1"), QStringLiteral("40"), QStringLiteral("SF-2001"), Result},
                                  Location, port),
             BoxLabelPrint::Outcome::Failed);
    QCOMPARE(messages.texts(), QStringList({QStringLiteral("프린터의 연결상태를 확인하세요!!")}));
    QCOMPARE(int(messages.shown().first().icon), int(Reporter::Icon::Information));
    // A failed open leaves no descriptor to the path.
    QCOMPARE(PrintedOutput::openDescriptorsTo(port.device), 0);
    // The configured port: COM9 of conf.ini at 9600 baud.
    Config().LabelPort = QStringLiteral("/dev/ttyUSB0");
    QCOMPARE(BoxLabelPrint::port().device, QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(BoxLabelPrint::port().baudRate, 9600);
}

void TestBoxLabel::labelDialog()
{
    // The row as the results list gives it: no packing quantities, counts 0.
    PtyPair pty;
    // Points the configured label port at the terminal, so the dialog's prints arrive where this
    // test reads.
    Config().LabelPort = pty.slavePath();
    // The row as the results list passes it, with 298 good parts, empty quantities per box and
    // both counts at 0.
    const frm_S_BoxLabel::Row row{Result, QStringLiteral("SF-2001"), QStringLiteral("86631-GA110"),
                                  QStringLiteral("리어 범퍼 빔 (프레스)"), QStringLiteral("298"), QString(),
                                  QStringLiteral("0"), QString(), QStringLiteral("0")};
    MessageRecorder messages;
    QStringList shown;
    QList<QByteArray> received;
    ModalAnswer answer;
    answer.handle(QStringLiteral("frm_S_BoxLabel"), [&](QWidget* w) {
        auto touch = [w](const char* name) { QTest::mouseClick(w->findChild<QLabel*>(QString::fromLatin1(name)), Qt::LeftButton); };
        auto text = [w](const char* name) { return w->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
        ModalAnswer::click(w, QStringLiteral("btnLargeLabel"));  // count 0: refused
        // Entering 40 per box fills the small count: 298 / 40 = 7.45, rounded up to 8.
        touch("lblSmallQty");    // 40 a box: 298 parts in 8 boxes
        // 298 / 100 = 2.98 rounds up to 3, which the next touch overwrites with a typed 5.
        touch("lblLargeQty");    // 100 a box: 3 boxes
        touch("lblLargeCount");  // typed over: 5
        shown << text("lblSmallQty") << text("lblSmallCount") << text("lblLargeQty") << text("lblLargeCount");
        ModalAnswer::click(w, QStringLiteral("btnSmallLabel"));
        received << pty.readAll();
        ModalAnswer::click(w, QStringLiteral("btnLargeLabel"));
        received << pty.readAll();
        // Takes the queued Command14 press, which cancels the keypad and empties the small count,
        // as the returned row shows.
        touch("lblSmallCount");  // cancelled: emptied
        // Closes the dialog; ask then returns the row as the dialog left it.
        ModalAnswer::click(w, QStringLiteral("Command1"));
    });
    // Consumed in order: 40, 100 and 5 for the three touches, then the cancel for the last one.
    answer.type(QStringLiteral("frmKey2"), QStringLiteral("40"))
        .type(QStringLiteral("frmKey2"), QStringLiteral("100"))
        .type(QStringLiteral("frmKey2"), QStringLiteral("5"))
        .press(QStringLiteral("frmKey2"), {QStringLiteral("Command14")});
    const frm_S_BoxLabel::Row left = frm_S_BoxLabel::ask(row, Location);
    // Fails with the helper's error if the handler or a queued answer was never used.
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    QCOMPARE(shown, QStringList({"40", "8", "100", "5"}));
    QCOMPARE(messages.texts(), QStringList({QStringLiteral("대포장출력수가 0 입니다.\n출력할 수 없습니다.")}));
    QCOMPARE(received.size(), 2);
    // The small label is written with a line feed after every line: 40 per box, 8 copies, and the
    // small barcode position.
    QVERIFY(received.at(0).contains("^FT335,720^A0N,35,35^FH\\^FD40^FS\n^PQ8,0,1,Y^XZ\n"));
    QVERIFY(received.at(0).contains("^BY4,3,92^FT270,380^BCN,,N,N"));
    // The large label has no separators: 100 per box, the typed 5 copies, and the large barcode
    // position.
    QVERIFY(received.at(1).endsWith("^FT335,720^A0N,35,35^FH\\^FD100^FS^PQ5,0,1,Y^XZ"));
    QVERIFY(received.at(1).contains("^BY4,3,92^FT230,380^BCN,,N,N"));
    // Quantities and the large count come back as entered, while the cancelled small count comes
    // back empty.
    QCOMPARE(QStringList({left.smallQty, left.smallCount, left.largeQty, left.largeCount}),
             QStringList({"40", "", "100", "5"}));
}

QTEST_MAIN(TestBoxLabel)
#include "tst_boxlabel.moc"

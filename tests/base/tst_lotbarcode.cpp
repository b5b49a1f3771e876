// The lot barcode value: what a scan reads, what a refusal says, and that a printed barcode
// reads back as the lot and product it was made from.
#include "base/LotBarcode.h"

#include <QTest>

class TestLotBarcode : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void printedReadsBack();
};

// Each row pairs a raw scan with the expected lot, product and problem. A problem of -1 means the
// scan must be accepted and the lot and product are compared.
void TestLotBarcode::parse_data()
{
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<QString>("lot");      // empty: refused
    QTest::addColumn<QString>("product");
    QTest::addColumn<int>("problem");
    // parse() treats any problem >= 0 as a refusal. A refused row's Problem enumerator must
    // therefore cast to a non-negative int, or the row would be checked as accepted.
    const int none = -1;
    const int empty = int(LotBarcode::Problem::Empty);
    const int noSeparator = int(LotBarcode::Problem::NoSeparator);
    QTest::newRow("move ticket") << "*20260309/1000$SF-2001*" << "20260309/1000" << "SF-2001" << none;
    QTest::newRow("material label") << "L2603-07$RM-3001" << "L2603-07" << "RM-3001" << none;
    // The framing stars and the scanner's trailing carriage return, line feed and tab must all be
    // gone before the split.
    QTest::newRow("scanner's return and tab") << "*L1$P-1*\r\n\t" << "L1" << "P-1" << none;
    // The NUL is appended as a QChar because a NUL inside a string literal would end the text
    // early. The group separator and the NUL are both expected to vanish.
    QTest::newRow("group separator and NUL") << QStringLiteral("L1\x1d$P-1").append(QChar(0)) << "L1" << "P-1" << none;
    // With two dollars, the split is expected at the last one: "L$1$P-1" gives lot "L$1" and
    // product "P-1".
    QTest::newRow("dollar in the lot") << "L$1$P-1" << "L$1" << "P-1" << none;
    // A scan ending in the separator is still accepted, with an empty product code.
    QTest::newRow("empty product") << "L1$" << "L1" << "" << none;
    // Once the stars are stripped nothing is left, so the refusal is Empty rather than
    // NoSeparator.
    QTest::newRow("stars only") << "**" << "" << "" << empty;
    QTest::newRow("nothing") << "" << "" << "" << empty;
    QTest::newRow("no separator") << "*20260309/1000*" << "" << "" << noSeparator;
}

// For refused rows only the missing barcode and the problem code are checked. The lot and product
// columns are ignored.
void TestLotBarcode::parse()
{
    QFETCH(QString, scanned);
    QFETCH(QString, lot);
    QFETCH(QString, product);
    QFETCH(int, problem);
    const LotBarcode::Reading reading = LotBarcode::parse(scanned);
    if (problem >= 0) {
        QVERIFY(!reading.barcode);
        QCOMPARE(int(reading.problem), problem);
        return;
    }
    QVERIFY(reading.barcode);
    QCOMPARE(reading.barcode->lotNo, lot);
    QCOMPARE(reading.barcode->productCode, product);
}

// text() is data() framed by stars. Parsing either form must give a barcode equal to the printed
// one, compared through LotBarcode's operator==.
void TestLotBarcode::printedReadsBack()
{
    const LotBarcode printed{QStringLiteral("20260309/1000"), QStringLiteral("SF-2001")};
    QCOMPARE(printed.text(), QStringLiteral("*20260309/1000$SF-2001*"));
    QCOMPARE(printed.data(), QStringLiteral("20260309/1000$SF-2001"));
    for (const QString& scan : {printed.text(), printed.data()}) {
        const auto reading = LotBarcode::parse(scan);
        QVERIFY(reading.barcode);
        QCOMPARE(*reading.barcode, printed);
    }
    // The bars of a printed text: the stars framing it come off, nothing else does.
    QCOMPARE(LotBarcode::barsOf(printed.text()), printed.data());
    QCOMPARE(LotBarcode::barsOf(printed.data()), printed.data());
    // A lone leading star, or a single "*", stays as it is, because stars come off only as a pair
    // at both ends. "**" loses both and leaves an empty string.
    QCOMPARE(LotBarcode::barsOf(QStringLiteral("*L1")), QStringLiteral("*L1"));
    QCOMPARE(LotBarcode::barsOf(QStringLiteral("*")), QStringLiteral("*"));
    QCOMPARE(LotBarcode::barsOf(QStringLiteral("**")), QString());
}

QTEST_GUILESS_MAIN(TestLotBarcode)
#include "tst_lotbarcode.moc"

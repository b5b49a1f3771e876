/*
 * Checks three address helpers against fixed tables and against the machine's own resolver.
 * DottedAddress turns raw address bytes into dotted text, SocketErrorText formats a socket error
 * number, and GetLocalIPAddress picks an address of the host name. The first two are data-driven
 * QtTest cases, where each _data slot feeds rows to the test slot of the same name. The third
 * compares the result with what getent reports for the same name, and it skips when getent cannot
 * answer.
 */
#include "net/LocalAddress.h"
#include "support/TestSupport.h"

#include <QHostInfo>
#include <QProcess>
#include <QtTest>

class TestLocalAddress : public QObject {
    Q_OBJECT

private slots:
    void dottedAddress_data();
    void dottedAddress();
    void socketErrorText_data();
    void socketErrorText();
    void lastAddressOfTheHostName();
};

void TestLocalAddress::dottedAddress_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Each literal passes its length of 4 because QByteArray would otherwise stop at the first
    // zero byte, which would cut short rows such as loopback and zeros.
    QTest::newRow("loopback") << QByteArray("\x7f\x00\x00\x01", 4) << "127.0.0.1";
    QTest::newRow("no leading zeros") << QByteArray("\xc0\xa8\x00\x0a", 4) << "192.168.0.10";
    QTest::newRow("high bytes") << QByteArray("\xff\xfe\x80\x09", 4) << "255.254.128.9";
    QTest::newRow("zeros") << QByteArray("\x00\x00\x00\x00", 4) << "0.0.0.0";
}

void TestLocalAddress::dottedAddress()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DottedAddress(reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size())), text);
}

// The number stands in a sign position: one blank before a positive number.
void TestLocalAddress::socketErrorText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // The blanks do not widen with the number: 22 and 10093 both follow the same three blanks, so
    // no fixed field width is applied.
    QTest::newRow("socket error") << 10093 << "Windows Sockets Error   10093";
    QTest::newRow("small") << 22 << "Windows Sockets Error   22";
    QTest::newRow("negative") << -1 << "Windows Sockets Error  -1";
}

void TestLocalAddress::socketErrorText()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(SocketErrorText(code), text);
}

// The machine's own resolver, read independently through getent: the result is the last
// IPv4 address of the host name's list (on this machine the name resolves to loopback only).
void TestLocalAddress::lastAddressOfTheHostName()
{
    QProcess getent;
    getent.start(QStringLiteral("getent"), {QStringLiteral("ahostsv4"), QHostInfo::localHostName()});
    if (!getent.waitForFinished(10000) || getent.exitCode() != 0)
        QSKIP("getent cannot resolve the host name here");
    QStringList addresses;
    // getent ahostsv4 prints each address once per socket type, so only the first field is kept
    // and repeats are dropped in first-seen order. The empty piece left by the trailing newline is
    // skipped.
    const QStringList lines = QString::fromLocal8Bit(getent.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString address = line.section(QLatin1Char(' '), 0, 0).trimmed();
        if (!address.isEmpty() && !addresses.contains(address))
            addresses << address;
    }
    QVERIFY(!addresses.isEmpty());

    MessageRecorder messages;
    const QString result = GetLocalIPAddress();
    QCOMPARE(result, addresses.last());
    // No message may reach the user during the lookup, and the result must be four dot-separated
    // groups of one to three digits.
    QVERIFY(messages.shown().isEmpty());
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$")).match(result).hasMatch());
}

QTEST_GUILESS_MAIN(TestLocalAddress)
#include "tst_localaddress.moc"

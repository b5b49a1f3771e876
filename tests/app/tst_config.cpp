#include "core/Config.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTest>

class TestConfig : public QObject {
    Q_OBJECT
private slots:
    void firstStartWritesBuiltInValues();
    void rewriteKeepsAdministratorLines();
    void readCleansValues_data();
    void readCleansValues();
    void missingKeysGiveDefaults();
    void fileIsPrivate();
};

void TestConfig::firstStartWritesBuiltInValues()
{
    TempDataDir dir;
    const QString file = dir.file(QStringLiteral("conf.ini"));
    WriteConfigDefaults(file);
    ReadConfig(file);
    const TerminalConfig& c = Config();
    QCOMPARE(c.DBName, QStringLiteral("MES_TALO"));
    QCOMPARE(c.DBUser, QStringLiteral("sa"));
    QCOMPARE(c.DBPwd, QStringLiteral("!472$tanmvo"));
    QVERIFY(c.ServerAddress.endsWith(QStringLiteral(",1433")));
    QVERIFY(c.FtpServer.endsWith(QStringLiteral(",13579")));
    QCOMPARE(c.FtpPort, 21);
    QCOMPARE(c.ComGb, QString());
    QCOMPARE(c.WorkCd, QString());
    const QString text = readTextFile(file);
    QVERIFY(text.indexOf(QStringLiteral("[DB_SETTING]")) < text.indexOf(QStringLiteral("[FTP_SETTING]")));
    QVERIFY(text.contains(QStringLiteral("DBNAME=MES_TALO")));
}

void TestConfig::rewriteKeepsAdministratorLines()
{
    TempDataDir dir;
    const QString file = dir.file(QStringLiteral("conf.ini"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("; terminal beside press 3\n"
                "[db_setting]\n"
                "dbname=OTHER_DB\n"
                "COMGB=7\n"
                "[WORK_INFO]\n"
                "WorkCd=W-100\n"
                "[LABEL]\n"
                "Port=/dev/ttyUSB0\n");
    }
    WriteConfigDefaults(file);
    ReadConfig(file);
    QCOMPARE(Config().DBName, QStringLiteral("MES_TALO"));  // the start overwrites an edit
    QCOMPARE(Config().ComGb, QStringLiteral("7"));
    QCOMPARE(Config().WorkCd, QStringLiteral("W-100"));
    const QString text = readTextFile(file);
    QVERIFY(text.contains(QStringLiteral("; terminal beside press 3")));
    QVERIFY(text.contains(QStringLiteral("Port=/dev/ttyUSB0")));
    // The key is updated where it stands, under the section as the file spells it.
    QCOMPARE(text.count(QStringLiteral("[db_setting]"), Qt::CaseInsensitive), 1);
    QVERIFY(text.indexOf(QStringLiteral("MES_TALO")) < text.indexOf(QStringLiteral("COMGB=7")));
}

void TestConfig::readCleansValues_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks around") << QByteArray("   W-100   ") << QStringLiteral("W-100");
    QTest::newRow("korean") << QByteArray("프레스 3호기") << QStringLiteral("프레스 3호기");
    QTest::newRow("cut to 254") << QByteArray(300, 'x') << QString(254, QLatin1Char('x'));
    QTest::newRow("empty") << QByteArray("") << QString();
}

void TestConfig::readCleansValues()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, expected);
    TempDataDir dir;
    const QString file = dir.file(QStringLiteral("conf.ini"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[WORK_INFO]\nworkcd=" + stored + "\n");
    f.close();
    ReadConfig(file);
    QCOMPARE(Config().WorkCd, expected);
}

void TestConfig::missingKeysGiveDefaults()
{
    TempDataDir dir;
    ReadConfig(dir.file(QStringLiteral("missing.ini")));
    QCOMPARE(Config().DBName, QStringLiteral("None"));
    QCOMPARE(Config().DBUser, QStringLiteral("None"));
    QCOMPARE(Config().DBPwd, QString());
    QCOMPARE(Config().FtpPort, 0);
}

void TestConfig::fileIsPrivate()
{
    TempDataDir dir;
    const QString file = dir.file(QStringLiteral("conf.ini"));
    WriteConfigDefaults(file);
    QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                         | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QVERIFY(QFile::permissions(file) & QFileDevice::ReadOwner);
}

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"

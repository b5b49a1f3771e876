#include "BuildConfig.h"
#include "core/Config.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    void linesNotOwnedStayByteForByte_data();
    void linesNotOwnedStayByteForByte();
    void linkIsReplacedNotFollowed();
    void timeLimits();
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

void TestConfig::linesNotOwnedStayByteForByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    const QByteArray ours = "DBNAME=MES_TALO\nDBUSER=sa\nDBPWD=!472$tanmvo\nIMIP=" ROVEZ_DB_SERVER ",1433\n";
    const QByteArray ftp = "[FTP_SETTING]\nFTPServer=" ROVEZ_FTP_SERVER ",13579\nFTPPort=21\nFTPUser=" ROVEZ_FTP_USER
                           "\nFTPPass=" ROVEZ_FTP_PASS "\n";
    // An administrator's note without "=" stays a note: it never takes the previous key's value.
    QTest::newRow("note without =") << QByteArray("[DB_SETTING]\n" + ours + "[WORK_INFO]\nWorkCd=L3\nWorkCd\nLine=3\n\n" + ftp)
                                    << QByteArray("[DB_SETTING]\n" + ours + "[WORK_INFO]\nWorkCd=L3\nWorkCd\nLine=3\n\n" + ftp);
    QTest::newRow("comments, blanks, odd spacing")
        << QByteArray("; press 3\n# old\n[DB_SETTING]\n  DBNAME = OLD  \n; keep me\nCOMGB =  7 \n\n")
        << QByteArray("; press 3\n# old\n[DB_SETTING]\nDBNAME=MES_TALO\n; keep me\nCOMGB =  7 \nDBUSER=sa\nDBPWD=!472$tanmvo\nIMIP=" ROVEZ_DB_SERVER
                      ",1433\n\n" + ftp);
    QTest::newRow("CRLF lines stay CRLF")
        << QByteArray("[DB_SETTING]\r\nDBNAME=X\r\nnote\r\n")
        << QByteArray("[DB_SETTING]\r\nDBNAME=MES_TALO\r\nnote\r\nDBUSER=sa\r\nDBPWD=!472$tanmvo\r\nIMIP=" ROVEZ_DB_SERVER
                      ",1433\r\n\r\n[FTP_SETTING]\r\nFTPServer=" ROVEZ_FTP_SERVER ",13579\r\nFTPPort=21\r\nFTPUser=" ROVEZ_FTP_USER
                      "\r\nFTPPass=" ROVEZ_FTP_PASS "\r\n");
}

// Every start rewrites the keys it owns; every other line stays as the administrator wrote it.
void TestConfig::linesNotOwnedStayByteForByte()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TempDataDir dir;
    const QString file = dir.file(QStringLiteral("conf.ini"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(before);
    f.close();
    WriteConfigDefaults(file);
    QCOMPARE(readTextFile(file).toUtf8(), after);
    WriteConfigDefaults(file);  // a second start changes nothing
    QCOMPARE(readTextFile(file).toUtf8(), after);
}

// conf.ini as a symbolic link: the file is written beside it and replaces the link; the
// link's target (which may be anything) keeps its bytes and its mode.
void TestConfig::linkIsReplacedNotFollowed()
{
    TempDataDir dir;
    const QString target = dir.file(QStringLiteral("shared.txt"));
    const QString file = dir.file(QStringLiteral("conf.ini"));
    {
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("[WORK_INFO]\nWorkCd=W-7\n");
    }
    const auto mode = QFileDevice::Permissions(0x6644);
    QVERIFY(QFile::setPermissions(target, mode));
    QVERIFY(QFile::link(target, file));
    WriteConfigDefaults(file);
    QCOMPARE(readTextFile(target), QStringLiteral("[WORK_INFO]\nWorkCd=W-7\n"));
    QCOMPARE(QFile::permissions(target), mode);
    QVERIFY(!QFileInfo(file).isSymLink());
    ReadConfig(file);
    QCOMPARE(Config().WorkCd, QStringLiteral("W-7"));
    QCOMPARE(Config().DBName, QStringLiteral("MES_TALO"));
    QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // Nothing of the write is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The network and login time limits: read from conf.ini, defaults when missing or unusable.
void TestConfig::timeLimits()
{
    TempDataDir dir;
    const QString file = dir.file(QStringLiteral("conf.ini"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[NET_SETTING]\nConnectTimeout=3\nTransferTimeout=0\nLowSpeedLimit=abc\nLowSpeedTime=7\n"
            "[DB_SETTING]\nLoginTimeout=12\n");
    f.close();
    ReadConfig(file);
    const TerminalConfig defaults;
    QCOMPARE(Config().ConnectTimeout, 3);
    QCOMPARE(Config().TransferTimeout, defaults.TransferTimeout);
    QCOMPARE(Config().LowSpeedLimit, defaults.LowSpeedLimit);
    QCOMPARE(Config().LowSpeedTime, 7);
    QCOMPARE(Config().LoginTimeout, 12);
}

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"

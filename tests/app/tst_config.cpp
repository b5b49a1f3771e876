/*
 * Qt Test cases for the terminal's settings: WriteConfigDefaults and ReadConfig on conf.ini, the
 * site file's loading, refusal, choice and required keys through Site, and AppPaths' pruning of
 * monthly error logs. Each case works in its own TempDataDir and writes its input files there
 * itself. ReadConfig fills the shared object that Config() returns, so a case checks Config()
 * right after its own ReadConfig.
 */
#include "BuildConfig.h"
#include "core/AppPaths.h"
#include "core/Config.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A filled-in site file with a comment line, spaces around one "=", a password holding ";" and
// "=", a server without a port and an update server.
const QByteArray kSiteText = "; the plant's values\n"
                             "[SITE]\n"
                             "DBName = PLANT_MES\n"
                             "DBUser=talo_terminal\n"
                             "DBPwd=s3cret;with=signs\n"
                             "Server=10.20.30.40\n"
                             "UpdateServer=http://10.20.30.41\n";

// A site file as the package installs it: owner-only writable, not readable by everyone.
QString writeSiteFile(const QString& path, const QByteArray& text, int mode = 0640)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write(text);
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
    return path;
}

} // namespace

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
    void siteValuesLandInConfIni();
    void siteFileRefused_data();
    void siteFileRefused();
    void siteFileChoice_data();
    void siteFileChoice();
    void siteKeysNeeded_data();
    void siteKeysNeeded();
    void oldErrorLogsPruned();
};

void TestConfig::firstStartWritesBuiltInValues()
{
    TempDataDir dir;
    const QString file = dir.file(QStringLiteral("conf.ini"));
    // On a new file WriteConfigDefaults writes the built-in values, and ReadConfig then gives
    // those back.
    WriteConfigDefaults(file);
    ReadConfig(file);
    const TerminalConfig& c = Config();
    QCOMPARE(c.DBName, QStringLiteral("MES_TALO"));
    QCOMPARE(c.DBUser, QStringLiteral("sa"));
    QCOMPARE(c.DBPwd, QStringLiteral("!472$tanmvo"));
    QVERIFY(c.ServerAddress.endsWith(QStringLiteral(",1433")));
    QVERIFY(c.FtpServer.endsWith(QStringLiteral(",13579")));
    QCOMPARE(c.FtpPort, 21);
    // Keys the start does not own are left out of a new file and read back empty.
    QCOMPARE(c.ComGb, QString());
    QCOMPARE(c.WorkCd, QString());
    const QString text = readTextFile(file);
    // DB_SETTING is written before FTP_SETTING, and key names are written in capitals.
    QVERIFY(text.indexOf(QStringLiteral("[DB_SETTING]")) < text.indexOf(QStringLiteral("[FTP_SETTING]")));
    QVERIFY(text.contains(QStringLiteral("DBNAME=MES_TALO")));
}

void TestConfig::rewriteKeepsAdministratorLines()
{
    TempDataDir dir;
    const QString file = dir.file(QStringLiteral("conf.ini"));
    {
        QFile f(file);
        // This file has a lower-case section and key, keys the start does not own and an
        // administrator's comment.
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
    // The rewritten database name stays above COMGB=7, where the old dbname line was, rather than
    // moving to the end.
    QVERIFY(text.indexOf(QStringLiteral("MES_TALO")) < text.indexOf(QStringLiteral("COMGB=7")));
}

void TestConfig::readCleansValues_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("expected");
    // Values are trimmed, read as UTF-8 and cut to their first 254 characters (300 stored give
    // 254). A value is empty when nothing follows the "=".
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
    // The key is written in lower case, so the lookup under WORK_INFO ignores the key's case.
    f.write("[WORK_INFO]\nworkcd=" + stored + "\n");
    f.close();
    ReadConfig(file);
    QCOMPARE(Config().WorkCd, expected);
}

void TestConfig::missingKeysGiveDefaults()
{
    TempDataDir dir;
    // A missing file gives the plain defaults: None for name and user, an empty password and port
    // 0. These differ from the built-in values WriteConfigDefaults writes.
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
    // The written file has no group or other read or write bits, and the owner can read it.
    QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                         | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QVERIFY(QFile::permissions(file) & QFileDevice::ReadOwner);
}

void TestConfig::linesNotOwnedStayByteForByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // These are the database keys the start owns, in the order it appends them; the server and FTP
    // values come from the build's macros.
    const QByteArray ours = "DBNAME=MES_TALO\nDBUSER=sa\nDBPWD=!472$tanmvo\nIMIP=" ROVEZ_DB_SERVER ",1433\n";
    const QByteArray ftp = "[FTP_SETTING]\nFTPServer=" ROVEZ_FTP_SERVER ",13579\nFTPPort=21\nFTPUser=" ROVEZ_FTP_USER
                           "\nFTPPass=" ROVEZ_FTP_PASS "\n";
    // An administrator's note without "=" stays a note: it never takes the previous key's value.
    QTest::newRow("note without =") << QByteArray("[DB_SETTING]\n" + ours + "[WORK_INFO]\nWorkCd=L3\nWorkCd\nLine=3\n\n" + ftp)
                                    << QByteArray("[DB_SETTING]\n" + ours + "[WORK_INFO]\nWorkCd=L3\nWorkCd\nLine=3\n\n" + ftp);
    // Here DBNAME is rewritten in place without its spaces, and the comment and COMGB keep their
    // odd spacing. The missing DBUSER, DBPWD and IMIP go after COMGB, ahead of the blank line, and
    // the whole FTP section is added at the end.
    QTest::newRow("comments, blanks, odd spacing")
        << QByteArray("; press 3\n# old\n[DB_SETTING]\n  DBNAME = OLD  \n; keep me\nCOMGB =  7 \n\n")
        << QByteArray("; press 3\n# old\n[DB_SETTING]\nDBNAME=MES_TALO\n; keep me\nCOMGB =  7 \nDBUSER=sa\nDBPWD=!472$tanmvo\nIMIP=" ROVEZ_DB_SERVER
                      ",1433\n\n" + ftp);
    // A CRLF file gets CRLF on every line the start writes, and the note without "=" between
    // DBNAME and the added keys stays.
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
    // An unusual mode is set on the target, and it is compared unchanged after the write.
    const auto mode = QFileDevice::Permissions(0x6644);
    QVERIFY(QFile::setPermissions(target, mode));
    QVERIFY(QFile::link(target, file));
    WriteConfigDefaults(file);
    QCOMPARE(readTextFile(target), QStringLiteral("[WORK_INFO]\nWorkCd=W-7\n"));
    QCOMPARE(QFile::permissions(target), mode);
    QVERIFY(!QFileInfo(file).isSymLink());
    ReadConfig(file);
    // The target's lines are carried into the new file: WorkCd comes from there and the database
    // name from the start.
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
    // ConnectTimeout 3 and LowSpeedTime 7 are kept, while TransferTimeout 0 and the non-numeric
    // LowSpeedLimit fall back to the defaults. LoginTimeout is read from DB_SETTING, not
    // NET_SETTING.
    f.write("[NET_SETTING]\nConnectTimeout=3\nTransferTimeout=0\nLowSpeedLimit=abc\nLowSpeedTime=7\n"
            "[DB_SETTING]\nLoginTimeout=12\n");
    f.close();
    ReadConfig(file);
    // A default-constructed TerminalConfig holds the defaults the fallbacks are compared with.
    const TerminalConfig defaults;
    QCOMPARE(Config().ConnectTimeout, 3);
    QCOMPARE(Config().TransferTimeout, defaults.TransferTimeout);
    QCOMPARE(Config().LowSpeedLimit, defaults.LowSpeedLimit);
    QCOMPARE(Config().LowSpeedTime, 7);
    QCOMPARE(Config().LoginTimeout, 12);
}

// An installed terminal's conf.ini holds the site file's values, never the built-in ones; the
// file is read as written (blanks trimmed, "=" and ";" inside a value kept) and a server
// without a port gets the usual one.
void TestConfig::siteValuesLandInConfIni()
{
    TempDataDir dir;
    const QString site = writeSiteFile(dir.file(QStringLiteral("site.ini")), kSiteText);
    SiteSettings values;
    QString reason;
    QVERIFY2(Site::load(site, &values, &reason), qPrintable(reason));
    QCOMPARE(values.UpdateServer, QStringLiteral("http://10.20.30.41"));
    const QString file = dir.file(QStringLiteral("conf.ini"));
    WriteConfigDefaults(file);  // what a source build wrote before
    WriteConfigDefaults(file, values);
    ReadConfig(file);
    QCOMPARE(Config().DBName, QStringLiteral("PLANT_MES"));
    QCOMPARE(Config().DBUser, QStringLiteral("talo_terminal"));
    QCOMPARE(Config().DBPwd, QStringLiteral("s3cret;with=signs"));
    // The site's server had no port, so ",1433" is added. The FTP server, absent from the site
    // file, reads back empty while FtpPort stays 21.
    QCOMPARE(Config().ServerAddress, QStringLiteral("10.20.30.40,1433"));
    QCOMPARE(Config().FtpServer, QString());
    QCOMPARE(Config().FtpPort, 21);
    // The build's built-in database password appears nowhere in the rewritten file.
    QVERIFY(!readTextFile(file).contains(QStringLiteral(ROVEZ_DB_PWD)));

    // A server with its own port keeps it.
    writeSiteFile(site, "[SITE]\nServer=10.20.30.40,14330\n");
    QVERIFY(Site::load(site, &values, &reason));
    WriteConfigDefaults(file, values);
    ReadConfig(file);
    QCOMPARE(Config().ServerAddress, QStringLiteral("10.20.30.40,14330"));
}

void TestConfig::siteFileRefused_data()
{
    // reason is part of the Korean message Site::load gives; the check needs only that the message
    // contains it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << "파일이 없습니다.";
    QTest::newRow("symbolic link to a good file") << "link" << "심볼릭 링크";
    // For the rows with a number, kind is an octal mode for a plain site file; the other kinds
    // name a setup built in siteFileRefused.
    QTest::newRow("writable by its group") << "0660" << "소유자 외에도 쓸 수 있습니다";
    QTest::newRow("writable by everyone") << "0602" << "소유자 외에도 쓸 수 있습니다";
    QTest::newRow("readable by everyone") << "0644" << "모든 사용자가 읽을 수 있습니다";
    QTest::newRow("a folder") << "folder" << "일반 파일이 아닙니다.";
    QTest::newRow("a pipe") << "fifo" << "일반 파일이 아닙니다.";
    QTest::newRow("in a folder everyone may write") << "open folder" << "다른 사용자가 바꿀 수 있는 폴더";
    QTest::newRow("owned by another user") << "other owner" << "소유자가 root가 아닙니다";
}

// The site file holds the database password: anything another account could have written,
// swapped or read is refused with the reason, and no value is taken from it.
void TestConfig::siteFileRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TempDataDir dir;
    QString site = dir.file(QStringLiteral("site.ini"));
    const QByteArray path = QFile::encodeName(site);
    // A link is refused even when its target would pass on its own.
    if (kind == QLatin1String("link")) {
        const QString good = writeSiteFile(dir.file(QStringLiteral("real.ini")), kSiteText);
        QVERIFY(QFile::link(good, site));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(site));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(path.constData(), 0640), 0);
    } else if (kind == QLatin1String("open folder")) {
        const QString open = dir.file(QStringLiteral("open"));
        QVERIFY(QDir().mkdir(open));
        // A folder writable by everyone holds a site file that itself has the default mode.
        QCOMPARE(::chmod(QFile::encodeName(open).constData(), 0777), 0);
        site = writeSiteFile(open + QStringLiteral("/site.ini"), kSiteText);
    } else if (kind == QLatin1String("other owner")) {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        writeSiteFile(site, kSiteText);
        // The file is handed to user and group ids other than the test's.
        QCOMPARE(::chown(path.constData(), 65534, 65534), 0);
    } else if (kind != QLatin1String("missing")) {
        // toInt with base 8 reads "0660" as 432, the same bits as the octal literal 0660.
        writeSiteFile(site, kSiteText, kind.toInt(nullptr, 8));
    }
    SiteSettings values;
    // A value set beforehand shows that a refused load writes nothing into values.
    values.DBPwd = QStringLiteral("untouched");
    QString why;
    QVERIFY(!Site::load(site, &values, &why));
    QVERIFY2(why.contains(reason), qPrintable(why));
    QCOMPARE(values.DBPwd, QStringLiteral("untouched"));
}

void TestConfig::siteFileChoice_data()
{
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("siteFile");
    // Only the installed program folder itself, with or without a trailing slash, leads to the
    // build's site file path. A folder whose name merely begins the same way, or a source build,
    // gets none.
    const QString installed = QStringLiteral(ROVEZ_SITE_FILE_PATH);
    QTest::newRow("installed") << "/opt/rovez-talo" << QString() << installed;
    QTest::newRow("installed, trailing slash") << "/opt/rovez-talo/" << QString() << installed;
    QTest::newRow("a look-alike folder") << "/opt/rovez-talo-old" << QString() << QString();
    QTest::newRow("a source build") << "/home/dev/rovez/build" << QString() << QString();
    // A file named in the environment is used even by a source build.
    QTest::newRow("named in the environment") << "/home/dev/rovez/build" << "/srv/panel/site.ini" << "/srv/panel/site.ini";
}

// Which values a program uses: the site file's on an installed terminal, the built-in ones of
// a source build anywhere else.
void TestConfig::siteFileChoice()
{
    QFETCH(QString, programDir);
    QFETCH(QString, environment);
    QFETCH(QString, siteFile);
    if (!Site::hasBuiltInValues())
        QSKIP("a build without built-in values always reads the site file");
    // The variable is saved and put back after fileFor, an empty saved value counting as unset, so
    // the environment outside this case stays as it was.
    const QByteArray before = qgetenv("ROVEZ_SITE_FILE");
    if (environment.isEmpty())
        qunsetenv("ROVEZ_SITE_FILE");
    else
        qputenv("ROVEZ_SITE_FILE", environment.toUtf8());
    const QString chosen = Site::fileFor(programDir);
    if (before.isEmpty())
        qunsetenv("ROVEZ_SITE_FILE");
    else
        qputenv("ROVEZ_SITE_FILE", before);
    QCOMPARE(chosen, siteFile);
}

void TestConfig::siteKeysNeeded_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("needDatabase");
    QTest::addColumn<bool>("needUpdateServer");
    QTest::addColumn<QStringList>("missing");
    const QByteArray placeholders = "[SITE]\nDBName=\nDBUser=\nDBPwd=\nServer=\nUpdateServer=\n";
    // needDatabase asks for the four database keys and needUpdateServer for UpdateServer; missing
    // lists the absent ones in this fixed order.
    QTest::newRow("as shipped") << placeholders << true << true
                                << QStringList{"DBName", "DBUser", "DBPwd", "Server", "UpdateServer"};
    QTest::newRow("embedded database") << placeholders << false << true << QStringList{"UpdateServer"};
    QTest::newRow("update server on the command line") << placeholders << false << false << QStringList();
    QTest::newRow("filled in") << kSiteText << true << true << QStringList();
    // A password of blanks only counts as missing, since values are trimmed.
    QTest::newRow("blank password") << QByteArray(kSiteText).replace("DBPwd=s3cret;with=signs", "DBPwd=   ") << true
                                    << true << QStringList{"DBPwd"};
    // Keys outside a [SITE] section are not read, so even DBName counts as missing.
    QTest::newRow("no [SITE] section") << QByteArray("DBName=PLANT_MES\n") << true << false
                                       << QStringList{"DBName", "DBUser", "DBPwd", "Server"};
}

void TestConfig::siteKeysNeeded()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, needDatabase);
    QFETCH(bool, needUpdateServer);
    QFETCH(QStringList, missing);
    TempDataDir dir;
    SiteSettings values;
    QString reason;
    // The load itself succeeds with empty or missing keys; which keys are missing is judged only
    // by missingKeys.
    QVERIFY2(Site::load(writeSiteFile(dir.file(QStringLiteral("site.ini")), text), &values, &reason), qPrintable(reason));
    QCOMPARE(Site::missingKeys(values, needDatabase, needUpdateServer), missing);
}

// Monthly error logs older than twelve months go; this month's and the eleven before stay,
// and so does everything that is not a monthly log. A link named like an old log goes
// without its target.
void TestConfig::oldErrorLogsPruned()
{
    TempDataDir dir;
    // Beside real monthly logs, the kept list holds names that are not monthly logs: a seven-digit
    // name, a thirteenth month, a name without .err and notes.err.
    const QStringList kept = {"202304.err", "202312.err", "202401.err", "202403.err", "notes.err", "2024031.err",
                              "202413.err", "202203.txt"};
    const QStringList removed = {"202201.err", "202302.err", "202303.err"};
    // removed.mid(1) skips the first removed name, which is made below as a link rather than a
    // file.
    for (const QString& name : kept + removed.mid(1))
        writeSiteFile(dir.file(name), "log\n", 0600);
    const QString target = dir.file(QStringLiteral("202203.txt"));
    // The oldest removed name is a link to the .txt file, which is itself kept.
    QVERIFY(QFile::link(target, dir.file(QStringLiteral("202201.err"))));
    // pruneErrorLogs returns the names it removed, compared here in the listed order.
    QCOMPARE(AppPaths::pruneErrorLogs(dir.path(), QDate(2024, 3, 15)), removed);
    // QDir::System makes entryList include broken links too, so a link left behind would still be
    // counted.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::System);
    QStringList expected = kept;
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
    // The link went without its target, and the .txt file still holds its bytes.
    QCOMPARE(readTextFile(target), QStringLiteral("log\n"));
}

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"

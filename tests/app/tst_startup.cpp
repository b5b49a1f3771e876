/*
 * Tests the terminal's start-up from end to end. Pure checks of version parsing, version-file
 * reading and server-clock conversion run inside this process. The other slots launch the built
 * program named by ROVEZ_TALO as a child process, with a temporary data folder, a message log and
 * a loopback HTTP server acting as the update server. The loopback handler reads m_serverVersion
 * and m_templatePresent under m_mutex, so each slot sets both under the lock before it starts the
 * program. runTerminal builds the child environment through environment(), waits up to a minute
 * and gathers the exit code, standard output and logged message lines into a Run; slots that need
 * the program skip when ROVEZ_TALO is empty.
 */
#include "BuildConfig.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "app/ServerClock.h"
#include "core/VersionCheck.h"
#include "db/Db.h"
#include "net/HostileServer.h"
#include "net/LoopbackHttp.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <mutex>
#include <unistd.h>

namespace {

// The last message logged when the terminal gives up for lack of a server; startUp and
// hostileUpdateServer compare the final log line to it exactly. The escaped \\n puts a literal
// backslash and n in the text, not a line break, so a single log line matches it.
const QString kServerError = QStringLiteral("에러\t서버에 접속할 수 없습니다. 확인하여 주시기 바랍니다.\\n시스템을 종료합니다.");
// The path on which the loopback server answers with m_template; startUp checks that the download
// ends up under the data folder's Excel folder with its own local name.
const QString kTemplatePath = QStringLiteral("/EXCEL/TALO_GongJung_JunPyo(Barcode).xls");

// Drops one trailing newline before splitting, so "a\nb\n" gives two lines rather than three with
// an empty last one; empty text gives an empty list rather than a list holding one empty string.
QStringList readLines(const QString& path)
{
    QString text = readTextFile(path);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Polls every 20 ms and returns false once more than ms milliseconds have passed; a file that
// exists but is still empty counts as not there yet, so the caller never reads a half-created
// file.
bool waitForFile(const QString& path, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(path) || QFileInfo(path).size() == 0) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

// The terminal's start-up, run as the real program against an update server on loopback in
// this process and a temporary data folder; message boxes are logged and answered.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void leadingNumber_data();
    void leadingNumber();
    void updateNeeded_data();
    void updateNeeded();
    void localVersionField_data();
    void localVersionField();
    void serverClockTexts_data();
    void serverClockTexts();
    void serverClockQuery();

    void startUp_data();
    void startUp();
    void secondCopyRefused();
    void fullScreenWithoutWindowManager();
    void hostileUpdateServer_data();
    void hostileUpdateServer();
    void unwritablePlaceRefused_data();
    void unwritablePlaceRefused();
    void siteFileAtStartUp_data();
    void siteFileAtStartUp();
    void refusedClockLoggedOnce();

private:
    // Outcome of one terminal run: exitCode stays -1 and finished stays false unless runTerminal
    // sets them; messages holds the lines of the run's message log.
    struct Run {
        int exitCode = -1;
        bool finished = false;
        QString out;
        QStringList messages;
    };
    QProcessEnvironment environment(const QString& dir) const;
    // asOtherUser: as root, the terminal runs as the user nobody, so file modes hold.
    Run runTerminal(const QString& dir, const QStringList& args, bool asOtherUser = false);

    // Started once in initTestCase and shared by every slot that uses m_http.url(); its handler
    // reads the two fields guarded by m_mutex.
    LoopbackHttp m_http;
    // Guards m_serverVersion and m_templatePresent, which slots write and the server handler
    // reads.
    std::mutex m_mutex;
    // Body served for the version file; the exact value "503" makes the handler answer with status
    // 503 instead.
    QByteArray m_serverVersion;
    bool m_templatePresent = true;
    // 3000 pattern bytes served as the template and compared byte for byte with what the terminal
    // saved.
    QByteArray m_template;
    // Empty when ROVEZ_TALO is unset, which makes every slot that runs the program skip.
    QString m_program;
    // First field of the version file beside the program, served back by the rows that stand for
    // an up-to-date server.
    QString m_localVersion;
};

void TestStartup::initTestCase()
{
    m_program = qEnvironmentVariable("ROVEZ_TALO");
    if (!m_program.isEmpty()) {
        QVERIFY2(QFileInfo::exists(m_program), qPrintable(m_program));
        // The version file must sit next to the program; its first field becomes the "local"
        // version that startUp serves for the up-to-date rows.
        QVERIFY(VersionCheck::ReadFirstField(
            QFileInfo(m_program).dir().filePath(QStringLiteral("TALO_pnversion.txt")), &m_localVersion));
        QVERIFY(!m_localVersion.isEmpty());
    }
    m_template = patternBytes(3000);
    // One handler serves every GET: the version path returns m_serverVersion as text or a 503
    // page, the template path returns m_template only while m_templatePresent is set, and any
    // other path gets 404.
    m_http.server().Get("/.*", [this](const httplib::Request& req, httplib::Response& res) {
        // Held so the handler never reads the version and template flag while a slot is changing
        // them.
        std::lock_guard lock(m_mutex);
        if (req.path == "/TALO/TALO_pnversion.txt" && m_serverVersion == "503") {
            res.status = 503;
            res.set_content("503 Service Unavailable", "text/plain");
        } else if (req.path == "/TALO/TALO_pnversion.txt")
            res.set_content(m_serverVersion.toStdString(), "text/plain");
        else if (req.path == kTemplatePath.toStdString() && m_templatePresent)
            res.set_content(m_template.toStdString(), "application/vnd.ms-excel");
        else
            res.status = 404;
    });
    QVERIFY(m_http.start());
}

void TestStartup::cleanupTestCase()
{
    m_http.stop();
}

void TestStartup::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    // Pins the parse: digits with at most one point are read, so "1.10" is the number 1.1; a
    // second point or any other character ends the number, leading blanks are skipped, and text
    // with no leading number gives 0.
    QTest::newRow("1.2") << "1.2" << 1.2;
    QTest::newRow("1.10 is 1.1") << "1.10" << 1.1;
    QTest::newRow("second point ends it") << "1.0.3" << 1.0;
    QTest::newRow("line end after") << "2.5\r\n" << 2.5;
    QTest::newRow("blanks before") << "  3" << 3.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("error page") << "<html><body>404</body></html>" << 0.0;
    QTest::newRow("text after number") << "12abc" << 12.0;
}

void TestStartup::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QCOMPARE(VersionCheck::LeadingNumber(text), number);
}

void TestStartup::updateNeeded_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("update");
    QTest::newRow("same") << "1.0" << "1.0" << false;
    QTest::newRow("server newer") << "1.0" << "1.1" << true;
    // The versions are compared as numbers: 1.10 reads as 1.1, which is below 1.2, so no update is
    // wanted even though "10" beats "2" part by part.
    QTest::newRow("1.2 vs 1.10") << "1.2" << "1.10" << false;
    QTest::newRow("server older") << "2.0" << "1.9" << false;
    // An empty local version always asks for an update, even against an error page; with a local
    // version present, an error page reads as 0 and never wins.
    QTest::newRow("no local version") << "" << "1.0" << true;
    QTest::newRow("no local version, error page") << "" << "<html>" << true;
    QTest::newRow("error page counts 0") << "1.0" << "<html>" << false;
}

void TestStartup::updateNeeded()
{
    QFETCH(QString, local);
    QFETCH(QString, server);
    QFETCH(bool, update);
    QCOMPARE(VersionCheck::UpdateNeeded(local, server), update);
}

void TestStartup::localVersionField_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("field");
    // A comma ends the first field unless it sits inside quotes, blanks around the field are
    // trimmed, and an empty file returns false and leaves the output empty.
    QTest::newRow("plain") << QByteArray("1.0.0\r\n") << true << "1.0.0";
    QTest::newRow("comma ends the field") << QByteArray("1.3,2024-01-02\n") << true << "1.3";
    QTest::newRow("quoted") << QByteArray("\"1.4, beta\"\n") << true << "1.4, beta";
    QTest::newRow("blanks trimmed") << QByteArray("  1.5  \n") << true << "1.5";
    QTest::newRow("empty file") << QByteArray() << false << "";
}

void TestStartup::localVersionField()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, ok);
    QFETCH(QString, field);
    // A fresh temporary folder per row, so each row reads only the content it wrote.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("TALO_pnversion.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    QString read;
    QCOMPARE(VersionCheck::ReadFirstField(f.fileName(), &read), ok);
    QCOMPARE(read, field);
}

void TestStartup::serverClockTexts_data()
{
    QTest::addColumn<QString>("sdate");
    QTest::addColumn<QString>("stime");
    QTest::addColumn<QDateTime>("when");
    // Date and time texts are joined into one QDateTime; the trailing blank that char(8) padding
    // can leave is accepted, while a missing date or a time with milliseconds gives an invalid
    // QDateTime.
    QTest::newRow("afternoon") << "2024-03-05" << "14:07:09" << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    QTest::newRow("char padding") << "2024-12-31" << "23:59:59 " << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
    QTest::newRow("no date") << "" << "10:00:00" << QDateTime();
    QTest::newRow("time with ms") << "2024-03-05" << "14:07:09:123" << QDateTime();
}

void TestStartup::serverClockTexts()
{
    QFETCH(QString, sdate);
    QFETCH(QString, stime);
    QFETCH(QDateTime, when);
    QCOMPARE(ServerClock::FromServerTexts(sdate, stime), when);
}

// The server-clock statement runs through the shared result set and yields the server's
// time to the second; the result set is closed afterwards.
void TestStartup::serverClockQuery()
{
    // A test database plus a recorder of message boxes, so the slot can require that the sync
    // shows none.
    EmbeddedTestDb db;
    QVERIFY(db.ok());
    MessageRecorder messages;
    const QDateTime server(QDate(2024, 3, 5), QTime(14, 7, 9, 456));
    // The clock is fixed at 14:07:09.456; the handed time must be 14:07:09 because the statement
    // checked below converts the time with char(8), which keeps whole seconds only.
    Clock::setFixed(server);
    QDateTime handed;
    // The setter receives the server time; returning true stands for a system that accepted the
    // new clock.
    const bool set = ServerClock::SyncFromServer([&](const QDateTime& t) {
        handed = t;
        return true;
    });
    // Reset before any check, so a failing QVERIFY cannot leave the fixed clock in place for later
    // slots.
    Clock::reset();
    QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(set);
    QCOMPARE(handed, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    // The exact statement text, leading line break and internal line break included, is pinned
    // here.
    QCOMPARE(ServerClock::ServerTimeQuery(), QStringLiteral("\nselect convert(char(10),getdate(),120) As SDATE,\n"
                                                            "convert(char(8),getdate(),114) as STIME"));
}

QProcessEnvironment TestStartup::environment(const QString& dir) const
{
    // Starts from this process's own environment, so variables set with qputenv (as
    // siteFileAtStartUp does) reach the child.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Each run logs its message boxes to its own folder; runTerminal reads this file back once the
    // program has ended.
    env.insert(QStringLiteral("ROVEZ_MESSAGE_LOG"), dir + QStringLiteral("/messages.log"));
    // Should the updater fail to hand over, it would start the terminal again; the hand-over
    // is what is checked here, so it starts nothing.
    env.insert(QStringLiteral("ROVEZ_UPDATE_TERMINAL"), QStringLiteral("/bin/true"));
    // Temporary files go inside the run folder, so startUp can check that this folder is empty
    // afterwards.
    env.insert(QStringLiteral("TMPDIR"), dir + QStringLiteral("/tmp"));
    // Lets the program run without a display; fullScreenWithoutWindowManager overrides this with
    // xcb.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Nothing but the loopback server may be reached.
    for (const char* proxy : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        env.remove(QString::fromLatin1(proxy));
    return env;
}

TestStartup::Run TestStartup::runTerminal(const QString& dir, const QStringList& args, bool asOtherUser)
{
    // Created here because the environment points TMPDIR at it.
    QDir().mkpath(dir + QStringLiteral("/tmp"));
    QProcess p;
    QProcessEnvironment env = environment(dir);
    // Set only for runs started through runTerminal, which wait for the program to end; the copies
    // that must stay running are started directly without it.
    env.insert(QStringLiteral("ROVEZ_EXIT_AFTER_START"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    // Only takes effect as root; otherwise the program runs as the test's own user.
    if (asOtherUser && ::geteuid() == 0) {
        // 0x7777 in Qt's permission flags grants read, write and execute to owner, user, group and
        // others, so the process running as user 65534 can use both folders.
        const auto open = QFileDevice::Permissions(0x7777);
        for (const QString& d : QStringList{dir, dir + QStringLiteral("/tmp")})
            QFile::setPermissions(d, open);
        // setpriv switches the real and effective user and group to 65534 and clears supplementary
        // groups before starting the program.
        p.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                       QStringLiteral("--clear-groups"), m_program} + args);
    } else {
        p.start(m_program, args);
    }
    Run run;
    // A minute at most; on timeout the process is killed and reaped, finished stays false for
    // callers to verify, and exit code and output come from the killed process.
    run.finished = p.waitForFinished(60000);
    if (!run.finished) {
        p.kill();
        p.waitForFinished();
    }
    run.exitCode = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    // Read only after the process has ended, so the list is complete.
    run.messages = readLines(dir + QStringLiteral("/messages.log"));
    return run;
}

void TestStartup::startUp_data()
{
    QTest::addColumn<QString>("serverVersion");  // "local": the program's own; null: no server
    QTest::addColumn<bool>("templatePresent");
    QTest::addColumn<bool>("databaseOpens");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("firstScreen");
    QTest::addColumn<bool>("updater");
    QTest::addColumn<QString>("lastMessage");

    // An error page for the version counts as 0, so the local version wins and the terminal
    // starts. A 503 status is handled like a server that is down. A far newer version hands over
    // to the updater with exit code 0 and no first screen.
    QTest::newRow("up to date") << "local" << true << true << 0 << true << false << "";
    QTest::newRow("server older") << "0.5" << true << true << 0 << true << false << "";
    QTest::newRow("error page for version") << "<html>not here</html>" << true << true << 0 << true << false << "";
    QTest::newRow("503 for version") << "503" << true << true << 1 << false << false << kServerError;
    QTest::newRow("outdated") << "99.1" << true << true << 0 << false << true << "";
    QTest::newRow("server down") << QString() << true << true << 1 << false << false << kServerError;
    QTest::newRow("template missing") << "local" << false << true << 0 << true << false << "";
    // The database path points into a folder that does not exist, so opening fails after the
    // update step and the run ends with the server message.
    QTest::newRow("database cannot open") << "local" << true << false << 1 << false << false << kServerError;
}

void TestStartup::startUp()
{
    QFETCH(QString, serverVersion);
    QFETCH(bool, templatePresent);
    QFETCH(bool, databaseOpens);
    QFETCH(int, exitCode);
    QFETCH(bool, firstScreen);
    QFETCH(bool, updater);
    QFETCH(QString, lastMessage);
    if (m_program.isEmpty())
        QSKIP("ROVEZ_TALO does not name the built terminal");

    {
        std::lock_guard lock(m_mutex);
        // "local" is replaced by the program's own version; a null serverVersion is never served,
        // because that row points the terminal at a port where nothing listens.
        m_serverVersion = (serverVersion == QLatin1String("local") ? m_localVersion : serverVersion).toUtf8();
        m_templatePresent = templatePresent;
    }
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    const QString data = dir + QStringLiteral("/data");
    const QString database = databaseOpens ? dir + QStringLiteral("/plant.sqlite")
                                           : dir + QStringLiteral("/no-such-folder/plant.sqlite");
    // A null version stands for a server that is down: the URL uses the closed loopback port
    // instead of the running server.
    const QString server = serverVersion.isNull()
                             ? QStringLiteral("http://127.0.0.1:") + QString::number(LoopbackHttp::closedPort())
                             : m_http.url();
    const Run run = runTerminal(dir, {QStringLiteral("--data-dir"), data, QStringLiteral("--embedded"), database,
                                      QStringLiteral("--update-server"), server, QStringLiteral("--sql-trace"),
                                      dir + QStringLiteral("/trace.sql")});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    // The first-screen marker, with its trailing blank, appears in standard output exactly when
    // the start-up reached the first screen.
    QCOMPARE(run.out.contains(QStringLiteral("ROVEZ_FIRST_SCREEN ")), firstScreen);
    // With no expected message, no logged line may carry the error prefix and tab; otherwise the
    // last line must equal the expected text.
    if (lastMessage.isEmpty())
        QVERIFY2(run.messages.filter(QStringLiteral("에러\t")).isEmpty(), qPrintable(run.messages.join('\n')));
    else
        QCOMPARE(run.messages.value(run.messages.size() - 1), lastMessage);
    // conf.ini is written in every row, failing ones included.
    QVERIFY(QFileInfo::exists(data + QStringLiteral("/conf.ini")));

    // The updater hands over by asking root's update service for the server's version.
    const QString request = data + QStringLiteral("/update-request");
    if (updater) {
        // In the updater row, the request file must appear within 10 s and hold the server's
        // version ("99.1"); in every other row it must not exist.
        QVERIFY2(waitForFile(request, 10000), "the updater was not started");
        QCOMPARE(readTextFile(request).trimmed(), serverVersion);
    } else {
        QVERIFY(!QFileInfo::exists(request));
    }
    // Before the database step nothing touches a database.
    const bool reachedDatabase = firstScreen || !databaseOpens;
    // The database file exists exactly when the first screen was reached: a failed open in a
    // missing folder creates nothing, and rows that end earlier never open one.
    QCOMPARE(QFileInfo::exists(database), firstScreen);
    // The trace file appears only when the database step was reached and the database opened.
    QCOMPARE(QFileInfo::exists(dir + QStringLiteral("/trace.sql")), reachedDatabase && databaseOpens);
    // The trace holds statements with plant data: its owner alone may read it.
    if (QFileInfo::exists(dir + QStringLiteral("/trace.sql")))
        QCOMPARE(QFile::permissions(dir + QStringLiteral("/trace.sql")) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    if (!databaseOpens)
        QVERIFY(run.messages.size() >= 2);  // the connection helper's own message first

    // The template comes before the version compare, whatever the outcome.
    const QString templateFile = data + QStringLiteral("/Excel/공정이동전표(바코드).xls");
    // With the server down nothing is downloaded, so no template may appear.
    if (serverVersion.isNull()) {
        QVERIFY(!QFileInfo::exists(templateFile));
    } else if (templatePresent) {
        QFile f(templateFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The saved template must equal the served bytes exactly.
        QCOMPARE(f.readAll(), m_template);
    } else {
        // Size 0: the download still runs, into a private scratch file that goes with the
        // control: nothing with a fixed name is left in the shared temporary folder.
        QVERIFY(!QFileInfo::exists(templateFile));
        QCOMPARE(QDir(dir + QStringLiteral("/tmp")).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// A second start on the same data folder is refused while the first runs, and leaves the
// first alone; once the first has gone, its lock does not stop the next start.
void TestStartup::secondCopyRefused()
{
    if (m_program.isEmpty())
        QSKIP("ROVEZ_TALO does not name the built terminal");
    {
        std::lock_guard lock(m_mutex);
        m_serverVersion = m_localVersion.toUtf8();
        m_templatePresent = true;
    }
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    // The first copy gets its own folder for the message log and tmp, so its log stays apart from
    // those of the later runs.
    const QString firstDir = dir + QStringLiteral("/first");
    QDir().mkpath(firstDir + QStringLiteral("/tmp"));
    // The same arguments for all three runs, so they share one data folder, lock and database.
    const QStringList args{QStringLiteral("--data-dir"), dir + QStringLiteral("/data"), QStringLiteral("--embedded"),
                           dir + QStringLiteral("/plant.sqlite"), QStringLiteral("--update-server"), m_http.url()};

    QProcess first;
    QProcessEnvironment env = environment(firstDir);
    env.insert(QStringLiteral("ROVEZ_START_MARKER"), QStringLiteral("1"));
    first.setProcessEnvironment(env);
    first.start(m_program, args);
    QVERIFY(first.waitForStarted(10000));
    QString out;
    QElapsedTimer t;
    t.start();
    // Reads output in 200 ms slices until the first-screen marker shows, 60 s pass or the first
    // copy exits.
    while (!out.contains(QStringLiteral("ROVEZ_FIRST_SCREEN")) && t.elapsed() < 60000
           && first.state() == QProcess::Running) {
        first.waitForReadyRead(200);
        out += QString::fromUtf8(first.readAllStandardOutput());
    }
    QVERIFY2(out.contains(QStringLiteral("ROVEZ_FIRST_SCREEN")), qPrintable(out));

    // Runs in its own folder so only its own messages are read back.
    const Run second = runTerminal(dir + QStringLiteral("/second"), args);
    QVERIFY(second.finished);
    QCOMPARE(second.exitCode, 0);
    // The refusal ends with exit code 0 and logs exactly one line, this one.
    QCOMPARE(second.messages, QStringList{QStringLiteral("알림\t이미 실행중입니다.")});
    QVERIFY(!second.out.contains(QStringLiteral("ROVEZ_FIRST_SCREEN")));
    QCOMPARE(first.state(), QProcess::Running);
    // The running first copy must not log the refusal text itself.
    QVERIFY(readLines(firstDir + QStringLiteral("/messages.log")).filter(QStringLiteral("이미")).isEmpty());
    // The running copy's lock is its owner's alone.
    const QString lockFile = dir + QStringLiteral("/data/rovez_talo.lock");
    QVERIFY(QFileInfo::exists(lockFile));
    // No group or other read or write bits on the lock.
    QCOMPARE(QFile::permissions(lockFile) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                             | QFileDevice::WriteOther),
             QFileDevice::Permissions());

    // A kill gives the first copy no chance to clean up, so the third run shows that a lock left
    // by a copy that has gone does not block a new start.
    first.kill();
    QVERIFY(first.waitForFinished(10000));
    const Run third = runTerminal(dir + QStringLiteral("/third"), args);
    QCOMPARE(third.exitCode, 0);
    QVERIFY2(third.out.contains(QStringLiteral("ROVEZ_FIRST_SCREEN")), qPrintable(third.messages.join('\n')));
}

namespace {

// The top-level windows of class rovez_talo that are on screen, as "WxH+X+Y".
QStringList terminalWindowsShown(const QProcessEnvironment& env)
{
    // Runs xwininfo with the given environment, so it talks to the same display as the terminal,
    // and returns its standard output.
    const auto xwininfo = [&](const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xwininfo"), args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // Matches lines of the root window's child list whose class pair is "rovez_talo" and captures
    // the window id, size and x and y offsets, which may be negative.
    static const QRegularExpression child(QStringLiteral(R"(^\s*(0x[0-9a-f]+) .*\("rovez_talo" "rovez_talo"\)\s+(\d+x\d+)\+(-?\d+)\+(-?\d+))"));
    QStringList shown;
    for (const QString& line : xwininfo({QStringLiteral("-root"), QStringLiteral("-children")}).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = child.match(line);
        // A second query per window keeps only those reported as IsViewable, so unmapped windows
        // are left out.
        if (m.hasMatch() && xwininfo({QStringLiteral("-id"), m.captured(1)}).contains(QStringLiteral("IsViewable")))
            shown << m.captured(2) + QLatin1Char('+') + m.captured(3) + QLatin1Char('+') + m.captured(4);
    }
    return shown;
}

} // namespace

// A kiosk panel without a window manager: nobody honours a full-screen request there, so
// the terminal's screen must take the whole display by itself. A real X server (Xvfb) with
// a display larger than the panel size the screens are laid out for.
void TestStartup::fullScreenWithoutWindowManager()
{
    if (m_program.isEmpty())
        QSKIP("ROVEZ_TALO does not name the built terminal");
    // Fails rather than skips when Xvfb is not installed.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(), "Xvfb: scripts/install-deps.sh");
    {
        std::lock_guard lock(m_mutex);
        m_serverVersion = m_localVersion.toUtf8();
        m_templatePresent = true;
    }
    QTemporaryDir tmp;
    const QString dir = tmp.path();

    // Xvfb picks a free display and writes its number to its standard output.
    QProcess x;
    // -displayfd 1 makes Xvfb choose a free display and print its number on standard output; the
    // screen is 1280x1024 at 24 bits and TCP listening is off.
    x.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                     QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                     QStringLiteral("tcp")});
    QVERIFY(x.waitForStarted(10000));
    QByteArray number;
    QElapsedTimer waited;
    waited.start();
    // Reads until a full line arrives, 20 s pass or Xvfb exits; an empty result fails with Xvfb's
    // error output.
    while (!number.contains('\n') && waited.elapsed() < 20000 && x.state() == QProcess::Running) {
        x.waitForReadyRead(200);
        number += x.readAllStandardOutput();
    }
    const QString display = QString::fromLatin1(number).trimmed();
    QVERIFY2(!display.isEmpty(), qPrintable(QString::fromLocal8Bit(x.readAllStandardError())));

    QDir().mkpath(dir + QStringLiteral("/tmp"));
    QProcessEnvironment env = environment(dir);
    // Replaces the offscreen platform set by environment() so the terminal draws on the real X
    // server.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
    env.insert(QStringLiteral("ROVEZ_START_MARKER"), QStringLiteral("1"));
    QProcess terminal;
    terminal.setProcessEnvironment(env);
    terminal.start(m_program, {QStringLiteral("--data-dir"), dir + QStringLiteral("/data"), QStringLiteral("--embedded"),
                               dir + QStringLiteral("/plant.sqlite"), QStringLiteral("--update-server"), m_http.url()});
    QVERIFY(terminal.waitForStarted(10000));
    QString out;
    QElapsedTimer t;
    t.start();
    while (!out.contains(QStringLiteral("ROVEZ_FIRST_SCREEN")) && t.elapsed() < 60000
           && terminal.state() == QProcess::Running) {
        terminal.waitForReadyRead(200);
        out += QString::fromUtf8(terminal.readAllStandardOutput());
    }
    QVERIFY2(out.contains(QStringLiteral("ROVEZ_FIRST_SCREEN")),
             qPrintable(out + readLines(dir + QStringLiteral("/messages.log")).join(QLatin1Char('\n'))));

    // The work-order list, and only it, covers the whole display.
    QTRY_COMPARE_WITH_TIMEOUT(terminalWindowsShown(env), QStringList{QStringLiteral("1280x1024+0+0")}, 10000);

    // The terminal is ended before Xvfb, so it does not lose its display while still running.
    terminal.kill();
    terminal.waitForFinished(10000);
    x.terminate();
    x.waitForFinished(10000);
}

void TestStartup::hostileUpdateServer_data()
{
    QTest::addColumn<int>("templateMode");
    QTest::addColumn<int>("versionMode");
    QTest::addColumn<int>("exitCode");
    using M = HostileServer::Mode;
    // Every row but the truncated one breaks both paths, so the start-up must fail as if no server
    // were there; with a truncated template and a normal version answer, the terminal goes on with
    // exit code 0.
    QTest::newRow("silent after accepting") << int(M::Silent) << int(M::Silent) << 1;
    QTest::newRow("stalls after the headers") << int(M::HeadersThenStall) << int(M::HeadersThenStall) << 1;
    QTest::newRow("one byte a second") << int(M::Trickle) << int(M::Trickle) << 1;
    QTest::newRow("template cut short") << int(M::Truncated) << int(M::Normal) << 0;
    QTest::newRow("503 for everything") << int(M::ServiceUnavailable) << int(M::ServiceUnavailable) << 1;
}

// An update server that accepts and then stalls, trickles, cuts the template short or
// answers with error pages: the start-up ends within the time limits of conf.ini, with the
// connection message and exit code of a server that is down, or goes on with the good
// template it had; the template in the Excel folder is never replaced by a part.
void TestStartup::hostileUpdateServer()
{
    QFETCH(int, templateMode);
    QFETCH(int, versionMode);
    QFETCH(int, exitCode);
    if (m_program.isEmpty())
        QSKIP("ROVEZ_TALO does not name the built terminal");
    const QByteArray version = m_localVersion.toUtf8();
    // Picks the behaviour by path: /TALO/ paths get versionMode with the local version, so a
    // normal answer means up to date; every other path gets templateMode and an empty body.
    HostileServer server([&](const QByteArray& path) {
        if (path.startsWith("/TALO/"))
            return std::pair{HostileServer::Mode(versionMode), version};
        return std::pair{HostileServer::Mode(templateMode), QByteArray()};
    });
    QVERIFY(server.start());
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    const QString data = dir + QStringLiteral("/data");
    const QString templateFile = data + QStringLiteral("/Excel/공정이동전표(바코드).xls");
    QDir().mkpath(QFileInfo(templateFile).absolutePath());
    {
        QFile conf(data + QStringLiteral("/conf.ini"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        // Short network limits, so stalling and trickling servers end the start-up well within
        // runTerminal's one-minute wait.
        conf.write("[NET_SETTING]\nConnectTimeout=2\nTransferTimeout=6\nLowSpeedLimit=100\nLowSpeedTime=2\n");
        // A good template is put in place beforehand; whatever the server does, it must survive
        // unchanged.
        QFile good(templateFile);
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write(m_template);
    }
    const Run run = runTerminal(dir, {QStringLiteral("--data-dir"), data, QStringLiteral("--embedded"),
                                      dir + QStringLiteral("/plant.sqlite"), QStringLiteral("--update-server"),
                                      server.url()});
    server.stop();
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode != 0)
        QCOMPARE(run.messages.value(run.messages.size() - 1), kServerError);
    QFile kept(templateFile);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), m_template);
    // Exactly one file may remain in the Excel folder: no partial or scratch file is left next to
    // the template.
    QCOMPARE(QDir(QFileInfo(templateFile).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestStartup::unwritablePlaceRefused_data()
{
    QTest::addColumn<bool>("readOnlyDatabase");
    QTest::addColumn<QString>("message");
    QTest::newRow("read-only data folder") << false << "데이터 폴더에 쓸 수 없습니다";
    QTest::newRow("read-only database file") << true << "데이터베이스 파일에 쓸 수 없습니다";
}

// A terminal that could not write its error log, lock or records refuses to start with a
// Korean message instead of starting and losing them.
void TestStartup::unwritablePlaceRefused()
{
    QFETCH(bool, readOnlyDatabase);
    QFETCH(QString, message);
    if (m_program.isEmpty())
        QSKIP("ROVEZ_TALO does not name the built terminal");
    {
        std::lock_guard lock(m_mutex);
        m_serverVersion = m_localVersion.toUtf8();
        m_templatePresent = true;
    }
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    const QString data = dir + QStringLiteral("/data");
    const QString database = dir + QStringLiteral("/db/plant.sqlite");
    QDir().mkpath(data);
    QDir().mkpath(QFileInfo(database).absolutePath());
    const QStringList args{QStringLiteral("--data-dir"), data, QStringLiteral("--embedded"), database,
                           QStringLiteral("--update-server"), m_http.url()};
    const auto readable = QFileDevice::Permissions(0x5555);  // r-x for all: nobody may write
    const auto writable = QFileDevice::Permissions(0x7777);
    if (readOnlyDatabase) {
        // A normal first run creates the database and data files, so there is a database file to
        // make read-only.
        QVERIFY(runTerminal(dir + QStringLiteral("/first"), args).exitCode == 0);
        // 0x4444 gives read only, to owner, user, group and others alike.
        QVERIFY(QFile::setPermissions(database, QFileDevice::Permissions(0x4444)));
        // Both folders are made fully open, so the only thing that cannot be written is the
        // database file itself.
        for (const QString& d : QStringList{data, QFileInfo(database).absolutePath()})
            QFile::setPermissions(d, writable);
        // 0x6666 makes the files from the first run readable and writable by all, so the user
        // 65534 can use them.
        for (const QString& f : QDir(data).entryList(QDir::Files | QDir::Hidden))
            QFile::setPermissions(data + QLatin1Char('/') + f, QFileDevice::Permissions(0x6666));
    } else {
        QVERIFY(QFile::setPermissions(data, readable));
    }
    // Run as the other user, because root would write through the file modes.
    const Run run = runTerminal(dir, args, true);
    // Restored so QTemporaryDir can remove the folder's contents afterwards.
    QFile::setPermissions(data, writable);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!run.out.contains(QStringLiteral("ROVEZ_FIRST_SCREEN")));
    QVERIFY2(!run.messages.filter(message).isEmpty(), qPrintable(run.messages.join('\n')));
}

void TestStartup::siteFileAtStartUp_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("the site's values") << "filled in" << 0 << QString();
    QTest::newRow("no site file") << "missing" << 1 << "현장 설정 파일을 사용할 수 없습니다";
    QTest::newRow("as the package ships it") << "shipped" << 1 << "현장 설정 파일에 값이 없습니다";
    QTest::newRow("writable by others") << "0666" << 1 << "소유자 외에도 쓸 수 있습니다";
}

// A terminal that reads a site file (as an installed one does) takes the database login and
// the update server from it; without a usable file it says why and ends, writing nothing.
void TestStartup::siteFileAtStartUp()
{
    QFETCH(QString, kind);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    if (m_program.isEmpty())
        QSKIP("ROVEZ_TALO does not name the built terminal");
    {
        std::lock_guard lock(m_mutex);
        m_serverVersion = m_localVersion.toUtf8();
        m_templatePresent = true;
    }
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    const QString data = dir + QStringLiteral("/data");
    const QString site = dir + QStringLiteral("/etc/site.ini");
    QDir().mkpath(QFileInfo(site).absolutePath());
    QByteArray text;
    if (kind == QLatin1String("shipped")) {
        // The file the package installs, read from the source tree; its row expects the message
        // for a file without values.
        QFile shipped(QStringLiteral(ROVEZ_SOURCE_DIR "/packaging/site.ini"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        text = shipped.readAll();
    } else {
        // A filled-in site file whose update server is the loopback server, so the run needs no
        // --update-server argument.
        text = "[SITE]\nDBName=PLANT_MES\nDBUser=talo_terminal\nDBPwd=from-the-site\nServer=10.20.30.40\nUpdateServer="
             + m_http.url().toUtf8() + "\n";
    }
    if (kind != QLatin1String("missing")) {
        QFile f(site);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        // 0x6400 gives the owner read and write and nothing to group or others; the "0666" row
        // makes the file writable by everyone.
        QVERIFY(QFile::setPermissions(site, kind == QLatin1String("0666") ? QFileDevice::Permissions(0x6666)
                                                                          : QFileDevice::Permissions(0x6400)));
    }
    // Set in this process because environment() copies the system environment; it is removed right
    // after the run so later slots do not see it.
    qputenv("ROVEZ_SITE_FILE", QFile::encodeName(site));
    const Run run = runTerminal(dir, {QStringLiteral("--data-dir"), data, QStringLiteral("--embedded"),
                                      dir + QStringLiteral("/plant.sqlite")});
    qunsetenv("ROVEZ_SITE_FILE");
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    const QString conf = readTextFile(data + QStringLiteral("/conf.ini"));
    if (message.isEmpty()) {
        QVERIFY(run.out.contains(QStringLiteral("ROVEZ_FIRST_SCREEN ")));
        QVERIFY2(run.messages.isEmpty(), qPrintable(run.messages.join('\n')));
        // The site values must reach conf.ini: the upper-case keys, and the server address with
        // ",1433" appended.
        QVERIFY(conf.contains(QStringLiteral("DBNAME=PLANT_MES")));
        QVERIFY(conf.contains(QStringLiteral("DBPWD=from-the-site")));
        QVERIFY(conf.contains(QStringLiteral("IMIP=10.20.30.40,1433")));
        // The built-in ROVEZ_DB_PWD value must not be written once the site supplies a password.
        QVERIFY(!conf.contains(QStringLiteral(ROVEZ_DB_PWD)));
    } else {
        QVERIFY2(!run.messages.filter(message).isEmpty(), qPrintable(run.messages.join('\n')));
        // A refusal must end with an error line naming the site file's path, and leave conf.ini
        // empty.
        QVERIFY(run.messages.last().startsWith(QStringLiteral("에러\t")));
        QVERIFY(run.messages.last().contains(site));
        QVERIFY(conf.isEmpty());
    }
}

// The system refuses the clock (no CAP_SYS_TIME): the start-up goes on, and the refusal is
// in the error log once however often the clock is tried, without a message box.
void TestStartup::refusedClockLoggedOnce()
{
    EmbeddedTestDb db;
    QVERIFY(db.ok());
    MessageRecorder messages;
    // Acts like a refused clock call: errno is set to EPERM and false is returned.
    const auto refused = [](const QDateTime&) {
        errno = EPERM;
        return false;
    };
    // Tried twice: both calls must fail, yet the log must hold the refusal only once and no
    // message box may be shown.
    QVERIFY(!ServerClock::SyncFromServer(refused));
    QVERIFY(!ServerClock::SyncFromServer(refused));
    QVERIFY(messages.shown().isEmpty());
    const QString log = readTextFile(AppPaths::errorLogFile());
    QCOMPARE(log.count(QStringLiteral("PC 시계를 서버 시각")), 1);
    QVERIFY2(log.contains(QStringLiteral("CAP_SYS_TIME")), qPrintable(log));
}

// No GUI application in the test process; the terminal's windows live in the child processes.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"

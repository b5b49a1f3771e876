#include "core/AppPaths.h"
#include "net/LoopbackHttp.h"
#include "net/PackageUpdate.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <mutex>

namespace {

const QString kBinaryDir = QStringLiteral(ROVEZ_BINARY_DIR);
const QString kHelper = kBinaryDir + QStringLiteral("/packaging/libexec/talo-install-update");

bool writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

int run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
        QString* output = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A small real package: its control file and the version file where the program folder is.
QByteArray makePackage(const QString& dir, const QString& package, const QString& version)
{
    const QString tree = dir + QStringLiteral("/tree-") + package + version;
    writeFile(tree + QStringLiteral("/DEBIAN/control"),
              "Package: " + package.toUtf8() + "\nVersion: " + version.toUtf8()
                  + "\nArchitecture: all\nMaintainer: Test <test@example.org>\nDescription: test package\n");
    writeFile(tree + QStringLiteral("/opt/rovez-talo/TALO_pnversion.txt"), version.toUtf8() + "\r\n");
    const QString deb = tree + QStringLiteral(".deb");
    if (run(QStringLiteral("dpkg-deb"), {QStringLiteral("--root-owner-group"), QStringLiteral("-Znone"),
                                          QStringLiteral("-b"), tree, deb})
        != 0)
        return {};
    return readFile(deb);
}

QProcessEnvironment loopbackOnly()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* proxy : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        env.remove(QString::fromLatin1(proxy));
    env.remove(QStringLiteral("SUDO_USER"));
    env.remove(QStringLiteral("ROVEZ_UPDATE_LOG"));
    env.remove(QStringLiteral("ROVEZ_UPDATE_TERMINAL"));
    return env;
}

} // namespace

// The updater run as the real program from an installed-like program folder against an
// update server on loopback, installing through the real privileged helper (run without
// sudo, with its install step unpacking into the scratch root); the helper's refusals; the
// kiosk supervisor; the pieces of the update on their own.
class TestUpdate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void packageFileName_data();
    void packageFileName();
    void checksumFor_data();
    void checksumFor();
    void defaultDataDir_data();
    void defaultDataDir();

    void update_data();
    void update();
    void stalledTransferTimesOut();

    void installHelper_data();
    void installHelper();

    void kiosk_data();
    void kiosk();

private:
    struct Served {
        QByteArray version;
        QByteArray name;
        QByteArray package;
        QByteArray checksum;
    };
    void serve(const Served& served);

    QTemporaryDir m_tmp;
    LoopbackHttp m_http;
    std::mutex m_mutex;
    Served m_served;
    QByteArray m_package20;
    QByteArray m_package15;
    QByteArray m_otherPackage;
};

// The server's thread may still be answering a stalled request: it ends before the values
// it reads go away with the test object.
void TestUpdate::cleanupTestCase()
{
    m_http.stop();
}

void TestUpdate::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    QVERIFY2(QFileInfo::exists(kHelper), qPrintable(kHelper));
    m_package20 = makePackage(m_tmp.path(), QStringLiteral("rovez-talo"), QStringLiteral("2.0"));
    m_package15 = makePackage(m_tmp.path(), QStringLiteral("rovez-talo"), QStringLiteral("1.5"));
    m_otherPackage = makePackage(m_tmp.path(), QStringLiteral("something-else"), QStringLiteral("2.0"));
    QVERIFY(!m_package20.isEmpty() && !m_package15.isEmpty() && !m_otherPackage.isEmpty());

    m_http.server().Get("/.*", [this](const httplib::Request& req, httplib::Response& res) {
        // A version answer that stalls: sent late, outside the lock.
        const bool stall = [&] {
            std::lock_guard lock(m_mutex);
            return req.path == "/stall" || (req.path == "/TALO/TALO_pnversion.txt" && m_served.version == "stall");
        }();
        if (stall) {
            std::this_thread::sleep_for(std::chrono::seconds(4));
            res.set_content("2.0\r\n", "text/plain");
            return;
        }
        std::lock_guard lock(m_mutex);
        const std::string folder = "/TALO/";
        if (req.path == "/TALO/TALO_pnversion.txt")
            res.set_content(m_served.version.toStdString(), "text/plain");
        else if (req.path == "/TALO/TALO_package.txt")
            res.set_content(m_served.name.toStdString() + "\r\n", "text/plain");
        else if (req.path == folder + m_served.name.toStdString())
            res.set_content(m_served.package.toStdString(), "application/vnd.debian.binary-package");
        else if (req.path == folder + m_served.name.toStdString() + ".sha256")
            res.set_content(m_served.checksum.toStdString(), "text/plain");
        else
            res.status = 404;
    });
    QVERIFY(m_http.start());
}

void TestUpdate::serve(const Served& served)
{
    std::lock_guard lock(m_mutex);
    m_served = served;
}

void TestUpdate::packageFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "rovez-talo_1.1.0_amd64.deb" << true;
    QTest::newRow("debian revision") << "rovez-talo_1.1.0-2+deb12u1_arm64.deb" << true;
    QTest::newRow("path") << "../rovez-talo_1.1.0_amd64.deb" << false;
    QTest::newRow("absolute") << "/tmp/rovez-talo_1.1.0_amd64.deb" << false;
    QTest::newRow("dots inside") << "rovez-talo_1..1_amd64.deb" << false;
    QTest::newRow("other package") << "evil_1.0_amd64.deb" << false;
    QTest::newRow("blank") << "rovez-talo_1.0_amd64.deb x" << false;
    QTest::newRow("no version") << "rovez-talo__amd64.deb" << false;
    QTest::newRow("empty") << "" << false;
}

void TestUpdate::packageFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(PackageUpdate::IsPackageFileName(name), accepted);
}

void TestUpdate::checksumFor_data()
{
    const QByteArray hex(64, 'a');
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("digest");
    QTest::newRow("sha256sum line") << QByteArray(hex + "  p.deb\n") << hex;
    QTest::newRow("binary mark") << QByteArray(hex + " *p.deb\n") << hex;
    QTest::newRow("digest alone, upper case") << hex.toUpper() << hex;
    QTest::newRow("other file named") << QByteArray(hex + "  q.deb\n") << QByteArray();
    QTest::newRow("short digest") << QByteArray(63, 'a') << QByteArray();
    QTest::newRow("not hex") << QByteArray(64, 'g') << QByteArray();
    QTest::newRow("error page") << QByteArray("<html>404</html>") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestUpdate::checksumFor()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, digest);
    QCOMPARE(PackageUpdate::ChecksumFor(file, QStringLiteral("p.deb")), digest);
}

void TestUpdate::defaultDataDir_data()
{
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("dataDir");
    QTest::newRow("installed") << "/opt/rovez-talo" << "/var/lib/rovez-talo";
    QTest::newRow("installed, trailing slash") << "/opt/rovez-talo/" << "/var/lib/rovez-talo";
    QTest::newRow("build folder") << "/work/build" << "/work/build";
    QTest::newRow("unpacked elsewhere") << "/tmp/root/opt/rovez-talo" << "/tmp/root/opt/rovez-talo";
}

void TestUpdate::defaultDataDir()
{
    QFETCH(QString, programDir);
    QFETCH(QString, dataDir);
    QCOMPARE(AppPaths::defaultDataDir(programDir), dataDir);
}

void TestUpdate::update_data()
{
    QTest::addColumn<QString>("serverVersion");   // null: no server
    QTest::addColumn<QString>("packageName");
    QTest::addColumn<QString>("packageVersion");  // the version inside the served package
    QTest::addColumn<bool>("checksumRight");
    QTest::addColumn<bool>("installSucceeds");
    QTest::addColumn<int>("error");               // the error number logged, 0 for none
    QTest::addColumn<QString>("installedVersion");

    const QString name = QStringLiteral("rovez-talo_2.0_all.deb");
    QTest::newRow("newer version installed") << "2.0" << name << "2.0" << true << true << 0 << "2.0";
    QTest::newRow("checksum mismatch refused") << "2.0" << name << "2.0" << false << true
                                               << int(PackageUpdate::ErrChecksum) << "1.0";
    QTest::newRow("server down") << QString() << name << "2.0" << true << true << int(PackageUpdate::ErrServer)
                                 << "1.0";
    // The version answer comes after 4 s; conf.ini's [NET_SETTING] allows 2.
    QTest::newRow("stalling server, time limits from conf.ini") << "stall" << name << "2.0" << true << true
                                                                << int(PackageUpdate::ErrServer) << "1.0";
    QTest::newRow("install fails") << "2.0" << name << "2.0" << true << false << int(PackageUpdate::ErrInstall)
                                   << "1.0";
    QTest::newRow("name leaves the folder") << "2.0" << "../../rovez-talo_2.0_all.deb" << "2.0" << true << true
                                            << int(PackageUpdate::ErrServerAnswer) << "1.0";
    // Installed, but older than announced: without the check the terminal would hand over
    // again at once, for ever.
    QTest::newRow("package older than announced") << "2.0" << name << "1.5" << true << true
                                                  << int(PackageUpdate::ErrVersionUnchanged) << "1.5";
}

void TestUpdate::update()
{
    QFETCH(QString, serverVersion);
    QFETCH(QString, packageName);
    QFETCH(QString, packageVersion);
    QFETCH(bool, checksumRight);
    QFETCH(bool, installSucceeds);
    QFETCH(int, error);
    QFETCH(QString, installedVersion);

    const QByteArray package = packageVersion == QLatin1String("2.0") ? m_package20 : m_package15;
    serve({serverVersion == QLatin1String("stall") ? QByteArray("stall") : serverVersion.toUtf8() + "\r\n", packageName.toUtf8(), package,
           (checksumRight ? sha256Hex(package) : sha256Hex("something else")) + "  " + packageName.toUtf8() + '\n'});

    // An installed-like program folder below a scratch root: the updater (a copy, so its
    // program folder is this one), the version file and a terminal that records its start.
    QTemporaryDir tmp;
    const QString root = tmp.filePath(QStringLiteral("root"));
    const QString program = root + QStringLiteral("/opt/rovez-talo");
    const QString data = tmp.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(program));
    QVERIFY(QFile::copy(kBinaryDir + QStringLiteral("/update"), program + QStringLiteral("/update")));
    QVERIFY(writeFile(program + QStringLiteral("/TALO_pnversion.txt"), "1.0\r\n"));
    const QString started = tmp.filePath(QStringLiteral("terminal.log"));
    QVERIFY(writeFile(program + QStringLiteral("/rovez_talo"),
                      "#!/bin/sh\necho \"$*\" >> '" + started.toUtf8() + "'\n", true));
    // The helper's install step: dpkg unpacking into the scratch root, or a failure.
    const QString installed = tmp.filePath(QStringLiteral("install.log"));
    const QString install = tmp.filePath(QStringLiteral("install.sh"));
    QVERIFY(writeFile(install,
                      "#!/bin/sh\necho \"$1\" >> '" + installed.toUtf8() + "'\n"
                          + (installSucceeds ? "exec dpkg-deb -x \"$1\" '" + root.toUtf8() + "'\n"
                                             : QByteArray("echo 'E: broken dependencies' >&2\nexit 100\n")),
                      true));

    if (serverVersion == QLatin1String("stall"))
        QVERIFY(writeFile(data + QStringLiteral("/conf.ini"),
                          "[NET_SETTING]\r\nConnectTimeout=2\r\nTransferTimeout=2\r\nLowSpeedTime=1\r\n"));
    QProcessEnvironment env = loopbackOnly();
    env.insert(QStringLiteral("ROVEZ_UPDATE_INSTALL_COMMAND"), kHelper);
    env.insert(QStringLiteral("TALO_UPDATE_DIR"), data + QStringLiteral("/update"));
    env.insert(QStringLiteral("TALO_STAGING_DIR"), tmp.filePath(QStringLiteral("staging")));
    env.insert(QStringLiteral("TALO_INSTALL_COMMAND"), install);
    const QString server = serverVersion.isNull()
                             ? QStringLiteral("http://127.0.0.1:") + QString::number(LoopbackHttp::closedPort())
                             : m_http.url();
    const QStringList terminalArgs{QStringLiteral("--data-dir"), data, QStringLiteral("--update-server"), server,
                                   QStringLiteral("--windowed")};
    QString output;
    const int exitCode = run(program + QStringLiteral("/update"), terminalArgs, env, &output);
    const QString log = readTextFile(data + QStringLiteral("/update.log"));
    QVERIFY2(exitCode == (error == 0 ? 0 : 1), qPrintable(output + log));

    // The terminal starts again with its own arguments; after a failure it is told not to
    // hand over again.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(started).size() > 0, 10000);
    const QStringList expectedArgs = PackageUpdate::RestartArguments(terminalArgs, error == 0);
    QCOMPARE(readTextFile(started).trimmed(), expectedArgs.join(QLatin1Char(' ')));
    QCOMPARE(expectedArgs.contains(QStringLiteral("--no-update")), error != 0);

    QString version;
    QVERIFY(QFile::exists(program + QStringLiteral("/TALO_pnversion.txt")));
    QCOMPARE(QString::fromUtf8(readFile(program + QStringLiteral("/TALO_pnversion.txt"))).trimmed(), installedVersion);
    const bool reachedInstall = error == 0 || error == PackageUpdate::ErrInstall
                             || error == PackageUpdate::ErrVersionUnchanged;
    QCOMPARE(QFileInfo::exists(installed), reachedInstall);

    // The reason is in the month's error log; nothing is logged after a good update.
    const QStringList errorLogs = QDir(data).entryList({QStringLiteral("*.err")}, QDir::Files);
    if (error == 0) {
        QVERIFY2(errorLogs.isEmpty(), qPrintable(errorLogs.join(QLatin1Char(' '))));
    } else {
        QCOMPARE(errorLogs.size(), 1);
        const QString record = readTextFile(data + QLatin1Char('/') + errorLogs.first());
        QVERIFY2(record.contains(QStringLiteral("ERR NO(") + QString::number(error) + QStringLiteral(")")),
                 qPrintable(record));
        QVERIFY(record.contains(QStringLiteral("ERR LOCATION : update / ")));
    }
    // The logs are their owner's alone, as the terminal's are.
    for (const QString& name : errorLogs + QStringList{QStringLiteral("update.log")}) {
        const QString path = data + QLatin1Char('/') + name;
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }
    // No package, partial or whole, stays in the download folder.
    QCOMPARE(QDir(data + QStringLiteral("/update")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A server that accepts the connection and then sends nothing ends in a failure once the
// transfer's time-out has passed, instead of an updater that waits for ever.
void TestUpdate::stalledTransferTimesOut()
{
    TransferLimits limits;
    limits.connectSeconds = 2;
    limits.lowSpeedSeconds = 1;
    limits.transferSeconds = 2;
    QByteArray body;
    QString error;
    QVERIFY(!PackageUpdate::FetchText(m_http.url(QStringLiteral("/stall")), limits, &body, &error));
    QVERIFY2(error.contains(QStringLiteral("timed out"), Qt::CaseInsensitive)
                 || error.contains(QStringLiteral("too slow"), Qt::CaseInsensitive),
             qPrintable(error));

    // The same for a file: nothing is left behind.
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("p.deb"));
    QCOMPARE(PackageUpdate::FetchFile(m_http.url(QStringLiteral("/stall")), limits, path, QByteArray(64, 'a'), &error),
             PackageUpdate::FileResult::TransferFailed);
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestUpdate::installHelper_data()
{
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<bool>("installs");
    QTest::newRow("package from the update folder") << "good" << true;
    QTest::newRow("outside the update folder") << "outside" << false;
    QTest::newRow("climbs out of the folder") << "dotdot" << false;
    QTest::newRow("not a rovez-talo file name") << "name" << false;
    QTest::newRow("symbolic link") << "link" << false;
    QTest::newRow("no checksum beside it") << "nosum" << false;
    QTest::newRow("checksum does not match") << "badsum" << false;
    QTest::newRow("another package inside") << "other" << false;
    QTest::newRow("two arguments") << "two" << false;
}

// The one command the terminal's user may run as root takes nothing but a checked
// rovez-talo package from the fixed folder.
void TestUpdate::installHelper()
{
    QFETCH(QString, caseName);
    QFETCH(bool, installs);

    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("update"));
    const QString name = QStringLiteral("rovez-talo_2.0_all.deb");
    QString package = folder + QLatin1Char('/') + name;
    QByteArray bytes = caseName == QLatin1String("other") ? m_otherPackage : m_package20;
    QByteArray sum = sha256Hex(bytes) + "  " + name.toUtf8() + '\n';
    if (caseName == QLatin1String("badsum"))
        sum = sha256Hex("changed after the check") + "  " + name.toUtf8() + '\n';
    QStringList args{package};

    if (caseName == QLatin1String("outside")) {
        package = tmp.filePath(QStringLiteral("elsewhere/")) + name;
        args = {package};
    } else if (caseName == QLatin1String("dotdot")) {
        QVERIFY(writeFile(tmp.filePath(QStringLiteral("elsewhere/")) + name, bytes));
        args = {folder + QStringLiteral("/../elsewhere/") + name};
    } else if (caseName == QLatin1String("name")) {
        package = folder + QStringLiteral("/other_2.0_all.deb");
        args = {package};
    } else if (caseName == QLatin1String("two")) {
        args = {package, package};
    }
    if (caseName == QLatin1String("link")) {
        QVERIFY(writeFile(tmp.filePath(QStringLiteral("real.deb")), bytes));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(tmp.filePath(QStringLiteral("real.deb")), package));
    } else {
        QVERIFY(writeFile(package, bytes));
    }
    if (caseName != QLatin1String("nosum"))
        QVERIFY(writeFile(package + QStringLiteral(".sha256"), sum));

    const QString ran = tmp.filePath(QStringLiteral("ran.log"));
    const QString install = tmp.filePath(QStringLiteral("install.sh"));
    QVERIFY(writeFile(install, "#!/bin/sh\necho \"$@\" >> '" + ran.toUtf8() + "'\n", true));
    QProcessEnvironment env = loopbackOnly();
    env.insert(QStringLiteral("TALO_UPDATE_DIR"), folder);
    env.insert(QStringLiteral("TALO_STAGING_DIR"), tmp.filePath(QStringLiteral("staging")));
    env.insert(QStringLiteral("TALO_INSTALL_COMMAND"), install);
    QString output;
    const int code = run(kHelper, args, env, &output);
    QVERIFY2((code == 0) == installs, qPrintable(output));
    QCOMPARE(QFileInfo::exists(ran), installs);
    if (installs) {
        // The copy in the staging folder is what was installed, and it is gone afterwards.
        QCOMPARE(readTextFile(ran).trimmed(), tmp.filePath(QStringLiteral("staging/")) + name);
        QCOMPARE(QDir(tmp.filePath(QStringLiteral("staging"))).entryList(QDir::Files), QStringList());
    }
}

void TestUpdate::kiosk_data()
{
    // The terminal stand-in counts its starts in $RUNS; the table gives what it does on
    // its n-th start.
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("starts");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("quit ends the session") << QByteArray("exit 0\n") << 1 << 0;
    QTest::newRow("errors start it again") << QByteArray("[ \"$n\" -lt 3 ] && exit 1\nexit 0\n") << 3 << 0;
    QTest::newRow("a crash starts it again") << QByteArray("[ \"$n\" -eq 1 ] && kill -SEGV $$\nexit 0\n") << 2 << 0;
    // The hand-over: the terminal ends with 0 at once while the updater it started goes
    // on and starts a terminal that fails; the session waits for them and starts again.
    QTest::newRow("hand-over to the updater")
        << QByteArray("if [ \"$n\" -eq 1 ]; then\n"
                      "  setsid sh -c 'sleep 1; echo updater >> \"$RUNS\"; exit 1' &\n"
                      "fi\nexit 0\n")
        << 2 << 0;
}

void TestUpdate::kiosk()
{
    QFETCH(QByteArray, script);
    QFETCH(int, starts);
    QFETCH(int, exitCode);
    QTemporaryDir tmp;
    const QString runs = tmp.filePath(QStringLiteral("runs"));
    const QString terminal = tmp.filePath(QStringLiteral("terminal.sh"));
    QVERIFY(writeFile(terminal, "#!/bin/sh\necho start >> \"$RUNS\"\nn=$(grep -c start \"$RUNS\")\n" + script, true));
    QProcessEnvironment env = loopbackOnly();
    env.insert(QStringLiteral("RUNS"), runs);
    QString output;
    QCOMPARE(run(kBinaryDir + QStringLiteral("/talo-kiosk"), {QStringLiteral("--restart-delay"), QStringLiteral("0"), terminal},
                 env, &output),
             exitCode);
    const QStringList lines = readTextFile(runs).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.count(QStringLiteral("start")), starts);
    if (lines.contains(QStringLiteral("updater")))  // the updater ended before the next start
        QCOMPARE(lines, (QStringList{QStringLiteral("start"), QStringLiteral("updater"), QStringLiteral("start")}));
}

QTEST_GUILESS_MAIN(TestUpdate)
#include "tst_update.moc"

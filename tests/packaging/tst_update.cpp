#include "core/AppPaths.h"
#include "net/LoopbackHttp.h"
#include "net/PackageUpdate.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <mutex>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Folder of the built programs (`update`, `talo-kiosk`), fixed at compile time.
const QString kBinaryDir = QStringLiteral(ROVEZ_BINARY_DIR);

// Creates the parent folders, truncates the file and fails when it cannot be opened or fewer bytes
// were written; the execute bits are added only after the file is closed.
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

// Returns an empty array both for an empty file and for one that cannot be read.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a program with stderr merged into stdout and returns its exit code; after 60 s it is
// killed, and both a kill and a crash return -1, so -1 never stands for a real exit code.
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
QByteArray makePackage(const QString& dir, const QString& package, const QString& version,
                       const QString& architecture = QStringLiteral("all"))
{
    // The tree folder's name joins package, version and architecture, so every package in
    // initTestCase gets its own tree.
    const QString tree = dir + QStringLiteral("/tree-") + package + version + architecture;
    writeFile(tree + QStringLiteral("/DEBIAN/control"),
              "Package: " + package.toUtf8() + "\nVersion: " + version.toUtf8() + "\nArchitecture: "
                  + architecture.toUtf8() + "\nMaintainer: Test <test@example.org>\nDescription: test package\n");
    // The version file goes where the program folder will be once unpacked, with a CRLF line end.
    writeFile(tree + QStringLiteral("/opt/rovez-talo/TALO_pnversion.txt"), version.toUtf8() + "\r\n");
    const QString deb = tree + QStringLiteral(".deb");
    // Files in the archive are owned by root and left uncompressed; an empty result tells the
    // caller the build failed.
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
    env.remove(QStringLiteral("ROVEZ_UPDATE_TERMINAL"));
    return env;
}

// A throwaway signing key in its own GnuPG home, made for this run only.
struct TestKey {
    QString home;
    // GnuPG wants its home readable by its owner only; an empty passphrase with loopback pinentry
    // lets the key be made without a prompt, as an ed25519 signing key that never expires.
    bool make(const QString& folder, const QString& name)
    {
        home = folder;
        QDir().mkpath(home);
        QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return gpg({QStringLiteral("--pinentry-mode"), QStringLiteral("loopback"), QStringLiteral("--passphrase"),
                    QString(), QStringLiteral("--quick-gen-key"), name, QStringLiteral("ed25519"),
                    QStringLiteral("sign"), QStringLiteral("never")})
            == 0;
    }
    // Signs `bytes` with a detached signature through the fixed file names `to-sign` and
    // `to-sign.sig` in `dir`, so calls in one folder replace each other; an empty result means
    // signing failed.
    QByteArray sign(const QString& dir, const QByteArray& bytes) const
    {
        const QString data = dir + QStringLiteral("/to-sign");
        writeFile(data, bytes);
        QFile::remove(data + QStringLiteral(".sig"));
        if (gpg({QStringLiteral("--detach-sign"), QStringLiteral("--output"), data + QStringLiteral(".sig"), data}) != 0)
            return {};
        return readFile(data + QStringLiteral(".sig"));
    }
    // Exports the public key into the keyring file that panels receive.
    bool exportTo(const QString& keyring) const
    {
        return gpg({QStringLiteral("--export"), QStringLiteral("--output"), keyring}) == 0;
    }
    // Runs gpg with this key's home; --batch and --yes keep it from asking anything and let it
    // overwrite outputs.
    int gpg(const QStringList& args) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GNUPGHOME"), home);
        return run(QStringLiteral("gpg"), QStringList{QStringLiteral("--batch"), QStringLiteral("--yes")} + args, env);
    }
};

// The account the terminal runs as, for running programs as it with setpriv: the system's
// "talo" when there is one, else a user id nobody has.
struct TerminalUser {
    uint uid = 0;
    uint gid = 0;
    // setpriv arguments that set real and effective user and group and drop supplementary groups;
    // `--` ends setpriv's options before the program to run.
    QStringList prefix() const
    {
        return {QStringLiteral("--reuid=") + QString::number(uid), QStringLiteral("--regid=") + QString::number(gid),
                QStringLiteral("--clear-groups"), QStringLiteral("--")};
    }
    // The third and fourth fields of a passwd line are the user and group ids, so a line
    // "talo:x:1001:1001:..." gives 1001 and 1001; without such a user the ids stay 64999.
    static TerminalUser find()
    {
        TerminalUser user{64999, 64999};
        QString entry;
        if (run(QStringLiteral("getent"), {QStringLiteral("passwd"), QStringLiteral("talo")}, QProcessEnvironment::systemEnvironment(),
                &entry)
            == 0) {
            const QStringList fields = entry.trimmed().split(QLatin1Char(':'));
            user = {fields.value(2).toUInt(), fields.value(3).toUInt()};
        }
        return user;
    }
};

} // namespace

// Root's update service run as the real program against an update server on loopback, with
// keys made for the test and real packages; the terminal's hand-over; the attempts of the
// terminal's user on root's files; the kiosk supervisor; the pure pieces of the update.
class TestUpdate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void packageFileName_data();
    void packageFileName();
    void decide_data();
    void decide();
    void defaultDataDir_data();
    void defaultDataDir();

    void service_data();
    void service();
    void stalledTransferTimesOut();
    void handOver_data();
    void handOver();
    void terminalUserCannotReachRoot();

    void kiosk_data();
    void kiosk();
    void kioskStopReachesEverything();

private:
    // One server state: the version file's text, the package name in the package file, the package
    // bytes served under that name, and its signature.
    struct Served {
        QByteArray version;
        QByteArray name;
        QByteArray package;
        QByteArray signature;  // empty: none on the server
    };
    // Replaces the server's answers under the mutex, since the server thread reads them.
    void serve(const Served& served);
    // A scratch panel PC: program folder with version `installed`, data folder, root's
    // folders, the keyring; the service's command line for it.
    struct Panel {
        QString root, program, data, etc, cache, state, log, installLog, restartLog;
        QStringList serviceArgs;
    };
    Panel makePanel(const QString& dir, const QString& installed, bool installSucceeds = true);
    // Runs the service with the panel's arguments; a non-empty `asUser` is a setpriv prefix to run
    // it as another user.
    int runService(const Panel& panel, QString* output, const QStringList& asUser = {});

    QTemporaryDir m_tmp;
    LoopbackHttp m_http;
    // Guards `m_served`, which the test thread writes and the server thread reads.
    std::mutex m_mutex;
    Served m_served;
    // Its public key is the only one in the panels' keyring.
    TestKey m_release;
    // Never exported, so its signatures must be refused.
    TestKey m_intruder;
    QString m_keyring;
    // Package bytes keyed "<package> <version> <architecture>", as the `package` column of
    // service_data spells them.
    QHash<QString, QByteArray> m_packages;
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
    // Others (the terminal's user) pass through the scratch folders as on a panel PC.
    QFile::setPermissions(m_tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                            | QFileDevice::ExeGroup);
    QVERIFY(m_release.make(m_tmp.filePath(QStringLiteral("release-key")), QStringLiteral("Release <release@example.org>")));
    QVERIFY(m_intruder.make(m_tmp.filePath(QStringLiteral("other-key")), QStringLiteral("Other <other@example.org>")));
    m_keyring = m_tmp.filePath(QStringLiteral("update-keyring.gpg"));
    QVERIFY(m_release.exportTo(m_keyring));
    // Versions 2.0, 1.5 and 1.2 for the ordering cases, an arm64 build for the architecture check
    // and another package's build for the name check.
    const QList<QStringList> packages = {{"rovez-talo", "2.0", "all"}, {"rovez-talo", "1.5", "all"},
                                         {"rovez-talo", "1.2", "all"}, {"rovez-talo", "2.0", "arm64"},
                                         {"something-else", "2.0", "all"}};
    for (const QStringList& p : packages) {
        const QByteArray bytes = makePackage(m_tmp.path(), p[0], p[1], p[2]);
        QVERIFY(!bytes.isEmpty());
        m_packages.insert(p.join(QLatin1Char(' ')), bytes);
    }

    // One handler for every GET: the version file, the package name file, the served package and
    // its signature, and 404 for anything else.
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
        // The package is served under the name the server announces, and its signature under that
        // name plus ".sig" only when one is set; otherwise that request gets 404.
        const std::string file = "/TALO/" + m_served.name.toStdString();
        if (req.path == "/TALO/TALO_pnversion.txt")
            res.set_content(m_served.version.toStdString(), "text/plain");
        else if (req.path == "/TALO/TALO_package.txt")
            res.set_content(m_served.name.toStdString() + "\r\n", "text/plain");
        else if (req.path == file)
            res.set_content(m_served.package.toStdString(), "application/vnd.debian.binary-package");
        else if (req.path == file + ".sig" && !m_served.signature.isEmpty())
            res.set_content(m_served.signature.toStdString(), "application/pgp-signature");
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

// The program folder lies inside the scratch root, so unpacking a package into that root replaces
// its version file just as an installation would.
TestUpdate::Panel TestUpdate::makePanel(const QString& dir, const QString& installed, bool installSucceeds)
{
    Panel p;
    p.root = dir + QStringLiteral("/root");
    p.program = p.root + QStringLiteral("/opt/rovez-talo");
    p.data = dir + QStringLiteral("/data");
    p.etc = dir + QStringLiteral("/etc");
    p.cache = dir + QStringLiteral("/cache");
    p.state = dir + QStringLiteral("/run");
    p.log = dir + QStringLiteral("/update.log");
    p.installLog = dir + QStringLiteral("/install.log");
    p.restartLog = dir + QStringLiteral("/restart.log");
    QDir().mkpath(p.data);
    writeFile(p.program + QStringLiteral("/TALO_pnversion.txt"), installed.toUtf8() + "\r\n");
    QDir().mkpath(p.etc);
    // The keyring holds the release key alone.
    QFile::copy(m_keyring, p.etc + QStringLiteral("/update-keyring.gpg"));
    // apt-get's stand-in: the package unpacked into the scratch root, or a failure.
    const QString install = dir + QStringLiteral("/install.sh");
    writeFile(install,
              "#!/bin/sh\necho \"$@\" >> '" + p.installLog.toUtf8() + "'\n"
                  + (installSucceeds ? "for last; do :; done\nexec dpkg-deb -x \"$last\" '" + p.root.toUtf8() + "'\n"
                                     : QByteArray("echo 'E: broken dependencies' >&2\nexit 100\n")),
              true);
    const QString restart = dir + QStringLiteral("/restart.sh");
    // Logs every restart, so tests can check that one happened.
    writeFile(restart, "#!/bin/sh\necho restarted >> '" + p.restartLog.toUtf8() + "'\n", true);
    // The architecture is fixed to amd64, so the arm64 package is another architecture for the
    // service.
    p.serviceArgs = {QStringLiteral("--service"), QStringLiteral("--update-server"), m_http.url(),
                     QStringLiteral("--program-dir"), p.program, QStringLiteral("--data-dir"), p.data,
                     QStringLiteral("--etc-dir"), p.etc, QStringLiteral("--cache-dir"), p.cache,
                     QStringLiteral("--state-dir"), p.state, QStringLiteral("--arch"), QStringLiteral("amd64"),
                     QStringLiteral("--install-command"), install, QStringLiteral("--restart-command"), restart,
                     QStringLiteral("--log"), p.log};
    return p;
}

int TestUpdate::runService(const Panel& panel, QString* output, const QStringList& asUser)
{
    // Direct runs use the test's own user, which is root in terminalUserCannotReachRoot.
    const QString update = kBinaryDir + QStringLiteral("/update");
    if (asUser.isEmpty())
        return run(update, panel.serviceArgs, loopbackOnly(), output);
    return run(QStringLiteral("setpriv"), asUser + QStringList{update} + panel.serviceArgs, loopbackOnly(), output);
}
// Only a bare file name of the package with a version and an architecture is accepted; paths,
// double dots, other packages, blanks and empty parts are not.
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

// `debianLower` says the offered version is older under Debian's ordering, and `allowed` says
// downgrades are permitted; an install that needs Debian's downgrade asks for allowDowngrades.
void TestUpdate::decide_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("debianLower");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("install");
    QTest::addColumn<bool>("allowDowngrades");
    QTest::newRow("newer") << "1.0.0" << "1.1" << false << false << true << false;
    QTest::newRow("nothing installed") << "" << "1.0" << false << false << true << false;
    QTest::newRow("same number") << "1.1.0" << "1.1.3" << false << false << false << false;
    QTest::newRow("older, not allowed") << "2.0" << "1.5" << true << false << false << false;
    QTest::newRow("older, allowed") << "2.0" << "1.5" << true << true << true << true;
    // 1.10 is 1.1 for the terminal: 1.2 is newer there, older for Debian.
    QTest::newRow("orders differ, not allowed") << "1.10" << "1.2" << true << false << false << false;
    QTest::newRow("orders differ, allowed") << "1.10" << "1.2" << true << true << true << true;
}

void TestUpdate::decide()
{
    QFETCH(QString, installed);
    QFETCH(QString, offered);
    QFETCH(bool, debianLower);
    QFETCH(bool, allowed);
    QFETCH(bool, install);
    QFETCH(bool, allowDowngrades);
    // A reason is given exactly when nothing is to be installed.
    const PackageUpdate::Decision d = PackageUpdate::Decide(installed, offered, debianLower, allowed);
    QCOMPARE(d.install, install);
    QCOMPARE(d.allowDowngrades, allowDowngrades);
    QCOMPARE(d.reason.isEmpty(), install);
}

// Only a program folder under /opt maps to the matching folder under /var/lib, a trailing slash
// included; any other program folder keeps its data beside it.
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

// One row per way the service installs or refuses; `error` is the refusal code written to the log,
// 0 when installed, and `versionAfter` is the version file after the run.
void TestUpdate::service_data()
{
    QTest::addColumn<QString>("serverVersion");  // "stall": answered after 4 s
    QTest::addColumn<QString>("name");           // as the server names the package
    QTest::addColumn<QString>("package");        // "<package> <version> <architecture>"
    QTest::addColumn<QString>("signature");      // good, none, other key, other file, changed
    QTest::addColumn<QString>("installed");
    QTest::addColumn<bool>("allowDowngrade");
    QTest::addColumn<int>("error");  // 0: installed
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("versionAfter");

    const QString name = QStringLiteral("rovez-talo_2.0_all.deb");
    const QString p20 = QStringLiteral("rovez-talo 2.0 all");
    QTest::newRow("newer version installed") << "2.0" << name << p20 << "good" << "1.0.0" << false << 0 << "" << "2.0";
    QTest::newRow("unsigned") << "2.0" << name << p20 << "none" << "1.0.0" << false << int(PackageUpdate::ErrSignature)
                              << "no signature" << "1.0.0";
    QTest::newRow("signed by another key") << "2.0" << name << p20 << "other key" << "1.0.0" << false
                                           << int(PackageUpdate::ErrSignature) << "signature not good" << "1.0.0";
    QTest::newRow("signature of another file") << "2.0" << name << p20 << "other file" << "1.0.0" << false
                                               << int(PackageUpdate::ErrSignature) << "BAD signature" << "1.0.0";
    QTest::newRow("file changed after signing") << "2.0" << name << p20 << "changed" << "1.0.0" << false
                                                << int(PackageUpdate::ErrSignature) << "BAD signature" << "1.0.0";
    QTest::newRow("another package") << "2.0" << name << "something-else 2.0 all" << "good" << "1.0.0" << false
                                     << int(PackageUpdate::ErrPackage) << "not the rovez-talo package" << "1.0.0";
    QTest::newRow("another architecture") << "2.0" << "rovez-talo_2.0_arm64.deb" << "rovez-talo 2.0 arm64" << "good"
                                          << "1.0.0" << false << int(PackageUpdate::ErrPackage)
                                          << "another architecture" << "1.0.0";
    QTest::newRow("file name of another version") << "2.0" << "rovez-talo_9.0_all.deb" << p20 << "good" << "1.0.0"
                                                  << false << int(PackageUpdate::ErrPackage)
                                                  << "file name does not match" << "1.0.0";
    QTest::newRow("name with a slash") << "2.0" << "../rovez-talo_2.0_all.deb" << p20 << "good" << "1.0.0" << false
                                       << int(PackageUpdate::ErrServerAnswer) << "not a package file name" << "1.0.0";
    QTest::newRow("name with dots") << "2.0" << "rovez-talo_2..0_all.deb" << p20 << "good" << "1.0.0" << false
                                    << int(PackageUpdate::ErrServerAnswer) << "not a package file name" << "1.0.0";
    // A version file of 70,000 characters ends as a server error.
    QTest::newRow("70,000-character version") << QStringLiteral("1.") + QString(70000, QLatin1Char('0')) << name << p20
                                              << "good" << "1.0.0" << false << int(PackageUpdate::ErrServer)
                                              << "응답이 너무 깁니다" << "1.0.0";
    QTest::newRow("older than announced") << "2.0" << "rovez-talo_1.5_all.deb" << "rovez-talo 1.5 all" << "good"
                                          << "1.0.0" << false << int(PackageUpdate::ErrPackage)
                                          << "older than the announced" << "1.0.0";
    QTest::newRow("downgrade without permission") << "1.5" << "rovez-talo_1.5_all.deb" << "rovez-talo 1.5 all" << "good"
                                                  << "2.0" << false << int(PackageUpdate::ErrPackage)
                                                  << "AllowDowngrade is off" << "2.0";
    QTest::newRow("downgrade allowed") << "1.5" << "rovez-talo_1.5_all.deb" << "rovez-talo 1.5 all" << "good" << "2.0"
                                       << true << 0 << "" << "1.5";
    QTest::newRow("newer for the terminal, older for Debian") << "1.2" << "rovez-talo_1.2_all.deb"
                                                              << "rovez-talo 1.2 all" << "good" << "1.10" << false
                                                              << int(PackageUpdate::ErrPackage)
                                                              << "older for Debian" << "1.10";
    QTest::newRow("same version") << "2.0" << name << p20 << "good" << "2.0" << false << int(PackageUpdate::ErrPackage)
                                  << "not newer" << "2.0";
    QTest::newRow("apt-get fails") << "2.0" << name << p20 << "good" << "1.0.0" << false << int(PackageUpdate::ErrInstall)
                                   << "broken dependencies" << "1.0.0";
    // The version answer comes after 4 s; the terminal's conf.ini allows 2.
    QTest::newRow("stalling server, time limits from conf.ini") << "stall" << name << p20 << "good" << "1.0.0" << false
                                                                << int(PackageUpdate::ErrServer) << "version file"
                                                                << "1.0.0";
}

// Signs or spoils the package as the row says, serves it, writes the request and any settings into
// a fresh panel, plants a dangling link under the package's name in the download folder, runs the
// service and checks the exit code, version file, log, refused marker, restart, install log and
// leftovers.
void TestUpdate::service()
{
    QFETCH(QString, serverVersion);
    QFETCH(QString, name);
    QFETCH(QString, package);
    QFETCH(QString, signature);
    QFETCH(QString, installed);
    QFETCH(bool, allowDowngrade);
    QFETCH(int, error);
    QFETCH(QString, reason);
    QFETCH(QString, versionAfter);

    QTemporaryDir tmp;
    const QByteArray bytes = m_packages.value(package);
    QByteArray served = bytes;
    QByteArray sig;
    if (signature == QLatin1String("good") || signature == QLatin1String("changed"))
        sig = m_release.sign(tmp.path(), bytes);
    else if (signature == QLatin1String("other key"))
        sig = m_intruder.sign(tmp.path(), bytes);
    else if (signature == QLatin1String("other file"))
        sig = m_release.sign(tmp.path(), m_packages.value(QStringLiteral("rovez-talo 1.5 all")));
    // The last byte is changed after signing by flipping its lowest bit, so the signature no
    // longer matches the bytes.
    if (signature == QLatin1String("changed"))
        served[served.size() - 1] = char(served.at(served.size() - 1) ^ 1);
    // Only "none" may leave the signature empty; any other empty one means gpg failed.
    QVERIFY(signature == QLatin1String("none") || !sig.isEmpty());
    // "stall" is served as it stands so the handler's comparison matches; every other version gets
    // a CRLF line end.
    serve({serverVersion == QLatin1String("stall") ? QByteArray("stall") : serverVersion.toUtf8() + "\r\n", name.toUtf8(),
           served, sig});

    const Panel panel = makePanel(tmp.path(), installed, !reason.contains(QStringLiteral("broken")));
    // The service acts on a request for 2.0 left in the data folder.
    QVERIFY(writeFile(panel.data + QLatin1Char('/') + PackageUpdate::RequestFileName(), "2.0\n"));
    if (allowDowngrade)
        QVERIFY(writeFile(panel.etc + QStringLiteral("/update.conf"), "[UPDATE]\nAllowDowngrade=yes\n"));
    // Limits of 2 s against a version answer that takes 4 s.
    if (serverVersion == QLatin1String("stall"))
        QVERIFY(writeFile(panel.data + QStringLiteral("/conf.ini"),
                          "[NET_SETTING]\r\nConnectTimeout=2\r\nTransferTimeout=2\r\nLowSpeedTime=1\r\n"));
    // A dangling link left in the download folder under the package's name is never written through.
    const QString target = tmp.filePath(QStringLiteral("through-the-link"));
    QVERIFY(QDir().mkpath(panel.cache));
    // The download folder is readable by root only.
    QFile::setPermissions(panel.cache, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(QFile::link(target, panel.cache + QStringLiteral("/rovez-talo_2.0_all.deb")));

    QString output;
    const int code = runService(panel, &output);
    const QString log = readTextFile(panel.log);
    // Any refusal exits with 1, an installation with 0.
    QVERIFY2(code == (error == 0 ? 0 : 1), qPrintable(output));
    QCOMPARE(readTextFile(panel.program + QStringLiteral("/TALO_pnversion.txt")).trimmed(), versionAfter);
    if (error != 0) {
        QVERIFY2(log.contains(QStringLiteral("refused (") + QString::number(error) + QStringLiteral("): ")), qPrintable(log));
        QVERIFY2(log.contains(reason), qPrintable(log));
    }
    // While refused, the kiosk session starts the installed version with --no-update.
    QCOMPARE(QFileInfo::exists(panel.state + QStringLiteral("/refused")), error != 0);
    // The terminal is restarted whether the update was installed or refused.
    QCOMPARE(readTextFile(panel.restartLog).trimmed(), QStringLiteral("restarted"));
    // Only an install or a failed install reaches the install command, and its arguments carry
    // --allow-downgrades exactly when the panel allows downgrades.
    const bool reachedInstall = error == 0 || error == PackageUpdate::ErrInstall;
    QCOMPARE(QFileInfo::exists(panel.installLog), reachedInstall);
    if (reachedInstall)
        QCOMPARE(readTextFile(panel.installLog).contains(QStringLiteral("--allow-downgrades")), allowDowngrade);
    // The request is taken; nothing is left in root's folder, nothing written through the link.
    QVERIFY(!QFileInfo::exists(panel.data + QLatin1Char('/') + PackageUpdate::RequestFileName()));
    // QDir::System makes broken links show in the listing, so the planted link must also be gone.
    QCOMPARE(QDir(panel.cache).entryList({QStringLiteral("rovez-talo_*")}, QDir::Files | QDir::System), QStringList());
    QVERIFY(!QFileInfo::exists(target));
}

// A server that accepts the connection and then sends nothing ends in a failure once the
// transfer's time-out has passed, instead of an updater that waits for ever.
void TestUpdate::stalledTransferTimesOut()
{
    // Every limit is shorter than the handler's 4-second stall.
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

    // The same for a package.
    QTemporaryFile file;
    QVERIFY(file.open());
    // The package fetch writes into an open descriptor, here a temporary file, and must fail on
    // the same stall.
    QVERIFY(!PackageUpdate::FetchToDescriptor(m_http.url(QStringLiteral("/stall")), limits, file.handle(), &error));
}

// A null version means no server at all; the error page is a server that answers, just not with a
// version.
void TestUpdate::handOver_data()
{
    QTest::addColumn<QString>("serverVersion");  // null: no server
    QTest::addColumn<bool>("requested");
    QTest::newRow("newer version requested") << "2.0" << true;
    QTest::newRow("server down") << QString() << false;
    QTest::newRow("error page instead of a version") << "<html>503</html>" << false;
}

// The terminal's side, as its own user does it: the version wanted into the request file
// (replacing a link left there, never following it), or, when nothing could be requested,
// the terminal started again with --no-update and the reason in the error log.
void TestUpdate::handOver()
{
    QFETCH(QString, serverVersion);
    QFETCH(bool, requested);
    // Only the version and the package name are served; the hand-over fetches no package.
    serve({serverVersion.toUtf8() + "\r\n", "rovez-talo_2.0_all.deb", {}, {}});

    QTemporaryDir tmp;
    const QString data = tmp.filePath(QStringLiteral("data"));
    const QString request = data + QLatin1Char('/') + PackageUpdate::RequestFileName();
    const QString target = tmp.filePath(QStringLiteral("through-the-link"));
    QVERIFY(QDir().mkpath(data));
    // The request path starts as a dangling link to `target`.
    QVERIFY(QFile::link(target, request));
    const QString started = tmp.filePath(QStringLiteral("terminal.log"));
    const QString terminal = tmp.filePath(QStringLiteral("rovez_talo"));
    QVERIFY(writeFile(terminal, "#!/bin/sh\necho \"$*\" >> '" + started.toUtf8() + "'\n", true));
    QProcessEnvironment env = loopbackOnly();
    env.insert(QStringLiteral("ROVEZ_UPDATE_TERMINAL"), terminal);
    // With no server, a port where nothing listens.
    const QString server = serverVersion.isNull()
                             ? QStringLiteral("http://127.0.0.1:") + QString::number(LoopbackHttp::closedPort())
                             : m_http.url();
    const QStringList terminalArgs{QStringLiteral("--data-dir"), data, QStringLiteral("--update-server"), server,
                                   QStringLiteral("--windowed")};
    QString output;
    // The program exits 0 when it wrote a request and 1 when it could not.
    QCOMPARE(run(kBinaryDir + QStringLiteral("/update"), terminalArgs, env, &output), requested ? 0 : 1);

    QVERIFY(!QFileInfo::exists(target));
    // A request replaces the link with a regular file; without one the link stays, and `target` is
    // never created.
    QCOMPARE(QFileInfo(request).isSymLink(), !requested);
    const QStringList errorLogs = QDir(data).entryList({QStringLiteral("*.err")}, QDir::Files);
    if (requested) {
        QCOMPARE(readTextFile(request).trimmed(), serverVersion);
        // The written request is not readable by group or others.
        QCOMPARE(QFile::permissions(request) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        QVERIFY(errorLogs.isEmpty());
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(started));  // the session ends; root's service restarts it
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(started).size() > 0, 10000);
        QCOMPARE(readTextFile(started).trimmed(), (terminalArgs + QStringList{QStringLiteral("--no-update")}).join(QLatin1Char(' ')));
        QCOMPARE(errorLogs.size(), 1);
        QVERIFY(readTextFile(data + QLatin1Char('/') + errorLogs.first()).contains(QStringLiteral("ERR LOCATION : update / ")));
    }
}

// The terminal's user (setpriv) tries what once made it root: root's service does not read
// through its links or install what it placed, it cannot run the service with root's
// folders itself, and a dangling link it leaves is never written through. Root's files stay
// as they were.
void TestUpdate::terminalUserCannotReachRoot()
{
    // Needs root for chown and setpriv.
    if (::geteuid() != 0)
        QSKIP("needs root: runs programs as the terminal's user with setpriv");
    const TerminalUser talo = TerminalUser::find();
    QTemporaryDir tmp;
    // The scratch folder gets the shared folder's permissions, so the terminal's user can pass
    // through it.
    QFile::setPermissions(tmp.path(), QFile::permissions(m_tmp.path()));
    // Root's file that the links point at, and a name root's programs must never create.
    const QString secret = tmp.filePath(QStringLiteral("shadow"));
    QVERIFY(writeFile(secret, "root:secret\n"));
    QFile::setPermissions(secret, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString never = tmp.filePath(QStringLiteral("created-by-root"));
    // Checks, without following links, that the secret file is still root's with mode 0600 and its
    // contents, and that `never` was not created.
    const auto untouched = [&] {
        struct stat st {};
        return ::lstat(QFile::encodeName(secret).constData(), &st) == 0 && st.st_uid == 0 && (st.st_mode & 0777) == 0600
            && readFile(secret) == "root:secret\n" && !QFileInfo::exists(never);
    };

    const Panel panel = makePanel(tmp.path(), QStringLiteral("1.0.0"));
    // The data folder belongs to the terminal's user, as on a panel PC.
    QVERIFY(::chown(QFile::encodeName(panel.data).constData(), talo.uid, talo.gid) == 0);
    const QStringList asTalo = talo.prefix();
    const auto asUser = [&](const QString& script) {
        QString output;
        const int code = run(QStringLiteral("setpriv"), asTalo + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), script},
                             loopbackOnly(), &output);
        // Empty on success; otherwise the output and exit code, which QCOMPARE against an empty
        // string shows.
        return code == 0 ? QString() : output + QStringLiteral(" (exit ") + QString::number(code) + QLatin1Char(')');
    };

    // The request and conf.ini as links to root's file; an unsigned package with the
    // checksum file the old install step trusted, in the terminal's own folder.
    const QByteArray evil = m_packages.value(QStringLiteral("rovez-talo 2.0 all"));
    QVERIFY(writeFile(tmp.filePath(QStringLiteral("evil.deb")), evil));
    // As the terminal's user: links from update-request and conf.ini to the secret file, and an
    // unsigned copy of the 2.0 package with a sha256sum beside it in the data folder.
    const QString planted = QStringLiteral("cd '") + panel.data + QStringLiteral("' && ln -s '") + secret
                          + QStringLiteral("' update-request && ln -s '") + secret
                          + QStringLiteral("' conf.ini && mkdir update && cp '") + tmp.filePath(QStringLiteral("evil.deb"))
                          + QStringLiteral("' update/rovez-talo_2.0_all.deb && sha256sum update/rovez-talo_2.0_all.deb > update/rovez-talo_2.0_all.deb.sha256");
    QCOMPARE(asUser(planted), QString());
    // The server offers the same package without a signature.
    serve({"2.0\r\n", "rovez-talo_2.0_all.deb", evil, {}});
    QString output;
    // The service must refuse the linked request, never run the install command, and leave the
    // secret file as it was.
    QCOMPARE(runService(panel, &output), 1);
    QVERIFY2(readTextFile(panel.log).contains(QStringLiteral("update request refused: ")), qPrintable(readTextFile(panel.log)));
    QVERIFY(!QFileInfo::exists(panel.installLog));
    QVERIFY(untouched());

    // Run by the terminal's user, the service can use neither root's download folder nor
    // install anything (its install step would run as that user anyway).
    QVERIFY(QDir().mkpath(panel.cache));
    QFile::setPermissions(panel.cache, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // This time the package is properly signed, so only the user the service runs as can stop it.
    serve({"2.0\r\n", "rovez-talo_2.0_all.deb", evil, m_release.sign(tmp.path(), evil)});
    QCOMPARE(runService(panel, &output, asTalo), 1);
    QVERIFY(!QFileInfo::exists(panel.installLog));
    QCOMPARE(readTextFile(panel.program + QStringLiteral("/TALO_pnversion.txt")).trimmed(), QStringLiteral("1.0.0"));

    // Dangling links the terminal's user leaves for the hand-over: replaced or refused.
    QCOMPARE(asUser(QStringLiteral("cd '") + panel.data + QStringLiteral("' && rm -f update-request && ln -s '") + never
                    + QStringLiteral("' update-request && ln -s '") + never + QStringLiteral("' update.log")),
             QString());
    QProcessEnvironment env = loopbackOnly();
    // HOME points at the data folder for the terminal user's run of the hand-over.
    env.insert(QStringLiteral("HOME"), panel.data);
    QCOMPARE(run(QStringLiteral("setpriv"),
                 asTalo + QStringList{kBinaryDir + QStringLiteral("/update"), QStringLiteral("--data-dir"), panel.data,
                                      QStringLiteral("--update-server"), m_http.url()},
                 env, &output),
             0);
    // The request becomes a regular file holding 2.0, and nothing is created through either link.
    QCOMPARE(readTextFile(panel.data + QStringLiteral("/update-request")).trimmed(), QStringLiteral("2.0"));
    QVERIFY(untouched());
}

void TestUpdate::kiosk_data()
{
    // The terminal stand-in counts its starts in $RUNS; the table gives what it does on
    // its n-th start.
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("starts");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("quit ends the session") << QByteArray("exit 0\n") << 1 << 0;
    // Starts 1 and 2 exit with 1 and start 3 exits with 0, so three starts.
    QTest::newRow("errors start it again") << QByteArray("[ \"$n\" -lt 3 ] && exit 1\nexit 0\n") << 3 << 0;
    // The first start kills itself with SIGSEGV; the second ends normally.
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
    // No delay between restarts, so the test runs quickly.
    QCOMPARE(run(kBinaryDir + QStringLiteral("/talo-kiosk"), {QStringLiteral("--restart-delay"), QStringLiteral("0"), terminal},
                 env, &output),
             exitCode);
    const QStringList lines = readTextFile(runs).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.count(QStringLiteral("start")), starts);
    if (lines.contains(QStringLiteral("updater")))  // the updater ended before the next start
        QCOMPARE(lines, (QStringList{QStringLiteral("start"), QStringLiteral("updater"), QStringLiteral("start")}));
}

// Stopping the session (systemctl stop sends SIGTERM) ends the terminal also when it runs
// in a session of its own, as one started after a failed hand-over does.
void TestUpdate::kioskStopReachesEverything()
{
    QTemporaryDir tmp;
    const QString pidFile = tmp.filePath(QStringLiteral("terminal.pid"));
    const QString terminal = tmp.filePath(QStringLiteral("terminal.sh"));
    QVERIFY(writeFile(terminal,
                      "#!/bin/sh\nsetsid sh -c 'echo $$ > \"$1\"; exec sleep 60' sh '" + pidFile.toUtf8() + "' &\nexit 0\n",
                      true));
    QProcess kiosk;
    kiosk.start(kBinaryDir + QStringLiteral("/talo-kiosk"), {QStringLiteral("--restart-delay"), QStringLiteral("0"), terminal});
    QVERIFY(kiosk.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pidFile).size() > 0, 10000);
    const pid_t detached = pid_t(readTextFile(pidFile).trimmed().toInt());
    // Signal 0 only checks that the process exists.
    QVERIFY(detached > 0 && ::kill(detached, 0) == 0);
    QTest::qWait(100);
    QVERIFY(kiosk.state() == QProcess::Running);  // it follows the detached terminal

    ::kill(pid_t(kiosk.processId()), SIGTERM);
    QVERIFY(kiosk.waitForFinished(10000));
    // The kiosk exits with 128 plus the signal number, 143 for SIGTERM.
    QCOMPARE(kiosk.exitCode(), 128 + SIGTERM);
    // The detached process no longer exists.
    QVERIFY(::kill(detached, 0) != 0);
}

QTEST_GUILESS_MAIN(TestUpdate)
#include "tst_update.moc"

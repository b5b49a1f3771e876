/*
 * Updates the installed program from an update server in two roles, chosen by RunUpdater from the
 * first argument. The hand-over runs as the terminal's user: it fetches the server's version text
 * and writes it into the request file in the data folder. The service runs as root: it takes that
 * request, fetches the version file, the package name, the detached signature and the package, and
 * checks the package with gpgv and dpkg-deb on the one descriptor it downloaded into. Only then
 * does it hand the package's path to the install command. Every transfer goes through get, which
 * applies the limits and a size cap and feeds the body to a sink. The service's result is kept as
 * a "refused" marker in the state folder before the restart command runs.
 */
#include "net/PackageUpdate.h"

#include "BuildConfig.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/PrivateFile.h"
#include "core/VersionCheck.h"
#include "db/Db.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PackageUpdate {

namespace {

// Appended to the server address by both the hand-over and the service. serverAddress strips
// trailing slashes, so this leading slash gives exactly one separator.
const QString kVersionPath = QStringLiteral("/TALO/TALO_pnversion.txt");
// The expected Package field of the download, and the prefix of the files removeLeftovers deletes.
// It must agree with the prefix in IsPackageFileName's pattern.
const QString kPackageName = QStringLiteral("rovez-talo");
// Root's settings of the package: the site file, the update keyring, update.conf.
const QString kEtcDir = QStringLiteral("/etc/rovez-talo");
// 2^30 bytes (1 GiB), given to libcurl in get as the largest body it may receive. A larger size
// ends the transfer with an error.
constexpr qint64 kMaxPackageBytes = qint64(1) << 30;
// Passed as maxBytes, so a 257-byte answer or request is refused rather than cut short.
constexpr qint64 kMaxShortText = 256;  // a version file, a package name, a request

using Sink = std::function<bool(const char* data, qint64 size)>;

// libcurl write callback; `user` is the Sink set as CURLOPT_WRITEDATA. Returning fewer bytes than
// were handed in makes libcurl abort the transfer with a write error. That is how a sink's refusal
// stops a download.
size_t writeToSink(char* data, size_t size, size_t count, void* user)
{
    const size_t bytes = size * count;
    return (*static_cast<Sink*>(user))(data, qint64(bytes)) ? bytes : 0;
}

// One GET with every limit set; the body goes to `sink`, which may refuse more.
bool get(const QString& url, const TransferLimits& limits, Sink sink, QString* error)
{
    // Each call uses a fresh easy handle, freed before the results are judged, so no option or
    // connection carries over between fetches.
    CURL* easy = curl_easy_init();
    if (!easy) {
        *error = QStringLiteral("HTTP 전송을 시작할 수 없습니다.");
        return false;
    }
    const QByteArray address = url.toUtf8();
    char curlError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy, CURLOPT_URL, address.constData());
    // Only HTTP and HTTPS are accepted as schemes, so any other scheme in a configured server
    // address is refused by libcurl.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    applyTransferLimits(easy, limits);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxPackageBytes));
    // With fail-on-error, a status of 400 or more makes curl_easy_perform fail instead of handing
    // an error page to the sink.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    // The buffer must outlive curl_easy_perform. It stays empty when libcurl gives no detail, and
    // then the generic text for the result code is used below.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeToSink);
    // The address of the by-value parameter stays valid for the whole perform call, which is all
    // writeToSink needs.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    const CURLcode result = curl_easy_perform(easy);
    long status = 0;
    // Read before the handle is freed; it stays 0 when no response arrived.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(easy);
    if (result != CURLE_OK) {
        *error = url + QStringLiteral(": ")
               + QString::fromUtf8(curlError[0] ? curlError : curl_easy_strerror(result));
        return false;
    }
    if (status != 200) {  // a redirect or an informational answer is not the file
        *error = url + QStringLiteral(": HTTP ") + QString::number(status);
        return false;
    }
    return true;
}

// Gives the text before the first newline, trimmed, so the CR of a CRLF file goes too. Empty input
// gives an empty string, which IsVersionText refuses.
QString firstLine(const QByteArray& text)
{
    return QString::fromUtf8(text).section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Takes the outcome by value, so fields already set, such as the server version and package name,
// stay in the returned record beside the error number and reason.
Outcome fail(Outcome outcome, int number, const QString& reason)
{
    outcome.errorNumber = number;
    outcome.reason = reason;
    return outcome;
}

// The update server: the command line's, else the site file's, else the built-in one.
QString serverAddress(const QStringList& arguments, const QString& siteFile)
{
    QString server = OptionValue(arguments, QStringLiteral("--update-server"));
    // The site file is read only when no command-line value was given and the path is a regular
    // file.
    if (server.isEmpty() && QFileInfo(siteFile).isFile())
        server = Profile::readString(QStringLiteral("SITE"), QStringLiteral("UpdateServer"), QString(), siteFile);
    if (server.isEmpty())
        server = QStringLiteral(ROVEZ_UPDATE_SERVER);
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return server;
}

// A file in a folder the terminal's user can write, read by root: never through a link,
// only a plain file (a FIFO would hold the service), at most maxBytes.
enum class Read { Ok, Missing, Refused };
Read readUntrusted(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* error)
{
    // O_NOFOLLOW makes open fail with ELOOP on a final symbolic link. O_NONBLOCK keeps open from
    // waiting on a FIFO with no writer, which the fstat test below then refuses.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is not an error. Missing leaves `error` untouched, which lets callers
        // tell "nothing there" from a refusal.
        if (errno == ENOENT)
            return Read::Missing;
        *error = path + QStringLiteral(": ") + (errno == ELOOP ? QStringLiteral("symbolic link") : errnoText());
        return Read::Refused;
    }
    struct stat st {};
    Read result = Read::Ok;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = path + QStringLiteral(": not a plain file");
        result = Read::Refused;
    } else {
        // Room for one byte more than allowed, so reading maxBytes+1 bytes proves the file is too
        // long without reading all of it. E.g. with maxBytes 256, a 300-byte file stops at 257 and
        // is refused.
        bytes->resize(maxBytes + 1);
        qint64 total = 0;
        // Ends at end of file (read returns 0), once more than maxBytes are in, or on a read
        // error. EINTR just retries.
        for (ssize_t n; total <= maxBytes && (n = ::read(fd, bytes->data() + total, size_t(maxBytes + 1 - total))) != 0;) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                *error = path + QStringLiteral(": ") + errnoText();
                result = Read::Refused;
                break;
            }
            total += n;
        }
        // Shrinks to what was actually read, so on Ok `bytes` holds exactly the file's contents.
        bytes->resize(total);
        if (result == Read::Ok && total > maxBytes) {
            *error = path + QStringLiteral(": longer than ") + QString::number(maxBytes) + QStringLiteral(" bytes");
            result = Read::Refused;
        }
    }
    ::close(fd);
    return result;
}

// The download folder must be root's alone (created so when missing): what is checked
// there and then installed cannot be changed by anybody else in between.
bool privateFolder(const QString& path, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    // Created with mode 0700, less any umask bits. An entry that already exists is accepted here
    // and judged by the lstat test instead.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        *error = path + QStringLiteral(": ") + errnoText();
        return false;
    }
    struct stat st {};
    // lstat, not stat: a link at the path is refused even when it points at a proper folder. The
    // folder must belong to the effective user and grant nothing to group or others.
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()
        || (st.st_mode & 077) != 0) {
        *error = path + QStringLiteral(": not a folder of this user alone (mode 0700)");
        return false;
    }
    return true;
}

// Deletes every file in the folder whose name starts with the package name and an underscore,
// hidden and system entries included. This covers the package and its .sig but not the gnupg
// folder or the conf.ini copy. It runs at the start of RunService and through its scope guard.
void removeLeftovers(const QString& folder)
{
    QDir dir(folder);
    for (const QString& name : dir.entryList({kPackageName + QStringLiteral("_*")}, QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);  // unlink: a link left there goes, its target stays
}

// Result of runTool. When `ran` is false the program did not start, timed out or was ended by a
// signal, so exitCode is not meaningful.
struct ToolResult {
    bool ran = false;  // started and ended by itself within the time
    int exitCode = -1;
    QByteArray output;  // standard output
    QByteArray errors;  // standard error
};

// Runs a program with `inputFd` (from its start) as standard input, or /dev/null.
ToolResult runTool(const QStringList& command, int inputFd, int timeoutSeconds)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fixed locale keeps tool messages and gpgv's status lines in one form for the matching and
    // logging done by the callers.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Keeps dpkg and apt from asking questions that nobody can answer.
    env.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
    process.setProcessEnvironment(env);
    // The descriptor is rewound before each tool because its offset is shared with the child: the
    // download and each earlier tool leave it at the end. dup2 gives the child a standard input
    // without close-on-exec, while the original, opened O_CLOEXEC, closes at exec.
    if (inputFd >= 0) {
        ::lseek(inputFd, 0, SEEK_SET);
        // The open file itself, never its name: what was checked is what the tool reads.
        process.setChildProcessModifier([inputFd] { ::dup2(inputFd, STDIN_FILENO); });
    } else {
        // Without an input descriptor the child reads /dev/null and cannot block waiting for
        // input.
        process.setStandardInputFile(QProcess::nullDevice());
    }
    ToolResult result;
    // The first entry is the program and the rest are its arguments. An empty command gives an
    // empty program name, which fails to start and is caught by waitForStarted.
    process.start(command.value(0), command.mid(1));
    // Up to 30 s to start. On failure, `errors` carries Qt's reason and `ran` stays false.
    if (!process.waitForStarted(30000)) {
        result.errors = process.errorString().toLocal8Bit();
        return result;
    }
    // On time-out the process is killed and waited on for up to 5 s; whatever it printed is
    // dropped.
    if (!process.waitForFinished(timeoutSeconds * 1000)) {
        process.kill();
        process.waitForFinished(5000);
        result.errors = "timed out after " + QByteArray::number(timeoutSeconds) + " s";
        return result;
    }
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    // A crash counts as not ran, even though an exit code is stored.
    result.ran = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    return result;
}

// The last line of the trimmed output, at most 300 characters, for one-line reasons and log
// entries. Empty output gives an empty string.
QString lastLine(const QByteArray& text)
{
    return QString::fromLocal8Bit(text).trimmed().section(QLatin1Char('\n'), -1).left(300);
}

// [NET_SETTING] of the terminal's conf.ini, read without following a link, through a copy
// in root's folder; limits kept within sane bounds (0 would mean "no limit" to libcurl).
TransferLimits limitsFromConf(const QString& confFile, const QString& privateDir, TransferLimits limits, const Log& log)
{
    QByteArray bytes;
    QString error;
    // conf.ini is capped at 1 MiB. Only a read that returns Ok can replace the incoming limits. A
    // missing file keeps them silently; a refused one is logged.
    if (readUntrusted(confFile, 1 << 20, &bytes, &error) == Read::Ok) {
        const QString copy = QDir(privateDir).filePath(QStringLiteral("conf.ini"));
        if (PrivateFile::replace(copy, bytes)) {
            // The settings are read from the private copy rather than from confFile, and the copy
            // is removed afterwards. If the copy cannot be written, the incoming limits stay.
            ReadConfig(copy);
            limits = TransferLimits::configured();
            QFile::remove(copy);
        }
    } else if (!error.isEmpty()) {
        log(QStringLiteral("conf.ini not read, default time limits: ") + error);
    }
    // The clamps apply on every path, defaults included. E.g. a connect time of 0 becomes 1 s and
    // 1000 becomes 300 s; the transfer time is held to 1 s to 4 h, and the low speed to at least 1
    // byte/s over 1 to 600 s.
    limits.connectSeconds = std::clamp(limits.connectSeconds, 1, 300);
    limits.transferSeconds = std::clamp(limits.transferSeconds, 1, 4 * 3600);
    limits.lowSpeedBytes = std::max(limits.lowSpeedBytes, 1);
    limits.lowSpeedSeconds = std::clamp(limits.lowSpeedSeconds, 1, 600);
    return limits;
}

// Off unless update.conf exists in the settings folder and its [UPDATE] AllowDowngrade is yes,
// true or 1 in any letter case. Any other value, empty included, keeps downgrades off.
bool downgradesAllowed(const QString& etcDir)
{
    const QString file = QDir(etcDir).filePath(QStringLiteral("update.conf"));
    if (!QFileInfo(file).isFile())
        return false;
    const QString value =
        Profile::readString(QStringLiteral("UPDATE"), QStringLiteral("AllowDowngrade"), QString(), file).toLower();
    return value == QLatin1String("yes") || value == QLatin1String("true") || value == QLatin1String("1");
}

// True unless dpkg says `offered` is at least `installed` (apt would refuse it as a downgrade).
bool debianOrdersLower(const QString& offered, const QString& installed)
{
    // With no installed version nothing can be lower, so dpkg is not run.
    if (installed.isEmpty())
        return false;
    const ToolResult r = runTool({QStringLiteral("dpkg"), QStringLiteral("--compare-versions"), offered,
                                  QStringLiteral("lt"), installed},
                                 -1, 30);
    // dpkg --compare-versions exits 0 when `offered` is lower and 1 when it is not. Any other
    // result, such as a failure to start, counts as lower, and Decide then treats a newer version
    // as needing a downgrade.
    return !(r.ran && r.exitCode == 1);
}

// Owns one file descriptor and closes it on destruction unless it is negative. Copying is deleted
// so the descriptor is closed exactly once.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// The name still stands for the open, checked file: a plain file, the same inode.
bool sameFile(int fd, const QString& path)
{
    struct stat open {};
    struct stat named {};
    // lstat of the name, so a link put in its place fails the S_ISREG test. Device and inode
    // together identify the open file; e.g. a file renamed over the path has another inode and is
    // refused.
    return ::fstat(fd, &open) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && S_ISREG(named.st_mode) && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

} // namespace

// Path of the package-name file on the server, appended to the server address like the version
// path.
QString PackageNamePath()
{
    return QStringLiteral("/TALO/TALO_package.txt");
}

// A bare file name: the hand-over that writes it and the service that reads and removes it both
// join it to the data folder.
QString RequestFileName()
{
    return QStringLiteral("update-request");
}

bool FetchText(const QString& url, const TransferLimits& limits, QByteArray* body, QString* error, qint64 maxBytes)
{
    // Cleared first so `body` never holds an earlier answer.
    body->clear();
    bool tooLong = false;
    const bool ok = get(url, limits, [&](const char* data, qint64 size) {
        // Bytes are refused as soon as the running size would pass maxBytes; e.g. with 200 bytes
        // held, a limit of 256 and a 100-byte chunk, the chunk is refused. The sink's false makes
        // libcurl abort, and the message from get is replaced by the length message.
        if (body->size() + size > maxBytes) {
            tooLong = true;
            return false;
        }
        body->append(data, size);
        return true;
    }, error);
    if (tooLong)
        *error = url + QStringLiteral(": 응답이 너무 깁니다.");
    return ok;
}

bool FetchToDescriptor(const QString& url, const TransferLimits& limits, int fd, QString* error)
{
    bool writeFailed = false;
    const bool ok = get(url, limits, [&](const char* data, qint64 size) {
        // write may take fewer bytes than it is given, so the chunk goes out in pieces until none
        // is left. EINTR retries; 0 or an error stops the transfer.
        while (size > 0) {
            const ssize_t n = ::write(fd, data, size_t(size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                writeFailed = true;
                return false;
            }
            data += n;
            size -= n;
        }
        return true;
    }, error);
    if (writeFailed)
        *error = url + QStringLiteral(": ") + errnoText();
    // Success needs a completed transfer, every write, and an fsync, so the bytes are on disk
    // before the checks and the install read them back.
    return ok && !writeFailed && ::fsync(fd) == 0;
}

bool IsPackageFileName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^rovez-talo_[0-9][0-9A-Za-z.+~-]*_[0-9a-z]+\\.deb$"));
    // The version part starts with a digit and uses Debian's version characters; the architecture
    // part is lower-case letters and digits. No slash can match, so the name is one plain entry.
    // E.g. "<package name>_1.1.0_amd64.deb" passes, while the same name with ".sig" appended
    // fails.
    return name.size() <= 128 && pattern.match(name).hasMatch() && !name.contains(QStringLiteral(".."));
}

bool IsVersionText(const QString& version)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9][0-9A-Za-z.+~-]{0,63}$"));
    // Anchored at both ends, one to 64 characters starting with a digit; e.g. "1.1.0" passes and
    // "v1.1" fails.
    return pattern.match(version).hasMatch();
}

PackageFields ParseFields(const QByteArray& fieldsOutput)
{
    PackageFields fields;
    // Each line splits at its first colon, and the key must match exactly, so indented
    // continuation lines and other fields are ignored. A later line with the same key wins, and a
    // field that never appears stays empty.
    for (const QString& line : QString::fromUtf8(fieldsOutput).split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char(':'), 0, 0);
        // The value keeps any colons after the first; e.g. "Version: 1:2.0" gives "1:2.0", which
        // IsVersionText later refuses.
        const QString value = line.section(QLatin1Char(':'), 1).trimmed();
        if (key == QLatin1String("Package"))
            fields.package = value;
        else if (key == QLatin1String("Version"))
            fields.version = value;
        else if (key == QLatin1String("Architecture"))
            fields.architecture = value;
    }
    return fields;
}

Decision Decide(const QString& installed, const QString& offered, bool debianOrdersLower, bool downgradesAllowed)
{
    Decision d;
    // Newer by the terminal's own comparison. VersionCheck::LeadingNumber then tells an equal
    // offer from a rollback.
    const bool newer = VersionCheck::UpdateNeeded(installed, offered);
    // Not newer and the same leading number: this counts as the installed version and is refused,
    // whatever the downgrade setting.
    if (!newer && VersionCheck::LeadingNumber(installed) == VersionCheck::LeadingNumber(offered)) {
        d.reason = QStringLiteral("version ") + offered + QStringLiteral(" is not newer than the installed ") + installed;
        return d;
    }
    // The plain case: newer for the terminal and not lower for dpkg, installed without the
    // downgrade option.
    if (newer && !debianOrdersLower) {
        d.install = true;
        return d;
    }
    // Reached for a rollback (not newer, another leading number) or for a newer version that dpkg
    // orders lower; both need AllowDowngrade.
    if (!downgradesAllowed) {
        d.reason = newer ? QStringLiteral("version ") + offered + QStringLiteral(" is newer than ") + installed
                               + QStringLiteral(" for the terminal but older for Debian; AllowDowngrade is off")
                         : QStringLiteral("version ") + offered + QStringLiteral(" is older than the installed ")
                               + installed + QStringLiteral("; AllowDowngrade is off");
        return d;
    }
    // An allowed downgrade: RunService appends apt's downgrade option to the install command.
    d.install = true;
    d.allowDowngrades = true;
    return d;
}

QStringList RestartArguments(const QStringList& terminalArguments, bool installed)
{
    QStringList arguments = terminalArguments;
    const QString noUpdate = QStringLiteral("--no-update");
    // Adds --no-update at most once after a failure; after an install the arguments go back as
    // given.
    if (!installed && !arguments.contains(noUpdate))
        arguments << noUpdate;
    return arguments;
}

QString OptionValue(const QStringList& arguments, const QString& option)
{
    // Only the first occurrence counts. An absent option, or one given last with nothing after it,
    // yields an empty string.
    const qsizetype at = arguments.indexOf(option);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

Outcome RunService(const ServiceSettings& s, const Log& log)
{
    Outcome outcome;
    QString error;
    // The download folder is checked first; every file this run writes lives in it.
    if (!privateFolder(s.cacheDir, &error))
        return fail(outcome, ErrLocal, QStringLiteral("download folder refused: ") + error);
    // Files of an earlier run are removed so that the O_EXCL create below can succeed.
    removeLeftovers(s.cacheDir);

    // The terminal's request names the version it wants; it is taken (removed) in any case,
    // so a refused one does not come back at once.
    const QString requestFile = QDir(s.dataDir).filePath(RequestFileName());
    QByteArray request;
    const Read requestRead = readUntrusted(requestFile, kMaxShortText, &request, &error);
    // The name is unlinked even when the read refused it as a link or as too long; unlinking a
    // link leaves its target.
    if (requestRead != Read::Missing)
        QFile::remove(requestFile);
    if (requestRead == Read::Refused)
        return fail(outcome, ErrLocal, QStringLiteral("update request refused: ") + error);
    // Without a request, `wanted` is empty and the run goes on as one started by hand. The wanted
    // version is only validated and logged.
    const QString wanted = firstLine(request);
    if (requestRead == Read::Ok && !IsVersionText(wanted))
        return fail(outcome, ErrLocal, QStringLiteral("update request names no version: ") + wanted.left(80));
    log(requestRead == Read::Ok ? QStringLiteral("requested version ") + wanted : QStringLiteral("no request: run by hand"));

    // Limits come from the terminal's conf.ini when it reads cleanly, else from the settings
    // passed in, bounded either way.
    const TransferLimits limits = limitsFromConf(QDir(s.dataDir).filePath(QStringLiteral("conf.ini")), s.cacheDir, s.limits, log);
    // Package and signature are fetched from this folder; the version and package-name files use
    // their own full paths.
    const QString folder = s.server + QStringLiteral("/TALO/");
    QByteArray text;
    if (!FetchText(s.server + kVersionPath, limits, &text, &error, kMaxShortText))
        return fail(outcome, ErrServer, QStringLiteral("version file: ") + error);
    // Stored in the outcome before it is validated, so a refusal carries what the server sent.
    outcome.serverVersion = firstLine(text);
    if (!IsVersionText(outcome.serverVersion))
        return fail(outcome, ErrServerAnswer, QStringLiteral("the server's version text is not a version: ")
                                                  + outcome.serverVersion.left(80));
    if (!FetchText(s.server + PackageNamePath(), limits, &text, &error, kMaxShortText))
        return fail(outcome, ErrServer, QStringLiteral("package name: ") + error);
    outcome.packageName = firstLine(text);
    log(QStringLiteral("server version ") + outcome.serverVersion + QStringLiteral(", package ") + outcome.packageName.left(200));
    if (!IsPackageFileName(outcome.packageName))
        return fail(outcome, ErrServerAnswer, QStringLiteral("not a package file name: ") + outcome.packageName.left(200));

    QByteArray signature;
    // The signature uses FetchText's default 64 KiB cap.
    if (!FetchText(folder + outcome.packageName + QStringLiteral(".sig"), limits, &signature, &error))
        return fail(outcome, ErrSignature, QStringLiteral("no signature: ") + error);
    const QString package = QDir(s.cacheDir).filePath(outcome.packageName);
    const QString signatureFile = package + QStringLiteral(".sig");
    // Kept beside the package, as the file gpgv is given by name.
    if (!PrivateFile::replace(signatureFile, signature, &error))
        return fail(outcome, ErrLocal, signatureFile + QStringLiteral(": ") + error);

    // Created here, never opened through a link; this one descriptor is downloaded into,
    // checked and installed.
    const Descriptor fd(::open(QFile::encodeName(package).constData(),
                               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    // O_EXCL with O_NOFOLLOW fails if anything, a link included, already has the name, so the
    // descriptor is always a file this run created.
    if (fd.get() < 0)
        return fail(outcome, ErrLocal, package + QStringLiteral(": ") + errnoText());
    // From here on every return deletes the package and signature through the guard, success
    // included.
    const auto cleanUp = qScopeGuard([&] { removeLeftovers(s.cacheDir); });
    if (!FetchToDescriptor(folder + outcome.packageName, limits, fd.get(), &error))
        return fail(outcome, ErrServer, QStringLiteral("package: ") + error);

    // A private home for gpgv in the download folder, so no user's gpg settings or keys take part
    // and only the named keyring is used for the check.
    const QString gnupgHome = QDir(s.cacheDir).filePath(QStringLiteral("gnupg"));
    if (!privateFolder(gnupgHome, &error))
        return fail(outcome, ErrLocal, error);
    const QString keyring = QDir(s.etcDir).absoluteFilePath(QStringLiteral("update-keyring.gpg"));
    if (!QFileInfo(keyring).isFile())
        return fail(outcome, ErrSignature, QStringLiteral("no keyring: ") + keyring);
    // gpgv reads the signed data from standard input ("-"), here the downloaded descriptor, and
    // writes status lines to descriptor 1, which becomes ToolResult.output.
    const ToolResult verified = runTool({QStringLiteral("gpgv"), QStringLiteral("--homedir"), gnupgHome,
                                         QStringLiteral("--status-fd"), QStringLiteral("1"), QStringLiteral("--keyring"),
                                         keyring, signatureFile, QStringLiteral("-")},
                                        fd.get(), 120);
    // All three are needed: the tool ran, it exited 0, and it printed a GOODSIG status line.
    if (!verified.ran || verified.exitCode != 0 || !verified.output.contains("[GNUPG:] GOODSIG "))
        return fail(outcome, ErrSignature, QStringLiteral("signature not good: ") + lastLine(verified.errors));
    log(QStringLiteral("signature good: ") + lastLine(verified.errors));

    // dpkg-deb reads the same descriptor through /dev/stdin, so the fields come from the very
    // bytes gpgv checked.
    const ToolResult read = runTool({QStringLiteral("dpkg-deb"), QStringLiteral("--field"), QStringLiteral("/dev/stdin"),
                                     QStringLiteral("Package"), QStringLiteral("Version"), QStringLiteral("Architecture")},
                                    fd.get(), 120);
    if (!read.ran || read.exitCode != 0)
        return fail(outcome, ErrPackage, QStringLiteral("not a Debian package: ") + lastLine(read.errors));
    const PackageFields fields = ParseFields(read.output);
    if (fields.package != kPackageName)
        return fail(outcome, ErrPackage, QStringLiteral("not the rovez-talo package: ") + fields.package.left(80));
    // A package marked "all" fits any machine.
    if (fields.architecture != s.architecture && fields.architecture != QLatin1String("all"))
        return fail(outcome, ErrPackage, QStringLiteral("package for another architecture: ")
                                             + fields.architecture.left(80) + QStringLiteral(" (this PC: ")
                                             + s.architecture + QLatin1Char(')'));
    if (!IsVersionText(fields.version))
        return fail(outcome, ErrPackage, QStringLiteral("the package's version is not a version: ") + fields.version.left(80));
    // The server's file name must be exactly what the control fields give; e.g. fields 1.1.0 and
    // amd64 require "<package name>_1.1.0_amd64.deb".
    if (outcome.packageName
        != kPackageName + QLatin1Char('_') + fields.version + QLatin1Char('_') + fields.architecture + QStringLiteral(".deb"))
        return fail(outcome, ErrPackage, QStringLiteral("file name does not match the package: ") + fields.package
                                             + QLatin1Char(' ') + fields.version + QLatin1Char(' ') + fields.architecture);
    // A package behind the announced version is refused, comparing leading numbers only.
    if (VersionCheck::LeadingNumber(fields.version) < VersionCheck::LeadingNumber(outcome.serverVersion))
        return fail(outcome, ErrPackage, QStringLiteral("package ") + fields.version
                                             + QStringLiteral(" is older than the announced ") + outcome.serverVersion);

    const QString versionFile = QDir(s.programDir).filePath(QStringLiteral("TALO_pnversion.txt"));
    QString installed;
    // The result is ignored. An unreadable version file leaves `installed` empty, so
    // debianOrdersLower returns false.
    VersionCheck::ReadFirstField(versionFile, &installed);
    const Decision decision = Decide(installed, fields.version, debianOrdersLower(fields.version, installed),
                                     downgradesAllowed(s.etcDir));
    if (!decision.install)
        return fail(outcome, ErrPackage, decision.reason);

    // Checked just before the install, because the install command gets the path and not the
    // descriptor: the name must still lead to the verified inode.
    if (!sameFile(fd.get(), package))
        return fail(outcome, ErrLocal, QStringLiteral("the checked package was replaced: ") + package);
    // The configured options come first, then the downgrade flag when needed, then the package
    // path last.
    QStringList command = s.installCommand;
    if (decision.allowDowngrades)
        command << QStringLiteral("--allow-downgrades");
    command << package;
    log(QStringLiteral("installing: ") + command.join(QLatin1Char(' ')));
    const ToolResult install = runTool(command, -1, s.installTimeoutSeconds);
    // Each stream is logged, trimmed, when it is not blank.
    for (const QByteArray& part : {install.output, install.errors}) {
        if (!part.trimmed().isEmpty())
            log(QString::fromLocal8Bit(part).trimmed());
    }
    if (!install.ran || install.exitCode != 0)
        return fail(outcome, ErrInstall, QStringLiteral("apt-get failed (") + QString::number(install.exitCode)
                                             + QStringLiteral("): ") + lastLine(install.errors + install.output));

    // The package must have brought its version; otherwise the terminal would hand over
    // again at once, for ever.
    installed.clear();
    // Cleared so a failed read gives an empty version rather than the one from before the install.
    VersionCheck::ReadFirstField(versionFile, &installed);
    // Leading numbers only, like the checks before the install.
    if (VersionCheck::LeadingNumber(installed) != VersionCheck::LeadingNumber(fields.version))
        return fail(outcome, ErrVersionUnchanged, QStringLiteral("after the install the version is ") + installed
                                                      + QStringLiteral(", not ") + fields.version);
    log(QStringLiteral("installed version ") + installed);
    outcome.installed = true;
    return outcome;
}

namespace {

// The hand-over, as the terminal's user: the version wanted into the request file, then end.
int runHandOver(const QStringList& terminalArguments)
{
    // A --data-dir among the terminal's arguments moves the data folder before the log and request
    // paths are derived from it.
    const QString dataDir = OptionValue(terminalArguments, QStringLiteral("--data-dir"));
    if (!dataDir.isEmpty())
        AppPaths::setDataDir(dataDir);
    const QString logPath = AppPaths::inData(QStringLiteral("update.log"));
    // Owner-only like the terminal's own logs, never through a link.
    const Log log = [&](const QString& line) {
        PrivateFile::append(logPath, (Clock::now().toString(Qt::ISODate) + QLatin1Char(' ') + line + QLatin1Char('\n')).toUtf8());
    };
    ReadConfig();
    const QString server =
        serverAddress(terminalArguments, kEtcDir + QStringLiteral("/site.ini"));
    QByteArray text;
    QString error;
    QString reason;
    // Each step runs only when the one before succeeded, and the first failure sets `reason`. The
    // request holds the first line of the server's version text plus a newline.
    if (!FetchText(server + kVersionPath, TransferLimits::configured(), &text, &error, kMaxShortText))
        reason = QStringLiteral("업데이트 서버에 접속할 수 없습니다: ") + error;
    else if (!IsVersionText(firstLine(text)))
        reason = QStringLiteral("서버의 버전이 올바르지 않습니다: ") + firstLine(text).left(80);
    else if (!PrivateFile::replace(AppPaths::inData(RequestFileName()), firstLine(text).toUtf8() + '\n', &error))
        reason = QStringLiteral("업데이트 요청을 쓸 수 없습니다: ") + error;
    // Exit 0 once the request file is written; the terminal is not started again here.
    if (reason.isEmpty()) {
        log(QStringLiteral("update requested: version ") + firstLine(text));
        return 0;
    }

    // Nothing was handed over: the installed version goes on, told not to hand over again.
    log(QStringLiteral("no update requested: ") + reason);
    // The failure also goes to the terminal's error log, with the server error number.
    PrivateFile::append(AppPaths::errorLogFile(),
                        ErrorLogRecord(DbError{ErrServer, reason}, reason, QStringLiteral("update"), Clock::now()).toUtf8());
    // An environment variable may name the terminal program to start; otherwise the one in the
    // program folder is used.
    QString terminal = qEnvironmentVariable("ROVEZ_UPDATE_TERMINAL");
    if (terminal.isEmpty())
        terminal = QDir(AppPaths::programDir()).filePath(QStringLiteral("rovez_talo"));
    // In the working folder the terminal had, so relative paths in its arguments still hold.
    if (!QProcess::startDetached(terminal, RestartArguments(terminalArguments, false), QDir::currentPath()))
        log(QStringLiteral("cannot start ") + terminal);
    // Exit 1 after trying to start the terminal again with --no-update.
    return 1;
}

QString hostArchitecture()
{
    // Empty when dpkg cannot run. Then any package not marked "all" fails the architecture check,
    // and an "all" package still fails the file-name check.
    const ToolResult r = runTool({QStringLiteral("dpkg"), QStringLiteral("--print-architecture")}, -1, 30);
    return QString::fromLatin1(r.output).trimmed();
}

// The service, as root. Its options come from the package's unit (root's file); the
// defaults are a panel PC's.
int runServiceProgram(const QStringList& options)
{
    static const QStringList known{QStringLiteral("--update-server"), QStringLiteral("--program-dir"),
                                   QStringLiteral("--data-dir"), QStringLiteral("--etc-dir"),
                                   QStringLiteral("--cache-dir"), QStringLiteral("--state-dir"),
                                   QStringLiteral("--arch"), QStringLiteral("--install-command"),
                                   QStringLiteral("--restart-command"), QStringLiteral("--log")};
    // Options come as name-value pairs, and each even position must be a known name with a value
    // after it. A stray word or a missing value ends with exit 2 before anything runs; the values
    // are not checked here.
    for (qsizetype i = 0; i < options.size(); i += 2) {
        if (!known.contains(options.at(i)) || i + 1 >= options.size()) {
            std::fprintf(stderr, "update --service: unknown option or no value: %s\n", qPrintable(options.at(i)));
            return 2;
        }
    }
    // An option that is given counts even with an empty value; e.g. --restart-command "" turns the
    // restart off and --log "" keeps the log to standard error alone.
    const auto option = [&](const char* name, const QString& fallback) {
        const QString value = OptionValue(options, QString::fromLatin1(name));
        return options.contains(QString::fromLatin1(name)) ? value : fallback;
    };
    ServiceSettings s;
    s.etcDir = option("--etc-dir", kEtcDir);
    // --update-server among the options first, else site.ini in the chosen settings folder, else
    // the built-in address.
    s.server = serverAddress(options, QDir(s.etcDir).filePath(QStringLiteral("site.ini")));
    s.programDir = option("--program-dir", AppPaths::programDir());
    s.dataDir = option("--data-dir", AppPaths::defaultDataDir(s.programDir));
    s.cacheDir = option("--cache-dir", QStringLiteral("/var/cache/rovez-talo"));
    s.stateDir = option("--state-dir", QStringLiteral("/run/rovez-talo-update"));
    s.architecture = option("--arch", QString());
    if (s.architecture.isEmpty())
        s.architecture = hostArchitecture();
    // The command text is split by QProcess's quoting rules into program and arguments.
    s.installCommand = QProcess::splitCommand(option(
        "--install-command",
        QStringLiteral("apt-get install -y -q --no-install-recommends -o Dpkg::Options::=--force-confold")));
    s.restartCommand = QProcess::splitCommand(
        option("--restart-command", QStringLiteral("systemctl restart --no-block rovez-talo-kiosk.service")));
    const QString logPath = option("--log", QStringLiteral("/var/log/rovez-talo/update.log"));

    const Log log = [&](const QString& line) {
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());  // the journal
        std::fflush(stderr);
        if (!logPath.isEmpty())
            PrivateFile::append(logPath, (Clock::now().toString(Qt::ISODate) + QLatin1Char(' ') + line + QLatin1Char('\n')).toUtf8());
    };
    log(QStringLiteral("update service started: server ") + s.server);
    const Outcome outcome = RunService(s, log);

    // While an update is refused, the kiosk session starts the terminal with --no-update.
    QDir().mkpath(s.stateDir);
    // The marker holds the refusal reason; any install removes it.
    const QString refused = QDir(s.stateDir).filePath(QStringLiteral("refused"));
    if (outcome.installed) {
        QFile::remove(refused);
        log(QStringLiteral("installed ") + outcome.packageName);
    } else {
        log(QStringLiteral("refused (") + QString::number(outcome.errorNumber) + QStringLiteral("): ") + outcome.reason);
        PrivateFile::replace(refused, outcome.reason.toUtf8() + '\n');
        // Owner read and write plus read for group and others, so the session, which does not run
        // as root, can read it.
        QFile::setPermissions(refused, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                           | QFileDevice::ReadGroup);
    }
    // The restart runs after both outcomes, unless the restart command is empty.
    if (!s.restartCommand.isEmpty()) {
        const ToolResult restart = runTool(s.restartCommand, -1, 120);
        if (!restart.ran || restart.exitCode != 0)
            log(QStringLiteral("restart failed: ") + s.restartCommand.join(QLatin1Char(' ')) + QStringLiteral(": ")
                + lastLine(restart.errors));
    }
    // The exit code follows the outcome alone; a failed restart is only logged.
    return outcome.installed ? 0 : 1;
}

} // namespace

int RunUpdater(const QStringList& arguments)
{
    // The first argument alone selects the service. It is dropped, and the rest are parsed as
    // service options.
    if (arguments.value(0) == QLatin1String("--service"))
        return runServiceProgram(arguments.mid(1));
    return runHandOver(arguments);
}

} // namespace PackageUpdate

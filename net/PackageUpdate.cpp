#include "net/PackageUpdate.h"

#include "BuildConfig.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/PrivateFile.h"
#include "core/VersionCheck.h"
#include "db/Db.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>

#include <curl/curl.h>

namespace PackageUpdate {

namespace {

const QString kVersionPath = QStringLiteral("/TALO/TALO_pnversion.txt");
constexpr qint64 kMaxPackageBytes = qint64(1) << 30;

using Sink = std::function<bool(const char* data, qint64 size)>;

size_t writeToSink(char* data, size_t size, size_t count, void* user)
{
    const size_t bytes = size * count;
    return (*static_cast<Sink*>(user))(data, qint64(bytes)) ? bytes : 0;
}

// One GET with every limit set; the body goes to `sink`, which may refuse more.
bool get(const QString& url, const TransferLimits& limits, Sink sink, QString* error)
{
    CURL* easy = curl_easy_init();
    if (!easy) {
        *error = QStringLiteral("HTTP 전송을 시작할 수 없습니다.");
        return false;
    }
    const QByteArray address = url.toUtf8();
    char curlError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy, CURLOPT_URL, address.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    applyTransferLimits(easy, limits);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxPackageBytes));
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeToSink);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    const CURLcode result = curl_easy_perform(easy);
    long status = 0;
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

QString firstLine(const QByteArray& text)
{
    return QString::fromUtf8(text).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Packages and checksums a run left behind (a power cut during the download or install).
void removeLeftovers(const QString& folder)
{
    QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("rovez-talo_*")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names)
        dir.remove(name);
}

Outcome fail(Outcome outcome, int number, const QString& reason)
{
    outcome.errorNumber = number;
    outcome.reason = reason;
    return outcome;
}

} // namespace

QString PackageNamePath()
{
    return QStringLiteral("/TALO/TALO_package.txt");
}

bool FetchText(const QString& url, const TransferLimits& limits, QByteArray* body, QString* error, qint64 maxBytes)
{
    body->clear();
    bool tooLong = false;
    const bool ok = get(url, limits, [&](const char* data, qint64 size) {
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

FileResult FetchFile(const QString& url, const TransferLimits& limits, const QString& path, const QByteArray& sha256Hex,
                     QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return FileResult::TransferFailed;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool writeFailed = false;
    const bool ok = get(url, limits, [&](const char* data, qint64 size) {
        hash.addData(QByteArrayView(data, size));
        writeFailed = file.write(data, size) != size;
        return !writeFailed;
    }, error);
    if (writeFailed)
        *error = path + QStringLiteral(": ") + file.errorString();
    if (!ok || writeFailed) {
        file.cancelWriting();
        return FileResult::TransferFailed;
    }
    if (hash.result().toHex() != sha256Hex.toLower()) {
        file.cancelWriting();
        *error = QFileInfo(path).fileName();
        return FileResult::ChecksumMismatch;
    }
    if (!file.commit()) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return FileResult::TransferFailed;
    }
    return FileResult::Saved;
}

bool IsPackageFileName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^rovez-talo_[0-9][0-9A-Za-z.+~-]*_[0-9a-z]+\\.deb$"));
    return pattern.match(name).hasMatch() && !name.contains(QStringLiteral(".."));
}

QByteArray ChecksumFor(const QByteArray& checksumFile, const QString& name)
{
    const QStringList words =
        firstLine(checksumFile).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.size() > 2)
        return {};
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (!hex.match(words.first()).hasMatch())
        return {};
    if (words.size() == 2) {
        QString file = words.at(1);
        if (file.startsWith(QLatin1Char('*')))  // sha256sum's mark for binary mode
            file.remove(0, 1);
        if (file != name)
            return {};
    }
    return words.first().toLatin1().toLower();
}

QStringList RestartArguments(const QStringList& terminalArguments, bool installed)
{
    QStringList arguments = terminalArguments;
    const QString noUpdate = QStringLiteral("--no-update");
    if (!installed && !arguments.contains(noUpdate))
        arguments << noUpdate;
    return arguments;
}

QString OptionValue(const QStringList& terminalArguments, const QString& option)
{
    const qsizetype at = terminalArguments.indexOf(option);
    return at >= 0 && at + 1 < terminalArguments.size() ? terminalArguments.at(at + 1) : QString();
}

Outcome Run(const Settings& settings, const Log& log)
{
    Outcome outcome;
    const QString folder = settings.server + QStringLiteral("/TALO/");
    QByteArray text;
    QString error;

    if (!FetchText(settings.server + kVersionPath, settings.limits, &text, &error))
        return fail(outcome, ErrServer, QStringLiteral("업데이트 서버에 접속할 수 없습니다: ") + error);
    outcome.serverVersion = firstLine(text);
    if (!FetchText(settings.server + PackageNamePath(), settings.limits, &text, &error))
        return fail(outcome, ErrServer, QStringLiteral("업데이트 파일 이름을 받을 수 없습니다: ") + error);
    outcome.packageName = firstLine(text);
    log(QStringLiteral("server version ") + outcome.serverVersion + QStringLiteral(", package ")
        + outcome.packageName);
    if (!IsPackageFileName(outcome.packageName))
        return fail(outcome, ErrServerAnswer,
                    QStringLiteral("업데이트 파일 이름이 올바르지 않습니다: ") + outcome.packageName.left(200));

    QByteArray checksumFile;
    if (!FetchText(folder + outcome.packageName + QStringLiteral(".sha256"), settings.limits, &checksumFile,
                   &error))
        return fail(outcome, ErrServer, QStringLiteral("업데이트 체크섬 파일을 받을 수 없습니다: ") + error);
    const QByteArray digest = ChecksumFor(checksumFile, outcome.packageName);
    if (digest.isEmpty())
        return fail(outcome, ErrServerAnswer,
                    QStringLiteral("업데이트 체크섬 파일이 올바르지 않습니다: ") + outcome.packageName);

    if (!QDir().mkpath(settings.downloadDir))
        return fail(outcome, ErrInstall, QStringLiteral("업데이트 폴더를 만들 수 없습니다: ") + settings.downloadDir);
    removeLeftovers(settings.downloadDir);
    const QString package = QDir(settings.downloadDir).filePath(outcome.packageName);
    switch (FetchFile(folder + outcome.packageName, settings.limits, package, digest, &error)) {
    case FileResult::Saved:
        break;
    case FileResult::ChecksumMismatch:
        return fail(outcome, ErrChecksum, QStringLiteral("업데이트 파일의 체크섬이 맞지 않습니다: ") + error);
    case FileResult::TransferFailed:
        return fail(outcome, ErrServer, QStringLiteral("업데이트 파일을 받을 수 없습니다: ") + error);
    }
    log(QStringLiteral("downloaded ") + package + QStringLiteral(", sha256 ") + QString::fromLatin1(digest));
    {
        // The checksum beside the package, so the install step checks the very file it installs.
        QSaveFile sum(package + QStringLiteral(".sha256"));
        if (!sum.open(QIODevice::WriteOnly) || sum.write(digest + "  " + outcome.packageName.toUtf8() + '\n') < 0
            || !sum.commit()) {
            QFile::remove(package);
            return fail(outcome, ErrInstall, QStringLiteral("업데이트 체크섬을 저장할 수 없습니다: ") + package);
        }
    }

    const QStringList command = settings.installCommand;
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.setStandardInputFile(QProcess::nullDevice());
    log(QStringLiteral("installing: ") + command.join(QLatin1Char(' ')) + QLatin1Char(' ') + package);
    install.start(command.value(0), command.mid(1) << package);
    const bool finished = install.waitForStarted(30000) && install.waitForFinished(settings.installTimeoutSeconds * 1000);
    const QString output = QString::fromLocal8Bit(install.readAll()).trimmed();
    if (!output.isEmpty())
        log(output);
    removeLeftovers(settings.downloadDir);
    if (!finished) {
        install.kill();
        install.waitForFinished(5000);
        return fail(outcome, ErrInstall,
                    QStringLiteral("업데이트 설치가 끝나지 않았습니다: ") + command.value(0) + QLatin1Char(' ')
                        + install.errorString());
    }
    if (install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0)
        return fail(outcome, ErrInstall,
                    QStringLiteral("업데이트를 설치하지 못했습니다 (") + QString::number(install.exitCode())
                        + QStringLiteral("): ") + output.section(QLatin1Char('\n'), -1).left(300));

    // The package must have brought the version the server announced; otherwise the
    // terminal would hand over again at once, for ever.
    QString installed;
    VersionCheck::ReadFirstField(QDir(settings.programDir).filePath(QStringLiteral("TALO_pnversion.txt")), &installed);
    if (VersionCheck::UpdateNeeded(installed, outcome.serverVersion))
        return fail(outcome, ErrVersionUnchanged,
                    QStringLiteral("설치 후에도 버전이 서버보다 낮습니다: ") + installed + QStringLiteral(" < ")
                        + outcome.serverVersion);
    log(QStringLiteral("installed version ") + installed);
    outcome.installed = true;
    return outcome;
}

int RunUpdater(const QStringList& terminalArguments)
{
    const QString dataDir = OptionValue(terminalArguments, QStringLiteral("--data-dir"));
    if (!dataDir.isEmpty())
        AppPaths::setDataDir(dataDir);
    QString logPath = qEnvironmentVariable("ROVEZ_UPDATE_LOG");
    if (logPath.isEmpty())
        logPath = AppPaths::inData(QStringLiteral("update.log"));
    // Owner-only like the terminal's own logs: they name the server and the data folder.
    const Log log = [&](const QString& line) {
        PrivateFile::append(logPath, (Clock::now().toString(Qt::ISODate) + QLatin1Char(' ') + line + QLatin1Char('\n')).toUtf8());
    };
    log(QStringLiteral("update started in ") + QDir::currentPath() + QStringLiteral(" args [")
        + terminalArguments.join(QLatin1Char(' ')) + QLatin1Char(']'));

    Settings settings;
    settings.server = OptionValue(terminalArguments, QStringLiteral("--update-server"));
    if (settings.server.isEmpty())
        settings.server = QStringLiteral(ROVEZ_UPDATE_SERVER);
    while (settings.server.endsWith(QLatin1Char('/')))
        settings.server.chop(1);
    settings.programDir = AppPaths::programDir();
    settings.downloadDir = AppPaths::inData(QStringLiteral("update"));
    // The same [NET_SETTING] limits as the terminal's own downloads.
    ReadConfig();
    settings.limits = TransferLimits::configured();
    const QString command = qEnvironmentVariable("ROVEZ_UPDATE_INSTALL_COMMAND");
    settings.installCommand = command.isEmpty()
                                ? QStringList{QStringLiteral("sudo"), QStringLiteral("-n"),
                                              settings.programDir + QStringLiteral("/libexec/talo-install-update")}
                                : QProcess::splitCommand(command);

    const Outcome outcome = Run(settings, log);
    if (!outcome.installed) {
        log(QStringLiteral("not installed: ") + outcome.reason);
        PrivateFile::append(AppPaths::errorLogFile(),
                            ErrorLogRecord(DbError{outcome.errorNumber, outcome.reason}, outcome.reason,
                                           QStringLiteral("update"), Clock::now())
                                .toUtf8());
    }

    QString terminal = qEnvironmentVariable("ROVEZ_UPDATE_TERMINAL");
    if (terminal.isEmpty())
        terminal = QDir(settings.programDir).filePath(QStringLiteral("rovez_talo"));
    const QStringList arguments = RestartArguments(terminalArguments, outcome.installed);
    // In the working folder the terminal had, so relative paths in its arguments still hold.
    if (!QProcess::startDetached(terminal, arguments, QDir::currentPath())) {
        log(QStringLiteral("cannot start ") + terminal);
        return 2;
    }
    log(QStringLiteral("terminal started: ") + terminal + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
    return outcome.installed ? 0 : 1;
}

} // namespace PackageUpdate

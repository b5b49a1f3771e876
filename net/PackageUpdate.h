#pragma once

#include "net/TransferLimits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The updater: the terminal hands over to it when the update server has a newer version.
// It takes the package the server names beside its version file, checks the package's
// SHA-256 against the server's checksum file, has it installed by the one privileged step
// the terminal's user may run, and starts the terminal again. Whatever fails, the installed
// version stays as it was and is started, told not to hand over again, with the reason in
// the error log.
//
// On the update server, beside "/TALO/TALO_pnversion.txt":
//   /TALO/TALO_package.txt       the package's file name, e.g. rovez-talo_1.1.0_amd64.deb
//   /TALO/<file name>            the package
//   /TALO/<file name>.sha256     its checksum as sha256sum writes it ("<hex>  <file name>")
namespace PackageUpdate {

QString PackageNamePath();  // "/TALO/TALO_package.txt"

struct Settings {
    QString server;              // base address, e.g. "http://192.168.0.10"
    QString programDir;          // the installed program: version file, rovez_talo
    QString downloadDir;         // the fixed folder the package is downloaded into
    QStringList installCommand;  // the privileged step; the package's path is appended
    int installTimeoutSeconds = 1800;
    TransferLimits limits;  // every transfer ends within them
};

struct Outcome {
    bool installed = false;
    int errorNumber = 0;  // 0 when installed
    QString reason;       // what went wrong, for the error log
    QString serverVersion;
    QString packageName;
};

// Error numbers of the updater in the error log.
enum ErrorNumber {
    ErrServer = 1,            // the server could not be reached or a transfer failed
    ErrServerAnswer = 2,      // a file on the server is missing or unusable
    ErrChecksum = 3,          // the package does not match its checksum
    ErrInstall = 4,           // the privileged step failed
    ErrVersionUnchanged = 5,  // installed, but the program folder still has an older version
};

using Log = std::function<void(const QString& line)>;

// The whole update: version, name, checksum, package, install, version check after it.
Outcome Run(const Settings& settings, const Log& log);

// GET of a URL with the time-outs; only status 200 counts. FetchText keeps at most
// maxBytes; FetchFile writes to a temporary file beside `path`, and only when the body's
// SHA-256 equals `sha256Hex` is it renamed to `path` (an existing file stays otherwise).
bool FetchText(const QString& url, const TransferLimits& limits, QByteArray* body, QString* error,
               qint64 maxBytes = 64 * 1024);
enum class FileResult { Saved, TransferFailed, ChecksumMismatch };
FileResult FetchFile(const QString& url, const TransferLimits& limits, const QString& path, const QByteArray& sha256Hex,
                     QString* error);

// A package file name as the server may name it: rovez-talo_<version>_<architecture>.deb,
// nothing that could leave the download folder.
bool IsPackageFileName(const QString& name);
// The digest of a checksum file for `name`: the first word, 64 hex digits; a file name
// after it must be `name`. Lower-case hex, empty when the text is not such a line.
QByteArray ChecksumFor(const QByteArray& checksumFile, const QString& name);

// The terminal's arguments as the updater restarts it: unchanged after an install, with
// --no-update after a failure, so the old version runs instead of handing over again.
QStringList RestartArguments(const QStringList& terminalArguments, bool installed);
// The value after `option` in the terminal's arguments, empty when absent.
QString OptionValue(const QStringList& terminalArguments, const QString& option);

// The updater program: arguments are the terminal's own (without the program name).
// Environment: ROVEZ_UPDATE_INSTALL_COMMAND replaces the privileged step,
// ROVEZ_UPDATE_TERMINAL the program started afterwards, ROVEZ_UPDATE_LOG the progress log
// (default update.log in the data folder). Returns the exit code: 0 installed, 1 not.
int RunUpdater(const QStringList& terminalArguments);

} // namespace PackageUpdate

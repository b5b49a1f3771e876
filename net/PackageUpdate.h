#pragma once

#include "net/TransferLimits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Updates in two halves, so that the terminal's user never runs anything as root.
//
// The hand-over (the program folder's `update`, started by the terminal as its own user when
// the update server has a newer version) writes the version wanted into the data folder's
// request file and ends; the kiosk session ends with it.
//
// The update service (`update --service`, run as root by the package's systemd units when
// the request appears) downloads the package and its detached signature into a folder only
// root can write, checks the signature with gpgv against the keyring in /etc/rovez-talo,
// checks the package's name, architecture and version on the same open file, installs it
// with apt-get and restarts the kiosk session. A refusal is logged with its reason and the
// installed version starts again, told not to hand over (--no-update).
//
// On the update server, beside "/TALO/TALO_pnversion.txt":
//   /TALO/TALO_package.txt       the package's file name, e.g. rovez-talo_1.1.0_amd64.deb
//   /TALO/<file name>            the package
//   /TALO/<file name>.sig        its detached signature (gpg --detach-sign)
namespace PackageUpdate {

QString PackageNamePath();  // "/TALO/TALO_package.txt"
QString RequestFileName();  // "update-request" in the data folder

// Error numbers of the update in the logs.
enum ErrorNumber {
    ErrServer = 1,            // the server could not be reached or a transfer failed
    ErrServerAnswer = 2,      // a file on the server is missing or unusable
    ErrSignature = 3,         // the package's signature is missing or not good
    ErrInstall = 4,           // apt-get failed
    ErrVersionUnchanged = 5,  // installed, but the program folder still has another version
    ErrPackage = 6,           // name, architecture or version of the package refused
    ErrLocal = 7,             // a request, setting or folder of this PC refused
};

struct Outcome {
    bool installed = false;
    int errorNumber = 0;  // 0 when installed
    QString reason;       // what went wrong, for the log
    QString serverVersion;
    QString packageName;
};

using Log = std::function<void(const QString& line)>;

// --- Pure pieces ---

// A package file name as the server may name it: rovez-talo_<version>_<architecture>.deb,
// nothing that could leave the download folder.
bool IsPackageFileName(const QString& name);
// A version text the update accepts: Debian's characters, starting with a digit, at most
// 64 characters (a version file or control field of any other shape is refused).
bool IsVersionText(const QString& version);

// The fields of a package as `dpkg-deb --field PACKAGE Package Version Architecture` prints them.
struct PackageFields {
    QString package;
    QString version;
    QString architecture;
};
PackageFields ParseFields(const QByteArray& fieldsOutput);

// Whether a package of version `offered` goes in over `installed`. "Newer" is the start-up's
// own comparison (core/VersionCheck); an older version (a rollback) goes in only when
// downgrades are allowed, and so does a newer one that Debian orders lower
// (`debianOrdersLower`: apt would see a downgrade).
struct Decision {
    bool install = false;
    bool allowDowngrades = false;  // apt-get --allow-downgrades
    QString reason;                // why not, when not
};
Decision Decide(const QString& installed, const QString& offered, bool debianOrdersLower, bool downgradesAllowed);

// The terminal's arguments as it starts again: unchanged after an install, with
// --no-update after a failure, so the old version runs instead of handing over again.
QStringList RestartArguments(const QStringList& terminalArguments, bool installed);
// The value after `option` in the arguments, empty when absent.
QString OptionValue(const QStringList& arguments, const QString& option);

// GET of a URL with the time-outs; only status 200 counts; at most maxBytes are kept.
bool FetchText(const QString& url, const TransferLimits& limits, QByteArray* body, QString* error,
               qint64 maxBytes = 64 * 1024);
// GET into an open file descriptor (written from its current offset).
bool FetchToDescriptor(const QString& url, const TransferLimits& limits, int fd, QString* error);

// --- The update service ---

struct ServiceSettings {
    QString server;        // base address, e.g. "http://192.168.0.10"
    QString programDir;    // the installed program: its version file
    QString dataDir;       // the terminal's data folder: the request, conf.ini's [NET_SETTING]
    QString etcDir;        // update-keyring.gpg, update.conf (AllowDowngrade=yes)
    QString cacheDir;      // the download folder, root's alone
    QString stateDir;      // "refused" is kept here while an update is refused
    QString architecture;  // dpkg --print-architecture
    QStringList installCommand;  // options and the package's path are appended
    QStringList restartCommand;  // restarts the kiosk session; empty: nothing to restart
    int installTimeoutSeconds = 1800;
    TransferLimits limits;  // every transfer ends within them
};

// Request, download, signature, checks, install, version after it. Restarting is the caller's.
Outcome RunService(const ServiceSettings& settings, const Log& log);

// The programs: `update --service [OPTIONS]` runs the service (options in the .cpp); without
// --service the arguments are the terminal's own and the hand-over runs. Returns the exit
// code: 0 done, 1 refused or failed.
int RunUpdater(const QStringList& arguments);

} // namespace PackageUpdate

#pragma once

#include <QString>
#include <QStringList>

// The terminal's settings from conf.ini, held for the life of the process. The connection
// keys are rewritten at every start (WriteConfigDefaults) from the site's values, which are
// built into a source build and come from the root-owned site file on an installed terminal
// (see Site below), and then read (ReadConfig); keys the program never writes (COMGB,
// WorkCd, anything an administrator adds) keep what is in the file.
struct TerminalConfig {
    QString DBName;
    QString DBUser;
    QString DBPwd;
    QString ComGb;
    QString WorkCd;
    QString ServerAddress;
    QString FtpServer;
    qint32 FtpPort = 0;
    QString FtpUser;
    QString FtpPass;
    // Printing ([PRINT]): OUTPUT is AUTO (the default printer when one is set up, otherwise
    // a PDF in the print folder), PRINTER or PDF; PRINTER names a printer other than the
    // system's default.
    QString PrintOutput;
    QString PrinterName;
    // The device of the label printer's port COM9 ([SERIAL] COM9), DefaultLabelPort by default.
    QString LabelPort;
    static inline const QString DefaultLabelPort = QStringLiteral("/dev/ttyS8");
    // Time limits of the network, [NET_SETTING] in conf.ini (the terminal never writes them):
    // a server that accepts and then stalls or trickles must not hold the start-up.
    qint32 ConnectTimeout = 15;      // ConnectTimeout: seconds to reach a server
    qint32 TransferTimeout = 120;    // TransferTimeout: seconds for one whole transfer
    qint32 LowSpeedLimit = 256;      // LowSpeedLimit: bytes per second below which ...
    qint32 LowSpeedTime = 20;        // LowSpeedTime: ... for this many seconds a transfer ends
    // [DB_SETTING] LoginTimeout: seconds the SQL Server login may take.
    qint32 LoginTimeout = 100;
    // [DB_SETTING] CommandTimeout: seconds one statement batch may take on SQL Server.
    qint32 CommandTimeout = 100;
};

TerminalConfig& Config();

// The values a start writes into conf.ini's connection keys, and the update server.
struct SiteSettings {
    QString DBName;
    QString DBUser;
    QString DBPwd;
    QString Server;        // database server; ",1433" is appended unless it names a port
    QString UpdateServer;  // base address, e.g. "http://192.168.0.10"
    QString FtpServer;     // ",13579" is appended unless it names a port
    QString FtpUser;
    QString FtpPass;
};

// Where the site's values come from. A source build carries built-in values (set when
// configuring: ROVEZ_DB_NAME, ROVEZ_DB_USER, …) and uses them. An installed terminal (the
// program runs from /opt/rovez-talo) and every program of a build configured with
// ROVEZ_BUILT_IN_SETTINGS=OFF (the Debian package's, which carry no login at all) read
// them from the site file /etc/rovez-talo/site.ini instead: root:talo 0640, section [SITE],
// keys DBName, DBUser, DBPwd, Server, UpdateServer (FtpServer, FtpUser, FtpPass optional).
// The program never writes that file. ROVEZ_SITE_FILE in the environment names another
// site file (a test, a second terminal on a desk).
namespace Site {

bool hasBuiltInValues();
SiteSettings builtIn();
// The site file the program in `programDir` must read; empty when the built-in values apply.
QString fileFor(const QString& programDir);

// Reads a site file. Refused, with the reason in Korean, when it is missing or unreadable,
// a symbolic link or not a plain file, owned by someone other than root or this user,
// writable by anyone but its owner or readable by everyone, or in a folder others may write.
bool load(const QString& path, SiteSettings* values, QString* reason);

// The keys of [SITE] a start needs and `values` lacks, in file order: the database keys
// unless the embedded database is used, UpdateServer unless the command line names one.
QStringList missingKeys(const SiteSettings& values, bool needDatabase, bool needUpdateServer);

} // namespace Site

// conf.ini in the data folder, from the built-in values.
void WriteConfigDefaults();
void ReadConfig();
// The same on a given file.
void WriteConfigDefaults(const QString& file);
void ReadConfig(const QString& file);
// conf.ini's connection keys from the given site values.
void WriteConfigDefaults(const QString& file, const SiteSettings& site);

// INI access with the Windows profile-function semantics: sections and keys matched without
// regard to case; writing updates the key where it stands and keeps every other line; a
// value read is cut to 254 characters, NUL characters removed and blanks trimmed.
namespace Profile {
QString readString(const QString& section, const QString& key, const QString& defaultValue, const QString& file);
bool writeString(const QString& section, const QString& key, const QString& value, const QString& file);
} // namespace Profile

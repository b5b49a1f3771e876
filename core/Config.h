#pragma once

#include <QString>

// The terminal's settings from conf.ini, held for the life of the process. The connection
// keys are rewritten from the built-in values at every start (WriteConfigDefaults) and then
// read (ReadConfig); keys the program never writes (COMGB, WorkCd, anything an
// administrator adds) keep what is in the file.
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
    // The device of the label printer's port COM9 ([SERIAL] COM9), /dev/ttyS8 by default.
    QString LabelPort;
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

// conf.ini in the data folder.
void WriteConfigDefaults();
void ReadConfig();
// The same on a given file.
void WriteConfigDefaults(const QString& file);
void ReadConfig(const QString& file);

// INI access with the Windows profile-function semantics: sections and keys matched without
// regard to case; writing updates the key where it stands and keeps every other line; a
// value read is cut to 254 characters, NUL characters removed and blanks trimmed.
namespace Profile {
QString readString(const QString& section, const QString& key, const QString& defaultValue, const QString& file);
bool writeString(const QString& section, const QString& key, const QString& value, const QString& file);
} // namespace Profile

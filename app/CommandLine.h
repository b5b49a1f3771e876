#pragma once

#include <QString>
#include <QStringList>

// What the terminal was asked to do on its command line.
struct StartOptions {
    QString dataDir;          // --data-dir DIR: conf.ini, logs, templates; default the program folder
    QString embeddedFile;     // --embedded FILE: the embedded database instead of SQL Server
    bool demo = false;        // --demo: the embedded demo plant in the data folder, created when missing
    QString updateServer;     // --update-server URL: overrides the built-in update server
    QString sqlTraceFile;     // --sql-trace FILE: append every statement to FILE
    bool windowed = false;    // --windowed: screens in windows instead of full-screen
    bool noUpdate = false;    // --no-update: no hand-over to the updater (it restarts the terminal so after a failed update)
    QString error;            // not empty when the command line could not be understood
};

StartOptions parseStartOptions(const QStringList& arguments);
QString startOptionsHelp();
// The answer to --version: "rovez_talo 1.0.0".
QString versionText();

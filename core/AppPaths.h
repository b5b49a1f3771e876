#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Where the terminal keeps its files. The program folder is the executable's folder;
// conf.ini, the monthly .err logs, the Excel template folder and the print folder live in
// the data folder, which is the program folder unless the command line names another.
// The program installed by the package (/opt/rovez-talo) keeps them in /var/lib/rovez-talo.
namespace AppPaths {

QString programDir();
QString dataDir();
// The data folder of a program in `programDir` when the command line names none.
QString defaultDataDir(const QString& programDir);
// Whether `programDir` is the package's program folder (/opt/rovez-talo): the terminal is
// installed, keeps its data in /var/lib/rovez-talo and its site values in /etc/rovez-talo.
bool isInstalledProgramDir(const QString& programDir);
void setDataDir(const QString& dir);

QString configFile();          // <data>/conf.ini
QString errorLogFile();        // <data>/yyyymm.err for the current month
QString inData(const QString& relative);

// Monthly error logs are kept this many months (the current one included).
constexpr int kErrorLogMonths = 12;
// Removes the monthly error logs (yyyymm.err) in `dir` older than `months` months before
// `today`'s month; other files stay. Returns the names removed.
QStringList pruneErrorLogs(const QString& dir, const QDate& today, int months = kErrorLogMonths);

} // namespace AppPaths

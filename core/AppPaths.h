#pragma once

#include <QString>

// Where the terminal keeps its files. The program folder is the executable's folder;
// conf.ini, the monthly .err logs, the Excel template folder and the print folder live in
// the data folder, which is the program folder unless the command line names another.
// The program installed by the package (/opt/rovez-talo) keeps them in /var/lib/rovez-talo.
namespace AppPaths {

QString programDir();
QString dataDir();
// The data folder of a program in `programDir` when the command line names none.
QString defaultDataDir(const QString& programDir);
void setDataDir(const QString& dir);

QString configFile();          // <data>/conf.ini
QString errorLogFile();        // <data>/yyyymm.err for the current month
QString inData(const QString& relative);

} // namespace AppPaths

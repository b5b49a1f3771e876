#pragma once

#include <QString>

// Where the terminal keeps its files. The program folder is the executable's folder;
// conf.ini, the monthly .err logs, the Excel template folder and the print folder live in
// the data folder, which is the program folder unless the command line names another.
namespace AppPaths {

QString programDir();
QString dataDir();
void setDataDir(const QString& dir);

QString configFile();          // <data>/conf.ini
QString errorLogFile();        // <data>/yyyymm.err for the current month
QString inData(const QString& relative);

} // namespace AppPaths

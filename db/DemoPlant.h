#pragma once

#include "db/DbError.h"

#include <QDate>
#include <QTime>
#include <QString>

class Connection;

// The demo plant: an automotive parts plant on the embedded database, all texts Korean,
// with today's work orders, so the terminal can be tried without a SQL Server.
namespace DemoPlant {

// Fills an empty embedded database. `terminalAddress` becomes the ipaddress of one
// machine, so the demo terminal finds its own equipment. `madeAt` is the time of day the
// plant is made: today's running jobs started before it (without it, at their fixed times).
bool create(Connection& connection, const QString& terminalAddress, const QDate& today, DbError* error,
            const QTime& madeAt = QTime());

// Adds thirty days of stored inspections of the pressed side member (SF-2003) before `today`:
// its sheet thickness drifts upward over the last six days while every reading still
// passes, so its control chart shows the run rules firing. Part of the demo file ensure()
// makes.
bool addInspectionHistory(Connection& connection, const QDate& today, DbError* error);

// Creates the database file with the demo plant when the file is missing, made at the
// clock's now (core/Clock.h).
bool ensure(const QString& file, const QString& terminalAddress, DbError* error);

} // namespace DemoPlant

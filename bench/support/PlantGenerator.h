#pragma once

#include <QDate>
#include <QString>

// A large plant for the benchmarks, written straight into an embedded database that already
// has the schema: masters, `orders` work orders of `stepsPerOrder` steps each over the last
// 200 days, and one production result per work order. About 2 % of the orders are open
// (their first steps finished, the rest not started), 0.1 % were finished today, the rest on
// earlier days.
namespace PlantGenerator {

bool fill(const QString& qtConnectionName, const QDate& today, int orders, int stepsPerOrder, QString* error);

// Removes every index the schema created (the tables' own keys stay).
bool dropIndexes(const QString& qtConnectionName, QString* error);

// Work order i's key, its instruction day, and the first step of an open order that may
// start (0 when order i is not open).
QString orderKey(int i);
bool isOpen(int i);
int nextStep(int i);

} // namespace PlantGenerator

#pragma once

#include "base/production/ProductionSql.h"

#include <QDate>
#include <QString>

// Large plants for the benchmarks, written straight into an embedded database that already
// has the schema.
namespace PlantGenerator {

// Work orders with their steps and production results over years of history. The number
// of orders still open and of orders finished today stays the same whatever the history,
// as on a real floor: a bigger plant has more history, not more open work.
struct Plant {
    QDate today;
    int orders = 100000;
    int stepsPerOrder = 5;
    int resultsPerOrder = 1;  // spread over the order's steps; 10 give 1,000,000 results for 100,000 orders
    int openOrders = 2000;    // their first steps finished, the rest not started
    int finishedToday = 100;

    // Days of history: at most 900 work orders and 900 production results a day (their day
    // numbers have three digits).
    int days() const;
    QString orderKey(int i) const;
    bool isOpen(int i) const;
    // The first step of an open order that may start (0 when order i is not open).
    int nextStep(int i) const;
    QDate instructionDay(int i) const;
};

// Masters (processes, machines with the addresses 10.0.0.0 to 10.0.0.9, workers, 50
// finished products, vehicle models, product types, defect and downtime codes), the work
// orders, steps and results, a defect row on every fourth result and a downtime row on
// every tenth. No statistics: the terminal never runs ANALYZE on a plant file.
bool fill(const QString& qtConnectionName, const Plant& plant, QString* error);

// A finished-goods ledger: `otherRows` rows spread over 1,000 products that are not the
// job's, and `ownRows` rows of `product` over three years, 20 of them dated after `today`;
// the product in the product master, and a running job of it on the final process (work
// order, step and production result) for jobEnd().
struct Ledger {
    QDate today;
    QString product = QStringLiteral("FG-100");
    int otherRows = 1000000;
    int ownRows = 10000;
};
bool fillLedger(const QString& qtConnectionName, const Ledger& ledger, QString* error);

// The end of the ledger's running job, today at 09:45:30 with 120 good and 5 defective
// parts, on the process that yields the finished product or on an intermediate one.
ProductionSql::JobEnd jobEnd(const Ledger& ledger, bool finalProcess);

// Removes every index the schema created (the tables' own keys stay) and the statistics.
bool dropIndexes(const QString& qtConnectionName, QString* error);

} // namespace PlantGenerator

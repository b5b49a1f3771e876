#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class Connection;

// A write of a running job's entry (good quantity, workers, defects, downtime, the job end)
// as a value: the statements in the order they run in one transaction, with every value
// fixed when the plan is made, so that the plan can be kept and run later exactly as it
// would run now.
struct EntryPlan {
    // A read inside the transaction, before the statements: the batch runs only when the
    // rows it returns (each field as text) are exactly `expected`. It keeps a save from
    // overwriting what another terminal stored since the screen loaded its rows.
    struct Guard {
        QString statement;
        QList<QStringList> expected;
    };

    QStringList statements;
    std::optional<qint16> expectedRows;  // rows the batch must touch in all (none: any)
    std::optional<Guard> guard;

    bool empty() const { return statements.isEmpty(); }
};

namespace EntryPlans {

enum class Outcome {
    Stored,   // every statement ran and was committed (or there was nothing to store)
    Refused,  // the guard's rows differed: nothing was written, nothing reported
    Failed,   // a database error, reported and logged under the location; nothing written
};

// The one run of a plan on `connection` through the database helpers; `location` names the
// screen in the error log.
Outcome run(const EntryPlan& plan, Connection& connection, const QString& location);

// Rows with each field as text, the way a guard compares them.
QList<QStringList> texts(const QList<QVariantList>& rows);

} // namespace EntryPlans

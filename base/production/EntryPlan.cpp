/*
 * Runs an EntryPlan through the database helpers and turns read rows into text for the guard's
 * comparison. A plan with a guard goes through the checked batch, whose check re-reads the guard
 * statement and compares it with the expected rows; a plan without one goes through the plain
 * batch, or through the counted batch when it names the rows it must touch.
 */
#include "base/production/EntryPlan.h"

#include "db/Db.h"

namespace EntryPlans {

QList<QStringList> texts(const QList<QVariantList>& rows)
{
    QList<QStringList> out;
    // Rows and fields keep their order, so a guard's comparison depends on row order as well as on
    // values.
    out.reserve(rows.size());
    for (const QVariantList& row : rows) {
        QStringList fields;
        for (const QVariant& v : row)
            fields << v.toString();
        out << fields;
    }
    return out;
}

Outcome run(const EntryPlan& plan, Connection& connection, const QString& location)
{
    // An empty plan counts as stored without using the connection.
    if (plan.empty())
        return Outcome::Stored;
    if (plan.guard) {
        // The guard is copied into the check, so the lambda holds its own statement and rows.
        const EntryPlan::Guard guard = *plan.guard;
        const BatchCheck unchanged = [guard](Connection& c) {
            return texts(c.execute(guard.statement).rows) == guard.expected;
        };
        switch (DbExecuteBatchChecked(plan.statements, unchanged, connection, location)) {
        case CheckedBatch::Done:
            return Outcome::Stored;
        case CheckedBatch::Refused:
            return Outcome::Refused;
        case CheckedBatch::Failed:
            return Outcome::Failed;
        }
        // Reached only for a value outside the three cases above.
        return Outcome::Failed;
    }
    // The counted helper is used only when the plan says how many rows the batch must touch.
    const bool stored = plan.expectedRows
                            ? DbExecuteBatchCount(plan.statements, connection, location, *plan.expectedRows)
                            : DbExecuteBatch(plan.statements, connection, location);
    return stored ? Outcome::Stored : Outcome::Failed;
}

} // namespace EntryPlans

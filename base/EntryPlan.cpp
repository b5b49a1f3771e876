/*
 * Runs an EntryPlan either through the terminal's outbox or straight through the database batch
 * helpers, and maps each path's result onto EntryPlans::Outcome. run first asks outboxOn. When the
 * outbox is on, the plan is turned into a KeptEntry by keptEntry and the outbox's Recorded outcome
 * is translated. Otherwise a guard turns the batch into a checked batch, whose refusal can fall
 * back to the plan's `otherwise` statements. Without a guard, the batch runs counted or plain.
 */
#include "base/EntryPlan.h"

#include "db/Db.h"
#include "core/Session.h"
#include "db/Outbox.h"

namespace EntryPlans {

QList<QStringList> texts(const QList<QVariantList>& rows)
{
    return rowTexts(rows);
}

KeptEntry keptEntry(const EntryPlan& plan)
{
    KeptEntry e;
    e.kind = plan.tag.kind;
    e.resultKey = plan.tag.resultKey;
    e.workOrderKey = plan.tag.workOrderKey;
    e.stepKey = plan.tag.stepKey;
    // A tag without a worker falls back to the current session's user.
    e.worker = plan.tag.worker.isEmpty() ? Session::current().userId() : plan.tag.worker;
    e.entered = plan.tag.entered;
    e.statements = plan.statements;
    e.expectedRows = plan.expectedRows;
    // The outbox receives the guard as a check on whole rows, carrying the same statement and
    // expected text rows.
    if (plan.guard)
        e.check = KeptEntry::Check{.statement = plan.guard->statement, .wholeRows = true, .expectedRows = plan.guard->expected};
    e.otherwise = plan.otherwise;
    if (plan.numbering)
        e.numbering = KeptEntry::Numbering{plan.numbering->numberStatement, plan.numbering->dayPrefix,
                                           plan.numbering->placeholder};
    return e;
}

bool outboxOn(const Connection& connection)
{
    const Outbox* outbox = Outbox::current();
    // An embedded connection bypasses the outbox even when the outbox exists and is enabled.
    return outbox && outbox->enabled() && !connection.isEmbedded();
}

Outcome run(const EntryPlan& plan, Connection& connection, const QString& location, QString* message)
{
    // An empty plan reports Stored without touching the outbox or the connection.
    if (plan.empty())
        return Outcome::Stored;
    if (outboxOn(connection)) {
        const Outbox::Recorded r = Outbox::current()->record(connection, keptEntry(plan), location);
        if (message)
            *message = r.message;
        switch (r.outcome) {
        case Outbox::Outcome::Stored:
            return Outcome::Stored;
        case Outbox::Outcome::Kept:
            return Outcome::Kept;
        case Outbox::Outcome::CheckRefused:
            return Outcome::Refused;
        case Outbox::Outcome::NotKept:
            return Outcome::NotKept;
        case Outbox::Outcome::Failed:
            return Outcome::Failed;
        }
        // Reached only for an outbox outcome the switch does not name, which is treated as a
        // failure.
        return Outcome::Failed;
    }
    if (plan.guard) {
        // The guard is copied by value into the check, so the lambda does not refer back to
        // `plan`.
        const EntryPlan::Guard guard = *plan.guard;
        const BatchCheck unchanged = [guard](Connection& c) {
            // The check passes only when the rows, in order and as text, equal `expected` exactly;
            // an extra, missing or reordered row refuses the batch.
            return texts(c.execute(guard.statement).rows) == guard.expected;
        };
        switch (DbExecuteBatchChecked(plan.statements, unchanged, connection, location)) {
        case CheckedBatch::Done:
            return Outcome::Stored;
        case CheckedBatch::Refused:
            if (!plan.otherwise.isEmpty()) {
                // The fallback is a copy with no guard and no `otherwise`, so the recursive run
                // takes the unguarded path once and cannot recurse again; its expectedRows and tag
                // are kept.
                EntryPlan other = plan;
                other.statements = plan.otherwise;
                other.otherwise.clear();
                other.guard.reset();
                return run(other, connection, location, message);
            }
            return Outcome::Refused;
        case CheckedBatch::Failed:
            return Outcome::Failed;
        }
        return Outcome::Failed;
    }
    // With expectedRows the count helper receives the expected total of touched rows; without it
    // any row count is accepted.
    const bool stored = plan.expectedRows
                            ? DbExecuteBatchCount(plan.statements, connection, location, *plan.expectedRows)
                            : DbExecuteBatch(plan.statements, connection, location);
    return stored ? Outcome::Stored : Outcome::Failed;
}

} // namespace EntryPlans

#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class Connection;

// A write of a running job's entry (good quantity, workers, defects, downtime, the job end,
// inspections and mold conditions) as a value: the statements in the order they run in one transaction, with every value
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

    // Whose entry it is, for the terminal's outbox: when the server cannot be reached on the
    // SQL Server path, the plan is kept on the terminal under this kind and job and sent
    // when the server answers again; `entered` is what the worker entered, as the screens
    // show it until then.
    struct Tag {
        QString kind;  // KeptKind: "양품수량", "불량", "비가동" …
        QString resultKey;
        QString workOrderKey;
        QString stepKey;
        QString worker;
        QList<QPair<QString, QString>> entered;
    };

    QStringList statements;
    std::optional<qint16> expectedRows;  // rows the batch must touch in all (none: any)
    std::optional<Guard> guard;
    // With a guard: the statements that run instead when its rows differ (nothing is refused).
    QStringList otherwise;
    // A day number drawn inside the transaction (inspections): `numberStatement` gives the
    // next number of `dayPrefix`, written where `placeholder` stands in the statements. Run
    // only through the terminal's outbox; without it the feature draws its number itself.
    struct Numbering {
        QString numberStatement;
        QString dayPrefix;
        QString placeholder;
    };
    std::optional<Numbering> numbering;
    Tag tag;

    bool empty() const { return statements.isEmpty(); }
};

namespace EntryPlans {

enum class Outcome {
    Stored,   // every statement ran and was committed (or there was nothing to store)
    Kept,     // the server could not be reached: kept on the terminal, sent when it answers
    Refused,  // the guard's rows differed: nothing was written, nothing reported
    Failed,   // a database error, reported and logged under the location; nothing written
    NotKept,  // neither on the server nor on the terminal: the worker must be told so
};

// The one run of a plan on `connection`: through the terminal's outbox when it is on (SQL
// Server with the applied table), otherwise through the database helpers; `location` names
// the screen in the error log. `message` receives what the worker is to be told after Kept
// and NotKept.
Outcome run(const EntryPlan& plan, Connection& connection, const QString& location, QString* message = nullptr);

// A use case's result after its plan ran: `done` with `doneNotice` when stored, `done` with
// the notice that it is kept on the terminal, `failed` with the notice that it is NOT saved,
// and `failed` without a notice after a failure the helpers have reported.
template <typename Result, typename ResultOutcome>
Result resultOf(Outcome outcome, const QString& message, ResultOutcome done, const QString& doneNotice,
                ResultOutcome failed)
{
    switch (outcome) {
    case Outcome::Stored:
        return Result{done, doneNotice};
    case Outcome::Kept:
        return Result{done, message};
    case Outcome::NotKept:
        return Result{failed, message};
    case Outcome::Refused:
    case Outcome::Failed:
        break;
    }
    return Result{failed, QString()};
}

// True when the plans on `connection` go through the terminal's outbox.
bool outboxOn(const Connection& connection);

// Rows with each field as text, the way a guard compares them.
QList<QStringList> texts(const QList<QVariantList>& rows);

} // namespace EntryPlans

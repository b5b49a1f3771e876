#pragma once

#include <QString>
#include <QStringList>

#include "db/Connection.h"

#include <functional>
#include <optional>


// Day numbers (yyyymmdd + a three-digit counter: work orders, production results,
// inspections) are drawn and used in one transaction: the statement that computes the next
// number runs inside the transaction that inserts it, so two terminals can never draw the
// same number.
//
// What keeps two terminals apart: on the embedded database the transaction begins with
// BEGIN IMMEDIATE, which takes the write lock before the number is read, so the second
// terminal waits until the first has committed. On SQL Server the number statement reads
// its table WITH (UPDLOCK, HOLDLOCK) (see rangeLockHint): the key range of the day's numbers
// stays update-locked until the transaction ends, so a second reader of the same range
// waits, and any insert into the range waits too.
namespace NumberedBatch {

enum class Outcome {
    Done,     // committed
    DayFull,  // the day has used all 999 numbers; nothing written, nothing reported
    Refused,  // the caller's check refused the batch; nothing written, nothing reported
    Failed,   // a database error or an unusable number, reported by the helpers; nothing written
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString number;  // the number drawn (also when the day is full)
};

// Builds the statements of the batch from the number drawn; nullopt when that number
// cannot be used (an adjusted number that left the day), which ends as DayFull.
using Build = std::function<std::optional<QStringList>(const QString& number)>;

// A look at the database inside the transaction, after the number has been drawn, so it
// sees what another terminal committed before this one got its turn: `statement` runs right
// after the number statement, in the same round trip on SQL Server, and `accept` judges its
// result; false refuses the batch.
struct Check {
    QString statement;
    std::function<bool(const QueryResult& result)> accept;
};

// Runs `numberStatement` (one value: the next number of `dayPrefix`) and then the built
// statements, in one transaction. Database errors are reported like the other helpers do
// (message box with the database's text, error log record at `location`). With
// expectedRows every built statement must touch exactly that many rows.
Result run(Connection& connection, const QString& numberStatement, const QString& dayPrefix, const Build& build,
           const QString& location, std::optional<qint16> expectedRows = std::nullopt, const Check& check = {});

// True when `number` is the day prefix followed by a counter 001..999.
bool isDayNumber(const QString& number, const QString& dayPrefix);

// The table hint the number statements carry on SQL Server (empty on the embedded
// database, whose transaction already holds the write lock).
QString rangeLockHint(const Connection& connection);

} // namespace NumberedBatch

/*
 * Draws the next number of the day and writes the statements built with it in one transaction. The
 * number statement and an optional check statement are read together first, then the number is
 * tested against the day prefix and the check is consulted. Only then are the built statements
 * run, with optional row-count checks, before the commit.
 */
#include "db/NumberedBatch.h"

#include "db/Connection.h"
#include "db/Db.h"
#include "db/Transaction.h"

namespace NumberedBatch {

bool isDayNumber(const QString& number, const QString& dayPrefix)
{
    // A day number is the eight-character prefix followed by three digits from 001 to 999; 000 is
    // refused because the counter wraps to it.
    if (dayPrefix.size() != 8 || number.size() != 11 || !number.startsWith(dayPrefix))
        return false;
    const QString counter = number.mid(8);
    for (const QChar c : counter)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return counter != QLatin1String("000");
}

QString rangeLockHint(const Connection& connection)
{
    // On SQL Server the range read stays locked until the transaction ends; the embedded database
    // takes no hint because its transaction holds the write lock from the start.
    return connection.isEmbedded() ? QString() : QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)");
}

Result run(Connection& connection, const QString& numberStatement, const QString& dayPrefix, const Build& build,
           const QString& location, std::optional<qint16> expectedRows, const Check& check)
{
    Result result;
    if (!connection.isOpen())
        DbConnect();
    Transaction transaction(connection);
    if (!transaction.begun()) {
        WriteErrorLog(transaction.error(), transaction.error().description, location);
        return result;
    }

    QStringList first{numberStatement};
    if (check.accept)
        first << check.statement;
    const QList<QueryResult> looked = connection.executeBatch(first);
    for (const QueryResult& r : looked) {
        if (!r.ok()) {
            transaction.rollback();
            WriteErrorLog(r.error, r.error.description, location);
            return result;
        }
    }
    const QueryResult& drawn = looked.constFirst();
    if (!drawn.rows.isEmpty() && !drawn.rows.first().isEmpty())
        result.number = drawn.rows.first().first().toString().trimmed();

    // Past 999 the counter formula wraps to 000 (or grows a digit): the day is full.
    const bool sameDay = result.number.startsWith(dayPrefix) && result.number.size() >= 11;
    // A number of this day that fails the digit test, such as one ending in 000 or twelve
    // characters long, means the day has run out: DayFull, with nothing logged.
    if (sameDay && !isDayNumber(result.number, dayPrefix)) {
        result.outcome = Outcome::DayFull;
        return result;
    }
    // A number not of this day at all is logged as an error.
    if (!sameDay) {
        transaction.rollback();
        WriteErrorLog(DbError{}, QStringLiteral("번호를 만들 수 없습니다: ") + result.number, location);
        return result;
    }

    // The check sees the second result of the first batch, the rows of its own statement.
    if (check.accept && !check.accept(looked.value(1))) {
        result.outcome = Outcome::Refused;
        return result;
    }

    // A build that returns nullopt is also reported as DayFull.
    const std::optional<QStringList> statements = build(result.number);
    if (!statements) {
        result.outcome = Outcome::DayFull;
        return result;
    }
    // The built statements travel as one batch on SQL Server; their row counts are checked
    // in order.
    for (const QueryResult& r : connection.executeBatch(*statements)) {
        if (!r.ok()) {
            transaction.rollback();
            WriteErrorLog(r.error, r.error.description, location);
            return result;
        }
        // A driver that reports -1 for "no rows" must never pass the check.
        if (expectedRows && r.rowsAffected != *expectedRows) {
            transaction.rollback();
            WriteErrorLog(DbError{}, QString(), location);
            return result;
        }
    }
    if (!transaction.commit()) {
        WriteErrorLog(transaction.error(), transaction.error().description, location);
        return result;
    }
    result.outcome = Outcome::Done;
    return result;
}

} // namespace NumberedBatch

#pragma once

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ResultSet.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

// The one database connection of the terminal and the small set of helpers every screen
// runs its statements through. The helpers report every failure themselves (message box
// with the database's text, a record in the monthly error log) and hand the screen a plain
// result: true/false, a value, a row.

// --- Shared state, one of each for the process ---
// A screen builds its statements as values and hands them to the helpers below; the grid
// fill returns its row count; the user id belongs to the Session (core/Session.h).
Connection& DbConnection();

// --- Which database DbConnect opens ---
// SQL Server from conf.ini (the default), or the embedded database in `file`.
void UseEmbeddedDatabase(const QString& file);
void UseSqlServer();
bool UsingEmbeddedDatabase();
ConnectionSettings CurrentConnectionSettings();

// --- Helpers ---
bool DbConnect();
void DbReconnectPrompt();
bool DbExecute(const QString& statement, Connection& connection, const QString& location);
bool DbExecuteBatch(const QStringList& statements, Connection& connection, const QString& location);
bool DbExecuteBatchCount(const QStringList& statements, Connection& connection, const QString& location,
                         qint16 expectedRows);
// Runs the statements in one transaction like DbExecuteBatch and hands back the rows the
// statement at `readIndex` returned (rows written, read and removed again by one batch are
// seen by this connection only); nullopt after a failure, reported, with everything rolled
// back.
std::optional<QueryResult> DbExecuteBatchReading(const QStringList& statements, int readIndex, Connection& connection,
                                                 const QString& location);
// Runs the statements in one transaction like DbExecuteBatch once `check` has looked at the
// database inside that transaction, where it sees what another terminal committed before
// this one got its turn: on the embedded database the transaction holds the write lock from
// its start; on SQL Server what the check reads WITH (UPDLOCK, HOLDLOCK) stays locked until
// the end. A check that answers false (or fails) writes nothing and reports nothing.
using BatchCheck = std::function<bool(Connection& connection)>;
enum class CheckedBatch { Done, Refused, Failed };
CheckedBatch DbExecuteBatchChecked(const QStringList& statements, const BatchCheck& check, Connection& connection,
                                   const QString& location);
// Every row the statement returned, with its column names; nullopt after an error, reported
// and logged under `location`.
std::optional<QueryResult> DbGetRows(const QString& statement, Connection& connection, const QString& location);
// Empty text for no row and for a null first column, otherwise the value in its own type;
// an invalid value after an error.
QVariant DbGetValue(const QString& statement, Connection& connection, const QString& location);
// One element per column of the first row (nulls stay null); one empty text for no row;
// nullopt after an error.
std::optional<QVariantList> DbGetRow(const QString& statement, Connection& connection, const QString& location);

void WriteErrorLog(const DbError& error, const QString& description, const QString& location);
// The text WriteErrorLog appends to the monthly file for these arguments at `when`.
QString ErrorLogRecord(const DbError& error, const QString& description, const QString& location,
                       const QDateTime& when);

// Scanner and code entry must not be converted to Hangul. Linux input methods deliver
// scanner input as plain text, so there is nothing to switch here.
void SetImeAlphanumeric(QWidget* control);

// The texts the helpers show.
namespace DbText {
inline const QString OpenFailed = QStringLiteral("데이타베이스를 OPEN 할수 없습니다.");
inline const QString CausePrefix = QStringLiteral("CAUSE - ");
inline const QString Disconnected = QStringLiteral("데이터베이스와의 접속이 끊여졌습니다.");
inline const QString RetryQuestion = QStringLiteral("재시도 하시겠습니까?");
inline const QString Reconnected = QStringLiteral("접속되었습니다.");
inline const QString ReconnectFailed = QStringLiteral("접속실패!!! 전산실에 문의하여 주십시요...");
} // namespace DbText

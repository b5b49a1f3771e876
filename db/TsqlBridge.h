#pragma once

#include <QString>
#include <QStringList>

// The T-SQL bridge of the embedded database. The terminal writes every statement once, in
// T-SQL; on SQL Server it goes out unchanged, on the embedded SQLite database this
// translator rewrites the constructs SQLite lacks. The functions the rewritten text calls
// (tsql_add, tsql_left, ...) and the TSQL_CI collation are registered on the connection
// by registerTsqlFunctions().
namespace TsqlBridge {

struct Translation {
    bool ok = false;
    QString sql;    // SQLite text when ok
    QString error;  // names the construct that could not be translated
};

// Translates one statement. Data-definition statements (CREATE, DROP, ALTER) are passed
// through unchanged.
Translation translate(const QString& tsql);

// Splits a batch into statements at semicolons outside strings, brackets and comments.
// Blank statements are dropped.
QStringList splitStatements(const QString& batch);

} // namespace TsqlBridge

struct sqlite3;

namespace TsqlBridge {
// Registers the bridge's functions and the TSQL_CI collation (letter case and trailing
// blanks ignored, like SQL Server's default collation). False with a reason on failure.
bool registerTsqlFunctions(sqlite3* handle, QString* error);
} // namespace TsqlBridge

namespace TsqlBridge {
// translate() without its cache of translated statements (benchmarks, diagnostics).
Translation translateUncached(const QString& tsql);
// The translation without the rewrites that only help the embedded engine's planner
// (TsqlPushDown): the statement as written, for the tests that compare both.
Translation translateAsWritten(const QString& tsql);
} // namespace TsqlBridge

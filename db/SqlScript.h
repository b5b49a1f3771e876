#pragma once

#include <QString>
#include <QStringList>

class QTextStream;
class Connection;

// talo-sql, the administrator's tool: T-SQL from a file or standard input, batches
// separated by a line GO, run through the terminal's own connection code.

// Splits a script at lines holding only GO (any letter case, blanks around it allowed).
QStringList splitGoBatches(const QString& script);

// Runs one batch and prints its result: rows as tab-separated text under a header line,
// "(N rows affected)" for other statements. False with the database's text on error.
bool runSqlBatch(Connection& connection, const QString& batch, QTextStream& out, QString* error);

// The whole tool; returns the process exit code.
int runTaloSql(const QStringList& arguments);

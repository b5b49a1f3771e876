#pragma once

#include "db/DbError.h"

#include <QString>

class Connection;

// The production database's tables as the terminal uses them. The office side owns the
// schema on SQL Server; the embedded database gets the same tables from here.
namespace Schema {

// Creates every table and index on an embedded database that has none yet; on one that
// has its tables, adds the indexes it lacks (ensureIndexes).
bool ensureEmbedded(Connection& connection, DbError* error);

// Indexes added after plants were first set up are written CREATE INDEX IF NOT EXISTS in the
// schema; this creates those an existing file lacks, one by one, skipping any whose table is
// missing. False with the first failure when one could not be made (read-only file, another
// terminal writing past the time-out); the statements return the same rows without it.
bool ensureIndexes(Connection& connection, DbError* error);

// The DDL of the embedded database (SQLite) and the same schema for a SQL Server test database.
QString embeddedScript();
QString sqlServerScript();

} // namespace Schema

#pragma once

#include "db/DbError.h"

#include <QString>

class Connection;

// The production database's tables as the terminal uses them. The office side owns the
// schema on SQL Server; the embedded database gets the same tables from here.
namespace Schema {

// The mark of the terminal's embedded database (PRAGMA application_id) and the version of its
// schema (PRAGMA user_version); upgrades go by that version.
constexpr int kApplicationId = 0x524F565A;  // "ROVZ"
constexpr int kSchemaVersion = 1;

// Creates every table and index the embedded database lacks, one by one (what was added to a
// database in use is written to the error log), and marks the file as the terminal's. A file
// of another program, or of a newer schema, is refused and left unchanged. Tables and indexes
// added after plants were first set up are created this way in a file made by an earlier version.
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

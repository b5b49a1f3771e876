#pragma once

#include "db/DbError.h"

#include <QString>

class Connection;

// The production database's tables as the terminal uses them. The office side owns the
// schema on SQL Server; the embedded database gets the same tables from here.
namespace Schema {

// Creates every table and index on an embedded database that has none yet.
bool ensureEmbedded(Connection& connection, DbError* error);

// The DDL of the embedded database (SQLite) and the same schema for a SQL Server test database.
QString embeddedScript();
QString sqlServerScript();

} // namespace Schema

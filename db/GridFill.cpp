/*
 * Runs a grid's statement on the shared connection inside the configured database and hands the
 * rows to the grid's sink, or logs the failure and returns 0.
 */
#include "db/GridFill.h"

#include "core/Config.h"
#include "db/BusyCursor.h"
#include "db/Db.h"

long DbFillGrid(const QString& statement, const QString& location, const GridRowsSink& take)
{
    BusyCursor busy;
    Connection& connection = DbConnection();
    if (!connection.isOpen())
        return GridFillNotConnected;
    // The default database is set in the same round trip as the statement.
    QueryResult result = connection.executeIn(Config().DBName, statement);
    const DbError error = result.error;
    if (error.isError()) {
        // Cursor back before reconnecting and logging, so neither runs under the busy pointer.
        busy.restore();
        if (error.isLostConnection())
            DbConnect();
        WriteErrorLog(error, error.description, location);
        return 0;
    }
    return take(std::move(result.rows));
}

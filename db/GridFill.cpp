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
    DbError error;
    QueryResult result;
    if (connection.setDefaultDatabase(Config().DBName, &error)) {
        result = connection.execute(statement);
        error = result.error;
    }
    if (error.isError()) {
        SharedResultSet().close();
        busy.restore();
        if (error.isLostConnection())
            DbConnect();
        WriteErrorLog(error, error.description, location);
        return 0;
    }
    return take(std::move(result.rows));
}

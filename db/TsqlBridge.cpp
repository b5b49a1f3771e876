#include "db/TsqlBridge.h"

#include <sqlite3.h>

// Placeholder until the translator lands: passes statements through unchanged.
namespace TsqlBridge {

Translation translate(const QString& tsql)
{
    return Translation{true, tsql, QString()};
}

QStringList splitStatements(const QString& batch)
{
    QStringList out;
    for (const QString& s : batch.split(QLatin1Char(';'))) {
        if (!s.trimmed().isEmpty())
            out << s;
    }
    return out;
}

bool registerTsqlFunctions(sqlite3* handle, QString* error)
{
    Q_UNUSED(handle);
    Q_UNUSED(error);
    return true;
}

} // namespace TsqlBridge

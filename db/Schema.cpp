#include "db/Schema.h"

#include "db/Connection.h"
#include "db/Transaction.h"
#include "db/TsqlBridge.h"

#include <QFile>

namespace {
QString resourceText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}
} // namespace

namespace Schema {

QString embeddedScript()
{
    return resourceText(QStringLiteral(":/db/sql/schema_embedded.sql"));
}

QString sqlServerScript()
{
    return resourceText(QStringLiteral(":/db/sql/schema_sqlserver.sql"));
}

bool ensureEmbedded(Connection& connection, DbError* error)
{
    const QueryResult existing = connection.execute(
        QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'B_JAKUPJISI_MASTER'"));
    if (!existing.ok()) {
        if (error)
            *error = existing.error;
        return false;
    }
    if (!existing.rows.isEmpty() && existing.rows.first().value(0).toInt() > 0)
        return true;
    Transaction transaction(connection);
    if (!transaction.begun()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    for (const QString& statement : TsqlBridge::splitStatements(embeddedScript())) {
        const QueryResult r = connection.execute(statement);
        if (!r.ok()) {
            if (error)
                *error = r.error;
            return false;
        }
    }
    if (!transaction.commit()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    return true;
}

} // namespace Schema

#include "db/Schema.h"

#include "db/Connection.h"
#include "db/Transaction.h"
#include "db/TsqlBridge.h"

#include <QFile>

namespace {
// ADO's number for an error raised while running a command.
constexpr int kSchemaErrorNumber = -2147217900;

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
    // A missing script must not pass for an empty schema: every later statement would fail
    // with "no such table" instead of naming the cause.
    const QStringList statements = TsqlBridge::splitStatements(embeddedScript());
    if (statements.isEmpty()) {
        if (error)
            *error = DbError{kSchemaErrorNumber, QStringLiteral("내장 데이터베이스의 스키마 스크립트를 찾을 수 없습니다.")};
        return false;
    }
    return executeInTransaction(connection, statements, error);
}

} // namespace Schema

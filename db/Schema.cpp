#include "db/Schema.h"

#include "db/Connection.h"
#include "db/Transaction.h"
#include "db/TsqlBridge.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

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

namespace {

// Tables added after plants were first set up are written CREATE TABLE IF NOT EXISTS, with
// their indexes IF NOT EXISTS: a file made by an earlier version gets them at open. They are
// the terminal's own records; a file that cannot take them now still opens, and the features
// that use them look for the table before they write.
void addLaterTables(Connection& connection)
{
    static const QRegularExpression later(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression anyTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\b"),
                                             QRegularExpression::CaseInsensitiveOption
                                                 | QRegularExpression::MultilineOption);
    const QStringList statements = TsqlBridge::splitStatements(embeddedScript());
    QStringList tables;
    for (const QString& statement : statements) {
        const QRegularExpressionMatch m = later.match(statement);
        if (m.hasMatch())
            tables << m.captured(1);
    }
    for (const QString& table : std::as_const(tables)) {
        const QueryResult present = connection.execute(
            QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '") + table
            + QStringLiteral("'"));
        if (!present.ok() || present.rows.isEmpty() || present.rows.first().value(0).toInt() > 0)
            continue;
        // The table and its indexes together: what follows the table in the script up to the
        // next table is its indexes.
        QStringList own;
        bool inside = false;
        for (const QString& statement : statements) {
            if (statement.contains(anyTable))
                inside = later.match(statement).captured(1) == table;
            if (inside)
                own << statement;
        }
        DbError ignored;
        executeInTransaction(connection, own, &ignored);
    }
}

} // namespace

bool ensureEmbedded(Connection& connection, DbError* error)
{
    const QueryResult existing = connection.execute(
        QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'B_JAKUPJISI_MASTER'"));
    if (!existing.ok()) {
        if (error)
            *error = existing.error;
        return false;
    }
    if (!existing.rows.isEmpty() && existing.rows.first().value(0).toInt() > 0) {
        addLaterTables(connection);
        // A plant made by an earlier version opens even if an index cannot be added now: its
        // statements only run slower until the next start adds it.
        ensureIndexes(connection, nullptr);
        return true;
    }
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

bool ensureIndexes(Connection& connection, DbError* error)
{
    static const QRegularExpression addedIndex(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)\\s+ON\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    const QueryResult known = connection.execute(
        QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type IN ('table', 'index')"));
    if (!known.ok()) {
        if (error)
            *error = known.error;
        return false;
    }
    QSet<QString> names;
    for (const QVariantList& row : known.rows)
        names.insert(row.value(0).toString());
    bool allMade = true;
    for (const QString& statement : TsqlBridge::splitStatements(embeddedScript())) {
        const QRegularExpressionMatch m = addedIndex.match(statement);
        if (!m.hasMatch() || names.contains(m.captured(1).toLower()) || !names.contains(m.captured(2).toLower()))
            continue;
        const QueryResult r = connection.execute(statement);
        if (!r.ok() && allMade) {
            allMade = false;
            if (error)
                *error = r.error;
        }
    }
    return allMade;
}

} // namespace Schema

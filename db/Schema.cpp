#include "db/Schema.h"

#include "db/Connection.h"
#include "db/Transaction.h"
#include "db/TsqlBridge.h"
#include "db/TsqlTokenizer.h"
#include "core/PrivateFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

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

bool failWith(DbError* error, const QString& text)
{
    if (error)
        *error = DbError{kSchemaErrorNumber, text};
    return false;
}

int firstInt(Connection& connection, const QString& sql, bool* ok)
{
    const QueryResult r = connection.execute(sql);
    *ok = r.ok() && !r.rows.isEmpty();
    return *ok ? r.rows.first().value(0).toInt() : 0;
}

// What a "CREATE [UNIQUE] TABLE|INDEX [IF NOT EXISTS] name ..." statement makes.
struct Created {
    QString name;         // empty for any other statement
    bool index = false;
    QString statement;    // with IF NOT EXISTS, so two terminals repairing at once both succeed
};

Created createdObject(const QString& statement)
{
    QList<TsqlTokenizer::Token> words;
    for (const TsqlTokenizer::Token& t : TsqlTokenizer::tokenize(statement)) {
        if (!TsqlTokenizer::isTrivia(t.kind))
            words << t;
        if (words.size() == 7)
            break;
    }
    const auto word = [&](int i) { return i < words.size() ? statement.mid(words[i].pos, words[i].len).toUpper() : QString(); };
    int i = 0;
    if (word(i++) != QLatin1String("CREATE"))
        return {};
    if (word(i) == QLatin1String("UNIQUE"))
        ++i;
    const QString kind = word(i++);
    if (kind != QLatin1String("TABLE") && kind != QLatin1String("INDEX"))
        return {};
    Created c;
    c.index = kind == QLatin1String("INDEX");
    c.statement = statement;
    if (word(i) == QLatin1String("IF"))
        i += 3;
    else if (i < words.size())
        c.statement.insert(words[i].pos, QStringLiteral("IF NOT EXISTS "));
    if (i < words.size())
        c.name = statement.mid(words[i].pos, words[i].len);
    return c;
}

} // namespace

bool ensureEmbedded(Connection& connection, DbError* error)
{
    // A missing script must not pass for an empty schema: every later statement would fail
    // with "no such table" instead of naming the cause.
    const QStringList statements = TsqlBridge::splitStatements(embeddedScript());
    if (statements.isEmpty())
        return failWith(error, QStringLiteral("내장 데이터베이스의 스키마 스크립트를 찾을 수 없습니다."));

    bool ok = false;
    const int application = firstInt(connection, QStringLiteral("PRAGMA application_id"), &ok);
    const int version = ok ? firstInt(connection, QStringLiteral("PRAGMA user_version"), &ok) : 0;
    const QueryResult existing =
        connection.execute(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type IN ('table', 'index')"));
    if (!ok || !existing.ok()) {
        if (error)
            *error = existing.ok() ? DbError{kSchemaErrorNumber, QStringLiteral("데이터베이스 파일을 읽을 수 없습니다.")}
                                   : existing.error;
        return false;
    }
    QSet<QString> present;
    for (const QVariantList& row : existing.rows)
        present.insert(row.value(0).toString());

    QList<Created> missingTables;
    QList<Created> missingIndexes;
    QStringList ours;
    for (const QString& statement : statements) {
        const Created c = createdObject(statement);
        if (c.name.isEmpty())
            continue;
        ours << c.name.toLower();
        if (!present.contains(c.name.toLower()))
            (c.index ? missingIndexes : missingTables) << c;
    }

    // Whose file is it: marked as ours, new (empty), or from before the mark (holding our
    // tables). Any other file belongs to another program and is never changed.
    const bool marked = application == kApplicationId;
    const bool holdsOurs = std::any_of(ours.cbegin(), ours.cend(), [&](const QString& n) { return present.contains(n); });
    if (!marked && (application != 0 || (!present.isEmpty() && !holdsOurs)))
        return failWith(error, QStringLiteral("이 파일은 단말기의 데이터베이스가 아닙니다. 다른 프로그램의 파일은 사용할 수 없습니다: ")
                                   + connection.settings().embeddedFile);
    if (version > kSchemaVersion)
        return failWith(error, QStringLiteral("더 새로운 프로그램이 만든 데이터베이스입니다 (스키마 ")
                                   + QString::number(version) + QStringLiteral("). 프로그램을 업데이트하여 주십시오."));
    if (marked && version == kSchemaVersion && missingTables.isEmpty() && missingIndexes.isEmpty())
        return true;

    // What is missing is created table by table and index by index; what is there stays.
    // The tables and the mark go in one transaction. Later schema versions add their steps
    // here, by the version found in the file.
    QStringList steps;
    for (const Created& c : missingTables)
        steps << c.statement;
    steps << QStringLiteral("PRAGMA application_id = ") + QString::number(kApplicationId)
          << QStringLiteral("PRAGMA user_version = ") + QString::number(kSchemaVersion);
    if (!executeInTransaction(connection, steps, error))
        return false;
    // An index is only a help: one that cannot be made (a unique index over rows stored twice
    // meanwhile) is logged and the terminal works on without it.
    QStringList added;
    for (const Created& c : missingTables)
        added << c.name;
    QStringList failed;
    for (const Created& c : missingIndexes) {
        const QueryResult r = connection.execute(c.statement);
        if (r.ok())
            added << c.name;
        else
            failed << c.name + QStringLiteral(" (") + r.error.description + QStringLiteral(")");
    }
    const QString location = QStringLiteral("Schema ") + connection.settings().embeddedFile;
    if (!present.isEmpty() && !added.isEmpty())
        PrivateFile::logError(location, QStringLiteral("없던 테이블과 색인을 만들었습니다: ") + added.join(QStringLiteral(", ")));
    if (!failed.isEmpty())
        PrivateFile::logError(location, QStringLiteral("색인을 만들 수 없습니다: ") + failed.join(QStringLiteral(", ")));
    return true;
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

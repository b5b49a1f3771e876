/*
 * Keeps, for each database, whether the genealogy table exists. tableAvailable asks the server
 * once through GenealogySql's check and stores the answer in a hash that lasts for the whole
 * process. knownAvailable only reads that hash and never queries. A failed query returns false
 * without being stored, so the next call asks again.
 */
#include "base/production/LotGenealogy.h"

#include "db/Db.h"
#include "base/production/GenealogySql.h"

#include <QHash>

namespace LotGenealogy {

namespace {

// One answer per database: the key names the connection and what it was opened on.
QHash<QString, bool>& answers()
{
    // A function-local static shared by both functions: it lives until the process exits and is
    // never cleared.
    static QHash<QString, bool> known;
    return known;
}

// Joins the connection name, embedded file, server and database with '|', so one connection name
// reopened on another database gets its own entry.
QString databaseKey(const Connection& connection)
{
    const ConnectionSettings& s = connection.settings();
    return connection.qtConnectionName() + QLatin1Char('|') + s.embeddedFile + QLatin1Char('|') + s.serverAddress
         + QLatin1Char('|') + s.databaseName;
}

} // namespace

std::optional<bool> knownAvailable(const Connection& connection)
{
    const auto it = answers().constFind(databaseKey(connection));
    return it == answers().cend() ? std::nullopt : std::optional<bool>(it.value());
}

bool tableAvailable(Connection& connection)
{
    QHash<QString, bool>& known = answers();
    const QString key = databaseKey(connection);
    const auto it = known.constFind(key);
    if (it != known.cend())
        return it.value();
    const QVariant v = DbGetValue(GenealogySql::tableCheck(connection.isEmbedded()), connection,
                                  QStringLiteral("LotGenealogy tableAvailable"));
    // An invalid value means the query failed; it returns before the insert so nothing is cached.
    if (!v.isValid())
        return false;
    const bool present = GenealogySql::tablePresent(v);
    known.insert(key, present);
    return present;
}

} // namespace LotGenealogy

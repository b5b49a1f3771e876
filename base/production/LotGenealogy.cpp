#include "base/production/LotGenealogy.h"

#include "db/Db.h"
#include "base/production/GenealogySql.h"

#include <QHash>

namespace LotGenealogy {

bool tableAvailable(Connection& connection)
{
    // One answer per database: the key names the connection and what it was opened on.
    static QHash<QString, bool> known;
    const ConnectionSettings& s = connection.settings();
    const QString key = connection.qtConnectionName() + QLatin1Char('|') + s.embeddedFile + QLatin1Char('|')
                      + s.serverAddress + QLatin1Char('|') + s.databaseName;
    const auto it = known.constFind(key);
    if (it != known.cend())
        return it.value();
    const QVariant v = DbGetValue(GenealogySql::tableCheck(connection.isEmbedded()), connection,
                                  QStringLiteral("LotGenealogy tableAvailable"));
    if (!v.isValid())
        return false;
    const bool present = GenealogySql::tablePresent(v);
    known.insert(key, present);
    return present;
}

} // namespace LotGenealogy

/*
 * Reads the lots chosen on the material sheet for the job end's record, and checks whether the
 * database holds the genealogy table. The check's answer is cached per connection and database for
 * as long as the process runs.
 */
#include "production/LotGenealogy.h"

#include "db/Db.h"
#include "production/Quantity.h"
#include "ui/clsSpread.h"
#include "ui/SpreadModel.h"

#include <QHash>

namespace LotGenealogy {

QList<GenealogySql::ConsumedLot> chosenLots(const clsSpread& sheet)
{
    const int lotCol = sheet.ColByID(QStringLiteral("LOT NO"));
    const int qtyCol = sheet.ColByID(QStringLiteral("투입수량"));
    QList<GenealogySql::ConsumedLot> lots;
    // A sheet without either column yields no lots.
    if (lotCol == 0 || qtyCol == 0)
        return lots;
    for (int r = 1; r <= sheet.MaxRows(); ++r) {
        const QString lot = sheet.TextWithColID(QStringLiteral("LOT NO"), r).trimmed();
        if (lot.isEmpty() || lot == QLatin1String("0"))
            continue;
        // The cell's own value, not its text with separators.
        const QString raw = sheet.model()->value(r - 1, qtyCol - 1).toString();
        // A quantity that does not parse is recorded as the raw cell text.
        const auto quantity = Quantity::parse(raw);
        lots.append({sheet.TextWithColID(QStringLiteral("제품코드"), r), lot, quantity ? quantity->toString() : raw});
    }
    return lots;
}

bool tableAvailable(Connection& connection)
{
    // One answer per database: the key names the connection and what it was opened on.
    static QHash<QString, bool> known;
    const ConnectionSettings& s = connection.settings();
    // The connection name alone is not enough: the same connection opened on another file, server
    // or database gets its own answer.
    const QString key = connection.qtConnectionName() + QLatin1Char('|') + s.embeddedFile + QLatin1Char('|')
                      + s.serverAddress + QLatin1Char('|') + s.databaseName;
    const auto it = known.constFind(key);
    if (it != known.cend())
        return it.value();
    const QVariant v = DbGetValue(GenealogySql::tableCheck(connection.isEmbedded()), connection,
                                  QStringLiteral("LotGenealogy tableAvailable"));
    // An invalid value is not cached, so the next call asks again.
    if (!v.isValid())
        return false;
    const bool present = GenealogySql::tablePresent(v);
    known.insert(key, present);
    return present;
}

} // namespace LotGenealogy

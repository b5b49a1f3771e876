#pragma once

#include <QDate>
#include <QString>

// Statements of the lot selection: the lots of a component that hold stock, and the lookup
// of one scanned lot. A lot's stock is its receipts minus its issues up to today, each
// rounded to two decimals; lot "0" and lots without stock are never listed or found.
namespace LotSql {

// Where a component's lots are kept: finished goods in the product ledger, intermediate
// products and materials in the lot ledger.
enum class Store { Materials, FinishedGoods };
// The store of a component of that kind (the material sheet's 구분; "완제품" is finished goods).
Store storeFor(const QString& componentKind);

// The component's lots with stock in the lot ledger: code, part number, lot, stock; by lot.
QString list(const QString& componentCode, const QDate& today);

// The one lot of the component in `store`, with its stock as the last field; no row when
// the lot is unknown, used up or received after today.
QString lookup(Store store, const QString& componentCode, const QString& lotNo, const QDate& today);

} // namespace LotSql

#pragma once

#include "base/production/Quantity.h"

#include <QDate>
#include <QString>
#include <QVariantList>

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

// The fields of list() in their order, each under the alias the statement gives it.
enum class ListField { ProductCode, PartNo, LotNo, Stock };
inline QString alias(ListField field)
{
    static const char* const names[] = {"품번코드", "품번", "LOT NO", "재고"};
    return QString::fromUtf8(names[int(field)]);
}

// One lot of list() as the selection shows it.
struct LotRow {
    QString productCode;
    QString partNo;
    QString lotNo;
    Quantity stock;

    static LotRow fromRecord(const QVariantList& record);
};

// The one lot of the component in `store`, with its stock as the last field; no row when
// the lot is unknown, used up or received after today.
QString lookup(Store store, const QString& componentCode, const QString& lotNo, const QDate& today);

} // namespace LotSql

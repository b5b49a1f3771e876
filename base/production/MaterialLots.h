#pragma once

#include "base/production/Quantity.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

// One row of the result screen's material sheet: a component of the running product with
// the lot it is taken from. A component whose lot holds less than it needs spans several
// rows, one per lot. Lot "0" means that no lot is chosen yet.
struct MaterialRow {
    QString productCode;   // 제품코드 of the component
    QString kind;          // 구분: "완제품", "반제품", "원자재" …
    QString partNo;        // 품번
    QString productName;   // 제품명
    std::optional<Quantity> usage;  // per unit of the parent; none when the BOM holds no number
    QString lotNo;         // LOT NO
    Quantity lotStock;     // LOT재고
    Quantity input;        // 투입수량: what this row takes from its lot
    QString unit;

    bool hasLot() const { return lotNo != QLatin1String("0") && !lotNo.isEmpty(); }
};

// The sheet's columns: the fields of ProductionSql::bomComponents in their order (the first
// five under their column names, the others under aliases).
enum class SheetField { ProductCode, Kind, PartNo, ProductName, Usage, LotNo, LotStock, Input, Unit, Computed };

namespace MaterialLots {

// The row a record of ProductionSql::bomComponents gives.
MaterialRow fromRecord(const QVariantList& record);
// Sets the field a sheet cell holds (the calculated quantity is the sheet's own and not kept);
// a number that cannot be read counts as 0.
void setField(MaterialRow& row, SheetField field, const QVariant& value);

inline const QString NoLot = QStringLiteral("0");

// The first row (0-based) of `rows` carrying `lotNo` for component `productCode`, both
// compared as the database compares codes (CodeKey); -1 when none does.
int findLot(const QList<MaterialRow>& rows, const QString& productCode, const QString& lotNo);

} // namespace MaterialLots

#pragma once

#include "production/Quantity.h"

#include <QList>
#include <QString>

#include <optional>

// One row of the result screen's material sheet: a component of the running product with
// the lot it is taken from. A component whose lot holds less than it needs spans several
// rows, one per lot. Lot "0" means that no lot is chosen yet.
struct MaterialRow {
    QString productCode;   // 제품코드 of the component
    QString kind;          // 구분: "완제품", "반제품", "원자재" …
    QString partNo;        // 품번
    QString productName;   // 제품명
    Quantity usage;        // per unit of the parent
    QString lotNo;         // LOT NO
    Quantity lotStock;     // LOT재고
    Quantity input;        // 투입수량: what this row takes from its lot
    QString unit;

    bool hasLot() const { return lotNo != QLatin1String("0") && !lotNo.isEmpty(); }
};

namespace MaterialLots {

inline const QString NoLot = QStringLiteral("0");

// The first row (0-based) of `rows` carrying `lotNo` for component `productCode`, both
// compared as the database compares codes (CodeKey); -1 when none does.
int findLot(const QList<MaterialRow>& rows, const QString& productCode, const QString& lotNo);

// A scanned lot barcode: the lot number and the product code it was printed for. Move
// tickets carry "*yyyymmdd/process$product*", material labels "lot$product".
struct Barcode {
    QString lotNo;
    QString productCode;
};

// Why a scanned text is refused before anything is looked up.
enum class BarcodeProblem { Empty, NoSeparator };

// Reads a scanned text: the Code 39 start and stop characters "*" and any control
// characters a scanner adds (tab, carriage return, group separator, NUL) are removed, then
// the text is split at its last "$". A text left empty, or without "$", is refused.
struct BarcodeReading {
    std::optional<Barcode> barcode;
    BarcodeProblem problem = BarcodeProblem::Empty;
};
BarcodeReading readBarcode(const QString& scanned);

} // namespace MaterialLots

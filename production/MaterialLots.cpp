/*
 * Finds a component's lot among the material rows, and splits a scanned lot barcode into lot
 * number and product code.
 */
#include "production/MaterialLots.h"

#include "core/CodeKey.h"

namespace MaterialLots {

int findLot(const QList<MaterialRow>& rows, const QString& productCode, const QString& lotNo)
{
    for (int i = 0; i < rows.size(); ++i)
        if (CodeKey::same(rows.at(i).productCode, productCode) && CodeKey::same(rows.at(i).lotNo, lotNo))
            return i;
    return -1;
}

BarcodeReading readBarcode(const QString& scanned)
{
    QString text;
    text.reserve(scanned.size());
    for (const QChar c : scanned)
        if (c != QLatin1Char('*') && c.category() != QChar::Other_Control)
            text += c;
    BarcodeReading reading;
    if (text.isEmpty()) {
        reading.problem = BarcodeProblem::Empty;
        return reading;
    }
    // The last "$" is used, so "a$b$c" gives lot "a$b" and product "c".
    const qsizetype dollar = text.lastIndexOf(QLatin1Char('$'));
    if (dollar < 0) {
        reading.problem = BarcodeProblem::NoSeparator;
        return reading;
    }
    reading.barcode = Barcode{text.left(dollar), text.mid(dollar + 1)};
    return reading;
}

} // namespace MaterialLots

/*
 * Turns bill-of-materials records and sheet cell edits into MaterialRow values, and finds the row
 * that holds a given lot of a component. fromRecord passes each field of a record through
 * setField, so loading the grid and editing a cell share one conversion.
 */
#include "base/production/MaterialLots.h"

#include "core/CodeKey.h"

namespace MaterialLots {

int findLot(const QList<MaterialRow>& rows, const QString& productCode, const QString& lotNo)
{
    for (int i = 0; i < rows.size(); ++i)
        if (CodeKey::same(rows.at(i).productCode, productCode) && CodeKey::same(rows.at(i).lotNo, lotNo))
            return i;
    return -1;
}

MaterialRow fromRecord(const QVariantList& record)
{
    MaterialRow row;
    // Fields past Computed are ignored, and a short record leaves the fields it lacks at their
    // defaults.
    for (int f = 0; f < record.size() && f <= int(SheetField::Computed); ++f)
        setField(row, SheetField(f), record.at(f));
    return row;
}

void setField(MaterialRow& row, SheetField field, const QVariant& value)
{
    const QString text = value.toString();
    const auto number = [&text] { return Quantity::parse(text).value_or(Quantity()); };
    switch (field) {
    case SheetField::ProductCode:
        row.productCode = text;
        break;
    case SheetField::Kind:
        row.kind = text;
        break;
    case SheetField::PartNo:
        row.partNo = text;
        break;
    case SheetField::ProductName:
        row.productName = text;
        break;
    case SheetField::Usage:
        // Unlike lot stock and input, an unreadable usage stays nullopt instead of becoming 0.
        row.usage = Quantity::parse(text);
        break;
    case SheetField::LotNo:
        row.lotNo = text;
        break;
    case SheetField::LotStock:
        row.lotStock = number();
        break;
    case SheetField::Input:
        row.input = number();
        break;
    case SheetField::Unit:
        row.unit = text;
        break;
    case SheetField::Computed:
        break;
    }
}

} // namespace MaterialLots

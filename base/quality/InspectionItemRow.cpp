/*
 * Fills an inspection row from a query record column by column through the writable field
 * accessor, and turns a kept row back into the item the save writes. Both field accessors share
 * one switch: the writable one calls the const one and casts the const away from its result, which
 * refers to a member of this non-const row.
 */
#include "base/quality/InspectionItemRow.h"

using QualitySql::InspectionColumn;

InspectionItemRow InspectionItemRow::fromRecord(const QVariantList& record)
{
    InspectionItemRow row;
    // The record must hold the values in InspectionColumn order; record.value(c) yields an invalid
    // QVariant for a missing index, so a short record leaves the later fields empty.
    for (int c = 0; c < int(InspectionColumn::Count); ++c)
        row.field(InspectionColumn(c)) = record.value(c).toString();
    return row;
}

QList<InspectionItemRow> InspectionItemRow::fromRecords(const QList<QVariantList>& records)
{
    QList<InspectionItemRow> rows;
    rows.reserve(records.size());
    for (const QVariantList& record : records)
        rows << fromRecord(record);
    return rows;
}

const QString& InspectionItemRow::field(InspectionColumn column) const
{
    switch (column) {
    case InspectionColumn::NumSub: return numSub;
    case InspectionColumn::TypeName: return typeName;
    case InspectionColumn::ItemCode: return itemCode;
    case InspectionColumn::ItemName: return itemName;
    case InspectionColumn::Standard: return standard;
    case InspectionColumn::Max: return max;
    case InspectionColumn::Min: return min;
    case InspectionColumn::Unit: return unit;
    case InspectionColumn::Gauge: return gauge;
    case InspectionColumn::Samples: return samples;
    case InspectionColumn::X1: case InspectionColumn::X2: case InspectionColumn::X3:
    case InspectionColumn::X4: case InspectionColumn::X5: case InspectionColumn::X6:
    case InspectionColumn::X7: case InspectionColumn::X8: case InspectionColumn::X9:
        // X1 to X9 map to x[0] to x[8] by their offset from X1, so those nine enum values must
        // stay consecutive: X3 gives index 2.
        return x[size_t(int(column) - int(InspectionColumn::X1))];
    case InspectionColumn::Check: return check;
    case InspectionColumn::Verdict: return verdict;
    case InspectionColumn::Remark: return remark;
    case InspectionColumn::InspectorNo: return inspectorNo;
    case InspectionColumn::Complete: return complete;
    case InspectionColumn::Inspector:
    case InspectionColumn::Count:
        break;
    }
    // Inspector is returned after the switch so that every path returns a reference; Count lands
    // here as well.
    return inspector;
}

QString& InspectionItemRow::field(InspectionColumn column)
{
    return const_cast<QString&>(static_cast<const InspectionItemRow*>(this)->field(column));
}

QualitySql::InspectionItem InspectionItemRow::item() const
{
    // Only the fields the save writes are copied, including all nine readings; the standard's
    // limits and the stored inspector are not.
    QualitySql::InspectionItem out;
    out.numSub = numSub;
    out.x = x;
    out.check = check;
    out.verdict = verdict;
    out.remark = remark;
    return out;
}

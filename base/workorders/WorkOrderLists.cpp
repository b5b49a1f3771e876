/*
 * Turns query records into the rows of the work-order overview, step and product lists, and turns
 * a row back into the text shown for a column. Each reader takes field k of a record at the
 * position of a WorkOrderSql column enum, so those enums must follow the statements' SELECT order.
 * text() maps the same enum back to the member. Status text is kept as read and is also turned
 * into a Status by statusOf.
 */
#include "base/workorders/WorkOrderLists.h"

#include "base/NumberText.h"

namespace WorkOrderLists {

namespace {

// Field `k` of a record as text; an SQL NULL or a missing field is an empty text.
QString textAt(const QVariantList& record, int k)
{
    // A record shorter than the enum yields empty text instead of indexing past its end.
    return k < record.size() ? record.at(k).toString() : QString();
}

QVariant valueAt(const QVariantList& record, int k)
{
    // A missing field gives an invalid QVariant, which JobStart's countText later turns into "0".
    return k < record.size() ? record.at(k) : QVariant();
}

// One row per record, each read by `read`.
template <typename Row, typename Read> std::vector<Row> rowsOf(const QList<QVariantList>& records, Read read)
{
    std::vector<Row> rows;
    // Sized once for all records, since each record gives exactly one row.
    rows.reserve(size_t(records.size()));
    for (const QVariantList& f : records)
        rows.push_back(read(f));
    return rows;
}

} // namespace

// Only exact matches count: padded or other text, including empty text, gives Unknown, which
// listedRefusal lets through like Open.
Status statusOf(const QString& text)
{
    if (text == QStringLiteral("완료"))
        return Status::Finished;
    if (text == QStringLiteral("진행중"))
        return Status::Running;
    if (text == QStringLiteral("미완료"))
        return Status::Open;
    return Status::Unknown;
}

QString OverviewRow::text(WorkOrderSql::OverviewColumn column) const
{
    using C = WorkOrderSql::OverviewColumn;
    // The switch has no default case, so a compiler can warn about a new enum member left without
    // a case; Count and any other value give empty text.
    switch (column) {
    case C::OrderNo: return orderNo;
    case C::OrderLine: return orderLine;
    case C::JisiDate: return jisiDate;
    case C::WorkOrderKey: return workOrderKey;
    case C::ProductCode: return productCode;
    case C::Kind: return kind;
    case C::PartNo: return partNo;
    case C::ProductName: return productName;
    case C::Standard: return standard;
    case C::Unit: return unit;
    case C::StepOrder: return stepOrder;
    case C::ProcessName: return processName;
    case C::Status: return statusText;
    case C::Count: break;
    }
    return QString();
}

QString StepRow::text(WorkOrderSql::StepColumn column) const
{
    using C = WorkOrderSql::StepColumn;
    switch (column) {
    case C::JisiDate: return jisiDate;
    case C::StepKey: return stepKey;
    case C::StepOrder: return stepOrder;
    case C::ProcessCode: return processCode;
    case C::ProcessName: return processName;
    case C::ProductCode: return productCode;
    case C::Kind: return kind;
    case C::PartNo: return partNo;
    case C::ProductName: return productName;
    case C::Standard: return standard;
    case C::Unit: return unit;
    // The counts with thousands separators, as the grid showed them.
    case C::OrderQty: return numberText(orderQty, 0, true);
    case C::GoodQty: return numberText(goodQty, 0, true);
    case C::Workers: return numberText(workers, 0, true);
    case C::EmployeeNo: return employeeNo;
    case C::Employee: return employee;
    case C::OrderNo: return orderNo;
    case C::OrderLine: return orderLine;
    case C::WorkOrderKey: return workOrderKey;
    case C::LastNo: return lastNo;
    case C::FinishedFlag: return finishedFlag;
    case C::Status: return statusText;
    case C::Count: break;
    }
    return QString();
}

std::vector<OverviewRow> overviewRows(const QList<QVariantList>& records)
{
    using C = WorkOrderSql::OverviewColumn;
    return rowsOf<OverviewRow>(records, [](const QVariantList& f) {
        OverviewRow r;
        r.orderNo = textAt(f, int(C::OrderNo));
        r.orderLine = textAt(f, int(C::OrderLine));
        r.jisiDate = textAt(f, int(C::JisiDate));
        r.workOrderKey = textAt(f, int(C::WorkOrderKey));
        r.productCode = textAt(f, int(C::ProductCode));
        r.kind = textAt(f, int(C::Kind));
        r.partNo = textAt(f, int(C::PartNo));
        r.productName = textAt(f, int(C::ProductName));
        r.standard = textAt(f, int(C::Standard));
        r.unit = textAt(f, int(C::Unit));
        r.stepOrder = textAt(f, int(C::StepOrder));
        r.processName = textAt(f, int(C::ProcessName));
        r.statusText = textAt(f, int(C::Status));
        // statusText keeps the wording as read, while status drives the checks such as
        // listedRefusal.
        r.status = statusOf(r.statusText);
        return r;
    });
}

std::vector<StepRow> stepRows(const QList<QVariantList>& records)
{
    using C = WorkOrderSql::StepColumn;
    return rowsOf<StepRow>(records, [](const QVariantList& f) {
        StepRow r;
        r.jisiDate = textAt(f, int(C::JisiDate));
        r.stepKey = textAt(f, int(C::StepKey));
        r.stepOrder = textAt(f, int(C::StepOrder));
        r.processCode = textAt(f, int(C::ProcessCode));
        r.processName = textAt(f, int(C::ProcessName));
        r.productCode = textAt(f, int(C::ProductCode));
        r.kind = textAt(f, int(C::Kind));
        r.partNo = textAt(f, int(C::PartNo));
        r.productName = textAt(f, int(C::ProductName));
        r.standard = textAt(f, int(C::Standard));
        r.unit = textAt(f, int(C::Unit));
        // The counts are kept as stored values rather than text, and JobStart's countText and the
        // display's numberText format them later.
        r.orderQty = valueAt(f, int(C::OrderQty));
        r.goodQty = valueAt(f, int(C::GoodQty));
        r.workers = valueAt(f, int(C::Workers));
        r.employeeNo = textAt(f, int(C::EmployeeNo));
        r.employee = textAt(f, int(C::Employee));
        r.orderNo = textAt(f, int(C::OrderNo));
        r.orderLine = textAt(f, int(C::OrderLine));
        r.workOrderKey = textAt(f, int(C::WorkOrderKey));
        r.lastNo = textAt(f, int(C::LastNo));
        r.finishedFlag = textAt(f, int(C::FinishedFlag));
        r.statusText = textAt(f, int(C::Status));
        r.status = statusOf(r.statusText);
        return r;
    });
}

QString ProductRow::text(WorkOrderSql::ProductColumn column) const
{
    using C = WorkOrderSql::ProductColumn;
    switch (column) {
    case C::CarCode: return carCode;
    case C::CarName: return carName;
    case C::ProductCode: return productCode;
    case C::PartNo: return partNo;
    case C::ProductName: return productName;
    case C::Count: break;
    }
    return QString();
}

std::vector<ProductRow> productRows(const QList<QVariantList>& records)
{
    using C = WorkOrderSql::ProductColumn;
    return rowsOf<ProductRow>(records, [](const QVariantList& f) {
        // Brace initialisation fills members in declaration order, so these five fields must stay
        // in ProductRow's member order.
        return ProductRow{textAt(f, int(C::CarCode)), textAt(f, int(C::CarName)), textAt(f, int(C::ProductCode)),
                          textAt(f, int(C::PartNo)), textAt(f, int(C::ProductName))};
    });
}

} // namespace WorkOrderLists

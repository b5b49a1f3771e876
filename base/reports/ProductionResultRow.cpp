/*
 * Turns one record of the production-results statement into a ProductionResultRow by reading each
 * field at its ResultColumn position, and works out box counts from decimal texts. boxCount parses
 * both texts into a whole mantissa and a count of decimal places, brings both to the larger count
 * of places and divides whole numbers, so no floating-point rounding enters the quotient.
 */
#include "base/reports/ProductionResultRow.h"

#include "base/reports/ReportSql.h"
#include "db/SqlValue.h"

#include <cmath>
#include <optional>

ProductionResultRow ProductionResultRow::fromRecord(const QVariantList& record)
{
    using C = ReportSql::ResultColumn;
    // QList::value gives a default QVariant for an index past the end, so a short record yields
    // empty text here.
    const auto text = [&record](C c) { return record.value(int(c)).toString(); };
    // Rounds to the nearest whole: "12.6" gives 13, while empty or non-numeric text converts to 0
    // and so gives 0.
    const auto whole = [&record](C c) { return qint64(std::llround(record.value(int(c)).toString().toDouble())); };
    ProductionResultRow r;
    r.workOrderKey = text(C::WorkOrderKey);
    r.resultKey = text(C::ResultKey);
    r.processCode = text(C::ProcessCode);
    r.processName = text(C::ProcessName);
    r.equipmentName = text(C::EquipmentName);
    r.productCode = text(C::ProductCode);
    r.pumbun = text(C::PartNo);
    r.revNo = text(C::RevNo);
    r.productName = text(C::ProductName);
    r.planQty = whole(C::PlanQty);
    r.producedQty = whole(C::ProducedQty);
    r.goodQty = whole(C::GoodQty);
    r.defectQty = whole(C::DefectQty);
    r.smallBoxQty = whole(C::SmallBoxQty);
    r.smallPrintCount = whole(C::SmallPrintCount);
    r.largeBoxQty = whole(C::LargeBoxQty);
    r.largePrintCount = whole(C::LargePrintCount);
    r.employeeNo = text(C::EmployeeNo);
    r.employeeName = text(C::EmployeeName);
    r.carName = text(C::CarName);
    r.endDate = text(C::EndDate);
    return r;
}

namespace ProductionResultRules {

namespace {

// A decimal text as a whole mantissa and its number of decimal places.
struct Decimal {
    qint64 mantissa = 0;
    int places = 0;
};

std::optional<Decimal> decimal(const QString& text)
{
    const auto canonical = SqlValue::sqlNumber(text);
    if (!canonical)
        return std::nullopt;
    QString digits = *canonical;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    Decimal d;
    if (point >= 0) {
        // Places are counted after the point: a canonical "2.50" gives 2 places and, once the
        // point is removed, mantissa 250.
        d.places = int(digits.size() - point - 1);
        digits.remove(point, 1);
    }
    bool ok = false;
    d.mantissa = digits.toLongLong(&ok);
    if (!ok || d.places > 9)
        return std::nullopt;
    return d;
}

qint64 scaled(const Decimal& d, int places)
{
    qint64 m = d.mantissa;
    // Appends one zero per missing place: mantissa 25 with 1 place, scaled to 3 places, becomes
    // 2500.
    for (int i = d.places; i < places; ++i)
        m *= 10;
    return m;
}

} // namespace

qint64 boxCount(const QString& good, const QString& perBox)
{
    const auto box = decimal(perBox);
    const auto pieces = decimal(good);
    // A box quantity of 0 or below returns 0 here, which also keeps the division below from
    // dividing by zero.
    if (!box || box->mantissa <= 0 || !pieces)
        return 0;
    // Both sides go on the same scale: 25 pieces at "2.5" a box give b = 25 and p = 250, and (250
    // + 24) / 25 = 10 boxes.
    const int places = qMax(box->places, pieces->places);
    const qint64 b = scaled(*box, places);
    const qint64 p = scaled(*pieces, places);
    // Rounded up toward the next whole box; a shortfall (negative count) rounds toward 0.
    return p >= 0 ? (p + b - 1) / b : -((-p) / b);
}

} // namespace ProductionResultRules

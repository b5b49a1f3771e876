/*
 * Turns a production result row into the values that the part ticket, the box label and the label
 * dialog take. It bundles those three printouts into a ResultPrinting whose lambdas each carry the
 * screen's location for the error log.
 */
#include "reports/ResultPrintouts.h"

#include "reports/BoxLabelPrint.h"
#include "reports/TicketReport.h"

namespace ResultPrintouts {

namespace {

// A packing quantity as the row holds it: 0 stands for none.
QString quantityText(qint64 q)
{
    // For example, 0 gives an empty text and 24 gives "24".
    return q == 0 ? QString() : QString::number(q);
}

} // namespace

PrintoutSql::TicketRow ticketRow(const ProductionResultRow& row)
{
    PrintoutSql::TicketRow t;
    t.processName = row.processName;
    t.carName = row.carName;
    t.good = QString::number(row.goodQty);
    t.endDate = row.endDate;
    t.productCode = row.productCode;
    t.partNo = row.pumbun;
    t.productName = row.productName;
    t.employeeName = row.employeeName;
    t.resultNo = row.resultKey;
    return t;
}

frm_S_BoxLabel::Row labelRow(const ProductionResultRow& row)
{
    // The values are positional and must follow the order of frm_S_BoxLabel::Row's members.
    return {row.resultKey,
            row.productCode,
            row.pumbun,
            row.productName,
            QString::number(row.goodQty),
            quantityText(row.smallBoxQty),
            QString::number(row.smallPrintCount),
            quantityText(row.largeBoxQty),
            QString::number(row.largePrintCount)};
}

ResultPrinting service(const QString& location)
{
    ResultPrinting p;
    p.moveTicket = [location](const ProductionResultRow& row) { TicketReport::print(ticketRow(row), location); };
    p.boxLabel = [location](const ProductionResultRow& row, ResultBox box) {
        const bool small = box == ResultBox::Small;
        // The box picks which count and quantity go on the label. The order (count, quantity,
        // product code, result key) matches the dialog's own print buttons.
        const BoxLabelPrint::Row values{QString::number(small ? row.smallPrintCount : row.largePrintCount),
                                        quantityText(small ? row.smallBoxQty : row.largeBoxQty), row.productCode,
                                        row.resultKey};
        BoxLabelPrint::print(small ? BoxLabel::Box::Small : BoxLabel::Box::Large, values, location, BoxLabelPrint::port());
    };
    p.labelDialog = [location](const ProductionResultRow& row, QWidget* screen) {
        // Only the four packing fields of the edited row are passed back.
        const frm_S_BoxLabel::Row left = frm_S_BoxLabel::ask(labelRow(row), location, screen);
        return LabelSettings{left.smallQty, left.smallCount, left.largeQty, left.largeCount};
    };
    return p;
}

} // namespace ResultPrintouts

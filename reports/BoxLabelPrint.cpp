/*
 * Runs one box-label print for a results-list row. The count is checked first, then the print
 * gate, then the product and the lot are read from the database. Only after all of these is the
 * Label filled and its writes sent to the serial port. Refusals (bad count or gate) and failures
 * (missing data or a failed write) are reported differently and returned as different Outcomes.
 */
#include "reports/BoxLabelPrint.h"

#include "base/PrintGate.h"
#include "core/Config.h"
#include "core/Reporter.h"
#include "db/BusyCursor.h"
#include "db/Db.h"
#include "reports/PrintoutSql.h"

namespace BoxLabelPrint {

namespace {

Outcome printerFailure()
{
    Reporter::report(PrinterMessage, QString(), Reporter::Icon::Information);
    return Outcome::Failed;
}

} // namespace

SerialPrinter::Settings port()
{
    SerialPrinter::Settings s;
    // An empty LabelPort in the configuration falls back to the terminal default.
    s.device = Config().LabelPort.isEmpty() ? TerminalConfig::DefaultLabelPort : Config().LabelPort;
    s.baudRate = 9600;
    return s;
}

Outcome print(BoxLabel::Box box, const Row& row, const QString& location, const SerialPrinter::Settings& port)
{
    using BoxLabel::Box;
    const QString count = row.count.trimmed();
    // Trimming comes first, so " 0 " also gets the box-specific zero message rather than the
    // generic count message below.
    if (count == QLatin1String("0")) {
        Reporter::report(BoxLabel::zeroCountMessage(box) + QLatin1Char('\n') + CannotPrint, QStringLiteral("오류"),
                         Reporter::Icon::Critical);
        return Outcome::Refused;
    }
    // Anything but a number of labels never reaches the printer.
    // Digits only, at most MaxCount labels: no sign, no blank, no printer command.
    if (!BoxLabel::countValid(count)) {
        const QString which = box == Box::Small ? QStringLiteral("소포장출력수") : QStringLiteral("대포장출력수");
        Reporter::report(which + QStringLiteral("를 확인하세요.\n") + CannotPrint, QStringLiteral("오류"),
                         Reporter::Icon::Critical);
        return Outcome::Refused;
    }
    // A row the gate does not allow stops here, before any database read.
    if (!PrintGate::allowed(row.resultNo, location))
        return Outcome::Refused;

    const auto product = DbGetRow(PrintoutSql::labelProduct(row.productCode), DbConnection(), location);
    // print reads three columns by position (name, part number, delivery part number), so a
    // shorter row is treated as a missing product.
    if (!product || product->size() < 3)
        return printerFailure();  // no such product: the job ends before the port is opened

    // The lot the system keeps for the production result.
    const auto lots = DbGetRows(PrintoutSql::resultLot(row.resultNo), DbConnection(), location);
    if (!lots)
        return printerFailure();
    const QString lot = fieldValue(*lots, 0, QStringLiteral("lot_no")).toString();

    BoxLabel::Label label;
    label.box = box;
    label.resultNo = row.resultNo;
    label.productName = BoxLabel::orNull(product->at(0).toString());
    label.partNo = BoxLabel::orNull(product->at(1).toString());
    label.deliveryPartNo = BoxLabel::orNull(product->at(2).toString());
    label.lot = BoxLabel::labelLot(lot);
    label.perBox = row.perBox;
    label.count = count;

    BusyCursor busy;
    const SerialPrinter::Result sent = SerialPrinter::send(port, BoxLabel::writes(label));
    // The cursor is restored before any failure notice is reported.
    busy.restore();
    if (!sent.written)
        return printerFailure();
    return Outcome::Printed;
}

} // namespace BoxLabelPrint

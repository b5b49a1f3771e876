/*
 * Builds the printed values of a move ticket from the job. The lot comes from
 * GenealogySql::outputLot of the lot day, the date line is in Korean, and the barcode text comes
 * from LotBarcode. barcodeData gets back the bar content by removing the start and stop asterisks.
 */
#include "base/production/MoveTicket.h"

#include "base/LotBarcode.h"
#include "base/production/GenealogySql.h"

#include <QLocale>

QString MoveTicket::barcodeData() const
{
    QString data = barcodeText;
    // Each end is checked on its own, and at most one asterisk is removed from each.
    if (data.startsWith(QLatin1Char('*')))
        data.remove(0, 1);
    if (data.endsWith(QLatin1Char('*')))
        data.chop(1);
    return data;
}

namespace MoveTicketRules {

QString dateLine(const QDate& day)
{
    // The weekday name always uses the Korean locale, whatever the system locale is.
    return day.toString(QStringLiteral("yyyy")) + QStringLiteral("년 ") + day.toString(QStringLiteral("MM"))
         + QStringLiteral("월 ") + day.toString(QStringLiteral("dd")) + QStringLiteral("일 ")
         + QLocale(QLocale::Korean, QLocale::SouthKorea).dayName(day.dayOfWeek(), QLocale::LongFormat);
}

MoveTicket make(const MoveTicketSource& source, const QDate& today, const QDate& lotDay)
{
    MoveTicket t;
    t.partNo = source.partNo;
    t.productName = source.productName;
    t.processLine = source.processLine;
    t.lotNo = GenealogySql::outputLot(lotDay.isValid() ? lotDay : today, source.processCode);
    t.dateLine = dateLine(today);
    t.barcodeText = LotBarcode{t.lotNo, source.productCode}.text();
    return t;
}

} // namespace MoveTicketRules

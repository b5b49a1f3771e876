/*
 * Reads and writes lot barcodes. parse cleans a scanned text and splits it into lot number and
 * product code. data and text rebuild the encoded and printed forms, and barsOf strips the printed
 * framing again.
 */
#include "base/LotBarcode.h"

namespace {

constexpr QLatin1Char Separator('$');
constexpr QLatin1Char StartStop('*');

} // namespace

LotBarcode::Reading LotBarcode::parse(const QString& scanned)
{
    QString text;
    text.reserve(scanned.size());
    for (const QChar c : scanned)
        if (c != StartStop && c.category() != QChar::Other_Control)
            text += c;
    Reading reading;
    if (text.isEmpty()) {
        reading.problem = Problem::Empty;
        return reading;
    }
    // Splitting at the last "$" makes "A$B$C" lot "A$B" and product "C"; a trailing "$" yields an
    // empty product code, which is accepted.
    const qsizetype separator = text.lastIndexOf(Separator);
    if (separator < 0) {
        reading.problem = Problem::NoSeparator;
        return reading;
    }
    reading.barcode = LotBarcode{text.left(separator), text.mid(separator + 1)};
    return reading;
}

QString LotBarcode::data() const
{
    return lotNo + Separator + productCode;
}

QString LotBarcode::text() const
{
    return StartStop + data() + StartStop;
}

QString LotBarcode::barsOf(const QString& printed)
{
    if (printed.size() >= 2 && printed.startsWith(StartStop) && printed.endsWith(StartStop))
        return printed.mid(1, printed.size() - 2);
    return printed;
}

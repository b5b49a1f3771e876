/*
 * Draws a move ticket on one page in points and wraps it as a printable document. draw() lays out
 * a framed title band, four captioned value rows and a Code 39 barcode with its text in the space
 * left below. document() repeats the same ticket on every page, one page per copy.
 */
#include "production/MoveTicketPrint.h"

#include "print/Barcode.h"

#include <QPainter>

namespace MoveTicketPrint {

bool hasBarcode(const MoveTicket& ticket)
{
    return Barcode::canDraw(Barcode::Symbology::Code39, ticket.barcodeData());
}

namespace {

const QColor Line(20, 30, 80);
const QColor CaptionFace(225, 230, 250);

} // namespace

void draw(QPainter& painter, const QSizeF& size, const MoveTicket& ticket)
{
    // A 28-point margin on every side of the frame.
    const double margin = 28;
    const QRectF frame(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin);
    painter.save();
    // Antialiasing is off so the lines and bars stay crisp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Line, 2.5));
    painter.drawRect(frame);

    // Title band: the ticket's name on the left, the date on the right.
    const double titleHeight = 62;
    const QRectF title(frame.left(), frame.top(), frame.width(), titleHeight);
    painter.fillRect(title.adjusted(1, 1, -1, 0), CaptionFace);
    painter.setPen(Line);
    // The title uses the left half of the band and the date the right half, each with a 16-point
    // inset from the frame.
    PrintOutput::fitText(painter, title.adjusted(16, 0, -frame.width() / 2, 0), QStringLiteral("공정이동전표"), 30, true);
    PrintOutput::fitText(painter, title.adjusted(frame.width() / 2, 0, -16, 0), ticket.dateLine, 20, true,
                         Qt::AlignRight | Qt::AlignVCenter);
    painter.setPen(QPen(Line, 2.5));
    painter.drawLine(title.bottomLeft(), title.bottomRight());

    // The values, each in a row with its caption.
    struct Row {
        const char* caption;
        const QString& value;
        int points;
    };
    // Four rows of 62 points each, with the point sizes the values start from before fitText
    // shrinks them.
    const Row rows[] = {
        {"품번", ticket.partNo, 30},
        {"품명", ticket.productName, 26},
        {"공정", ticket.processLine, 24},
        {"LOT NO", ticket.lotNo, 30},
    };
    const double rowHeight = 62;
    const double captionWidth = 130;
    double y = title.bottom();
    painter.setPen(QPen(Line, 1.2));
    for (const Row& r : rows) {
        const QRectF caption(frame.left(), y, captionWidth, rowHeight);
        const QRectF value(caption.right(), y, frame.width() - captionWidth, rowHeight);
        painter.fillRect(caption.adjusted(1, 1, 0, 0), CaptionFace);
        PrintOutput::fitText(painter, caption, QString::fromUtf8(r.caption), 20, true, Qt::AlignCenter);
        // Values start 16 points after the caption line.
        PrintOutput::fitText(painter, value.adjusted(16, 0, -12, 0), r.value, r.points, true);
        y += rowHeight;
        painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
        painter.drawLine(QPointF(caption.right(), caption.top()), QPointF(caption.right(), caption.bottom()));
    }

    // The barcode over its text, as wide as a readable module allows.
    const QRectF area(frame.left() + 16, y + 14, frame.width() - 32, frame.bottom() - y - 28);
    const double textHeight = 30;
    const int modules = Barcode::modules(Barcode::Symbology::Code39, ticket.barcodeData());
    double barsWidth = area.width();
    if (modules > 0)
        barsWidth = std::min(area.width(), modules * 2.4);
    // The bars are centred horizontally, with 30 points left below for the text.
    const QRectF bars(area.center().x() - barsWidth / 2, area.top(), barsWidth, area.height() - textHeight);
    if (!Barcode::draw(painter, bars, Barcode::Symbology::Code39, ticket.barcodeData()))
        PrintOutput::fitText(painter, bars, QStringLiteral("(바코드를 만들 수 없습니다)"), 16, false, Qt::AlignCenter);
    painter.setPen(Line);
    PrintOutput::fitText(painter, QRectF(area.left(), bars.bottom(), area.width(), textHeight), ticket.barcodeText, 18,
                         false, Qt::AlignCenter);
    painter.restore();
}

PrintOutput::Document document(const MoveTicket& ticket, int copies)
{
    PrintOutput::Document d;
    d.name = QStringLiteral("move-ticket");
    d.orientation = QPageLayout::Landscape;
    d.pages = copies;
    // The ticket is copied into the callback, so the document does not depend on the caller's
    // ticket; the page index is ignored because every copy is the same.
    d.draw = [ticket](QPainter& painter, const QSizeF& size, int) { draw(painter, size, ticket); };
    return d;
}

} // namespace MoveTicketPrint

/*
 * Loads and prints the part ticket of one production result. load checks the print gate,
 * completion and lot, then writes the row into the work table, reads it back and empties the table
 * again in one batch. bandsFrom makes each row that was read into a left and a right ticket, taken
 * from the plain and the "2"-suffixed columns. document puts two bands on each landscape page, and
 * print joins load and document and reports the messages.
 */
#include "reports/TicketReport.h"

#include "base/PrintGate.h"
#include "core/Reporter.h"
#include "db/Db.h"
#include "db/SqlValue.h"
#include "base/LotBarcode.h"
#include "print/Barcode.h"
#include "reports/Company.h"

#include <QPainter>

namespace TicketReport {

namespace {

// Sizes of the report in points: a band 5670 twips high, a ticket 7935 twips wide.
constexpr double BandHeight = 5670 / 20.0;
constexpr double TicketWidth = 7935 / 20.0;
constexpr double PageMargin = 22;

const QColor Ink(0, 0, 0);
const QColor CaptionFace(235, 235, 235);

// Looks a column up by name; a missing column, a short row or a null value each give an empty
// text.
QString text(const QueryResult& data, const QVariantList& row, const QString& column)
{
    const qsizetype i = data.columns.indexOf(column);
    if (i < 0 || i >= row.size() || row.at(i).isNull())
        return QString();
    return row.at(i).toString();
}

Ticket ticketFrom(const QueryResult& data, const QVariantList& row, const QString& suffix)
{
    // With an empty suffix this reads a column as named, and with "2" it reads the same name
    // followed by "2", so one row yields both copies.
    auto f = [&](const char* column) { return text(data, row, QString::fromUtf8(column) + suffix); };
    Ticket t;
    t.processName = f("공정명");
    t.productName = f("품명");
    t.carName = f("차종명");
    t.carName3 = text(data, row, QStringLiteral("차종명3"));  // one column for both tickets
    t.partNo = f("품번");
    t.lotQty = f("LOT 수량");
    t.containerQty = f("용기수량");
    t.worker = f("작업자");
    t.workDate = f("작업일자");
    t.lotNo = f("LOT_NO");
    t.barcode = f("바코드");
    t.remark = f("비고");
    t.resultNo = f("세부전표번호");
    return t;
}

// A stored number as the ticket prints it: no decimals when it has none.
QString quantityText(const QString& stored)
{
    const auto n = SqlValue::sqlNumber(stored);
    // Text that is not a number is printed unchanged.
    return n ? *n : stored;
}

void cell(QPainter& painter, const QRectF& box, const QString& value, int points, bool bold,
          Qt::Alignment alignment = Qt::AlignCenter)
{
    painter.drawRect(box);
    // The text sits 5 points inside the frame on the left and right, and 1 point inside at the top
    // and bottom.
    PrintOutput::fitText(painter, box.adjusted(5, 1, -5, -1), value, points, bold, alignment);
}

void caption(QPainter& painter, const QRectF& box, const QString& value)
{
    painter.fillRect(box, CaptionFace);
    cell(painter, box, value, 12, true);
}

// One ticket in a box of TicketWidth × BandHeight.
void drawTicket(QPainter& painter, const QRectF& box, const Ticket& t)
{
    // save and restore keep this ticket's pen changes from reaching the next drawing.
    painter.save();
    painter.setPen(QPen(Ink, 0.8));
    const QRectF inner = box.adjusted(6, 6, -6, -6);

    // Title with the company beside it; the barcode top right.
    const double titleHeight = 62;
    // The title takes 36% of the inner width, about 138.5 of 384.75 points. The barcode fills the
    // rest of the 62-point band to its right.
    const QRectF title(inner.left(), inner.top(), inner.width() * 0.36, titleHeight);
    PrintOutput::fitText(painter, QRectF(title.left(), title.top(), title.width(), 40), QStringLiteral("부품식별표"), 24,
                         true, Qt::AlignLeft | Qt::AlignVCenter);
    PrintOutput::fitText(painter, QRectF(title.left(), title.top() + 38, title.width(), 20), Company::Name, 12,
                         false, Qt::AlignLeft | Qt::AlignVCenter);
    const QRectF code(title.right() + 4, inner.top(), inner.right() - title.right() - 4, titleHeight);
    const QString data = LotBarcode::barsOf(t.barcode);
    const QRectF bars(code.left(), code.top(), code.width(), code.height() - 16);
    // When there is no barcode data or drawing fails, an empty frame marks where the bars go.
    if (data.isEmpty() || !Barcode::draw(painter, bars, Barcode::Symbology::Code39, data))
        painter.drawRect(bars);
    PrintOutput::fitText(painter, QRectF(code.left(), bars.bottom(), code.width(), 16), t.barcode, 11, false,
                         Qt::AlignCenter);

    // Seven rows of captions and values; on the right the inspection stamp, the car and
    // the production result number.
    const double top = inner.top() + titleHeight + 6;
    // For a 283.5-point band the inner height is 271.5 and the rows start 68 points down, so each
    // of the seven rows is (271.5 − 68) / 7 ≈ 29.1 points high.
    const double rowHeight = (inner.bottom() - top) / 7;
    const double captionWidth = 66;
    const double sideWidth = 104;
    const double valueWidth = inner.width() - captionWidth - sideWidth;
    const std::pair<const char*, QString> rows[] = {
        {"차 종", t.carName},          {"납품장소", Company::Name}, {"품 번", t.partNo},
        {"수량", quantityText(t.containerQty)}, {"생산일자", t.workDate},    {"LOT_NO", t.lotNo},
        {"작업자", t.worker},
    };
    for (int i = 0; i < 7; ++i) {
        const double y = top + i * rowHeight;
        caption(painter, QRectF(inner.left(), y, captionWidth, rowHeight), QString::fromUtf8(rows[i].first));
        // Row 2, the part number, is drawn bold at 17 points; every other value is drawn at 14.
        cell(painter, QRectF(inner.left() + captionWidth, y, valueWidth, rowHeight), rows[i].second, i == 2 ? 17 : 14,
             i == 2, Qt::AlignLeft | Qt::AlignVCenter);
    }
    const double sx = inner.right() - sideWidth;
    // "검" "사" over the empty stamp field.
    caption(painter, QRectF(sx, top, sideWidth / 2, rowHeight), QStringLiteral("검"));
    caption(painter, QRectF(sx + sideWidth / 2, top, sideWidth / 2, rowHeight), QStringLiteral("사"));
    // The stamp field spans rows 1 to 3. The car takes rows 4 and 5, and the result number takes
    // row 6.
    painter.drawRect(QRectF(sx, top + rowHeight, sideWidth, 3 * rowHeight));
    cell(painter, QRectF(sx, top + 4 * rowHeight, sideWidth, 2 * rowHeight), t.carName3, 18, true);
    cell(painter, QRectF(sx, top + 6 * rowHeight, sideWidth, rowHeight), t.resultNo, 10, false);

    painter.setPen(QPen(Ink, 1.6));
    // The heavier outer frame is drawn last, 2 points inside the box, over the cell lines.
    painter.drawRect(box.adjusted(2, 2, -2, -2));
    painter.restore();
}

} // namespace

QList<Band> bandsFrom(const QueryResult& data)
{
    QList<Band> bands;
    for (const QVariantList& row : data.rows)
        bands << Band{ticketFrom(data, row, QString()), ticketFrom(data, row, QStringLiteral("2"))};
    return bands;
}

void drawBand(QPainter& painter, const QPointF& origin, const Band& band)
{
    drawTicket(painter, QRectF(origin.x(), origin.y(), TicketWidth, BandHeight), band.left);
    drawTicket(painter, QRectF(origin.x() + TicketWidth, origin.y(), TicketWidth, BandHeight), band.right);
}

PrintOutput::Document document(const QList<Band>& bands)
{
    PrintOutput::Document d;
    d.name = QStringLiteral("part-ticket");
    d.orientation = QPageLayout::Landscape;
    // Two bands go to a page, rounded up, with at least one page: 3 bands give 2 pages, and no
    // bands give one empty page.
    d.pages = std::max<int>(1, int((bands.size() + 1) / 2));
    d.draw = [bands](QPainter& painter, const QSizeF& size, int page) {
        // Centres the pair of tickets. On a page 842 points wide, x is (842 − 793.5) / 2 = 24.25;
        // it is 0 when the page is narrower than the pair.
        const double x = std::max(0.0, (size.width() - 2 * TicketWidth) / 2);
        for (int i = 0; i < 2; ++i) {
            // Page 1 draws bands 2 and 3, and the second band starts 293.5 points below the first.
            const int b = page * 2 + i;
            if (b < bands.size())
                drawBand(painter, QPointF(x, PageMargin + i * (BandHeight + 10)), bands.at(b));
        }
    };
    return d;
}

Data load(const PrintoutSql::TicketRow& row, const QString& location)
{
    Data d;
    auto refuse = [&d](const QString& message) {
        d.outcome = Outcome::Refused;
        d.message = message;
        return d;
    };

    // The quality gate tells the worker itself what is missing.
    if (!PrintGate::allowed(row.resultNo, location)) {
        d.outcome = Outcome::Refused;
        return d;
    }

    // Completion: the production result exists.
    const QVariant quantity = DbGetValue(PrintoutSql::completionCheck(row.resultNo), DbConnection(), location);
    // An invalid value means the query itself failed; the outcome stays Failed, with no message.
    if (!quantity.isValid())
        return d;
    // A valid but empty value refuses the print with NotCompleted.
    if (quantity.toString().isEmpty())
        return refuse(NotCompleted);

    // Its lot.
    const auto lotRows = DbGetRows(PrintoutSql::resultLot(row.resultNo), DbConnection(), location);
    if (!lotRows)
        return d;
    // No row, or a null lot in the first row, refuses the print; only the first row's lot is used.
    if (lotRows->rows.isEmpty() || lotRows->rows.first().value(0).isNull())
        return refuse(NoLot);
    const QString lot = lotRows->rows.first().value(0).toString();

    PrintoutSql::TicketRow values = row;
    // A blank good quantity is passed on unchanged. Any other text must parse as a number, and it
    // is replaced by what sqlNumber gives.
    if (!values.good.trimmed().isEmpty()) {
        const auto good = SqlValue::sqlNumber(values.good);
        if (!good)
            return refuse(QStringLiteral("양품수량이 숫자가 아닙니다."));
        values.good = *good;
    }

    // The work table holds the ticket only inside this transaction.
    const QStringList statements{PrintoutSql::emptyWorkTable(), PrintoutSql::ticketInsert(1, values, lot),
                                 PrintoutSql::ticketUpdate(1, values, lot), PrintoutSql::ticketData(),
                                 PrintoutSql::emptyWorkTable()};
    // Index 3 is the ticketData read, whose rows come back. The work table is emptied both before
    // the insert and after the read.
    const auto data = DbExecuteBatchReading(statements, 3, DbConnection(), location);
    if (!data) {
        d.message = QStringLiteral("저장실패");
        return d;
    }
    d.outcome = Outcome::Printed;
    d.bands = bandsFrom(*data);
    return d;
}

Outcome print(const PrintoutSql::TicketRow& row, const QString& location)
{
    const Data data = load(row, location);
    // Refusals that carry a message and the save failure are both shown as critical errors.
    if (!data.message.isEmpty())
        Reporter::report(data.message, QStringLiteral("오류"), Reporter::Icon::Critical);
    if (data.outcome != Outcome::Printed)
        return data.outcome;
    const PrintOutput::Result printed = PrintOutput::print(document(data.bands));
    PrintOutput::tell(printed);
    // PrintOutput::tell gives the worker the print result, and a failed print returns Failed.
    return printed.ok() ? Outcome::Printed : Outcome::Failed;
}

} // namespace TicketReport

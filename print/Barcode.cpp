/*
 * Encodes text as a Code 39 or Code 128 barcode with libzint and paints it into a rectangle.
 * encode builds a vector symbol owned by a unique_ptr whose deleter frees it. draw scales the
 * symbol's rectangles to the target area, while canDraw and modules encode only to test the data
 * or to measure the symbol.
 */
#include "print/Barcode.h"

#include <QPainter>

#include <zint.h>

#include <memory>

namespace Barcode {

namespace {

constexpr int QuietZone = 10;  // modules of white on either side

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// The encoded symbol as vectors; nullptr (and the reason) when the data cannot be encoded.
Symbol encode(Symbology symbology, const QString& data, QString* error)
{
    Symbol s(ZBarcode_Create());
    if (!s) {
        if (error)
            *error = QStringLiteral("out of memory");
        return nullptr;
    }
    // Every symbology other than Code39 is encoded as Code 128.
    s->symbology = symbology == Symbology::Code39 ? BARCODE_CODE39 : BARCODE_CODE128;
    s->show_hrt = 0;
    s->whitespace_width = QuietZone;
    s->height = 50;
    const QByteArray bytes = data.toUtf8();
    // Empty data is refused here, before libzint sees it.
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("no data");
        return nullptr;
    }
    const int rc = ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                     int(bytes.size()), 0);
    // Return codes below ZINT_ERROR are warnings, and the symbol is still used.
    if (rc >= ZINT_ERROR || !s->vector) {
        if (error)
            *error = QString::fromLatin1(s->errtxt);
        return nullptr;
    }
    return s;
}

} // namespace

bool draw(QPainter& painter, const QRectF& area, Symbology symbology, const QString& data, QString* error)
{
    const Symbol s = encode(symbology, data, error);
    if (!s)
        return false;
    const zint_vector* v = s->vector;
    // A degenerate symbol fails without an error text.
    if (v->width <= 0 || v->height <= 0)
        return false;
    // Width and height are scaled separately, so the symbol is stretched to fill the whole area.
    const double sx = area.width() / v->width;
    const double sy = area.height() / v->height;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.fillRect(area, Qt::white);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next)
        painter.drawRect(QRectF(area.x() + r->x * sx, area.y() + r->y * sy, r->width * sx, r->height * sy));
    painter.restore();
    return true;
}

bool canDraw(Symbology symbology, const QString& data)
{
    return encode(symbology, data, nullptr) != nullptr;
}

int modules(Symbology symbology, const QString& data)
{
    const Symbol s = encode(symbology, data, nullptr);
    // A symbol 100 modules wide is reported as 120: the data plus 10 quiet modules on each side.
    return s ? s->width + 2 * QuietZone : 0;
}

} // namespace Barcode

#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// Barcodes drawn as vectors: Zint encodes the data, the bars are filled rectangles painted
// into the given area (quiet zones included), so they stay sharp on any printer and in PDFs.
namespace Barcode {

enum class Symbology { Code39, Code128 };

// Draws `data` into `area`, without a human-readable line (the printouts write it in their
// own font). False, with nothing drawn and Zint's reason in `error`, when the data cannot be
// encoded (Code 39 takes digits, capitals, space and - . $ / + %).
bool draw(QPainter& painter, const QRectF& area, Symbology symbology, const QString& data, QString* error = nullptr);

// Whether `data` can be drawn in the symbology (Code 39: digits, letters, space and
// - . $ / + %, small letters drawn as capitals), so a printout can say so before it prints.
bool canDraw(Symbology symbology, const QString& data);

// The number of modules (narrowest bar widths) the symbol takes, quiet zones included; 0
// when the data cannot be encoded. A caller sizes its area so a module stays printable.
int modules(Symbology symbology, const QString& data);

} // namespace Barcode

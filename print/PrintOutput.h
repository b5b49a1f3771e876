#pragma once

#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <functional>

class QFont;
class QPainter;

// Where the terminal's printouts (move tickets, the ticket report) go. On a terminal with a
// printer set up (CUPS) they go to the default printer; without one, or when conf.ini says
// so ([PRINT] OUTPUT=PDF), they are written as a PDF into the data folder's print folder
// and the worker is told where. A printer that refuses the job also ends in a PDF, so a
// printout is never lost.
//
// A document is drawn page by page by a callback in points (1/72 inch) from the top-left
// corner of the printable area; fonts from font() are sized in points on every device.
// Printing returns as soon as the spooler has the job (or the file is complete).
namespace PrintOutput {

enum class Target { Auto, Printer, Pdf };

struct Document {
    QString name;                     // job name on the printer, file name stem of the PDF
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int pages = 1;
    // Draws page `index` (from 0) on `painter`; `size` is the drawable area in points.
    std::function<void(QPainter& painter, const QSizeF& size, int index)> draw;
};

struct Result {
    enum class Kind { Printed, SavedPdf, Failed };
    Kind kind = Kind::Failed;
    QString printer;   // the printer that took the job
    QString file;      // the PDF written
    QString notice;    // what the worker is told; empty when the printer simply took the job

    bool ok() const { return kind != Kind::Failed; }
};

// [PRINT] OUTPUT of conf.ini; anything unknown counts as AUTO.
Target configuredTarget();
// <data>/print
QString folder();
// The printer a job goes to with these settings; empty when there is none.
QString printerFor(Target target, const QString& configuredName);

Result print(const Document& document);
// As above, with the target, printer and folder given (tests, tools).
Result print(const Document& document, Target target, const QString& printerName, const QString& pdfFolder);

// Tells the worker the result's notice (if any) through the reporter, titled "인쇄".
void tell(const Result& result);

// Nanum Barun Gothic (standing in for the fonts the printouts name), sized in points for
// the callback's coordinates.
QFont font(int points, bool bold = false);

// Writes `text` into `box` in that font, made smaller (down to 6 points) until it fits the
// box's width; what still does not fit is cut with an ellipsis. Nothing ever runs out of
// its box.
void fitText(QPainter& painter, const QRectF& box, const QString& text, int points, bool bold,
             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

} // namespace PrintOutput

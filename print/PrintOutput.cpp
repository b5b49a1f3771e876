/*
 * Sends a paged document to a printer or, when that cannot happen, to a PDF file in a folder.
 * print() works out the printer from the target and configured name and tries printOn first. It
 * falls back to writePdf when there is no printer or the job fails, and adds a notice saying why.
 * Both paths draw through drawPages, which scales the painter so the document's callback works in
 * points. writePdf builds the file under a temporary name and renames it only once it is complete,
 * and tell() shows the notice.
 */
#include "print/PrintOutput.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/Reporter.h"
#include "db/BusyCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

namespace PrintOutput {

namespace {

// Draws every page of the document on a device whose painter has already begun.
void drawPages(QPainter& painter, QPaintDevice& device, QPagedPaintDevice& paged, const Document& document)
{
    // Device pixels per point: at the PDF writer's 600 dpi, sx is 600 / 72 ≈ 8.33.
    const double sx = device.logicalDpiX() / 72.0;
    const double sy = device.logicalDpiY() / 72.0;
    // The device size in points, which is what the callback is given: an A4 page about 4960 pixels
    // wide at 600 dpi comes out at about 595 points.
    const QSizeF size(device.width() / sx, device.height() / sy);
    for (int i = 0; i < document.pages; ++i) {
        // A new page only goes between pages, so no blank page trails the last one; with pages at
        // 0 nothing is drawn.
        if (i > 0)
            paged.newPage();
        // save/restore around each page keeps the scale from building up from page to page, and
        // keeps a callback's pen or font from carrying over.
        painter.save();
        painter.scale(sx, sy);
        document.draw(painter, size, i);
        painter.restore();
    }
}

// The stem of a PDF's name: the document name without characters a file name cannot hold.
QString fileStem(const QString& name)
{
    QString stem = name;
    // The space is replaced as well, so "a/b c" becomes "a_b_c".
    static const QString forbidden = QStringLiteral("/\\:*?\"<>| ");
    for (QChar& c : stem)
        if (forbidden.contains(c))
            c = QLatin1Char('_');
    // A name with nothing in it still gives a usable stem.
    return stem.isEmpty() ? QStringLiteral("print") : stem;
}

// Writes the document into a temporary file of `folder` and renames it to a name no other
// file has, so a reader never sees half a PDF and no print replaces another.
Result writePdf(const Document& document, const QString& pdfFolder)
{
    Result result;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(pdfFolder)) {
        result.notice = QStringLiteral("인쇄할 수 없습니다.\n인쇄 폴더를 만들 수 없습니다: ") + pdfFolder;
        return result;
    }
    // QTemporaryFile fills in the X's to make the name unique. The file is created inside the
    // target folder, so finishing it is a rename in place.
    QTemporaryFile part(QDir(pdfFolder).filePath(QStringLiteral(".print-XXXXXX.part")));
    if (!part.open()) {
        result.notice = QStringLiteral("인쇄할 수 없습니다.\n인쇄 폴더에 쓸 수 없습니다: ") + pdfFolder;
        return result;
    }
    {
        // The writer lives only in this block, so it is finished and gone before the file is
        // flushed and checked.
        QPdfWriter writer(&part);
        writer.setTitle(document.name);
        writer.setCreator(QStringLiteral("ROVEZ_TALO"));
        writer.setResolution(600);
        // Zero margins make the drawable size the whole A4 page, in the document's orientation.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), document.orientation, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        // On this and the later early returns, the temporary file is still set to remove itself,
        // so no partial file stays in the folder.
        if (!painter.begin(&writer)) {
            result.notice = QStringLiteral("인쇄할 수 없습니다.\nPDF 파일을 만들 수 없습니다.");
            return result;
        }
        drawPages(painter, writer, writer, document);
        painter.end();
    }
    if (!part.flush() || part.error() != QFileDevice::NoError) {
        result.notice = QStringLiteral("인쇄할 수 없습니다.\nPDF 파일을 쓸 수 없습니다: ") + pdfFolder;
        return result;
    }
    part.close();
    // The stem is followed by the clock's date and time, so names sort by when they were printed.
    const QString base = fileStem(document.name) + QLatin1Char('-')
                       + Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Tries base.pdf, then base-2.pdf and so on up to base-999.pdf, taking the first name not in
    // use.
    for (int n = 1; n < 1000; ++n) {
        const QString name = base + (n == 1 ? QString() : QLatin1Char('-') + QString::number(n)) + QStringLiteral(".pdf");
        const QString path = QDir(pdfFolder).filePath(name);
        // rename() never replaces an existing file.
        if (!QFileInfo::exists(path) && part.rename(path)) {
            // Without this the temporary file's destructor would delete the PDF that was just
            // renamed.
            part.setAutoRemove(false);
            result.kind = Result::Kind::SavedPdf;
            result.file = QFileInfo(path).absoluteFilePath();
            return result;
        }
    }
    // All 999 names were taken or refused; the temporary file is removed as it goes out of scope.
    result.notice = QStringLiteral("인쇄할 수 없습니다.\nPDF 파일을 저장할 수 없습니다: ") + pdfFolder;
    return result;
}

// Gives a Failed result with no notice on any failure; print() supplies the explanation and falls
// back to a PDF.
Result printOn(const Document& document, const QString& printerName)
{
    Result result;
    // High resolution gives the printer's own resolution; drawPages scales it to points in any
    // case.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    printer.setDocName(document.name);
    printer.setPageOrientation(document.orientation);
    QPainter painter;
    // An unknown printer name makes the printer invalid, so the job is abandoned before any page
    // is drawn.
    if (!printer.isValid() || !painter.begin(&printer))
        return result;
    drawPages(painter, printer, printer, document);
    // The spooler has the job once end() returns.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return result;
    result.kind = Result::Kind::Printed;
    result.printer = printerName;
    return result;
}

} // namespace

Target configuredTarget()
{
    // Trimmed and compared in capitals, so " pdf " counts as PDF.
    const QString v = Config().PrintOutput.trimmed().toUpper();
    if (v == QLatin1String("PDF"))
        return Target::Pdf;
    if (v == QLatin1String("PRINTER"))
        return Target::Printer;
    return Target::Auto;
}

QString folder()
{
    return AppPaths::inData(QStringLiteral("print"));
}

// Auto and Printer are handled the same way here; only Pdf skips the printer.
QString printerFor(Target target, const QString& configuredName)
{
    if (target == Target::Pdf)
        return QString();
    // A configured printer the system does not know gives no printer at all, not the default one.
    if (!configuredName.isEmpty())
        return QPrinterInfo::printerInfo(configuredName).isNull() ? QString() : configuredName;
    return QPrinterInfo::defaultPrinterName();
}

Result print(const Document& document)
{
    return print(document, configuredTarget(), Config().PrinterName, folder());
}

Result print(const Document& document, Target target, const QString& printerName, const QString& pdfFolder)
{
    // The busy cursor is held for the whole job, the PDF fallback included.
    BusyCursor busy;
    const QString printer = printerFor(target, printerName);
    QString why;
    // An empty name means there is no printer, so the PDF is the first choice, not a fallback.
    if (!printer.isEmpty()) {
        Result printed = printOn(document, printer);
        if (printed.ok())
            return printed;
        why = QStringLiteral("프린터(%1)로 인쇄할 수 없어 PDF 파일로 저장했습니다.").arg(printer);
    } else if (target == Target::Pdf) {
        why = QStringLiteral("PDF 파일로 저장했습니다.");
    } else {
        why = QStringLiteral("설정된 프린터가 없어 PDF 파일로 저장했습니다.");
    }
    Result saved = writePdf(document, pdfFolder);
    // A successful save's notice replaces writePdf's empty one; a failed save keeps the reason
    // writePdf gave. A job the printer took keeps an empty notice, so tell() shows nothing.
    if (saved.ok())
        saved.notice = why + QStringLiteral("\n") + saved.file;
    return saved;
}

void tell(const Result& result)
{
    if (!result.notice.isEmpty())
        Reporter::report(result.notice, QStringLiteral("인쇄"),
                         result.ok() ? Reporter::Icon::Information : Reporter::Icon::Critical);
}

QFont font(int points, bool bold)
{
    // Nanum Barun Gothic: Nanum Gothic maps its blank glyph to a control character as well,
    // and a PDF would then carry that character instead of the spaces of its texts.
    QFont f(QStringLiteral("NanumBarunGothic"));
    // The pixel size equals the point size because the callback's painter is scaled so that one
    // unit is one point.
    f.setPixelSize(points);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

void fitText(QPainter& painter, const QRectF& box, const QString& text, int points, bool bold, Qt::Alignment alignment)
{
    QFont f = font(points, bold);
    // Tries each size from `points` downward and stops at the first one that fits the width. If
    // none fits, the last size tried, 7, is kept.
    for (int p = points; p > 6; --p) {
        f.setPixelSize(p);
        if (QFontMetricsF(f).horizontalAdvance(text) <= box.width())
            break;
    }
    painter.setFont(f);
    // Whatever is still too wide at that size is cut at the right with an ellipsis.
    const QString shown = QFontMetricsF(f).elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, int(alignment) | Qt::TextSingleLine, shown);
}

} // namespace PrintOutput

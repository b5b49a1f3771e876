/*
 * Writes a SpreadModel grid to an .xlsx workbook with libxlsxwriter, in the data folder's excel
 * directory, and may then open it on the desktop. toWorkbook builds a timestamped name and has
 * writeWorkbook fill a ".part" file beside it. It renames that file into place only after
 * workbook_close reports success. writeWorkbook sets column widths and hidden flags, writes the
 * header rows and their merged spans, then writes one sheet row per model row below the headers.
 * openWorkbooks decides whether the result is opened, and setOpenWorkbooks can override that
 * decision.
 */
#include "ui/SpreadExport.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Reporter.h"
#include "ui/SpreadModel.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QUrl>

#include <xlsxwriter.h>

#include <algorithm>
#include <optional>

namespace {

// Unset means the platform check in openWorkbooks decides; once setOpenWorkbooks has run, its
// value wins for the rest of the process.
std::optional<bool> g_openWorkbooks;

// Without an override, this is true only when the application object is a QGuiApplication and the
// platform is neither offscreen nor minimal.
bool openWorkbooks()
{
    if (g_openWorkbooks)
        return *g_openWorkbooks;
    const QString platform = QGuiApplication::platformName();
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && platform != QLatin1String("offscreen")
        && platform != QLatin1String("minimal");
}

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

// Returns false when the workbook cannot be created or when workbook_close reports an error;
// libxlsxwriter writes the file at close, so the close result is the outcome.
bool writeWorkbook(const QString& file, const SpreadModel& model, const QList<SpreadExport::ColumnLook>& columns,
                   const SpreadExport::PageHeader& page)
{
    lxw_workbook* book = workbook_new(utf8(file).constData());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
    lxw_format* head = workbook_add_format(book);
    format_set_bold(head);
    format_set_align(head, LXW_ALIGN_CENTER);
    // libxlsxwriter keeps horizontal and vertical alignment apart, so this second call adds
    // vertical centring to the horizontal centring.
    format_set_align(head, LXW_ALIGN_VERTICAL_CENTER);
    format_set_text_wrap(head);
    format_set_border(head, LXW_BORDER_THIN);
    format_set_bg_color(head, 0xD9DEFD);
    lxw_format* cell = workbook_add_format(book);
    format_set_border(cell, LXW_BORDER_THIN);

    const int cols = model.columnCount();
    const int heads = model.headerRowCount();
    for (int c = 0; c < cols; ++c) {
        // value() gives a default ColumnLook (width 8, shown) for columns beyond the list, and the
        // width is raised to at least 1.
        const SpreadExport::ColumnLook look = columns.value(c);
        lxw_row_col_options options{};
        options.hidden = look.hidden;
        worksheet_set_column_opt(sheet, lxw_col_t(c), lxw_col_t(c), std::max(1.0, look.width), nullptr, &options);
    }
    // Header rows take sheet rows 0 to heads-1, so data row r lands at heads + r; with 2 header
    // rows, model row 0 goes to sheet row 2.
    for (int hr = 0; hr < heads; ++hr)
        for (int c = 0; c < cols; ++c)
            worksheet_write_string(sheet, lxw_row_t(hr), lxw_col_t(c), utf8(model.headerText(hr, c)).constData(), head);
    // Single-cell spans are skipped; a span at header row 0, column 2, with 2 rows and 3 columns
    // merges rows 0–1 and columns 2–4 under its first cell's text.
    for (const auto& s : model.headerSpans()) {
        if (s.rowCount > 1 || s.colCount > 1)
            worksheet_merge_range(sheet, lxw_row_t(s.headerRow), lxw_col_t(s.col),
                                  lxw_row_t(s.headerRow + s.rowCount - 1), lxw_col_t(s.col + s.colCount - 1),
                                  utf8(model.headerText(s.headerRow, s.col)).constData(), head);
    }
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int c = 0; c < cols; ++c) {
            const auto row = lxw_row_t(heads + r);
            bool number = false;
            // A number is written only when the cell type is numeric and the raw value converts to
            // a double; an empty or non-numeric value in a number column is written as its shown
            // text.
            const double d = model.value(r, c).toDouble(&number);
            if (SpreadModel::isNumeric(model.cellType(r, c)) && number)
                worksheet_write_number(sheet, row, lxw_col_t(c), d, cell);
            else
                worksheet_write_string(sheet, row, lxw_col_t(c), utf8(model.text(r, c)).constData(), cell);
        }
    }
    // &L, &C and &R open the left, centre and right sections, and &10 and &24 set their font sizes
    // in points.
    const QString header = QStringLiteral("&L&10") + page.left + QStringLiteral("&C&24") + page.center
                         + QStringLiteral("&R&10") + page.right;
    worksheet_set_header(sheet, utf8(header).constData());
    // &N is the total page count and &P the current page.
    worksheet_set_footer(sheet, utf8(QStringLiteral("&C&N페이지 중 &P페이지")).constData());
    worksheet_set_landscape(sheet);
    // One page wide, with as many pages tall as the rows need.
    worksheet_fit_to_pages(sheet, 1, 0);
    return workbook_close(book) == LXW_NO_ERROR;
}

} // namespace

namespace SpreadExport {

QString toWorkbook(const SpreadModel& model, const QList<ColumnLook>& columns, const QString& form,
                   const PageHeader& header)
{
    // An empty grid is reported to the user and nothing is created.
    if (model.rowCount() == 0) {
        Reporter::report(QStringLiteral("현재 레코드가 존재하지 않습니다\n엑셀로 변환할 데이터가 없습니다"));
        return QString();
    }
    const QString folder = AppPaths::inData(QStringLiteral("excel"));
    // If the folder cannot be made, the failure shows up as a failed write below.
    QDir().mkpath(folder);
    QString name = form;
    // Removing '/' keeps the form name from naming a subfolder: "A/B" gives a file "AB" followed
    // by twelve timestamp digits.
    name.remove(QLatin1Char('/'));
    const QString path = QDir(folder).filePath(name + Clock::now().toString(QStringLiteral("yyMMddhhmmss"))
                                               + QStringLiteral(".xlsx"));
    // Written beside its final name and renamed when complete: a workbook the writer could
    // not finish never appears under the name.
    const QString partial = path + QStringLiteral(".part");
    // Clears a ".part" file left by an earlier failed export with the same name.
    QFile::remove(partial);
    if (!writeWorkbook(partial, model, columns, header)) {
        QFile::remove(partial);
        return QString();
    }
    // QFile::rename does not overwrite, so a file already under this name (two exports in the same
    // second) is removed first.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        return QString();
    }
    // The path is returned whether or not opening is attempted; the result of openUrl is not
    // checked.
    if (openWorkbooks())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return path;
}

void setOpenWorkbooks(bool open)
{
    g_openWorkbooks = open;
}

} // namespace SpreadExport

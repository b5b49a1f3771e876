#pragma once

#include <QList>
#include <QString>

class SpreadModel;

// Writing a grid to a spreadsheet workbook: the header rows (joined header cells kept),
// then every data row; number cells as numbers, all others as their shown text.
namespace SpreadExport {

// How the grid's columns look in the workbook: width in character widths and whether the
// column is hidden, one entry per column.
struct ColumnLook {
    double width = 8;
    bool hidden = false;
};

// The page header (left, centre, right) printed on every page.
struct PageHeader {
    QString center;
    QString left;
    QString right;
};

// Writes <data>/excel/<form without "/"><yyMMddhhmmss>.xlsx and opens it with the desktop's
// spreadsheet application; the path written, empty when there was nothing to write (the
// worker is told) or the workbook could not be written. The file appears complete or not
// at all.
QString toWorkbook(const SpreadModel& model, const QList<ColumnLook>& columns, const QString& form,
                   const PageHeader& header);

// Opening written workbooks; off under the offscreen and minimal platforms (tests) unless
// switched on here.
void setOpenWorkbooks(bool open);

} // namespace SpreadExport

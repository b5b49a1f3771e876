#pragma once

#include "base/RowTableModel.h"
#include "ui/SpreadColumns.h"
#include "ui/SpreadView.h"

#include <QList>
#include <QTableView>

// A grid that shows a list of typed rows (base/RowTableModel.h) with the look of the
// terminal's other grids: the same header, fonts, row height and grid lines as a clsSpread
// grid. The screen reads the chosen line back as a row value (`chosenRow`), never from cells.

// One column as the screen shows it; the table lists every column of the enum in order.
template <typename Column>
struct RowGridColumn {
    Column column;
    QString caption;
    double width = 8;  // in character widths; 0 hides the column
    SpreadHAlign halign = SpreadHAlign::Left;
    bool hidden = false;
};

namespace RowGrid {

// Attaches the grid to the model and gives both the look.
void attach(QTableView* grid, QAbstractItemModel* model, const SpreadShape& shape);
// Width (character widths) and visibility of column `col`.
void setColumnWidth(QTableView* grid, int col, double width, bool hidden);
Qt::Alignment alignmentOf(SpreadHAlign halign);

template <typename Row, typename Column>
void show(QTableView* grid, RowTableModel<Row, Column>* model, const SpreadShape& shape,
          const QList<RowGridColumn<Column>>& columns)
{
    attach(grid, model, shape);
    for (const RowGridColumn<Column>& c : columns) {
        model->setColumnLook(c.column, c.caption, alignmentOf(c.halign));
        setColumnWidth(grid, int(c.column), c.width, c.hidden);
    }
}

// The row of the grid's current line; nullptr when no line is chosen.
template <typename Row, typename Column>
const Row* chosenRow(const QTableView* grid, const RowTableModel<Row, Column>& model)
{
    const QModelIndex current = grid->currentIndex();
    return current.isValid() ? model.row(current.row()) : nullptr;
}

} // namespace RowGrid

/*
 * Holds the non-template helpers behind RowGrid::show. attach installs a SpreadHeaderView, binds
 * the model and applies the shared spread shape. setColumnWidth turns character widths into
 * pixels, and alignmentOf maps SpreadHAlign to a Qt alignment.
 */
#include "ui/RowGrid.h"

#include "ui/TouchLook.h"

namespace RowGrid {

void attach(QTableView* grid, QAbstractItemModel* model, const SpreadShape& shape)
{
    // The header is parented to the grid and installed before shaping, because shapeSpreadGrid
    // works on this header.
    auto* header = new SpreadHeaderView(grid);
    grid->setHorizontalHeader(header);
    grid->setModel(model);
    shapeSpreadGrid(grid, header, shape);
    // Headers as a grid with initialised header rows shows them.
    header->setHeaderFont(TouchLook::arial(SpreadHeaderFontSize, true));
}

void setColumnWidth(QTableView* grid, int col, double width, bool hidden)
{
    grid->setColumnHidden(col, hidden || width <= 0);
    // The width is set even while hidden, so showing the column later keeps its converted width. A
    // zero or negative width hides it whatever `hidden` says.
    grid->setColumnWidth(col, int(width * TouchLook::GridUnitPixels));
}

Qt::Alignment alignmentOf(SpreadHAlign halign)
{
    switch (halign) {
    case SpreadHAlign::Right:
        return Qt::AlignRight;
    case SpreadHAlign::Center:
        return Qt::AlignHCenter;
    case SpreadHAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace RowGrid

/*
 * Presents a spreadsheet-style grid to the screens over a QTableView: it owns a SpreadModel
 * holding cells, column definitions, per-row markers and two header rows, plus a SpreadBlink, and
 * the grid, header view and delegate arrive through Spr. The screens address cells with 1-based
 * column and row numbers, with AllCols and AllRows standing for whole spans, and the helpers turn
 * these into clamped 0-based model indexes. Row markers in column 0 track each row's edit state
 * (new, new with content, changed, deleted), which the insert, cancel, delete and check methods
 * read and write. Bulk changes are wrapped in a nesting suspend/resume pair so the grid repaints
 * once.
 */
#include "ui/clsSpread.h"

#include "core/Reporter.h"
#include "db/Db.h"
#include "db/GridFill.h"
#include "ui/SpreadBlink.h"
#include "ui/SpreadExport.h"
#include "ui/SpreadView.h"
#include "ui/TouchLook.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// Maps a 1-based header row number onto the model's 0-based header index; HeaderRow1 gives 0 and
// the next row gives 1.
int headerRowIndex(int row)
{
    return row - clsSpread::HeaderRow1;
}

// True only for the two header row numbers HeaderRow1 and HeaderRow1 + 1, so every other row is
// treated as data or rejected.
bool isHeaderRow(int row)
{
    return row <= clsSpread::HeaderRow1 + 1 && row >= clsSpread::HeaderRow1;
}

} // namespace

clsSpread::clsSpread(QObject* parent)
    : QObject(parent)
    , m_model(new SpreadModel(this))
    , m_blink(new SpreadBlink(m_model, this))
{
    // Each step the blink object asks for runs through blinkTick, so its changes are drawn as a
    // single repaint.
    connect(m_blink, &SpreadBlink::stepDue, this, &clsSpread::blinkTick);
}

clsSpread::~clsSpread()
{
    // Detach from a grid that outlives the presenter: no more key events to this object, and
    // no model that is about to go.
    if (m_grid) {
        m_grid->removeEventFilter(this);
        m_grid->setModel(nullptr);
    }
}

// ---------------------------------------------------------------------------------------
// Helpers

clsSpread::Block clsSpread::block(int col, int col2, int row, int row2) const
{
    // Turns 1-based bounds into a 0-based, clamped block. For example, with 5 columns, block(2, 0,
    // 3, 3) gives c1 = 2, c2 = max(2, 0) = 2, r1 = r2 = 3, so rows 2..2, columns 1..1 and
    // changedFrom 2. A second bound smaller than the first collapses to the first, and AllCols or
    // AllRows spans everything.
    const int cols = m_model->columnCount();
    const int rows = m_model->rowCount();
    const int c1 = col == AllCols ? 1 : col;
    const int c2 = col == AllCols ? cols : std::max(col, col2);
    const int r1 = row == AllRows ? 1 : row;
    const int r2 = row == AllRows ? rows : std::max(row, row2);
    return {std::max(1, r1) - 1, std::min(r2, rows) - 1, std::max(1, c1) - 1, std::min(c2, cols) - 1,
            std::max(0, r1 - 1)};
}

template <typename F> void clsSpread::forBlock(int col, int col2, int row, int row2, F&& f)
{
    // Visits each cell of the clamped block with 0-based indexes, then tells the view once about
    // the changed rows instead of once per cell; an empty model gets no signal.
    const Block b = block(col, col2, row, row2);
    for (int r = b.firstRow; r <= b.lastRow; ++r)
        for (int c = b.firstCol; c <= b.lastCol; ++c)
            f(r, c);
    if (m_model->rowCount() > 0)
        m_model->rowsChanged(b.changedFrom, b.lastRow);
}

template <typename F> void clsSpread::lookBlock(int col, int col2, int row, int row2, F&& set)
{
    // A block spanning every column is styled through setRowLook one row at a time; a partial or
    // empty block falls back to per-cell styles through forBlock, which also sends the row-change
    // signal.
    const Block b = block(col, col2, row, row2);
    if (b.lastCol < b.firstCol || b.firstCol > 0 || b.lastCol < m_model->columnCount() - 1) {
        forBlock(col, col2, row, row2, [&](int r, int c) { set(m_model->styleFor(r, c)); });
        return;
    }
    for (int r = b.firstRow; r <= b.lastRow; ++r)
        m_model->setRowLook(r, set);
    if (m_model->rowCount() > 0)
        m_model->rowsChanged(b.changedFrom, b.lastRow);
}

int clsSpread::colIndex(const QString& id) const
{
    return m_model->columnById(id);
}

bool clsSpread::validCell(int col, int row) const
{
    return col >= 1 && col <= m_model->columnCount() && row >= 1 && row <= m_model->rowCount();
}

// Column widths are kept in grid units in m_widths and converted to pixels only here, so they can
// be stored before a grid exists; out-of-range columns are ignored.
void clsSpread::applyColumnWidth(int col)
{
    if (!m_grid || col < 0 || col >= m_widths.size())
        return;
    m_grid->setColumnWidth(col, int(m_widths[col] * TouchLook::GridUnitPixels));
}

void clsSpread::suspendDrawing()
{
    // Only the outermost suspend turns updates off and only the matching outermost resume turns
    // them on again, so calls can nest. Without a grid the counter is left alone, which keeps the
    // pair balanced.
    if (m_grid && m_drawingSuspended++ == 0)
        m_grid->setUpdatesEnabled(false);
}

void clsSpread::resumeDrawing()
{
    if (m_grid && m_drawingSuspended > 0 && --m_drawingSuspended == 0)
        m_grid->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------------------
// Operations the screens call

void clsSpread::Spr(QTableView* grid)
{
    // The filter is taken off the previous grid first, so a replaced grid no longer feeds key
    // events here. A null grid just detaches.
    if (m_grid)
        m_grid->removeEventFilter(this);
    m_grid = grid;
    if (!grid)
        return;
    // The header view and the delegate are parented to the grid, so they live as long as it does;
    // m_header and m_delegate are read later by SetHeadInitRow and eventFilter.
    auto* header = new SpreadHeaderView(grid);
    m_header = header;
    grid->setHorizontalHeader(header);
    grid->setModel(m_model);
    auto* delegate = new SpreadDelegate(m_model, grid);
    m_delegate = delegate;
    grid->setItemDelegate(delegate);
    grid->installEventFilter(this);
    connect(delegate, &SpreadDelegate::buttonClicked, this, &clsSpread::ButtonClicked);
    // Clicks are reported with 1-based column and row numbers, matching the rest of this
    // interface.
    connect(grid, &QTableView::clicked, this,
            [this](const QModelIndex& index) { emit Click(index.column() + 1, index.row() + 1); });
    // Enter in a cell editor moves on to the cell below, as Enter does outside the editor.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Only a submitted edit moves down, and never past the last row.
                if (hint == QAbstractItemDelegate::SubmitModelCache && ActiveRow() < MaxRows())
                    SetFocus(ActiveCol(), ActiveRow() + 1);
            });
}

void clsSpread::SetInit(int argMaxRow, int argMaxCol, int argRowHeight, int argOperationMode, int argFontSize,
                        bool argFontBold, bool argHeadInit, bool argUserColAction, const QString& argColHeaderRows,
                        bool argColUserResize)
{
    // Uses m_grid without a check, so Spr must have been given a grid first. Spans are cleared and
    // the model is reset before the new size is set, so no span or header text from a previous
    // layout survives.
    suspendDrawing();
    m_grid->clearSpans();
    m_model->reset(0, 0, argColHeaderRows.toInt());
    m_widths.clear();

    m_rowHeight = argRowHeight;
    m_model->setColumnCount(argMaxCol);
    m_model->setRowCount(argMaxRow);
    // Every column starts at 8 grid units until SetColumn or SetColType gives its width.
    m_widths = QList<double>(argMaxCol, 8.0);
    shapeSpreadGrid(m_grid, m_header, {.operationMode = argOperationMode, .rowHeight = argRowHeight,
                                       .fontSize = argFontSize, .fontBold = argFontBold,
                                       .userColAction = argUserColAction, .colUserResize = argColUserResize});
    if (argHeadInit)
        SetHeadInitRow(0, SpreadHeaderFontSize, true, 0);
    resumeDrawing();
}

void clsSpread::SetColumns(const SpreadColumnTable& columns)
{
    // The model and the width list are only resized when the count changes; columns added this way
    // start at 8 grid units, and then every column is redefined in order.
    const int count = int(columns.size());
    if (count != m_model->columnCount()) {
        m_model->setColumnCount(count);
        m_widths.resize(count, 8.0);
    }
    for (int c = 0; c < count; ++c)
        SetColumn(c + 1, columns.at(c));
}

void clsSpread::SetColumn(int col, const SpreadColumnDef& def)
{
    if (col < 1 || col > m_model->columnCount())
        return;
    const int c = col - 1;
    m_model->setHeaderText(def.headerRow, c, def.caption);
    SpreadColumn& column = m_model->column(c);
    column.id = def.id;
    if (m_grid)
        m_grid->setColumnHidden(c, def.hidden || def.width <= 0);
    m_widths[c] = def.width;
    applyColumnWidth(c);
    column.tag = def.tag;
    column.type = def.type;
    column.maxLength = def.maxLength;
    // Decimals and separators are copied only for numeric types, and multi-line only for the
    // others.
    if (SpreadModel::isNumeric(column.type)) {
        column.decimals = def.decimals;
        column.separators = def.separators;
    } else {
        column.multiLine = def.multiLine;
    }
    column.halign = def.halign;
    column.valign = def.valign;
    // An unlocked column gets the Unlocked background and a popup column then overrides it with
    // Popup; a locked non-popup column keeps the background it already had.
    if (!def.locked)
        column.background = TouchLook::Unlocked;
    if (def.popup)
        column.background = TouchLook::Popup;
    column.locked = def.locked;
    m_model->columnChanged(c);
}

void clsSpread::SetColType(int argCol, const QString& argHeadName, const QString& argColID, double argColWidth,
                           const QString& argCellTag, int argCellType, int argMaxLength, int argDecPlaces,
                           bool argShowSep, int argHalign, int argValign, bool argColHidden, bool argLock,
                           bool argPopup, bool argMultiLine, const QColor& argColor, const QString& argSpreadHeader)
{
    // The color argument is accepted but not used.
    Q_UNUSED(argColor);
    SpreadColumnDef def;
    def.id = argColID;
    def.caption = argHeadName;
    def.width = argColWidth;
    def.type = SpreadCellType(argCellType);
    def.halign = SpreadHAlign(argHalign);
    def.maxLength = argMaxLength;
    def.decimals = argDecPlaces;
    def.separators = argShowSep;
    def.hidden = argColHidden;
    def.locked = argLock;
    def.popup = argPopup;
    def.multiLine = argMultiLine;
    def.valign = SpreadVAlign(argValign);
    def.tag = argCellTag;
    // The header string is parsed as a row number and mapped to a 0-based header index.
    def.headerRow = headerRowIndex(argSpreadHeader.toInt());
    SetColumn(argCol, def);
}

long clsSpread::SetbindRS(const QString& argSql, const QString& argCaption)
{
    // DbFillGrid runs the query and hands its rows to takeRows; the returned count is that of the
    // model after loading.
    return DbFillGrid(argSql, argCaption, [this](QList<QVariantList>&& rows) { return takeRows(std::move(rows)); });
}

long clsSpread::takeRows(QList<QVariantList>&& rows)
{
    suspendDrawing();
    m_model->takeRows(std::move(rows));
    resumeDrawing();
    return long(m_model->rowCount());
}

QString clsSpread::TextWithColID(const QString& argColID, int argRow) const
{
    const int c = colIndex(argColID);
    return validCell(c + 1, argRow) ? m_model->text(argRow - 1, c) : QString();
}

void clsSpread::setTextWithColID(const QString& argColID, int argRow, const QString& value)
{
    const int c = colIndex(argColID);
    if (validCell(c + 1, argRow))
        m_model->setText(argRow - 1, c, value);
}

QString clsSpread::ValueWithColID(const QString& argColID, int argRow) const
{
    const int c = colIndex(argColID);
    if (!validCell(c + 1, argRow))
        return QString();
    const QString value = GetValue(c + 1, argRow);
    // An empty numeric cell reads as "0" here, while GetValue itself would give an empty string.
    if (value.isEmpty() && SpreadModel::isNumeric(m_model->cellType(argRow - 1, c)))
        return QStringLiteral("0");
    return value;
}

void clsSpread::setValueWithColID(const QString& argColID, int argRow, const QString& value)
{
    const int c = colIndex(argColID);
    if (validCell(c + 1, argRow))
        SetValue(c + 1, argRow, value);
}

QString clsSpread::GetText(int col, int row) const
{
    // Header rows give header text and column 0 gives the row marker; both are checked before
    // validCell, which would reject them.
    if (isHeaderRow(row))
        return m_model->headerText(headerRowIndex(row), col - 1);
    if (col == 0 && row >= 1 && row <= m_model->rowCount())
        return m_model->marker(row - 1);
    return validCell(col, row) ? m_model->text(row - 1, col - 1) : QString();
}

QString clsSpread::GetCellText(const QString& argID, int argRow) const
{
    const int c = colIndex(argID);
    if (!validCell(c + 1, argRow))
        return QString();
    // Text types return the display text and Number and CheckBox return the formatted value; any
    // other cell type reads as an empty string.
    switch (m_model->cellType(argRow - 1, c)) {
    case SpreadCellType::Edit:
    case SpreadCellType::ComboBox:
    case SpreadCellType::Date:
        return m_model->text(argRow - 1, c);
    case SpreadCellType::Number:
    case SpreadCellType::CheckBox:
        return GetValue(c + 1, argRow);
    default:
        return QString();
    }
}

void clsSpread::SetCellText(const QString& argID, int argRow, const QString& argValue)
{
    const int c = colIndex(argID);
    // A negative index from colIndex ends the call; the row is clamped by forBlock, which also
    // signals the change.
    if (c < 0)
        return;
    forBlock(c + 1, c + 1, argRow, argRow, [&](int r, int col) {
        switch (m_model->cellType(r, col)) {
        case SpreadCellType::Edit:
        case SpreadCellType::Button:
            m_model->setValue(r, col, argValue);
            break;
        // Text that does not parse as a number is stored as 0 rather than left invalid.
        case SpreadCellType::Number: {
            const QVariant number = SpreadModel::parseNumber(argValue);
            m_model->setValue(r, col, number.isValid() ? number : QVariant(0));
            break;
        }
        // Cells of other types, such as combo boxes or dates, are left unchanged.
        default:
            break;
        }
    });
}

void clsSpread::CopyRow(int argRow, int argBlankCol)
{
    if (argRow <= 0 || argRow > m_model->rowCount())
        return;
    // The empty row goes in at whichever is lower in the grid, the current row or argRow; argRow's
    // marker and copied text then go to model index argRow, the row directly below argRow.
    const int active = std::max(ActiveRow(), argRow);
    m_model->insertEmptyRow(active);
    m_model->setMarker(argRow, MarkNewWithContent);
    for (int c = 1; c <= m_model->columnCount(); ++c)
        m_model->setText(argRow, c - 1, m_model->text(argRow - 1, c - 1));
    // The chosen column of the copy is cleared so a key column need not be copied.
    if (argBlankCol > 0 && argBlankCol <= m_model->columnCount())
        m_model->setValue(argRow, argBlankCol - 1, QVariant());
    // Focus moves to the first cell of row argRow + 1 and an editor opens there.
    SetFocus(1, argRow + 1);
    if (m_grid)
        m_grid->edit(m_grid->currentIndex());
}

void clsSpread::KeyUpdateChk(int argKeyAscii, int argRow, QObject* argForm)
{
    Q_UNUSED(argForm);
    // Key code 13 never marks a row.
    if (argKeyAscii == 13)
        return;
    // A nonzero key on an empty grid returns at once; a zero key falls through to the range check
    // below, which also fails for an empty grid.
    if (argKeyAscii != 0 && m_model->rowCount() == 0)
        return;
    if (argRow < 1 || argRow > m_model->rowCount())
        return;
    const QString marker = m_model->marker(argRow - 1);
    // New rows stay new, gaining content; any other row is marked changed.
    if (marker == MarkNew || marker == MarkNewWithContent)
        m_model->setMarker(argRow - 1, MarkNewWithContent);
    else
        m_model->setMarker(argRow - 1, MarkChanged);
}

void clsSpread::SetCboAddList(int col, int row, const QString& argList, int argWidth)
{
    suspendDrawing();
    // The list is tab-separated; a blank list leaves existing items alone rather than clearing
    // them, though a width is still stored.
    const bool list = !argList.trimmed().isEmpty();
    const QStringList items = argList.split(QLatin1Char('\t'));
    // With AllRows the column's own defaults are set too, so rows added later also get these items
    // and width.
    if (row == AllRows && col >= 1 && col <= m_model->columnCount()) {
        if (list)
            m_model->column(col - 1).comboItems = items;
        if (argWidth > 0)
            m_model->column(col - 1).comboWidth = argWidth;
    }
    if (list)
        lookBlock(col, col, row, row, [&](SpreadCellLook& s) { s.comboItems = items; });
    resumeDrawing();
}

void clsSpread::SetForeColor(int col, int row, const QColor& argColor)
{
    SetForeColor2(col, col, row, row, argColor);
}

void clsSpread::SetColor(int col, int Col2, int row, int Row2, const QColor& argColor)
{
    // For AllRows the column default background is also set, clamped to existing columns, so the
    // color reaches rows added later.
    if (row == AllRows)
        for (int c = (col == AllCols ? 1 : col); c <= (col == AllCols ? m_model->columnCount() : std::max(col, Col2)); ++c)
            if (c >= 1 && c <= m_model->columnCount())
                m_model->column(c - 1).background = argColor;
    lookBlock(col, Col2, row, Row2, [&](SpreadCellLook& s) { s.background = argColor; });
}

void clsSpread::SetFocus(int col, int row)
{
    if (m_grid && validCell(col, row))
        m_grid->setCurrentIndex(m_model->index(row - 1, col - 1));
}

void clsSpread::SPCellSpan(const QString& column, int columnCount, const QString& text, const QString& row,
                           const QString& rowCount)
{
    // Position and size arrive as strings; a row count below 1 becomes 1, as does a column count
    // below 1.
    const int col = column.toInt();
    const int r = row.toInt();
    const int rows = std::max(1, rowCount.toInt());
    // Header rows get a header span and header text in the model, since the grid's spans cover
    // only data cells.
    if (isHeaderRow(r)) {
        m_model->addHeaderSpan({headerRowIndex(r), col - 1, rows, std::max(1, columnCount)});
        m_model->setHeaderText(headerRowIndex(r), col - 1, text);
        return;
    }
    if (!validCell(col, r))
        return;
    if (m_grid)
        m_grid->setSpan(r - 1, col - 1, rows, std::max(1, columnCount));
    m_model->setText(r - 1, col - 1, text);
}

int clsSpread::MaxRows() const
{
    return m_model->rowCount();
}

int clsSpread::ActiveRow() const
{
    // Returns 0 when there is no grid or no current cell, so callers can test it against 1.
    return m_grid && m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() + 1 : 0;
}

int clsSpread::ActiveCol() const
{
    return m_grid && m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() + 1 : 0;
}

int clsSpread::ColByID(const QString& id) const
{
    return colIndex(id) + 1;
}

// ---------------------------------------------------------------------------------------
// General editing toolkit

QString clsSpread::GetValue(int col, int row) const
{
    // Anything not a data cell, such as a header row or column 0, falls back to GetText.
    if (!validCell(col, row))
        return GetText(col, row);
    const QVariant v = m_model->value(row - 1, col - 1);
    // Numeric cells are formatted with the column's decimals rather than returned as the raw
    // variant.
    if (SpreadModel::isNumeric(m_model->cellType(row - 1, col - 1)))
        return SpreadModel::formatNumber(v, m_model->column(col - 1).decimals, false);
    return v.toString();
}

QPixmap clsSpread::PicWithColID(const QString& argColID, int argRow) const
{
    const int c = colIndex(argColID);
    const SpreadCellStyle* s = validCell(c + 1, argRow) ? m_model->style(argRow - 1, c) : nullptr;
    return s ? s->picture : QPixmap();
}

void clsSpread::setPicWithColID(const QString& argColID, int argRow, const QPixmap& picture)
{
    const int c = colIndex(argColID);
    if (!validCell(c + 1, argRow))
        return;
    SpreadCellStyle& s = m_model->styleFor(argRow - 1, c);
    // The picture is scaled to the column width and row height without keeping its aspect; without
    // a grid the picture's own width is used. A null picture is stored as it is, and the cell gets
    // the Locked background.
    const QSize cell(m_grid ? m_grid->columnWidth(c) : picture.width(), m_rowHeight);
    s.picture = picture.isNull() ? picture : picture.scaled(cell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    s.background = TouchLook::Locked;
    m_model->cellChanged(argRow - 1, c);
}

QString clsSpread::GetCellNote(int col, int row) const
{
    const SpreadCellStyle* s = validCell(col, row) ? m_model->style(row - 1, col - 1) : nullptr;
    return s ? s->note : QString();
}

void clsSpread::SetCellNote(int col, int row, const QString& note)
{
    if (validCell(col, row))
        m_model->styleFor(row - 1, col - 1).note = note;
}

void clsSpread::SetValue(int col, int row, const QString& value)
{
    // Column 0 sets the row marker; numeric cells store the parsed number, which stays invalid
    // when parsing fails, unlike SetCellText.
    if (col == 0 && row >= 1 && row <= m_model->rowCount()) {
        m_model->setMarker(row - 1, value);
    } else if (validCell(col, row)) {
        const bool numeric = SpreadModel::isNumeric(m_model->cellType(row - 1, col - 1));
        m_model->setValue(row - 1, col - 1, numeric ? SpreadModel::parseNumber(value) : QVariant(value));
    }
}

void clsSpread::SetText(int col, int row, const QString& text)
{
    // Header rows, the marker column and data cells are told apart in the same order as GetText.
    suspendDrawing();
    if (isHeaderRow(row))
        m_model->setHeaderText(headerRowIndex(row), col - 1, text);
    else if (col == 0 && row >= 1 && row <= m_model->rowCount())
        m_model->setMarker(row - 1, text);
    else if (validCell(col, row))
        m_model->setText(row - 1, col - 1, text);
    resumeDrawing();
}

int clsSpread::OneAddRow(int argRow)
{
    // With a positive argRow the row is inserted at min(argRow, rowCount + 1) and marked new: with
    // 10 rows, argRow 20 inserts row 11. Otherwise the row is appended and no marker is set.
    int row = m_model->rowCount() + 1;
    if (argRow > 0) {
        row = std::min(argRow, row);
        m_model->insertEmptyRow(row - 1);
        m_model->setMarker(row - 1, MarkNew);
    } else {
        m_model->appendRow({});
    }
    // Cells in PK and NU tagged columns of the new row are unlocked so the key values can be typed
    // in.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString tag = m_model->column(c).tag;
        if (tag == QLatin1String("PK") || tag == QLatin1String("NU")) {
            SpreadCellStyle& s = m_model->styleFor(row - 1, c);
            s.locked = false;
            s.background = TouchLook::Unlocked;
        }
    }
    // Returns the new row count, not the position of the inserted row.
    return m_model->rowCount();
}

void clsSpread::InsertRow()
{
    // The row goes below the current one; with no current cell ActiveRow is 0, so it becomes row
    // 1. Focus stays in the current column, or column 1, and an editor opens.
    const int row = ActiveRow() + 1;
    m_model->insertEmptyRow(row - 1);
    m_model->setMarker(row - 1, MarkNew);
    SetFocus(std::max(1, ActiveCol()), row);
    if (m_grid)
        m_grid->edit(m_grid->currentIndex());
}

namespace {
// Returns distinct 1-based row numbers from the selection, or the current row when nothing is
// selected, sorted descending so rows removed in order do not shift the rows still to be visited.
QList<int> selectedRows(QTableView* grid)
{
    QList<int> rows;
    if (!grid)
        return rows;
    if (grid->selectionModel())
        for (const QModelIndex& i : grid->selectionModel()->selectedIndexes())
            if (!rows.contains(i.row() + 1))
                rows << i.row() + 1;
    if (rows.isEmpty() && grid->currentIndex().isValid())
        rows << grid->currentIndex().row() + 1;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    return rows;
}
} // namespace

void clsSpread::CancelRow()
{
    // New rows are removed outright since nothing was saved for them; other rows only lose their
    // marker.
    for (int row : selectedRows(m_grid)) {
        const QString marker = m_model->marker(row - 1);
        if (marker == MarkNew || marker == MarkNewWithContent)
            m_model->removeRowAt(row - 1);
        else
            m_model->setMarker(row - 1, QString());
    }
}

void clsSpread::DeleteChk()
{
    bool newRow = false;
    // New rows are left in place and only answered with a single message after the loop; other
    // selected rows are marked deleted.
    for (int row : selectedRows(m_grid)) {
        const QString marker = m_model->marker(row - 1);
        if (marker == MarkNew || marker == MarkNewWithContent)
            newRow = true;
        else
            m_model->setMarker(row - 1, MarkDeleted);
    }
    if (newRow) {
        Reporter::report(QStringLiteral("입력한 데이타는 행취소 버턴을 누르세요."));
        if (m_grid)
            m_grid->setFocus();
    }
}

bool clsSpread::EditChk() const
{
    // A row that is only MarkNew, with nothing typed, does not count as an edit.
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QString m = m_model->marker(r);
        if (m == MarkNewWithContent || m == MarkDeleted || m == MarkChanged)
            return true;
    }
    return false;
}

// Returns the 1-based number of the first PK tagged column whose text is empty in this row, or 0
// when all are filled or the row is out of range.
int clsSpread::CheckPKField(int row) const
{
    if (row < 1 || row > m_model->rowCount())
        return 0;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (m_model->column(c).tag == QLatin1String("PK") && m_model->text(row - 1, c).isEmpty())
            return c + 1;
    return 0;
}

void clsSpread::SetCellType(int col, int row, int cellType)
{
    lookBlock(col, col, row, row, [&](SpreadCellLook& s) { s.type = SpreadCellType(cellType); });
}

int clsSpread::GetCellType(int col, int row) const
{
    // Returns -1 for any position outside the data cells.
    return validCell(col, row) ? int(m_model->cellType(row - 1, col - 1)) : -1;
}

QString clsSpread::GetColID(int col) const
{
    return col >= 1 && col <= m_model->columnCount() ? m_model->column(col - 1).id : QString();
}

void clsSpread::SetHAlign(int col, int row, int align)
{
    SetAlign(col, col, row, row, align, -1);
}

void clsSpread::SetVAlign(int col, int row, int align)
{
    SetAlign(col, col, row, row, -1, align);
}

void clsSpread::SetAlign(int col, int Col2, int row, int Row2, int halign, int valign)
{
    // A negative halign or valign leaves that axis unchanged, which is how SetHAlign and SetVAlign
    // set one axis only.
    lookBlock(col, Col2, row, Row2, [&](SpreadCellLook& s) {
        if (halign >= 0)
            s.halign = SpreadHAlign(halign);
        if (valign >= 0)
            s.valign = SpreadVAlign(valign);
    });
}

bool clsSpread::fillSpread(const QString& argSql, DbError* error)
{
    // The error is copied out even when the query succeeds; rows are appended to what the model
    // already holds.
    QueryResult result = DbConnection().execute(argSql);
    if (error)
        *error = result.error;
    if (!result.ok())
        return false;
    suspendDrawing();
    for (QVariantList& row : result.rows)
        m_model->appendRow(std::move(row));
    resumeDrawing();
    return true;
}

void clsSpread::SetFormula(int col, int row, const QString& formula)
{
    if (validCell(col, row))
        m_model->styleFor(row - 1, col - 1).formula = formula;
}

QString clsSpread::GetFormula(int col, int row) const
{
    const SpreadCellStyle* s = validCell(col, row) ? m_model->style(row - 1, col - 1) : nullptr;
    return s ? s->formula : QString();
}

void clsSpread::SetLock(int col, int row, int Col2, int Row2, bool argLock)
{
    suspendDrawing();
    // Cells that end up unlocked get the Unlocked background only in PK tagged columns; every
    // other cell is shown as Locked even when unlocked.
    forBlock(col, Col2, row, Row2, [&](int r, int c) {
        SpreadCellStyle& s = m_model->styleFor(r, c);
        s.locked = argLock;
        s.background = !argLock && m_model->column(c).tag == QLatin1String("PK") ? TouchLook::Unlocked
                                                                                 : TouchLook::Locked;
    });
    resumeDrawing();
}

void clsSpread::SetAllLock(bool argLock)
{
    // Column defaults are set first so rows added later match, then every existing cell through
    // SetLock.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        SpreadColumn& col = m_model->column(c);
        col.locked = argLock;
        col.background = !argLock && col.tag == QLatin1String("PK") ? TouchLook::Unlocked : TouchLook::Locked;
    }
    SetLock(AllCols, AllRows, AllCols, AllRows, argLock);
}

void clsSpread::SetForeColor2(int col, int Col2, int row, int Row2, const QColor& argColor)
{
    lookBlock(col, Col2, row, Row2, [&](SpreadCellLook& s) { s.foreground = argColor; });
}

void clsSpread::SetDataFillEvent(int col, bool enabled)
{
    if (col >= 1 && col <= m_model->columnCount())
        m_model->column(col - 1).dataFillEvent = enabled;
}

void clsSpread::SetCboClsList(int col, int row)
{
    if (row == AllRows && col >= 1 && col <= m_model->columnCount())
        m_model->column(col - 1).comboItems.clear();
    lookBlock(col, col, row, row, [&](SpreadCellLook& s) { s.comboItems = QStringList(); });
}

void clsSpread::SetHeadInitRow(int argHeader, int fontSize, bool bold, int width)
{
    if (!m_grid)
        return;
    // Header row 0 is the column-header row; the row-header column gets font and width.
    if (argHeader == 0) {
        m_header->setHeaderFont(TouchLook::arial(fontSize, bold));
        m_header->setRowHeight(m_rowHeight);
        return;
    }
    m_grid->verticalHeader()->setFont(TouchLook::arial(fontSize, bold));
    if (width > 0)
        m_grid->verticalHeader()->setFixedWidth(width * TouchLook::GridUnitPixels);
}

void clsSpread::SetRowHidden(int row, bool hidden)
{
    SetRowHidden2(row, row, hidden);
}

void clsSpread::SetRowHidden2(int row, int Row2, bool hidden)
{
    if (!m_grid)
        return;
    // The range is clamped to existing rows and a second row smaller than the first collapses to
    // the first: SetRowHidden2(3, 1, ...) touches only row 3.
    for (int r = std::max(1, row); r <= std::min(std::max(row, Row2), m_model->rowCount()); ++r)
        m_grid->setRowHidden(r - 1, hidden);
}

void clsSpread::SetColHidden(int col, bool hidden)
{
    if (m_grid && col >= 1 && col <= m_model->columnCount())
        m_grid->setColumnHidden(col - 1, hidden);
}

void clsSpread::SetInsertRow(int argRow, int argCol)
{
    if (!validCell(argCol, argRow))
        return;
    SpreadCellStyle& s = m_model->styleFor(argRow - 1, argCol - 1);
    s.background = TouchLook::Unlocked;
    s.locked = false;
    m_model->cellChanged(argRow - 1, argCol - 1);
}

void clsSpread::SetRowType(int argRow, const QString& argHeadName, int argCellType, int argMaxLength,
                           int argDecPlaces, bool argShowSep, int argHalign, bool argLock,
                           const QString& argSpreadHeader)
{
    Q_UNUSED(argSpreadHeader);
    Q_UNUSED(argMaxLength);
    Q_UNUSED(argDecPlaces);
    Q_UNUSED(argShowSep);
    if (argRow < 1 || argRow > m_model->rowCount())
        return;
    // The row's marker cell gets the head name; the cell type, alignment and lock then apply
    // across every column of the row.
    m_model->setMarker(argRow - 1, argHeadName);
    lookBlock(AllCols, AllCols, argRow, argRow, [&](SpreadCellLook& s) {
        s.type = SpreadCellType(argCellType);
        s.halign = SpreadHAlign(argHalign);
        s.locked = argLock;
        s.background = argLock ? TouchLook::Locked : TouchLook::Unlocked;
    });
}

void clsSpread::SetTwinkle(int col, const QString& argGB)
{
    m_blink->setTarget(col, argGB);
}

void clsSpread::setUseTimer(bool argTimer)
{
    m_blink->setUseTimer(argTimer);
}

void clsSpread::EnableTimer(bool argEnable)
{
    m_blink->enableTimer(argEnable);
}

void clsSpread::SetColPos(int col)
{
    m_blink->setColumn(col);
}

void clsSpread::blinkTick()
{
    // The blink step is drawn as one repaint.
    suspendDrawing();
    m_blink->step();
    resumeDrawing();
}

void clsSpread::SetRowMerge(int row)
{
    if (!m_grid || row < 1 || row > m_model->rowCount())
        return;
    // Runs of neighbouring cells in the row with equal text are joined into one span. For texts A,
    // A, B the first two columns become one span of 2 and B stays alone. Existing spans are not
    // cleared first.
    for (int c = 0; c < m_model->columnCount();) {
        int end = c + 1;
        while (end < m_model->columnCount() && m_model->text(row - 1, end) == m_model->text(row - 1, c))
            ++end;
        if (end - c > 1)
            m_grid->setSpan(row - 1, c, 1, end - c);
        c = end;
    }
}

void clsSpread::SetColMerge(int col)
{
    if (!m_grid || col < 1 || col > m_model->columnCount())
        return;
    // The same run merging as SetRowMerge, down one column: rows with equal text in a row become
    // one vertical span.
    for (int r = 0; r < m_model->rowCount();) {
        int end = r + 1;
        while (end < m_model->rowCount() && m_model->text(end, col - 1) == m_model->text(r, col - 1))
            ++end;
        if (end - r > 1)
            m_grid->setSpan(r, col - 1, end - r, 1);
        r = end;
    }
}

QString clsSpread::exportWorkbook(const QString& form, const QString& center, const QString& left,
                                  const QString& right)
{
    QList<SpreadExport::ColumnLook> looks;
    // Columns without a stored width export as 8 grid units, and without a grid no column is
    // exported as hidden.
    for (int c = 0; c < m_model->columnCount(); ++c)
        looks << SpreadExport::ColumnLook{m_widths.value(c, 8.0), m_grid && m_grid->isColumnHidden(c)};
    return SpreadExport::toWorkbook(*m_model, looks, form, {center, left, right});
}

QString clsSpread::Excel_Convert(const QString& argForm, const QString& argCenterHeader,
                                 const QString& argLeftHeader, const QString& argRightHeader)
{
    return exportWorkbook(argForm, argCenterHeader, argLeftHeader, argRightHeader);
}

QString clsSpread::Excel_Print(const QString& argForm, const QString& argCenterHeader, const QString& argLeftHeader,
                               const QString& argRightHeader)
{
    return exportWorkbook(argForm, argCenterHeader, argLeftHeader, argRightHeader);
}

void clsSpread::SetBolckText(int col, int Col2, int row, int Row2, const QString& argValue)
{
    suspendDrawing();
    forBlock(col, Col2, row, Row2, [&](int r, int c) { m_model->setText(r, c, argValue); });
    resumeDrawing();
}

void clsSpread::UnchkDelRow(const QString& argValue, int argColNo)
{
    // Column 0 is allowed: GetValue then falls back to GetText and compares the row marker.
    if (argColNo < 0 || argColNo > m_model->columnCount())
        return;
    // Walks from the bottom up so removing a row does not skip the one after it.
    for (int r = m_model->rowCount(); r >= 1; --r)
        if (GetValue(argColNo, r) == argValue)
            m_model->removeRowAt(r - 1);
}

void clsSpread::gsSprPopup(const QString& argID, int argRow, bool argPopup)
{
    const int c = colIndex(argID);
    if (!validCell(c + 1, argRow))
        return;
    SpreadCellStyle& s = m_model->styleFor(argRow - 1, c);
    // The cell is locked either way; only the background shows whether it opens a popup.
    s.background = argPopup ? TouchLook::Popup : TouchLook::Locked;
    s.locked = true;
    m_model->cellChanged(argRow - 1, c);
}

bool clsSpread::DuplicateChk(const QString& argColID, int argRow)
{
    const int c = colIndex(argColID);
    if (!validCell(c + 1, argRow))
        return false;
    // The first other row with the same text, an empty one included, is reported by number and
    // returns true.
    const QString text = m_model->text(argRow - 1, c);
    for (int r = 1; r <= m_model->rowCount(); ++r) {
        if (r != argRow && m_model->text(r - 1, c) == text) {
            Reporter::report(QString::number(r) + QStringLiteral(" 행에 중복된 값이 있습니다."),
                             QStringLiteral("입력오류"), Reporter::Icon::Exclamation);
            return true;
        }
    }
    return false;
}

bool clsSpread::DuplicateChk2(const QString& argColID, const QString& argColID2, int argRow)
{
    const int c1 = colIndex(argColID);
    const int c2 = colIndex(argColID2);
    if (!validCell(c1 + 1, argRow) || !validCell(c2 + 1, argRow))
        return false;
    const QString a = m_model->text(argRow - 1, c1);
    const QString b = m_model->text(argRow - 1, c2);
    // A row counts as a duplicate only when both columns match this row's texts.
    for (int r = 1; r <= m_model->rowCount(); ++r) {
        if (r != argRow && m_model->text(r - 1, c1) == a && m_model->text(r - 1, c2) == b) {
            Reporter::report(QString::number(r) + QStringLiteral(" 행에 중복된 값이 있습니다."),
                             QStringLiteral("입력오류"), Reporter::Icon::Exclamation);
            return true;
        }
    }
    return false;
}

void clsSpread::DeleteRow(int argRow)
{
    m_model->removeRowAt(argRow - 1);
}

bool clsSpread::InsertChk() const
{
    return FindInsertRow() > 0;
}

int clsSpread::FindInsertRow() const
{
    // Returns the 1-based number of the first row marked new, with or without content, or 0 when
    // none is.
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->marker(r) == MarkNew || m_model->marker(r) == MarkNewWithContent)
            return r + 1;
    return 0;
}

int clsSpread::FindRow(const QString& argStr) const
{
    // Returns the first row whose marker equals the given text, 1-based, or 0 when none does;
    // FindRcount counts them instead.
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->marker(r) == argStr)
            return r + 1;
    return 0;
}

int clsSpread::FindRcount(const QString& argStr) const
{
    int n = 0;
    for (int r = 0; r < m_model->rowCount(); ++r)
        n += m_model->marker(r) == argStr ? 1 : 0;
    return n;
}

QColor clsSpread::GetColor(int col, int row) const
{
    return validCell(col, row) ? m_model->background(row - 1, col - 1) : QColor();
}

QColor clsSpread::GetForeColor(int col, int row) const
{
    return validCell(col, row) ? m_model->foreground(row - 1, col - 1) : QColor();
}

void clsSpread::ShadedRow(int argRowCount)
{
    if (argRowCount <= 0)
        return;
    // Shades every argRowCount-th row: a count of 3 shades rows 3, 6, 9 and so on up to the last
    // row.
    for (int r = argRowCount; r <= m_model->rowCount(); r += argRowCount)
        SetColor(AllCols, AllCols, r, r, TouchLook::Shaded);
}

// ---------------------------------------------------------------------------------------
// The grid's key event

bool clsSpread::eventFilter(QObject* watched, QEvent* event)
{
    // The event's type first: while the screen is being destroyed its grid still sends events
    // (as a plain widget by then), and those must not be looked at as a grid's.
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // Only key presses on the current grid are handled, and only once a delegate exists.
    auto* grid = qobject_cast<QTableView*>(watched);
    if (!grid || grid != m_grid || !m_delegate)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // KeyDown is emitted for each key press on the grid, before any handling below.
    emit KeyDown(key->key());
    const QModelIndex current = grid->currentIndex();
    const bool editing = m_delegate->isEditing();
    // Delete outside an editor clears the current cell unless it is locked; the key is consumed in
    // both cases.
    if (key->key() == Qt::Key_Delete && current.isValid() && !editing) {
        if (!m_model->isLocked(current.row(), current.column()))
            m_model->setValue(current.row(), current.column(), QVariant());
        return true;
    }
    // Enter outside an editor moves down one row in the same column and is consumed even on the
    // last row, where nothing moves.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !editing) {
        if (current.isValid() && current.row() + 1 < m_model->rowCount())
            grid->setCurrentIndex(m_model->index(current.row() + 1, current.column()));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

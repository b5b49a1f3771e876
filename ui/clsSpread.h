#pragma once

#include "db/DbError.h"
#include "ui/SpreadColumns.h"
#include "ui/SpreadModel.h"

#include <QObject>
#include <QPointer>
#include <QTableView>

class SpreadBlink;
class SpreadHeaderView;
class SpreadDelegate;

// The presenter through which a screen drives one grid. The screen attaches its grid once
// (Spr), shapes it (SetInit), describes the columns as a table (SetColumns), fills it from a
// statement (SetbindRS) and then reads and writes cells by column ID.
//
// The database fill itself is db/GridFill.h; the workbook export is ui/SpreadExport.h and
// the blinking cells ui/SpreadBlink.h.
//
// Addressing: data rows 1..row count, data columns 1..column count; column 0 holds the
// row-state markers; header rows are -1000 (first) and -999 (second); -1 as a row means
// every row of the column, -1 as a column every column of the row.
class clsSpread : public QObject {
    Q_OBJECT
public:
    static constexpr int HeaderRow1 = -1000;
    static constexpr int AllRows = -1;
    static constexpr int AllCols = -1;

    // Row-state markers of column 0.
    static inline const QString MarkNew = QStringLiteral("☞");
    static inline const QString MarkNewWithContent = QStringLiteral("▶");
    static inline const QString MarkChanged = QStringLiteral("√");
    static inline const QString MarkDeleted = QStringLiteral("X");

    explicit clsSpread(QObject* parent = nullptr);
    ~clsSpread() override;

    // --- Operations the screens call ---
    void Spr(QTableView* grid);
    QTableView* grid() const { return m_grid; }
    SpreadModel* model() const { return m_model; }

    void SetInit(int argMaxRow, int argMaxCol, int argRowHeight, int argOperationMode, int argFontSize,
                 bool argFontBold, bool argHeadInit, bool argUserColAction, const QString& argColHeaderRows,
                 bool argColUserResize);
    // Defines every column from the table: entry k is column k; the column count becomes
    // the table's size.
    void SetColumns(const SpreadColumnTable& columns);
    // Defines one column (1-based).
    void SetColumn(int col, const SpreadColumnDef& def);
    // One column in positional form: cell type 1 text, 7 button, 13 number; alignments
    // 0 left/top, 1 right/bottom, 2 centre; argSpreadHeader the header row as text ("-1000").
    // argColor is not applied: a column's colours follow from its lock and popup settings.
    void SetColType(int argCol, const QString& argHeadName, const QString& argColID, double argColWidth,
                    const QString& argCellTag, int argCellType, int argMaxLength, int argDecPlaces, bool argShowSep,
                    int argHalign, int argValign, bool argColHidden, bool argLock, bool argPopup, bool argMultiLine,
                    const QColor& argColor, const QString& argSpreadHeader);
    // Row count; -99 with the connection closed; 0 after an error (reported).
    long SetbindRS(const QString& argSql, const QString& argCaption);
    // Replaces the rows with a statement's records (field k into column k), as SetbindRS does
    // with the records it fetched; the row count.
    long takeRows(QList<QVariantList>&& rows);

    QString TextWithColID(const QString& argColID, int argRow) const;
    void setTextWithColID(const QString& argColID, int argRow, const QString& value);
    QString ValueWithColID(const QString& argColID, int argRow) const;
    void setValueWithColID(const QString& argColID, int argRow, const QString& value);
    QString GetText(int col, int row) const;
    QString GetCellText(const QString& argID, int argRow) const;
    void SetCellText(const QString& argID, int argRow, const QString& argValue);
    void CopyRow(int argRow, int argBlankCol);
    void KeyUpdateChk(int argKeyAscii, int argRow, QObject* argForm = nullptr);
    void SetCboAddList(int col, int row, const QString& argList, int argWidth);
    void SetForeColor(int col, int row, const QColor& argColor);
    void SetColor(int col, int Col2, int row, int Row2, const QColor& argColor);
    void SetFocus(int col, int row);
    void SPCellSpan(const QString& column, int columnCount, const QString& text, const QString& row,
                    const QString& rowCount);

    // The three things screens read from the grid itself.
    int MaxRows() const;
    int ActiveRow() const;
    int ActiveCol() const;
    int ColByID(const QString& id) const;  // 1-based; 0 when unknown

    // --- General editing toolkit ---
    QString GetValue(int col, int row) const;
    QPixmap PicWithColID(const QString& argColID, int argRow) const;
    void setPicWithColID(const QString& argColID, int argRow, const QPixmap& picture);
    QString GetCellNote(int col, int row) const;
    void SetCellNote(int col, int row, const QString& note);
    void SetValue(int col, int row, const QString& value);
    void SetText(int col, int row, const QString& text);
    int OneAddRow(int argRow);
    void InsertRow();
    void CancelRow();
    void DeleteChk();
    bool EditChk() const;
    int CheckPKField(int row) const;
    void SetCellType(int col, int row, int cellType);
    int GetCellType(int col, int row) const;
    QString GetColID(int col) const;
    void SetHAlign(int col, int row, int align);
    void SetVAlign(int col, int row, int align);
    void SetAlign(int col, int Col2, int row, int Row2, int halign, int valign);
    // Appends the statement's rows; errors go back to the caller unreported.
    bool fillSpread(const QString& argSql, DbError* error = nullptr);
    void SetFormula(int col, int row, const QString& formula);
    QString GetFormula(int col, int row) const;
    void SetLock(int col, int row, int Col2, int Row2, bool argLock);
    void SetAllLock(bool argLock);
    void SetForeColor2(int col, int Col2, int row, int Row2, const QColor& argColor);
    void SetDataFillEvent(int col, bool enabled);
    void SetCboClsList(int col, int row);
    void SetHeadInitRow(int argHeader, int fontSize, bool bold, int width);
    void SetRowHidden(int row, bool hidden);
    void SetRowHidden2(int row, int Row2, bool hidden);
    void SetColHidden(int col, bool hidden);
    void SetInsertRow(int argRow, int argCol);
    void SetRowType(int argRow, const QString& argHeadName, int argCellType, int argMaxLength, int argDecPlaces,
                    bool argShowSep, int argHalign, bool argLock, const QString& argSpreadHeader);
    void SetTwinkle(int col, const QString& argGB);
    void setUseTimer(bool argTimer);
    void EnableTimer(bool argEnable);
    void SetColPos(int col);
    void SetRowMerge(int row);
    void SetColMerge(int col);
    // Write the grid to <data>/excel/<caption><yyMMddhhmmss>.xlsx and open it
    // (SpreadExport::toWorkbook); the path written, empty when there was nothing to write or
    // writing failed.
    QString Excel_Convert(const QString& argForm, const QString& argCenterHeader, const QString& argLeftHeader,
                          const QString& argRightHeader);
    QString Excel_Print(const QString& argForm, const QString& argCenterHeader, const QString& argLeftHeader,
                        const QString& argRightHeader);
    void SetBolckText(int col, int Col2, int row, int Row2, const QString& argValue);
    void UnchkDelRow(const QString& argValue, int argColNo);
    void gsSprPopup(const QString& argID, int argRow, bool argPopup);
    bool DuplicateChk(const QString& argColID, int argRow);
    bool DuplicateChk2(const QString& argColID, const QString& argColID2, int argRow);
    void DeleteRow(int argRow);
    bool InsertChk() const;
    int FindInsertRow() const;
    int FindRow(const QString& argStr) const;
    int FindRcount(const QString& argStr) const;
    QColor GetColor(int col, int row) const;
    QColor GetForeColor(int col, int row) const;
    void ShadedRow(int argRowCount);

    // One blink step with drawing suspended (the blink timer calls it every second).
    void blinkTick();

signals:
    // The grid's events, 1-based: a button cell pressed (state 1) and released (state 0);
    // a cell touched; a key pressed on the grid.
    void ButtonClicked(int col, int row, int buttonDown);
    void Click(int col, int row);
    void KeyDown(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A block of 1-based addresses (-1 = all rows / all columns) as the 0-based cells it
    // covers; its change notice runs from changedFrom to lastRow.
    struct Block {
        int firstRow, lastRow, firstCol, lastCol, changedFrom;
    };
    Block block(int col, int col2, int row, int row2) const;
    // Calls f(row, col) over the block's cells (0-based).
    template <typename F> void forBlock(int col, int col2, int row, int row2, F&& f);
    // Calls set(look) for the block's cells: once for each row when the block covers whole
    // rows, else on each cell's style. One change notice covers the block's rows, so nothing
    // is drawn half changed and drawing need not be suspended (resuming redraws the whole
    // grid, once for each row of a list painted row by row).
    template <typename F> void lookBlock(int col, int col2, int row, int row2, F&& set);
    int colIndex(const QString& id) const;  // 0-based; -1 when unknown
    bool validCell(int col, int row) const;
    void applyColumnWidth(int col);
    void suspendDrawing();
    void resumeDrawing();
    QString exportWorkbook(const QString& form, const QString& center, const QString& left, const QString& right);

    // The grid and the parts set on it belong to the screen: they may be gone before the
    // presenter.
    QPointer<QTableView> m_grid;
    QPointer<SpreadHeaderView> m_header;
    QPointer<SpreadDelegate> m_delegate;
    SpreadModel* m_model = nullptr;
    QList<double> m_widths;
    int m_rowHeight = 40;
    int m_drawingSuspended = 0;
    SpreadBlink* m_blink = nullptr;
};

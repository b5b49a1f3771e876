#pragma once

#include "ui/SpreadModel.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

class QTableView;

// Column headers of a grid: one or two header rows, each as tall as a data row, with
// joined header cells (SPCellSpan over the rows -1000 and -999).
class SpreadHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit SpreadHeaderView(QWidget* parent = nullptr);
    void setRowHeight(int height);
    void setHeaderFont(const QFont& font) { m_font = font; viewport()->update(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCell(QPainter& painter, const QRect& rect, const QString& text) const;
    SpreadModel* spreadModel() const;
    int m_rowHeight = 40;
    QFont m_font;
};

// Draws and edits the cells: button cells as buttons raising the grid's button event,
// number cells with their digit bound and decimals, text cells with their length, combo
// cells with their list.
class SpreadDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SpreadDelegate(SpreadModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    // True while a cell editor is open.
    bool isEditing() const { return m_openEditors > 0; }

signals:
    // 1-based column and row; state 1 on press, 0 on release.
    void buttonClicked(int col, int row, int buttonDown);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    SpreadModel* m_model;
    QPersistentModelIndex m_pressed;
    mutable int m_openEditors = 0;
};

// How a grid is operated and drawn (clsSpread::SetInit's arguments): operation mode 0 cells
// selected and edited, 1 read only, 2-5 whole rows; row height in pixels; the Arial font size
// of cells and headers.
struct SpreadShape {
    int operationMode = 0;
    int rowHeight = 35;
    int fontSize = 12;
    bool fontBold = true;
    bool userColAction = false;
    bool colUserResize = true;
};
// The header font size of a grid whose header rows are initialised (SetInit's argHeadInit).
inline constexpr int SpreadHeaderFontSize = 12;
// Gives a grid and its header the terminal's look: selection and editing by the operation
// mode, the locked-cell palette and grid lines, fixed rows of the row height, the fonts.
void shapeSpreadGrid(QTableView* grid, SpreadHeaderView* header, const SpreadShape& shape);

#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

// Cell types of the terminal's grids. The screens use Edit (text), Button and Number; the
// others are kept for the general toolkit. The numbers are the codes of the positional
// clsSpread::SetColType (1 text, 7 button, 13 number).
enum class SpreadCellType {
    Date = 0,
    Edit = 1,
    Float = 2,
    Integer = 3,
    StaticText = 5,
    Time = 6,
    Button = 7,
    ComboBox = 8,
    Picture = 9,
    CheckBox = 10,
    Currency = 12,
    Number = 13,
    Percent = 14,
};

enum class SpreadHAlign { Left = 0, Right = 1, Center = 2 };
enum class SpreadVAlign { Top = 0, Bottom = 1, Center = 2 };

// What one grid column is: its ID, cell type and the options of that type, and the look
// shared by all of its cells.
struct SpreadColumn {
    QString id;
    QString tag;
    SpreadCellType type = SpreadCellType::Edit;
    int maxLength = 0;     // text: maximum length; number: integer digits (0 = unbounded)
    int decimals = 0;
    bool separators = false;
    SpreadHAlign halign = SpreadHAlign::Left;
    SpreadVAlign valign = SpreadVAlign::Center;
    bool locked = false;
    bool multiLine = false;
    bool dataFillEvent = false;
    QColor background = Qt::white;
    QColor foreground = Qt::black;
    QStringList comboItems;
    int comboWidth = 0;
};

// Settings that differ from the column, for one cell or for every cell of a row; an unset
// one falls back (cell, then row, then column).
struct SpreadCellLook {
    std::optional<QColor> background;
    std::optional<QColor> foreground;
    std::optional<bool> locked;
    std::optional<SpreadCellType> type;
    std::optional<SpreadHAlign> halign;
    std::optional<SpreadVAlign> valign;
    std::optional<QStringList> comboItems;
};

// Settings of one cell that differ from its row and column.
struct SpreadCellStyle : SpreadCellLook {
    QString note;
    QString formula;
    QPixmap picture;
};

// The rows of one grid, held without an item object per cell: each row is the list of its
// column values (positionally, as a statement returns them), its marker in column 0, the
// settings given to the whole row (a list painted row by row by status keeps one colour
// per row, not one per cell) and the few cells that carry a style of their own. Header rows
// are kept apart: the grid shows up to two of them above the data.
class SpreadModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SpreadModel(QObject* parent = nullptr);

    // Qt model interface; rows and columns 0-based here, 1-based in clsSpread.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Shape.
    void reset(int rows, int columns, int headerRows);
    void setRowCount(int rows);
    void setColumnCount(int columns);
    int headerRowCount() const { return m_headerRows; }
    void setHeaderRowCount(int rows);

    // Takes the rows of a statement: field k into column k, missing fields empty, surplus
    // fields dropped.
    void takeRows(QList<QVariantList>&& rows);
    void appendRow(QVariantList values);
    void insertEmptyRow(int row);
    void removeRowAt(int row);

    // Columns.
    SpreadColumn& column(int col) { return m_columns[col]; }
    const SpreadColumn& column(int col) const { return m_columns[col]; }
    int columnById(const QString& id) const;  // -1 when no column has that ID
    void columnChanged(int col);

    // Cells. value: the underlying value; text: what the cell shows.
    QVariant value(int row, int col) const;
    void setValue(int row, int col, const QVariant& value);
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    SpreadCellType cellType(int row, int col) const;
    bool isLocked(int row, int col) const;
    QColor background(int row, int col) const;
    QColor foreground(int row, int col) const;
    SpreadHAlign halign(int row, int col) const;
    SpreadVAlign valign(int row, int col) const;
    QStringList comboItems(int row, int col) const;
    const SpreadCellStyle* style(int row, int col) const;
    SpreadCellStyle& styleFor(int row, int col);  // creates the cell's own style
    // Gives every cell of the row a setting: `set` changes the row's look and the styles its
    // cells already have, as if it had been set on each cell (a cell styled afterwards
    // overrides it again).
    template <typename F> void setRowLook(int row, F&& set);
    void cellChanged(int row, int col);
    void rowsChanged(int firstRow, int lastRow);

    // Column 0: the row-state markers.
    QString marker(int row) const { return m_rows[row].marker; }
    void setMarker(int row, const QString& marker);

    // Header rows (0 = the first, addressed -1000 by the screens).
    QString headerText(int headerRow, int col) const;
    void setHeaderText(int headerRow, int col, const QString& text);
    struct HeaderSpan {
        int headerRow, col, rowCount, colCount;
    };
    const QList<HeaderSpan>& headerSpans() const { return m_headerSpans; }
    void addHeaderSpan(const HeaderSpan& span);

    // Number cells: the shown text of a value (decimals, thousands separators), and the
    // value of a typed text (separators removed; not a number gives an empty value).
    static QString formatNumber(const QVariant& value, int decimals, bool separators);
    static QVariant parseNumber(const QString& text);
    static bool isNumeric(SpreadCellType type);

signals:
    void valueEdited(int row, int col);

private:
    struct Row {
        QVariantList values;
        QString marker;
        SpreadCellLook look;
        QHash<int, SpreadCellStyle> styles;
    };
    // What a cell of type `type` in column `col` shows for `value`.
    QString textOf(const QVariant& value, SpreadCellType type, int col) const;
    // The setting `field` of a cell: its own, its row's, or its column's.
    template <typename T>
    const T& setting(int row, int col, std::optional<T> SpreadCellLook::*field, const T& columnValue) const;
    // Before the column count changes: the rows' looks become the styles of the cells they
    // covered, so columns added later start from their column's settings.
    void rowLooksToCells();

    std::vector<Row> m_rows;
    QList<SpreadColumn> m_columns;
    int m_headerRows = 1;
    QList<QStringList> m_headerTexts;
    QList<HeaderSpan> m_headerSpans;
};

template <typename F> void SpreadModel::setRowLook(int row, F&& set)
{
    Row& r = m_rows[row];
    set(r.look);
    if (r.styles.isEmpty())
        return;  // (iterating would give the row a hash of its own)
    for (auto it = r.styles.begin(); it != r.styles.end(); ++it)
        if (it.key() < m_columns.size())
            set(static_cast<SpreadCellLook&>(it.value()));
}

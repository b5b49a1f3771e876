/*
 * Table model that holds grid rows as positional value lists, each cell setting resolved from the
 * cell's own style, then its row's look, then its column. data() answers each Qt role through the
 * cell accessors (cellType, text, background, halign and the rest), which all go through
 * setting(). setData turns edits back into values through setText or setValue and then emits
 * valueEdited. Shape changes are wrapped in the reset, insert and remove notifications so attached
 * views stay in step; setColumnCount first moves row looks into cell styles. Header texts and
 * spans are kept per header row, apart from the data, and announced through headerDataChanged.
 */
#include "ui/SpreadModel.h"

#include "base/NumberText.h"

#include <QBrush>

#include <cmath>

SpreadModel::SpreadModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// The table is flat: a valid parent has no children.
int SpreadModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SpreadModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant SpreadModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = index.row();
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        const SpreadCellType type = cellType(row, col);
        // Checkbox cells show no text; their state comes through CheckStateRole.
        if (type == SpreadCellType::CheckBox)
            return QVariant();
        // A text as the statement gave it is shown as it is: no conversion for each cell
        // the view or the column fitter asks for. (An SQL NULL is shown as an empty text,
        // not as a null value.)
        const QVariant& v = m_rows[row].values[col];
        // A non-null string in a non-numeric cell is returned unchanged; everything else goes
        // through textOf, so number columns are formatted.
        if (!isNumeric(type) && v.typeId() == QMetaType::QString && !v.isNull())
            return v;
        return textOf(v, type, col);
    }
    case Qt::EditRole:
        // Edit cells give their text, other types their raw value.
        return cellType(row, col) == SpreadCellType::Edit ? QVariant(text(row, col)) : value(row, col);
    case Qt::BackgroundRole:
        return QBrush(background(row, col));
    case Qt::ForegroundRole:
        return QBrush(foreground(row, col));
    case Qt::TextAlignmentRole: {
        // Combines the horizontal and vertical settings: Right and Bottom give
        // AlignRight|AlignBottom, returned as an int as the role expects.
        Qt::Alignment a = halign(row, col) == SpreadHAlign::Right    ? Qt::AlignRight
                        : halign(row, col) == SpreadHAlign::Center ? Qt::AlignHCenter
                                                                     : Qt::AlignLeft;
        a |= valign(row, col) == SpreadVAlign::Top      ? Qt::AlignTop
           : valign(row, col) == SpreadVAlign::Bottom ? Qt::AlignBottom
                                                        : Qt::AlignVCenter;
        return int(a);
    }
    case Qt::CheckStateRole:
        if (cellType(row, col) == SpreadCellType::CheckBox)
            return value(row, col).toString() == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::DecorationRole:
        if (const SpreadCellStyle* s = style(row, col); s && !s->picture.isNull())
            return s->picture;
        return QVariant();
    case Qt::ToolTipRole:
        if (const SpreadCellStyle* s = style(row, col); s && !s->note.isEmpty())
            return s->note;
        return QVariant();
    default:
        return QVariant();
    }
}

bool SpreadModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    if (role == Qt::CheckStateRole) {
        // A check change stores "1" or "0" with no number parsing, while EditRole goes through
        // setText so number columns parse the text; either way cellChanged fires before
        // valueEdited.
        setValue(index.row(), index.column(),
                 value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
    } else if (role == Qt::EditRole) {
        setText(index.row(), index.column(), value.toString());
    } else {
        // Other roles are refused and emit nothing.
        return false;
    }
    emit valueEdited(index.row(), index.column());
    return true;
}

Qt::ItemFlags SpreadModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const SpreadCellType type = cellType(index.row(), index.column());
    // A locked cell stays selectable but is neither editable nor checkable, whatever its type.
    if (isLocked(index.row(), index.column()))
        return f;
    if (type == SpreadCellType::CheckBox)
        return f | Qt::ItemIsUserCheckable;
    // Button, Picture and StaticText cells are never editable; Date, Time, ComboBox and the number
    // types are.
    if (type != SpreadCellType::Button && type != SpreadCellType::Picture && type != SpreadCellType::StaticText)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant SpreadModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // The vertical header shows each row's marker, and out-of-range sections give a null value;
    // the horizontal header shows only header row 0.
    if (orientation == Qt::Vertical)
        return section >= 0 && section < int(m_rows.size()) ? QVariant(m_rows[section].marker) : QVariant();
    return headerText(0, section);
}

// Negative counts clamp to 0 and header rows to at least 1; markers, row looks, cell styles and
// spans are all dropped.
void SpreadModel::reset(int rows, int columns, int headerRows)
{
    beginResetModel();
    m_rows.clear();
    m_rows.resize(std::max(0, rows));
    m_columns = QList<SpreadColumn>(std::max(0, columns));
    for (Row& r : m_rows)
        r.values.resize(m_columns.size());
    m_headerRows = std::max(1, headerRows);
    m_headerTexts = QList<QStringList>(m_headerRows, QStringList(m_columns.size()));
    m_headerSpans.clear();
    endResetModel();
}

// Added rows get null values, one per column; removed rows take their markers and styles with
// them.
void SpreadModel::setRowCount(int rows)
{
    rows = std::max(0, rows);
    const int now = int(m_rows.size());
    if (rows > now) {
        beginInsertRows(QModelIndex(), now, rows - 1);
        m_rows.resize(rows);
        for (int r = now; r < rows; ++r)
            m_rows[r].values.resize(m_columns.size());
        endInsertRows();
    } else if (rows < now) {
        beginRemoveRows(QModelIndex(), rows, now - 1);
        m_rows.resize(rows);
        endRemoveRows();
    }
}

// Nothing happens when the count is unchanged; otherwise rowLooksToCells must run before the
// resize, so the new columns do not inherit old row looks.
void SpreadModel::setColumnCount(int columns)
{
    columns = std::max(0, columns);
    const int now = int(m_columns.size());
    if (columns == now)
        return;
    rowLooksToCells();
    if (columns > now)
        beginInsertColumns(QModelIndex(), now, columns - 1);
    else
        beginRemoveColumns(QModelIndex(), columns, now - 1);
    m_columns.resize(columns);
    for (Row& r : m_rows)
        r.values.resize(columns);
    for (QStringList& h : m_headerTexts)
        h.resize(columns);
    if (columns > now)
        endInsertColumns();
    else
        endRemoveColumns();
}

// Header rows clamp to at least 1; growing adds empty text rows, shrinking drops their texts, and
// spans are left as they are.
void SpreadModel::setHeaderRowCount(int rows)
{
    m_headerRows = std::max(1, rows);
    m_headerTexts.resize(m_headerRows, QStringList(m_columns.size()));
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, int(m_columns.size()) - 1));
}

// Each row is padded or cut to the column count: with 3 columns, a 5-field row keeps fields 0–2
// and a 2-field row gets a null third value. Markers, looks and styles start empty.
void SpreadModel::takeRows(QList<QVariantList>&& rows)
{
    beginResetModel();
    const qsizetype columns = m_columns.size();
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (QVariantList& values : rows) {
        if (values.size() != columns)
            values.resize(columns);
        m_rows.push_back(Row{std::move(values), QString(), {}, {}});
    }
    // The values were moved out, so the caller's list is left empty.
    rows.clear();
    endResetModel();
}

void SpreadModel::appendRow(QVariantList values)
{
    const int at = int(m_rows.size());
    // Values are padded or cut to the column count, as in takeRows.
    values.resize(m_columns.size());
    beginInsertRows(QModelIndex(), at, at);
    m_rows.push_back(Row{std::move(values), QString(), {}, {}});
    endInsertRows();
}

void SpreadModel::insertEmptyRow(int row)
{
    // The position is clamped: -1 inserts at the top and any position past the end appends.
    row = std::clamp(row, 0, int(m_rows.size()));
    beginInsertRows(QModelIndex(), row, row);
    Row r;
    r.values.resize(m_columns.size());
    m_rows.insert(m_rows.begin() + row, std::move(r));
    endInsertRows();
}

void SpreadModel::removeRowAt(int row)
{
    // An out-of-range row is ignored.
    if (row < 0 || row >= int(m_rows.size()))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

// Linear search; with duplicate IDs the first column wins.
int SpreadModel::columnById(const QString& id) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].id == id)
            return c;
    }
    return -1;
}

// Repaints every cell of a column after its settings change; does nothing when there are no rows.
void SpreadModel::columnChanged(int col)
{
    if (!m_rows.empty())
        emit dataChanged(index(0, col), index(int(m_rows.size()) - 1, col));
}

// Precondition for this and the other cell accessors: row and col in range, which is not checked.
QVariant SpreadModel::value(int row, int col) const
{
    return m_rows[row].values[col];
}

void SpreadModel::setValue(int row, int col, const QVariant& value)
{
    // The value is stored as given, with no conversion even in number columns, unlike setText.
    m_rows[row].values[col] = value;
    cellChanged(row, col);
}

QString SpreadModel::text(int row, int col) const
{
    return textOf(m_rows[row].values[col], cellType(row, col), col);
}

QString SpreadModel::textOf(const QVariant& value, SpreadCellType type, int col) const
{
    // The cell's resolved type decides the formatting, but decimals and separators always come
    // from the column.
    if (isNumeric(type)) {
        const SpreadColumn& c = m_columns[col];
        return formatNumber(value, c.decimals, c.separators);
    }
    return value.toString();
}

void SpreadModel::setText(int row, int col, const QString& text)
{
    // "1,234" in a number cell becomes 1234, and text that is not a number becomes an empty value.
    if (isNumeric(cellType(row, col)))
        m_rows[row].values[col] = parseNumber(text);
    else
        m_rows[row].values[col] = text;
    cellChanged(row, col);
}

const SpreadCellStyle* SpreadModel::style(int row, int col) const
{
    const auto& styles = m_rows[row].styles;
    // Rows without their own styles are answered without a lookup.
    if (styles.isEmpty())
        return nullptr;
    const auto it = styles.constFind(col);
    return it == styles.cend() ? nullptr : &it.value();
}

SpreadCellStyle& SpreadModel::styleFor(int row, int col)
{
    // Creates an empty style (every setting unset) when the cell has none; the reference can be
    // invalidated by a later insert into the same row.
    return m_rows[row].styles[col];
}

// Returns the cell style's field if set, otherwise the row look's, otherwise columnValue; for
// example, column Edit, row look Number and no cell type give Number. Callers pass a column
// member, so the returned reference stays valid.
template <typename T>
const T& SpreadModel::setting(int row, int col, std::optional<T> SpreadCellLook::*field, const T& columnValue) const
{
    const Row& r = m_rows[row];
    if (!r.styles.isEmpty()) {
        const auto it = r.styles.constFind(col);
        if (it != r.styles.cend() && (it.value().*field))
            return *(it.value().*field);
    }
    return (r.look.*field) ? *(r.look.*field) : columnValue;
}

// For each row with any look setting, copies every set field into each column's cell style where
// the cell has none of its own, so the cell-over-row priority is kept. It then clears the row
// look.
void SpreadModel::rowLooksToCells()
{
    const int columns = int(m_columns.size());
    auto fill = [](auto& cell, const auto& row) {
        if (!cell && row)
            cell = row;
    };
    for (Row& r : m_rows) {
        SpreadCellLook& look = r.look;
        // Rows with no look setting are skipped, so they gain no styles.
        if (!look.background && !look.foreground && !look.locked && !look.type && !look.halign && !look.valign
            && !look.comboItems)
            continue;
        for (int c = 0; c < columns; ++c) {
            SpreadCellStyle& s = r.styles[c];
            fill(s.background, look.background);
            fill(s.foreground, look.foreground);
            fill(s.locked, look.locked);
            fill(s.type, look.type);
            fill(s.halign, look.halign);
            fill(s.valign, look.valign);
            fill(s.comboItems, look.comboItems);
        }
        // Columns added later now fall back straight to their column settings.
        look = SpreadCellLook();
    }
}

SpreadCellType SpreadModel::cellType(int row, int col) const
{
    return setting(row, col, &SpreadCellLook::type, m_columns[col].type);
}

bool SpreadModel::isLocked(int row, int col) const
{
    return setting(row, col, &SpreadCellLook::locked, m_columns[col].locked);
}

QColor SpreadModel::background(int row, int col) const
{
    return setting(row, col, &SpreadCellLook::background, m_columns[col].background);
}

QColor SpreadModel::foreground(int row, int col) const
{
    return setting(row, col, &SpreadCellLook::foreground, m_columns[col].foreground);
}

SpreadHAlign SpreadModel::halign(int row, int col) const
{
    return setting(row, col, &SpreadCellLook::halign, m_columns[col].halign);
}

SpreadVAlign SpreadModel::valign(int row, int col) const
{
    return setting(row, col, &SpreadCellLook::valign, m_columns[col].valign);
}

QStringList SpreadModel::comboItems(int row, int col) const
{
    return setting(row, col, &SpreadCellLook::comboItems, m_columns[col].comboItems);
}

void SpreadModel::cellChanged(int row, int col)
{
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

void SpreadModel::rowsChanged(int firstRow, int lastRow)
{
    // An empty column list or a reversed range emits nothing; otherwise the signal covers every
    // column of the rows.
    if (m_columns.isEmpty() || firstRow > lastRow)
        return;
    emit dataChanged(index(firstRow, 0), index(lastRow, int(m_columns.size()) - 1));
}

void SpreadModel::setMarker(int row, const QString& marker)
{
    // No bounds check on row.
    m_rows[row].marker = marker;
    emit headerDataChanged(Qt::Vertical, row, row);
}

QString SpreadModel::headerText(int headerRow, int col) const
{
    // Out-of-range header rows give an empty text, and out-of-range columns do too through
    // value().
    if (headerRow < 0 || headerRow >= m_headerTexts.size())
        return QString();
    return m_headerTexts[headerRow].value(col);
}

void SpreadModel::setHeaderText(int headerRow, int col, const QString& text)
{
    // Out-of-range header rows or columns are ignored without a signal.
    if (headerRow < 0 || headerRow >= m_headerTexts.size() || col < 0 || col >= m_columns.size())
        return;
    m_headerTexts[headerRow][col] = text;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void SpreadModel::addHeaderSpan(const HeaderSpan& span)
{
    // Spans are neither checked nor de-duplicated; the whole header repaints.
    m_headerSpans << span;
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, int(m_columns.size()) - 1));
}

QString SpreadModel::formatNumber(const QVariant& value, int decimals, bool separators)
{
    return numberText(value, decimals, separators);
}

QVariant SpreadModel::parseNumber(const QString& text)
{
    // Commas are removed anywhere, so "1,2,3" gives 123; blank text gives an empty value.
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    if (plain.isEmpty())
        return QVariant();
    bool ok = false;
    const double d = plain.toDouble(&ok);
    if (!ok)
        return QVariant();
    // Whole numbers below 9e15 become qlonglong, which is exact because doubles hold every integer
    // of that size: "3.0" gives 3, while "12.5" stays a double.
    if (std::floor(d) == d && std::abs(d) < 9e15)
        return qlonglong(d);
    return d;
}

bool SpreadModel::isNumeric(SpreadCellType type)
{
    // Only these five types count as numbers; Date and Time are handled as text.
    return type == SpreadCellType::Number || type == SpreadCellType::Float || type == SpreadCellType::Integer
        || type == SpreadCellType::Currency || type == SpreadCellType::Percent;
}

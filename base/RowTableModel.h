#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QList>

#include <functional>
#include <vector>

// A list of typed rows behind a table model: one row value per line of the list, one column
// per value of the enum `Column` (which ends with `Count`). `Row` gives the text a worker
// sees in each column with `text(Column)`. The caption and alignment of each column, and the
// colour of a row, are set by whoever shows the list; the rows are read back as values
// (`row(i)`), never from what the grid shows.
template <typename Row, typename Column>
class RowTableModel : public QAbstractTableModel {
public:
    struct ColumnLook {
        QString caption;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };
    using RowColour = std::function<QColor(const Row&)>;

    static constexpr int ColumnCount = int(Column::Count);

    explicit RowTableModel(QObject* parent = nullptr)
        : QAbstractTableModel(parent)
        , m_looks(ColumnCount)
    {
    }

    void setColumnLook(Column column, const QString& caption, Qt::Alignment alignment)
    {
        m_looks[int(column)] = ColumnLook{caption, alignment | Qt::AlignVCenter};
        emit headerDataChanged(Qt::Horizontal, int(column), int(column));
    }
    // The background of a row; an invalid colour leaves the row white.
    void setRowColour(RowColour colour) { m_colour = std::move(colour); }

    void setRows(std::vector<Row>&& rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const std::vector<Row>& rows() const { return m_rows; }
    // The row shown on line `i` (0-based); nullptr outside the list.
    const Row* row(int i) const { return i >= 0 && i < int(m_rows.size()) ? &m_rows[size_t(i)] : nullptr; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(m_rows.size()))
            return QVariant();
        const Row& r = m_rows[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return r.text(Column(index.column()));
        case Qt::TextAlignmentRole:
            return int(m_looks.at(index.column()).alignment);
        case Qt::BackgroundRole: {
            const QColor c = m_colour ? m_colour(r) : QColor();
            return QBrush(c.isValid() ? c : QColor(Qt::white));
        }
        case Qt::ForegroundRole:
            return QBrush(Qt::black);
        default:
            return QVariant();
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
            return QVariant();
        return m_looks.at(section).caption;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    std::vector<Row> m_rows;
    QList<ColumnLook> m_looks;
    RowColour m_colour;
};

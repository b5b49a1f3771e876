/*
 * Holds one QueryResult moved in by open() and walks it with a row position. value() reads fields
 * of the current row by index, or by a name matched without regard to letter case. fieldValue does
 * the same lookup on a QueryResult without a cursor.
 */
#include "db/ResultSet.h"

namespace {

int fieldIndex(const QStringList& columns, const QString& name)
{
    for (int i = 0; i < columns.size(); ++i) {
        // The scan stops at the first match, so a repeated column name always resolves to its
        // earliest column.
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QVariant fieldValue(const QueryResult& result, int row, const QString& name)
{
    const int index = fieldIndex(result.columns, name);
    if (row < 0 || row >= result.rows.size() || index < 0)
        return QVariant();
    return result.rows.at(row).value(index);
}

void ResultSet::open(QueryResult&& result)
{
    // The columns and rows are moved, not copied, so the caller's QueryResult is left holding
    // neither.
    m_columns = std::move(result.columns);
    m_rows = std::move(result.rows);
    m_position = 0;
    m_open = true;
}

void ResultSet::close()
{
    m_columns.clear();
    m_rows.clear();
    m_position = 0;
    m_open = false;
}

QVariant ResultSet::value(int index) const
{
    // Past the last row, on a closed set, or with an index outside the columns, the result is an
    // invalid QVariant; a row shorter than the columns also gives one through value().
    if (eof() || index < 0 || index >= m_columns.size())
        return QVariant();
    return m_rows.at(m_position).value(index);
}

QVariant ResultSet::value(const QString& name) const
{
    return value(indexOf(name));
}

int ResultSet::indexOf(const QString& name) const
{
    return fieldIndex(m_columns, name);
}

#include "db/ResultSet.h"

void ResultSet::open(QueryResult&& result)
{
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
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

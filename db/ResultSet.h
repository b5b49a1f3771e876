#pragma once

#include "db/Connection.h"

// A static, read-only, client-side result set: the rows of one statement held in memory,
// with a cursor. The shared result set of the helpers is one of these.
// The field `name` of row `row` of a result (the first field of that name, letter case
// ignored); an invalid value for an unknown field or row.
QVariant fieldValue(const QueryResult& result, int row, const QString& name);

class ResultSet {
public:
    bool isOpen() const { return m_open; }
    void open(QueryResult&& result);
    void close();

    bool eof() const { return !m_open || m_position >= m_rows.size(); }
    void moveNext() { ++m_position; }
    void moveFirst() { m_position = 0; }
    void moveLast() { m_position = m_rows.isEmpty() ? 0 : m_rows.size() - 1; }

    int recordCount() const { return m_rows.size(); }
    int fieldCount() const { return m_columns.size(); }
    QString fieldName(int index) const { return m_columns.value(index); }
    const QStringList& columns() const { return m_columns; }
    const QList<QVariantList>& rows() const { return m_rows; }

    // Field of the current row by position, or by name (the first field of that name,
    // letter case ignored). An unknown field or no current row gives an invalid value.
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    int indexOf(const QString& name) const;

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
    int m_position = 0;
    bool m_open = false;
};

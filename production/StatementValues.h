#pragma once

#include "db/SqlValue.h"

#include <QDateTime>
#include <QString>

// How the entry dialogs' statements write their values: a text between single quotes
// ('value' with its quotes doubled), a date as yyyy-MM-dd and a record time as HHmmss.
namespace StatementValues {

inline QString quoted(const QString& value)
{
    return QLatin1Char('\'') + SqlValue::sqlText(value) + QLatin1Char('\'');
}

inline QString isoDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

inline QString recordTime(const QDateTime& t)
{
    return t.toString(QStringLiteral("HHmmss"));
}

} // namespace StatementValues

#pragma once

#include <QDateTime>
#include <QString>

// How production statements write a record time: HHmmss. Texts and dates go through
// SqlValue::quoted() and SqlValue::isoDate().
namespace StatementValues {

inline QString recordTime(const QDateTime& t)
{
    return t.toString(QStringLiteral("HHmmss"));
}

} // namespace StatementValues

/*
 * Writes values as SQL literal text: sqlText doubles single quotes and quoted adds the surrounding
 * quotes. isoDate writes yyyy-MM-dd, and sqlNumber turns decimal text into a normalized number or
 * refuses it.
 */
#include "db/SqlValue.h"

#include <QRegularExpression>

namespace SqlValue {

QString sqlText(const QString& value)
{
    QString out = value;
    // Doubling is the SQL way to keep a quote inside a literal: it's becomes it''s.
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

QString quoted(const QString& value)
{
    return QLatin1Char('\'') + sqlText(value) + QLatin1Char('\'');
}

QString isoDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QString> sqlNumber(const QString& text)
{
    // Accepts only an optional sign, digits and an optional dot with digits, with no exponent or
    // separators. Example: " -007.50 " trims to -007.50, whole 007 becomes 7 and fraction 50
    // becomes 5, giving -7.5. "-0.00" gives 0 without a sign, and "." alone is refused.
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QString t = text.trimmed();
    const auto m = number.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(2);
    QString frac = m.captured(3);
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    QString out = whole;
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    if (m.captured(1) == QLatin1String("-") && out != QLatin1String("0"))
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace SqlValue

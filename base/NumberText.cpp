/*
 * Formats a variant as fixed-decimal text, optionally with thousands commas; a value that does not
 * convert comes back as its own text.
 */
#include "base/NumberText.h"

#include <algorithm>

QString numberText(const QVariant& value, int decimals, bool separators)
{
    if (!value.isValid() || value.isNull())
        return QString();
    bool ok = false;
    // An empty text leaves `ok` false, so it returns as the empty text rather than as "0".
    const double d = value.toString().isEmpty() ? 0 : value.toDouble(&ok);
    if (!ok)
        return value.toString();
    QString text = QString::number(d, 'f', std::max(0, decimals));
    if (!separators)
        return text;
    const bool negative = text.startsWith(QLatin1Char('-'));
    const int begin = negative ? 1 : 0;
    int point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = text.size();
    // Commas go in from the decimal point leftwards every three digits and stop before a sign:
    // "-1234567.50" becomes "-1,234,567.50".
    for (int i = point - 3; i > begin; i -= 3)
        text.insert(i, QLatin1Char(','));
    return text;
}

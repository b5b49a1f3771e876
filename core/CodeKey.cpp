/*
 * Turns a code into its comparison key and compares two codes by their keys.
 */
#include "core/CodeKey.h"

namespace CodeKey {

QString key(QStringView code)
{
    qsizetype end = code.size();
    while (end > 0 && code[end - 1] == QLatin1Char(' '))
        --end;
    QString out = code.left(end).toString();
    // Only ASCII A–Z move down by 32. "AB1 " keys as "ab1", and Hangul or "Ä" stay as written.
    for (QChar& c : out) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return out;
}

bool same(QStringView a, QStringView b)
{
    return key(a) == key(b);
}

} // namespace CodeKey

/*
 * Compares version texts by their leading decimal number, and reads the first field of a
 * comma-separated file, quoted or not.
 */
#include "core/VersionCheck.h"

#include <QFile>

namespace VersionCheck {

double LeadingNumber(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') || text[i] == QLatin1Char('\n')
                     || text[i] == QLatin1Char('\r')))
        ++i;
    QString number;
    // An optional sign is kept.
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        number += text[i++];
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            number += c;
        else if (c == QLatin1Char('.') && !point) {
            point = true;
            number += c;
        } else
            break;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // Text with no digits, such as "v1", "+" or "", reads as 0.
    return ok ? value : 0.0;
}

bool UpdateNeeded(const QString& localVersion, const QString& serverVersion)
{
    // An empty local version always needs an update. "3.1" against "3.2" compares 3.1 < 3.2, so
    // the update is needed.
    return localVersion.isEmpty() || LeadingNumber(localVersion) < LeadingNumber(serverVersion);
}

bool ReadFirstField(const QString& file, QString* field)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(f.readAll());
    int start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    if (start >= text.size())
        return false;  // nothing to read: past the end of the file
    QString value;
    // A quoted field runs to the next quote and may span commas and lines; without a closing quote
    // it runs to the end of the file.
    if (text[start] == QLatin1Char('"')) {
        const int close = int(text.indexOf(QLatin1Char('"'), start + 1));
        value = close < 0 ? text.mid(start + 1) : text.mid(start + 1, close - start - 1);
    } else {
        int end = start;
        // An unquoted field stops at a comma or a line end and is then trimmed.
        while (end < text.size() && text[end] != QLatin1Char(',') && text[end] != QLatin1Char('\n')
               && text[end] != QLatin1Char('\r'))
            ++end;
        value = text.mid(start, end - start).trimmed();
    }
    *field = value;
    return true;
}

} // namespace VersionCheck

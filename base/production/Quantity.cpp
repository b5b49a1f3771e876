/*
 * Exact decimal arithmetic. parse reduces text to a mantissa and a count of decimal places. The
 * operators widen both operands to 128 bits at a shared scale, and fitted rounds the result back
 * into 64 bits.
 */
#include "base/production/Quantity.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// Scales stay within what 128 bits hold for any 64-bit mantissa.
constexpr int LargestScale = 18;

__int128 power10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

std::optional<Quantity> Quantity::parse(const QString& text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        // A double in exponent form (tiny usages read from the embedded database).
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        // Uses twelve fixed decimals: "1e-05" becomes "0.000010000000", which after its trailing
        // zeros go is mantissa 1 at scale 5. Anything below 1e-12 reads as 0.
        t = QString::number(d, 'f', 12);
    }
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const auto m = number.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QString whole = m.captured(2);
    QString frac = m.captured(3);
    // Rejects "", "+" and "."; ".5" and "5." are accepted.
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    const QString digits = (whole.isEmpty() ? QStringLiteral("0") : whole) + frac;
    // The count includes a whole part of "0": "0.35" gives "035". "1,234.500" gives "12345", which
    // is mantissa 12345 at scale 1.
    if (digits.size() > 18)
        return std::nullopt;
    qint64 mantissa = digits.toLongLong();
    if (m.captured(1) == QLatin1String("-"))
        mantissa = -mantissa;
    return Quantity(mantissa, int(frac.size()));
}

__int128 Quantity::wideAt(int scale) const
{
    return __int128(m_mantissa) * power10(scale - m_scale);
}

Quantity Quantity::fitted(__int128 mantissa, int scale)
{
    const __int128 largest = std::numeric_limits<qint64>::max();
    while (scale > 0 && (scale > LargestScale || mantissa > largest || mantissa < -largest)) {
        // The C++ remainder keeps the dividend's sign, so 1235 at scale 19 becomes 124 at scale
        // 18, and -1235 becomes -124.
        const int dropped = int(mantissa % 10);  // rounded half away from zero
        mantissa = mantissa / 10 + (dropped >= 5 ? 1 : dropped <= -5 ? -1 : 0);
        --scale;
    }
    // This takes effect only when the value is still out of range at scale 0; it is then held at
    // the 64-bit bound.
    mantissa = std::clamp(mantissa, -largest, largest);
    return Quantity(qint64(mantissa), scale);
}

Quantity Quantity::operator+(const Quantity& other) const
{
    const int s = std::max(m_scale, other.m_scale);
    return fitted(wideAt(s) + other.wideAt(s), s);
}

Quantity Quantity::operator-(const Quantity& other) const
{
    const int s = std::max(m_scale, other.m_scale);
    return fitted(wideAt(s) - other.wideAt(s), s);
}

Quantity Quantity::operator*(const Quantity& other) const
{
    // Scales add: 104 (scale 0) × 0.35 (35 at scale 2) is 3640 at scale 2, which shows as 36.4.
    return fitted(__int128(m_mantissa) * other.m_mantissa, m_scale + other.m_scale);
}

qint64 Quantity::dividedTruncated(const Quantity& divisor) const
{
    const int s = std::max(m_scale, divisor.m_scale);
    const __int128 d = divisor.wideAt(s);
    if (d == 0)
        return 0;
    const __int128 largest = std::numeric_limits<qint64>::max();
    // Both values are brought to the larger scale and divided in 128 bits, cut toward zero: 7.5 /
    // 2 is 75 / 20 = 3.
    return qint64(std::clamp(wideAt(s) / d, -largest, largest));
}

qint64 Quantity::truncated() const
{
    return qint64(m_mantissa / power10(m_scale));
}

QString Quantity::toString() const
{
    qint64 mantissa = m_mantissa;
    int scale = m_scale;
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    const bool negative = mantissa < 0;
    QString digits = QString::number(negative ? -mantissa : mantissa);
    if (scale > 0) {
        // Pads so that a digit stands before the point: mantissa 5 at scale 3 becomes "0005", then
        // "0.005".
        if (digits.size() <= scale)
            digits = QString(scale - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - scale, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

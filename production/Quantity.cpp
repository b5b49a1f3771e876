/*
 * Exact decimal quantities held as a 64-bit mantissa and a count of decimal places (the scale):
 * 12.5 is mantissa 125, scale 1. parse turns typed or stored text into that form. The operators
 * bring both sides to the larger scale before adding or subtracting, so no decimal is lost.
 * toString writes the value back without trailing zeros.
 */
#include "production/Quantity.h"

#include <QRegularExpression>

namespace {

// 10 to the power n by repeated multiplication; n of 0 or below gives 1.
qint64 power10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

// Commas are dropped, so "1,200.50" becomes "1200.50": whole "1200", fraction "50", cut to "5",
// digits "12005", giving mantissa 12005 at scale 1. A leading "+" is accepted and ignored.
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
        // Exponent text is rewritten with 12 fixed decimals so that the pattern below can read it;
        // "1.5e-3" becomes 0.001500000000, which is mantissa 15 at scale 4 once the trailing zeros
        // are cut.
        t = QString::number(d, 'f', 12);
    }
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const auto m = number.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QString whole = m.captured(2);
    QString frac = m.captured(3);
    // A bare sign, a lone "." or empty text has no digits and is no number.
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    const QString digits = (whole.isEmpty() ? QStringLiteral("0") : whole) + frac;
    // More than 18 digits in all might not fit a qint64 mantissa, so such text counts as no
    // number.
    if (digits.size() > 18)
        return std::nullopt;
    qint64 mantissa = digits.toLongLong();
    if (m.captured(1) == QLatin1String("-"))
        mantissa = -mantissa;
    return Quantity(mantissa, int(frac.size()));
}

// Each caller in this file passes the larger of two scales, so the mantissa is only ever
// multiplied here.
Quantity Quantity::rescaled(int scale) const
{
    return Quantity(m_mantissa * power10(scale - m_scale), scale);
}

Quantity Quantity::operator+(const Quantity& other) const
{
    const int s = std::max(m_scale, other.m_scale);
    // 1.5 + 2 is (15 at scale 1) + (20 at scale 1) = 35 at scale 1, which is 3.5.
    return Quantity(rescaled(s).m_mantissa + other.rescaled(s).m_mantissa, s);
}

Quantity Quantity::operator-(const Quantity& other) const
{
    const int s = std::max(m_scale, other.m_scale);
    return Quantity(rescaled(s).m_mantissa - other.rescaled(s).m_mantissa, s);
}

Quantity Quantity::operator*(const Quantity& other) const
{
    // The scales add: 1.5 × 0.25 is 15 × 25 = 375 at scale 3, which is 0.375.
    return Quantity(m_mantissa * other.m_mantissa, m_scale + other.m_scale);
}

qint64 Quantity::dividedTruncated(const Quantity& divisor) const
{
    const int s = std::max(m_scale, divisor.m_scale);
    const qint64 d = divisor.rescaled(s).m_mantissa;
    // Both sides are brought to one scale and divided as integers, cut toward zero: 7.5 ÷ 2 is 75
    // ÷ 20 = 3. A zero divisor gives 0.
    return d == 0 ? 0 : rescaled(s).m_mantissa / d;
}

qint64 Quantity::truncated() const
{
    // Integer division cuts toward zero: -2.7 gives -2.
    return m_mantissa / power10(m_scale);
}

QString Quantity::toString() const
{
    qint64 mantissa = m_mantissa;
    int scale = m_scale;
    // Trailing zero decimals are dropped first: 12000 at scale 3 becomes 12 at scale 0 and is
    // shown as "12".
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    const bool negative = mantissa < 0;
    QString digits = QString::number(negative ? -mantissa : mantissa);
    if (scale > 0) {
        // Zeros are padded in front so that a digit stands before the point: 5 at scale 2 becomes
        // "005" and then "0.05".
        if (digits.size() <= scale)
            digits = QString(scale - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - scale, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

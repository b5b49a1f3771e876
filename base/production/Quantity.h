#pragma once

#include <QString>

#include <optional>

// An exact decimal quantity: a whole mantissa and its number of decimal places, so that
// 104 × 0.35 is 36.4 and never 36.399999… as it would be in binary floating point. Enough
// for the terminal's quantities (up to 18 significant digits). Sums, differences and
// products are worked out in 128 bits and never wrap around: a result with more than 18
// significant digits loses its last decimals (rounded), and one whose whole part exceeds
// ±9,223,372,036,854,775,807 is held at that bound.
class Quantity {
public:
    Quantity() = default;
    static Quantity whole(qint64 value) { return Quantity(value, 0); }

    // Accepts what the grid and the database give: "1,234", "0.35", "-3", "3.2000",
    // "1e-05". Empty or other text gives nullopt.
    static std::optional<Quantity> parse(const QString& text);

    Quantity operator+(const Quantity& other) const;
    Quantity operator-(const Quantity& other) const;
    Quantity operator*(const Quantity& other) const;
    bool isNegative() const { return m_mantissa < 0; }
    bool isZero() const { return m_mantissa == 0; }

    // The whole quotient, cut toward zero; 0 for a zero divisor.
    qint64 dividedTruncated(const Quantity& divisor) const;
    // The whole part, cut toward zero.
    qint64 truncated() const;
    // Shortest form: no trailing zeros, no point for whole values ("36.4", "208").
    QString toString() const;

private:
    Quantity(qint64 mantissa, int scale)
        : m_mantissa(mantissa)
        , m_scale(scale)
    {
    }
    // The nearest quantity to mantissa × 10^-scale that fits (see the class comment).
    static Quantity fitted(__int128 mantissa, int scale);
    __int128 wideAt(int scale) const;

    qint64 m_mantissa = 0;
    int m_scale = 0;
};

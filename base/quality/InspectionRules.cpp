/*
 * Judges inspection readings given as texts, keeping no state: number accepts a text only after
 * SqlValue::sqlNumber does, and judgeRow, complete and passed build their verdicts on it, while
 * the shift helpers map a time to a shift text and that text to a stored value.
 */
#include "base/quality/InspectionRules.h"

#include "db/SqlValue.h"

namespace InspectionRules {

std::optional<double> number(const QString& text)
{
    // The text must pass sqlNumber before it is parsed, so "1.2.3" or "OK" give nullopt rather
    // than part of a number.
    const auto canonical = SqlValue::sqlNumber(text);
    if (!canonical)
        return std::nullopt;
    bool ok = false;
    const double v = canonical->toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

RowVerdict judgeRow(const QString& max, const QString& min, const std::array<QString, 3>& readings)
{
    RowVerdict r;
    const auto hi = number(max);
    const auto lo = number(min);
    // Every failure makes the verdict 불합격 and red; only the cases that pass true also turn the
    // reading's cell red.
    const auto fail = [&r](bool readingRed, int i) {
        r.verdict = Fail;
        r.verdictRed = true;
        if (readingRed)
            r.readingRed[i] = true;
    };
    for (int i = 0; i < 3; ++i) {
        const QString& text = readings[i];
        if (const auto v = number(text)) {
            if (hi && lo) {
                if (*v > *hi || *v < *lo)
                    fail(true, i);
            } else if (hi || lo) {
                // With a single bound each numeric reading overwrites the verdict, so a later
                // reading can undo a failure: with MAX 5 and readings 6 and 4, the row ends 합격.
                const bool ok = hi ? *v <= *hi : *v >= *lo;
                if (ok) {
                    r.verdict = Pass;
                    r.verdictRed = false;
                } else {
                    fail(false, i);
                }
            } else {
                // A numeric reading with no numeric bound cannot be compared, so it fails the row
                // without marking its cell.
                fail(false, i);
            }
            continue;
        }
        // Compared in upper case, so "ok" counts like "OK".
        const QString upper = text.toUpper();
        if (upper.isEmpty() || upper == QLatin1String("OK") || upper == QStringLiteral("양호"))
            continue;
        fail(true, i);  // NG and any other text
    }
    return r;
}

bool complete(const QList<std::array<QString, 3>>& rows)
{
    if (rows.isEmpty())
        return false;
    for (const auto& row : rows)
        for (const QString& x : row)
            if (x.isEmpty())
                return false;
    return true;
}

bool passed(const QStringList& verdicts)
{
    return !verdicts.contains(Fail);
}

QString shiftText(const QTime& now, const QTime& dayStart, const QTime& nightStart)
{
    // When dayStart is after nightStart the day shift wraps midnight: day from 20:00 and night
    // from 08:00 make 22:00 주간 and 09:00 야간; equal times make every moment 야간.
    const bool day = dayStart <= nightStart ? (now >= dayStart && now < nightStart)
                                            : (now >= dayStart || now < nightStart);
    return day ? QStringLiteral("주간") : QStringLiteral("야간");
}

int shiftValue(const QString& shiftText)
{
    return shiftText == QStringLiteral("주간") ? 1 : 0;
}

} // namespace InspectionRules

#pragma once

#include <QList>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

// How the inspection screen judges readings, as plain functions of texts.
namespace InspectionRules {

inline const QString Pass = QStringLiteral("합격");
inline const QString Fail = QStringLiteral("불합격");

// A reading or bound that counts as a number: blanks around it, an optional sign, digits
// with at most one decimal point. Anything else (OK, NG, 1.2.3, empty) is text.
std::optional<double> number(const QString& text);

// The verdict of one item row and which cells turn red.
struct RowVerdict {
    QString verdict = Pass;
    bool verdictRed = false;
    std::array<bool, 3> readingRed{};
};

// Judges the readings x1, x2, x3 of a row against its MAX and MIN, in this order:
// - both bounds numbers: a reading outside [MIN, MAX] fails the row and turns red;
// - only MAX (or only MIN) a number: each numeric reading sets the verdict to its own
//   outcome, so the last numeric (or failing text) reading decides; the reading stays black;
// - no numeric bound: a numeric reading fails the row;
// - text readings, in upper case: OK, 양호 and empty change nothing; NG and any other text
//   fail the row and turn red.
RowVerdict judgeRow(const QString& max, const QString& min, const std::array<QString, 3>& readings);

// Readings complete: no row has an empty x1, x2 or x3 (and there is at least one row).
bool complete(const QList<std::array<QString, 3>>& rows);

// The overall verdict: failed when any row's verdict is 불합격; rows never judged pass.
bool passed(const QStringList& verdicts);

// The shift text at `now`: "주간" from dayStart up to nightStart, "야간" otherwise.
QString shiftText(const QTime& now, const QTime& dayStart, const QTime& nightStart);
// The shift stored with an inspection: 1 for exactly "주간", 0 for anything else.
int shiftValue(const QString& shiftText);

} // namespace InspectionRules

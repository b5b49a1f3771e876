#pragma once

#include <QList>
#include <QString>

#include <optional>

// Control charts of inspection readings, as pure functions of values.
//
// Each stored inspection of an item gives one subgroup: its numeric readings on the first,
// a middle and the last piece (초물, 중물, 종물). When every subgroup of the baseline holds two
// or more readings the chart is an X̄–R chart (subgroup means and ranges), otherwise an
// individuals–moving-range chart (every reading in order, ranges of neighbours). The centre
// line and the control limits come from the baseline, the last N subgroups of the chart.
//
// The within-subgroup spread is σ = mean(R / d2(n)) over the baseline, so a subgroup of n
// readings plots at X̄ ± 3σ/√n: with equal n this is exactly X̄̄ ± A2·R̄ and D3·R̄, D4·R̄ for the
// ranges; for individuals it is X̄ ± E2·MR̄ (E2 = 2.66) and D4·MR̄ (D4 = 3.267). The run rules
// then read each point in units of its own σ, so a short subgroup (a reading just entered)
// is judged fairly against full ones.
namespace ControlChart {

// One stored inspection of the item: where it comes from and its numeric readings.
struct Subgroup {
    QString label;            // what the chart writes under the point (the inspection date)
    QList<double> readings;   // numeric readings, in the order 초물, 중물, 종물
};

enum class Kind { XbarR, IndividualsMR };

struct Settings {
    int baseline = 25;           // subgroups the centre line and limits are computed from
    int capabilityMinimum = 20;  // readings below which no capability figure is given
};

// The standard constants for subgroups of n = 2..10 readings.
double d2(int n);
double d3(int n);
double A2(int n);
double D3(int n);
double D4(int n);
inline constexpr double E2 = 2.66;
inline constexpr double D4Individuals = 3.267;

// Fewer baseline points than this give no limits (the chart still shows the points).
inline constexpr int MinimumBaseline = 5;

struct Limits {
    Kind kind = Kind::IndividualsMR;
    double centre = 0;   // X̄̄ (or the mean of the individuals)
    double sigma = 0;    // within-subgroup standard deviation of one reading
    double rangeBar = 0; // R̄ (or MR̄); for mixed subgroup sizes σ·d2 of the common size
    int size = 1;        // the common subgroup size of the baseline (1 for individuals)
    int baselinePoints = 0;
};

// One plotted point with its own limits (equal for equal subgroup sizes).
struct Point {
    double value = 0;       // subgroup mean or the individual reading
    int size = 1;           // readings behind the point
    QString label;
    double ucl = 0, lcl = 0;
    std::optional<double> range;   // R or MR; none for the first individual
    double rangeUcl = 0, rangeLcl = 0;
    double z = 0;           // (value − centre) in units of the point's σ
};

enum class Rule {
    Beyond3Sigma,     // one point beyond 3σ
    TwoOfThree2Sigma, // 2 of 3 beyond 2σ on one side
    FourOfFive1Sigma, // 4 of 5 beyond 1σ on one side
    EightOneSide,     // 8 in a row on one side of the centre line
    SixTrend,         // 6 in a row steadily rising or falling
};

struct Violation {
    Rule rule;
    int side = 1;        // +1 above the centre line (or rising), −1 below (or falling)
    QList<int> points;   // 0-based indexes of the points it rests on, ascending
    QString text;        // in words, for the worker
    friend bool operator==(const Violation&, const Violation&) = default;
};

// The run rules over the points in order: their values (for the trend) and their z (σ units
// of each point). A run that goes on (9, 10 … points on one side) is one violation covering
// all its points; the texts number the points from 1.
QList<Violation> runRules(const QList<double>& values, const QList<double>& z);

// Short Korean name of a violation's rule, for the notice on entry.
QString ruleName(const Violation& v);

// Which chart the subgroups call for, decided on the baseline (the last N).
Kind kindFor(const QList<Subgroup>& subgroups, int baseline);

// Centre line and σ from the baseline points; nullopt with fewer than MinimumBaseline points.
std::optional<Limits> limits(const QList<Subgroup>& subgroups, const Settings& settings);

// ---- capability -----------------------------------------------------------------------------

// The tolerance of an item (its 규격) as its bounds' texts give it.
struct Bounds {
    std::optional<double> upper;  // MAX
    std::optional<double> lower;  // MIN
    bool reversed() const { return upper && lower && *lower > *upper; }
};
Bounds bounds(const QString& maxText, const QString& minText);

enum class CapabilityStatus {
    Ok,
    TooFew,        // fewer readings than the minimum: "표본 부족"
    NoBounds,      // neither bound is a number
    Reversed,      // MIN above MAX
    NoSpread,      // every reading the same: σ = 0
};

struct Capability {
    CapabilityStatus status = CapabilityStatus::TooFew;
    int readings = 0;
    double mean = 0;
    double sigmaWithin = 0;
    double sigmaOverall = 0;
    std::optional<double> cp, cpk, pp, ppk;  // cp/pp only with two bounds
    bool oneSided = false;                    // cpk is Cpu (or Cpl), ppk Ppu (or Ppl)
    bool upperSide = false;                   // which side a one-sided figure is for
};

// Cp = (USL − LSL)/6σw, Cpk = min(USL − μ, μ − LSL)/3σw; Pp, Ppk the same with the overall
// sample deviation (n − 1); with one bound Cpk = Cpu or Cpl and Ppk = Ppu or Ppl.
Capability capability(const QList<double>& readings, double sigmaWithin, const Bounds& bounds, int minimum);

// Words for a figure: the number with two decimals, or why there is none.
QString capabilityText(const Capability& c, const std::optional<double>& figure);

// ---- the whole chart --------------------------------------------------------------------------

struct Chart {
    Kind kind = Kind::IndividualsMR;
    std::optional<Limits> limits;
    QList<Point> points;
    QList<Violation> violations;
    Capability capability;
};

// The chart of the subgroups (oldest first) for an item with the given tolerance;
// capability rests on the baseline's readings.
Chart build(const QList<Subgroup>& subgroups, const Bounds& bounds, const Settings& settings);

// ---- a reading on entry ---------------------------------------------------------------------

// What a new reading does to the chart: the limits from the stored history's baseline, the
// current inspection's readings (so far) as the newest subgroup, and the violations that
// include that newest point.
struct EntryCheck {
    QList<Violation> violations;
    QString notice() const;  // short Korean notice; empty when nothing breaks
};
EntryCheck checkEntry(const QList<Subgroup>& history, const QList<double>& current, const Settings& settings);

} // namespace ControlChart

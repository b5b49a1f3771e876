/*
 * Builds Shewhart control charts and process capability from inspection subgroups given oldest
 * first, as pure functions of values. kindFor picks the chart from the baseline, pointsOf turns
 * subgroups into points, and estimate takes centre, σ and R̄ from the last `baseline` points.
 * place then gives each point its own limits and z, and runRules scans the z values and raw values
 * for rule windows, merging overlapping ones through add and wording them through describe. build
 * does all of this plus capability over baselineReadings; checkEntry reuses the history's limits
 * and keeps only violations that touch the readings being entered.
 */
#include "base/quality/ControlChart.h"

#include "base/quality/InspectionRules.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace ControlChart {

namespace {

// One row of the standard constants, for a single subgroup size.
struct Constants {
    double d2, d3, A2, D3, D4;
};
// Subgroup sizes 2 to 10.
constexpr Constants Table[] = {
    {1.128, 0.853, 1.880, 0.000, 3.267}, {1.693, 0.888, 1.023, 0.000, 2.574}, {2.059, 0.880, 0.729, 0.000, 2.282},
    {2.326, 0.864, 0.577, 0.000, 2.114}, {2.534, 0.848, 0.483, 0.000, 2.004}, {2.704, 0.833, 0.419, 0.076, 1.924},
    {2.847, 0.820, 0.373, 0.136, 1.864}, {2.970, 0.808, 0.337, 0.184, 1.816}, {3.078, 0.797, 0.308, 0.223, 1.777},
};

// Clamps n into 2..10 and indexes by n − 2, so n = 3 reads Table[1], n = 1 falls back to the n = 2
// row and n = 12 to the n = 10 row.
const Constants& constants(int n)
{
    return Table[std::clamp(n, 2, 10) - 2];
}

double mean(const QList<double>& v)
{
    // An empty list gives 0 rather than a division by zero; estimate relies on this, so a baseline
    // without any ranges ends with σ = 0.
    return v.isEmpty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

QString sideText(int side)
{
    // Any positive side reads as above, zero or negative as below; callers pass only ±1.
    return side > 0 ? QStringLiteral("위쪽") : QStringLiteral("아래쪽");
}

QString span(const QList<int>& points)
{
    // Indexes are 0-based and shown 1-based; with several points only the first and last are
    // written, so a zone violation on points 3 and 5 reads "4~6번 점".
    if (points.size() == 1)
        return QStringLiteral("%1번 점").arg(points.first() + 1);
    return QStringLiteral("%1~%2번 점").arg(points.first() + 1).arg(points.last() + 1);
}

// Run and trend texts count the violation's own points, so a run that add has extended to 9 points
// reads as 9.
QString describe(const Violation& v)
{
    const QString where = span(v.points) + QStringLiteral(": ");
    switch (v.rule) {
    case Rule::Beyond3Sigma:
        return where + QStringLiteral("관리한계(3σ) 밖 (%1)").arg(sideText(v.side));
    case Rule::TwoOfThree2Sigma:
        return where + QStringLiteral("연속 3점 중 2점이 2σ 밖 (%1)").arg(sideText(v.side));
    case Rule::FourOfFive1Sigma:
        return where + QStringLiteral("연속 5점 중 4점이 1σ 밖 (%1)").arg(sideText(v.side));
    case Rule::EightOneSide:
        return where + QStringLiteral("%1점 연속 중심선 %2").arg(v.points.size()).arg(sideText(v.side));
    case Rule::SixTrend:
        return where + QStringLiteral("%1점 연속 %2").arg(v.points.size())
                                                   .arg(v.side > 0 ? QStringLiteral("상승") : QStringLiteral("하강"));
    }
    // Reached only for a rule value outside the cases above.
    return where;
}

// Adds a triggered window; a window of the same rule and side that overlaps the last one
// extends it instead.
void add(QList<Violation>& found, Rule rule, int side, int windowStart, const QList<int>& points)
{
    // Walks back to the latest violation of the same rule and side; violations of other rules or
    // sides are passed over.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (it->rule != rule || it->side != side)
            continue;
        // Overlap means the new window starts at or before that violation's last point: an
        // eight-run on 0..7 followed by the window 1..8 only appends point 8.
        if (windowStart <= it->points.last()) {
            for (int p : points)
                if (!it->points.contains(p))
                    it->points.append(p);
            // Re-sorting keeps the points ascending, which span and the filter in checkEntry
            // depend on.
            std::sort(it->points.begin(), it->points.end());
            return;
        }
        // Only the latest matching violation can absorb a window; a window that does not overlap
        // it starts a new violation.
        break;
    }
    found.append({rule, side, points, QString()});
}

// A window of `length` points ending at `end` in which at least `needed` lie beyond `zone`
// on one side: the points beyond, per side.
void zoneRule(QList<Violation>& found, Rule rule, const QList<double>& z, int length, int needed, double zone)
{
    // The window slides one point at a time; with fewer than `length` points no window is checked.
    for (int end = length - 1; end < z.size(); ++end) {
        const int start = end - length + 1;
        // Each side is counted on its own, so points beyond the zone on opposite sides never add
        // up to `needed`.
        for (int side : {1, -1}) {
            QList<int> beyond;
            for (int i = start; i <= end; ++i)
                if (side * z[i] > zone)
                    beyond << i;
            if (beyond.size() >= needed)
                add(found, rule, side, start, beyond);
        }
    }
}

// The limits of one point: the standard constants when its size is the baseline's, its
// own σ/√n otherwise (a subgroup still being entered).
void place(Point& p, const Limits& l)
{
    // Individuals use E2·MR̄; a point of the baseline's size uses A2·R̄; any other size uses
    // 3σ/√n, e.g. σ = 0.2 and one reading in a size-3 chart gives a half-width of 0.6 against
    // about 0.346 for a full subgroup.
    double half = 0;
    if (l.kind == Kind::IndividualsMR) {
        half = E2 * l.rangeBar;
        p.rangeUcl = D4Individuals * l.rangeBar;
        p.rangeLcl = 0;
    } else if (p.size == l.size) {
        half = A2(p.size) * l.rangeBar;
        p.rangeUcl = D4(p.size) * l.rangeBar;
        p.rangeLcl = D3(p.size) * l.rangeBar;
    } else {
        half = 3 * l.sigma / std::sqrt(double(p.size));
        // Range limits come from σ·d2(n) of the point's own size; a single reading has no range,
        // so both stay 0.
        p.rangeUcl = p.size >= 2 ? D4(p.size) * d2(p.size) * l.sigma : 0;
        p.rangeLcl = p.size >= 2 ? D3(p.size) * d2(p.size) * l.sigma : 0;
    }
    p.ucl = l.centre + half;
    p.lcl = l.centre - half;
    const double diff = p.value - l.centre;
    // z is the distance in the point's own σ (half / 3). With half = 0 (no spread), any point off
    // the centre becomes ±infinity and so trips Beyond3Sigma, while a point on the centre gets 0.
    if (half > 0)
        p.z = diff / (half / 3);
    else
        p.z = diff == 0 ? 0 : std::copysign(std::numeric_limits<double>::infinity(), diff);
}

QList<Point> pointsOf(const QList<Subgroup>& subgroups, Kind kind)
{
    QList<Point> points;
    // X̄–R: one point per non-empty subgroup, with a range only when it holds two or more
    // readings.
    if (kind == Kind::XbarR) {
        for (const Subgroup& s : subgroups) {
            if (s.readings.isEmpty())
                continue;
            Point p;
            p.value = mean(s.readings);
            p.size = int(s.readings.size());
            p.label = s.label;
            if (p.size >= 2) {
                const auto [lo, hi] = std::minmax_element(s.readings.begin(), s.readings.end());
                p.range = *hi - *lo;
            }
            points << p;
        }
        return points;
    }
    // Individuals: every reading in order, each moving range taken to the previous reading even
    // across subgroup boundaries; the first reading has none.
    for (const Subgroup& s : subgroups) {
        for (double x : s.readings) {
            Point p;
            p.value = x;
            p.label = s.label;
            if (!points.isEmpty())
                p.range = std::abs(x - points.last().value);
            points << p;
        }
    }
    return points;
}

// Centre and σ from the last `baseline` points; the moving ranges only between baseline points.
Limits estimate(const QList<Point>& points, Kind kind, int baseline)
{
    Limits l;
    l.kind = kind;
    // E.g. 30 points with baseline 25 start at index 5; a baseline below 1 is treated as 1.
    const qsizetype first = std::max<qsizetype>(0, points.size() - std::max(1, baseline));
    QList<double> values;
    QList<double> sigmas;
    QMap<int, int> sizes;
    QList<double> ranges;
    for (qsizetype i = first; i < points.size(); ++i) {
        const Point& p = points[i];
        values << p.value;
        if (kind == Kind::XbarR) {
            ++sizes[p.size];
            // σ is averaged over R/d2(n) of each point that has a range, so mixed sizes are pooled
            // on one scale.
            if (p.range && p.size >= 2)
                sigmas << *p.range / d2(p.size);
        } else if (i > first && p.range) {
            ranges << *p.range;
        }
    }
    l.baselinePoints = int(values.size());
    l.centre = mean(values);
    if (kind == Kind::XbarR) {
        // Keys run ascending and only a strictly larger count replaces the size, so ties go to the
        // smaller size; with no sizes the default 2 stays.
        l.size = 2;
        int most = 0;
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                l.size = it.key();
            }
        l.sigma = mean(sigmas);
        // With mixed sizes R̄ is rebuilt from σ at the common size; the block below replaces it
        // when all sizes are equal.
        l.rangeBar = l.sigma * d2(l.size);
        // Equal sizes: R̄ itself, so the standard constants apply without rounding.
        if (sizes.size() == 1) {
            QList<double> r;
            for (qsizetype i = first; i < points.size(); ++i)
                r << points[i].range.value_or(0);
            l.rangeBar = mean(r);
        }
    } else {
        l.size = 1;
        l.rangeBar = mean(ranges);
        // A moving range spans two readings, hence d2(2).
        l.sigma = l.rangeBar / d2(2);
    }
    return l;
}

// The readings behind the baseline, for capability: in X̄–R those of the newest `baseline`
// non-empty subgroups (newest first, which neither the mean nor the deviation depends on); for
// individuals the last `baseline` readings, the same ones estimate used.
QList<double> baselineReadings(const QList<Subgroup>& subgroups, Kind kind, int baseline)
{
    QList<double> all;
    if (kind == Kind::XbarR) {
        int taken = 0;
        for (auto it = subgroups.crbegin(); it != subgroups.crend() && taken < baseline; ++it) {
            if (it->readings.isEmpty())
                continue;
            all << it->readings;
            ++taken;
        }
        return all;
    }
    for (const Subgroup& s : subgroups)
        all << s.readings;
    return all.mid(std::max<qsizetype>(0, all.size() - baseline));
}

} // namespace

// Public lookups share the clamping of constants().
double d2(int n) { return constants(n).d2; }
double d3(int n) { return constants(n).d3; }
double A2(int n) { return constants(n).A2; }
double D3(int n) { return constants(n).D3; }
double D4(int n) { return constants(n).D4; }

QList<Violation> runRules(const QList<double>& values, const QList<double>& z)
{
    QList<Violation> found;
    // Each point beyond ±3 is its own violation and never merged.
    for (int i = 0; i < z.size(); ++i)
        if (std::abs(z[i]) > 3)
            found.append({Rule::Beyond3Sigma, z[i] > 0 ? 1 : -1, {i}, QString()});
    zoneRule(found, Rule::TwoOfThree2Sigma, z, 3, 2, 2);
    zoneRule(found, Rule::FourOfFive1Sigma, z, 5, 4, 1);
    // All 8 points of a window must lie strictly on one side; a z of exactly 0 breaks the run.
    for (int end = 7; end < z.size(); ++end) {
        for (int side : {1, -1}) {
            QList<int> run;
            for (int i = end - 7; i <= end; ++i)
                if (side * z[i] > 0)
                    run << i;
            if (run.size() == 8)
                add(found, Rule::EightOneSide, side, end - 7, run);
        }
    }
    // The trend reads raw values, not z: 6 points mean 5 strict steps, e.g. 1,2,3,4,5,6 gives
    // points 0..5 rising, while an equal neighbour ends the run. At least 6 values are needed.
    for (int end = 5; end < values.size(); ++end) {
        for (int side : {1, -1}) {
            QList<int> run{end - 5};
            for (int i = end - 4; i <= end && side * (values[i] - values[i - 1]) > 0; ++i)
                run << i;
            if (run.size() == 6)
                add(found, Rule::SixTrend, side, end - 5, run);
        }
    }
    // A stable sort by first point keeps the rule order for violations that start at the same
    // point.
    std::stable_sort(found.begin(), found.end(),
                     [](const Violation& a, const Violation& b) { return a.points.first() < b.points.first(); });
    for (Violation& v : found)
        v.text = describe(v);
    return found;
}

QString ruleName(const Violation& v)
{
    switch (v.rule) {
    case Rule::Beyond3Sigma:
        return QStringLiteral("관리한계 이탈");
    case Rule::TwoOfThree2Sigma:
        return QStringLiteral("3점 중 2점 2σ 밖");
    case Rule::FourOfFive1Sigma:
        return QStringLiteral("5점 중 4점 1σ 밖");
    case Rule::EightOneSide:
        return QStringLiteral("8점 연속 한쪽");
    case Rule::SixTrend:
        return v.side > 0 ? QStringLiteral("6점 연속 상승") : QStringLiteral("6점 연속 하강");
    }
    return QString();
}

Kind kindFor(const QList<Subgroup>& subgroups, int baseline)
{
    // Only the newest `baseline` non-empty subgroups decide: one of them with a single reading
    // makes the whole chart individuals; with no non-empty subgroup at all the chart is
    // individuals too.
    int taken = 0;
    for (auto it = subgroups.crbegin(); it != subgroups.crend() && taken < baseline; ++it) {
        if (it->readings.isEmpty())
            continue;
        if (it->readings.size() < 2)
            return Kind::IndividualsMR;
        ++taken;
    }
    return taken > 0 ? Kind::XbarR : Kind::IndividualsMR;
}

std::optional<Limits> limits(const QList<Subgroup>& subgroups, const Settings& settings)
{
    const Kind kind = kindFor(subgroups, settings.baseline);
    const Limits l = estimate(pointsOf(subgroups, kind), kind, settings.baseline);
    // For individuals the baseline points are readings, so five single readings are already
    // enough.
    if (l.baselinePoints < MinimumBaseline)
        return std::nullopt;
    return l;
}

// ---- capability -----------------------------------------------------------------------------

Bounds bounds(const QString& maxText, const QString& minText)
{
    return {InspectionRules::number(maxText), InspectionRules::number(minText)};
}

Capability capability(const QList<double>& readings, double sigmaWithin, const Bounds& bounds, int minimum)
{
    Capability c;
    c.readings = int(readings.size());
    // Checks run in this order: no bounds, reversed bounds, then too few readings (at least 2,
    // since the deviation divides by n − 1).
    if (!bounds.upper && !bounds.lower) {
        c.status = CapabilityStatus::NoBounds;
        return c;
    }
    if (bounds.reversed()) {
        c.status = CapabilityStatus::Reversed;
        return c;
    }
    if (c.readings < std::max(2, minimum)) {
        c.status = CapabilityStatus::TooFew;
        return c;
    }
    c.mean = mean(readings);
    double squares = 0;
    for (double x : readings)
        squares += (x - c.mean) * (x - c.mean);
    c.sigmaOverall = std::sqrt(squares / double(c.readings - 1));
    c.sigmaWithin = sigmaWithin;
    // The negated comparisons also catch NaN.
    if (!(c.sigmaWithin > 0) || !(c.sigmaOverall > 0)) {
        c.status = CapabilityStatus::NoSpread;
        return c;
    }
    c.status = CapabilityStatus::Ok;
    // E.g. USL 10, LSL 4, mean 8, σ 0.5: whole = 6/3 = 2.00 and centred = min(2, 4)/1.5 ≈ 1.33.
    // With one bound only the centred figure is set.
    const auto figures = [&](double sigma, std::optional<double>& whole, std::optional<double>& centred) {
        if (bounds.upper && bounds.lower) {
            whole = (*bounds.upper - *bounds.lower) / (6 * sigma);
            centred = std::min(*bounds.upper - c.mean, c.mean - *bounds.lower) / (3 * sigma);
        } else if (bounds.upper) {
            centred = (*bounds.upper - c.mean) / (3 * sigma);
        } else {
            centred = (c.mean - *bounds.lower) / (3 * sigma);
        }
    };
    figures(c.sigmaWithin, c.cp, c.cpk);
    figures(c.sigmaOverall, c.pp, c.ppk);
    c.oneSided = !(bounds.upper && bounds.lower);
    c.upperSide = c.oneSided && bounds.upper.has_value();
    return c;
}

QString capabilityText(const Capability& c, const std::optional<double>& figure)
{
    switch (c.status) {
    case CapabilityStatus::TooFew:
        return QStringLiteral("표본 부족");
    case CapabilityStatus::NoBounds:
        return QStringLiteral("규격 없음");
    case CapabilityStatus::Reversed:
        return QStringLiteral("규격 역전");
    case CapabilityStatus::NoSpread:
        return QStringLiteral("산포 없음");
    case CapabilityStatus::Ok:
        break;
    }
    // A status other than Ok always gives its reason; Ok without a figure (cp with one bound)
    // gives a dash.
    return figure ? QString::number(*figure, 'f', 2) : QStringLiteral("—");
}

// ---- the whole chart --------------------------------------------------------------------------

Chart build(const QList<Subgroup>& subgroups, const Bounds& bounds, const Settings& settings)
{
    Chart chart;
    chart.kind = kindFor(subgroups, settings.baseline);
    chart.points = pointsOf(subgroups, chart.kind);
    const Limits l = estimate(chart.points, chart.kind, settings.baseline);
    // Capability is computed even when the baseline is too short for limits; a σ of 0 from
    // estimate yields NoSpread.
    chart.capability = capability(baselineReadings(subgroups, chart.kind, settings.baseline), l.sigma, bounds,
                                  settings.capabilityMinimum);
    // Too short a baseline leaves the points unplaced, without limits and without violations.
    if (l.baselinePoints < MinimumBaseline)
        return chart;
    chart.limits = l;
    QList<double> values, z;
    for (Point& p : chart.points) {
        place(p, l);
        values << p.value;
        z << p.z;
    }
    chart.violations = runRules(values, z);
    return chart;
}

// ---- a reading on entry ---------------------------------------------------------------------

QString EntryCheck::notice() const
{
    if (violations.isEmpty())
        return QString();
    QStringList names;
    // Rule names appear once each, in the order of the violations.
    for (const Violation& v : violations)
        if (!names.contains(ruleName(v)))
            names << ruleName(v);
    return QStringLiteral("관리도 이상: ") + names.join(QStringLiteral(", "));
}

EntryCheck checkEntry(const QList<Subgroup>& history, const QList<double>& current, const Settings& settings)
{
    EntryCheck check;
    // With nothing entered there is nothing to judge.
    if (current.isEmpty())
        return check;
    // Limits come from the history alone, so the reading being entered cannot move its own limits.
    const auto l = limits(history, settings);
    if (!l)
        return check;
    // Enough of the history for the longest rule window, then the inspection being entered.
    constexpr int Tail = 8;
    QList<Point> points = pointsOf(history, l->kind);
    // Eight points of history are enough for the longest window, the eight-point run.
    points = points.mid(std::max<qsizetype>(0, points.size() - Tail));
    const qsizetype firstCurrent = points.size();
    // In X̄–R the entry is one short subgroup judged by σ/√n; in individuals each reading becomes
    // its own point.
    const QList<Point> added = pointsOf({Subgroup{QString(), current}}, l->kind);
    for (Point p : added) {
        // pointsOf gives the first entered reading no moving range, so it is tied here to the last
        // history point.
        if (l->kind == Kind::IndividualsMR && !points.isEmpty())
            p.range = std::abs(p.value - points.last().value);
        points << p;
    }
    QList<double> values, z;
    for (Point& p : points) {
        place(p, *l);
        values << p.value;
        z << p.z;
    }
    for (const Violation& v : runRules(values, z))
        if (v.points.last() >= firstCurrent)
            check.violations << v;
    return check;
}

} // namespace ControlChart

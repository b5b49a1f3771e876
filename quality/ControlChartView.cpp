/*
 * Paints a two-pane control chart: the upper 62% of the height shows the point values and the
 * lower part shows the ranges, each with its limit lines and captions. setChart stores the chart,
 * the tolerance bounds and the empty note, then asks for a repaint. paintEvent turns the stored
 * chart into a Series and a list of Lines for each pane and hands each pane to paintPane, which
 * scales the plot to the combined range of points and lines. Points named by any violation are
 * flagged for the upper pane. With no points, the note is centred in a blank upper frame.
 */
#include "quality/ControlChartView.h"

#include "ui/TouchLook.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QColor PointBlue(30, 70, 190);
const QColor ViolationRed(215, 25, 25);
const QColor CentreGreen(0, 130, 60);
const QColor LimitRed(200, 40, 40);
const QColor SpecOrange(230, 120, 0);
const QColor Grid(215, 220, 240);

// LeftMargin holds the value scale to the left of the plot and RightMargin holds the line captions
// to its right; the empty-chart frames in paintEvent reuse both, so they line up with the pane
// frames.
constexpr int LeftMargin = 78;
constexpr int RightMargin = 118;

// Picks the decimals by magnitude and then strips zeros: 123.456 gives 123.5, 0.05 is formatted as
// 0.0500 and becomes 0.05, and 2.0 is formatted as 2.000 and becomes 2.
QString figure(double v)
{
    // Enough digits to tell the lines apart, no trailing zeros.
    const double a = std::abs(v);
    const int decimals = a >= 100 ? 1 : a >= 10 ? 2 : a >= 1 ? 3 : 4;
    QString t = QString::number(v, 'f', decimals);
    // Zeros are stripped only after a decimal point, so the integer digits of a value such as 100
    // are never cut.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

// A horizontal reference line for a pane. paintPane draws it only when values is non-empty and its
// last value is finite, and the caption shows that last value.
struct Line {
    QList<double> values;  // per point (a stepped line when they differ)
    QColor colour;
    Qt::PenStyle style;
    QString caption;
};

// The point values of one pane; an empty optional leaves a gap in the joining line. marked is read
// with value(), so a list shorter than values leaves the remaining points unmarked.
struct Series {
    QList<std::optional<double>> values;
    QList<bool> marked;
};

// One pane: its title, the series, its lines, and the x positions of the points.
void paintPane(QPainter& p, const QRect& area, const QString& title, const Series& series, const QList<Line>& lines,
               int count)
{
    // Both exits call restore, the early return included, so the caller's pen, brush, font and
    // render hints come back unchanged.
    p.save();
    p.setPen(QPen(TouchLook::Edge, 2));
    p.setBrush(Qt::white);
    // The plot box sits inside the margins, with 34 px above it for the title and 30 px below it
    // for the point numbers.
    const QRect plot = area.adjusted(LeftMargin, 34, -RightMargin, -30);
    p.drawRect(plot);

    p.setPen(TouchLook::Ink);
    p.setFont(TouchLook::nanumGothic(14, true));
    p.drawText(QRect(area.left() + 8, area.top(), area.width() - 16, 32), Qt::AlignLeft | Qt::AlignVCenter, title);

    // The range of the values and of every line.
    double lo = std::numeric_limits<double>::max();
    // lo and hi start inverted, so the first finite value sets both.
    double hi = std::numeric_limits<double>::lowest();
    for (const auto& v : series.values)
        if (v) {
            lo = std::min(lo, *v);
            hi = std::max(hi, *v);
        }
    for (const Line& l : lines)
        for (double v : l.values)
            if (std::isfinite(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
    // If there are no points and no finite line values, lo stays above hi and only the frame and
    // the title are drawn.
    if (lo > hi) {
        p.restore();
        return;
    }
    // A flat range, such as every value equal to 5, is widened to 4..6 so the y mapping never
    // divides by zero.
    if (hi - lo < 1e-12) {
        lo -= 1;
        hi += 1;
    }
    // Padding of 8% on each side keeps points and lines off the frame; a range of 10..20 becomes
    // 9.2..20.8.
    const double pad = (hi - lo) * 0.08;
    lo -= pad;
    hi += pad;
    // Maps lo to the bottom edge of the plot and hi to one plot height above it.
    const auto y = [&](double v) { return plot.bottom() - (v - lo) / (hi - lo) * plot.height(); };
    // The points are spread over the plot width less 15 px at each end. For example, a width of
    // 830 with 11 points gives a step of 80. With one point or none the step is 0, and x puts the
    // point at the centre.
    const double step = count > 1 ? double(plot.width() - 30) / (count - 1) : 0;
    const auto x = [&](int i) { return count > 1 ? plot.left() + 15 + i * step : plot.center().x(); };

    // Value grid and scale.
    p.setFont(TouchLook::nanumGothic(11));
    // Draws five grid lines at quarters of the padded range, each labelled in the left margin.
    for (int k = 0; k <= 4; ++k) {
        const double v = lo + (hi - lo) * k / 4;
        p.setPen(QPen(Grid, 1));
        p.drawLine(QPointF(plot.left() + 1, y(v)), QPointF(plot.right() - 1, y(v)));
        p.setPen(TouchLook::Ink);
        p.drawText(QRectF(area.left(), y(v) - 10, LeftMargin - 6, 20), Qt::AlignRight | Qt::AlignVCenter, figure(v));
    }
    // Point numbers along the bottom, at most about 16 of them.
    const int every = std::max(1, int(std::ceil(count / 16.0)));
    // every is the label stride. For 40 points it is ceil(2.5) = 3, which labels 1, 4, 7 and so
    // on, and the last point is always labelled as well.
    for (int i = 0; i < count; ++i)
        if (i % every == 0 || i == count - 1)
            p.drawText(QRectF(x(i) - 20, plot.bottom() + 4, 40, 22), Qt::AlignCenter, QString::number(i + 1));

    // The lines, each with its caption and value at the right edge.
    p.setRenderHint(QPainter::Antialiasing);
    // Holds the caption heights already used in this pane.
    QList<double> captionYs;
    for (const Line& l : lines) {
        // A line whose last value is missing or not finite is skipped entirely, because its
        // caption text and its height come from that last value.
        if (l.values.isEmpty() || !std::isfinite(l.values.last()))
            continue;
        p.setPen(QPen(l.colour, 2.5, l.style));
        QPainterPath path;
        for (int i = 0; i < l.values.size(); ++i) {
            // Each value covers half a step on either side of its point, with the first value
            // stretched to the left edge and the last to the right edge, so a change between
            // points shows as a vertical step midway. With one point or none, each value spans the
            // whole plot.
            const double left = count > 1 ? (i == 0 ? plot.left() + 1 : x(i) - step / 2) : plot.left() + 1;
            const double right = count > 1 ? (i == l.values.size() - 1 ? plot.right() - 1 : x(i) + step / 2)
                                           : plot.right() - 1;
            if (i == 0)
                path.moveTo(left, y(l.values[i]));
            else
                path.lineTo(left, y(l.values[i]));
            path.lineTo(right, y(l.values[i]));
        }
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        // Captions never overlap: each keeps 20 px from the ones above it.
        double cy = y(l.values.last());
        for (double other : captionYs)
            if (std::abs(other - cy) < 20)
                cy = other + (cy >= other ? 20 : -20);
        captionYs << cy;
        p.setPen(l.colour);
        p.setFont(TouchLook::nanumGothic(11, true));
        p.drawText(QRectF(plot.right() + 6, cy - 10, RightMargin - 8, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   l.caption + QLatin1Char(' ') + figure(l.values.last()));
    }

    // The points.
    p.setPen(QPen(PointBlue, 2.5));
    // The joining line breaks at a missing value: previous is reset there, so no segment spans the
    // gap.
    std::optional<QPointF> previous;
    for (int i = 0; i < series.values.size(); ++i) {
        if (!series.values[i]) {
            previous.reset();
            continue;
        }
        const QPointF here(x(i), y(*series.values[i]));
        if (previous)
            p.drawLine(*previous, here);
        previous = here;
    }
    // The dots are drawn in a second pass so each one sits on top of every joining line.
    for (int i = 0; i < series.values.size(); ++i) {
        if (!series.values[i])
            continue;
        const QPointF here(x(i), y(*series.values[i]));
        // A marked point gets a red ring of radius 12 around a red dot of radius 7; any other
        // point gets a blue dot of radius 5.5.
        if (series.marked.value(i)) {
            p.setPen(QPen(ViolationRed, 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(here, 12, 12);
            p.setBrush(ViolationRed);
            p.setPen(Qt::NoPen);
            p.drawEllipse(here, 7, 7);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(PointBlue);
            p.drawEllipse(here, 5.5, 5.5);
        }
    }
    p.restore();
}

} // namespace

// At the minimum height of 420, the main pane gets 260 px and the range pane 160 px.
ControlChartView::ControlChartView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picChart"));
    // paintEvent fills the whole rect with Paper first, which fits the opaque paint attribute.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(420);
}

// Only copies the data and schedules one repaint; all drawing happens in paintEvent.
void ControlChartView::setChart(const ControlChart::Chart& chart, const ControlChart::Bounds& bounds,
                                const QString& emptyNote)
{
    m_chart = chart;
    m_bounds = bounds;
    m_emptyNote = emptyNote;
    update();
}

void ControlChartView::paintEvent(QPaintEvent*)
{
    using namespace ControlChart;
    QPainter p(this);
    p.fillRect(rect(), TouchLook::Paper);
    // The chart kind chooses the pane titles, the caption of the range centre line and how that
    // centre line is derived.
    const bool individuals = m_chart.kind == Kind::IndividualsMR;
    const int count = int(m_chart.points.size());
    // Integer split: a 500 px widget gives a 310 px main pane and a 190 px range pane.
    const int mainHeight = height() * 62 / 100;
    const QRect mainArea(0, 0, width(), mainHeight);
    const QRect rangeArea(0, mainHeight, width(), height() - mainHeight);

    // size is the largest subgroup size among the points and appears only in the title of the X̄
    // chart.
    int size = 0;
    for (const Point& pt : m_chart.points)
        size = std::max(size, pt.size);
    const QString mainTitle = individuals ? QStringLiteral("개별값(I) 관리도")
                                          : QStringLiteral("X̄ 관리도 (시료 %1개)").arg(size);
    const QString rangeTitle = individuals ? QStringLiteral("이동범위(MR) 관리도") : QStringLiteral("범위(R) 관리도");

    Series main, range;
    // Violation indices outside 0..count-1 are ignored.
    QList<bool> marked(count, false);
    for (const Violation& v : m_chart.violations)
        for (int i : v.points)
            if (i >= 0 && i < count)
                marked[i] = true;
    // Only the main series gets marks; range.marked stays empty, so range points are always drawn
    // blue.
    main.marked = marked;
    QList<double> ucl, lcl, centre, rUcl, rLcl, rCentre;
    for (const Point& pt : m_chart.points) {
        main.values << pt.value;
        range.values << pt.range;
        ucl << pt.ucl;
        lcl << pt.lcl;
        rUcl << pt.rangeUcl;
        rLcl << pt.rangeLcl;
        // Without limits, centre and rCentre stay empty and no limit lines are added below, so
        // those empty lists never reach paintPane.
        if (m_chart.limits) {
            centre << m_chart.limits->centre;
            // The range centre is rangeBar for an individuals chart and for points whose size
            // equals the size in the limits. Any other size gets d2(size) times sigma, so the
            // centre line steps where the subgroup size changes.
            rCentre << (individuals || pt.size == m_chart.limits->size ? m_chart.limits->rangeBar
                                                                        : d2(pt.size) * m_chart.limits->sigma);
        }
    }
    QList<Line> mainLines, rangeLines;
    if (m_chart.limits) {
        mainLines << Line{ucl, LimitRed, Qt::DashLine, QStringLiteral("UCL")}
                  << Line{centre, CentreGreen, Qt::SolidLine, QStringLiteral("CL")}
                  << Line{lcl, LimitRed, Qt::DashLine, QStringLiteral("LCL")};
        rangeLines << Line{rUcl, LimitRed, Qt::DashLine, QStringLiteral("UCL")}
                   << Line{rCentre, CentreGreen, Qt::SolidLine, individuals ? QStringLiteral("MR̄") : QStringLiteral("R̄")};
        // The range LCL is added only when some point has an LCL above zero.
        if (std::any_of(rLcl.begin(), rLcl.end(), [](double v) { return v > 0; }))
            rangeLines << Line{rLcl, LimitRed, Qt::DashLine, QStringLiteral("LCL")};
    }
    // spread sizes the spec lines to the point count, with at least one value, so the lines still
    // have a value to draw when there are no points.
    const int spread = std::max(1, count);
    if (m_bounds.upper)
        mainLines << Line{QList<double>(spread, *m_bounds.upper), SpecOrange, Qt::DashDotLine, QStringLiteral("USL")};
    if (m_bounds.lower)
        mainLines << Line{QList<double>(spread, *m_bounds.lower), SpecOrange, Qt::DashDotLine, QStringLiteral("LSL")};

    paintPane(p, mainArea, mainTitle, main, mainLines, count);
    paintPane(p, rangeArea, rangeTitle, range, rangeLines, count);

    // Drawing the frames again with a white brush covers anything paintPane drew inside the plots,
    // such as spec lines, before the note is drawn.
    if (count == 0) {
        // An empty chart with its note, never an error.
        const QRect plot = mainArea.adjusted(LeftMargin, 34, -RightMargin, -30);
        p.setPen(QPen(TouchLook::Edge, 2));
        p.setBrush(Qt::white);
        p.drawRect(plot);
        p.drawRect(rangeArea.adjusted(LeftMargin, 34, -RightMargin, -30));
        p.setPen(TouchLook::Ink);
        p.setFont(TouchLook::nanumGothic(18, true));
        p.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, m_emptyNote);
    }
}

#pragma once

#include "base/quality/ControlChart.h"

#include <QWidget>

// The painted control chart: the X̄ (or individuals) chart over the R (or moving-range) chart,
// with the centre line, the control limits and the tolerance bounds (규격), every point numbered
// along the bottom and the points of a violation drawn large and red. Painted by the terminal
// itself, sized for reading at arm's length on the panel.
class ControlChartView : public QWidget {
    Q_OBJECT
public:
    explicit ControlChartView(QWidget* parent = nullptr);

    void setChart(const ControlChart::Chart& chart, const ControlChart::Bounds& bounds, const QString& emptyNote);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ControlChart::Chart m_chart;
    ControlChart::Bounds m_bounds;
    QString m_emptyNote;
};

#pragma once

#include "base/quality/ControlChart.h"

#include <QString>
#include <QStringList>
#include <QTime>

// The quality screens' settings in conf.ini, section [QUALITY]; none of them is written by the
// program, so a terminal without them runs with the defaults:
//
//   DayShiftStart=08:00        the day shift (주간) runs from here ...
//   NightShiftStart=20:00      ... up to here; the rest of the day is the night shift (야간)
//   ShareCommand1=...          commands run, detached and in order, whenever the inspection
//   ShareCommand2=...          screen opens: they connect the share with the inspection
//   ...                        pictures (up to ShareCommand9; none by default)
//   ProductPictureFolder=...   folder of the product pictures, <product code>.png/.jpg/...
//   ChartBaseline=25           subgroups the control limits are computed from (the newest)
//   ChartSubgroups=50          subgroups a control chart shows (at least the baseline)
//   CapabilityMinimum=20       readings below which capability shows "표본 부족"
//   GateLabels=0               1: box labels and part tickets of a result wait for its
//                              inspections (초물, and 종물 once the job has ended) to pass
struct QualitySettings {
    QTime dayShiftStart = QTime(8, 0);
    QTime nightShiftStart = QTime(20, 0);
    QStringList shareCommands;
    QString pictureFolder;
    ControlChart::Settings chart;
    int chartSubgroups = 50;
    bool gateLabels = false;

    // From the terminal's conf.ini (or the given file).
    static QualitySettings read();
    static QualitySettings read(const QString& file);
};

namespace QualityShare {

// Starts each command detached (split like a command line, no shell); a command that cannot
// be started is written to the error log. The started programs' ids, 0 for a failed one.
QList<qint64> connect(const QStringList& commands, const QString& location);

} // namespace QualityShare

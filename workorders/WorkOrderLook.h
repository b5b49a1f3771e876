#pragma once

#include "base/workorders/WorkOrderLists.h"

#include <QColor>

// The status colours of the work-order lists' rows.
namespace WorkOrderLook {

// Rows of finished ("완료") and running ("진행중") work, by the 완료여부 column.
inline const QColor Finished(255, 128, 128);
inline const QColor Running(0, 192, 0);

// The colour of a row of that status; other rows stay unpainted (an invalid colour).
QColor statusColour(WorkOrderLists::Status status);

// The grid shape both lists share: cells selected one by one, rows 35 pixels high, Arial 12 bold.
inline constexpr int RowHeight = 35;
inline constexpr int FontSize = 12;

} // namespace WorkOrderLook

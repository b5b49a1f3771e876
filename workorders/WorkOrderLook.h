#pragma once

#include <QColor>

class clsSpread;

// The status colours of the work-order lists' rows.
namespace WorkOrderLook {

// Rows of finished ("완료") and running ("진행중") work, by the 완료여부 column.
inline const QColor Finished(255, 128, 128);
inline const QColor Running(0, 192, 0);

// Paints every row by its 완료여부 text; other texts stay unpainted.
void paintRowsByStatus(clsSpread& spread);

} // namespace WorkOrderLook

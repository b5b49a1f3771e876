#include "workorders/WorkOrderLook.h"

#include "ui/clsSpread.h"

namespace WorkOrderLook {

void paintRowsByStatus(clsSpread& spread)
{
    const int columns = spread.model()->columnCount();
    for (int row = 1; row <= spread.MaxRows(); ++row) {
        const QString status = spread.TextWithColID(QStringLiteral("완료여부"), row);
        if (status == QStringLiteral("완료"))
            spread.SetColor(1, columns, row, row, Finished);
        else if (status == QStringLiteral("진행중"))
            spread.SetColor(1, columns, row, row, Running);
    }
}

} // namespace WorkOrderLook

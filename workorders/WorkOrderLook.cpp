#include "workorders/WorkOrderLook.h"

#include "ui/clsSpread.h"

namespace WorkOrderLook {

namespace {

QColor colourOf(const QString& status)
{
    if (status == QStringLiteral("완료"))
        return Finished;
    if (status == QStringLiteral("진행중"))
        return Running;
    return QColor();
}

} // namespace

void paintRowsByStatus(clsSpread& spread)
{
    const int statusCol = spread.ColByID(QStringLiteral("완료여부"));
    if (statusCol <= 0)
        return;
    const int columns = spread.model()->columnCount();
    const int rows = spread.MaxRows();
    // Neighbouring rows of one status are painted together.
    int first = 1;
    QColor colour;
    for (int row = 1; row <= rows + 1; ++row) {
        const QColor next = row <= rows ? colourOf(spread.GetText(statusCol, row)) : QColor();
        if (row > 1 && (row > rows || next != colour)) {
            if (colour.isValid())
                spread.SetColor(1, columns, first, row - 1, colour);
            first = row;
        }
        colour = next;
    }
}

} // namespace WorkOrderLook

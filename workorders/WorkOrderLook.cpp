/*
 * Maps a work-order status to its row colour: finished and running rows get the namespace's
 * colours, while open and unknown fall through to an invalid QColor.
 */
#include "workorders/WorkOrderLook.h"

namespace WorkOrderLook {

QColor statusColour(WorkOrderLists::Status status)
{
    switch (status) {
    case WorkOrderLists::Status::Finished:
        return Finished;
    case WorkOrderLists::Status::Running:
        return Running;
    case WorkOrderLists::Status::Open:
    case WorkOrderLists::Status::Unknown:
        break;
    }
    return QColor();
}

} // namespace WorkOrderLook

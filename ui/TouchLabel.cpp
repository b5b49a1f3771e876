/*
 * A label that emits clicked when a left-button release lands inside it, shown with a
 * pointing-hand cursor.
 */
#include "ui/TouchLabel.h"

#include <QMouseEvent>

TouchLabel::TouchLabel(QWidget* parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TouchLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

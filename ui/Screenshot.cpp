/*
 * Paints a widget into a panel-sized ARGB image, over an optional backdrop screen, and saves it as
 * PNG. A screen is resized to fill the panel. A TouchDialog is drawn where its own placement puts
 * it, and other dialogs are centred. The widget's visibility is restored afterwards.
 */
#include "ui/Screenshot.h"

#include "ui/TouchDialog.h"
#include "ui/TouchLook.h"

#include <QDialog>
#include <QPainter>
#include <QWidget>

namespace Screenshot {

QImage render(QWidget* widget, QWidget* backdrop)
{
    const QSize panel(TouchLook::PanelWidth, TouchLook::PanelHeight);
    QImage image(panel, QImage::Format_ARGB32);
    // This grey shows wherever no backdrop is drawn.
    image.fill(QColor(200, 204, 214));
    QPainter painter(&image);
    if (backdrop) {
        backdrop->resize(panel);
        backdrop->render(&painter);
    }
    const bool wasVisible = widget->isVisible();
    if (!wasVisible)
        widget->show();  // runs the window's load (keypads reset, dialogs size themselves)
    QPoint at;
    if (auto* dialog = qobject_cast<TouchDialog*>(widget)) {
        at = dialog->placement(QRect(QPoint(0, 0), panel));
    } else if (qobject_cast<QDialog*>(widget)) {
        // Example: a 400x300 dialog is drawn at (312, 234).
        at = QPoint((panel.width() - widget->width()) / 2, (panel.height() - widget->height()) / 2);
    } else {
        widget->resize(panel);  // a screen fills the panel
    }
    widget->render(&painter, at);
    painter.end();
    // Hides again only what this call showed.
    if (!wasVisible)
        widget->hide();
    return image;
}

bool save(QWidget* widget, const QString& path, QWidget* backdrop)
{
    return render(widget, backdrop).save(path, "PNG");
}

} // namespace Screenshot

/*
 * Applies the production dialogs' shared look: frame() makes a modal, frameless, always-on-top
 * window with a blue border, button() makes large touch buttons, and centre() moves a dialog to
 * the middle of the main screen.
 */
#include "production/DialogLook.h"

#include "ui/ScreenRegistry.h"
#include "ui/TouchLook.h"

#include <QDialog>
#include <QPushButton>

namespace DialogLook {

void frame(QDialog* dialog, const QString& name)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(name);
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    dialog->setModal(true);
    // The object-name selector keeps the border on the dialog itself and off its child widgets.
    dialog->setStyleSheet(QStringLiteral("QDialog#%1 { background: rgb(250,250,252); border: 4px solid rgb(39,63,197); }")
                              .arg(name));
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QColor& face, int points)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFont(TouchLook::nanumGothic(points, true));
    b->setMinimumHeight(TouchLook::MinTouchTarget + 10);
    b->setMinimumWidth(TouchLook::MinTouchTarget + 10);
    // Not an auto-default, so the Enter key does not press it.
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 2px solid %3; border-radius: 10px; }"
                                    "QPushButton:pressed { background: %3; }")
                         .arg(face.name(), face.lightness() > 160 ? QStringLiteral("#14205a") : QStringLiteral("white"),
                              face.darker(140).name()));
    return b;
}

void centre(QDialog* dialog)
{
    const QRect main = ScreenRegistry::mainScreenGeometry();
    // Uses the dialog's current size, so it should be called once the size is final.
    dialog->move(main.x() + (main.width() - dialog->width()) / 2, main.y() + (main.height() - dialog->height()) / 2);
}

} // namespace DialogLook

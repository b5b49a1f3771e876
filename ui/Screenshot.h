#pragma once

#include <QImage>
#include <QString>

class QWidget;

// Pictures of screens and dialogs for the documentation, rendered offscreen at the panel's
// 1024x768. A screen fills the picture; a dialog or keypad is drawn where it opens, over
// the given backdrop screen or over an empty panel.
namespace Screenshot {

QImage render(QWidget* widget, QWidget* backdrop = nullptr);
bool save(QWidget* widget, const QString& path, QWidget* backdrop = nullptr);

} // namespace Screenshot

#pragma once

#include <QColor>
#include <QString>

class QDialog;
class QPushButton;
class QWidget;

// The look the production dialogs share: a framed touch window over the screen, centred on
// the main screen, with large buttons.
namespace DialogLook {

void frame(QDialog* dialog, const QString& name);
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QColor& face,
                    int points = 20);
void centre(QDialog* dialog);

} // namespace DialogLook

#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;

// A small modal touch dialog: a message label Lb_msg over large picture buttons, always on
// top, placed against the main screen at a fraction of its width and height.
class TouchDialog : public QDialog {
    Q_OBJECT
public:
    QLabel* Lb_msg = nullptr;

    // The message; CR LF and LF both break the line.
    void setMessage(const QString& message);
    // Where the dialog's top-left corner goes for a main screen of that geometry.
    QPoint placement(const QRect& mainScreen) const;

protected:
    TouchDialog(const QString& name, double placementFraction, QWidget* parent);
    // The blue "확인" and the pink "취소" picture buttons.
    QPushButton* addConfirmButton(const QString& name);
    QPushButton* addCancelButton(const QString& name);
    void showEvent(QShowEvent* event) override;

private:
    QHBoxLayout* m_buttons = nullptr;
    double m_fraction;
};

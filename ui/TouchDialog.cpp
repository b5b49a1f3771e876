/*
 * Base of the terminal's small modal dialogs: a frameless, always-on-top window with a wrapped
 * message label over a centred row of picture buttons. Subclasses add their buttons through
 * addConfirmButton and addCancelButton. On each show, CR LF pairs in the message are folded, the
 * dialog shrinks to its contents, and its top-left corner moves to the placement fraction of the
 * main screen.
 */
#include "ui/TouchDialog.h"

#include "ui/ScreenRegistry.h"
#include "ui/TouchLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>


TouchDialog::TouchDialog(const QString& name, double placementFraction, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_fraction(placementFraction)
{
    setObjectName(name);
    setWindowTitle(name);
    setModal(true);
    setStyleSheet(QStringLiteral("TouchDialog { background: %1; border: 4px solid %2; }").arg(TouchLook::Paper.name(), TouchLook::Blue.name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(20);
    Lb_msg = new QLabel(this);
    Lb_msg->setObjectName(QStringLiteral("Lb_msg"));
    Lb_msg->setFont(TouchLook::nanumGothic(20, true));
    Lb_msg->setAlignment(Qt::AlignCenter);
    Lb_msg->setWordWrap(true);
    Lb_msg->setMinimumHeight(110);
    Lb_msg->setStyleSheet(QStringLiteral("color: rgb(20,30,80);"));
    layout->addWidget(Lb_msg, 1);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(30);
    // Two stretches, with each button inserted before the last one, keep the row centred and in
    // insertion order: an empty row has count 2, so the first button goes to index 1 and the next
    // to index 2.
    m_buttons->addStretch();
    m_buttons->addStretch();
    layout->addLayout(m_buttons);
    setMinimumWidth(480);
}

void TouchDialog::setMessage(const QString& message)
{
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Lb_msg->setText(text);
}

QPoint TouchDialog::placement(const QRect& mainScreen) const
{
    // The fraction scales both axes from the screen's origin, truncated: 0.25 on a 1024×768 screen
    // at (0,0) gives (256,192). The dialog's own size does not enter.
    return QPoint(mainScreen.x() + int(mainScreen.width() * m_fraction),
                  mainScreen.y() + int(mainScreen.height() * m_fraction));
}

QPushButton* TouchDialog::addConfirmButton(const QString& name)
{
    QPushButton* b = TouchLook::button(this, name, QStringLiteral("확인"), TouchLook::pictureButton(TouchLook::ConfirmBlue));
    m_buttons->insertWidget(m_buttons->count() - 1, b);
    return b;
}

QPushButton* TouchDialog::addCancelButton(const QString& name)
{
    QPushButton* b = TouchLook::button(this, name, QStringLiteral("취소"), TouchLook::pictureButton(TouchLook::CancelPink));
    m_buttons->insertWidget(m_buttons->count() - 1, b);
    return b;
}

void TouchDialog::showEvent(QShowEvent* event)
{
    // A caller may have written CR LF into the label directly.
    if (Lb_msg->text().contains(QLatin1Char('\r')))
        setMessage(Lb_msg->text());
    adjustSize();
    move(placement(ScreenRegistry::mainScreenGeometry()));
    QDialog::showEvent(event);
}

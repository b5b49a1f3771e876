#include "ui/TouchDialog.h"

#include "ui/ScreenRegistry.h"
#include "ui/TouchLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* pictureButton(QWidget* parent, const QString& name, const QString& word, const QColor& face)
{
    auto* b = new QPushButton(word, parent);
    b->setObjectName(name);
    b->setFont(TouchLook::nanumGothic(24, true));
    b->setMinimumSize(170, TouchLook::MinTouchTarget + 16);
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 3px solid %2;"
                                    " border-radius: 14px; min-width: 170px; min-height: 76px; }"
                                    "QPushButton:pressed { background: %2; }")
                         .arg(face.name(), face.darker(140).name()));
    return b;
}

} // namespace

TouchDialog::TouchDialog(const QString& name, double placementFraction, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_fraction(placementFraction)
{
    setObjectName(name);
    setWindowTitle(name);
    setModal(true);
    setStyleSheet(QStringLiteral("TouchDialog { background: rgb(250,250,252); border: 4px solid rgb(39,63,197); }"));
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
    return QPoint(mainScreen.x() + int(mainScreen.width() * m_fraction),
                  mainScreen.y() + int(mainScreen.height() * m_fraction));
}

QPushButton* TouchDialog::addConfirmButton(const QString& name)
{
    QPushButton* b = pictureButton(this, name, QStringLiteral("확인"), TouchLook::ConfirmBlue);
    m_buttons->insertWidget(m_buttons->count() - 1, b);
    return b;
}

QPushButton* TouchDialog::addCancelButton(const QString& name)
{
    QPushButton* b = pictureButton(this, name, QStringLiteral("취소"), TouchLook::CancelPink);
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

/*
 * A one-row date chooser: previous-day and next-day buttons on either side of a centred day label,
 * plus a today button. Every button goes through setDate, which drops invalid or unchanged dates,
 * rewrites the label and emits dateChanged, so m_date and the label never disagree. The
 * constructor's last call fills the label. Because m_date starts as a null QDate, that first call
 * is not skipped as unchanged when today is valid.
 */
#include "ui/TouchDatePicker.h"

#include "core/Clock.h"
#include "ui/TouchLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

TouchDatePicker::TouchDatePicker(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    TouchLook::ButtonStyle step = TouchLook::commandButton(18);
    step.minWidth = TouchLook::MinTouchTarget + 10;
    step.expanding = false;
    QPushButton* prev = TouchLook::button(this, QStringLiteral("btnPrevDay"), QStringLiteral("◀"), step);
    QPushButton* next = TouchLook::button(this, QStringLiteral("btnNextDay"), QStringLiteral("▶"), step);
    // The prev and next buttons were already styled from step, so raising the width here widens
    // only the today button.
    step.minWidth = 90;
    QPushButton* today = TouchLook::button(this, QStringLiteral("btnToday"), QStringLiteral("오늘"), step);

    m_day = TouchLook::label(this, QStringLiteral("lblDay"), 18);
    m_day->setAlignment(Qt::AlignCenter);
    m_day->setMinimumWidth(200);
    m_day->setMinimumHeight(TouchLook::MinTouchTarget + 10);
    m_day->setStyleSheet(QStringLiteral("QLabel { background: white; color: %1; border: 2px solid %2; border-radius: 8px; }")
                             .arg(TouchLook::Ink.name(), TouchLook::Edge.name()));

    row->addWidget(prev);
    row->addWidget(m_day);
    row->addWidget(next);
    row->addWidget(today);

    // Stepping from a null m_date gives another null date, which setDate ignores.
    connect(prev, &QPushButton::clicked, this, [this] { setDate(m_date.addDays(-1)); });
    connect(next, &QPushButton::clicked, this, [this] { setDate(m_date.addDays(1)); });
    connect(today, &QPushButton::clicked, this, [this] { setDate(Clock::today()); });
    setDate(Clock::today());
}

QString TouchDatePicker::dateText() const
{
    return m_date.toString(QStringLiteral("yyyy-MM-dd"));
}

void TouchDatePicker::setDate(const QDate& date)
{
    if (!date.isValid() || date == m_date)
        return;
    m_date = date;
    // dayOfWeek gives 1 for Monday through 7 for Sunday, the numbering dayName expects; the label
    // then reads as yyyy-MM-dd followed by the short Korean weekday in brackets.
    const QString weekday = QLocale(QLocale::Korean).dayName(date.dayOfWeek(), QLocale::ShortFormat);
    m_day->setText(dateText() + QStringLiteral(" (") + weekday + QLatin1Char(')'));
    emit dateChanged(date);
}

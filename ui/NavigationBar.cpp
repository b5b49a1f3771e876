/*
 * Builds the bar's row: seven navigation buttons, then a two-line clock, and later an unsent-count
 * button that takes the clock's place while outbox entries wait. refreshTargets enables buttons
 * from the current target, the screen's own actions and ScreenRegistry. Clicks go through
 * activate, which runs an action, asks before quitting, or opens the target's registry name. A
 * one-second timer drives refreshClock. refreshUnsent follows whichever Outbox is current and
 * feeds showUnsent. showEvent reruns the enable and unsent checks each time the bar appears.
 */
#include "ui/NavigationBar.h"

#include "core/Clock.h"
#include "db/Outbox.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"
#include "ui/TouchLook.h"
#include "ui/frm_MSG_002.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Seven buttons and the clock side by side within the panel's 1024 pixels.
constexpr int ButtonWidth = 108;
// Seven 108-pixel buttons and the 130-pixel clock come to 886 pixels. Add the 4-pixel margins and
// the six-pixel gaps between the eight widgets and the row needs 936 of 1024.
constexpr int ClockWidth = 130;

// `name` becomes the button's object name; the order of buttonDefs is the left-to-right order of
// the row.
struct ButtonDef {
    NavigationBar::Target target;
    const char* name;
    QString caption;
};

QList<ButtonDef> buttonDefs()
{
    using T = NavigationBar::Target;
    return {
        {T::WorkOrders, "btnJakupJisi", QStringLiteral("작업지시목록")},
        {T::ProductionStatus, "btnDayReport", QStringLiteral("생산작업현황")},
        {T::DefectList, "btnBadList", QStringLiteral("불량내역")},
        {T::DowntimeList, "btnBigadongList", QStringLiteral("비가동내역")},
        {T::ResultsList, "btnJakupList", QStringLiteral("실적내역")},
        {T::LotTrace, "btnLotTrace", QStringLiteral("이력추적")},
        {T::Exit, "btnExit", QStringLiteral("종료")},
    };
}

QString buttonStyle(const QColor& face)
{
    TouchLook::ButtonStyle style = TouchLook::commandButton();
    style.face = face;
    style.minWidth = ButtonWidth;
    // The pressed face equals the normal face, so a touch gives no colour change.
    style.pressed = face;
    return TouchLook::buttonSheet(style);
}

} // namespace

NavigationBar::NavigationBar(Target current, QWidget* parent)
    : QWidget(parent)
    , m_current(current)
{
    setObjectName(QStringLiteral("NavigationBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(6);
    for (const ButtonDef& def : buttonDefs()) {
        auto* b = new QPushButton(def.caption, this);
        b->setObjectName(QString::fromLatin1(def.name));
        b->setFont(TouchLook::nanumGothic(15, true));
        b->setMinimumSize(ButtonWidth, TouchLook::MinTouchTarget + 10);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const bool here = def.target == current;
        b->setStyleSheet(here ? buttonStyle(TouchLook::CurrentScreenButton)
                              : buttonStyle(TouchLook::OtherScreenButton));
        // The target is copied into the lambda so each button reports its own target.
        const Target target = def.target;
        connect(b, &QPushButton::clicked, this, [this, target] { activate(target); });
        m_buttons.insert(def.target, b);
        row->addWidget(b);
    }
    m_clockColumn = new QWidget(this);
    auto* clock = new QVBoxLayout(m_clockColumn);
    clock->setContentsMargins(0, 0, 0, 0);
    lblDate = new QLabel(m_clockColumn);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    lblTime = new QLabel(m_clockColumn);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    for (QLabel* l : {lblDate, lblTime}) {
        l->setFont(TouchLook::nanumGothic(15, true));
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(ClockWidth);
        clock->addWidget(l);
    }
    row->addWidget(m_clockColumn);
    // Kept so unsentButton can append its button after the clock column later.
    m_row = row;
    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("Timer1"));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &NavigationBar::refreshClock);
    m_clock->start();
    // Fills the labels at once instead of after the first tick.
    refreshClock();
    refreshTargets();
    refreshUnsent();
}

QString NavigationBar::screenName(Target target)
{
    switch (target) {
    case Target::WorkOrders: return ScreenNames::WorkOrderSteps;
    case Target::ProductionStatus: return ScreenNames::ProductionResult;
    case Target::DefectList: return ScreenNames::DefectList;
    case Target::DowntimeList: return ScreenNames::DowntimeList;
    case Target::ResultsList: return ScreenNames::ResultsList;
    // Exit has no screen and gets an empty name; refreshTargets enables it on its own.
    case Target::Exit: break;
    case Target::LotTrace: return ScreenNames::LotTrace;
    }
    return QString();
}

void NavigationBar::setAction(Target target, std::function<void()> action)
{
    // Replaces any earlier action for the target. The refresh then enables its button even when
    // the target screen is not registered.
    m_actions.insert(target, std::move(action));
    refreshTargets();
}

void NavigationBar::setCaption(Target target, const QString& caption)
{
    // Every Target has a button from buttonDefs, so the lookup always finds one.
    m_buttons.value(target)->setText(caption);
}

void NavigationBar::refreshTargets()
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        const Target t = it.key();
        // Example: on the defect list with no lot-trace screen registered and no actions, "불량내역"
        // (current) and "종료" are enabled and "이력추적" is disabled.
        const bool available = t == Target::Exit || t == m_current || m_actions.contains(t)
                            || ScreenRegistry::isRegistered(screenName(t));
        it.value()->setEnabled(available);
    }
}

void NavigationBar::refreshClock()
{
    // Reads Clock::now rather than the system clock directly.
    const QDateTime now = Clock::now();
    lblDate->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    lblTime->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

QString NavigationBar::unsentText(int count)
{
    return QStringLiteral("미전송 %1건").arg(count);
}

void NavigationBar::refreshUnsent()
{
    Outbox* outbox = Outbox::current();
    // Re-subscribes only when the current outbox changed, dropping the old connections so counts
    // do not arrive twice. m_outbox is a QPointer, so a deleted outbox reads as null.
    if (outbox != m_outbox) {
        if (m_outbox)
            disconnect(m_outbox, nullptr, this, nullptr);
        m_outbox = outbox;
        // The sender reports from its own thread: the count arrives queued on the panel's.
        if (outbox)
            connect(outbox, &Outbox::waitingChanged, this, &NavigationBar::showUnsent, Qt::QueuedConnection);
    }
    bool anyRefused = false;
    // With no outbox the count is zero.
    const int count = outbox ? outbox->waitingCount(&anyRefused) : 0;
    showUnsent(count, anyRefused);
}

QPushButton* NavigationBar::unsentButton()
{
    // Made when entries first wait: a terminal that never lost its server has no such button.
    if (lblUnsent)
        return lblUnsent;
    lblUnsent = new QPushButton(this);
    lblUnsent->setObjectName(QStringLiteral("lblUnsent"));
    lblUnsent->setFont(TouchLook::nanumGothic(15, true));
    lblUnsent->setMinimumSize(ClockWidth, TouchLook::MinTouchTarget + 10);
    lblUnsent->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(lblUnsent, &QPushButton::clicked, this, [] { ScreenRegistry::open(ScreenNames::Unsent); });
    m_row->addWidget(lblUnsent);
    return lblUnsent;
}

void NavigationBar::showUnsent(int count, bool anyRefused)
{
    const bool waiting = count > 0;
    // Until something waits the button does not exist and the clock stays. Once made, a zero count
    // hides the button and leaves its last style and text.
    if (!waiting && !lblUnsent) {
        m_clockColumn->show();
        return;
    }
    unsentButton();
    if (waiting) {
        TouchLook::ButtonStyle style = TouchLook::commandButton(15);
        // Example: three waiting entries with one refused give a red button with unsentText(3),
        // and the accessible name adds the refusal note.
        style.face = anyRefused ? TouchLook::AlarmRed : TouchLook::NoticeFace;
        style.pressed = style.face;
        style.minWidth = ClockWidth;
        style.expanding = false;
        lblUnsent->setStyleSheet(TouchLook::buttonSheet(style));
        lblUnsent->setText(unsentText(count));
        lblUnsent->setAccessibleName(anyRefused ? unsentText(count) + QStringLiteral(", 전송 거부 있음") : unsentText(count));
    }
    // The count takes the clock's place: the bar has no width for both.
    lblUnsent->setVisible(waiting);
    m_clockColumn->setVisible(!waiting);
}

void NavigationBar::showEvent(QShowEvent* event)
{
    refreshTargets();
    refreshUnsent();
    QWidget::showEvent(event);
}

void NavigationBar::activate(Target target)
{
    // The current screen's own button does nothing, unless the screen gave it an action
    // (the step list's "작업목록" goes back to the overview).
    const auto action = m_actions.value(target);
    // Example: on the step list, "작업지시목록" is the current target. It returns here unless the screen
    // gave that button an action.
    if (target == m_current && !action)
        return;
    // Emitted before any action, and for Exit before the confirmation is answered.
    emit navigated(target);
    if (action) {
        action();
    } else if (target == Target::Exit) {
        // Quits only when the confirmation dialog answers yes.
        if (frm_MSG_002::ask())
            ScreenRegistry::quit();
    } else {
        ScreenRegistry::open(screenName(target));
    }
}

/*
 * Shows a panel of process choice buttons a page at a time. A fixed set of PageSize buttons is
 * created once; showPage relabels and shows or hides them for the current page, and the "더보기"
 * button cycles through the pages. Clicks are mapped to a process through the current page at
 * click time. paint recolours the buttons so that the one whose process code equals m_chosen
 * stands out.
 */
#include "reports/ProcessButtonRow.h"

#include "ui/TouchLook.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

// Eight buttons (seven processes and "더보기") side by side across the panel.
constexpr int ProcessButtonWidth = 118;

TouchLook::ButtonStyle choiceStyle(bool chosen, int minWidth = ProcessButtonWidth)
{
    TouchLook::ButtonStyle style = TouchLook::commandButton(15);
    style.face = chosen ? TouchLook::CurrentScreenButton : TouchLook::OtherScreenButton;
    // The pressed face is set to match the normal face, so pressing a button does not change its
    // colour; only being chosen does.
    style.pressed = style.face;
    style.minWidth = minWidth;
    return style;
}

} // namespace

void paintChoice(QPushButton* button, bool chosen, int minWidth)
{
    button->setStyleSheet(TouchLook::buttonSheet(choiceStyle(chosen, minWidth)));
}

ProcessButtonRow::ProcessButtonRow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ProcessButtonRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (int i = 0; i < PageSize; ++i) {
        QPushButton* b = TouchLook::button(this, QStringLiteral("btnEquipment_%1").arg(i), QStringLiteral("설비명"),
                                           choiceStyle(false));
        connect(b, &QPushButton::clicked, this, [this, i] {
            // The index is computed when the button is clicked, not when the connection is made,
            // so each button stands for a different process on each page. The bounds check keeps a
            // click on an empty slot from emitting anything.
            const int index = m_page * PageSize + i;
            if (index < m_processes.size())
                emit chosen(m_processes.at(index));
        });
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->hide();
        m_buttons << b;
        row->addWidget(b);
    }
    m_more = TouchLook::button(this, QStringLiteral("btnEquipmentMore"), QStringLiteral("더보기"), choiceStyle(false));
    m_more->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_more->hide();
    // Moves to the next page and wraps from the last page back to the first.
    connect(m_more, &QPushButton::clicked, this, [this] { showPage((m_page + 1) % pageCount()); });
    row->addWidget(m_more);
    row->addStretch(1);
}

int ProcessButtonRow::pageCount() const
{
    // Uses ceiling division and never returns fewer than 1 page. With PageSize+1 processes there
    // are 2 pages, and with none there is 1 page of hidden buttons.
    return qMax(1, int((m_processes.size() + PageSize - 1) / PageSize));
}

void ProcessButtonRow::setProcesses(const QList<ProcessChoice>& processes)
{
    m_processes = processes;
    // The current page is kept when it still exists under the new list; otherwise the row returns
    // to page 0.
    showPage(m_page < pageCount() ? m_page : 0);
}

void ProcessButtonRow::setChosen(const QString& code)
{
    m_chosen = code;
    paint();
}

void ProcessButtonRow::showPage(int page)
{
    // Clamping lets callers pass any page number without going out of range.
    m_page = qBound(0, page, pageCount() - 1);
    for (int i = 0; i < PageSize; ++i) {
        const int index = m_page * PageSize + i;
        QPushButton* b = m_buttons.at(i);
        if (index < m_processes.size()) {
            b->setText(m_processes.at(index).name);
            b->setProperty("processCode", m_processes.at(index).code);
            b->show();
        } else {
            b->hide();
        }
    }
    // The "더보기" button only appears when there is a second page to go to.
    m_more->setVisible(pageCount() > 1);
    paint();
}

void ProcessButtonRow::paint()
{
    for (int i = 0; i < PageSize; ++i) {
        const int index = m_page * PageSize + i;
        // An empty m_chosen highlights no button. Only the slot on the current page whose code
        // matches is shown as chosen.
        const bool chosen = !m_chosen.isEmpty() && index < m_processes.size() && m_processes.at(index).code == m_chosen;
        paintChoice(m_buttons.at(i), chosen, ProcessButtonWidth);
    }
}

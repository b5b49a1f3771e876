#include "workorders/WorkOrderLook.h"

#include "app/Clock.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"

#include <QEvent>

#include <algorithm>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace WorkOrderLook {

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFont(TouchLook::nanumGothic(16, true));
    b->setMinimumSize(150, TouchLook::MinTouchTarget + 10);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setStyleSheet(QStringLiteral("QPushButton { background: rgb(250,250,252); color: rgb(20,30,80);"
                                    " border: 2px solid rgb(128,128,255); border-radius: 8px;"
                                    " min-width: 150px; min-height: 70px; }"
                                    "QPushButton:pressed { background: rgb(217,222,253); }"
                                    "QPushButton:disabled { color: rgb(170,170,180); border-color: rgb(210,210,220); }"));
    return b;
}

QLabel* label(QWidget* parent, const QString& name, int pointSize)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFont(TouchLook::nanumGothic(pointSize, true));
    return l;
}

void paintRowsByStatus(clsSpread& spread)
{
    const int columns = spread.model()->columnCount();
    for (int row = 1; row <= spread.MaxRows(); ++row) {
        const QString status = spread.TextWithColID(QStringLiteral("완료여부"), row);
        if (status == QStringLiteral("완료"))
            spread.SetColor(1, columns, row, row, Finished);
        else if (status == QStringLiteral("진행중"))
            spread.SetColor(1, columns, row, row, Running);
    }
}

QString today()
{
    return Clock::now().toString(QStringLiteral("yyyy-MM-dd"));
}

QString nowHHMM()
{
    return Clock::now().toString(QStringLiteral("HH:mm"));
}

QString nowHHMMSS()
{
    return Clock::now().toString(QStringLiteral("HHmmss"));
}

ColumnFitter::ColumnFitter(QTableView* grid)
    : QObject(grid)
    , m_grid(grid)
{
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->viewport()->installEventFilter(this);
}

void ColumnFitter::capture()
{
    m_base.clear();
    for (int c = 0; c < m_grid->horizontalHeader()->count(); ++c)
        m_base << m_grid->columnWidth(c);
    fit();
}

void ColumnFitter::fit()
{
    const int n = m_base.size();
    int total = 0;
    for (int c = 0; c < n; ++c)
        if (!m_grid->isColumnHidden(c))
            total += m_base.at(c);
    // A pixel or two short of the width, so no horizontal scroll bar appears.
    const int available = m_grid->viewport()->width() - 2;
    if (total <= 0 || available <= 0)
        return;
    // Widths in the defined proportions; a column too narrow for its header or its texts
    // takes what it needs from the columns with room to spare.
    QList<int> width(n, 0);
    QList<int> needed(n, 0);
    int deficit = 0;
    int slack = 0;
    for (int c = 0; c < n; ++c) {
        if (m_grid->isColumnHidden(c))
            continue;
        width[c] = m_base.at(c) * available / total;
        needed[c] = std::min(std::max(static_cast<const QAbstractItemView*>(m_grid)->sizeHintForColumn(c), m_grid->horizontalHeader()->sectionSizeHint(c)),
                             available / 3);
        if (needed[c] > width[c])
            deficit += needed[c] - width[c];
        else
            slack += width[c] - needed[c];
    }
    int used = 0;
    int last = -1;
    for (int c = 0; c < n; ++c) {
        if (m_grid->isColumnHidden(c))
            continue;
        int w = width[c];
        if (needed[c] > w)
            w = needed[c];
        else if (slack > 0)
            w -= int(qint64(std::min(deficit, slack)) * (width[c] - needed[c]) / slack);
        m_grid->setColumnWidth(c, w);
        used += w;
        last = c;
    }
    if (last >= 0 && used < available)
        m_grid->setColumnWidth(last, m_grid->columnWidth(last) + available - used);
}

bool ColumnFitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        fit();
    return QObject::eventFilter(watched, event);
}

} // namespace WorkOrderLook

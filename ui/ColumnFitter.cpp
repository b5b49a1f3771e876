#include "ui/ColumnFitter.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

ColumnFitter::ColumnFitter(QTableView* grid)
    : QObject(grid)
    , m_grid(grid)
    , m_viewport(grid->viewport())
{
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->viewport()->installEventFilter(this);
}

void ColumnFitter::capture()
{
    m_base.clear();
    if (!m_grid)
        return;
    for (int c = 0; c < m_grid->horizontalHeader()->count(); ++c)
        m_base << m_grid->columnWidth(c);
    fit();
}

void ColumnFitter::fit()
{
    if (!m_grid)
        return;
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
        needed[c] = std::min(std::max(contentWidth(c), m_grid->horizontalHeader()->sectionSizeHint(c)), available / 3);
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

// What QTableView::sizeHintForColumn gives, without asking the delegate for every row (it
// does so for up to 1,000 rows, which took most of a refresh of a list of a few thousand
// rows): texts are measured in the grid's font, each distinct text once, and the delegate
// sizes the cell with the widest text and the first cell (a column of check boxes or
// pictures is as wide in every row).
size_t ColumnFitter::TextHash::operator()(const QString& text) const noexcept
{
    quint64 h = 14695981039346656037ULL;
    for (const QChar c : text) {
        h ^= c.unicode();
        h *= 1099511628211ULL;
    }
    return size_t(h);
}

int ColumnFitter::advance(const QFontMetrics& metrics, const QString& text)
{
    const auto it = m_advances.find(text);
    if (it != m_advances.end())
        return it->second;
    const int width = metrics.horizontalAdvance(text);
    m_advances.emplace(text, width);
    return width;
}

int ColumnFitter::contentWidth(int column)
{
    const QAbstractItemModel* model = m_grid->model();
    const int rows = model ? model->rowCount(m_grid->rootIndex()) : 0;
    int first = -1;
    int widestRow = -1;
    int widest = -1;
    const QFont font = m_grid->font();
    constexpr size_t MaxKept = 50000;
    if (font != m_advanceFont || m_advances.size() > MaxKept) {
        m_advances.clear();
        m_advanceFont = font;
    }
    const QFontMetrics metrics(font);
    for (int r = 0; r < rows; ++r) {
        if (m_grid->isRowHidden(r))
            continue;
        if (first < 0)
            first = r;
        const int width = advance(metrics, model->index(r, column, m_grid->rootIndex()).data(Qt::DisplayRole).toString());
        if (width > widest) {
            widest = width;
            widestRow = r;
        }
    }
    if (first < 0)
        return -1;
    const auto hint = [&](int r) { return m_grid->sizeHintForIndex(model->index(r, column, m_grid->rootIndex())).width(); };
    return std::max(hint(first), hint(widestRow)) + (m_grid->showGrid() ? 1 : 0);
}

bool ColumnFitter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_viewport)
        fit();
    return QObject::eventFilter(watched, event);
}

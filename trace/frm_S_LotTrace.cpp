/*
 * Shows the lot trace on a touch screen: a barcode row, three page buttons with a summary, and a
 * stack of three trees (latest results, down, up). lsQuery fills the latest-results list. A scan,
 * the keypad or touching a listed result all end in traceCode, which runs LotTrace::trace and
 * rebuilds both trace trees through fillTree and addChildren. Each lot with `more` gets a "더 보기"
 * line whose MoreRole data indexes m_pagesOpen; touching that line calls showMore, which pages the
 * lot through LotTrace::more and grafts the new rows under it. Each new trace clears m_pagesOpen
 * along with the trees, so the stored indices refer only to the trees on screen.
 */
#include "trace/frm_S_LotTrace.h"

#include "ui/Keypads.h"
#include "ui/NavigationBar.h"
#include "ui/TouchLook.h"
#include "ui/frm_MSG_001.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// How many latest records lsQuery asks for and lists.
constexpr int RecentCount = 30;
// Results stand out from the lots by their ink; the traced lot is bold.
const QColor ResultInk(39, 63, 197);

// "2024-03-11 08:20" from the record's date and hhmmss time.
QString when(const QString& date, const QString& time)
{
    // A time of "082015" gives "08:20" after the date; a time shorter than 4 characters shows the
    // date alone.
    if (time.size() >= 4)
        return date + QLatin1Char(' ') + time.left(2) + QLatin1Char(':') + time.mid(2, 2);
    return date;
}

QString withUnit(const QString& quantity, const QString& unit)
{
    // Without a unit, the bare quantity, with no trailing space.
    return unit.isEmpty() ? quantity : quantity + QLatin1Char(' ') + unit;
}

QString joinedPlace(const QString& process, const QString& machine)
{
    // With one side empty the other shows alone, and both empty give "", so no separator dangles.
    if (process.isEmpty() || machine.isEmpty())
        return process + machine;
    return process + QStringLiteral(" · ") + machine;
}

// The columns of both trees: the tree line, part number, name, quantity, process and machine, date.
enum Column { ColItem, ColPart, ColName, ColQty, ColPlace, ColWhen, ColumnCount };

QTreeWidgetItem* itemFor(const TraceNode& n, bool down, bool root)
{
    // Builds one row without attaching it; the caller places it. Result rows are inked in
    // ResultInk on every column. Lot rows show "(위와 같음)" when cut, and a quantity only when the
    // node carries one, as a lot under a result does. root makes every column bold.
    auto* item = new QTreeWidgetItem;
    if (n.kind == TraceNode::Kind::Result) {
        item->setText(ColItem, QStringLiteral("실적 ") + n.resultKey);
        // The part number when the master has one, otherwise the product code; lot rows below use
        // the same rule.
        item->setText(ColPart, n.partNo.isEmpty() ? n.productCode : n.partNo);
        item->setText(ColName, n.productName);
        // Down: what the result made; up: what it took of the lot above.
        item->setText(ColQty, down ? QStringLiteral("양품 ") + n.resultQty
                                   : QStringLiteral("투입 ") + withUnit(n.quantity, n.unit));
        item->setText(ColPlace, joinedPlace(n.processName, n.equipmentName));
        item->setText(ColWhen, when(n.date, n.time));
        for (int c = 0; c < ColumnCount; ++c)
            item->setForeground(c, ResultInk);
    } else {
        item->setText(ColItem, QStringLiteral("LOT ") + n.lotNo + (n.cut ? QStringLiteral("  (위와 같음)") : QString()));
        item->setText(ColPart, n.partNo.isEmpty() ? n.productCode : n.partNo);
        item->setText(ColName, n.productName);
        if (!n.quantity.isEmpty())
            item->setText(ColQty, withUnit(n.quantity, n.unit));
    }
    if (root) {
        QFont bold = TouchLook::nanumGothic(13, true);
        for (int c = 0; c < ColumnCount; ++c)
            item->setFont(c, bold);
    }
    item->setTextAlignment(ColQty, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The role a "더 보기" line keeps the index of its lot in the screen's list of open pages.
constexpr int MoreRole = Qt::UserRole + 1;

} // namespace

QString frm_S_LotTrace::moreText(int more)
{
    // %L1 uses the locale's digit grouping; -1 (count unknown) and any other value of 0 or less
    // give the plain label.
    return more > 0 ? QStringLiteral("더 보기 (%L1건 더)").arg(more) : QStringLiteral("더 보기");
}

void frm_S_LotTrace::addChildren(QTreeWidgetItem* parent, const TraceNode& node, bool down)
{
    // Depth first: each child's whole subtree is added before its next sibling, so rows follow the
    // node order.
    for (const TraceNode& child : node.children) {
        QTreeWidgetItem* item = itemFor(child, down, false);
        parent->addChild(item);
        addChildren(item, child, down);
    }
    if (node.kind == TraceNode::Kind::Lot && node.more != 0) {
        // What the trace did not read or show: a line that reads the next records of this lot.
        auto* item = new QTreeWidgetItem;
        item->setText(ColItem, moreText(node.more));
        item->setForeground(ColItem, ResultInk);
        item->setFont(ColItem, TouchLook::nanumGothic(13, true));
        // The stored lot keeps the fields the next page needs (shownUpTo, more, alsoLots) but no
        // children. Its index is the list size before the append, which is the position it is
        // about to take.
        TraceNode page = node;
        page.children.clear();
        item->setData(ColItem, MoreRole, int(m_pagesOpen.size()));
        m_pagesOpen << std::pair{page, down};
        parent->addChild(item);
    }
}

void frm_S_LotTrace::showMore(QTreeWidgetItem* moreItem)
{
    QTreeWidgetItem* lotItem = moreItem->parent();
    const int index = moreItem->data(ColItem, MoreRole).toInt();
    // A "더 보기" line always sits under its lot, so a missing parent or an index outside m_pagesOpen
    // is ignored.
    if (!lotItem || index < 0 || index >= m_pagesOpen.size())
        return;
    // const auto copies the pair, so when addChildren below appends to m_pagesOpen, lot and down
    // cannot refer to a moved element.
    const auto [lot, down] = m_pagesOpen.at(index);
    const TraceNode next = LotTrace::more(lot, down, LotTrace::databaseFetch());
    // The old line is removed before the new children are appended, so they follow the rows
    // already shown, and a fresh line appears at the end only if next still has more. Its
    // m_pagesOpen entry stays, which keeps the later indices valid.
    delete moreItem;
    addChildren(lotItem, next, down);
    lotItem->setExpanded(true);
    // Walking every child also opens the newly added subtrees, which arrive collapsed.
    for (int i = 0; i < lotItem->childCount(); ++i)
        expandBelow(lotItem->child(i));
}

void frm_S_LotTrace::expandBelow(QTreeWidgetItem* item)
{
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i)
        expandBelow(item->child(i));
}

frm_S_LotTrace::frm_S_LotTrace(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_S_LotTrace"));
    setWindowTitle(QStringLiteral("이력추적"));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 4, 6, 6);
    page->setSpacing(6);
    m_nav = new NavigationBar(NavigationBar::Target::LotTrace, this);
    page->addWidget(m_nav);

    auto* banner = TouchLook::heading(this, QStringLiteral("lblTitle"), QStringLiteral("LOT 이력추적"), 20, 46);
    page->addWidget(banner);

    // The barcode box with its keypad and the search.
    auto* input = new QHBoxLayout;
    input->setSpacing(8);
    auto* caption = new QLabel(QStringLiteral("바코드 입력"), this);
    caption->setFont(TouchLook::nanumGothic(15, true));
    input->addWidget(caption);
    m_barcode = new QLineEdit(this);
    m_barcode->setObjectName(QStringLiteral("txtBar_Code"));
    m_barcode->setFont(TouchLook::nanumGothic(18, true));
    m_barcode->setMinimumHeight(TouchLook::MinTouchTarget);
    m_barcode->setPlaceholderText(QStringLiteral("이동표 바코드, LOT 번호 또는 생산실적번호"));
    // A scanner that ends with Enter traces at once, like the 조회 button.
    connect(m_barcode, &QLineEdit::returnPressed, this, &frm_S_LotTrace::btn_Query_Click);
    input->addWidget(m_barcode, 1);
    auto command = [&](const QString& name, const QString& text, const QColor& face) {
        TouchLook::ButtonStyle style = TouchLook::dialogButton(face, 16);
        style.radius = 8;
        style.border = 0;
        QPushButton* b = TouchLook::button(this, name, text, style);
        b->setMinimumWidth(110);
        return b;
    };
    QPushButton* keypad = command(QStringLiteral("btnKeypad"), QStringLiteral("입력"), TouchLook::ChangeGrey);
    connect(keypad, &QPushButton::clicked, this, &frm_S_LotTrace::btnKeypad_Click);
    input->addWidget(keypad);
    QPushButton* query = command(QStringLiteral("btn_Query"), QStringLiteral("조회"), TouchLook::ConfirmBlue);
    connect(query, &QPushButton::clicked, this, &frm_S_LotTrace::btn_Query_Click);
    input->addWidget(query);
    page->addLayout(input);

    // Which list is shown: the latest results, the trace down, the trace up.
    auto* pages = new QHBoxLayout;
    pages->setSpacing(8);
    // The buttons are checkable only to mark the current page. A click toggles the button, then
    // showPage sets all three again, so exactly one stays checked, even after a click on the one
    // already checked.
    auto pageButton = [&](const QString& name, const QString& text, Page target) {
        TouchLook::ButtonStyle style = TouchLook::commandButton(15);
        style.minWidth = 150;
        QPushButton* b = TouchLook::button(this, name, text, style);
        b->setCheckable(true);
        b->setStyleSheet(b->styleSheet()
                         + QStringLiteral("QPushButton:checked { background: rgb(255,128,0); color: white; }"));
        connect(b, &QPushButton::clicked, this, [this, target] { showPage(target); });
        pages->addWidget(b);
        return b;
    };
    m_btnRecent = pageButton(QStringLiteral("btnRecent"), QStringLiteral("최근 기록"), Page::Recent);
    m_btnDown = pageButton(QStringLiteral("btnDown"), QStringLiteral("▼ 투입 자재 (하위)"), Page::Down);
    m_btnUp = pageButton(QStringLiteral("btnUp"), QStringLiteral("▲ 사용처 (상위)"), Page::Up);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_summary->setFont(TouchLook::nanumGothic(13, true));
    m_summary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_summary->setWordWrap(true);
    pages->addWidget(m_summary, 1);
    page->addLayout(pages);

    // m_pages must exist before makeTree, which adds each tree to it; recent, down, up is the
    // stack order.
    m_pages = new QStackedWidget(this);
    const QStringList treeHeaders = {QStringLiteral("LOT / 실적"), QStringLiteral("품번"), QStringLiteral("품명"),
                                     QStringLiteral("수량"),       QStringLiteral("공정 · 설비"), QStringLiteral("일자")};
    m_recent = makeTree(QStringLiteral("tvRecent"),
                        {QStringLiteral("생산실적번호"), QStringLiteral("품번"), QStringLiteral("품명"),
                         QStringLiteral("LOT NO"), QStringLiteral("공정"), QStringLiteral("일자")},
                        {190, 140, 210, 170, 120});
    m_recent->setRootIsDecorated(false);
    // Column 0 holds the result number, which traceCode takes as a typed code.
    connect(m_recent, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { traceCode(item->text(0)); });
    // Five widths for six columns; the last (date) column stretches.
    const QList<int> treeWidths = {275, 140, 150, 115, 170};
    m_down = makeTree(QStringLiteral("tvDown"), treeHeaders, treeWidths);
    m_up = makeTree(QStringLiteral("tvUp"), treeHeaders, treeWidths);
    for (QTreeWidget* tree : {m_down, m_up})
        connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
            // Only "더 보기" lines carry MoreRole data; touching a lot or result row does nothing.
            if (item->data(ColItem, MoreRole).isValid())
                showMore(item);
        });
    page->addWidget(m_pages, 1);
    // The latest-results page shows before any trace, but its list stays empty until lsQuery fills
    // it.
    showPage(Page::Recent);
}

QTreeWidget* frm_S_LotTrace::makeTree(const QString& name, const QStringList& headers, const QList<int>& widths)
{
    auto* tree = new QTreeWidget(this);
    tree->setObjectName(name);
    tree->setColumnCount(int(headers.size()));
    tree->setHeaderLabels(headers);
    tree->setFont(TouchLook::nanumGothic(13));
    tree->header()->setFont(TouchLook::nanumGothic(13, true));
    tree->setIndentation(20);
    tree->setUniformRowHeights(true);
    tree->setAlternatingRowColors(false);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree->setStyleSheet(QStringLiteral("QTreeView::item { min-height: 40px; border-bottom: 1px solid rgb(192,192,255); }"
                                       "QHeaderView::section { background: rgb(217,222,253); color: rgb(39,63,197);"
                                       " border: 1px solid rgb(128,128,255); padding: 4px; }"
                                       "QScrollBar:vertical { width: 36px; }"));
    // Columns beyond the given widths keep the default width, and the last one then stretches.
    for (int c = 0; c < int(headers.size()) && c < int(widths.size()); ++c)
        tree->setColumnWidth(c, widths.at(c));
    tree->header()->setStretchLastSection(true);
    m_pages->addWidget(tree);
    return tree;
}

void frm_S_LotTrace::showPage(Page page)
{
    m_btnRecent->setChecked(page == Page::Recent);
    m_btnDown->setChecked(page == Page::Down);
    m_btnUp->setChecked(page == Page::Up);
    m_pages->setCurrentWidget(page == Page::Recent ? m_recent : page == Page::Down ? m_down : m_up);
}

void frm_S_LotTrace::lsQuery()
{
    // The list is rebuilt on each call, so repeated calls do not add duplicate rows.
    m_recent->clear();
    for (const TraceRecord& r : LotTrace::recentResults(LotTrace::databaseFetch(), RecentCount)) {
        auto* item = new QTreeWidgetItem(
            QStringList{r.resultKey, r.partNo.isEmpty() ? r.productCode : r.partNo, r.productName, r.outLot,
                        r.processName, when(r.date, r.time)});
        m_recent->addTopLevelItem(item);
    }
    if (m_recent->topLevelItemCount() == 0)
        m_summary->setText(QStringLiteral("기록된 LOT 이력이 없습니다."));
    else
        m_summary->setText(QStringLiteral("최근 실적을 누르면 이력을 추적합니다."));
    showPage(Page::Recent);
    m_barcode->setFocus();
}

void frm_S_LotTrace::btnKeypad_Click()
{
    // When ask returns no value, the box and the trace on screen stay as they were.
    if (const auto typed = frmKey2_EnglishandNum::ask(this)) {
        m_barcode->setText(*typed);
        btn_Query_Click();
    }
}

void frm_S_LotTrace::btn_Query_Click()
{
    traceCode(m_barcode->text());
}

void frm_S_LotTrace::traceCode(const QString& code)
{
    const Trace t = LotTrace::trace(code, LotTrace::databaseFetch());
    // On Empty or Unknown nothing below runs, so the previous trace and its "더 보기" entries stay on
    // screen; Empty keeps the typed box for a new scan, while Unknown clears it.
    if (t.problem == Trace::Problem::Empty) {
        frm_MSG_001::notify(QStringLiteral("바코드를 입력하세요."), this);
        m_barcode->setFocus();
        return;
    }
    if (t.problem == Trace::Problem::Unknown) {
        frm_MSG_001::notify(QStringLiteral("해당 LOT 또는 실적의 이력이 없습니다.\n다시확인하세요."), this);
        m_barcode->clear();
        m_barcode->setFocus();
        return;
    }
    // The old "더 보기" entries are dropped before fillTree makes new ones, so the new indices start
    // at 0.
    m_trace = t;
    m_pagesOpen.clear();
    // The box shows the code as the trace read it, selected so the next scan replaces it.
    m_barcode->setText(t.code);
    m_barcode->selectAll();
    fillTree(m_down, t.down, true);
    fillTree(m_up, t.up, false);
    // The level counts go into the button labels, so downLevels 3 gives "하위 3단계"; the page chosen
    // below is Down unless only the up tree has levels.
    m_btnDown->setText(QStringLiteral("▼ 투입 자재 (하위 %1단계)").arg(t.downLevels));
    m_btnUp->setText(QStringLiteral("▲ 사용처 (상위 %1단계)").arg(t.upLevels));
    m_summary->setText(t.code + QStringLiteral(" · 기록 %1건").arg(t.records));
    // The direction that has something to show; down first.
    showPage(t.downLevels > 0 || t.upLevels == 0 ? Page::Down : Page::Up);
}

void frm_S_LotTrace::fillTree(QTreeWidget* tree, const QList<TraceNode>& roots, bool down)
{
    // Rebuilds the whole tree: roots are bold, and expandAll opens every level at once.
    tree->clear();
    for (const TraceNode& root : roots) {
        QTreeWidgetItem* item = itemFor(root, down, true);
        tree->addTopLevelItem(item);
        addChildren(item, root, down);
    }
    tree->expandAll();
}

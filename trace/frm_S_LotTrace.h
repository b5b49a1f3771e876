#pragma once

#include "trace/LotTrace.h"

#include <QWidget>

#include <utility>

class NavigationBar;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The lot trace: a move-ticket barcode, a finished or material lot or a production result
// number, scanned into txtBar_Code or typed on the keypad, traced both ways through the lot
// genealogy the job ends recorded: down (tvDown: the results that made the lot, the lots they
// took, the results that made those, to any depth) and up (tvUp: every result that used the
// lot and the lot it made, onward). Before anything is traced, and on "최근 기록", it lists
// the latest results that recorded lots (tvRecent); touching one traces it.
class frm_S_LotTrace : public QWidget {
    Q_OBJECT
public:
    explicit frm_S_LotTrace(QWidget* parent = nullptr);

    // The trace shown (empty before the first).
    const Trace& shownTrace() const { return m_trace; }

public slots:
    // Lists the latest results again and shows the list.
    void lsQuery();
    // Traces what the barcode box holds (the scanner's Enter, or "조회").
    void btn_Query_Click();
    // Traces `code` as if it had been scanned.
    void traceCode(const QString& code);
    void btnKeypad_Click();

private:
    enum class Page { Recent, Down, Up };
    void showPage(Page page);
    void fillTree(QTreeWidget* tree, const QList<TraceNode>& roots, bool down);
    // The items of `node`'s children under `parent`, and a "더 보기" line when the lot has more.
    void addChildren(QTreeWidgetItem* parent, const TraceNode& node, bool down);
    // Reads the next records of the lot a "더 보기" line stands for and shows them in its place.
    void showMore(QTreeWidgetItem* moreItem);
    static void expandBelow(QTreeWidgetItem* item);
    static QString moreText(int more);
    // A tree with its headers and the widths of all columns but the last, which takes the rest.
    QTreeWidget* makeTree(const QString& name, const QStringList& headers, const QList<int>& widths);

    NavigationBar* m_nav = nullptr;
    QLineEdit* m_barcode = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_btnRecent = nullptr;
    QPushButton* m_btnDown = nullptr;
    QPushButton* m_btnUp = nullptr;
    QStackedWidget* m_pages = nullptr;
    QTreeWidget* m_recent = nullptr;
    QTreeWidget* m_down = nullptr;
    QTreeWidget* m_up = nullptr;
    Trace m_trace;
    // The lots (without children) whose "더 보기" lines are shown, and their tree (down).
    QList<std::pair<TraceNode, bool>> m_pagesOpen;
};

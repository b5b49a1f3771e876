#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class Outbox;
class QLabel;
class QPushButton;
class QTimer;

// The navigation bar the work-order list, the production result screen and the three
// result lists share: "작업지시목록", "생산작업현황", "불량내역", "비가동내역", "실적내역",
// "이력추적" (the lot trace), "종료" and the clock lblDate / lblTime, refreshed every second. The current screen's
// button is orange and does nothing; another button shows its target over the current
// screen and makes it load. A target that is not built yet is shown disabled.
//
// While entries wait in the terminal's outbox, lblUnsent ("미전송 n건") takes the place of
// the clock: red when the server refused one. Touching it opens the list of those entries.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    enum class Target { WorkOrders, ProductionStatus, DefectList, DowntimeList, ResultsList, LotTrace, Exit };

    explicit NavigationBar(Target current, QWidget* parent = nullptr);

    QPushButton* button(Target target) const { return m_buttons.value(target); }
    QLabel* lblDate = nullptr;
    QLabel* lblTime = nullptr;
    // nullptr until entries first wait.
    QPushButton* lblUnsent = nullptr;

    // The screen a navigation button opens (registry name).
    static QString screenName(Target target);
    // Replaces what a button does (the work-order list's "생산작업현황" opens the selected
    // running step, its first button goes back to the overview).
    void setAction(Target target, std::function<void()> action);
    void setCaption(Target target, const QString& caption);
    // Enables the buttons whose target is registered now.
    void refreshTargets();
    void refreshClock();
    // Reads the count of waiting entries from the current outbox (and follows its changes).
    void refreshUnsent();
    static QString unsentText(int count);

signals:
    void navigated(NavigationBar::Target target);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void activate(Target target);
    void showUnsent(int count, bool anyRefused);
    QPushButton* unsentButton();

    Target m_current;
    QHash<Target, QPushButton*> m_buttons;
    QHash<Target, std::function<void()>> m_actions;
    QTimer* m_clock = nullptr;
    QWidget* m_clockColumn = nullptr;
    class QHBoxLayout* m_row = nullptr;
    QPointer<Outbox> m_outbox;
};

#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;

// One process a list can be narrowed to.
struct ProcessChoice {
    QString code;
    QString name;
    friend bool operator==(const ProcessChoice&, const ProcessChoice&) = default;
};

// The process buttons at the foot of a result list: seven buttons btnEquipment_0 to
// btnEquipment_6, one per process, and, when the day has more processes than seven, an
// eighth button "더보기" (btnEquipmentMore) that shows the next seven, after the last
// page the first again. The chosen process's button is orange, the others almost white.
class ProcessButtonRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int PageSize = 7;

    explicit ProcessButtonRow(QWidget* parent = nullptr);

    // The processes in button order. The page shown stays when it still exists.
    void setProcesses(const QList<ProcessChoice>& processes);
    const QList<ProcessChoice>& processes() const { return m_processes; }
    // Paints the button of `code` orange (none: every button plain).
    void setChosen(const QString& code);

    QPushButton* button(int index) const { return m_buttons.at(index); }
    QPushButton* moreButton() const { return m_more; }
    int page() const { return m_page; }
    int pageCount() const;
    void showPage(int page);

signals:
    void chosen(const ProcessChoice& process);

private:
    void paint();

    QList<QPushButton*> m_buttons;
    QPushButton* m_more = nullptr;
    QList<ProcessChoice> m_processes;
    QString m_chosen;
    int m_page = 0;
};

// The face of a choice button (a process button, a list's btnFind): orange when chosen,
// else almost white.
void paintChoice(QPushButton* button, bool chosen, int minWidth);

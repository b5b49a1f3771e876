#pragma once

#include "ui/SpreadColumns.h"

#include <QDialog>

#include <optional>

class clsSpread;
class QTableView;
class QVBoxLayout;

// The touch list of employees the pickers share: a blue heading, room for the picker's own
// search fields, the list ss (사번, 작업자명) and the buttons cmdSave "선택" and Command14
// "닫기" (close without a choice). Framed, modal, centred on the panel.
class EmployeePicker : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        QString number;  // 사번
        QString name;    // 작업자명
    };

    clsSpread* spread() const { return m_spread; }
    std::optional<Choice> choice() const { return m_choice; }

protected:
    // The picker's size and the list's rows: height and text size of a row, the width of the
    // two shown columns, and whether the columns are fitted to the list's width.
    struct Shape {
        QSize size;
        int rowHeight = 40;
        int fontSize = 16;
        double columnWidth = 18;
        bool fitColumns = false;
    };

    EmployeePicker(const QString& name, const QString& heading, const Shape& shape, QWidget* parent);

    // Where the picker puts its search fields, between the heading and the list.
    QVBoxLayout* fields() const { return m_fields; }
    // Opens `statement` (idx, 사번, 작업자명) into the list.
    void fill(const QString& statement);
    // The employee on the active row; nullopt, after showing `notice`, when no row is chosen.
    std::optional<Choice> activeEmployee(const QString& notice);
    // Answers with `chosen` and closes.
    void choose(const Choice& chosen);

    // "선택": the picker answers (and stores) the active row's employee.
    virtual void cmdSave_Click() = 0;

private:
    QVBoxLayout* m_fields = nullptr;
    QTableView* m_ss = nullptr;
    clsSpread* m_spread = nullptr;
    std::optional<Choice> m_choice;
};

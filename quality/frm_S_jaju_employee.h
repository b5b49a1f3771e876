#pragma once

#include <QDialog>

#include <optional>

class clsSpread;
class QTableView;

// The inspector picker of the inspection screen: every employee by name; "선택" answers with
// the active row's employee, "닫기" with nothing.
class frm_S_jaju_employee : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        QString number;  // 사번
        QString name;    // 작업자명
    };

    explicit frm_S_jaju_employee(QWidget* parent = nullptr);

    static std::optional<Choice> ask(QWidget* parent = nullptr);

    clsSpread* spread() const { return m_spread; }
    std::optional<Choice> choice() const { return m_choice; }

public slots:
    void cmdSave_Click();

private:
    QTableView* m_ss = nullptr;
    clsSpread* m_spread = nullptr;
    std::optional<Choice> m_choice;
};

#pragma once

#include <QDialog>

#include <optional>

class clsSpread;
class QLabel;
class QLineEdit;
class QTableView;

// Chooses the worker responsible for the running production result and stores the choice
// at once. Opened for a production result and its process (shown in the hidden
// lblOp_seq_sub and lblProcess_code); answers with the chosen worker.
class frm_S_employee : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        QString number;  // 사번
        QString name;    // 작업자명
    };

    frm_S_employee(const QString& resultKey, const QString& processCode, QWidget* parent = nullptr);

    // Opens the dialog modally; the chosen worker (stored with the production result, a
    // failed store reported), nullopt when closed without a choice.
    static std::optional<Choice> ask(const QString& resultKey, const QString& processCode, QWidget* parent);

    clsSpread* spread() const { return m_spread; }
    std::optional<Choice> choice() const { return m_choice; }

public slots:
    void cmd_query_Click();
    void cmdSave_Click();

private:
    QString m_resultKey;
    std::optional<Choice> m_choice;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_number = nullptr;
    QTableView* m_ss = nullptr;
    clsSpread* m_spread = nullptr;
    QLabel* m_opSeqSub = nullptr;
    QLabel* m_processCode = nullptr;
};

#pragma once

#include <QDialog>

class clsSpread;
class QLabel;
class QLineEdit;
class QTableView;

// Chooses the worker responsible for the running production result and stores the choice
// at once. Reads lblOp_seq_sub and lblProcess_code of the result screen and writes back its
// lblEmployee_name and lblemployee_no.
class frm_S_employee : public QDialog {
    Q_OBJECT
public:
    explicit frm_S_employee(QWidget* resultScreen, QWidget* parent = nullptr);

    clsSpread* spread() const { return m_spread; }

public slots:
    void cmd_query_Click();
    void cmdSave_Click();

private:
    QString screenText(const QString& name) const;
    void setScreenText(const QString& name, const QString& value);

    QWidget* m_screen;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_number = nullptr;
    QTableView* m_ss = nullptr;
    clsSpread* m_spread = nullptr;
    QLabel* m_opSeqSub = nullptr;
    QLabel* m_processCode = nullptr;
};

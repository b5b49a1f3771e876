#pragma once

#include "ui/EmployeePicker.h"

#include <optional>

class QLineEdit;

// Chooses the worker responsible for the running production result and stores the choice
// at once. Opened for a production result and its process; answers with the chosen worker.
class frm_S_employee : public EmployeePicker {
    Q_OBJECT
public:
    frm_S_employee(const QString& resultKey, const QString& processCode, QWidget* parent = nullptr);

    // Opens the dialog modally; the chosen worker (stored with the production result, a
    // failed store reported), nullopt when closed without a choice.
    static std::optional<Choice> ask(const QString& resultKey, const QString& processCode, QWidget* parent);

public slots:
    void cmd_query_Click();
    void cmdSave_Click() override;

private:
    QString m_resultKey;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_number = nullptr;
};

#pragma once

#include "ui/EmployeePicker.h"

#include <optional>

// The inspector picker of the inspection screen: every employee by name; "선택" answers with
// the active row's employee, "닫기" with nothing.
class frm_S_jaju_employee : public EmployeePicker {
    Q_OBJECT
public:
    explicit frm_S_jaju_employee(QWidget* parent = nullptr);

    static std::optional<Choice> ask(QWidget* parent = nullptr);

public slots:
    void cmdSave_Click() override;
};

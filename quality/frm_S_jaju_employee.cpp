/*
 * Fills a touch-sized employee picker with the inspector list. ask shows it modally and returns
 * whatever choice the dialog holds once it closes. cmdSave_Click sets that choice only when
 * activeEmployee yields an employee.
 */
#include "quality/frm_S_jaju_employee.h"

#include "base/quality/QualitySql.h"
#include "ui/TouchLook.h"

frm_S_jaju_employee::frm_S_jaju_employee(QWidget* parent)
    : EmployeePicker(QStringLiteral("frm_S_jaju_employee"), QStringLiteral("검 사 자"),
                     {.size = QSize(620, 640), .rowHeight = 40, .fontSize = 16, .columnWidth = 18, .fitColumns = true},
                     parent)
{
    fill(QualitySql::inspectorList());
    TouchLook::centre(this);
}

std::optional<frm_S_jaju_employee::Choice> frm_S_jaju_employee::ask(QWidget* parent)
{
    frm_S_jaju_employee dialog(parent);
    dialog.exec();
    return dialog.choice();
}

void frm_S_jaju_employee::cmdSave_Click()
{
    if (const auto chosen = activeEmployee(QStringLiteral("검사자를 선택하십시오.")))
        choose(*chosen);
}

/*
 * Builds the worker-choice dialog on top of EmployeePicker: two search edits and a query button
 * sit above the picker's list, which is filled once when the dialog is made and again at each
 * query. ask runs the dialog modally and returns whatever the picker holds as its choice. Saving
 * takes the list's active employee, stores it with the production result through WorkerChoice,
 * shows any notice that the store returns, and then hands the employee to choose.
 */
#include "production/frm_S_employee.h"

#include "base/production/JobEntries.h"
#include "db/Db.h"
#include "base/production/ProductionSql.h"
#include "ui/TouchLook.h"
#include "ui/frm_MSG_001.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The picker gets its object name, caption and list sizes here; resultKey is kept only for the
// store in cmdSave_Click.
frm_S_employee::frm_S_employee(const QString& resultKey, const QString& processCode, QWidget* parent)
    : EmployeePicker(QStringLiteral("frm_S_employee"), QStringLiteral("작 업 자"),
                     {.size = QSize(720, 640), .rowHeight = 45, .fontSize = 18, .columnWidth = 25}, parent)
    , m_resultKey(resultKey)
{
    auto* filters = new QGridLayout;
    filters->setSpacing(8);
    // Builds one captioned edit in grid row `row`, with the caption in column 0 and the edit in
    // column 1, and returns the edit so that the caller keeps the pointer.
    auto filter = [&](const QString& name, const QString& caption, int row) {
        auto* c = new QLabel(caption, this);
        c->setFont(TouchLook::nanumGothic(16, true));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setAccessibleName(caption);
        edit->setFont(TouchLook::nanumGothic(18));
        edit->setMinimumHeight(TouchLook::MinTouchTarget);
        filters->addWidget(c, row, 0);
        filters->addWidget(edit, row, 1);
        return edit;
    };
    m_name = filter(QStringLiteral("txtemployee_name"), QStringLiteral("작업자명"), 0);
    m_number = filter(QStringLiteral("txtemployee_no"), QStringLiteral("사번"), 1);
    QPushButton* query = TouchLook::button(this, QStringLiteral("cmd_query"), QStringLiteral("조회"), TouchLook::dialogButton(TouchLook::ConfirmBlue));
    query->setMinimumWidth(140);
    // The query button spans both filter rows in column 2.
    filters->addWidget(query, 0, 2, 2, 1);
    fields()->addLayout(filters);
    // The search fields come first under the touch and the keyboard, as they stand above the list.
    setTabOrder(m_name, m_number);
    setTabOrder(m_number, query);
    // The tab chain ends at the picker's list, which is found by its object name "ss".
    setTabOrder(query, findChild<QWidget*>(QStringLiteral("ss")));

    connect(query, &QPushButton::clicked, this, &frm_S_employee::cmd_query_Click);

    // The choice is stored with the production result alone; the process the opener names
    // does not narrow the list.
    Q_UNUSED(processCode);
    // Both edits are still empty here, so the first fill runs employeeSearch with two empty
    // strings.
    cmd_query_Click();
    TouchLook::centre(this);
}

std::optional<frm_S_employee::Choice> frm_S_employee::ask(const QString& resultKey, const QString& processCode,
                                                          QWidget* parent)
{
    frm_S_employee dialog(resultKey, processCode, parent);
    // The exec result code is not consulted; the answer comes from choice() alone.
    dialog.exec();
    return dialog.choice();
}

void frm_S_employee::cmd_query_Click()
{
    // The filters are read afresh at each query, so the list always matches what the edits hold
    // now.
    fill(ProductionSql::employeeSearch(m_name->text(), m_number->text()));
}

void frm_S_employee::cmdSave_Click()
{
    // The text passed in is the notice for when no row is active; nothing is stored in that case.
    const auto chosen = activeEmployee(QStringLiteral("작업자를 선택하십시오."));
    if (!chosen)
        return;
    // The store is keyed by the production result and the chosen worker's number.
    const EntryResult stored =
        WorkerChoice::run(DbConnection(), {m_resultKey, chosen->number}, QStringLiteral("frm_S_employee cmdSave_Click"));
    // An empty notice means there is nothing to tell the worker.
    if (!stored.notice.isEmpty())
        frm_MSG_001::notify(stored.notice, this);
    // The screen shows the choice even when storing it failed: it is stored again at job end.
    choose(*chosen);
}

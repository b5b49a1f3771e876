/*
 * Builds the employee list dialog that the pickers share and answers with the chosen employee. The
 * constructor lays out the heading, an empty layout for a subclass's search fields, the table and
 * two buttons, and binds a clsSpread to the table with a hidden idx column and the two shown ones.
 * A subclass fills the list through fill(). Its cmdSave_Click override reads the active row
 * through activeEmployee() and closes with choose(), which stores the Choice that choice() returns
 * after the dialog has closed.
 */
#include "ui/EmployeePicker.h"

#include "ui/ColumnFitter.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"
#include "ui/frm_MSG_001.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

EmployeePicker::EmployeePicker(const QString& name, const QString& heading, const Shape& shape, QWidget* parent)
    : QDialog(parent)
{
    TouchLook::frameDialog(this, name);
    resize(shape.size);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(20, 16, 20, 20);
    page->setSpacing(10);
    page->addWidget(TouchLook::heading(this, QStringLiteral("Label3"), heading, 24, 56));

    m_fields = new QVBoxLayout;
    m_fields->setSpacing(8);
    page->addLayout(m_fields);

    m_ss = new QTableView(this);
    m_ss->setObjectName(QStringLiteral("ss"));
    m_ss->setAccessibleName(QStringLiteral("직원 목록"));
    page->addWidget(m_ss, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    QPushButton* save = TouchLook::button(this, QStringLiteral("cmdSave"), QStringLiteral("선택"),
                                          TouchLook::dialogButton(TouchLook::ConfirmBlue, 22));
    QPushButton* close = TouchLook::button(this, QStringLiteral("Command14"), QStringLiteral("닫기"),
                                           TouchLook::dialogButton(TouchLook::CancelPink, 22));
    buttons->addWidget(save);
    buttons->addWidget(close);
    page->addLayout(buttons);
    // The lambda defers the virtual call until a click, when the derived picker is fully built, so
    // its override runs.
    connect(save, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    m_spread = new clsSpread(this);
    m_spread->Spr(m_ss);
    const SpreadColumnTable columns = {
        {.id = "idx", .caption = "idx", .width = 0, .maxLength = 10, .hidden = true},
        {.id = "사번", .caption = "사번", .width = shape.columnWidth, .maxLength = 20},
        {.id = "작업자명", .caption = "작업자명", .width = shape.columnWidth, .maxLength = 30},
    };
    m_spread->SetInit(0, int(columns.size()), shape.rowHeight, 0, shape.fontSize, true, true, false,
                      QStringLiteral("1"), true);
    m_spread->SetColumns(columns);
    // The fitter is parented to the table, which owns it; capture() must follow SetColumns so it
    // records the widths just set.
    if (shape.fitColumns)
        (new ColumnFitter(m_ss))->capture();
}

void EmployeePicker::fill(const QString& statement)
{
    m_spread->SetbindRS(statement, objectName());
}

std::optional<EmployeePicker::Choice> EmployeePicker::activeEmployee(const QString& notice)
{
    const int row = m_spread->ActiveRow();
    // Rows count from 1, so row 0 or a row past the last one means nothing is chosen.
    if (row < 1 || row > m_spread->MaxRows()) {
        frm_MSG_001::notify(notice, this);
        return std::nullopt;
    }
    return Choice{m_spread->TextWithColID(QStringLiteral("사번"), row),
                  m_spread->TextWithColID(QStringLiteral("작업자명"), row)};
}

void EmployeePicker::choose(const Choice& chosen)
{
    m_choice = chosen;
    accept();
}

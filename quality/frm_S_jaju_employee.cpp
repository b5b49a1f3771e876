#include "quality/frm_S_jaju_employee.h"

#include "quality/QualitySql.h"
#include "ui/ColumnFitter.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"
#include "ui/frm_MSG_001.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frm_S_jaju_employee::frm_S_jaju_employee(QWidget* parent)
    : QDialog(parent)
{
    TouchLook::frameDialog(this, QStringLiteral("frm_S_jaju_employee"));
    resize(620, 640);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(20, 16, 20, 20);
    page->setSpacing(10);

    auto* heading = TouchLook::heading(this, QStringLiteral("Label3"), QStringLiteral("검 사 자"), 24, 56);
    page->addWidget(heading);

    m_ss = new QTableView(this);
    m_ss->setObjectName(QStringLiteral("ss"));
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
    connect(save, &QPushButton::clicked, this, &frm_S_jaju_employee::cmdSave_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    m_spread = new clsSpread(this);
    m_spread->Spr(m_ss);
    const SpreadColumnTable columns = {
        {.id = "idx", .caption = "idx", .width = 0, .maxLength = 10, .hidden = true},
        {.id = "사번", .caption = "사번", .width = 18, .maxLength = 20},
        {.id = "작업자명", .caption = "작업자명", .width = 18, .maxLength = 30},
    };
    m_spread->SetInit(0, int(columns.size()), 40, 0, 16, true, true, false, QStringLiteral("1"), true);
    m_spread->SetColumns(columns);
    (new ColumnFitter(m_ss))->capture();
    m_spread->SetbindRS(QualitySql::inspectorList(), QStringLiteral("frm_S_jaju_employee"));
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
    const int row = m_spread->ActiveRow();
    if (row < 1 || row > m_spread->MaxRows()) {
        frm_MSG_001::notify(QStringLiteral("검사자를 선택하십시오."), this);
        return;
    }
    m_choice = Choice{m_spread->TextWithColID(QStringLiteral("사번"), row),
                      m_spread->TextWithColID(QStringLiteral("작업자명"), row)};
    accept();
}

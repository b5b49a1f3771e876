#include "production/frm_S_employee.h"

#include "base/production/JobEntries.h"
#include "db/Db.h"
#include "base/production/ProductionSql.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"
#include "ui/frm_MSG_001.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frm_S_employee::frm_S_employee(const QString& resultKey, const QString& processCode, QWidget* parent)
    : QDialog(parent)
    , m_resultKey(resultKey)
{
    TouchLook::frameDialog(this, QStringLiteral("frm_S_employee"));
    resize(720, 640);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(20, 16, 20, 20);
    page->setSpacing(10);

    auto* heading = TouchLook::heading(this, QStringLiteral("Label3"), QStringLiteral("작 업 자"), 24, 56);
    page->addWidget(heading);

    auto* filters = new QGridLayout;
    filters->setSpacing(8);
    auto filter = [&](const QString& name, const QString& caption, int row) {
        auto* c = new QLabel(caption, this);
        c->setFont(TouchLook::nanumGothic(16, true));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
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
    filters->addWidget(query, 0, 2, 2, 1);
    page->addLayout(filters);

    m_ss = new QTableView(this);
    m_ss->setObjectName(QStringLiteral("ss"));
    page->addWidget(m_ss, 1);

    m_opSeqSub = new QLabel(this);
    m_opSeqSub->setObjectName(QStringLiteral("lblOp_seq_sub"));
    m_processCode = new QLabel(this);
    m_processCode->setObjectName(QStringLiteral("lblProcess_code"));
    m_opSeqSub->hide();
    m_processCode->hide();

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    QPushButton* save = TouchLook::button(this, QStringLiteral("cmdSave"), QStringLiteral("선택"), TouchLook::dialogButton(TouchLook::ConfirmBlue, 22));
    QPushButton* close = TouchLook::button(this, QStringLiteral("Command14"), QStringLiteral("닫기"), TouchLook::dialogButton(TouchLook::CancelPink, 22));
    buttons->addWidget(save);
    buttons->addWidget(close);
    page->addLayout(buttons);

    connect(query, &QPushButton::clicked, this, &frm_S_employee::cmd_query_Click);
    connect(save, &QPushButton::clicked, this, &frm_S_employee::cmdSave_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Loading: the list, the job's keys, the first search.
    m_spread = new clsSpread(this);
    m_spread->Spr(m_ss);
    const SpreadColumnTable columns = {
        {.id = "idx", .caption = "idx", .width = 0, .maxLength = 10, .hidden = true},
        {.id = "사번", .caption = "사번", .width = 25, .maxLength = 20},
        {.id = "작업자명", .caption = "작업자명", .width = 25, .maxLength = 30},
    };
    m_spread->SetInit(0, int(columns.size()), 45, 0, 18, true, true, false, QStringLiteral("1"), true);
    m_spread->SetColumns(columns);
    m_processCode->setText(processCode);
    m_opSeqSub->setText(resultKey);
    cmd_query_Click();
    TouchLook::centre(this);
}

std::optional<frm_S_employee::Choice> frm_S_employee::ask(const QString& resultKey, const QString& processCode,
                                                          QWidget* parent)
{
    frm_S_employee dialog(resultKey, processCode, parent);
    dialog.exec();
    return dialog.choice();
}

void frm_S_employee::cmd_query_Click()
{
    m_spread->SetbindRS(ProductionSql::employeeSearch(m_name->text(), m_number->text()), QStringLiteral("frm_S_employee"));
}

void frm_S_employee::cmdSave_Click()
{
    const int row = m_spread->ActiveRow();
    if (row < 1 || row > m_spread->MaxRows()) {
        frm_MSG_001::notify(QStringLiteral("작업자를 선택하십시오."), this);
        return;
    }
    Choice chosen{m_spread->TextWithColID(QStringLiteral("사번"), row),
                  m_spread->TextWithColID(QStringLiteral("작업자명"), row)};
    const EntryResult stored =
        WorkerChoice::run(DbConnection(), {m_resultKey, chosen.number}, QStringLiteral("frm_S_employee cmdSave_Click"));
    if (!stored.stored())
        frm_MSG_001::notify(stored.notice, this);
    // The screen shows the choice even when storing it failed: it is stored again at job end.
    m_choice = chosen;
    accept();
}

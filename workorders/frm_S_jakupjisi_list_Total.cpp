#include "workorders/frm_S_jakupjisi_list_Total.h"

#include "core/Clock.h"
#include "db/Db.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"
#include "workorders/WorkOrderLook.h"
#include "workorders/WorkOrderSql.h"
#include "ui/frm_MSG_002.h"
#include "workorders/frm_S_jakupjisi_list.h"
#include "ui/TouchLook.h"
#include "ui/ColumnFitter.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

frm_S_jakupjisi_list_Total::frm_S_jakupjisi_list_Total(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_S_jakupjisi_list_Total"));
    setWindowTitle(QStringLiteral("작업지시목록"));
    setStyleSheet(QStringLiteral("frm_S_jakupjisi_list_Total { background: rgb(236,239,252); }"));
    setAttribute(Qt::WA_StyledBackground);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout;
    lblWC_name = TouchLook::label(this, QStringLiteral("lblWC_name"), 22);
    lblWC_name->setText(QStringLiteral("작업지시목록"));
    header->addWidget(lblWC_name, 1);
    auto* clock = new QVBoxLayout;
    lblDate = TouchLook::label(this, QStringLiteral("lblDate"), 15);
    lblTime = TouchLook::label(this, QStringLiteral("lblTime"), 15);
    for (QLabel* l : {lblDate, lblTime}) {
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(140);
        clock->addWidget(l);
    }
    header->addLayout(clock);
    layout->addLayout(header);

    ss = new QTableView(this);
    ss->setObjectName(QStringLiteral("ss"));
    layout->addWidget(ss, 1);

    auto* buttons = new QHBoxLayout;
    btnFind = TouchLook::button(this, QStringLiteral("btnFind"), QStringLiteral("작업 전체조회"), TouchLook::commandButton());
    btnStart = TouchLook::button(this, QStringLiteral("btnStart"), QStringLiteral("지시 세부현황"), TouchLook::commandButton());
    btnExit = TouchLook::button(this, QStringLiteral("btnExit"), QStringLiteral("종료"), TouchLook::commandButton());
    buttons->addWidget(btnFind);
    buttons->addWidget(btnStart);
    buttons->addStretch(1);
    buttons->addWidget(btnExit);
    layout->addLayout(buttons);

    connect(btnFind, &QPushButton::clicked, this, &frm_S_jakupjisi_list_Total::btnFind_Click);
    connect(btnStart, &QPushButton::clicked, this, &frm_S_jakupjisi_list_Total::btnStart_Click);
    connect(btnExit, &QPushButton::clicked, this, &frm_S_jakupjisi_list_Total::btnExit_Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frm_S_jakupjisi_list_Total::Timer1_Timer);
    Timer1->start();
    Timer1_Timer();

    move(0, 0);
    m_spread.Spr(ss);
    defineGrid();
    m_fitter = new ColumnFitter(ss);
    m_fitter->capture();
}

void frm_S_jakupjisi_list_Total::defineGrid()
{
    // Texts of up to 60 characters.
    const auto Centre = SpreadHAlign::Center;
    const SpreadColumnTable columns = {
        {.id = "수주번호", .caption = "수주번호", .width = 13, .halign = Centre, .maxLength = 60},
        {.id = "No", .caption = "No", .width = 13, .halign = Centre, .maxLength = 60},
        {.id = "지시일자", .caption = "지시일자", .width = 10, .maxLength = 60, .hidden = true},
        {.id = "작업번호", .caption = "작업번호", .width = 13, .halign = Centre, .maxLength = 60, .hidden = true},
        {.id = "품번코드", .caption = "품번코드", .width = 6, .maxLength = 60, .hidden = true},
        {.id = "구분", .caption = "구분", .width = 8, .halign = Centre, .maxLength = 60},
        {.id = "품번", .caption = "품번", .width = 32, .maxLength = 60},
        {.id = "품명", .caption = "품명", .width = 34, .maxLength = 60},
        {.id = "규격", .caption = "규격", .width = 14, .maxLength = 60, .hidden = true},
        {.id = "단위", .caption = "단위", .width = 6, .halign = Centre, .maxLength = 60},
        {.id = "작업순서", .caption = "작업순서", .width = 10, .maxLength = 60},
        {.id = "공정", .caption = "작업공정", .width = 12, .maxLength = 60},
        {.id = "완료여부", .caption = "완료\n여부", .width = 7, .halign = Centre, .maxLength = 60},
    };
    m_spread.SetInit(0, int(columns.size()), 35, 0, 12, true, true, false, QStringLiteral("1"), true);
    m_spread.SetColumns(columns);
}

void frm_S_jakupjisi_list_Total::lsQuery()
{
    m_spread.SetbindRS(WorkOrderSql::overviewList(Clock::todayText()), objectName());
    lblWC_name->setText(btnFind->text());
    WorkOrderLook::paintRowsByStatus(m_spread);
    m_fitter->fit();
}

void frm_S_jakupjisi_list_Total::btnFind_Click()
{
    lsQuery();
}

void frm_S_jakupjisi_list_Total::btnStart_Click()
{
    auto* steps = qobject_cast<frm_S_jakupjisi_list*>(ScreenRegistry::show(ScreenNames::WorkOrderSteps));
    if (!steps)
        return;
    steps->lvSeq = m_spread.TextWithColID(QStringLiteral("작업번호"), m_spread.ActiveRow());
    steps->lsQuery();
}

void frm_S_jakupjisi_list_Total::btnExit_Click()
{
    if (frm_MSG_002::ask(this))
        ScreenRegistry::quit();
}

void frm_S_jakupjisi_list_Total::Timer1_Timer()
{
    const QDateTime now = Clock::now();
    lblDate->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    lblTime->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

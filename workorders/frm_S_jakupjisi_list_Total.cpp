#include "workorders/frm_S_jakupjisi_list_Total.h"

#include "core/Clock.h"
#include "db/Db.h"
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
    m_spread.SetInit(0, 13, 35, 0, 12, true, true, false, QStringLiteral("1"), true);
    struct Col {
        const char16_t* head;
        const char16_t* id;
        double width;
        int halign;  // 0 left, 2 centre
        bool hidden;
    };
    static const Col cols[] = {
        {u"수주번호", u"수주번호", 13, 2, false}, {u"No", u"No", 13, 2, false},
        {u"지시일자", u"지시일자", 10, 0, true},  {u"작업번호", u"작업번호", 13, 2, true},
        {u"품번코드", u"품번코드", 6, 0, true},   {u"구분", u"구분", 8, 2, false},
        {u"품번", u"품번", 32, 0, false},         {u"품명", u"품명", 34, 0, false},
        {u"규격", u"규격", 14, 0, true},          {u"단위", u"단위", 6, 2, false},
        {u"작업순서", u"작업순서", 10, 0, false}, {u"작업공정", u"공정", 12, 0, false},
        {u"완료\n여부", u"완료여부", 7, 2, false},
    };
    int n = 0;
    for (const Col& c : cols)
        m_spread.SetColType(++n, QString::fromUtf16(c.head), QString::fromUtf16(c.id), c.width, QString(), 1, 60, 0,
                            false, c.halign, 2, c.hidden, true, false, false, Qt::white, QStringLiteral("-1000"));
}

void frm_S_jakupjisi_list_Total::lsQuery()
{
    SqlBuffer = WorkOrderSql::overviewList(Clock::todayText());
    m_spread.SetbindRS(SqlBuffer, objectName());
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
    auto* steps = qobject_cast<frm_S_jakupjisi_list*>(ScreenRegistry::show(QStringLiteral("frm_S_jakupjisi_list")));
    if (!steps)
        return;
    steps->lvSeq = m_spread.TextWithColID(QStringLiteral("작업번호"), m_spread.ActiveRow());
    steps->lsQuery();
}

void frm_S_jakupjisi_list_Total::btnExit_Click()
{
    if (frm_MSG_002::confirmQuit(this))
        ScreenRegistry::quit();
}

void frm_S_jakupjisi_list_Total::Timer1_Timer()
{
    const QDateTime now = Clock::now();
    lblDate->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    lblTime->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

/*
 * Shows today's overview of work orders and opens the step list of one of them. The constructor
 * styles the screen and starts a one-second clock for the date and time labels. It then declares
 * the columns, colours rows by status and records column widths. lsQuery fills the rows from a
 * query filtered only by today's date. Start passes the chosen order's key into the step screen
 * before that screen queries, and Exit quits after a confirmation.
 */
#include "workorders/frm_S_jakupjisi_list_Total.h"
#include "ui_frm_S_jakupjisi_list_Total.h"

#include "core/Clock.h"
#include "db/GridFill.h"
#include "ui/ColumnFitter.h"
#include "ui/RowGrid.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"
#include "ui/TouchLook.h"
#include "ui/frm_MSG_002.h"
#include "workorders/WorkOrderLook.h"
#include "workorders/frm_S_jakupjisi_list.h"

#include <QTimer>

using WorkOrderSql::OverviewColumn;

frm_S_jakupjisi_list_Total::frm_S_jakupjisi_list_Total(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::frm_S_jakupjisi_list_Total>())
    , m_rows(new WorkOrderLists::OverviewModel(this))
{
    m_ui->setupUi(this);
    setStyleSheet(TouchLook::screenSheet(objectName()));
    setAttribute(Qt::WA_StyledBackground);
    TouchLook::styleLabel(m_ui->lblWC_name, 22);
    TouchLook::styleLabel(m_ui->lblDate, 15);
    TouchLook::styleLabel(m_ui->lblTime, 15);
    for (QPushButton* b : {m_ui->btnFind, m_ui->btnStart, m_ui->btnExit})
        TouchLook::styleButton(b, TouchLook::commandButton());

    connect(m_ui->btnFind, &QPushButton::clicked, this, &frm_S_jakupjisi_list_Total::btnFind_Click);
    connect(m_ui->btnStart, &QPushButton::clicked, this, &frm_S_jakupjisi_list_Total::btnStart_Click);
    connect(m_ui->btnExit, &QPushButton::clicked, this, &frm_S_jakupjisi_list_Total::btnExit_Click);

    // The timer runs every 1000 ms. The direct call on the next lines fills the labels at once
    // rather than leaving them empty for the first second.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frm_S_jakupjisi_list_Total::Timer1_Timer);
    Timer1->start();
    Timer1_Timer();

    move(0, 0);
    // Texts of up to 60 characters.
    const auto Centre = SpreadHAlign::Center;
    using C = OverviewColumn;
    RowGrid::show<WorkOrderLists::OverviewRow, OverviewColumn>(
        m_ui->ss, m_rows, {.rowHeight = WorkOrderLook::RowHeight, .fontSize = WorkOrderLook::FontSize},
        {
            {.column = C::OrderNo, .caption = "수주번호", .width = 13, .halign = Centre},
            {.column = C::OrderLine, .caption = "No", .width = 13, .halign = Centre},
            {.column = C::JisiDate, .caption = "지시일자", .width = 10, .hidden = true},
            {.column = C::WorkOrderKey, .caption = "작업번호", .width = 13, .halign = Centre, .hidden = true},
            {.column = C::ProductCode, .caption = "품번코드", .width = 6, .hidden = true},
            {.column = C::Kind, .caption = "구분", .width = 8, .halign = Centre},
            {.column = C::PartNo, .caption = "품번", .width = 32},
            {.column = C::ProductName, .caption = "품명", .width = 34},
            {.column = C::Standard, .caption = "규격", .width = 14, .hidden = true},
            {.column = C::Unit, .caption = "단위", .width = 6, .halign = Centre},
            {.column = C::StepOrder, .caption = "작업순서", .width = 10},
            {.column = C::ProcessName, .caption = "작업공정", .width = 12},
            {.column = C::Status, .caption = "완료\n여부", .width = 7, .halign = Centre},
        });
    // Each row is coloured by its status through the same WorkOrderLook rule as the step list.
    m_rows->setRowColour([](const WorkOrderLists::OverviewRow& r) { return WorkOrderLook::statusColour(r.status); });
    m_fitter = new ColumnFitter(m_ui->ss);
    m_fitter->capture();
}

frm_S_jakupjisi_list_Total::~frm_S_jakupjisi_list_Total() = default;

void frm_S_jakupjisi_list_Total::lsQuery()
{
    // The callback replaces all rows and returns their count as a long.
    DbFillGrid(WorkOrderSql::overviewList(Clock::todayText()), objectName(), [this](QList<QVariantList>&& records) {
        m_rows->setRows(WorkOrderLists::overviewRows(records));
        return long(m_rows->rowCount());
    });
    m_ui->lblWC_name->setText(m_ui->btnFind->text());
    m_fitter->fit();
}

void frm_S_jakupjisi_list_Total::btnFind_Click()
{
    lsQuery();
}

void frm_S_jakupjisi_list_Total::btnStart_Click()
{
    // The step screen is shown first; if it is not a frm_S_jakupjisi_list, the click does nothing.
    auto* steps = qobject_cast<frm_S_jakupjisi_list*>(ScreenRegistry::show(ScreenNames::WorkOrderSteps));
    if (!steps)
        return;
    const WorkOrderLists::OverviewRow* chosen = RowGrid::chosenRow(m_ui->ss, *m_rows);
    // lvSeq must be set before lsQuery, because the step query filters by it. With no row chosen
    // it is an empty string.
    steps->lvSeq = chosen ? chosen->workOrderKey : QString();
    steps->lsQuery();
}

void frm_S_jakupjisi_list_Total::btnExit_Click()
{
    // The program quits only when the confirmation returns true.
    if (frm_MSG_002::ask(this))
        ScreenRegistry::quit();
}

void frm_S_jakupjisi_list_Total::Timer1_Timer()
{
    const QDateTime now = Clock::now();
    // The date is written as year-month-day and the time on a 24-hour clock to the second.
    m_ui->lblDate->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    m_ui->lblTime->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

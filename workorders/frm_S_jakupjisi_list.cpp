/*
 * Lists the steps of one work order and lets the worker start, cancel, or follow them. The
 * constructor styles the screen, binds the buttons and the shared navigation bar, declares the
 * columns, colours rows by status and records column widths. lsQuery reloads the rows from a step
 * query filtered by today's date and lvSeq, so lvSeq must be set before it runs, as the overview
 * screen does. The start, cancel and result-screen actions each read the chosen row and check its
 * status first. After starting or cancelling, they refresh the list when it may be out of date.
 */
#include "workorders/frm_S_jakupjisi_list.h"
#include "ui_frm_S_jakupjisi_list.h"

#include "base/workorders/JobStart.h"
#include "core/Clock.h"
#include "core/Reporter.h"
#include "core/Session.h"
#include "db/Db.h"
#include "db/GridFill.h"
#include "ui/ColumnFitter.h"
#include "ui/NavigationBar.h"
#include "ui/RowGrid.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"
#include "ui/TouchLook.h"
#include "ui/frm_MSG_001.h"
#include "workorders/WorkOrderLook.h"
#include "workorders/frm_S_Jakup.h"

using WorkOrderLists::Status;
using WorkOrderLists::StepRow;
using WorkOrderSql::StepColumn;

frm_S_jakupjisi_list::frm_S_jakupjisi_list(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::frm_S_jakupjisi_list>())
    , m_rows(new WorkOrderLists::StepModel(this))
{
    m_ui->setupUi(this);
    setStyleSheet(TouchLook::screenSheet(objectName()));
    // Without this attribute a plain QWidget does not paint the background that its style sheet
    // sets.
    setAttribute(Qt::WA_StyledBackground);
    TouchLook::styleLabel(m_ui->lblWC_name, 20);
    for (QPushButton* b : {m_ui->btnFind, m_ui->btnJakup, m_ui->btnCancel, m_ui->btnStart})
        TouchLook::styleButton(b, TouchLook::commandButton());
    // Appends to the sheet that styleButton already set, so the earlier rules stay and this later
    // rule overrides only the background and text colour.
    m_ui->btnStart->setStyleSheet(m_ui->btnStart->styleSheet()
                                  + QStringLiteral("QPushButton { background: %1; color: white; }")
                                        .arg(TouchLook::colourText(TouchLook::ConfirmBlue)));

    // The shared bar: its first button returns to the overview here ("작업목록"), and
    // "생산작업현황" opens the selected running step.
    m_navigation = new NavigationBar(NavigationBar::Target::WorkOrders, this);
    // Renames the first bar button on this screen; its click goes to btnJakupJisi_Click, which
    // opens the overview.
    m_navigation->setCaption(NavigationBar::Target::WorkOrders, QStringLiteral("작업목록"));
    m_navigation->setAction(NavigationBar::Target::ProductionStatus, [this] { btnDayReport_Click(); });
    m_navigation->setAction(NavigationBar::Target::WorkOrders, [this] { btnJakupJisi_Click(); });
    m_ui->layout->addWidget(m_navigation);

    connect(m_ui->btnFind, &QPushButton::clicked, this, &frm_S_jakupjisi_list::btnFind_Click);
    connect(m_ui->btnJakup, &QPushButton::clicked, this, &frm_S_jakupjisi_list::btnJakup_Click);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &frm_S_jakupjisi_list::btnCancel_Click);
    connect(m_ui->btnStart, &QPushButton::clicked, this, &frm_S_jakupjisi_list::btnStart_Click);

    move(0, 0);
    // Texts of up to 60 characters; the counts are numbers with thousands separators.
    const auto Right = SpreadHAlign::Right;
    const auto Centre = SpreadHAlign::Center;
    using C = StepColumn;
    // One entry per StepColumn, with widths in the grid's own units. Hidden entries keep the keys,
    // codes and flags out of sight, while the visible ones show order, process, product,
    // quantities, worker and status.
    RowGrid::show<StepRow, StepColumn>(
        m_ui->ss, m_rows, {.rowHeight = WorkOrderLook::RowHeight, .fontSize = WorkOrderLook::FontSize},
        {
            {.column = C::JisiDate, .caption = "지시일자", .width = 10, .hidden = true},
            {.column = C::StepKey, .caption = "작업번호", .width = 13, .halign = Centre, .hidden = true},
            {.column = C::StepOrder, .caption = "작업순서", .width = 12},
            {.column = C::ProcessCode, .caption = "공정코드", .width = 6, .hidden = true},
            {.column = C::ProcessName, .caption = "공정명", .width = 14, .halign = Centre},
            {.column = C::ProductCode, .caption = "제품코드", .width = 6, .hidden = true},
            {.column = C::Kind, .caption = "구분", .width = 8, .halign = Centre},
            {.column = C::PartNo, .caption = "품번", .width = 32},
            {.column = C::ProductName, .caption = "품명", .width = 34},
            {.column = C::Standard, .caption = "규격", .width = 14, .hidden = true},
            {.column = C::Unit, .caption = "단위", .width = 6, .halign = Centre},
            {.column = C::OrderQty, .caption = "지시\n수량", .width = 7, .halign = Right},
            {.column = C::GoodQty, .caption = "양품\n수량", .width = 7, .halign = Right},
            {.column = C::Workers, .caption = "작업인원", .width = 5, .halign = Centre},
            {.column = C::EmployeeNo, .caption = "작업자코드", .width = 10, .hidden = true},
            {.column = C::Employee, .caption = "작업자", .width = 10},
            {.column = C::OrderNo, .caption = "수주번호", .width = 13, .halign = Centre, .hidden = true},
            {.column = C::OrderLine, .caption = "No", .width = 13, .halign = Centre, .hidden = true},
            {.column = C::WorkOrderKey, .caption = "전체작업지시번호", .width = 13, .halign = Centre, .hidden = true},
            {.column = C::LastNo, .caption = "LastNo", .width = 13, .halign = Centre, .hidden = true},
            {.column = C::FinishedFlag, .caption = "완제품유무", .width = 10, .halign = Centre, .hidden = true},
            {.column = C::Status, .caption = "완료\n여부", .width = 7, .halign = Centre},
        });
    // Each row's colour comes from its status through WorkOrderLook, the same rule the overview
    // screen uses.
    m_rows->setRowColour([](const StepRow& r) { return WorkOrderLook::statusColour(r.status); });
    connect(m_ui->ss, &QAbstractItemView::clicked, this, &frm_S_jakupjisi_list::rowTouched);
    // The widths are captured only after the columns exist; each lsQuery then calls fit() against
    // them.
    m_fitter = new ColumnFitter(m_ui->ss);
    m_fitter->capture();
}

frm_S_jakupjisi_list::~frm_S_jakupjisi_list() = default;

StepRow frm_S_jakupjisi_list::chosenStep() const
{
    // Null when no line is chosen, in which case a default-constructed StepRow is returned instead
    // of a copy.
    const StepRow* chosen = RowGrid::chosenRow(m_ui->ss, *m_rows);
    return chosen ? *chosen : StepRow();
}

void frm_S_jakupjisi_list::lsQuery()
{
    // The callback replaces every row with the new records and returns the row count to DbFillGrid
    // as a long.
    DbFillGrid(WorkOrderSql::stepList(Clock::todayText(), lvSeq), objectName(), [this](QList<QVariantList>&& records) {
        m_rows->setRows(WorkOrderLists::stepRows(records));
        return long(m_rows->rowCount());
    });
    // Resets the label to the Find button's caption, replacing any process name shown by
    // rowTouched.
    m_ui->lblWC_name->setText(m_ui->btnFind->text());
    m_fitter->fit();
}

void frm_S_jakupjisi_list::btnFind_Click()
{
    lsQuery();
}

void frm_S_jakupjisi_list::rowTouched(const QModelIndex& index)
{
    const StepRow* row = m_rows->row(index.row());
    // A null row, for an index the model does not hold, leaves only the prefix on the label.
    m_ui->lblWC_name->setText(QStringLiteral("공정명 : ") + (row ? row->processName : QString()));
}

void frm_S_jakupjisi_list::btnStart_Click()
{
    const StepRow* chosen = RowGrid::chosenRow(m_ui->ss, *m_rows);
    if (!chosen) {
        frm_MSG_001::notify(QStringLiteral("작업을 시작할 공정을 선택하세요."), this);
        return;
    }
    // The request carries the chosen step, today's date, the start time in hours and minutes, the
    // time to the second, and the session's user.
    JobStart::Request request;
    request.step = *chosen;
    request.today = Clock::todayText();
    request.stime = Clock::nowHHMM();
    request.lastTime = Clock::nowHHMMSS();
    request.userId = Session::current().userId();
    const JobStart::Result started = JobStart::run(DbConnection(), request, objectName());

    // Started goes on to the result screen. Failed shows a critical error and leaves the list as
    // is. Every other outcome shows its notice and reloads only when the result marks the list
    // stale.
    switch (started.outcome) {
    case JobStart::Outcome::Started:
        break;
    case JobStart::Outcome::Failed:
        Reporter::report(started.notice, QStringLiteral("오류"), Reporter::Icon::Critical);
        return;
    default:
        frm_MSG_001::notify(started.notice, this);
        if (started.listStale)
            lsQuery();
        return;
    }
    // This check runs only after the job has started, so a missing result screen does not undo the
    // start.
    if (!ScreenRegistry::isRegistered(ScreenNames::ProductionResult)) {
        // Without the result screen the start ends here; the list shows the step running.
        frm_MSG_001::notify(QStringLiteral("작업이 시작되었습니다."), this);
        lsQuery();
        return;
    }
    // The result screen receives the job returned by JobStart, not the chosen row.
    ScreenRegistry::open(ScreenNames::ProductionResult, started.job);
}

void frm_S_jakupjisi_list::btnDayReport_Click()
{
    const StepRow step = chosenStep();
    // Only a step that is neither Open nor Finished gets past these two checks.
    if (step.status == Status::Open) {
        frm_MSG_001::notify(QStringLiteral("미완료인 품번은 작업시작을 눌러주세요."), this);
        return;
    }
    if (step.status == Status::Finished) {
        frm_MSG_001::notify(QStringLiteral("완료된 품번입니다."), this);
        return;
    }
    if (!ScreenRegistry::isRegistered(ScreenNames::ProductionResult)) {
        frm_MSG_001::notify(QStringLiteral("생산작업현황 화면을 열 수 없습니다."), this);
        return;
    }
    // The step's running production result; without one the screen goes on with its job.
    RunningJobKey key = JobStart::jobKey(step);
    // An empty string is the fallback. An invalid result means no running result was found, so the
    // key keeps the resultKey that jobKey gave it.
    const QVariant result = DbGetValue(WorkOrderSql::runningResultKey(key.stepKey), DbConnection(), QString());
    if (result.isValid())
        key.resultKey = result.toString();
    ScreenRegistry::open(ScreenNames::ProductionResult, key);
}

void frm_S_jakupjisi_list::btnCancel_Click()
{
    const StepRow step = chosenStep();
    // Only an Open step can be cancelled; a running or finished step is refused here.
    if (step.status != Status::Open) {
        frm_MSG_001::notify(QStringLiteral("이미 진행,완료 된 품번입니다."), this);
        return;
    }
    // Exactly the selected step row: its step key (held in PROD_NO) within its work order.
    const QStringList statements{WorkOrderSql::cancelStep(step.stepKey, step.workOrderKey)};
    // On success the list is reloaded through btnFind_Click; on failure it stays unchanged.
    if (DbExecuteBatchCount(statements, DbConnection(), objectName(), 1)) {
        frm_MSG_001::notify(QStringLiteral("작업취소가 완료되었습니다."), this);
        btnFind_Click();
    } else {
        frm_MSG_001::notify(QStringLiteral("취소 실패"), this);
    }
}

void frm_S_jakupjisi_list::btnJakup_Click()
{
    // qobject_cast yields null when the shown screen is not a frm_S_Jakup, and nothing more is
    // done.
    auto* jakup = qobject_cast<frm_S_Jakup*>(ScreenRegistry::show(ScreenNames::WorkOrderRegistration));
    if (!jakup)
        return;
    // The header is cleared first, then filled from the terminal, and only then queried.
    jakup->setHeader(QString(), QString(), QString(), QString());
    jakup->prefillFromTerminal();
    jakup->lsQuery();
}

void frm_S_jakupjisi_list::btnJakupJisi_Click()
{
    ScreenRegistry::open(ScreenNames::WorkOrderOverview);
}

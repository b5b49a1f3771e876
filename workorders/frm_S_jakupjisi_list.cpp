#include "workorders/frm_S_jakupjisi_list.h"

#include "db/Db.h"
#include "db/NumberedBatch.h"
#include "db/SqlValue.h"
#include "core/Reporter.h"
#include "core/Session.h"
#include "ui/NavigationBar.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"
#include "workorders/WorkOrderLook.h"
#include "workorders/WorkOrderSql.h"
#include "ui/frm_MSG_001.h"
#include "workorders/frm_S_Jakup.h"
#include "core/Clock.h"
#include "ui/TouchLook.h"
#include "ui/ColumnFitter.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The row's cells a job start needs, checked before anything is written.
struct StartRow {
    QString workOrderKey;
    QString stepKey;
    QString stepOrder;
    QString processCode;
    QString productCode;
    QString orderQty;
    QString okQty;
    QString jisiDate;
    QString day8;
    QString employeeNo;
    QString employeeSu;
};

// A number cell as decimal text; the notice to show when it is none.
std::optional<QString> numberCell(const clsSpread& spread, const QString& id, int row, QString* notice)
{
    const auto n = SqlValue::sqlNumber(spread.ValueWithColID(id, row));
    if (!n)
        *notice = id + QStringLiteral(" 값이 숫자가 아닙니다.");
    return n;
}

} // namespace

frm_S_jakupjisi_list::frm_S_jakupjisi_list(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_S_jakupjisi_list"));
    setWindowTitle(QStringLiteral("작업지시목록"));
    setStyleSheet(QStringLiteral("frm_S_jakupjisi_list { background: rgb(236,239,252); }"));
    setAttribute(Qt::WA_StyledBackground);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    auto* top = new QHBoxLayout;
    lblWC_name = TouchLook::label(this, QStringLiteral("lblWC_name"), 20);
    lblWC_name->setText(QStringLiteral("작업지시목록"));
    lblWC_name->setMinimumWidth(260);
    top->addWidget(lblWC_name, 1);
    btnFind = TouchLook::button(this, QStringLiteral("btnFind"), QStringLiteral("작업 전체조회"), TouchLook::commandButton());
    btnJakup = TouchLook::button(this, QStringLiteral("btnJakup"), QStringLiteral("작업등록"), TouchLook::commandButton());
    btnCancel = TouchLook::button(this, QStringLiteral("btnCancel"), QStringLiteral("작업취소"), TouchLook::commandButton());
    btnStart = TouchLook::button(this, QStringLiteral("btnStart"), QStringLiteral("작업시작"), TouchLook::commandButton());
    btnStart->setStyleSheet(btnStart->styleSheet()
                            + QStringLiteral("QPushButton { background: rgb(40,90,200); color: white; }"));
    for (QPushButton* b : {btnFind, btnJakup, btnCancel, btnStart})
        top->addWidget(b);
    layout->addLayout(top);

    ss = new QTableView(this);
    ss->setObjectName(QStringLiteral("ss"));
    layout->addWidget(ss, 1);

    // The shared bar: its first button returns to the overview here ("작업목록"), and
    // "생산작업현황" opens the selected running step.
    m_navigation = new NavigationBar(NavigationBar::Target::WorkOrders, this);
    m_navigation->setCaption(NavigationBar::Target::WorkOrders, QStringLiteral("작업목록"));
    m_navigation->setAction(NavigationBar::Target::ProductionStatus, [this] { btnDayReport_Click(); });
    m_navigation->setAction(NavigationBar::Target::WorkOrders, [this] { btnJakupJisi_Click(); });
    layout->addWidget(m_navigation);

    connect(btnFind, &QPushButton::clicked, this, &frm_S_jakupjisi_list::btnFind_Click);
    connect(btnJakup, &QPushButton::clicked, this, &frm_S_jakupjisi_list::btnJakup_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frm_S_jakupjisi_list::btnCancel_Click);
    connect(btnStart, &QPushButton::clicked, this, &frm_S_jakupjisi_list::btnStart_Click);

    move(0, 0);
    m_spread.Spr(ss);
    defineGrid();
    connect(&m_spread, &clsSpread::Click, this, &frm_S_jakupjisi_list::rowTouched);
    m_fitter = new ColumnFitter(ss);
    m_fitter->capture();
}

void frm_S_jakupjisi_list::defineGrid()
{
    // Texts of up to 60 characters; the counts are numbers with thousands separators.
    const auto Number = SpreadCellType::Number;
    const auto Right = SpreadHAlign::Right;
    const auto Centre = SpreadHAlign::Center;
    const SpreadColumnTable columns = {
        {.id = "지시일자", .caption = "지시일자", .width = 10, .maxLength = 60, .hidden = true},
        {.id = "작업지시번호", .caption = "작업번호", .width = 13, .halign = Centre, .maxLength = 60, .hidden = true},
        {.id = "작업순서", .caption = "작업순서", .width = 12, .maxLength = 60},
        {.id = "공정코드", .caption = "공정코드", .width = 6, .maxLength = 60, .hidden = true},
        {.id = "공정명", .caption = "공정명", .width = 14, .halign = Centre, .maxLength = 60},
        {.id = "제품코드", .caption = "제품코드", .width = 6, .maxLength = 60, .hidden = true},
        {.id = "구분", .caption = "구분", .width = 8, .halign = Centre, .maxLength = 60},
        {.id = "품번", .caption = "품번", .width = 32, .maxLength = 60},
        {.id = "제품명", .caption = "품명", .width = 34, .maxLength = 60},
        {.id = "규격", .caption = "규격", .width = 14, .maxLength = 60, .hidden = true},
        {.id = "단위", .caption = "단위", .width = 6, .halign = Centre, .maxLength = 60},
        {.id = "작업지시수량", .caption = "지시\n수량", .width = 7, .type = Number, .halign = Right, .separators = true},
        {.id = "양품수량", .caption = "양품\n수량", .width = 7, .type = Number, .halign = Right, .separators = true},
        {.id = "작업인원", .caption = "작업인원", .width = 5, .type = Number, .halign = Centre, .separators = true},
        {.id = "작업자코드", .caption = "작업자코드", .width = 10, .maxLength = 60, .hidden = true},
        {.id = "작업자", .caption = "작업자", .width = 10, .maxLength = 60},
        {.id = "수주번호", .caption = "수주번호", .width = 13, .halign = Centre, .maxLength = 60, .hidden = true},
        {.id = "No", .caption = "No", .width = 13, .halign = Centre, .maxLength = 60, .hidden = true},
        {.id = "전체작업지시번호", .caption = "전체작업지시번호", .width = 13, .halign = Centre, .maxLength = 60,
         .hidden = true},
        {.id = "LastNo", .caption = "LastNo", .width = 13, .halign = Centre, .maxLength = 60, .hidden = true},
        {.id = "완제품유무", .caption = "완제품유무", .width = 10, .halign = Centre, .maxLength = 60, .hidden = true},
        {.id = "완료여부", .caption = "완료\n여부", .width = 7, .halign = Centre, .maxLength = 60},
    };
    m_spread.SetInit(0, int(columns.size()), 35, 0, 12, true, true, false, QStringLiteral("1"), true);
    m_spread.SetColumns(columns);
}

void frm_S_jakupjisi_list::lsQuery()
{
    m_spread.SetbindRS(WorkOrderSql::stepList(Clock::todayText(), lvSeq), objectName());
    lblWC_name->setText(btnFind->text());
    WorkOrderLook::paintRowsByStatus(m_spread);
    m_fitter->fit();
}

void frm_S_jakupjisi_list::btnFind_Click()
{
    lsQuery();
}

void frm_S_jakupjisi_list::rowTouched(int col, int row)
{
    Q_UNUSED(col);
    lblWC_name->setText(QStringLiteral("공정명 : ") + m_spread.TextWithColID(QStringLiteral("공정명"), row));
}

void frm_S_jakupjisi_list::btnStart_Click()
{
    const int row = m_spread.ActiveRow();
    if (row < 1 || row > m_spread.MaxRows()) {
        frm_MSG_001::notify(QStringLiteral("작업을 시작할 공정을 선택하세요."), this);
        return;
    }
    const QString status = m_spread.TextWithColID(QStringLiteral("완료여부"), row);
    if (status == QStringLiteral("진행중")) {
        frm_MSG_001::notify(QStringLiteral("이미 진행중인 작업입니다."), this);
        return;
    }
    if (status == QStringLiteral("완료")) {
        frm_MSG_001::notify(QStringLiteral("이미 완료된 작업입니다."), this);
        return;
    }

    StartRow r;
    r.workOrderKey = m_spread.TextWithColID(QStringLiteral("전체작업지시번호"), row);
    r.stepKey = m_spread.TextWithColID(QStringLiteral("작업지시번호"), row);
    r.stepOrder = m_spread.TextWithColID(QStringLiteral("작업순서"), row).trimmed();

    // Every earlier step of the order must be finished. A failing check has been reported
    // and counts as none open: the start goes on.
    const QVariant earlier = DbGetValue(WorkOrderSql::earlierOpenStep(r.workOrderKey, r.stepOrder), DbConnection(),
                                        windowTitle());
    if (earlier.isValid() && !earlier.toString().isEmpty()) {
        frm_MSG_001::notify(QStringLiteral("이전 공정작업이 완료되지 않았습니다.\r\n이전 공정을 마무리 하세요."), this);
        return;
    }

    QString notice;
    r.processCode = m_spread.TextWithColID(QStringLiteral("공정코드"), row);
    r.productCode = m_spread.TextWithColID(QStringLiteral("제품코드"), row);
    r.jisiDate = m_spread.TextWithColID(QStringLiteral("지시일자"), row).trimmed();
    r.employeeNo = m_spread.TextWithColID(QStringLiteral("작업자코드"), row);
    const auto orderQty = numberCell(m_spread, QStringLiteral("작업지시수량"), row, &notice);
    const auto okQty = numberCell(m_spread, QStringLiteral("양품수량"), row, &notice);
    const auto workers = numberCell(m_spread, QStringLiteral("작업인원"), row, &notice);
    const QDate day = QDate::fromString(r.jisiDate.left(10), QStringLiteral("yyyy-MM-dd"));
    if (notice.isEmpty() && !day.isValid())
        notice = QStringLiteral("지시일자가 올바르지 않습니다: ") + r.jisiDate;
    if (notice.isEmpty() && (workers->toDouble() < -32768 || workers->toDouble() > 32767))
        notice = QStringLiteral("작업인원 값이 너무 큽니다.");
    if (!notice.isEmpty()) {
        frm_MSG_001::notify(notice, this);
        return;
    }
    r.orderQty = *orderQty;
    r.okQty = *okQty;
    r.employeeSu = QString::number(qRound(workers->toDouble()));
    r.day8 = day.toString(QStringLiteral("yyyyMMdd"));

    // The production result records the step's machine.
    const QVariant equipment = DbGetValue(WorkOrderSql::stepEquipment(r.stepKey), DbConnection(), objectName());
    if (!equipment.isValid()) {
        Reporter::report(QStringLiteral("저장실패"), QStringLiteral("오류"), Reporter::Icon::Critical);
        return;
    }

    WorkOrderSql::ResultStart start;
    start.workOrderKey = r.workOrderKey;
    start.stepKey = r.stepKey;
    start.processCode = r.processCode;
    start.equipmentCode = equipment.toString();
    start.productCode = r.productCode;
    start.orderQty = r.orderQty;
    start.today = Clock::todayText();
    start.stime = Clock::nowHHMM();
    start.jisiDate = r.jisiDate;
    start.employeeSu = r.employeeSu;
    start.employeeNo = r.employeeNo;
    start.lastTime = Clock::nowHHMMSS();
    start.userId = Session::current().userId();

    Connection& connection = DbConnection();
    QString staleStatus;
    const auto result = NumberedBatch::run(
        connection, WorkOrderSql::nextResultNumber(r.day8, NumberedBatch::rangeLockHint(connection)), r.day8,
        [&](const QString& number) -> std::optional<QStringList> {
            start.opSeq = number;
            start.opSeqSub = number + QStringLiteral("001");
            return QStringList{WorkOrderSql::insertProductionResult(start), WorkOrderSql::markStepRunning(r.stepKey)};
        },
        objectName(), std::nullopt,
        // The list may be stale: another terminal can have started or finished this step
        // since it was loaded. Looked at again inside the transaction, so one step never
        // gets two production results.
        NumberedBatch::Check{WorkOrderSql::stepStatus(r.stepKey), [&](const QueryResult& now) {
            const QString stored = now.rows.isEmpty() ? QString() : now.rows.first().value(0).toString().trimmed();
            if (stored == QLatin1String("2"))
                staleStatus = QStringLiteral("이미 진행중인 작업입니다.");
            else if (stored == QLatin1String("3"))
                staleStatus = QStringLiteral("이미 완료된 작업입니다.");
            return staleStatus.isEmpty();
        }});

    switch (result.outcome) {
    case NumberedBatch::Outcome::Refused:
        frm_MSG_001::notify(staleStatus, this);
        lsQuery();
        return;
    case NumberedBatch::Outcome::DayFull:
        frm_MSG_001::notify(QStringLiteral("지시일자 ") + r.jisiDate
                                + QStringLiteral("의 생산실적 번호 999개를 모두 사용했습니다.\r\n"
                                                 "작업을 시작할 수 없습니다."),
                            this);
        return;
    case NumberedBatch::Outcome::Failed:
        Reporter::report(QStringLiteral("저장실패"), QStringLiteral("오류"), Reporter::Icon::Critical);
        return;
    case NumberedBatch::Outcome::Done:
        break;
    }

    if (!ScreenRegistry::isRegistered(ScreenNames::ProductionResult)) {
        // Without the result screen the start ends here; the list shows the step running.
        frm_MSG_001::notify(QStringLiteral("작업이 시작되었습니다."), this);
        lsQuery();
        return;
    }
    RunningJobKey key = runningJobKey(row);
    key.resultKey = start.opSeqSub;
    key.good = r.okQty;
    ScreenRegistry::open(ScreenNames::ProductionResult, key);
}

RunningJobKey frm_S_jakupjisi_list::runningJobKey(int row) const
{
    RunningJobKey key;
    key.stepKey = m_spread.TextWithColID(QStringLiteral("작업지시번호"), row);
    key.processCode = m_spread.TextWithColID(QStringLiteral("공정코드"), row);
    key.finishedFlag = m_spread.TextWithColID(QStringLiteral("완제품유무"), row);
    key.orderNo = m_spread.TextWithColID(QStringLiteral("수주번호"), row);
    key.orderLine = m_spread.TextWithColID(QStringLiteral("No"), row);
    return key;
}

void frm_S_jakupjisi_list::btnDayReport_Click()
{
    const int row = m_spread.ActiveRow();
    const QString status = m_spread.TextWithColID(QStringLiteral("완료여부"), row);
    if (status == QStringLiteral("미완료")) {
        frm_MSG_001::notify(QStringLiteral("미완료인 품번은 작업시작을 눌러주세요."), this);
        return;
    }
    if (status == QStringLiteral("완료")) {
        frm_MSG_001::notify(QStringLiteral("완료된 품번입니다."), this);
        return;
    }
    if (!ScreenRegistry::isRegistered(ScreenNames::ProductionResult)) {
        frm_MSG_001::notify(QStringLiteral("생산작업현황 화면을 열 수 없습니다."), this);
        return;
    }
    // The step's running production result; without one the screen goes on with its job.
    RunningJobKey key = runningJobKey(row);
    const QVariant result = DbGetValue(WorkOrderSql::runningResultKey(key.stepKey), DbConnection(), QString());
    if (result.isValid())
        key.resultKey = result.toString();
    ScreenRegistry::open(ScreenNames::ProductionResult, key);
}

void frm_S_jakupjisi_list::btnCancel_Click()
{
    const int row = m_spread.ActiveRow();
    if (m_spread.TextWithColID(QStringLiteral("완료여부"), row) != QStringLiteral("미완료")) {
        frm_MSG_001::notify(QStringLiteral("이미 진행,완료 된 품번입니다."), this);
        return;
    }
    // Exactly the selected step row: its step key (held in PROD_NO) within its work order.
    const QStringList statements{WorkOrderSql::cancelStep(m_spread.TextWithColID(QStringLiteral("작업지시번호"), row),
                                                          m_spread.TextWithColID(QStringLiteral("전체작업지시번호"), row))};
    if (DbExecuteBatchCount(statements, DbConnection(), objectName(), 1)) {
        frm_MSG_001::notify(QStringLiteral("작업취소가 완료되었습니다."), this);
        btnFind_Click();
    } else {
        frm_MSG_001::notify(QStringLiteral("취소 실패"), this);
    }
}

void frm_S_jakupjisi_list::btnJakup_Click()
{
    auto* jakup = qobject_cast<frm_S_Jakup*>(ScreenRegistry::show(ScreenNames::WorkOrderRegistration));
    if (!jakup)
        return;
    jakup->setHeader(QString(), QString(), QString(), QString());
    jakup->prefillFromTerminal();
    jakup->lsQuery();
}

void frm_S_jakupjisi_list::btnJakupJisi_Click()
{
    ScreenRegistry::open(ScreenNames::WorkOrderOverview);
}

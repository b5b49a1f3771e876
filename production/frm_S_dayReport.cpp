/*
 * The production result screen for one running job. lsQuery loads the job by its result key into
 * m_job, display writes it into the lbl fields, and the material sheet (m_cs1 over the grid) is
 * rebuilt from the product's components while m_materials is kept row for row beside it. A
 * one-second timer balances the counts and redraws. With a machine monitor configured, the timer
 * also stores the automatic good quantity and refreshes the machine figures. Good, defect, worker
 * count, worker and start time are entered through their dialogs and are stored as they are
 * entered. Machine stops without a saved reason gather in m_unanswered, and ending the job asks
 * for each one first.
 */
#include "production/frm_S_dayReport.h"
#include "ui_frm_S_dayReport.h"

#include "base/production/MachineMonitor.h"
#include "base/production/MachineSql.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/CodeKey.h"
#include "core/Reporter.h"
#include "core/Session.h"
#include "db/Db.h"
#include "db/GridFill.h"
#include "base/production/JobEntries.h"
#include "production/MoveTicketPrint.h"
#include "base/production/ProductionSql.h"
#include "production/frm_MSG_GongJung_JunPyo.h"
#include "production/frm_S_badqty.h"
#include "production/frm_S_bigadong2.h"
#include "production/frm_S_bigadongReason.h"
#include "production/frm_S_lot_select.h"
#include "production/frm_MSG_LotClear.h"
#include "production/frm_S_employee.h"
#include "production/frm_S_starttime.h"
#include "ui/Keypads.h"
#include "ui/NavigationBar.h"
#include "ui/ScreenRegistry.h"
#include "ui/SpreadModel.h"
#include "ui/TouchLabel.h"
#include "ui/TouchLook.h"
#include "ui/frm_MSG_001.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

// The screen's object name and the prefix of every location passed with its database calls.
const QString Caption = QStringLiteral("frm_S_dayReport");
// The LOT stock written onto the copied row when a lot is split.
const QString Zero = QStringLiteral("0");
// Inner space of the shown values and touch fields, left and right.
const QString ValuePadding = QStringLiteral("0 6px");
const QString NotReady = QStringLiteral("준비 중인 기능입니다.");
const QString EnterQuantitiesFirst = QStringLiteral("양품수량이나 불량수량을 먼저 입력 하십시오.");
// A count outside 0 … RunningJobRules::LargestCount; %1 names it.
const QString OutOfRange = QStringLiteral("%1은 0부터 999,999,999까지 입력할 수 있습니다.");

// A whole number as the worker typed it ("1,200" included).
std::optional<qint64> wholeNumber(const QString& text)
{
    // "1,200" gives 1200. "1.5" and "abc" give nullopt: the first has decimals, the second is no
    // number.
    const auto q = Quantity::parse(text);
    return q ? RunningJobRules::whole(*q) : std::nullopt;
}

void notify(const QString& message, QWidget* parent)
{
    frm_MSG_001::notify(message, parent);
}

} // namespace

// The layout comes first and then the grid, because setupGrid needs the grid widget that
// buildLayout takes from the form.
frm_S_dayReport::frm_S_dayReport(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::frm_S_dayReport>())
{
    setObjectName(Caption);
    setWindowTitle(QStringLiteral("생산작업현황"));
    buildLayout();
    setupGrid();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &frm_S_dayReport::Timer1_Timer);
    m_timer->start();
    // No job is loaded yet, so setMachine only builds the monitor and shows or hides the machine
    // row.
    setMachine(readMachineSettings(AppPaths::configFile()));
    // One tick by hand, so the clock and the fields are filled before the first timer interval has
    // passed.
    Timer1_Timer();
}

frm_S_dayReport::~frm_S_dayReport() = default;

frm_S_dayReport* frm_S_dayReport::open(const RunningJobKey& key)
{
    return qobject_cast<frm_S_dayReport*>(ScreenRegistry::open(ScreenNames::ProductionResult, key));
}

// A name that is not in m_fields is ignored.
void frm_S_dayReport::setText(const QString& name, const QString& value)
{
    if (QLabel* l = m_fields.value(name))
        l->setText(value);
}

void frm_S_dayReport::buildLayout()
{
    // The navigation bar first, so that the touch order runs from it down the screen.
    m_nav = new NavigationBar(NavigationBar::Target::ProductionStatus, this);
    // The bar is created before setupUi and then put at the top of the form's page.
    m_ui->setupUi(this);
    const Ui::frm_S_dayReport& ui = *m_ui;
    ui.page->insertWidget(0, m_nav);
    // The screen's fields by name (the navigation bar's clock is its own).
    for (QLabel* l : findChildren<QLabel*>())
        if (l->objectName().startsWith(QLatin1String("lbl")) && !m_nav->isAncestorOf(l))
            m_fields.insert(l->objectName(), l);
    TouchLook::makeHeading(ui.lblWC_name, 22, 52);

    const QString captionStyle = TouchLook::captionSheet();
    for (QLabel* c : {ui.capJakupdate, ui.capEmployee_name, ui.capJakupsu, ui.capStDate, ui.capStTime, ui.capMin,
                      ui.capProgress, ui.cap_jakupjisi_num, ui.capJisi_Cnt, ui.capJakup_Cnt, ui.cappumbun,
                      ui.capproduct_name, ui.capOk_Cnt, ui.capBad_Cnt}) {
        c->setFont(TouchLook::nanumGothic(13, true));
        c->setAlignment(Qt::AlignCenter);
        c->setStyleSheet(captionStyle);
        c->setMinimumHeight(36);
    }
    // Captions beside their values (the rows below the top grid) are of one width.
    for (QLabel* c : {ui.cap_jakupjisi_num, ui.capJisi_Cnt, ui.capJakup_Cnt, ui.cappumbun, ui.capproduct_name,
                      ui.capOk_Cnt, ui.capBad_Cnt})
        c->setFixedWidth(120);

    const QString valueStyle = TouchLook::valueSheet(ValuePadding);
    const QString touchStyle = TouchLook::touchFieldSheet(ValuePadding);
    const auto right = Qt::AlignRight;
    // Each shown value with its font size in points and its horizontal alignment; every one is
    // also centred vertically.
    const std::tuple<QLabel*, int, Qt::Alignment> values[] = {
        {ui.lblJakupdate, 16, Qt::AlignHCenter}, {ui.lblEmployee_name, 16, Qt::AlignHCenter},
        {ui.lblJakupsu, 16, Qt::AlignHCenter},   {ui.lblStDate, 16, Qt::AlignHCenter},
        {ui.lblStTime, 16, Qt::AlignHCenter},    {ui.lblMin, 16, Qt::AlignHCenter},
        {ui.lblProgress, 16, Qt::AlignHCenter},  {ui.lbl_jakupjisi_num, 15, Qt::AlignLeft},
        {ui.lblJisi_Cnt, 16, right},             {ui.lblJakup_Cnt, 16, right},
        {ui.lblpumbun, 15, Qt::AlignLeft},       {ui.lblproduct_name, 15, Qt::AlignLeft},
        {ui.lblOk_Cnt, 24, right},               {ui.lblBad_Cnt, 24, right},
    };
    for (const auto& [l, points, align] : values) {
        // The labels the worker can touch get the touch field look and a taller minimum height
        // than the plain values.
        const bool touch = qobject_cast<TouchLabel*>(l) != nullptr;
        l->setFont(TouchLook::nanumGothic(points, true));
        l->setAlignment(align | Qt::AlignVCenter);
        l->setStyleSheet(touch ? touchStyle : valueStyle);
        l->setMinimumHeight(touch ? TouchLook::MinTouchTarget + 4 : 46);
        l->setMinimumWidth(60);
    }

    // Downtime of the running job, beside the quantities.
    TouchLook::ButtonStyle downtime = TouchLook::dialogButton(TouchLook::ChangeGrey, 17);
    downtime.radius = 8;
    downtime.border = 0;
    downtime.greyWhenDisabled = true;
    m_btnBigadong = ui.btnBigadong;
    TouchLook::styleButton(m_btnBigadong, downtime);
    m_btnBigadong->setMinimumWidth(120);
    connect(m_btnBigadong, &QPushButton::clicked, this, &frm_S_dayReport::btnBigadong_Click);

    buildMachineRow();
    m_ss = ui.ss;

    // Each command button with its face colour and the slot it runs.
    const std::tuple<QPushButton*, QColor, void (frm_S_dayReport::*)()> commands[] = {
        {ui.btnEnd, TouchLook::EndRed, &frm_S_dayReport::btnEnd_Click},
        {ui.btnGongJung, TouchLook::ConfirmBlue, &frm_S_dayReport::btnGongJung_Click},
        {ui.btnGongJung_Last, TouchLook::ConfirmBlue, &frm_S_dayReport::btnGongJung_Last_Click},
        {ui.CmdChange, TouchLook::ChangeGrey, &frm_S_dayReport::CmdChange_Click},
        {ui.btnJajuTest, TouchLook::ConfirmBlue, &frm_S_dayReport::btnJajuTest_Click},
        {ui.btnMoldTest, TouchLook::ConfirmBlue, &frm_S_dayReport::btnMoldTest_Click},
    };
    // The quality screens, open while a job is loaded.
    m_qualityButtons = {ui.btnJajuTest, ui.btnMoldTest};
    for (const auto& [b, face, slot] : commands) {
        TouchLook::ButtonStyle style = TouchLook::dialogButton(face, 17);
        style.radius = 8;
        style.border = 0;
        // Only the quality buttons turn grey when disabled, since these are the ones display()
        // disables without a job.
        style.greyWhenDisabled = m_qualityButtons.contains(b);
        TouchLook::styleButton(b, style);
        connect(b, &QPushButton::clicked, this, slot);
    }

    // The touchable values (good, defect, worker count, worker, start time) each open their own
    // entry.
    for (const auto& [l, slot] : {std::pair{ui.lblOk_Cnt, &frm_S_dayReport::lblOk_Cnt_Click},
                                  std::pair{ui.lblBad_Cnt, &frm_S_dayReport::lblBad_Cnt_Click},
                                  std::pair{ui.lblJakupsu, &frm_S_dayReport::lblJakupsu_Click},
                                  std::pair{ui.lblEmployee_name, &frm_S_dayReport::lblEmployee_name_Click},
                                  std::pair{ui.lblStTime, &frm_S_dayReport::lblStTime_Click}})
        connect(l, &TouchLabel::clicked, this, slot);
}

namespace {

// The process as the banner and the move ticket show it; nothing without a job.
QString processLine(const RunningJob& job)
{
    // Gives "공정명 : " followed by the process name, or empty text when no job is loaded.
    return job.loaded() ? QStringLiteral("공정명 : ") + job.processName : QString();
}

// A sheet field's column in the grid (1-based): the columns follow the statement's fields.
int sheetColumn(SheetField field)
{
    // The sheet's fields count from 0 and clsSpread's columns from 1, so the first field is column
    // 1. The model itself counts from 0, as sheetChanged uses it.
    return int(field) + 1;
}

} // namespace

void frm_S_dayReport::setupGrid()
{
    m_cs1 = new clsSpread(this);
    m_cs1->Spr(m_ss);
    // The sheet's widths in proportion, narrowed so that the shown columns fit the panel.
    const double w = 0.72;
    const auto Number = SpreadCellType::Number;
    const auto Right = SpreadHAlign::Right;
    const SpreadColumnTable columns = {
        {.id = "제품코드", .caption = "제품코드", .width = 6 * w, .maxLength = 50, .hidden = true},
        {.id = "구분", .caption = "구분", .width = 10 * w, .maxLength = 50},  // wide enough for "완제품"
        {.id = "품번", .caption = "품번", .width = 30 * w, .maxLength = 50},
        {.id = "제품명", .caption = "품명", .width = 35 * w, .maxLength = 50},
        {.id = "usage", .caption = "usage", .width = 7 * w, .maxLength = 50},
        {.id = "LOT NO", .caption = "LOT NO", .width = 25 * w, .maxLength = 50, .popup = true},
        {.id = "LOT재고", .caption = "LOT\r\n재고", .width = 12 * w, .type = Number, .halign = Right, .maxLength = 9,
         .separators = true},
        {.id = "투입수량", .caption = "투입수량", .width = 12 * w, .type = Number, .halign = Right, .maxLength = 9,
         .separators = true},
        {.id = "단위", .caption = "단위", .width = 6 * w, .halign = SpreadHAlign::Center, .maxLength = 50},
        // Hidden: the calculated quantity with its decimals, exactly as computed.
        {.id = "계산수량", .caption = "계산수량", .width = 12 * w, .type = Number, .halign = Right, .maxLength = 9,
         .decimals = 4, .hidden = true},
    };
    m_cs1->SetInit(0, int(columns.size()), 35, 0, 12, true, true, false, QStringLiteral("1"), true);
    m_cs1->SetColumns(columns);
    connect(m_cs1, &clsSpread::Click, this, &frm_S_dayReport::ss_Click);
    // The rows follow the cells: a split lot inserts a row, a cleared job removes them all.
    SpreadModel* model = m_cs1->model();
    connect(model, &QAbstractItemModel::dataChanged, this, &frm_S_dayReport::sheetChanged);
    // m_materials follows the grid row for row. A blank MaterialRow is put at each inserted index,
    // at most at its end, and sheetChanged fills it as the row's cells arrive.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        for (int r = first; r <= last; ++r)
            m_materials.insert(std::min<qsizetype>(r, m_materials.size()), MaterialRow{});
    });
    // The same range leaves m_materials, clipped to its length; clearing the grid empties it.
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        if (first < m_materials.size())
            m_materials.remove(first, std::min<qsizetype>(last + 1, m_materials.size()) - first);
    });
}

// Copies changed cells into their MaterialRow. Columns past the computed quantity, and rows that
// m_materials or the model do not have, are skipped. A new LOT NO in row 2 updates m_materials[2].
void frm_S_dayReport::sheetChanged(const QModelIndex& from, const QModelIndex& to)
{
    const SpreadModel* model = m_cs1->model();
    const int lastField = std::min(to.column(), int(SheetField::Computed));
    for (int r = from.row(); r <= to.row() && r < m_materials.size() && r < model->rowCount(); ++r)
        for (int c = std::max(from.column(), 0); c <= lastField; ++c)
            MaterialLots::setField(m_materials[r], SheetField(c), model->value(r, c));
}

// ---- loading and display ----------------------------------------------------------------

void frm_S_dayReport::load(const RunningJobKey& key)
{
    // A key without a result key keeps the one held, so a reopening by name reloads the same job.
    if (!key.resultKey.isEmpty())
        m_job.key = key;
    lsQuery();
}

void frm_S_dayReport::lsQuery()
{
    // The query is made with today's date.
    const QString statement = ProductionSql::runningJob(m_job.key.resultKey, Clock::today());
    const auto found = DbGetRows(statement, DbConnection(), Caption + QStringLiteral(" lsQuery"));
    if (found && !found->rows.isEmpty()) {
        const QVariantList& row = found->rows.first();
        // A column the query did not return gives an invalid QVariant.
        m_job = RunningJobRules::fromRow(m_job.key, [&](const QString& column) {
            // Columns by name as the database spells them, whatever its case.
            for (qsizetype at = 0; at < found->columns.size() && at < row.size(); ++at)
                if (found->columns.at(at).compare(column, Qt::CaseInsensitive) == 0)
                    return row.at(at);
            return QVariant();
        });
        // What the worker entered and the terminal still keeps outranks the server's older values.
        m_job = KeptValues::over(m_job, KeptValues::waiting());
        // After a load the good quantity is derived (produced − defect) until the worker enters
        // one.
        m_deriveGood = true;
    } else {
        // Nothing found: the screen shows no job, and the opener's process, finished-goods flag
        // and sales-order line are kept.
        m_job = RunningJobRules::none(m_job.key);
        m_deriveGood = false;
    }
    // The machine counts for the job from its opening on: a new job starts from nothing, the
    // same job opened again goes on counting.
    if (m_machine && m_job.key.resultKey != m_machineJob) {
        m_machineJob = m_job.key.resultKey;
        m_unanswered.clear();
        m_openStopReason.reset();
        m_standardCycle.reset();
        // The good quantity as stored is not stored again; the first change is, at once.
        m_autoSavedGood = RunningJobRules::whole(m_job.good).value_or(-1);
        // No time of a last save, so the first change may be stored at once.
        m_autoSavedAt = QDateTime();
        if (m_job.loaded()) {
            // Parts counted by the machine are added to the produced quantity stored at opening
            // (see machineTotal).
            m_producedAtOpen = RunningJobRules::whole(m_job.produced).value_or(0);
            m_machine->startJob();
            // On the embedded database the standard cycle table is taken as present. On the server
            // a non-empty answer to the check means the table exists.
            const bool table = UsingEmbeddedDatabase()
                            || !DbGetValue(MachineSql::standardCycleTableCheck(), DbConnection(), Caption)
                                    .toString().isEmpty();
            if (table) {
                bool ok = false;
                const double cycle = DbGetValue(MachineSql::standardCycle(m_job.productCode, m_job.processCode),
                                                DbConnection(), Caption + QStringLiteral(" standardCycle"))
                                         .toDouble(&ok);
                // A value that is missing, not a number, or 0 and below leaves the standard cycle
                // unset, as reset above.
                if (ok && cycle > 0)
                    m_standardCycle = cycle;
            }
        } else {
            // With no job loaded, the monitor stops counting for a job.
            m_machine->endJob();
        }
    }
    display();
    lsBottomQuery();
    // The stored quantities are counted on, so the sheet needs what they made: a lot chosen
    // after a reopening is split and recorded with its real quantity.
    if (m_job.loaded())
        lsTuip_Sum();
}

void frm_S_dayReport::display()
{
    const RunningJob& j = m_job;
    const bool loaded = j.loaded();
    // With no valid start, the minutes field stays empty.
    const auto minutes = RunningJobRules::elapsedMinutes(j.startDate, j.startTime, Clock::now());
    const std::pair<const char*, QString> fields[] = {
        {"lblJakupdate", j.instructionDate},
        {"lblEmployee_name", j.employeeName},
        {"lblJakupsu", loaded ? j.workers.toString() : QString()},
        {"lbl_jakupjisi_num", j.key.stepKey},
        {"lblWC_name", processLine(j)},
        {"lblpumbun", j.partNo},
        {"lblproduct_name", j.productName},
        {"lblJisi_Cnt", j.remaining.toString()},
        {"lblOk_Cnt", j.good.toString()},
        {"lblBad_Cnt", j.defect.toString()},
        {"lblJakup_Cnt", j.produced.toString()},
        {"lblProgress", RunningJobRules::progressText(j.remaining, j.good)},
        {"lblStDate", j.startDate},
        {"lblStTime", j.startTime},
        {"lblMin", minutes ? QString::number(*minutes) + QStringLiteral("분") : QString()},
    };
    // setText finds each field by name; a field the screen does not have is skipped.
    for (const auto& [name, text] : fields)
        setText(QString::fromLatin1(name), text);
    // Quality and downtime entries are possible only with a loaded job.
    for (QPushButton* b : std::as_const(m_qualityButtons))
        b->setEnabled(loaded);
    m_btnBigadong->setEnabled(loaded);
}

// ---- clock and quantities ----------------------------------------------------------------

void frm_S_dayReport::Timer1_Timer()
{
    m_nav->refreshClock();
    // Each second the counts are balanced by the clock's rule, in whichever direction m_deriveGood
    // chooses, before they are shown.
    RunningJobRules::balance(m_job, m_deriveGood);
    display();
    if (!m_machine || !m_job.loaded())
        return;
    // Automatic good quantity: stored when it changed, no more often than configured.
    const auto good = RunningJobRules::whole(m_job.good);
    const QDateTime now = Clock::now();
    // The good quantity is stored automatically only when these all hold: autoGood is on, good is
    // whole, it differs from what was last stored, and either nothing has been stored yet or
    // autoGoodSaveSeconds have passed since the last attempt. With 60 seconds, a change at
    // 10:00:05 is stored at once, and a change at 10:00:30 waits until 10:01:05.
    if (m_machine->settings().autoGood && good && *good != m_autoSavedGood
        && (!m_autoSavedAt.isValid() || m_autoSavedAt.secsTo(now) >= m_machine->settings().autoGoodSaveSeconds)) {
        // The time is taken before the attempt, so a failed store also waits a full interval.
        // m_autoSavedGood changes only on success, so the value is tried again later.
        m_autoSavedAt = now;
        if (GoodQuantity::run(DbConnection(), {m_job.key.resultKey, *good}, Caption + QStringLiteral(" autoGood")).stored())
            m_autoSavedGood = *good;
    }
    displayMachine();
}

void frm_S_dayReport::lblOk_Cnt_Click()
{
    if (!m_job.loaded())
        return;
    const auto typed = frmKey2::ask(this);
    // Set before the keypad answer is checked, so a cancelled entry goes back to deriving good
    // from produced.
    m_deriveGood = true;
    if (!typed)
        return;
    // Checks run in this order: a number at all, then whole, then within range (count), then
    // plausible against the instruction quantity. Each failure has its own notice.
    if (!wholeNumber(*typed)) {
        notify(QStringLiteral("양품수량은 숫자로 입력하십시오."), this);
        return;
    }
    const auto good = RunningJobRules::count(*typed);
    if (!good) {
        notify(OutOfRange.arg(QStringLiteral("양품수량")), this);
        return;
    }
    if (!RunningJobRules::plausibleGood(m_job, *good)) {
        notify(QStringLiteral("양품수량 %1은(는)\n지시수량 %2의 %3배를 넘습니다.\n다시 확인하십시오.")
                   .arg(QLocale(QLocale::Korean).toString(*good), m_job.remaining.toString())
                   .arg(RunningJobRules::PlausibleFactor),
               this);
        return;
    }
    // The worker may still refuse to drop the chosen lots, which keeps the old good quantity.
    if (!lotsMayBeCleared())
        return;
    storeGood(*good, QStringLiteral(" lblOk_Cnt_Click"));
    lsBottomQuery();
    lsTuip_Sum();
    // The entered good now stands, so the clock derives produced from it instead.
    m_deriveGood = false;
}

bool frm_S_dayReport::storeGood(qint64 good, const QString& location)
{
    m_job.good = Quantity::whole(good);
    // Produced is defect + good. A defect quantity with decimals counts as 0 here: defect 3 with
    // good 100 gives produced 103.
    m_job.produced = Quantity::whole(RunningJobRules::whole(m_job.defect).value_or(0) + good);
    display();
    // Stored at once, so that a reopening or a restart loses no counted part.
    const EntryResult stored = GoodQuantity::run(DbConnection(), {m_job.key.resultKey, good}, Caption + location);
    // The notice is also shown when the value is kept on the terminal for later.
    if (!stored.notice.isEmpty())  // a failure, or kept on the terminal until the server answers
        notify(stored.notice, this);
    return stored.stored();
}

void frm_S_dayReport::lblBad_Cnt_Click()
{
    // The lots are asked about before the dialog opens. Refusing leaves the defect quantity
    // untouched.
    if (!m_job.loaded() || !lotsMayBeCleared())
        return;
    // Only a total stored by the dialog replaces the defect quantity.
    if (const auto total = frm_S_badqty::ask(m_job, this))
        m_job.defect = *total;
    // Saved or not, the counts are balanced again and the sheet rebuilt.
    setDefectTotal(m_job.defect);
}

void frm_S_dayReport::btnBigadong_Click()
{
    if (m_job.loaded())
        frm_S_bigadong2::ask(m_job, this);
}

void frm_S_dayReport::setDefectTotal(const Quantity& total)
{
    // Decimals are kept here: defect 2.5 with good 100 gives produced 102.5. Deriving good from it
    // then gives good back unchanged.
    m_job.defect = total;
    m_deriveGood = true;
    m_job.produced = m_job.defect + m_job.good;
    display();
    lsBottomQuery();
    lsTuip_Sum();
}

void frm_S_dayReport::lblJakupsu_Click()
{
    if (!m_job.loaded())
        return;
    const auto typed = frmKey2::ask(this);
    if (!typed)
        return;
    if (!wholeNumber(*typed)) {
        notify(QStringLiteral("작업인원은 숫자로 입력하십시오."), this);
        return;
    }
    const auto workers = RunningJobRules::count(*typed);
    if (!workers) {
        notify(OutOfRange.arg(QStringLiteral("작업인원")), this);
        return;
    }
    // The screen shows the new count before it is stored, and the notice tells of a failure or a
    // value kept for later.
    m_job.workers = Quantity::whole(*workers);
    display();
    const EntryResult stored =
        WorkerCount::run(DbConnection(), {m_job.key.resultKey, *workers}, Caption + QStringLiteral(" lblJakupsu_Click"));
    if (!stored.notice.isEmpty())
        notify(stored.notice, this);
}

void frm_S_dayReport::lblEmployee_name_Click()
{
    if (!m_job.loaded())
        return;
    // Name and number change only when the worker chose someone.
    if (const auto chosen = frm_S_employee::ask(m_job.key.resultKey, m_job.key.processCode, this)) {
        m_job.employeeName = chosen->name;
        m_job.employeeNo = chosen->number;
        display();
    }
}

void frm_S_dayReport::lblStTime_Click()
{
    if (!m_job.loaded())
        return;
    const frm_S_starttime::Job job{m_job.productCode, m_job.key.resultKey, m_job.processCode, m_job.instructionDate};
    // A cancelled dialog leaves the start time; the fields are redrawn either way.
    if (const auto time = frm_S_starttime::ask(job, this))
        m_job.startTime = *time;
    display();
}

// ---- material grid -------------------------------------------------------------------------

bool frm_S_dayReport::lotsMayBeCleared()
{
    // Zero chosen lots lets the change go ahead without asking.
    const QList<MaterialRow> rows = materialRows();
    const int chosen = int(std::count_if(rows.cbegin(), rows.cend(), [](const MaterialRow& r) { return r.hasLot(); }));
    return chosen == 0 || frm_MSG_LotClear::ask(chosen, this);
}

void frm_S_dayReport::lsBottomQuery()
{
    // The component rows are parsed before the records are handed to the grid.
    DbFillGrid(ProductionSql::bomComponents(m_job.productCode), Caption, [this](QList<QVariantList>&& records) {
        QList<MaterialRow> rows;
        for (const QVariantList& record : records)
            rows << MaterialLots::fromRecord(record);
        const long count = m_cs1->takeRows(std::move(records));
        // Assigned after takeRows, so whatever the grid's row signals put into m_materials is
        // replaced by the parsed rows.
        m_materials = rows;
        return count;
    });
}

void frm_S_dayReport::lsTuip_Sum()
{
    // Each row with a usage needs (good + defect) × usage. Good 100 and defect 3 with usage 0.25
    // give 25.75, written both as the input and as the hidden computed quantity. Rows here count
    // from 1.
    const Quantity counted = m_job.good + m_job.defect;
    for (int r = 1; r <= m_materials.size(); ++r) {
        const std::optional<Quantity> usage = m_materials.at(r - 1).usage;
        if (!usage)
            continue;
        const QString need = (counted * *usage).toString();
        m_cs1->SetValue(sheetColumn(SheetField::Input), r, need);
        m_cs1->SetValue(sheetColumn(SheetField::Computed), r, need);
    }
}

void frm_S_dayReport::lsChk_Lot()
{
    const int r = m_cs1->ActiveRow();
    if (r < 1 || r > m_materials.size())
        return;
    const Quantity stock = m_materials.at(r - 1).lotStock;
    const Quantity need = m_materials.at(r - 1).input;
    // Enough stock in the lot leaves the row as it is.
    if (!(stock - need).isNegative())
        return;
    // The lot gives what it holds; the rest goes onto a copy of the row without a lot.
    m_cs1->CopyRow(r, sheetColumn(SheetField::LotNo));
    m_cs1->SetValue(sheetColumn(SheetField::Input), r + 1, (need - stock).toString());
    m_cs1->SetValue(sheetColumn(SheetField::Input), r, m_materials.at(r).lotStock.toString());
    m_cs1->SetValue(sheetColumn(SheetField::LotNo), r + 1, MaterialLots::NoLot);
    m_cs1->SetValue(sheetColumn(SheetField::LotStock), r + 1, Zero);
}

void frm_S_dayReport::ss_Click(int col, int row)
{
    if (col < 1 || row < 1)
        return;
    // Lots and input quantities are allowed only once good or defect is a whole number other than
    // 0.
    const bool counted = RunningJobRules::whole(m_job.good).value_or(0) != 0
                      || RunningJobRules::whole(m_job.defect).value_or(0) != 0;
    if (col == sheetColumn(SheetField::Input)) {
        if (!counted) {
            Reporter::report(EnterQuantitiesFirst, QStringLiteral("입력순서 오류"), Reporter::Icon::Critical);
            return;
        }
        const auto typed = frmKey2::ask(this);
        if (!typed)
            return;
        const auto q = Quantity::parse(*typed);
        if (!q) {
            notify(QStringLiteral("투입수량은 숫자로 입력하십시오."), this);
            return;
        }
        // The input may have decimals but must be at least 0 and below LargestCount + 1.
        if (q->isNegative() || !(*q - Quantity::whole(RunningJobRules::LargestCount + 1)).isNegative()) {
            notify(OutOfRange.arg(QStringLiteral("투입수량")), this);
            return;
        }
        m_cs1->SetValue(col, m_cs1->ActiveRow(), q->toString());
    } else if (col == sheetColumn(SheetField::LotNo) && row <= m_materials.size()) {
        if (!counted) {
            notify(EnterQuantitiesFirst, this);
            return;
        }
        // Only a row still without a lot can take one. A registered lot stays.
        if (m_materials.at(row - 1).lotNo == MaterialLots::NoLot)
            chooseLot(row);
        else
            notify(QStringLiteral("등록한 LOT NO는 변경할 수 없습니다."), this);
    }
}

void frm_S_dayReport::chooseLot(int row)
{
    const MaterialRow& material = m_materials.at(row - 1);
    frm_S_lot_select::Request request;
    request.kind = material.kind;
    request.componentCode = material.productCode;
    request.rowLot = material.lotNo;
    request.jobProduct = m_job.productCode;
    request.resultKey = m_job.key.resultKey;
    request.equipmentCode = m_job.equipmentCode;
    // The dialog also gets every sheet row, so it sees the lots already chosen on other rows.
    const auto chosen = frm_S_lot_select::ask(request, m_materials, this);
    if (!chosen)
        return;
    // The row gets focus first, because lsChk_Lot works on the active row.
    m_cs1->SetFocus(sheetColumn(SheetField::LotNo), row);
    m_cs1->SetText(sheetColumn(SheetField::LotNo), row, chosen->lotNo);
    m_cs1->SetValue(sheetColumn(SheetField::LotStock), row, chosen->stock.toString());
    lsChk_Lot();
}

// ---- job end and the other buttons ----------------------------------------------------------

void frm_S_dayReport::btnEnd_Click()
{
    if (!m_job.loaded())
        return;
    // The job, the sheet and the time are taken once, so the check and the end both see the same
    // values.
    const JobEnd::Request request{m_job, materialRows(), Clock::now(), Session::current().userId()};
    // Values that cannot enter the statements stop the end before anything is written.
    if (const auto refused = JobEnd::refusal(request)) {
        notify(refused->notice, this);
        return;
    }

    // A machine stop still open ends with the job; it and any stop still without a reason
    // are asked for before anything is written.
    if (m_machine && m_machine->run()) {
        // An open stop is closed at this moment, then saved under a chosen reason or queued
        // unanswered by stopEnded.
        if (const auto open = m_machine->run()->closeOpen(Clock::now()))
            stopEnded(*open);
        // "나중에" on any stop leaves it unanswered, and the end stops here with nothing written.
        if (!askUnansweredStops()) {
            notify(QStringLiteral("비가동 사유를 먼저 입력하십시오."), this);
            return;
        }
    }

    const JobEnd::Result ended = JobEnd::run(DbConnection(), request, Caption + QStringLiteral(" btnEnd_Click"));
    // The result's notice is shown whatever the outcome. Only an ended job clears the screen and
    // leaves it.
    notify(ended.notice, this);
    if (ended.outcome != JobEnd::Outcome::Ended)
        return;
    clearJob();

    // Back to the work-order list, refreshed.
    ScreenRegistry::open(NavigationBar::screenName(NavigationBar::Target::WorkOrders));
    close();
}

void frm_S_dayReport::clearJob()
{
    // The key is kept, so the opener's process and flags remain. Removing every grid row also
    // empties m_materials.
    if (m_machine)
        m_machine->endJob();
    m_machineJob.clear();
    m_unanswered.clear();
    m_openStopReason.reset();
    m_job = RunningJobRules::none(m_job.key);
    m_cs1->model()->setRowCount(0);
    m_deriveGood = false;
    display();
}

void frm_S_dayReport::CmdChange_Click()
{
    // On the press the job change has nothing to do yet.
    if (!CodeKey::same(m_job.processCode, ProcessCodes::Press))
        notify(QStringLiteral("작업전환은\n프레스작업만 가능합니다."), this);
}

void frm_S_dayReport::btnGongJung_Click()
{
    // The ticket is made before the copies are asked for, so a barcode notice comes first.
    const MoveTicket ticket = moveTicket();
    if (const auto copies = frm_MSG_GongJung_JunPyo::ask(this))
        PrintOutput::tell(PrintOutput::print(MoveTicketPrint::document(ticket, *copies)));
}

void frm_S_dayReport::btnGongJung_Last_Click()
{
    const MoveTicket ticket = moveTicket();
    // The last ticket prints one copy without asking.
    PrintOutput::tell(PrintOutput::print(MoveTicketPrint::document(ticket, 1)));
}

MoveTicket frm_S_dayReport::moveTicket()
{
    // The job as the fields show it; an empty screen prints a ticket with empty fields.
    const MoveTicketSource source{m_job.partNo, m_job.productName, processLine(m_job),
                                  m_job.processCode, m_job.productCode};
    const QDate today = Clock::today();
    // The lot day is worked out from the job and today's date.
    MoveTicket ticket = MoveTicketRules::make(source, today, RunningJobRules::lotDay(m_job, today));
    // The next process cannot scan a ticket without bars: the worker hears it before printing.
    if (!MoveTicketPrint::hasBarcode(ticket))
        notify(QStringLiteral("제품코드를 바코드로 만들 수 없습니다: ") + m_job.productCode
                   + QStringLiteral("\n공정이동표가 바코드 없이 출력됩니다."),
               this);
    return ticket;
}

QualityJobKey frm_S_dayReport::qualityJob() const
{
    // The remaining quantity goes as text and the date as today's text.
    return {m_job.productCode, m_job.key.stepKey, m_job.partNo, m_job.productName, m_job.remaining.toString(),
            Clock::todayText()};
}

void frm_S_dayReport::btnJajuTest_Click()
{
    if (m_job.loaded())
        ScreenRegistry::open(ScreenNames::Inspection, qualityJob());
}

void frm_S_dayReport::btnMoldTest_Click()
{
    if (m_job.loaded())
        ScreenRegistry::open(ScreenNames::MoldConditions, qualityJob());
}

// ---- the machine count ----------------------------------------------------------------------

namespace {

QString percent(const std::optional<double>& ratio)
{
    // 0.923 gives "92%". No ratio gives "-".
    return ratio ? QString::number(qRound(*ratio * 100)) + QLatin1Char('%') : QStringLiteral("-");
}

QString bandSheet(const std::optional<double>& ratio)
{
    // With no ratio the band's colour is the unknown one.
    QColor face = TouchLook::BandUnknown;
    if (ratio) {
        switch (oeeBand(*ratio)) {
        case OeeBand::Good:
            face = TouchLook::BandGood;
            break;
        case OeeBand::Fair:
            face = TouchLook::BandFair;
            break;
        case OeeBand::Poor:
            face = TouchLook::BandPoor;
            break;
        }
    }
    return TouchLook::labelSheet({.face = face, .ink = Qt::white, .border = 0, .radius = 6, .padding = ValuePadding});
}

} // namespace

void frm_S_dayReport::buildMachineRow()
{
    const Ui::frm_S_dayReport& ui = *m_ui;
    m_machineRow = ui.fraMachine;

    ui.capMachine_Cnt->setFont(TouchLook::nanumGothic(13, true));
    ui.capMachine_Cnt->setAlignment(Qt::AlignCenter);
    ui.capMachine_Cnt->setFixedWidth(120);
    ui.capMachine_Cnt->setStyleSheet(TouchLook::captionSheet());
    ui.lblMachine_Cnt->setFont(TouchLook::nanumGothic(24, true));
    ui.lblMachine_Cnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui.lblMachine_Cnt->setStyleSheet(TouchLook::valueSheet(ValuePadding));
    ui.lblMachine_Cnt->setMinimumHeight(TouchLook::MinTouchTarget);

    TouchLook::ButtonStyle style = TouchLook::dialogButton(TouchLook::ConfirmBlue, 16);
    style.radius = 8;
    style.border = 0;
    style.greyWhenDisabled = true;
    TouchLook::styleButton(ui.btnMachineApply, style);
    connect(ui.btnMachineApply, &QPushButton::clicked, this, &frm_S_dayReport::btnMachineApply_Click);
    style.face = TouchLook::ChangeGrey;
    TouchLook::styleButton(ui.btnPause, style);
    connect(ui.btnPause, &QPushButton::clicked, this, &frm_S_dayReport::btnPause_Click);

    ui.lblMachineState->setFont(TouchLook::nanumGothic(15, true));
    ui.lblMachineState->setAlignment(Qt::AlignCenter);
    ui.lblMachineState->setMinimumHeight(TouchLook::MinTouchTarget);
    connect(ui.lblMachineState, &TouchLabel::clicked, this, &frm_S_dayReport::lblMachineState_Click);

    // Each figure is shown after its own name ("가동률 92%"), which names it for a screen reader too.
    for (QLabel* l : {ui.lblMachineRate, ui.lblAvailability, ui.lblPerformance, ui.lblQuality, ui.lblOee}) {
        l->setFont(TouchLook::nanumGothic(14, true));
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumHeight(34);
    }
    // The row stays hidden until setMachine finds the machine enabled.
    m_machineRow->hide();
}

void frm_S_dayReport::setMachine(const MachineSettings& settings)
{
    // Replacing the monitor drops all per-job machine state, so a new monitor starts clean.
    m_machine.reset();
    m_machineJob.clear();
    m_unanswered.clear();
    m_openStopReason.reset();
    m_machineRow->setVisible(settings.enabled());
    if (!settings.enabled())
        return;
    m_machine = std::make_unique<MachineMonitor>(settings);
    connect(m_machine.get(), &MachineMonitor::countChanged, this, &frm_S_dayReport::machineCounted);
    connect(m_machine.get(), &MachineMonitor::linkChanged, this, &frm_S_dayReport::displayMachine);
    connect(m_machine.get(), &MachineMonitor::stopStarted, this, &frm_S_dayReport::displayMachine);
    connect(m_machine.get(), &MachineMonitor::stopEnded, this, &frm_S_dayReport::stopEnded);
    // With a job already loaded, lsQuery runs again. m_machineJob has just been cleared, so the
    // new monitor starts counting for that job.
    if (m_job.loaded())
        lsQuery();
    displayMachine();
}

qint64 frm_S_dayReport::machineTotal() const
{
    // Produced as stored when the job was opened plus the parts counted since then: 500 + 37 =
    // 537.
    return m_producedAtOpen + (m_machine ? m_machine->parts() : 0);
}

void frm_S_dayReport::machineCounted(qint64 parts)
{
    // The label shows the parts counted since opening, not machineTotal.
    setText(QStringLiteral("lblMachine_Cnt"), m_job.loaded() ? QString::number(parts) : QString());
    if (m_machine && m_machine->settings().autoGood && m_job.loaded()) {
        // The good quantity follows the count: produced is what the machine made, good is
        // derived from it by the clock's rule (produced − defect).
        m_job.produced = Quantity::whole(machineTotal());
        m_deriveGood = true;
        RunningJobRules::balance(m_job, m_deriveGood);
        display();
    }
}

void frm_S_dayReport::displayMachine()
{
    if (!m_machine)
        return;
    const MachineRun* run = m_machine->run();
    const QDateTime now = Clock::now();
    const bool loaded = m_job.loaded() && run;
    setText(QStringLiteral("lblMachine_Cnt"), loaded ? QString::number(run->parts()) : QString());
    for (const char* name : {"btnMachineApply", "btnPause"})
        if (auto* b = m_machineRow->findChild<QPushButton*>(QString::fromLatin1(name)))
            b->setEnabled(loaded);
    if (auto* pause = m_machineRow->findChild<QPushButton*>(QStringLiteral("btnPause")))
        pause->setText(loaded && run->paused() ? QStringLiteral("재개") : QStringLiteral("일시정지"));

    QString state;
    // The state's face: running green, a stop amber, a lost link red.
    QColor face = TouchLook::BandGood;
    // Precedence: a lost link shows first, then an open stop, then unanswered stops, then running.
    const auto open = loaded ? run->openStop() : std::nullopt;
    if (!m_machine->linkUp()) {
        state = QStringLiteral("기계 연결 끊김");
        face = TouchLook::BandPoor;
    } else if (open) {
        // Whole minutes, cut toward zero: 150 seconds gives 2.
        const qint64 minutes = open->start.secsTo(now) / 60;
        state = QStringLiteral("%1 %2부터 %3분")
                    .arg(open->paused ? QStringLiteral("일시정지") : QStringLiteral("정지"),
                         open->start.toString(QStringLiteral("HH:mm")))
                    .arg(minutes);
        face = TouchLook::BandFair;
    } else if (!m_unanswered.isEmpty()) {
        state = QStringLiteral("비가동 사유 미입력 %1건").arg(m_unanswered.size());
        face = TouchLook::BandFair;
    } else {
        state = loaded ? QStringLiteral("가동 중") : QStringLiteral("기계 연결됨");
    }
    // Only one of the two additions is made, and a chosen reason comes first.
    if (open && m_openStopReason)
        state += QStringLiteral(" (사유 선택됨)");
    else if (!m_unanswered.isEmpty() && open)
        state += QStringLiteral(" · 미입력 %1건").arg(m_unanswered.size());
    setText(QStringLiteral("lblMachineState"), state);
    field(QStringLiteral("lblMachineState"))
        ->setStyleSheet(TouchLook::labelSheet({.face = face, .ink = Qt::white, .border = 0, .radius = 6}));

    // Without a job or a run, the figures are emptied and get the unknown band colour.
    if (!loaded) {
        for (const char* name : {"lblMachineRate", "lblAvailability", "lblPerformance", "lblQuality", "lblOee"}) {
            setText(QString::fromLatin1(name), QString());
            field(QString::fromLatin1(name))->setStyleSheet(bandSheet(std::nullopt));
        }
        return;
    }
    // Good and defect with decimals count as 0 in the figures.
    const LiveFigures f = run->figures(now, RunningJobRules::whole(m_job.good).value_or(0),
                                       RunningJobRules::whole(m_job.defect).value_or(0), m_standardCycle);
    setText(QStringLiteral("lblMachineRate"),
            QStringLiteral("시간당 %1개 · 사이클 %2")
                .arg(qRound(f.ratePerHour))
                .arg(f.medianCycleSeconds ? QString::number(*f.medianCycleSeconds, 'f', 1) + QStringLiteral("초")
                                          : QStringLiteral("-")));
    field(QStringLiteral("lblMachineRate"))
        ->setStyleSheet(TouchLook::valueSheet());
    const std::pair<const char*, std::pair<QString, std::optional<double>>> ratios[] = {
        {"lblAvailability", {QStringLiteral("가동률"), f.availability}},
        {"lblPerformance", {QStringLiteral("성능"), f.performance}},
        {"lblQuality", {QStringLiteral("양품률"), f.quality}},
        {"lblOee", {QStringLiteral("OEE"), f.oee}},
    };
    for (const auto& [name, shown] : ratios) {
        setText(QString::fromLatin1(name), shown.first + QLatin1Char(' ') + percent(shown.second));
        field(QString::fromLatin1(name))->setStyleSheet(bandSheet(shown.second));
    }
}

void frm_S_dayReport::btnMachineApply_Click()
{
    if (!m_job.loaded() || !m_machine || !m_machine->run())
        return;
    // Every part the machine made is produced; the defects entered are not good.
    const qint64 good = std::max<qint64>(0, machineTotal() - RunningJobRules::whole(m_job.defect).value_or(0));
    if (!lotsMayBeCleared())
        return;
    storeGood(good, QStringLiteral(" btnMachineApply_Click"));
    lsBottomQuery();
    lsTuip_Sum();
    // The stored good stands, and produced is derived from it on each tick.
    m_deriveGood = false;
}

void frm_S_dayReport::btnPause_Click()
{
    MachineRun* run = m_machine ? m_machine->run() : nullptr;
    if (!m_job.loaded() || !run)
        return;
    const QDateTime now = Clock::now();
    if (run->paused()) {
        // Resuming ends the pause as a stop, which stopEnded saves under any reason already
        // chosen.
        if (const auto stop = run->resume(now))
            stopEnded(*stop);
    } else {
        run->pause(now);
        // The pause shows on the state line before the reason dialog covers it.
        displayMachine();
        // The reason now, or at "재개".
        if (const auto code = frm_S_bigadongReason::choose(m_job, run->openStop()->start, this))
            m_openStopReason = code;
    }
    displayMachine();
}

void frm_S_dayReport::lblMachineState_Click()
{
    const MachineRun* run = m_machine ? m_machine->run() : nullptr;
    if (!m_job.loaded() || !run)
        return;
    // An open stop without a reason asks for one, which is saved when the stop ends. Otherwise any
    // unanswered stops are asked for.
    if (const auto open = run->openStop(); open && !m_openStopReason) {
        // The machine is still stopped: its reason now, saved when it runs again.
        if (const auto code = frm_S_bigadongReason::choose(m_job, open->start, this))
            m_openStopReason = code;
    } else {
        askUnansweredStops();
    }
    displayMachine();
}

void frm_S_dayReport::stopEnded(const MachineStop& stop)
{
    if (!m_job.loaded())
        return;
    // The chosen reason is used up by this stop and does not carry over to the next one.
    const std::optional<QString> reason = std::exchange(m_openStopReason, std::nullopt);
    // No reason, or a failed save, queues the stop for asking.
    if (!reason || !frm_S_bigadongReason::save(m_job, *reason, stop.minutes()))
        m_unanswered.append(stop);
    displayMachine();
    // Asked after the count that ended the stop has been handled, not inside it.
    if (!m_unanswered.isEmpty())
        QMetaObject::invokeMethod(this, [this] { askUnansweredStops(); }, Qt::QueuedConnection);
}

bool frm_S_dayReport::askUnansweredStops()
{
    // A call made while dialogs are already open (such as a queued one from stopEnded) only
    // reports whether any stop remains.
    if (m_asking)
        return m_unanswered.isEmpty();
    m_asking = true;
    while (!m_unanswered.isEmpty() && m_job.loaded()) {
        const MachineStop stop = m_unanswered.first();
        // "나중에" stops the questions there and leaves this stop and the rest queued.
        if (!frm_S_bigadongReason::ask(m_job, {stop.start, stop.end, stop.minutes()}, this))
            break;
        m_unanswered.removeFirst();
    }
    m_asking = false;
    displayMachine();
    return m_unanswered.isEmpty();
}

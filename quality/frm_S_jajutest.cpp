/*
 * Runs the self-inspection entry of one job. load takes the job key and reads settings, product
 * text and picture; lsQuery then fills the grid and m_items, which stay parallel, so grid row r
 * (1-based) is m_items[r - 1]. A reading comes from the keypad (ss_Click) or is typed into a cell
 * (takeEdit). Both store it in m_items; judgeRow then sets the row verdict, colours, completion
 * and overall verdict, and flagRow checks the first three readings against the item's cached
 * history. Save and delete both go through inspectionKey, and only a successful one clears and
 * closes the screen.
 */
#include "quality/frm_S_jajutest.h"
#include "ui_frm_S_jajutest.h"

#include "base/quality/InspectionHistory.h"
#include "base/quality/InspectionItemRow.h"
#include "core/Clock.h"
#include "core/Session.h"
#include "db/Db.h"
#include "db/GridFill.h"
#include "db/SqlValue.h"
#include "base/quality/InspectionRules.h"
#include "base/quality/InspectionRecord.h"
#include "base/quality/QualitySettings.h"
#include "quality/ProductPicture.h"
#include "base/quality/QualitySql.h"
#include "quality/frmImgShow.h"
#include "quality/frm_S_ControlChart.h"
#include "quality/frm_S_jaju_employee.h"
#include "ui/ColumnFitter.h"
#include "ui/Keypads.h"
#include "ui/TouchLabel.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"
#include "ui/frm_MSG_001.h"
#include "ui/frm_MSG_004.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

namespace {

const QString Caption = QStringLiteral("자주검사등록");
// Used both as the widget's object name and as the prefix of the place text given to each database
// call, e.g. "frm_S_jajutest load".
const QString Location = QStringLiteral("frm_S_jajutest");
// Foreground colours of the verdict and reading cells: judgeRow sets each cell back to black when
// the rules no longer mark it red.
const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);

using QualitySql::InspectionColumn;
using QualitySql::readingColumn;

// The grid's column (1-based) of a field: the column table follows the statement's fields.
int gridCol(InspectionColumn column)
{
    // A field whose enum value is 0 lands in grid column 1; the model's 0-based column is gridCol
    // - 1, which is what showCell passes on.
    return int(column) + 1;
}

} // namespace

frm_S_jajutest::frm_S_jajutest(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::frm_S_jajutest>())
{
    setObjectName(Location);
    setWindowTitle(Caption);
    // buildLayout must come first: setupGrid hands m_ss, which buildLayout sets, to the clsSpread.
    buildLayout();
    setupGrid();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &frm_S_jajutest::Timer1_Timer);
    m_timer->start();
    // Called once at once so the date and time labels are filled before the first one-second tick.
    Timer1_Timer();
}

frm_S_jajutest::~frm_S_jajutest() = default;

void frm_S_jajutest::buildLayout()
{
    m_ui->setupUi(this);
    const Ui::frm_S_jajutest& ui = *m_ui;
    // Every label whose object name does not start with "cap" is kept by name; display, load and
    // Timer1_Timer look their labels up here, so each name they use must be such a label in the
    // form.
    for (QLabel* l : findChildren<QLabel*>())
        if (!l->objectName().startsWith(QLatin1String("cap")))
            m_fields.insert(l->objectName(), l);

    TouchLook::makeHeading(ui.lblTitle, 22, 50);
    const QString valueStyle = TouchLook::valueSheet(QStringLiteral("0 6px"));
    for (QLabel* clock : {ui.lblDate, ui.lblTime}) {
        clock->setFont(TouchLook::nanumGothic(16, true));
        clock->setAlignment(Qt::AlignCenter);
        clock->setMinimumWidth(130);
        clock->setStyleSheet(valueStyle);
    }

    // Caption and value pairs beside the product picture.
    for (QLabel* caption : {ui.capSt_date, ui.captest_date, ui.capjuya, ui.capseq, ui.captest_num, ui.capipha_su,
                            ui.cappumbun, ui.capproduct_name, ui.capjaju_num, ui.capemployee, ui.capcar_name}) {
        caption->setFont(TouchLook::nanumGothic(13, true));
        caption->setAlignment(Qt::AlignCenter);
        caption->setStyleSheet(TouchLook::captionSheet());
        caption->setFixedWidth(112);
    }
    for (QLabel* value : std::initializer_list<QLabel*>{ui.lbljuya, ui.lbl_seq, ui.lbltest_num, ui.lblipha_su, ui.lblpumbun, ui.lblproduct_name,
                          ui.lblstandard, ui.lbl_jaju_num, ui.lbl_employee, ui.lblcar_name}) {
        // lbl_employee is the one value that opens a picker when touched, so only it gets the
        // touch-field look and the minimum touch height.
        const bool touch = value == ui.lbl_employee;
        value->setFont(TouchLook::nanumGothic(13, true));
        value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        value->setStyleSheet(touch ? TouchLook::touchFieldSheet(QStringLiteral("0 6px")) : valueStyle);
        value->setMinimumHeight(touch ? TouchLook::MinTouchTarget : 44);
        value->setMinimumWidth(90);
    }
    ui.lbl_seq->setFont(TouchLook::nanumGothic(12));
    ui.lblipha_su->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QDateEdit* date : {ui.dtpSt_date, ui.dtptest_date}) {
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        date->setFont(TouchLook::nanumGothic(14, true));
        date->setMinimumHeight(44);
        date->setEnabled(false);
    }
    // Both dates are disabled for the worker; clearInspection sets them to today, and the test
    // date is what lsQuery and a save send as the inspection date.
    m_workDate = ui.dtpSt_date;
    m_testDate = ui.dtptest_date;

    m_picture = ui.imgProduct;
    m_picture->setFixedSize(200, 196);
    m_picture->setScaledContents(true);
    m_picture->setStyleSheet(TouchLook::labelSheet({.face = Qt::white, .border = 2}));

    // Verdict and the commands.
    const QString optionSheet = QStringLiteral(
        "QRadioButton { background: white; color: %1; border: 2px solid %2;"
        " border-radius: 6px; padding: 0 12px; }"
        "QRadioButton::indicator { width: 26px; height: 26px; }")
                                    .arg(TouchLook::colourText(TouchLook::Ink), TouchLook::colourText(TouchLook::Edge));
    m_optCheck = ui.optCheck;
    m_optPass = ui.optPass;
    m_optNotpass = ui.optNotpass;
    for (QRadioButton* o : {m_optCheck, m_optPass, m_optNotpass}) {
        o->setFont(TouchLook::nanumGothic(16, true));
        o->setMinimumHeight(TouchLook::MinTouchTarget);
        o->setStyleSheet(optionSheet);
        // Auto-exclusion is off on all three, so the completion option (optCheck) toggles on its
        // own; only pass and fail join the exclusive group below.
        o->setAutoExclusive(false);
    }
    auto* verdict = new QButtonGroup(this);
    verdict->setExclusive(true);
    verdict->addButton(m_optPass);
    verdict->addButton(m_optNotpass);

    // Each command gets its face colour from this table; the radius and border are then set the
    // same for all of them.
    const std::pair<QPushButton*, QColor> commands[] = {
        {ui.cmdProduct_master, TouchLook::ChangeGrey}, {ui.btn_deletejaju, TouchLook::EndRed},
        {ui.btnChart, TouchLook::Blue},                {ui.btn_Savejaju, TouchLook::ConfirmBlue},
        {ui.btnExit, TouchLook::CancelPink},
    };
    for (const auto& [b, face] : commands) {
        TouchLook::ButtonStyle style = TouchLook::dialogButton(face, 16);
        style.radius = 8;
        style.border = 0;
        TouchLook::styleButton(b, style);
    }
    connect(ui.btn_deletejaju, &QPushButton::clicked, this, &frm_S_jajutest::btn_deletejaju_Click);
    connect(ui.btnChart, &QPushButton::clicked, this, &frm_S_jajutest::btnChart_Click);
    connect(ui.btn_Savejaju, &QPushButton::clicked, this, &frm_S_jajutest::btn_Savejaju_Click);
    connect(ui.btnExit, &QPushButton::clicked, this, &frm_S_jajutest::btnExit_Click);

    // Reversed standards and readings that break a run rule, in words.
    m_notice = ui.lblQualityNotice;
    m_notice->setFont(TouchLook::nanumGothic(15, true));
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(TouchLook::noticeSheet());
    // Stays hidden until showNotices has at least one line to show.
    m_notice->hide();

    m_ss = ui.ss;

    // The inspector label opens the inspector picker, and the picture opens the picture viewer.
    connect(ui.lbl_employee, &TouchLabel::clicked, this, &frm_S_jajutest::lbl_employee_Click);
    connect(ui.imgProduct, &TouchLabel::clicked, this, &frm_S_jajutest::imgProduct_Click);
}

void frm_S_jajutest::setupGrid()
{
    m_spread = new clsSpread(this);
    m_spread->Spr(m_ss);
    const auto C = SpreadHAlign::Center;
    const auto L = SpreadHAlign::Left;
    // Captions go into the second header row; the first is laid out with spans below. Entry k
    // is field k of the statement, so the table follows InspectionColumn.
    using IC = InspectionColumn;
    // Builds one column definition: the id is the field's alias, text is capped at 60 characters,
    // a hidden column is one not shown, a locked one is not editable, and every caption goes on
    // header row 1 (the second).
    const auto col = [](IC column, const char* caption, double width, SpreadHAlign align, bool shown, bool editable,
                        bool multiLine = false) {
        return SpreadColumnDef{.id = QualitySql::alias(column), .caption = QString::fromUtf8(caption), .width = width,
                               .halign = align, .maxLength = 60, .hidden = !shown, .locked = !editable,
                               .multiLine = multiLine, .headerRow = 1};
    };
    SpreadColumnTable columns = {
        col(IC::NumSub, "세부출하검사번호", 20, L, false, false),
        col(IC::TypeName, "유형명", 12, L, true, false),
        col(IC::ItemCode, "검사항목코드", 10, C, false, false),
        col(IC::ItemName, "항목명", 15, L, true, false),
        col(IC::Standard, "기준", 25, C, true, false, true),
        col(IC::Max, "MAX", 7, C, true, false),
        col(IC::Min, "MIN", 7, C, true, false),
        col(IC::Unit, "단위", 5, C, true, false),
        col(IC::Gauge, "검사구", 6, C, false, false),
        col(IC::Samples, "시료수", 8, C, true, false),
        col(IC::X1, "1회", 15, C, true, true),
        col(IC::X2, "2회", 15, C, true, true),
        col(IC::X3, "3회", 15, C, true, true),
    };
    // The six further readings, X4 to X9 by readingColumn(3..8), are hidden but editable; they
    // reuse the 1회–3회 captions.
    const char* const hiddenCaptions[] = {"1회", "2회", "3회", "1회", "2회", "3회"};
    for (int i = 0; i < 6; ++i)
        columns << col(readingColumn(3 + i), hiddenCaptions[i], 7, C, false, true);
    columns << col(IC::Check, "검사확인", 15, C, true, true) << col(IC::Verdict, "판정", 8, C, true, false)
            << col(IC::Remark, "비고", 13, C, false, true) << col(IC::InspectorNo, "검사자사번", 13, C, false, true)
            << col(IC::Complete, "등록완료유무", 13, C, false, true) << col(IC::Inspector, "검사자", 13, C, false, true);
    // The table must hold one entry per InspectionColumn, or gridCol and InspectionColumn(col - 1)
    // would point at the wrong cells.
    Q_ASSERT(columns.size() == int(IC::Count));
    m_spread->SetInit(0, int(columns.size()), 40, 0, 15, false, true, false, QStringLiteral("2"), true);
    m_spread->SetColumns(columns);

    const QString first = QString::number(clsSpread::HeaderRow1);
    // Spans count columns from the given field on the first header row, rows high, with the given
    // text; the column goes in as its 1-based number written as text.
    const auto span = [&](IC column, int count, const QString& text, int rows) {
        m_spread->SPCellSpan(QString::number(gridCol(column)), count, text, first, QString::number(rows));
    };
    // The group captions are one row high, so the per-column captions of the second row show
    // beneath them.
    span(IC::TypeName, 3, QStringLiteral("검사항목"), 1);
    span(IC::Standard, 4, QStringLiteral("SPEC"), 1);
    const std::pair<IC, const char*> whole[] = {{IC::X1, "초물"},     {IC::X2, "중물"},       {IC::X3, "종물"},
                                               {IC::Check, "검사확인"}, {IC::Gauge, "검사구"}, {IC::Samples, "시료수"},
                                               {IC::Verdict, "판정"},   {IC::Remark, "비고"}};
    // These columns take one caption across both header rows; for the three shown readings that is
    // 초물, 중물 or 종물 in place of 1회–3회.
    for (const auto& [column, text] : whole)
        span(column, 1, QString::fromUtf8(text), 2);
    (new ColumnFitter(m_ss))->capture();

    // ss_Click treats Click's column and row as 1-based, whereas valueEdited below reports 0-based
    // model positions.
    connect(m_spread, &clsSpread::Click, this, &frm_S_jajutest::ss_Click);
    // A reading typed into the cell itself is kept and judged like one from the keypad.
    connect(m_spread->model(), &SpreadModel::valueEdited, this, &frm_S_jajutest::takeEdit);
}

// ---- opening and loading ------------------------------------------------------------------

void frm_S_jajutest::load(const QualityJobKey& key)
{
    // Clearing first drops the previous job's rows, notices and history cache before the new key
    // is set.
    clearInspection();
    m_inspection.job = key;

    m_settings = QualitySettings::read();
    const QualitySettings& settings = m_settings;
    // The shift comes from the clock's time of day compared with the day and night start times in
    // the settings just read.
    m_inspection.shift = InspectionRules::shiftText(Clock::now().time(), settings.dayShiftStart, settings.nightShiftStart);
    // The product's standard text, vehicle model and released inspection standard.
    const auto row = DbGetRow(QualitySql::productInfo(key.productCode), DbConnection(), Location + QStringLiteral(" load"));
    // With no row, or fewer than three fields, the standard, vehicle and testNum stay empty from
    // clearInspection; an empty testNum then makes delete do nothing.
    if (row && row->size() >= 3) {
        m_fields.value(QStringLiteral("lblstandard"))->setText(row->at(0).toString());
        m_fields.value(QStringLiteral("lblcar_name"))->setText(row->at(1).toString());
        m_inspection.testNum = row->at(2).toString();
    }

    // The share with the inspection pictures, then the product's picture.
    QualityShare::connect(settings.shareCommands, Location);
    m_productPicture = QualityShare::productPicture(settings.pictureFolder, key.productCode);
    m_picture->setPixmap(m_productPicture);

    // The header shows the job even before the query; lsQuery calls display again once it has the
    // stored inspector.
    display();
    lsQuery();
}

void frm_S_jajutest::clearInspection()
{
    m_inspection = Inspection{};
    // Emptying the grid and m_items together keeps them parallel.
    m_spread->model()->setRowCount(0);
    m_items.clear();
    m_optCheck->setChecked(false);
    // An exclusive group will not let its checked button be unchecked, so exclusivity is dropped
    // while pass and fail are cleared, then restored.
    m_optPass->group()->setExclusive(false);
    m_optPass->setChecked(false);
    m_optNotpass->setChecked(false);
    m_optPass->group()->setExclusive(true);
    m_workDate->setDate(Clock::today());
    m_testDate->setDate(Clock::today());
    for (const char* name : {"lblstandard", "lblcar_name"})
        m_fields.value(QString::fromLatin1(name))->clear();
    // The history cache depends on the job's product, step and shift, so it cannot outlive the
    // job.
    m_history.clear();
    m_reversed.clear();
    m_ruleNotices.clear();
    showNotices();
    display();
}

void frm_S_jajutest::display()
{
    // Header labels show only what m_inspection holds, so any change to it needs a later display()
    // (as lbl_employee_Click does).
    const Inspection& i = m_inspection;
    const std::pair<const char*, QString> fields[] = {
        {"lbl_seq", i.job.stepKey},        {"lbltest_num", i.testNum},   {"lbljuya", i.shift},
        {"lblipha_su", i.job.quantity},    {"lbl_jaju_num", i.number},   {"lbl_employee", i.inspectorName},
        {"lblpumbun", i.job.partNo},       {"lblproduct_name", i.job.productName},
    };
    for (const auto& [name, text] : fields)
        m_fields.value(QString::fromLatin1(name))->setText(text);
}

void frm_S_jajutest::lsQuery()
{
    // The callback builds m_items from the records before takeRows moves them into the grid;
    // reversing the two would leave fromRecords reading moved-from records.
    DbFillGrid(QualitySql::inspectionLoad(inspectionKey(), SqlValue::isoDate(m_testDate->date())), Caption,
               [this](QList<QVariantList>&& records) {
                   m_items = InspectionItemRow::fromRecords(records);
                   return m_spread->takeRows(std::move(records));
               });
    // The inspector and completion come from the first row; only the text "1" counts as complete.
    if (!m_items.isEmpty()) {
        const InspectionItemRow& stored = m_items.first();
        m_inspection.inspectorName = stored.inspector;
        m_inspection.inspectorNo = stored.inspectorNo;
        m_optCheck->setChecked(stored.complete == QLatin1String("1"));
    }
    // A reversed standard fails every reading: say so rather than leave the worker guessing.
    m_history.clear();
    m_reversed.clear();
    m_ruleNotices.clear();
    for (const InspectionItemRow& item : std::as_const(m_items)) {
        // E.g. MAX 10 with MIN 12 gives a notice naming the item with both values trimmed.
        if (ControlChart::bounds(item.max, item.min).reversed())
            m_reversed << QStringLiteral("%1: 기준서의 MIN(%2)이 MAX(%3)보다 커서 모든 측정값이 불합격이 됩니다. 기준서를 확인하세요.")
                              .arg(item.itemName, item.min.trimmed(), item.max.trimmed());
    }
    showNotices();
    display();
}

void frm_S_jajutest::showNotices()
{
    // Reversed-standard notices come first, then run-rule notices in ascending grid row, since
    // QMap keeps its keys ordered.
    QStringList lines = m_reversed;
    for (const QString& n : m_ruleNotices)
        lines << n;
    m_notice->setText(lines.join(QLatin1Char('\n')));
    m_notice->setVisible(!lines.isEmpty());
}

// ---- readings and their judgement ---------------------------------------------------------

void frm_S_jajutest::ss_Click(int col, int row)
{
    // Only item rows and the columns from X1 through Check take keypad entry.
    if (row < 1 || row > m_items.size())
        return;
    if (col < gridCol(InspectionColumn::X1) || col > gridCol(InspectionColumn::Check))
        return;
    // A cancelled keypad leaves the cell and the row as they were.
    const auto typed = frmKey2_jaju::ask(this);
    if (!typed)
        return;
    const auto column = InspectionColumn(col - 1);
    m_items[row - 1].field(column) = *typed;
    showCell(column, row, *typed);
    // A Check entry is stored and shown, but judgeRow ignores it because it lies beyond X9.
    judgeRow(col, row);
    // No selection over the cell, so that a red reading shows red.
    m_ss->clearSelection();
}

void frm_S_jajutest::takeEdit(int gridRow, int gridColumn)
{
    // Positions are 0-based here; an edit outside the item rows or the column table is ignored.
    if (gridRow < 0 || gridRow >= m_items.size() || gridColumn < 0 || gridColumn >= int(InspectionColumn::Count))
        return;
    m_items[gridRow].field(InspectionColumn(gridColumn)) = m_spread->model()->text(gridRow, gridColumn);
    judgeRow(gridColumn + 1, gridRow + 1);
}

void frm_S_jajutest::showCell(QualitySql::InspectionColumn column, int row, const QString& text)
{
    // Writes only the grid cell; callers keep m_items in step themselves.
    m_spread->model()->setText(row - 1, gridCol(column) - 1, text);
}

void frm_S_jajutest::judgeRow(int col, int row)
{
    if (row < 1 || row > m_items.size())
        return;
    // Only a reading column (X1 to X9) triggers judging.
    if (col < gridCol(InspectionColumn::X1) || col > gridCol(InspectionColumn::X9))
        return;
    InspectionItemRow& item = m_items[row - 1];
    const auto judged = item.judgedReadings();
    // Only the three judged readings decide the verdict and which of the three shown reading cells
    // turn red.
    const InspectionRules::RowVerdict v = InspectionRules::judgeRow(item.max, item.min, {judged[0], judged[1], judged[2]});
    item.verdict = v.verdict;
    showCell(InspectionColumn::Verdict, row, v.verdict);
    m_spread->SetForeColor(gridCol(InspectionColumn::Verdict), row, v.verdictRed ? Red : Black);
    for (int i = 0; i < 3; ++i)
        m_spread->SetForeColor(gridCol(readingColumn(i)), row, v.readingRed[i] ? Red : Black);

    // Completion: every row has its three readings (never cleared here).
    QList<std::array<QString, 3>> readings;
    QStringList verdicts;
    for (const InspectionItemRow& r : std::as_const(m_items)) {
        readings.append(r.judgedReadings());
        verdicts << r.verdict;
    }
    if (InspectionRules::complete(readings))
        m_optCheck->setChecked(true);
    m_spread->KeyUpdateChk(0, row);
    // setVerdict checks pass or fail, and the exclusive group clears the other.
    setVerdict(InspectionRules::passed(verdicts));
    // Only a change to one of the three shown readings is checked against the control chart.
    if (col <= gridCol(InspectionColumn::X3))
        flagRow(row);
}

const QList<ControlChart::Subgroup>& frm_S_jajutest::history(const QString& itemCode)
{
    // Each item's history is read once and cached; a failed read caches an empty list, which stays
    // until clearInspection or lsQuery clears the cache.
    auto it = m_history.find(itemCode);
    if (it == m_history.end()) {
        // The inspection being entered is left out when it was stored before.
        const auto rows = InspectionHistory::load(DbConnection(), m_inspection.job.productCode, itemCode,
                                                  m_settings.chart.baseline + 8, Location + QStringLiteral(" history"));
        it = m_history.insert(itemCode, InspectionHistory::subgroups(rows.value_or(QList<InspectionHistory::Reading>{}),
                                                                     m_inspection.job.stepKey,
                                                                     InspectionRules::shiftValue(m_inspection.shift)));
    }
    return it.value();
}

void frm_S_jajutest::flagRow(int row)
{
    if (row < 1 || row > m_items.size())
        return;
    const InspectionItemRow& item = m_items.at(row - 1);
    const ControlChart::Bounds bounds = ControlChart::bounds(item.max, item.min);
    // With neither bound there is nothing to check, and any earlier amber or notice of the row
    // stays as it was.
    if (!bounds.upper && !bounds.lower)
        return;  // an OK/NG item has no chart
    QList<double> current;
    QList<int> numericCols;
    // Only readings that parse as numbers are checked, each with its column: e.g. "5.1", "" and
    // "OK" give current = [5.1], so only the first reading cell can turn amber.
    for (int i = 0; i < 3; ++i)
        if (const auto v = InspectionRules::number(item.x[size_t(i)])) {
            current << *v;
            numericCols << gridCol(readingColumn(i));
        }
    const ControlChart::EntryCheck check = ControlChart::checkEntry(history(item.itemCode), current, m_settings.chart);
    for (int i = 0; i < 3; ++i) {
        const int c = gridCol(readingColumn(i));
        // A violation colours the numeric reading cells amber; every other reading cell of the row
        // goes back to the unlocked colour.
        m_spread->SetColor(c, c, row, row, !check.violations.isEmpty() && numericCols.contains(c) ? TouchLook::RuleAmber
                                                                                                  : TouchLook::Unlocked);
    }
    // Each row keeps at most one notice, replaced on each check and removed once the readings
    // break no rule.
    if (check.violations.isEmpty())
        m_ruleNotices.remove(row);
    else
        m_ruleNotices.insert(row, item.itemName + QStringLiteral(" — ") + check.notice());
    showNotices();
}

void frm_S_jajutest::btnChart_Click()
{
    // The active row is 1-based, as m_items is indexed with row - 1.
    const int row = m_spread->ActiveRow();
    if (row < 1 || row > m_items.size()) {
        frm_MSG_001::notify(QStringLiteral("관리도를 볼 검사 항목을 선택하세요."), this);
        return;
    }
    const InspectionItemRow& item = m_items.at(row - 1);
    const ControlChart::Bounds bounds = ControlChart::bounds(item.max, item.min);
    if (!bounds.upper && !bounds.lower) {
        frm_MSG_001::notify(QStringLiteral("수치 검사 항목만 관리도를 볼 수 있습니다.\r\n(OK/NG 항목은 관리도가 없습니다.)"), this);
        return;
    }
    // The fields follow Item's order: product, item code, item name, MAX, MIN, unit.
    frm_S_ControlChart::open({m_inspection.job.productCode, item.itemCode, item.itemName, item.max, item.min, item.unit},
                             this);
}

void frm_S_jajutest::setVerdict(bool passed)
{
    (passed ? m_optPass : m_optNotpass)->setChecked(true);
}

// ---- inspector, save, delete ---------------------------------------------------------------

void frm_S_jajutest::lbl_employee_Click()
{
    // Closing the picker without a choice keeps the current inspector.
    if (const auto chosen = frm_S_jaju_employee::ask(this)) {
        m_inspection.inspectorName = chosen->name;
        m_inspection.inspectorNo = chosen->number;
        display();
    }
}

void frm_S_jajutest::btn_Savejaju_Click()
{
    InspectionSave::Request request;
    request.key = inspectionKey();
    request.quantity = m_inspection.job.quantity;
    request.complete = m_optCheck->isChecked();
    request.passed = m_optPass->isChecked();
    request.testerId = m_inspection.inspectorNo;
    request.testDate = SqlValue::isoDate(m_testDate->date());
    for (const InspectionItemRow& item : std::as_const(m_items))
        request.items << item.item();
    // The inspection number goes along even when empty; today, the time and the user come from the
    // clock and the session at the moment of saving.
    request.givenNumber = m_inspection.number;
    request.today = Clock::todayText();
    request.now = Clock::nowHHMMSS();
    request.userId = Session::current().userId();

    const auto result = InspectionSave::run(DbConnection(), request, Location + QStringLiteral(" btn_Savejaju_Click"));
    // A notice is shown whatever the outcome; anything but Saved keeps the entries on screen for
    // another try.
    if (!result.notice.isEmpty())
        frm_MSG_001::notify(result.notice, this);
    if (result.outcome != InspectionSave::Outcome::Saved)
        return;
    clearInspection();
    close();
}

void frm_S_jajutest::btn_deletejaju_Click()
{
    // Without a released standard there is no key to delete by.
    if (m_inspection.testNum.isEmpty())
        return;
    if (!frm_MSG_004::ask(this)) {
        frm_MSG_001::notify(QStringLiteral("삭제가 취소되었습니다."), this);
        return;
    }
    const auto result = InspectionDelete::run(DbConnection(), {inspectionKey()},
                                              Location + QStringLiteral(" btn_deletejaju_Click"));
    // Only a Deleted outcome shows its notice, clears and closes; any other outcome returns with
    // the screen unchanged.
    if (result.outcome != InspectionDelete::Outcome::Deleted)
        return;
    frm_MSG_001::notify(result.notice, this);
    clearInspection();
    close();
}

QualitySql::InspectionKey frm_S_jajutest::inspectionKey() const
{
    // lsQuery, save and delete all key the inspection this way, so they always address the same
    // stored inspection.
    return {m_inspection.job.productCode, m_inspection.job.stepKey, m_inspection.testNum,
            InspectionRules::shiftValue(m_inspection.shift)};
}

// ---- picture, clock, close ------------------------------------------------------------------

void frm_S_jajutest::imgProduct_Click()
{
    // When no product picture was found, the share's placeholder is shown instead.
    frmImgShow::showPicture(m_productPicture.isNull() ? QualityShare::placeholderPicture() : m_productPicture, this);
}

void frm_S_jajutest::Timer1_Timer()
{
    const QDateTime now = Clock::now();
    m_fields.value(QStringLiteral("lblDate"))->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    m_fields.value(QStringLiteral("lblTime"))->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

void frm_S_jajutest::btnExit_Click()
{
    close();
}

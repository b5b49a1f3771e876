#include "production/frm_S_dayReport.h"

#include "core/Clock.h"
#include "db/Db.h"
#include "production/ProductionSql.h"
#include "production/Quantity.h"
#include "ui/TouchLabel.h"
#include "production/frm_S_employee.h"
#include "production/frm_S_starttime.h"
#include "ui/Keypads.h"
#include "core/Reporter.h"
#include "ui/NavigationBar.h"
#include "ui/ScreenRegistry.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"
#include "ui/frm_MSG_001.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("frm_S_dayReport");
const QString Zero = QStringLiteral("0");
const QString NotReady = QStringLiteral("준비 중인 기능입니다.");
const QString EnterQuantitiesFirst = QStringLiteral("양품수량이나 불량수량을 먼저 입력 하십시오.");

// Fields that carry keys and flags; never shown.
const char* const HiddenFields[] = {
    "lblOp_seq_sub", "lblseq",      "lblProd_No",     "lblWC_code",       "lblProduct_code",
    "lblUnit_Code",  "lblLast_No",  "lblJakup_Sun",   "lblProduct_Gubun", "lblemployee_no",
    "lblWan_Yn",     "lblOrder_No", "lblNo",          "lblProcess_code",  "lblEquipment_code",
    "lblBox_Ea",     "lblLotno",    "lblCar_code",    "lblProduct_type_code",
};

// A whole number as the worker typed it or a field shows it ("1,200" included).
std::optional<qint64> wholeNumber(const QString& text)
{
    const auto q = Quantity::parse(text);
    if (!q || q->toString().contains(QLatin1Char('.')))
        return std::nullopt;
    return q->truncated();
}

QString quantityText(const QVariant& value)
{
    if (value.isNull())
        return Zero;
    const auto q = Quantity::parse(value.toString());
    return q ? q->toString() : value.toString();
}

void notify(const QString& message, QWidget* parent)
{
    frm_MSG_001::notify(message, parent);
}

} // namespace

frm_S_dayReport::frm_S_dayReport(QWidget* parent)
    : QWidget(parent)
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
    Timer1_Timer();
}

frm_S_dayReport::~frm_S_dayReport() = default;

QLabel* frm_S_dayReport::addField(const QString& name, bool touch)
{
    QLabel* l = touch ? new TouchLabel(this) : new QLabel(this);
    l->setObjectName(name);
    m_fields.insert(name, l);
    return l;
}

QString frm_S_dayReport::text(const QString& name) const
{
    const QLabel* l = m_fields.value(name);
    return l ? l->text() : QString();
}

void frm_S_dayReport::setText(const QString& name, const QString& value)
{
    if (QLabel* l = m_fields.value(name))
        l->setText(value);
}

void frm_S_dayReport::buildLayout()
{
    const QString captionStyle = QStringLiteral(
        "QLabel { background: rgb(217,222,253); color: rgb(39,63,197); border: 1px solid rgb(128,128,255); }");
    const QString valueStyle =
        QStringLiteral("QLabel { background: white; color: black; border: 1px solid rgb(128,128,255); padding: 0 6px; }");
    const QString touchStyle = QStringLiteral(
        "QLabel { background: rgb(255,255,192); color: black; border: 2px solid rgb(128,128,255);"
        " border-radius: 6px; padding: 0 6px; }");

    auto caption = [&](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setFont(TouchLook::nanumGothic(13, true));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(captionStyle);
        l->setMinimumHeight(36);
        return l;
    };
    auto value = [&](const QString& name, bool touch, int points, Qt::Alignment align) {
        QLabel* l = addField(name, touch);
        l->setFont(TouchLook::nanumGothic(points, true));
        l->setAlignment(align | Qt::AlignVCenter);
        l->setStyleSheet(touch ? touchStyle : valueStyle);
        l->setMinimumHeight(touch ? TouchLook::MinTouchTarget + 4 : 46);
        l->setMinimumWidth(60);
        return l;
    };

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 4, 6, 6);
    page->setSpacing(6);

    m_nav = new NavigationBar(NavigationBar::Target::ProductionStatus, this);
    page->addWidget(m_nav);

    QLabel* banner = addField(QStringLiteral("lblWC_name"));
    banner->setFont(TouchLook::nanumGothic(22, true));
    banner->setAlignment(Qt::AlignCenter);
    banner->setMinimumHeight(52);
    banner->setStyleSheet(TouchLook::headingSheet());
    page->addWidget(banner);

    // Captions above their values.
    auto* top = new QGridLayout;
    top->setSpacing(4);
    struct Column {
        const char* caption;
        const char* field;
        bool touch;
    };
    const Column columns[] = {
        {"지시 일자", "lblJakupdate", false}, {"작업자", "lblEmployee_name", true}, {"작업 인원", "lblJakupsu", true},
        {"시작일자", "lblStDate", false},     {"시작시간", "lblStTime", true},     {"경과시간", "lblMin", false},
        {"진행율", "lblProgress", false},
    };
    for (int i = 0; i < int(std::size(columns)); ++i) {
        top->addWidget(caption(QString::fromUtf8(columns[i].caption)), 0, i);
        top->addWidget(value(QString::fromLatin1(columns[i].field), columns[i].touch, 16, Qt::AlignHCenter), 1, i);
        top->setColumnStretch(i, 1);
    }
    page->addLayout(top);

    // Captions beside their values.
    auto row = [&](const QList<std::pair<QString, QLabel*>>& pairs, const QList<int>& stretches) {
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        for (int i = 0; i < pairs.size(); ++i) {
            QLabel* c = caption(pairs.at(i).first);
            c->setFixedWidth(120);
            line->addWidget(c);
            line->addWidget(pairs.at(i).second, stretches.value(i, 1));
        }
        page->addLayout(line);
    };
    const auto right = Qt::AlignRight;
    row({{QStringLiteral("작업번호"), value(QStringLiteral("lbl_jakupjisi_num"), false, 15, Qt::AlignLeft)},
         {QStringLiteral("지시수량"), value(QStringLiteral("lblJisi_Cnt"), false, 16, right)},
         {QStringLiteral("생산 수량"), value(QStringLiteral("lblJakup_Cnt"), false, 16, right)}},
        {3, 2, 2});
    row({{QStringLiteral("품번"), value(QStringLiteral("lblpumbun"), false, 15, Qt::AlignLeft)},
         {QStringLiteral("품명"), value(QStringLiteral("lblproduct_name"), false, 15, Qt::AlignLeft)}},
        {2, 3});
    row({{QStringLiteral("양품 수량"), value(QStringLiteral("lblOk_Cnt"), true, 24, right)},
         {QStringLiteral("불량 수량"), value(QStringLiteral("lblBad_Cnt"), true, 24, right)}},
        {1, 1});

    m_ss = new QTableView(this);
    m_ss->setObjectName(QStringLiteral("ss"));
    page->addWidget(m_ss, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto button = [&](const QString& name, const QString& caption, const QColor& face, void (frm_S_dayReport::*slot)()) {
        TouchLook::ButtonStyle style = TouchLook::dialogButton(face, 17);
        style.radius = 8;
        style.border = 0;
        QPushButton* b = TouchLook::button(this, name, caption, style);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(QStringLiteral("btnEnd"), QStringLiteral("작업종료"), TouchLook::EndRed, &frm_S_dayReport::btnEnd_Click);
    button(QStringLiteral("btnGongJung"), QStringLiteral("공정이동표 출력"), TouchLook::ConfirmBlue,
           &frm_S_dayReport::btnGongJung_Click);
    button(QStringLiteral("btnGongJung_Last"), QStringLiteral("공정이동표 출력(잔여)"), TouchLook::ConfirmBlue,
           &frm_S_dayReport::btnGongJung_Last_Click);
    button(QStringLiteral("CmdChange"), QStringLiteral("작업전환"), TouchLook::ChangeGrey,
           &frm_S_dayReport::CmdChange_Click);
    page->addLayout(buttons);

    for (const char* name : HiddenFields)
        addField(QString::fromLatin1(name))->hide();

    auto touch = [&](const QString& name, void (frm_S_dayReport::*slot)()) {
        connect(static_cast<TouchLabel*>(m_fields.value(name)), &TouchLabel::clicked, this, slot);
    };
    touch(QStringLiteral("lblOk_Cnt"), &frm_S_dayReport::lblOk_Cnt_Click);
    touch(QStringLiteral("lblBad_Cnt"), &frm_S_dayReport::lblBad_Cnt_Click);
    touch(QStringLiteral("lblJakupsu"), &frm_S_dayReport::lblJakupsu_Click);
    touch(QStringLiteral("lblEmployee_name"), &frm_S_dayReport::lblEmployee_name_Click);
    touch(QStringLiteral("lblStTime"), &frm_S_dayReport::lblStTime_Click);

    for (const char* name : {"lblJisi_Cnt", "lblJakup_Cnt", "lblOk_Cnt", "lblBad_Cnt"})
        setText(QString::fromLatin1(name), Zero);
}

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
}

bool frm_S_dayReport::jobLoaded() const
{
    return !text(QStringLiteral("lblOp_seq_sub")).isEmpty();
}

// ---- loading ---------------------------------------------------------------------------

void frm_S_dayReport::lsQuery()
{
    ResultSet& rs = SharedResultSet();
    rs.close();
    const QString statement = ProductionSql::runningJob(text(QStringLiteral("lblOp_seq_sub")), Clock::today());
    const bool found = DbOpenQuery(statement, DbConnection(), false, Caption + QStringLiteral(" lsQuery"));
    if (found) {
        auto col = [&](const char* name) {
            const QVariant v = rs.value(QString::fromUtf8(name));
            return v.isNull() ? QString() : v.toString();
        };
        setText(QStringLiteral("lblJakupdate"), col("지시일자"));
        setText(QStringLiteral("lblEmployee_name"), col("작업자"));
        setText(QStringLiteral("lblJakupsu"), quantityText(rs.value(QStringLiteral("작업인원"))));
        setText(QStringLiteral("lbl_jakupjisi_num"), col("작업지시번호"));
        setText(QStringLiteral("lblProd_No"), col("작업번호"));
        setText(QStringLiteral("lblseq"), col("작업지시번호"));
        setText(QStringLiteral("lblOp_seq_sub"), col("생산실적번호"));
        setText(QStringLiteral("lblWC_code"), col("공정코드"));
        setText(QStringLiteral("lblWC_name"), QStringLiteral("공정명 : ") + col("공정명"));
        setText(QStringLiteral("lblEquipment_code"), col("설비코드"));
        setText(QStringLiteral("lblProduct_code"), col("제품코드"));
        setText(QStringLiteral("lblpumbun"), col("품번"));
        setText(QStringLiteral("lblproduct_name"), col("품명"));
        setText(QStringLiteral("lblUnit_Code"), col("단위"));
        // The running job's stored quantities are shown, so that a reopening or a restart
        // of the terminal goes on counting where it stood. The good quantity is stored while
        // counting, so it is added back to the remaining instruction quantity, which the
        // statement computes net of it.
        const QString good = quantityText(rs.value(QStringLiteral("양품수량")));
        const QString bad = quantityText(rs.value(QStringLiteral("불량수량")));
        const auto remaining = Quantity::parse(quantityText(rs.value(QStringLiteral("지시수량"))));
        const auto goodQty = Quantity::parse(good);
        setText(QStringLiteral("lblJisi_Cnt"),
                remaining && goodQty && !remaining->isZero() ? (*remaining + *goodQty).toString()
                                                             : quantityText(rs.value(QStringLiteral("지시수량"))));
        setText(QStringLiteral("lblBad_Cnt"), bad);
        const auto badQty = Quantity::parse(bad);
        setText(QStringLiteral("lblJakup_Cnt"),
                goodQty && badQty ? (*goodQty + *badQty).toString() : Zero);
        setGood(good);
        setText(QStringLiteral("lblStDate"), col("시작일자"));
        setText(QStringLiteral("lblStTime"), col("시작시간"));
        setText(QStringLiteral("lblLast_No"), col("Last_No"));
        setText(QStringLiteral("lblJakup_Sun"), quantityText(rs.value(QStringLiteral("지시순번"))));
        setText(QStringLiteral("lblProduct_Gubun"), col("제품구분"));
        setText(QStringLiteral("lblemployee_no"), col("작업자사번"));
        rs.close();
        m_deriveGood = true;
        refreshElapsed();
    } else {
        for (const char* name : {"lblJakupdate", "lblEmployee_name", "lblJakupsu", "lbl_jakupjisi_num", "lblOp_seq_sub",
                                 "lblWC_code", "lblProduct_code", "lblpumbun", "lblproduct_name", "lblProgress",
                                 "lblStDate", "lblStTime", "lblMin", "lblCar_code", "lblLotno", "lblProduct_Gubun",
                                 "lblseq", "lblEquipment_code", "lblWC_name"})
            setText(QString::fromLatin1(name), QString());
        for (const char* name : {"lblJisi_Cnt", "lblJakup_Cnt", "lblBad_Cnt"})
            setText(QString::fromLatin1(name), Zero);
        setGood(Zero);
        rs.close();
        m_deriveGood = false;
    }
    lsBottomQuery();
}

// ---- clock and quantities ----------------------------------------------------------------

void frm_S_dayReport::Timer1_Timer()
{
    m_nav->refreshClock();
    refreshElapsed();
    const auto ok = wholeNumber(text(QStringLiteral("lblOk_Cnt")));
    const auto bad = wholeNumber(text(QStringLiteral("lblBad_Cnt")));
    const auto produced = wholeNumber(text(QStringLiteral("lblJakup_Cnt")));
    if (m_deriveGood) {
        if (produced && bad)
            setGood(QString::number(*produced - *bad));
    } else if (ok && bad) {
        setText(QStringLiteral("lblJakup_Cnt"), QString::number(*ok + *bad));
    }
}

void frm_S_dayReport::refreshElapsed()
{
    const QString date = text(QStringLiteral("lblStDate"));
    if (date.isEmpty())
        return;
    const QString moment = date + QLatin1Char(' ') + text(QStringLiteral("lblStTime")).trimmed();
    QDateTime start = QDateTime::fromString(moment, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!start.isValid())
        start = QDateTime::fromString(moment, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!start.isValid())
        return;
    // Minute boundaries are counted: both moments cut to the whole minute.
    const auto minute = [](const QDateTime& t) {
        return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
    };
    const qint64 minutes = minute(start).secsTo(minute(Clock::now())) / 60;
    setText(QStringLiteral("lblMin"), QString::number(minutes) + QStringLiteral("분"));
}

void frm_S_dayReport::setGood(const QString& value)
{
    const bool changed = text(QStringLiteral("lblOk_Cnt")) != value;
    setText(QStringLiteral("lblOk_Cnt"), value);
    if (changed || text(QStringLiteral("lblProgress")).isEmpty())
        refreshProgress();
}

void frm_S_dayReport::refreshProgress()
{
    const QString remainingText = text(QStringLiteral("lblJisi_Cnt"));
    const QString goodText = text(QStringLiteral("lblOk_Cnt"));
    QString progress = QStringLiteral("0%");
    if (remainingText != Zero && !remainingText.isEmpty() && !goodText.isEmpty()) {
        const auto remaining = Quantity::parse(remainingText);
        const auto good = Quantity::parse(goodText);
        if (remaining && good && !remaining->isZero())
            progress = QString::number((*good * Quantity::whole(100)).dividedTruncated(*remaining)) + QLatin1Char('%');
    }
    setText(QStringLiteral("lblProgress"), progress);
}

std::optional<qint64> frm_S_dayReport::keypadNumber(bool* cancelled)
{
    frmKey2 keypad(this);
    keypad.exec();
    const QString typed = frmKey2::KEYPAD_no;
    *cancelled = typed.isEmpty();
    if (typed.isEmpty())
        return std::nullopt;
    return wholeNumber(typed);
}

void frm_S_dayReport::lblOk_Cnt_Click()
{
    if (!jobLoaded())
        return;
    bool cancelled = false;
    const auto good = keypadNumber(&cancelled);
    m_deriveGood = true;
    if (cancelled)
        return;
    if (!good) {
        notify(QStringLiteral("양품수량은 숫자로 입력하십시오."), this);
        return;
    }
    setGood(QString::number(*good));
    const auto bad = wholeNumber(text(QStringLiteral("lblBad_Cnt")));
    setText(QStringLiteral("lblJakup_Cnt"), QString::number(bad.value_or(0) + *good));
    // Stored at once, so that a reopening or a restart loses no counted part.
    if (!DbExecute(ProductionSql::goodQuantity(*good, text(QStringLiteral("lblOp_seq_sub"))), DbConnection(),
                   Caption + QStringLiteral(" lblOk_Cnt_Click")))
        notify(QStringLiteral("저장 실패"), this);
    lsBottomQuery();
    lsTuip_Sum();
    m_deriveGood = false;
}

void frm_S_dayReport::lblBad_Cnt_Click()
{
    if (!jobLoaded())
        return;
    notify(NotReady, this);
}

void frm_S_dayReport::lblJakupsu_Click()
{
    if (!jobLoaded())
        return;
    bool cancelled = false;
    const auto workers = keypadNumber(&cancelled);
    if (cancelled)
        return;
    if (!workers) {
        notify(QStringLiteral("작업인원은 숫자로 입력하십시오."), this);
        return;
    }
    setText(QStringLiteral("lblJakupsu"), QString::number(*workers));
    if (!DbExecute(ProductionSql::workerCount(*workers, text(QStringLiteral("lblOp_seq_sub"))), DbConnection(),
                   Caption + QStringLiteral(" lblJakupsu_Click")))
        notify(QStringLiteral("저장 실패"), this);
}

void frm_S_dayReport::lblEmployee_name_Click()
{
    if (!jobLoaded())
        return;
    frm_S_employee dialog(this);
    dialog.exec();
}

void frm_S_dayReport::lblStTime_Click()
{
    if (!jobLoaded())
        return;
    frm_S_starttime dialog(this);
    dialog.exec();
    refreshElapsed();
}

// ---- material grid -------------------------------------------------------------------------

void frm_S_dayReport::lsBottomQuery()
{
    m_cs1->SetbindRS(ProductionSql::bomComponents(text(QStringLiteral("lblProduct_code"))), Caption);
}

void frm_S_dayReport::lsTuip_Sum()
{
    if (text(QStringLiteral("lblBad_Cnt")).isEmpty())
        setText(QStringLiteral("lblBad_Cnt"), Zero);
    const auto good = Quantity::parse(text(QStringLiteral("lblOk_Cnt")));
    const auto bad = Quantity::parse(text(QStringLiteral("lblBad_Cnt")));
    for (int r = 1; r <= m_cs1->MaxRows(); ++r) {
        if (text(QStringLiteral("lblJakup_Cnt")).isEmpty()) {
            notify(QStringLiteral("작업수량이 없습니다."), this);
            continue;
        }
        const auto usage = Quantity::parse(m_cs1->ValueWithColID(QStringLiteral("usage"), r));
        if (!good || !bad || !usage)
            continue;
        const QString need = ((*good + *bad) * *usage).toString();
        m_cs1->setValueWithColID(QStringLiteral("투입수량"), r, need);
        m_cs1->setValueWithColID(QStringLiteral("계산수량"), r, need);
    }
}

void frm_S_dayReport::lsChk_Lot()
{
    const int r = m_cs1->ActiveRow();
    if (r < 1 || r > m_cs1->MaxRows())
        return;
    const auto stock = Quantity::parse(m_cs1->ValueWithColID(QStringLiteral("LOT재고"), r));
    const auto need = Quantity::parse(m_cs1->ValueWithColID(QStringLiteral("투입수량"), r));
    if (!stock || !need || !(*stock - *need).isNegative())
        return;
    m_cs1->CopyRow(r, m_cs1->ColByID(QStringLiteral("LOT NO")));
    m_cs1->setValueWithColID(QStringLiteral("투입수량"), r + 1, (*need - *stock).toString());
    m_cs1->setValueWithColID(QStringLiteral("투입수량"), r,
                             m_cs1->ValueWithColID(QStringLiteral("LOT재고"), r + 1));
    m_cs1->setValueWithColID(QStringLiteral("LOT NO"), r + 1, Zero);
    m_cs1->setValueWithColID(QStringLiteral("LOT재고"), r + 1, Zero);
}

void frm_S_dayReport::ss_Click(int col, int row)
{
    if (col < 1 || row < 1)
        return;
    const QString id = m_cs1->GetColID(col);
    const auto good = wholeNumber(text(QStringLiteral("lblOk_Cnt"))).value_or(0);
    const auto bad = wholeNumber(text(QStringLiteral("lblBad_Cnt"))).value_or(0);
    const bool counted = good != 0 || bad != 0;
    if (id == QStringLiteral("투입수량")) {
        if (!counted) {
            Reporter::report(EnterQuantitiesFirst, QStringLiteral("입력순서 오류"), Reporter::Icon::Critical);
            return;
        }
        frmKey2 keypad(this);
        keypad.exec();
        const QString typed = frmKey2::KEYPAD_no;
        if (typed.isEmpty())
            return;
        const auto q = Quantity::parse(typed);
        if (!q) {
            notify(QStringLiteral("투입수량은 숫자로 입력하십시오."), this);
            return;
        }
        m_cs1->setValueWithColID(QStringLiteral("투입수량"), m_cs1->ActiveRow(), q->toString());
    } else if (id == QLatin1String("LOT NO")) {
        if (!counted) {
            notify(EnterQuantitiesFirst, this);
            return;
        }
        if (m_cs1->TextWithColID(QStringLiteral("LOT NO"), row) == Zero)
            notify(NotReady, this);  // the lot selection by barcode comes with its own screen
        else
            notify(QStringLiteral("등록한 LOT NO는 변경할 수 없습니다."), this);
    }
}

// ---- job end and the other buttons ----------------------------------------------------------

void frm_S_dayReport::btnEnd_Click()
{
    if (text(QStringLiteral("lblproduct_name")).isEmpty() && text(QStringLiteral("lblOp_seq_sub")).isEmpty()
        && text(QStringLiteral("lblJakupdate")).isEmpty())
        return;
    const auto good = wholeNumber(text(QStringLiteral("lblOk_Cnt")));
    if (good && *good == 0) {
        notify(QStringLiteral("양품수량이 0입니다."), this);
        return;
    }
    refreshElapsed();
    const auto bad = wholeNumber(text(QStringLiteral("lblBad_Cnt")));
    const auto workers = wholeNumber(text(QStringLiteral("lblJakupsu")));
    const QString minText = text(QStringLiteral("lblMin")).section(QStringLiteral("분"), 0, 0);
    const auto minutes = wholeNumber(minText);
    // Values that cannot enter the statements stop the end before anything is written.
    QString problem;
    if (!good)
        problem = QStringLiteral("양품수량이 숫자가 아닙니다.");
    else if (!bad)
        problem = QStringLiteral("불량수량이 숫자가 아닙니다.");
    else if (!workers)
        problem = QStringLiteral("작업인원이 숫자가 아닙니다.");
    else if (!minutes)
        problem = QStringLiteral("경과시간을 알 수 없습니다.\n시작시간을 확인하십시오.");
    if (!problem.isEmpty()) {
        notify(problem, this);
        return;
    }

    ProductionSql::JobEnd job;
    job.stepKey = text(QStringLiteral("lbl_jakupjisi_num"));
    job.opSeqSub = text(QStringLiteral("lblOp_seq_sub"));
    job.workOrderKey = text(QStringLiteral("lblProd_No"));
    job.productCode = text(QStringLiteral("lblProduct_code"));
    job.good = *good;
    job.defect = *bad;
    job.workers = *workers;
    job.minutes = *minutes;
    job.employeeNo = text(QStringLiteral("lblemployee_no"));
    job.finishedFlag = text(QStringLiteral("lblWan_Yn"));
    job.orderNo = text(QStringLiteral("lblOrder_No"));
    job.orderLine = text(QStringLiteral("lblNo"));
    job.startDate = text(QStringLiteral("lblStDate"));
    job.startTime = text(QStringLiteral("lblStTime"));
    job.now = Clock::now();
    job.userId = SessionUserId;

    StatementList.clear();
    StatementList = ProductionSql::jobEndStatements(job);
    if (!DbExecuteBatch(StatementList, DbConnection(), Caption + QStringLiteral(" btnEnd_Click"))) {
        notify(QStringLiteral("저장 실패"), this);
        return;
    }
    notify(QStringLiteral("저장이 완료되었습니다."), this);
    clearJob();

    // Back to the work-order list, refreshed.
    const QString list = NavigationBar::screenName(NavigationBar::Target::WorkOrders);
    if (QWidget* w = ScreenRegistry::show(list)) {
        if (w->metaObject()->indexOfMethod("btnFind_Click()") >= 0)
            QMetaObject::invokeMethod(w, "btnFind_Click");
    }
    close();
}

void frm_S_dayReport::clearJob()
{
    for (const char* name : {"lblJakupdate", "lblEmployee_name", "lblJakupsu", "lbl_jakupjisi_num", "lblOp_seq_sub",
                             "lblWC_code", "lblWC_name", "lblProduct_code", "lblpumbun", "lblproduct_name",
                             "lblStDate", "lblStTime", "lblMin", "lblProgress", "lblemployee_no", "lblseq",
                             "lblJakup_Cnt", "lblEquipment_code", "lblProduct_Gubun", "lblLotno"})
        setText(QString::fromLatin1(name), QString());
    for (const char* name : {"lblJisi_Cnt", "lblBad_Cnt", "lblOk_Cnt"})
        setText(QString::fromLatin1(name), Zero);
    m_cs1->model()->setRowCount(0);
    m_deriveGood = false;
}

void frm_S_dayReport::CmdChange_Click()
{
    // On the press the job change has nothing to do yet.
    if (text(QStringLiteral("lblWC_code")) != QLatin1String("1000"))
        notify(QStringLiteral("작업전환은\n프레스작업만 가능합니다."), this);
}

void frm_S_dayReport::btnGongJung_Click()
{
    notify(NotReady, this);
}

void frm_S_dayReport::btnGongJung_Last_Click()
{
    notify(NotReady, this);
}

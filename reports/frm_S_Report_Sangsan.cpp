#include "reports/frm_S_Report_Sangsan.h"

#include "net/LocalAddress.h"
#include "reports/ReportSql.h"
#include "ui/Keypads.h"
#include "ui/TouchDatePicker.h"
#include "ui/TouchLook.h"
#include "ui/frm_MSG_001.h"

#include <QHBoxLayout>
#include <QMetaMethod>
#include <QPushButton>

#include <cmath>

namespace {

// Grid quantities are whole numbers; an empty cell counts 0.
qint64 wholeNumber(const QString& value)
{
    return std::llround(value.toDouble());
}

} // namespace

frm_S_Report_Sangsan::frm_S_Report_Sangsan(QWidget* parent)
    : ReportListScreen(QStringLiteral("frm_S_Report_Sangsan"), QStringLiteral("실적내역"),
                       NavigationBar::Target::ResultsList, QStringLiteral("실적내역 전체조회"), parent)
{
    // Quantities of up to 60 digits without decimals, their captions on two lines so the
    // shown columns fit the panel; the packing, print-count and label columns stay hidden on
    // this screen but keep their values for the label printing.
    const auto Number = SpreadCellType::Number;
    const auto Button = SpreadCellType::Button;
    const auto Right = SpreadHAlign::Right;
    const auto Centre = SpreadHAlign::Center;
    const SpreadColumnTable columns = {
        {.id = "작업지시번호", .caption = "작업지시번호", .width = 15},
        {.id = "생산실적순번", .caption = "생산실적순번", .width = 14, .hidden = true},
        {.id = "공정코드", .caption = "공정코드", .width = 6, .hidden = true},
        {.id = "공정명", .caption = "공정명", .width = 10},
        {.id = "설비명", .caption = "설비명", .width = 23},
        {.id = "product_code", .caption = "product_code", .width = 15, .halign = Centre, .hidden = true},
        {.id = "품번", .caption = "품번", .width = 33},
        {.id = "Rev.No", .caption = "Rev.No", .width = 8, .hidden = true},
        {.id = "품명", .caption = "품명", .width = 30},
        {.id = "계획수량", .caption = "계획\n수량", .width = 10, .type = Number, .halign = Right, .maxLength = 60,
         .separators = true},
        {.id = "생산수량", .caption = "생산\n수량", .width = 10, .type = Number, .halign = Right, .maxLength = 60,
         .separators = true},
        {.id = "양품수량", .caption = "양품\n수량", .width = 10, .type = Number, .halign = Right, .maxLength = 60,
         .separators = true},
        {.id = "불량수량", .caption = "불량\n수량", .width = 10, .type = Number, .halign = Right, .maxLength = 60,
         .separators = true},
        {.id = "소포장수량", .caption = "소포장\n수량", .width = 8, .type = Number, .halign = Centre, .maxLength = 60,
         .separators = true, .hidden = true},
        {.id = "소출력수", .caption = "소포장\n출력수", .width = 8, .type = Number, .halign = Centre, .maxLength = 60,
         .separators = true, .hidden = true, .locked = false},
        {.id = "바코드소포장", .caption = "바코드\n소포장", .width = 8, .type = Button, .hidden = true, .locked = false},
        {.id = "대포장수량", .caption = "대포장\n수량", .width = 8, .type = Number, .halign = Centre, .maxLength = 60,
         .separators = true, .hidden = true},
        {.id = "대출력수", .caption = "대포장\n출력수", .width = 8, .type = Number, .halign = Centre, .maxLength = 60,
         .separators = true, .hidden = true, .locked = false},
        {.id = "바코드대포장", .caption = "바코드\n대포장", .width = 8, .type = Button, .hidden = true, .locked = false},
        {.id = "사번", .caption = "사번", .width = 8, .hidden = true},
        {.id = "성명", .caption = "성명", .width = 15, .hidden = true},
        {.id = "차종명", .caption = "차종명", .width = 15, .hidden = true},
        {.id = "종료날짜", .caption = "종료날짜", .width = 15, .hidden = true},
    };
    defineGrid(columns, 0);

    QHBoxLayout* commands = toolRow();
    dtpSt_date = new TouchDatePicker(QStringLiteral("dtpSt_date"), this);
    commands->addWidget(dtpSt_date);
    commands->addStretch(1);
    TouchLook::ButtonStyle print = TouchLook::dialogButton(TouchLook::ConfirmBlue, 17);
    print.radius = 8;
    print.border = 0;
    print.minWidth = 200;
    btn_gongjung = TouchLook::button(this, QStringLiteral("btn_gongjung"), QStringLiteral("공정이동표 출력"), print);
    commands->addWidget(btn_gongjung);

    connect(btn_gongjung, &QPushButton::clicked, this, &frm_S_Report_Sangsan::btn_gongjung_Click);
    connect(&spread(), &clsSpread::Click, this, &frm_S_Report_Sangsan::ss_Click);
    connect(&spread(), &clsSpread::ButtonClicked, this, &frm_S_Report_Sangsan::ss_ButtonClicked);
    // Another day lists that day's results of every process.
    connect(dtpSt_date, &TouchDatePicker::dateChanged, this, &frm_S_Report_Sangsan::btnFind_Click);
}

QString frm_S_Report_Sangsan::processStatement() const
{
    return ReportSql::terminalProcesses(dtpSt_date->dateText(), TerminalAddress());
}

QString frm_S_Report_Sangsan::listStatement() const
{
    return ReportSql::productionResults(dtpSt_date->dateText(), TerminalAddress(), processCode());
}

void frm_S_Report_Sangsan::afterQuery()
{
    spread().SetCellText(QStringLiteral("바코드소포장"), clsSpread::AllRows, QStringLiteral("출력"));
    spread().SetCellText(QStringLiteral("바코드대포장"), clsSpread::AllRows, QStringLiteral("출력"));
    computePrintCounts();
}

void frm_S_Report_Sangsan::computePrintCounts()
{
    clsSpread& s = spread();
    const struct {
        const char* quantity;
        const char* count;
    } boxes[] = {{"소포장수량", "소출력수"}, {"대포장수량", "대출력수"}};
    for (int r = 1; r <= s.MaxRows(); ++r) {
        const QString good = s.ValueWithColID(QStringLiteral("양품수량"), r);
        for (const auto& box : boxes) {
            const qint64 count = ProductionResultRules::boxCount(good, s.GetCellText(QString::fromUtf8(box.quantity), r));
            s.setValueWithColID(QString::fromUtf8(box.count), r, QString::number(count));
        }
    }
}

void frm_S_Report_Sangsan::ss_Click(int col, int row)
{
    const QString id = spread().GetColID(col);
    if (id != QStringLiteral("소출력수") && id != QStringLiteral("대출력수"))
        return;
    if (row < 1 || row > spread().MaxRows())
        return;
    spread().setValueWithColID(id, row, frmKey2::ask(this).value_or(QString()));
}

void frm_S_Report_Sangsan::ss_ButtonClicked(int col, int row, int buttonDown)
{
    if (buttonDown != 0 || row < 1 || row > spread().MaxRows())
        return;
    const QString id = spread().GetColID(col);
    if (id == QStringLiteral("바코드소포장"))
        emit boxLabelRequested(this->row(row), Box::Small);
    else if (id == QStringLiteral("바코드대포장"))
        emit boxLabelRequested(this->row(row), Box::Large);
}

ProductionResultRow frm_S_Report_Sangsan::row(int r) const
{
    const clsSpread& s = spread();
    const auto text = [&](const char* id) { return s.TextWithColID(QString::fromUtf8(id), r); };
    const auto number = [&](const char* id) { return wholeNumber(s.ValueWithColID(QString::fromUtf8(id), r)); };
    ProductionResultRow out;
    out.workOrderKey = text("작업지시번호");
    out.resultKey = text("생산실적순번");
    out.processCode = text("공정코드");
    out.processName = text("공정명");
    out.equipmentName = text("설비명");
    out.productCode = text("product_code");
    out.pumbun = text("품번");
    out.revNo = text("Rev.No");
    out.productName = text("품명");
    out.planQty = number("계획수량");
    out.producedQty = number("생산수량");
    out.goodQty = number("양품수량");
    out.defectQty = number("불량수량");
    out.smallBoxQty = number("소포장수량");
    out.smallPrintCount = number("소출력수");
    out.largeBoxQty = number("대포장수량");
    out.largePrintCount = number("대출력수");
    out.employeeNo = text("사번");
    out.employeeName = text("성명");
    out.carName = text("차종명");
    out.endDate = text("종료날짜");
    return out;
}

std::optional<ProductionResultRow> frm_S_Report_Sangsan::selectedRow() const
{
    const clsSpread& s = spread();
    const int r = s.ActiveRow();
    if (r < 1 || r > s.MaxRows())
        return std::nullopt;
    return row(r);
}

void frm_S_Report_Sangsan::addCommandButton(QPushButton* button)
{
    QHBoxLayout* commands = toolRow();
    commands->insertWidget(commands->indexOf(btn_gongjung) + 1, button);
}

void frm_S_Report_Sangsan::btn_gongjung_Click()
{
    const auto selected = selectedRow();
    if (!selected) {
        frm_MSG_001::notify(QStringLiteral("출력할 생산실적을 선택하세요."), this);
        return;
    }
    if (!isSignalConnected(QMetaMethod::fromSignal(&frm_S_Report_Sangsan::moveTicketRequested))) {
        frm_MSG_001::notify(QStringLiteral("공정이동표를 출력할 수 없습니다."), this);
        return;
    }
    emit moveTicketRequested(*selected);
}

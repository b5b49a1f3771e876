/*
 * Builds the production results screen: its grid columns, a date picker, the print buttons and the
 * statements run for the picked date. Each query's records become ProductionResultRow values in
 * m_rows, with label counts worked out from the good and packing quantities. Grid line n (1-based)
 * is m_rows[n-1], and the count cells, the box-label buttons and the label dialog read or write
 * rows through that mapping. Printing goes through the callbacks held in m_printing.
 */
#include "reports/frm_S_Report_Sangsan.h"

#include "net/LocalAddress.h"
#include "base/reports/ReportSql.h"
#include "ui/Keypads.h"
#include "ui/TouchDatePicker.h"
#include "ui/TouchLook.h"
#include "ui/frm_MSG_001.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <cmath>

namespace {

// Quantities and counts are whole numbers; an empty text counts 0.
qint64 wholeNumber(const QString& value)
{
    return std::llround(value.toDouble());
}

// A packing quantity as the dialog shows it: 0 stands for none.
QString quantityText(qint64 q)
{
    // This reverses wholeNumber's empty-is-0 rule, so boxCount receives an unset packing quantity
    // as empty text rather than as "0".
    return q == 0 ? QString() : QString::number(q);
}

} // namespace

// m_printing is moved in before the body runs, because the body tests labelDialog to decide
// whether the label button is made.
frm_S_Report_Sangsan::frm_S_Report_Sangsan(ResultPrinting printing, QWidget* parent)
    : ReportListScreen(QStringLiteral("frm_S_Report_Sangsan"), QStringLiteral("실적내역"),
                       NavigationBar::Target::ResultsList, QStringLiteral("실적내역 전체조회"), parent)
    , m_printing(std::move(printing))
{
    // Quantities of up to 60 digits without decimals, their captions on two lines so the
    // shown columns fit the panel; the packing, print-count and label columns stay hidden on
    // this screen (the rows hold the packing quantities and counts).
    const auto Number = SpreadCellType::Number;
    const auto Button = SpreadCellType::Button;
    const auto Right = SpreadHAlign::Right;
    const auto Centre = SpreadHAlign::Center;
    // The click handlers and afterQuery look cells up by these ids, so 소출력수, 대출력수, 바코드소포장 and
    // 바코드대포장 must keep their spelling. These four are the only columns marked locked = false.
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
    if (m_printing.labelDialog) {
        TouchLook::ButtonStyle label = print;
        label.minWidth = 160;
        btnLabel = TouchLook::button(this, QStringLiteral("btnLabel"), QStringLiteral("라벨 출력"), label);
        commands->addWidget(btnLabel);
        connect(btnLabel, &QPushButton::clicked, this, &frm_S_Report_Sangsan::btnLabel_Click);
    }

    connect(btn_gongjung, &QPushButton::clicked, this, &frm_S_Report_Sangsan::btn_gongjung_Click);
    connect(&spread(), &clsSpread::Click, this, &frm_S_Report_Sangsan::ss_Click);
    connect(&spread(), &clsSpread::ButtonClicked, this, &frm_S_Report_Sangsan::ss_ButtonClicked);
    // Another day lists that day's results of every process.
    connect(dtpSt_date, &TouchDatePicker::dateChanged, this, &frm_S_Report_Sangsan::btnFind_Click);
}

QString frm_S_Report_Sangsan::processStatement() const
{
    // These are the process choices for the picked date and this terminal's address. listStatement
    // narrows the results further by the process picked through processCode.
    return ReportSql::terminalProcesses(dtpSt_date->dateText(), TerminalAddress());
}

QString frm_S_Report_Sangsan::listStatement() const
{
    return ReportSql::productionResults(dtpSt_date->dateText(), TerminalAddress(), processCode());
}

void frm_S_Report_Sangsan::rowsLoaded(const QList<QVariantList>& records)
{
    // m_rows is rebuilt from scratch on every query, so its order and size follow the records just
    // loaded, which the line-to-row mapping relies on.
    m_rows.clear();
    m_rows.reserve(size_t(records.size()));
    for (const QVariantList& record : records) {
        ProductionResultRow r = ProductionResultRow::fromRecord(record);
        // Labels to print for the good pieces at the packing quantities (none set yet: 0).
        r.smallPrintCount = ProductionResultRules::boxCount(QString::number(r.goodQty), quantityText(r.smallBoxQty));
        r.largePrintCount = ProductionResultRules::boxCount(QString::number(r.goodQty), quantityText(r.largeBoxQty));
        m_rows.push_back(std::move(r));
    }
}

void frm_S_Report_Sangsan::afterQuery()
{
    // clsSpread::AllRows writes 출력 into every line's button cell; the rows are new after each
    // query, so this runs every time.
    spread().SetCellText(QStringLiteral("바코드소포장"), clsSpread::AllRows, QStringLiteral("출력"));
    spread().SetCellText(QStringLiteral("바코드대포장"), clsSpread::AllRows, QStringLiteral("출력"));
}

void frm_S_Report_Sangsan::ss_Click(int col, int row)
{
    const QString id = spread().GetColID(col);
    if (id != QStringLiteral("소출력수") && id != QStringLiteral("대출력수"))
        return;
    // Header and out-of-range lines are dropped so the row - 1 index below stays inside m_rows.
    if (row < 1 || row > int(m_rows.size()))
        return;
    // A cancelled keypad gives empty text, which clears the cell and, through wholeNumber, stores
    // a count of 0 in the row.
    const QString typed = frmKey2::ask(this).value_or(QString());
    spread().setValueWithColID(id, row, typed);
    ProductionResultRow& r = m_rows[size_t(row - 1)];
    (id == QStringLiteral("소출력수") ? r.smallPrintCount : r.largePrintCount) = wholeNumber(typed);
}

void frm_S_Report_Sangsan::ss_ButtonClicked(int col, int row, int buttonDown)
{
    // Nothing prints unless buttonDown is 0, the line lies inside m_rows and the service has a
    // boxLabel callback.
    if (buttonDown != 0 || row < 1 || row > int(m_rows.size()) || !m_printing.boxLabel)
        return;
    const QString id = spread().GetColID(col);
    // The parameter row hides the member function, hence this->row in the two calls below.
    if (id == QStringLiteral("바코드소포장"))
        m_printing.boxLabel(this->row(row), Box::Small);
    else if (id == QStringLiteral("바코드대포장"))
        m_printing.boxLabel(this->row(row), Box::Large);
}

ProductionResultRow frm_S_Report_Sangsan::row(int r) const
{
    return r >= 1 && r <= int(m_rows.size()) ? m_rows[size_t(r - 1)] : ProductionResultRow();
}

std::optional<ProductionResultRow> frm_S_Report_Sangsan::selectedRow() const
{
    // ActiveRow uses the grid's 1-based lines; the result is a copy of the row.
    const int r = spread().ActiveRow();
    if (r < 1 || r > int(m_rows.size()))
        return std::nullopt;
    return m_rows[size_t(r - 1)];
}

void frm_S_Report_Sangsan::btn_gongjung_Click()
{
    const auto selected = selectedRow();
    if (!selected) {
        frm_MSG_001::notify(QStringLiteral("출력할 생산실적을 선택하세요."), this);
        return;
    }
    if (!m_printing.moveTicket) {
        frm_MSG_001::notify(QStringLiteral("공정이동표를 출력할 수 없습니다."), this);
        return;
    }
    m_printing.moveTicket(*selected);
}

void frm_S_Report_Sangsan::btnLabel_Click()
{
    // The index is read apart from selectedRow because that returns a copy. r is a valid line
    // here, since selectedRow succeeded on the same ActiveRow.
    const int r = spread().ActiveRow();
    const auto selected = selectedRow();
    if (!selected) {
        frm_MSG_001::notify(QStringLiteral("라벨을 출력할 생산실적을 선택하세요."), this);
        return;
    }
    // Only the row in m_rows takes the dialog's texts; the grid cells are not set here.
    const LabelSettings left = m_printing.labelDialog(*selected, this);
    ProductionResultRow& row = m_rows[size_t(r - 1)];
    row.smallBoxQty = wholeNumber(left.smallQty);
    row.smallPrintCount = wholeNumber(left.smallCount);
    row.largeBoxQty = wholeNumber(left.largeQty);
    row.largePrintCount = wholeNumber(left.largeCount);
}

/*
 * Picks the stock lot for one material-sheet row. A barcode line taken from the .ui form sits
 * above a grid of the component's lots listed for today's date. Either of two paths ends the
 * dialog. Enter in the barcode box parses the text, looks the lot up in the store chosen by the
 * request's kind, checks the product and the sheet, and accepts. Otherwise cmdSave takes the
 * active grid row from m_lots. Both paths reject a lot the sheet already carries, which leaves the
 * choice empty. Buttons and the grid take no focus, and every path hands the focus back to the
 * barcode box.
 */
#include "production/frm_S_lot_select.h"
#include "ui_frm_S_lot_select.h"

#include "base/LotBarcode.h"
#include "core/Clock.h"
#include "core/CodeKey.h"
#include "db/Db.h"
#include "db/GridFill.h"
#include "base/production/LotSql.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"
#include "ui/frm_MSG_001.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {

const QString Name = QStringLiteral("frm_S_lot_select");
// This text is appended after a line break to every refusal notice.
const QString CheckAgain = QStringLiteral("\r\n다시확인하세요.");

} // namespace

frm_S_lot_select::frm_S_lot_select(const Request& request, const QList<MaterialRow>& sheet, QWidget* parent)
    : ListDialog(Name, QStringLiteral("LOT 선택"), QStringLiteral("선택"), parent)
    , m_request(request)
    , m_ui(std::make_unique<Ui::frm_S_lot_select>())
    , m_sheet(sheet)
{
    // The barcode line above the list: its layout is the form's, its look from the palette.
    auto* line = new QWidget(this);
    // The form is set up on a child widget rather than on the dialog, so its whole layout becomes
    // one block placed into fields().
    m_ui->setupUi(line);
    m_ui->capBar_Code->setFont(TouchLook::nanumGothic(16, true));
    m_barcode = m_ui->txtBar_Code;
    m_barcode->setFont(TouchLook::nanumGothic(20, true));
    m_barcode->setMinimumHeight(TouchLook::MinTouchTarget);
    // The filter lets eventFilter see the box's key presses before the box does.
    m_barcode->installEventFilter(this);
    QPushButton* query = m_ui->btn_Query;
    TouchLook::styleButton(query, TouchLook::dialogButton(TouchLook::ConfirmBlue, 18));
    query->setMinimumWidth(140);
    fields()->addWidget(line);

    // Touches on the buttons and the list leave the focus in the barcode box.
    for (QWidget* w : {static_cast<QWidget*>(query), static_cast<QWidget*>(saveButton()),
                       static_cast<QWidget*>(closeButton()), static_cast<QWidget*>(spread()->grid())}) {
        w->setFocusPolicy(Qt::NoFocus);
    }
    // With autoDefault off, the query button never becomes the default button that an Enter would
    // press.
    query->setAutoDefault(false);
    connect(query, &QPushButton::clicked, this, &frm_S_lot_select::btn_Query_Click);
    connect(saveButton(), &QPushButton::clicked, this, &frm_S_lot_select::cmdSave_Click);

    const SpreadColumnTable columns = {
        {.id = "품번코드", .caption = "품번코드", .width = 15, .hidden = true},
        {.id = "품번", .caption = "품번", .width = 15},
        {.id = "LOT NO", .caption = "LOT NO", .width = 30},
        {.id = "수량", .caption = "수량", .width = 15, .type = SpreadCellType::Number, .halign = SpreadHAlign::Center,
         .decimals = 2, .separators = true},
    };
    setColumns(columns, 40, 16, true);
    spread()->grid()->setAccessibleName(QStringLiteral("LOT 목록"));
    // The list is filled once as the dialog is made.
    btn_Query_Click();
    TouchLook::centre(this);
}

frm_S_lot_select::~frm_S_lot_select() = default;

std::optional<frm_S_lot_select::Choice> frm_S_lot_select::ask(const Request& request, const QList<MaterialRow>& sheet,
                                                              QWidget* parent)
{
    frm_S_lot_select dialog(request, sheet, parent);
    dialog.exec();
    return dialog.choice();
}

void frm_S_lot_select::showEvent(QShowEvent* event)
{
    ListDialog::showEvent(event);
    focusBarcode();
    // Once the window is active as well, so that the first key of a scan lands in the box.
    QTimer::singleShot(0, this, &frm_S_lot_select::focusBarcode);
}

void frm_S_lot_select::focusBarcode()
{
    // The window is activated before the box takes the focus; a box in an inactive window receives
    // no keys.
    activateWindow();
    m_barcode->setFocus(Qt::OtherFocusReason);
}

void frm_S_lot_select::btn_Query_Click()
{
    // The callback rebuilds m_lots from the same records, in the same order, before the grid takes
    // them. So m_lots[i] matches grid row i+1, which is what cmdSave_Click relies on.
    DbFillGrid(LotSql::list(m_request.componentCode, Clock::today()), objectName(),
               [this](QList<QVariantList>&& records) {
                   m_lots.clear();
                   for (const QVariantList& record : records)
                       m_lots << LotSql::LotRow::fromRecord(record);
                   return spread()->takeRows(std::move(records));
               });
    focusBarcode();
}

bool frm_S_lot_select::eventFilter(QObject* watched, QEvent* event)
{
    // Other objects and other event types go to the base filter unchanged.
    if (watched != m_barcode || event->type() != QEvent::KeyPress)
        return ListDialog::eventFilter(watched, event);
    // Every key starts the reading anew; scanner input needs no input-method switch here.
    m_scannedLot.clear();
    m_scannedProduct.clear();
    SetImeAlphanumeric(spread()->grid());
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Any key other than Enter returns false, so it still reaches the box and is typed.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    txtBar_Code_Enter();
    // Returning true consumes the Enter, so the dialog's own Enter handling never sees it.
    return true;
}

void frm_S_lot_select::refuse(const QString& notice)
{
    frm_MSG_001::notify(notice, this);
    m_barcode->clear();
    focusBarcode();
}

void frm_S_lot_select::txtBar_Code_Enter()
{
    const LotBarcode::Reading reading = LotBarcode::parse(m_barcode->text());
    if (!reading.barcode) {
        // An empty box only gets a notice; a text that is not a lot barcode also clears the box
        // through refuse.
        if (reading.problem == LotBarcode::Problem::Empty) {
            frm_MSG_001::notify(QStringLiteral("바코드를 입력하세요."), this);
            focusBarcode();
        } else {
            // Without "$" the text names no product: not a lot barcode of this plant.
            refuse(QStringLiteral("LOT 바코드가 아닙니다.") + CheckAgain);
        }
        return;
    }
    m_scannedLot = reading.barcode->lotNo;
    m_scannedProduct = reading.barcode->productCode;

    // The request's kind picks the store. The lookup is made by component code, the scanned lot
    // and today's date.
    const QString lookup =
        LotSql::lookup(LotSql::storeFor(m_request.kind), m_request.componentCode, m_scannedLot, Clock::today());
    const auto found = DbGetRows(lookup, DbConnection(), QString());
    // nullopt means the query itself failed; a query that worked but found no lot gives empty
    // rows, which is handled next.
    if (!found) {
        focusBarcode();  // logged by the helper; the scan ends here
        return;
    }
    if (found->rows.isEmpty()) {
        refuse(QStringLiteral("해당 LOT 가 없습니다.") + CheckAgain);
        return;
    }
    // When several rows match, the last one supplies both the stock and the spelling.
    const int last = int(found->rows.size()) - 1;
    // A stock text that cannot be parsed becomes a default Quantity.
    const Quantity stock =
        Quantity::parse(fieldValue(*found, last, QStringLiteral("재고")).toString()).value_or(Quantity());
    // The lot as the stock holds it: a scan in capitals ("COIL-A7", all Code 39 carries) finds
    // "coil-a7", and the sheet and the records carry the stock's spelling.
    const QString storedLot = fieldValue(*found, last, QStringLiteral("LOT NO")).toString();
    if (!CodeKey::same(m_scannedProduct, m_request.componentCode)) {
        frm_MSG_001::notify(QStringLiteral("해당제품의 LOT가 아닙니다.") + CheckAgain, this);
        focusBarcode();
        return;
    }
    // The box is cleared before the in-use check; refuse clears it again in that case.
    m_barcode->clear();
    // This check uses the lot as it was scanned, not the stock's spelling.
    if (inUse(m_scannedProduct, m_scannedLot)) {
        reject();
        return;
    }
    // An empty stored spelling falls back to the scanned text.
    m_choice = Choice{storedLot.isEmpty() ? m_scannedLot : storedLot, stock};
    accept();
}

void frm_S_lot_select::cmdSave_Click()
{
    // ActiveRow is 1-based. Row 0, or a row past either the grid or m_lots, means no lot is
    // chosen, and the dialog stays open.
    const int row = spread()->ActiveRow();
    if (row < 1 || row > spread()->MaxRows() || row > m_lots.size()) {
        focusBarcode();
        return;
    }
    const LotSql::LotRow& lot = m_lots.at(row - 1);
    // The check is made under the request's component code, not the listed product.
    if (inUse(m_request.componentCode, lot.lotNo)) {
        reject();
        return;
    }
    m_choice = Choice{lot.lotNo, lot.stock};
    accept();
}

bool frm_S_lot_select::inUse(const QString& product, const QString& lotNo)
{
    // findLot returns a negative index when no row of the sheet carries the lot for that product.
    if (MaterialLots::findLot(m_sheet, product, lotNo) < 0)
        return false;
    refuse(QStringLiteral("이미 등록 된 LOT 입니다.") + CheckAgain);
    return true;
}

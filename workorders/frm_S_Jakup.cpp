/*
 * Work-order registration screen: the worker sets a process and an equipment code, by keypad or
 * from this terminal's address, lists the products those two allow, picks one and saves. Codes
 * typed on the keypad are looked up so their names show beside them; cmd_query runs lsQuery, which
 * fills the product model through DbFillGrid. cmdSave gathers the codes, the chosen product, the
 * day, the time and the session user into a registration request, runs WorkOrderRegistration::run,
 * shows its notice and closes the screen only when the order was registered.
 */
#include "workorders/frm_S_Jakup.h"
#include "ui_frm_S_Jakup.h"

#include "db/Db.h"
#include "net/LocalAddress.h"
#include "ui/Keypads.h"
#include "ui/TouchLook.h"
#include "base/workorders/WorkOrderRegistration.h"
#include "base/workorders/WorkOrderSql.h"
#include "db/GridFill.h"
#include "ui/RowGrid.h"
#include "ui/frm_MSG_001.h"
#include "core/Clock.h"
#include "core/Session.h"
#include "ui/ColumnFitter.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Set by setTerminalAddress and shared by every instance; when not empty it is used in place of
// the system's address.
QString g_terminalAddress;

QString terminalAddress()
{
    if (!g_terminalAddress.isEmpty())
        return g_terminalAddress;
    // The system's address is read once on first use and kept for the rest of the process, so
    // later calls return that first answer.
    static const QString address = GetLocalIPAddress();
    return address;
}

// The picture buttons of this screen: a word on a coloured face.
void stylePictureButton(QPushButton* button, const QColor& face)
{
    // Starts from the dialog style for the face, then widens it to 180, makes it 20 taller than
    // the minimum touch target and drops the border.
    TouchLook::ButtonStyle style = TouchLook::dialogButton(face);
    style.minWidth = 180;
    style.minHeight = TouchLook::MinTouchTarget + 20;
    style.border = 0;
    TouchLook::styleButton(button, style);
}

} // namespace

frm_S_Jakup::frm_S_Jakup(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::frm_S_Jakup>())
    , m_rows(new WorkOrderLists::ProductModel(this))
{
    m_ui->setupUi(this);
    setStyleSheet(TouchLook::screenSheet(objectName()));
    setAttribute(Qt::WA_StyledBackground);
    TouchLook::styleLabel(m_ui->lblTitle, 22);
    TouchLook::styleLabel(m_ui->lblProcess, 18);
    TouchLook::styleLabel(m_ui->lblEquipment, 18);
    TouchLook::styleField(m_ui->txtprocess_code, true);
    TouchLook::styleField(m_ui->txtprocess_name, false);
    TouchLook::styleField(m_ui->txtequipment_code, true);
    TouchLook::styleField(m_ui->txtequipment_name, false);
    TouchLook::styleButton(m_ui->cmd_query, TouchLook::commandButton());
    // Twice the touch target plus 10 tall; the Preferred policy keeps the layout from stretching
    // it further.
    m_ui->cmd_query->setMinimumHeight(2 * TouchLook::MinTouchTarget + 10);
    m_ui->cmd_query->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    stylePictureButton(m_ui->cmdSave, TouchLook::ConfirmBlue);
    stylePictureButton(m_ui->Command14, TouchLook::CloseGrey);

    // The code boxes are filtered so that a touch on them opens the keypad (see eventFilter).
    for (QLineEdit* e : {m_ui->txtprocess_code, m_ui->txtequipment_code})
        e->installEventFilter(this);
    connect(m_ui->cmd_query, &QPushButton::clicked, this, &frm_S_Jakup::cmd_query_Click);
    connect(m_ui->cmdSave, &QPushButton::clicked, this, &frm_S_Jakup::cmdSave_Click);
    connect(m_ui->Command14, &QPushButton::clicked, this, &frm_S_Jakup::Command14_Click);

    // The captions are the column names; texts of up to 60 characters.
    using C = WorkOrderSql::ProductColumn;
    // The car code and product code are hidden at width 0 but stay in the model's rows, which is
    // where cmdSave reads the product code from.
    RowGrid::show<WorkOrderLists::ProductRow, C>(m_ui->ss, m_rows, {.rowHeight = 55, .fontSize = 18},
                                                 {
                                                     {.column = C::CarCode, .caption = "차종코드", .width = 0, .hidden = true},
                                                     {.column = C::CarName, .caption = "차종명", .width = 30},
                                                     {.column = C::ProductCode, .caption = "product_code", .width = 0, .hidden = true},
                                                     {.column = C::PartNo, .caption = "품번", .width = 50},
                                                     {.column = C::ProductName, .caption = "품명", .width = 60},
                                                 });
    auto* fitter = new ColumnFitter(m_ui->ss);
    fitter->capture();
}

frm_S_Jakup::~frm_S_Jakup() = default;

void frm_S_Jakup::setTerminalAddress(const QString& address)
{
    g_terminalAddress = address;
}

void frm_S_Jakup::setHeader(const QString& processCode, const QString& processName, const QString& equipmentCode,
                            const QString& equipmentName)
{
    m_ui->txtprocess_code->setText(processCode);
    m_ui->txtprocess_name->setText(processName);
    m_ui->txtequipment_code->setText(equipmentCode);
    m_ui->txtequipment_name->setText(equipmentName);
}

void frm_S_Jakup::prefillFromTerminal()
{
    const QString address = terminalAddress();
    // Without an address no lookup is made and the four boxes keep their texts.
    if (address.isEmpty())
        return;
    // The row's fields are equipment code, equipment name, process code and process name, as
    // mapped below; no row or fewer than four fields leaves the boxes unchanged.
    const auto row = DbGetRow(WorkOrderSql::terminalEquipment(address), DbConnection(), objectName());
    if (!row || row->size() < 4)
        return;
    setHeader(row->at(2).toString(), row->at(3).toString(), row->at(0).toString(), row->at(1).toString());
}

void frm_S_Jakup::lsQuery()
{
    // Queries with the codes as they stand in the boxes; the callback turns the records into
    // product rows and returns the new row count.
    DbFillGrid(WorkOrderSql::products(m_ui->txtprocess_code->text(), m_ui->txtequipment_code->text()), objectName(),
               [this](QList<QVariantList>&& records) {
                   m_rows->setRows(WorkOrderLists::productRows(records));
                   return long(m_rows->rowCount());
               });
}

void frm_S_Jakup::cmd_query_Click()
{
    lsQuery();
}

void frm_S_Jakup::cmdSave_Click()
{
    // Null when no line is chosen; the product code and part number are then sent empty and run
    // decides the outcome.
    const WorkOrderLists::ProductRow* chosen = RowGrid::chosenRow(m_ui->ss, *m_rows);
    WorkOrderRegistration::Request request;
    WorkOrderSql::Registration& r = request.order;
    r.processCode = m_ui->txtprocess_code->text();
    r.equipmentCode = m_ui->txtequipment_code->text();
    r.today = Clock::todayText();
    r.productCode = chosen ? chosen->productCode : QString();
    r.pumbun = chosen ? chosen->partNo : QString();
    // The day and the time are read from Clock separately when the save is pressed.
    r.lastTime = Clock::nowHHMMSS();
    r.userId = Session::current().userId();
    const WorkOrderRegistration::Result result = WorkOrderRegistration::run(DbConnection(), request, objectName());
    // The notice is shown for every outcome; only Registered closes the screen, so any other
    // outcome leaves the entries for another try.
    frm_MSG_001::notify(result.notice, this);
    if (result.outcome == WorkOrderRegistration::Outcome::Registered)
        close();
}

void frm_S_Jakup::Command14_Click()
{
    close();
}

bool frm_S_Jakup::eventFilter(QObject* watched, QEvent* event)
{
    // Only the release of a touch opens the keypad, so one tap opens it once.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_ui->txtprocess_code)
            typeCode(m_ui->txtprocess_code, m_ui->txtprocess_name);
        else if (watched == m_ui->txtequipment_code)
            typeCode(m_ui->txtequipment_code, m_ui->txtequipment_name);
    }
    // Passing on the base result lets the box still receive the event.
    return QWidget::eventFilter(watched, event);
}

// A touch on a code box opens the letter and digit keypad; a confirmed code also shows
// its name.
void frm_S_Jakup::typeCode(QLineEdit* code, QLineEdit* name)
{
    // An empty answer means the keypad was cancelled, and the code and name stay as they were.
    const auto answer = frmKey2_EnglishandNum::ask(this);
    if (!answer)
        return;
    const QString typed = *answer;
    code->setText(typed);
    // The box that was touched picks the lookup: a process name or an equipment name.
    const QString sql = code == m_ui->txtprocess_code ? WorkOrderSql::processName(typed) : WorkOrderSql::equipmentName(typed);
    const QVariant found = DbGetValue(sql, DbConnection(), objectName());
    // With no result the name is cleared rather than left over from the previous code.
    name->setText(found.isValid() ? found.toString() : QString());
}

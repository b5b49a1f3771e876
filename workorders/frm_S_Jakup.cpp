#include "workorders/frm_S_Jakup.h"

#include "db/Db.h"
#include "db/NumberedBatch.h"
#include "net/LocalAddress.h"
#include "ui/Keypads.h"
#include "ui/TouchLook.h"
#include "workorders/WorkOrderLook.h"
#include "workorders/WorkOrderSql.h"
#include "ui/frm_MSG_001.h"
#include "core/Clock.h"
#include "core/CodeKey.h"
#include "core/Session.h"
#include "ui/ColumnFitter.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString g_terminalAddress;

QString terminalAddress()
{
    if (!g_terminalAddress.isEmpty())
        return g_terminalAddress;
    static const QString address = GetLocalIPAddress();
    return address;
}

QLineEdit* box(QWidget* parent, const QString& name, bool editable)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setFont(TouchLook::nanumGothic(18, true));
    e->setMinimumHeight(TouchLook::MinTouchTarget);
    e->setReadOnly(!editable);
    e->setStyleSheet(editable ? QStringLiteral("QLineEdit { background: rgb(255,255,192); border: 2px solid rgb(128,128,255); }")
                              : QStringLiteral("QLineEdit { background: white; border: 2px solid rgb(192,192,255); }"));
    return e;
}

// The picture buttons of this screen: a word on a coloured face.
QPushButton* pictureButton(QWidget* parent, const QString& name, const QString& word, const QColor& face)
{
    TouchLook::ButtonStyle style = TouchLook::dialogButton(face);
    style.minWidth = 180;
    style.minHeight = TouchLook::MinTouchTarget + 20;
    style.border = 0;
    return TouchLook::button(parent, name, word, style);
}

} // namespace

frm_S_Jakup::frm_S_Jakup(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_S_Jakup"));
    setWindowTitle(QStringLiteral("작업등록"));
    setStyleSheet(QStringLiteral("frm_S_Jakup { background: rgb(236,239,252); }"));
    setAttribute(Qt::WA_StyledBackground);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);

    auto* title = TouchLook::label(this, QStringLiteral("lblTitle"), 22);
    title->setText(QStringLiteral("작업등록"));
    layout->addWidget(title);

    auto* header = new QGridLayout;
    header->setHorizontalSpacing(10);
    txtprocess_code = box(this, QStringLiteral("txtprocess_code"), true);
    txtprocess_name = box(this, QStringLiteral("txtprocess_name"), false);
    txtequipment_code = box(this, QStringLiteral("txtequipment_code"), true);
    txtequipment_name = box(this, QStringLiteral("txtequipment_name"), false);
    auto* lblProcess = TouchLook::label(this, QStringLiteral("lblProcess"), 18);
    lblProcess->setText(QStringLiteral("공 정 명"));
    auto* lblEquipment = TouchLook::label(this, QStringLiteral("lblEquipment"), 18);
    lblEquipment->setText(QStringLiteral("설 비 명"));
    header->addWidget(lblProcess, 0, 0);
    header->addWidget(txtprocess_code, 0, 1);
    header->addWidget(txtprocess_name, 0, 2);
    header->addWidget(lblEquipment, 1, 0);
    header->addWidget(txtequipment_code, 1, 1);
    header->addWidget(txtequipment_name, 1, 2);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(2, 2);
    cmd_query = TouchLook::button(this, QStringLiteral("cmd_query"), QStringLiteral("조회"), TouchLook::commandButton());
    cmd_query->setMinimumHeight(2 * TouchLook::MinTouchTarget + 10);
    cmd_query->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    header->addWidget(cmd_query, 0, 3, 2, 1);
    layout->addLayout(header);

    ss = new QTableView(this);
    ss->setObjectName(QStringLiteral("ss"));
    layout->addWidget(ss, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSave = pictureButton(this, QStringLiteral("cmdSave"), QStringLiteral("등록"), TouchLook::ConfirmBlue);
    Command14 = pictureButton(this, QStringLiteral("Command14"), QStringLiteral("닫기"), QColor(110, 110, 130));
    buttons->addWidget(cmdSave);
    buttons->addWidget(Command14);
    layout->addLayout(buttons);

    for (QLineEdit* e : {txtprocess_code, txtequipment_code})
        e->installEventFilter(this);
    connect(cmd_query, &QPushButton::clicked, this, &frm_S_Jakup::cmd_query_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frm_S_Jakup::cmdSave_Click);
    connect(Command14, &QPushButton::clicked, this, &frm_S_Jakup::Command14_Click);

    m_spread.Spr(ss);
    defineGrid();
    auto* fitter = new ColumnFitter(ss);
    fitter->capture();
}

void frm_S_Jakup::setTerminalAddress(const QString& address)
{
    g_terminalAddress = address;
}

void frm_S_Jakup::defineGrid()
{
    // The captions are the column IDs; texts of up to 60 characters.
    const SpreadColumnTable columns = {
        {.id = "차종코드", .caption = "차종코드", .width = 0, .maxLength = 60, .hidden = true},
        {.id = "차종명", .caption = "차종명", .width = 30, .maxLength = 60},
        {.id = "product_code", .caption = "product_code", .width = 0, .maxLength = 60, .hidden = true},
        {.id = "품번", .caption = "품번", .width = 50, .maxLength = 60},
        {.id = "품명", .caption = "품명", .width = 60, .maxLength = 60},
    };
    m_spread.SetInit(0, int(columns.size()), 55, 0, 18, true, true, false, QStringLiteral("1"), true);
    m_spread.SetColumns(columns);
}

void frm_S_Jakup::setHeader(const QString& processCode, const QString& processName, const QString& equipmentCode,
                            const QString& equipmentName)
{
    txtprocess_code->setText(processCode);
    txtprocess_name->setText(processName);
    txtequipment_code->setText(equipmentCode);
    txtequipment_name->setText(equipmentName);
}

void frm_S_Jakup::prefillFromTerminal()
{
    const QString address = terminalAddress();
    if (address.isEmpty())
        return;
    const auto row = DbGetRow(WorkOrderSql::terminalEquipment(address), DbConnection(), objectName());
    if (!row || row->size() < 4)
        return;
    setHeader(row->at(2).toString(), row->at(3).toString(), row->at(0).toString(), row->at(1).toString());
}

void frm_S_Jakup::lsQuery()
{
    m_spread.SetbindRS(WorkOrderSql::products(txtprocess_code->text(), txtequipment_code->text()), objectName());
}

void frm_S_Jakup::cmd_query_Click()
{
    lsQuery();
}

void frm_S_Jakup::cmdSave_Click()
{
    const QString processCode = txtprocess_code->text();
    const int row = m_spread.ActiveRow();
    WorkOrderSql::Registration r;
    r.processCode = processCode;
    r.equipmentCode = txtequipment_code->text();
    r.today = Clock::todayText();
    r.productCode = m_spread.TextWithColID(QStringLiteral("product_code"), row);
    r.pumbun = m_spread.TextWithColID(QStringLiteral("품번"), row);
    r.userId = Session::current().userId();
    const QString day8 = r.today.left(4) + r.today.mid(5, 2) + r.today.mid(8, 2);

    Connection& connection = DbConnection();
    const auto result = NumberedBatch::run(
        connection, WorkOrderSql::nextWorkOrderNumber(day8, NumberedBatch::rangeLockHint(connection)), day8,
        [&](const QString& drawn) -> std::optional<QStringList> {
            r.number = drawn;
            // The IN3 process skips one number.
            if (CodeKey::same(processCode, QStringLiteral("IN3"))) {
                r.number = QString::number(drawn.toLongLong() + 1);
                if (!NumberedBatch::isDayNumber(r.number, day8))
                    return std::nullopt;
            }
            r.lastTime = Clock::nowHHMMSS();
            return QStringList{WorkOrderSql::insertWorkOrder(r)};
        },
        objectName(), 1);

    switch (result.outcome) {
    case NumberedBatch::Outcome::Done:
        frm_MSG_001::notify(QStringLiteral("저장이 완료되었습니다."), this);
        close();
        break;
    case NumberedBatch::Outcome::DayFull:
        frm_MSG_001::notify(QStringLiteral("오늘의 작업지시 번호 999개를 모두 사용했습니다.\r\n"
                                           "더 이상 작업을 등록할 수 없습니다."),
                            this);
        break;
    case NumberedBatch::Outcome::Refused:
    case NumberedBatch::Outcome::Failed:
        frm_MSG_001::notify(QStringLiteral("저장 실패"), this);
        break;
    }
}

void frm_S_Jakup::Command14_Click()
{
    close();
}

bool frm_S_Jakup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == txtprocess_code)
            typeCode(txtprocess_code, txtprocess_name);
        else if (watched == txtequipment_code)
            typeCode(txtequipment_code, txtequipment_name);
    }
    return QWidget::eventFilter(watched, event);
}

// A touch on a code box opens the letter and digit keypad; a confirmed code also shows
// its name.
void frm_S_Jakup::typeCode(QLineEdit* code, QLineEdit* name)
{
    const auto answer = frmKey2_EnglishandNum::ask(this);
    if (!answer)
        return;
    const QString typed = *answer;
    code->setText(typed);
    const QString sql = code == txtprocess_code ? WorkOrderSql::processName(typed) : WorkOrderSql::equipmentName(typed);
    const QVariant found = DbGetValue(sql, DbConnection(), objectName());
    name->setText(found.isValid() ? found.toString() : QString());
}

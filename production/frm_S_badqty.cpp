#include "production/frm_S_badqty.h"

#include "core/Clock.h"
#include "core/Session.h"
#include "base/production/DefectSql.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString QuantityColumn = QStringLiteral("수량");
const QString ResultKey = QStringLiteral("생산실적순번");

QLineEdit* total(QWidget* parent, QHBoxLayout* line, const QString& caption, const QString& name)
{
    auto* c = new QLabel(caption, parent);
    c->setFont(TouchLook::nanumGothic(16, true));
    c->setAlignment(Qt::AlignCenter);
    c->setStyleSheet(QStringLiteral(
        "QLabel { background: rgb(217,222,253); color: rgb(39,63,197); border: 1px solid rgb(128,128,255); }"));
    c->setMinimumSize(140, 48);
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setFont(TouchLook::nanumGothic(20, true));
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setMinimumHeight(48);
    line->addWidget(c);
    line->addWidget(t, 1);
    return t;
}

} // namespace

frm_S_badqty::frm_S_badqty(const RunningJob& job, QWidget* parent)
    : CodeEntryDialog(QStringLiteral("frm_S_badqty"), QStringLiteral("불량 수량 입력"), QStringLiteral("idx"), QuantityColumn,
                      QStringLiteral("불량수량은 숫자로 입력하십시오."), parent)
    , m_job(job)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    m_entered = total(this, line, QStringLiteral("입력 불량"), QStringLiteral("txtBad_Total_cnt"));
    line->addSpacing(20);
    m_unentered = total(this, line, QStringLiteral("미입력 불량"), QStringLiteral("txtBad_cnt"));
    fields()->addLayout(line);

    const SpreadColumnTable columns = {
        {.id = "idx", .caption = "idx", .width = 0, .hidden = true},
        {.id = "생산실적순번", .caption = "생산실적순번", .width = 15, .hidden = true},
        {.id = "공정코드", .caption = "공정코드", .width = 15, .hidden = true},
        {.id = "제품코드", .caption = "제품코드", .width = 8, .hidden = true},
        {.id = "부적합코드", .caption = "부적합코드", .width = 10, .halign = SpreadHAlign::Center, .hidden = true},
        {.id = "부적합명", .caption = "부적합명", .width = 30},
        {.id = "수량", .caption = "수량", .width = 15, .type = SpreadCellType::Number, .halign = SpreadHAlign::Right,
         .maxLength = 9, .separators = true},
        // Typed in the cell; as long as the stored remark may be.
        {.id = "비고", .caption = "비고", .width = 40, .maxLength = 200, .locked = false},
    };
    setColumns(columns, 40, 16);
    loadCodes();
    TouchLook::centre(this);
}

void frm_S_badqty::loadCodes()
{
    load(DefectSql::list(m_job.key.resultKey, m_job.processCode, m_job.productCode));

    // What the stored codes already hold against what the result screen counts.
    Quantity stored;
    for (int r = 1; r <= spread()->MaxRows(); ++r)
        stored = stored + quantityAt(r);
    const Quantity unentered = m_job.defect - stored;
    m_entered->setText(stored.toString());
    m_unentered->setText(unentered.toString());
    m_unentered->setStyleSheet(unentered.isNegative() ? QStringLiteral("QLineEdit { color: rgb(255,0,0); }")
                                                      : QStringLiteral("QLineEdit { color: rgb(0,0,0); }"));
}

void frm_S_badqty::reload()
{
    loadCodes();
    // Another terminal's save stands: its total is what the result screen shows from now on.
    m_total = Quantity::parse(m_entered->text());
}

QString frm_S_badqty::storedRows(const QString& lockHint) const
{
    return DefectSql::storedRows(m_job.key.resultKey, lockHint);
}

std::optional<Quantity> frm_S_badqty::ask(const RunningJob& job, QWidget* parent)
{
    frm_S_badqty dialog(job, parent);
    dialog.exec();
    return dialog.storedTotal();
}

QString frm_S_badqty::statement(Action action, int row, qint64 quantity) const
{
    const clsSpread& s = *spread();
    DefectSql::Row r;
    r.opSeqSub = s.TextWithColID(ResultKey, row);
    r.processCode = s.TextWithColID(QStringLiteral("공정코드"), row);
    r.productCode = s.TextWithColID(QStringLiteral("제품코드"), row);
    r.equipmentCode = m_job.equipmentCode;
    r.defectCode = s.TextWithColID(QStringLiteral("부적합코드"), row);
    r.quantity = quantity;
    r.remark = s.TextWithColID(QStringLiteral("비고"), row);
    r.userId = Session::current().userId();
    r.now = Clock::now();
    switch (action) {
    case Action::Insert:
        return DefectSql::insert(r);
    case Action::Update:
        return DefectSql::update(r);
    default:
        return DefectSql::remove(r.opSeqSub, r.defectCode);
    }
}

QStringList frm_S_badqty::closing(const Quantity& total) const
{
    // The production result of the last row; with no defect codes none, and the total then
    // matches no row.
    const int last = spread()->MaxRows();
    return {DefectSql::total(total, last > 0 ? spread()->TextWithColID(ResultKey, last) : QString())};
}

void frm_S_badqty::saved(const Quantity& total)
{
    m_total = total;
}

#include "production/frm_S_badqty.h"

#include "core/Clock.h"
#include "core/Session.h"
#include "base/production/DefectSql.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The list's columns in DefectSql::list's order: the count and the remark the worker enters.
constexpr int QuantityColumn = int(DefectSql::ListField::Quantity) + 1;
constexpr int RemarkColumn = int(DefectSql::ListField::Remark) + 1;

QLineEdit* total(QWidget* parent, QHBoxLayout* line, const QString& caption, const QString& name)
{
    auto* c = new QLabel(caption, parent);
    c->setFont(TouchLook::nanumGothic(16, true));
    c->setAlignment(Qt::AlignCenter);
    c->setStyleSheet(TouchLook::captionSheet());
    c->setMinimumSize(140, 48);
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setAccessibleName(caption);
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
    : CodeEntryDialog(QStringLiteral("frm_S_badqty"), QStringLiteral("불량 수량 입력"), QuantityColumn, RemarkColumn,
                      DefectSave::NotANumber, parent)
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
        {.id = DefectSql::alias(DefectSql::ListField::DefectCode), .caption = "부적합코드", .width = 10, .halign = SpreadHAlign::Center, .hidden = true},
        {.id = "부적합명", .caption = "부적합명", .width = 30},
        {.id = "수량", .caption = "수량", .width = 15, .type = SpreadCellType::Number, .halign = SpreadHAlign::Right,
         .maxLength = 9, .separators = true},
        // Typed in the cell; as long as the stored remark may be.
        {.id = "비고", .caption = "비고", .width = 40, .maxLength = 200, .locked = false},
    };
    setColumns(columns, 40, 16);
    spread()->grid()->setAccessibleName(QStringLiteral("불량 코드"));
    loadCodes();
    TouchLook::centre(this);
}

void frm_S_badqty::loadCodes()
{
    load(DefectSql::list(m_job.key.resultKey, m_job.processCode, m_job.productCode), &DefectSave::lineFromRecord);

    // What the stored codes already hold against what the result screen counts.
    Quantity stored;
    for (const CodeLine& line : lines())
        stored = stored + line.amount();
    const Quantity unentered = m_job.defect - stored;
    m_entered->setText(stored.toString());
    m_unentered->setText(unentered.toString());
    // Red when the stored codes hold more than the result screen counts.
    m_unentered->setStyleSheet(TouchLook::fieldInkSheet(unentered.isNegative() ? QColor(Qt::red) : QColor(Qt::black)));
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

CodeEntries::Planned frm_S_badqty::plan() const
{
    return DefectSave::plan({.resultKey = m_job.key.resultKey,
                             .processCode = m_job.processCode,
                             .productCode = m_job.productCode,
                             .equipmentCode = m_job.equipmentCode,
                             .lines = lines(),
                             .userId = Session::current().userId(),
                             .now = Clock::now(),
                             .storedRows = storedRowsNow(),
                             .storedAtLoad = storedAtLoad()});
}

void frm_S_badqty::saved(const Quantity& total)
{
    m_total = total;
}

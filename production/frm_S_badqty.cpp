#include "production/frm_S_badqty.h"
#include "ui_frm_S_badqty.h"

#include "core/Clock.h"
#include "core/Session.h"
#include "base/production/DefectSql.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

// The list's columns in DefectSql::list's order: the count and the remark the worker enters.
constexpr int QuantityColumn = int(DefectSql::ListField::Quantity) + 1;
constexpr int RemarkColumn = int(DefectSql::ListField::Remark) + 1;

// A total above the list: its caption and its read-only box, both from the palette.
void styleTotal(QLabel* caption, QLineEdit* total)
{
    caption->setFont(TouchLook::nanumGothic(16, true));
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(TouchLook::captionSheet());
    caption->setMinimumSize(140, 48);
    total->setReadOnly(true);
    total->setFocusPolicy(Qt::NoFocus);
    total->setFont(TouchLook::nanumGothic(20, true));
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setMinimumHeight(48);
}

} // namespace

frm_S_badqty::frm_S_badqty(const RunningJob& job, QWidget* parent)
    : CodeEntryDialog(QStringLiteral("frm_S_badqty"), QStringLiteral("불량 수량 입력"), QuantityColumn, RemarkColumn,
                      DefectSave::NotANumber, parent)
    , m_job(job)
    , m_ui(std::make_unique<Ui::frm_S_badqty>())
{
    auto* line = new QWidget(this);
    m_ui->setupUi(line);
    styleTotal(m_ui->capBad_Total_cnt, m_ui->txtBad_Total_cnt);
    styleTotal(m_ui->capBad_cnt, m_ui->txtBad_cnt);
    m_entered = m_ui->txtBad_Total_cnt;
    m_unentered = m_ui->txtBad_cnt;
    fields()->addWidget(line);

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

frm_S_badqty::~frm_S_badqty() = default;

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

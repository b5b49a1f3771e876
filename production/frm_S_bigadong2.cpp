#include "production/frm_S_bigadong2.h"

#include "core/Clock.h"
#include "core/Session.h"
#include "base/production/DowntimeSql.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"

frm_S_bigadong2::frm_S_bigadong2(const RunningJob& job, QWidget* parent)
    : CodeEntryDialog(QStringLiteral("frm_S_bigadong2"), QStringLiteral("비가동 입력"), QStringLiteral("idx"),
                      QStringLiteral("분"), QStringLiteral("비가동시간(분)은 숫자로 입력하십시오."), parent)
    , m_job(job)
{
    addHiddenField(QStringLiteral("lblOp_seq_sub"), job.key.resultKey);
    addHiddenField(QStringLiteral("lblProduct_code"), job.productCode);
    addHiddenField(QStringLiteral("lblProcess_code"), job.processCode);
    addHiddenField(QStringLiteral("lblEquipment_code"), job.equipmentCode);
    addHiddenField(QStringLiteral("lblEmployee_su"), job.workers.toString());

    const SpreadColumnTable columns = {
        {.id = "idx", .caption = "idx", .width = 0, .hidden = true},
        {.id = "생산실적순번", .caption = "생산실적순번", .width = 15, .hidden = true},
        {.id = "제품코드", .caption = "제품코드", .width = 8, .hidden = true},
        {.id = "비가동코드", .caption = "비가동코드", .width = 10, .halign = SpreadHAlign::Center, .hidden = true},
        {.id = "비가동명", .caption = "비가동명", .width = 25},
        {.id = "분", .caption = "분", .width = 15, .type = SpreadCellType::Number, .halign = SpreadHAlign::Right,
         .maxLength = 9, .separators = true},
    };
    setColumns(columns, 40, 16);
    load(DowntimeSql::list(job.key.resultKey, job.productCode));
    TouchLook::centre(this);
}

bool frm_S_bigadong2::ask(const RunningJob& job, QWidget* parent)
{
    frm_S_bigadong2 dialog(job, parent);
    return dialog.exec() == QDialog::Accepted;
}

QString frm_S_bigadong2::refusal() const
{
    // The number of workers is written with every row.
    if (!count(m_job.workers.toString()))
        return QStringLiteral("작업인원이 숫자가 아닙니다.");
    return {};
}

QString frm_S_bigadong2::statement(Action action, int row, qint64 minutes) const
{
    DowntimeSql::Row r;
    r.opSeqSub = m_job.key.resultKey;
    r.downtimeCode = spread()->TextWithColID(QStringLiteral("비가동코드"), row);
    r.workers = count(m_job.workers.toString()).value_or(0);
    r.minutes = minutes;
    r.equipmentCode = m_job.equipmentCode;
    r.userId = Session::current().userId();
    r.now = Clock::now();
    switch (action) {
    case Action::Insert:
        return DowntimeSql::insert(r);
    case Action::Update:
        return DowntimeSql::update(r);
    default:
        return DowntimeSql::remove(r.opSeqSub, r.downtimeCode);
    }
}

/*
 * Downtime entry for one production result: a code list in DowntimeSql::list's column order, where
 * the worker enters minutes per code. CodeEntryDialog does the loading, the keypad entry and the
 * saving, and plan() supplies the rows to write, built from the job it was opened with. ask
 * reports whether the dialog closed accepted.
 */
#include "production/frm_S_bigadong2.h"

#include "core/Clock.h"
#include "core/Session.h"
#include "base/production/DowntimeSql.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"

#include <QTableView>

// The quantity column is the 1-based grid column of the minutes field. 0 gives the list no remark
// column.
frm_S_bigadong2::frm_S_bigadong2(const RunningJob& job, QWidget* parent)
    : CodeEntryDialog(QStringLiteral("frm_S_bigadong2"), QStringLiteral("비가동 입력"),
                      int(DowntimeSql::ListField::Minutes) + 1, 0, DowntimeSave::NotANumber, parent)
    , m_job(job)
{
    // One entry per field of DowntimeSql::list, in its order. Only the code's name and its minutes
    // are shown.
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
    spread()->grid()->setAccessibleName(QStringLiteral("비가동 코드"));
    load(DowntimeSql::list(job.key.resultKey, job.productCode), &DowntimeSave::lineFromRecord);
    TouchLook::centre(this);
}

bool frm_S_bigadong2::ask(const RunningJob& job, QWidget* parent)
{
    frm_S_bigadong2 dialog(job, parent);
    return dialog.exec() == QDialog::Accepted;
}

CodeEntries::Planned frm_S_bigadong2::plan() const
{
    // The worker count goes in as text in Quantity's form, decimals kept, such as "3" or "2.5".
    return DowntimeSave::plan({.resultKey = m_job.key.resultKey,
                               .equipmentCode = m_job.equipmentCode,
                               .workers = m_job.workers.toString(),
                               .lines = lines(),
                               .userId = Session::current().userId(),
                               .now = Clock::now()});
}

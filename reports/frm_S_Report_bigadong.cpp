/*
 * Defines the downtime list's columns and the statements the ReportListScreen base runs to fill
 * it, using today's date from Clock and the process picked through processCode. It also puts a
 * save button in the title row.
 */
#include "reports/frm_S_Report_bigadong.h"

#include "core/Clock.h"
#include "base/reports/ReportSql.h"
#include "ui/TouchLook.h"

#include <QPushButton>

frm_S_Report_bigadong::frm_S_Report_bigadong(QWidget* parent)
    : ReportListScreen(QStringLiteral("frm_S_Report_bigadong"), QStringLiteral("비가동내역"),
                       NavigationBar::Target::DowntimeList, QStringLiteral("비가동내역 전체조회"), parent)
{
    const auto Centre = SpreadHAlign::Center;
    // Most identifying columns are hidden. The shown ones are the process, the machine, the
    // downtime code and name, and the elapsed time in minutes, right-aligned.
    const SpreadColumnTable columns = {
        {.id = "idx", .caption = "idx", .width = 20, .halign = Centre, .hidden = true},
        {.id = "생산실적번호", .caption = "생산실적번호", .width = 20, .halign = Centre, .hidden = true},
        {.id = "공정명", .caption = "공정명", .width = 30},
        {.id = "설비코드", .caption = "설비코드", .width = 20, .halign = Centre, .hidden = true},
        {.id = "설비명", .caption = "설비명", .width = 40},
        {.id = "시작시간", .caption = "시작시각", .width = 20, .halign = Centre, .hidden = true},
        {.id = "종료시각", .caption = "종료시각", .width = 20, .halign = Centre, .hidden = true},
        {.id = "공정코드", .caption = "공정코드", .width = 6, .hidden = true},
        {.id = "비가동코드", .caption = "비가동코드", .width = 15},
        {.id = "비가동명", .caption = "비가동명", .width = 20},
        {.id = "경과시간", .caption = "경과시간(분)", .width = 20, .halign = SpreadHAlign::Right},
    };
    defineGrid(columns, 0);

    // Kept as the list has always shown it; downtime is saved in the result screen.
    TouchLook::ButtonStyle save = TouchLook::commandButton();
    // With expanding off and a minimum width of 200, the button keeps its size in the title row
    // instead of stretching.
    save.expanding = false;
    save.minWidth = 200;
    fpBtn1 = TouchLook::button(this, QStringLiteral("fpBtn1"), QStringLiteral("비가동 저장"), save);
    addToTitleRow(fpBtn1);
}

// The day is taken anew at every query: a list left open over midnight shows the new day.
QString frm_S_Report_bigadong::processStatement() const
{
    return ReportSql::plantProcesses(Clock::todayText());
}

QString frm_S_Report_bigadong::listStatement() const
{
    return ReportSql::downtime(Clock::todayText(), processCode());
}

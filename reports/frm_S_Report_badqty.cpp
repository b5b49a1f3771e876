/*
 * Defines the defect list's columns and the two statements the ReportListScreen base runs to fill
 * it. The first lists the plant's processes, and the second lists the defects for the process
 * picked through processCode. Both take today's date from Clock at the moment they are built.
 */
#include "reports/frm_S_Report_badqty.h"

#include "core/Clock.h"
#include "base/reports/ReportSql.h"

frm_S_Report_badqty::frm_S_Report_badqty(QWidget* parent)
    : ReportListScreen(QStringLiteral("frm_S_Report_badqty"), QStringLiteral("불량내역"),
                       NavigationBar::Target::DefectList, QStringLiteral("불량내역 전체조회"), parent)
{
    const SpreadColumnTable columns = {
        {.id = "작업지시번호", .caption = "작업지시번호", .width = 15},
        {.id = "생산실적순번", .caption = "생산실적순번", .width = 14, .hidden = true},
        {.id = "공정코드", .caption = "공정코드", .width = 6, .hidden = true},
        {.id = "공정명", .caption = "공정명", .width = 10},
        {.id = "품번", .caption = "품번", .width = 32},
        {.id = "Rev.No", .caption = "Rev.No", .width = 8, .hidden = true},
        {.id = "품명", .caption = "품명", .width = 25},
        {.id = "불량코드", .caption = "불량코드", .width = 13},
        {.id = "불량명", .caption = "불량명", .width = 30},
        {.id = "불량수량", .caption = "불량 수량", .width = 10, .halign = SpreadHAlign::Right},
        {.id = "종료시간", .caption = "종료시간", .width = 6, .hidden = true},
        {.id = "사번", .caption = "사번", .width = 8, .hidden = true},
        {.id = "성명", .caption = "성명", .width = 15, .hidden = true},
        {.id = "비고", .caption = "비고", .width = 15},
    };
    defineGrid(columns, 2);
}

// The day is taken anew at every query: a list left open over midnight shows the new day.
QString frm_S_Report_badqty::processStatement() const
{
    return ReportSql::plantProcesses(Clock::todayText());
}

QString frm_S_Report_badqty::listStatement() const
{
    // processCode is read at each query, so the next list follows the process picked last.
    return ReportSql::defects(Clock::todayText(), processCode());
}

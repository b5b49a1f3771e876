#pragma once

#include "reports/ProductionResultRow.h"
#include "reports/PrintoutSql.h"
#include "reports/frm_S_BoxLabel.h"

class frm_S_Report_Sangsan;

// The printouts started from the production results list: the part ticket of the selected
// row ("공정이동표 출력"), the box labels of a row's label cells, and the "라벨 출력" target
// (btnLabel) that opens the label dialog for the selected row and keeps the packing
// quantities and counts the worker left there in the row.
namespace ResultPrintouts {

void attach(frm_S_Report_Sangsan* screen);

// A row as the part ticket and the label dialog take it.
PrintoutSql::TicketRow ticketRow(const ProductionResultRow& row);
frm_S_BoxLabel::Row labelRow(const ProductionResultRow& row);

} // namespace ResultPrintouts

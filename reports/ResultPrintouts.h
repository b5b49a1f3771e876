#pragma once

#include "base/reports/ProductionResultRow.h"
#include "reports/PrintoutSql.h"
#include "reports/frm_S_BoxLabel.h"

#include "reports/ResultPrinting.h"


// The printouts of the production results list, as the printing service the screen is made
// with: the part ticket of a row ("공정이동표 출력"), the box label of a row's label cell, and
// the label dialog ("라벨 출력").
namespace ResultPrintouts {

// `location` names the screen in the error log.
ResultPrinting service(const QString& location);

// A row as the part ticket and the label dialog take it.
PrintoutSql::TicketRow ticketRow(const ProductionResultRow& row);
frm_S_BoxLabel::Row labelRow(const ProductionResultRow& row);

} // namespace ResultPrintouts

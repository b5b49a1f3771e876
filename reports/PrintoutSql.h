#pragma once

#include <QString>

// Statements of the two printouts started from the production results list: the printed
// move ticket (부품식별표, through its work table S_DATAREPORT1) and the box label. Built
// from values; every value placed between quotes goes through SqlValue::sqlText.
namespace PrintoutSql {

// One results-list row as the ticket takes it.
struct TicketRow {
    QString processName;   // 공정명
    QString carName;       // 차종명
    QString good;          // 양품수량, a number
    QString endDate;       // 종료날짜, yyyy-mm-dd
    QString productCode;   // product_code
    QString partNo;        // 품번
    QString productName;   // 품명
    QString employeeName;  // 성명
    QString remark;        // 비고: the list has none, so empty
    QString resultNo;      // 생산실적순번: the production result (Op_Seq_sub)
};

// The end date as the ticket prints it: "2013년 05월 10일 " (trailing space included);
// an empty date gives "년 월 일 ".
QString ticketDate(const QString& endDate);

// The production result's quantity: empty when the result does not exist.
QString completionCheck(const QString& resultNo);
// The production result's lot.
QString resultLot(const QString& resultNo);
// The left copy as work-table row `idx`, the right copy into the same row.
QString ticketInsert(int idx, const TicketRow& row, const QString& lot);
QString ticketUpdate(int idx, const TicketRow& row, const QString& lot);
// The report's data, as its fields name them.
QString ticketData();
QString emptyWorkTable();

// The label's product data: name, part number and delivery part number.
QString labelProduct(const QString& productCode);

} // namespace PrintoutSql

#pragma once

#include <QString>
#include <QVariantList>

// One production result as the results list holds it: what a printout made from a selected
// row (move ticket, box labels) needs, with the packing quantities and label counts the
// worker sets on the list.
struct ProductionResultRow {
    QString workOrderKey;   // 작업지시번호: the work order's key
    QString resultKey;      // 생산실적순번: the production result's key (Op_Seq_sub)
    QString processCode;
    QString processName;
    QString equipmentName;
    QString productCode;
    QString pumbun;         // 품번
    QString revNo;
    QString productName;
    qint64 planQty = 0;     // 계획수량: the ordered quantity
    qint64 producedQty = 0; // 생산수량: good and defective
    qint64 goodQty = 0;
    qint64 defectQty = 0;
    qint64 smallBoxQty = 0;     // pieces per small box (소포장수량), 0 when not set
    qint64 smallPrintCount = 0; // small-box labels to print (소출력수)
    qint64 largeBoxQty = 0;     // pieces per large box (대포장수량), 0 when not set
    qint64 largePrintCount = 0; // large-box labels to print (대출력수)
    QString employeeNo;
    QString employeeName;
    QString carName;        // 차종명
    QString endDate;        // 종료날짜, empty while the job runs

    // The row of one record of ReportSql::productionResults (fields in ResultColumn order);
    // quantities are whole numbers, an empty field counts 0.
    static ProductionResultRow fromRecord(const QVariantList& record);

    friend bool operator==(const ProductionResultRow&, const ProductionResultRow&) = default;
};

namespace ProductionResultRules {

// Boxes needed for `good` pieces at `perBox` pieces a box: the quotient rounded up to a
// whole box (25 at 10 a box: 3; 20: 2). 0 when the box quantity is empty, not a number, or
// not above 0. Both are decimal texts as the grid holds them; the division is exact.
qint64 boxCount(const QString& good, const QString& perBox);

} // namespace ProductionResultRules

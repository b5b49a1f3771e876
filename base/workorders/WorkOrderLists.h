#pragma once

#include "base/RowTableModel.h"
#include "base/workorders/WorkOrderSql.h"

#include <QList>
#include <QVariantList>

#include <vector>

// The lists of the work-order screens as typed rows: the overview (one line per work order),
// the step list (one line per step of an order) and the registration's products, each read from its statement's
// fields in the order of the column enums of WorkOrderSql.
namespace WorkOrderLists {

// A step's or an order's state as the lists word it (완료여부).
enum class Status { Open, Running, Finished, Unknown };
Status statusOf(const QString& text);  // "미완료", "진행중", "완료"

struct OverviewRow {
    QString orderNo;       // 수주번호
    QString orderLine;     // No
    QString jisiDate;      // 지시일자
    QString workOrderKey;  // 작업번호 (seq)
    QString productCode;
    QString kind;          // 구분
    QString partNo;        // 품번
    QString productName;   // 품명
    QString standard;          // 규격
    QString unit;          // 단위
    QString stepOrder;     // the first step not finished (작업순서)
    QString processName;   // its process (작업공정)
    QString statusText;    // 완료여부 as stored
    Status status = Status::Unknown;

    QString text(WorkOrderSql::OverviewColumn column) const;
};

struct StepRow {
    QString jisiDate;      // 지시일자 as stored (yyyy-MM-dd…)
    QString stepKey;       // 작업지시번호 (seq_SUB)
    QString stepOrder;     // 작업순서
    QString processCode;
    QString processName;
    QString productCode;
    QString kind;
    QString partNo;
    QString productName;
    QString standard;
    QString unit;
    QVariant orderQty;     // 지시수량, 양품수량, 작업인원 as stored
    QVariant goodQty;
    QVariant workers;
    QString employeeNo;    // 작업자코드
    QString employee;      // 작업자
    QString orderNo;       // 수주번호
    QString orderLine;     // No
    QString workOrderKey;  // 전체작업지시번호 (seq)
    QString lastNo;
    QString finishedFlag;  // 완제품유무: "완" on the process that yields the finished product
    QString statusText;
    Status status = Status::Unknown;

    QString text(WorkOrderSql::StepColumn column) const;
};

// A product the registration may register a work order for.
struct ProductRow {
    QString carCode;      // 차종코드
    QString carName;      // 차종명
    QString productCode;
    QString partNo;       // 품번
    QString productName;  // 품명

    QString text(WorkOrderSql::ProductColumn column) const;
};

// The rows of a statement's fields (field k in column k; missing fields empty).
std::vector<OverviewRow> overviewRows(const QList<QVariantList>& records);
std::vector<StepRow> stepRows(const QList<QVariantList>& records);
std::vector<ProductRow> productRows(const QList<QVariantList>& records);

using OverviewModel = RowTableModel<OverviewRow, WorkOrderSql::OverviewColumn>;
using StepModel = RowTableModel<StepRow, WorkOrderSql::StepColumn>;
using ProductModel = RowTableModel<ProductRow, WorkOrderSql::ProductColumn>;

} // namespace WorkOrderLists

#pragma once

#include <QString>

// The statements of the three result lists, built from values. Every value placed between
// quotes goes through SqlValue::sqlText. A process code narrows a list to one process; an
// empty one lists every process (the statement then ends with an empty line).
//
// A production result holds its work order's key in Prod_no and its step's key in Seq, so
// the lists reach the work order through Prod_no. The results list carries the production
// result's own key (Op_Seq_sub) in its 생산실적번호 field, so a printout made from a row
// finds exactly that result.
namespace ReportSql {

// The fields of the production-results statement in their SELECT order; alias() is the name
// the statement gives each ([작지번호] …), the one place that names them.
enum class ResultColumn {
    WorkOrderKey, ResultKey, ProcessCode, ProcessName, EquipmentName, ProductCode, PartNo, RevNo, ProductName,
    PlanQty, ProducedQty, GoodQty, DefectQty, SmallBoxQty, SmallPrintCount, SmallLabel, LargeBoxQty,
    LargePrintCount, LargeLabel, EmployeeNo, EmployeeName, CarName, EndDate,
    Count
};
QString alias(ResultColumn column);

// Production results of the work orders dated `date` (yyyy-mm-dd) whose machine is the one
// with the terminal address `address`.
QString productionResults(const QString& date, const QString& address, const QString& processCode = QString());

// Processes of this terminal's work orders dated `date`, and of its older work orders still
// running: PROCESS_CODE, PROCESS_NAME by name.
QString terminalProcesses(const QString& date, const QString& address);

// Processes of the plant's work orders dated `today`, and of older ones still running.
QString plantProcesses(const QString& today);

// Defect quantities of the production results worked on `today`.
QString defects(const QString& today, const QString& processCode = QString());

// Downtime recorded on `today`.
QString downtime(const QString& today, const QString& processCode = QString());

} // namespace ReportSql

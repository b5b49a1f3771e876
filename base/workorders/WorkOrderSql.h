#pragma once

#include <QString>

// The statements of the work-order screens, built from values. Every value placed between
// quotes goes through SqlValue::sqlText; numbers arrive already checked by the screens.
namespace WorkOrderSql {

// The fields of the overview statement in their SELECT order; alias() is the name the
// statement gives each ([수주번호] …), the one place that names them.
enum class OverviewColumn {
    OrderNo, OrderLine, JisiDate, WorkOrderKey, ProductCode, Kind, PartNo, ProductName, Standard, Unit,
    StepOrder, ProcessName, Status,
    Count
};
QString alias(OverviewColumn column);

// Overview: every work order open or finished today, with its first open step.
QString overviewList(const QString& today);

// The fields of the step list in their SELECT order, named by alias().
enum class StepColumn {
    JisiDate, StepKey, StepOrder, ProcessCode, ProcessName, ProductCode, Kind, PartNo, ProductName, Standard, Unit,
    OrderQty, GoodQty, Workers, EmployeeNo, Employee, OrderNo, OrderLine, WorkOrderKey, LastNo, FinishedFlag, Status,
    Count
};
QString alias(StepColumn column);

// Steps of the work order `seq`, and every step finished today.
QString stepList(const QString& today, const QString& seq);

// Any step of the work order `seq` before `jakupSun` that is not finished.
QString earlierOpenStep(const QString& seq, const QString& jakupSun);

// The next production-result number of the instruction day `day8` (yyyymmdd). `lockHint`
// is NumberedBatch::rangeLockHint: empty on the embedded database.
QString nextResultNumber(const QString& day8, const QString& lockHint = QString());

// The production result a job start inserts. Quantities and the worker count are decimal
// text; dates yyyy-mm-dd, stime HH:MM, lastTime hhmmss.
struct ResultStart {
    QString workOrderKey;   // 전체작업지시번호
    QString stepKey;        // 작업지시번호
    QString opSeq;
    QString opSeqSub;
    QString processCode;
    QString equipmentCode;  // the step's machine, so defects and downtime carry it
    QString productCode;
    QString orderQty;
    QString today;
    QString stime;
    QString jisiDate;
    QString employeeSu;
    QString employeeNo;
    QString lastTime;
    QString userId;
};
QString insertProductionResult(const ResultStart& r);

// Marks the step running.
QString markStepRunning(const QString& stepKey);

// The machine of a step.
QString stepEquipment(const QString& stepKey);

// The status (end_yn) of a step as stored now.
QString stepStatus(const QString& stepKey);

// The production-result key of a running step.
QString runningResultKey(const QString& stepKey);

// Deletes one step row: its step key (held in PROD_NO) and its work order.
QString cancelStep(const QString& stepKey, const QString& workOrderKey);

// The fields of the products statement in their SELECT order, named by alias().
enum class ProductColumn { CarCode, CarName, ProductCode, PartNo, ProductName, Count };
QString alias(ProductColumn column);

// Products a process and a machine may produce.
QString products(const QString& processCode, const QString& equipmentCode);

// The next work-order number of the day `day8` (yyyymmdd).
QString nextWorkOrderNumber(const QString& day8, const QString& lockHint = QString());

// A work order registered at the terminal with its fixed defaults.
struct Registration {
    QString number;
    QString processCode;
    QString today;
    QString equipmentCode;
    QString productCode;
    QString pumbun;
    QString lastTime;
    QString userId;
};
QString insertWorkOrder(const Registration& r);

// The machine whose terminal has `ipAddress`, with the first process it runs:
// equipment_code, equipment_name, process_code, process_name.
QString terminalEquipment(const QString& ipAddress);
QString processName(const QString& processCode);
QString equipmentName(const QString& equipmentCode);

} // namespace WorkOrderSql

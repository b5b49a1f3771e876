/*
 * Builds a test's own job on the day of Clock::today and drives it through the same statement
 * builders the step list and result screen use. insertPlantJob writes a waiting work order of one
 * step straight through DbExecute. startPlantJob then draws a production result number inside
 * NumberedBatch::run, inserts the result, marks the step running, and stores the result key in the
 * job only when the batch ends Done. plantJobEnd fills the job-end values for a started job, so
 * job.result must already be set by startPlantJob.
 */
#include "support/PlantJob.h"

#include "core/Clock.h"
#include "db/Db.h"
#include "base/workorders/WorkOrderSql.h"

PlantJob insertPlantJob(int n)
{
    PlantJob j;
    j.day8 = Clock::today().toString(QStringLiteral("yyyyMMdd"));
    // The key is the day, "9", n padded to two digits, then "001": n = 3 gives day8 + "903001";
    // the step key appends another "001".
    j.workOrder = j.day8 + QStringLiteral("9%1").arg(n, 2, 10, QLatin1Char('0')) + QStringLiteral("001");
    j.step = j.workOrder + QStringLiteral("001");
    const QString today = Clock::todayText();
    DbExecute(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (seq, prod_no, process_code, jisi_date, equipment_code, "
                             "product_code, order_qty, Qty, end_yn, Order_No, No, Last_No) VALUES ('%1', '%2', '5000', "
                             "'%3', 'I-01', 'FG-1001', 200, 0, '2', 'SO-9001', '7', '')")
                  .arg(j.workOrder, j.workOrder.left(11), today),
              DbConnection(), QStringLiteral("test"));
    DbExecute(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (Seq, seq_SUB, Jakup_Sun, process_code, equipment_code, "
                             "product_code, jisi_date, ORDER_QTY, QTY, Bad_Qty, EMPLOYEE_Su, EMPLOYEE_No, Order_No, No, "
                             "Wan_Yn, end_yn, PROD_NO) VALUES ('%1', '%2', 1, '5000', 'I-01', 'FG-1001', '%3', 200, 0, 0, 1, "
                             "'E1006', 'SO-9001', '7', '완', '1', '%2')")
                  .arg(j.workOrder, j.step, today),
              DbConnection(), QStringLiteral("test"));
    return j;
}

NumberedBatch::Result startPlantJob(PlantJob& j, std::optional<qint16> expectedRows, const NumberedBatch::Check& check)
{
    WorkOrderSql::ResultStart start;
    start.workOrderKey = j.workOrder;
    start.stepKey = j.step;
    start.processCode = QStringLiteral("5000");
    start.equipmentCode = QStringLiteral("I-01");
    start.productCode = QStringLiteral("FG-1001");
    start.orderQty = QStringLiteral("200");
    start.today = Clock::todayText();
    start.stime = Clock::nowHHMM();
    start.jisiDate = Clock::todayText();
    start.employeeSu = QStringLiteral("1");
    start.employeeNo = QStringLiteral("E1006");
    start.lastTime = Clock::nowHHMMSS();
    Connection& connection = DbConnection();
    // nextResultNumber receives the connection's range-lock hint; the callback gets each number
    // drawn and returns the two statements to run with it.
    const NumberedBatch::Result r = NumberedBatch::run(
        connection, WorkOrderSql::nextResultNumber(j.day8, NumberedBatch::rangeLockHint(connection)), j.day8,
        [&](const QString& number) -> std::optional<QStringList> {
            start.opSeq = number;
            // The result key is the drawn number plus "001"; start keeps the last one, which
            // becomes job.result on Done.
            start.opSeqSub = number + QStringLiteral("001");
            return QStringList{WorkOrderSql::insertProductionResult(start), WorkOrderSql::markStepRunning(j.step)};
        },
        QStringLiteral("작업시작"), expectedRows, check);
    if (r.outcome == NumberedBatch::Outcome::Done)
        j.result = start.opSeqSub;
    return r;
}

ProductionSql::JobEnd plantJobEnd(const PlantJob& j, bool finalProcess)
{
    ProductionSql::JobEnd e;
    e.stepKey = j.step;
    e.opSeqSub = j.result;
    e.workOrderKey = j.workOrder;
    e.productCode = QStringLiteral("FG-1001");
    e.good = 150;
    e.defect = 2;
    e.workers = 1;
    e.minutes = 42;
    e.employeeNo = QStringLiteral("E1006");
    // Only a final process carries the finished-product flag; otherwise the flag is empty.
    e.finishedFlag = finalProcess ? ProductionSql::FinishedProduct : QString();
    e.orderNo = QStringLiteral("SO-9001");
    e.orderLine = QStringLiteral("7");
    e.startDate = Clock::todayText();
    e.startTime = QStringLiteral("08:00");
    e.now = Clock::now();
    return e;
}

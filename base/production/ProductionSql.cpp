/*
 * Builds the text of the production screen's statements by appending lines to SqlLines. Quoted
 * values pass through sqlText and whole numbers through n. Each builder only returns text, and
 * jobEndStatements puts the job-end builders into the order they run, all reading one JobEnd. The
 * statements are tied together by shared keys: the production result number (op_seq_sub) for
 * P_SangSan_Master, the work-order line and header keys, and the product code for the receipt and
 * the stock ledger.
 */
#include "base/production/ProductionSql.h"

#include "db/SqlLines.h"
#include "db/SqlValue.h"
#include "base/production/StatementValues.h"

namespace ProductionSql {

using SqlValue::isoDate;
using SqlValue::sqlText;
using StatementValues::recordTime;

namespace {

QString n(qint64 value)
{
    return QString::number(value);
}

} // namespace

// Takes the newest result row (Top 1 by P_SAN.idx descending) for the given result number, on a
// work-order line with END_YN '2'. The inner joins to the work-order header and the result drop
// the job when either is missing. Product, process and worker are LEFT JOINs, so a missing master
// row leaves those columns null, and the worker names become ''.
QString runningJob(const QString& opSeqSub, const QDate& today)
{
    // 지시수량 is the line's ORDER_QTY minus this result's good and bad parts when ORDER_QTY is not
    // below the line's Qty, and '0' otherwise: order 100, good 30 and bad 5 give 65. Two columns
    // share the alias 작업자사번, and both come from P_SAN.employee_no.
    SqlLines s;
    s << QStringLiteral("SELECT")
      << QStringLiteral("    Top 1")
      << QStringLiteral("    B_JAK.seq_SUB  AS [작업지시번호],")
      << QStringLiteral("     B_JAK.jisi_date  AS [지시일자],")
      << QStringLiteral("    P_SAN.op_seq_sub  AS [생산실적번호],")
      << QStringLiteral("    B_PR.process_code As [공정코드],")
      << QStringLiteral("    B_PR.process_name As [공정명],")
      << QStringLiteral("    P_SAN.equipment_code AS [설비코드],")
      << QStringLiteral("    B_JAK.PRODUCT_CODE as [제품코드],")
      << QStringLiteral("    B_PM.PUMBUN as [품번],")
      << QStringLiteral("    B_PM.EONO as [Rev.No],")
      << QStringLiteral("    B_PM.PRODUCT_NAME as [품명],")
      << QStringLiteral("    B_PM.standard as [규격],")
      << QStringLiteral("    B_PM.unit_Code as [단위],")
      << QStringLiteral("    CASE WHEN B_JAK.ORDER_QTY - B_JAK.Qty >= 0 then B_JAK.ORDER_QTY - ISNULL(P_SAN.QTY,0) - "
                        "ISNULL(P_SAN.bad_qty,0) else '0' end  as [지시수량],")
      << QStringLiteral("    ISNULL(P_SAN.QTY,0) as [양품수량],")
      << QStringLiteral("    ISNULL(P_SAN.bad_qty,0) as [불량수량],")
      << QStringLiteral("    P_SAN.EMPLOYEE_Su as [작업인원],")
      << QStringLiteral("    ISNULL(B_EM.employee_name,'') as [작업자],")
      << QStringLiteral("    P_SAN.EMPLOYEE_No AS [작업자사번],")
      << QStringLiteral("    P_SAN.sdate AS [시작일자],")
      << QStringLiteral("    P_SAN.stime AS [시작시간],")
      << QStringLiteral("    P_SAN.Edate AS [종료일자],")
      << QStringLiteral("    P_SAN.Etime AS [종료시간],")
      << QStringLiteral("    ISNULL(B_EMP1.employee_Name,'') as [작업자1],")
      << QStringLiteral("    '' as [작업자2],")
      << QStringLiteral("    '' as [작업자3],")
      << QStringLiteral("    B_PM.type as [제품구분],")
      << QStringLiteral("    B_JAK.seq as [작업번호],")
      << QStringLiteral("    B_JAK.Jakup_Sun as [지시순번],")
      << QStringLiteral("    B_JM.Last_No as [Last_No],")
      << QStringLiteral("    P_SAN.employee_no as [작업자사번]")
      << QStringLiteral("FROM B_JAKUPJISI_MASTER_SUB B_JAK")
      << QStringLiteral("JOIN B_JAKUPJISI_MASTER B_JM On B_JAK.Seq = B_JM.Seq")
      << QStringLiteral("JOIN P_SangSan_Master P_SAN ON B_JAK.seq_SUB = P_SAN.Seq")
      << QStringLiteral("LEFT JOIN B_PRODUCT_MASTER B_PM On B_JAK.product_code = B_PM.product_code")
      << QStringLiteral("left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = P_SAN.EMPLOYEE_NO")
      << QStringLiteral("left Join B_PROCESS B_PR On B_JAK.process_code = B_PR.process_code")
      << QStringLiteral("left Join B_EQUIPMENT B_E On B_JAK.equipment_code = B_E.equipment_code")
      << QStringLiteral("left join b_equipment b_eq on b_eq.equipment_code = b_jak.equipment_code")
      << QStringLiteral("LEFT JOIN B_EMPLOYEE B_EMP1 on B_EMP1.employee_no = P_SAN.employee_no")
      << QStringLiteral("WHERE 1=1 -- AND B_JAK.jisi_date = '") + sqlText(isoDate(today)) + QStringLiteral("'")
      << QStringLiteral("AND B_JAK.END_YN = '2'")
      << QStringLiteral("AND P_SAN.op_seq_sub = '") + sqlText(opSeqSub) + QStringLiteral("'")
      << QStringLiteral("Order by P_SAN.idx desc");
    return s.text();
}

// Updates every result row with this number and checks no status, so it also takes effect after
// the job has ended.
QString workerCount(qint64 workers, const QString& opSeqSub)
{
    SqlLines s;
    s << QStringLiteral("UPDATE P_SangSan_Master")
      << QStringLiteral("SET employee_su = ") + n(workers)
      << QStringLiteral("WHERE op_seq_sub = '") + sqlText(opSeqSub) + QStringLiteral("'");
    return s.text();
}

// Sets Qty on the result rows at once; the job end writes Qty again from JobEnd::good.
QString goodQuantity(qint64 good, const QString& opSeqSub)
{
    SqlLines s;
    s << QStringLiteral("UPDATE P_SangSan_Master")
      << QStringLiteral("SET Qty = ") + n(good)
      << QStringLiteral("WHERE op_seq_sub = '") + sqlText(opSeqSub) + QStringLiteral("'");
    return s.text();
}

// Joins B_BOM to itself: first the product's own node, then the children whose high_bom_code is
// that node's bom_code. DISTINCT folds children listed twice with the same values. A product
// without a BOM node gives no rows. The '0' columns start each component with no lot, stock, input
// or calculated quantity.
QString bomComponents(const QString& productCode)
{
    SqlLines s;
    s << QStringLiteral("SELECT distinct B_PM.product_code")
      << QStringLiteral("        ,B_PM.type")
      << QStringLiteral("        ,B_PM.pumbun")
      << QStringLiteral("        ,B_PM.product_name")
      << QStringLiteral("        ,B_BOM2.usage")
      << QStringLiteral("        ,'0' AS [LOT NO]")
      << QStringLiteral("        ,'0' AS [LOT 재고]")
      << QStringLiteral("        ,'0' AS [투입수량]")
      << QStringLiteral("        ,B_PM.unit_code AS [단위]")
      << QStringLiteral("        ,'0' AS [계산수량]")
      << QStringLiteral("FROM B_BOM B_BOM")
      << QStringLiteral("JOIN B_BOM B_BOM2 ON B_BOM.bom_code = B_BOM2.high_bom_code")
      << QStringLiteral("JOIN B_PRODUCT_MASTER B_PM On B_BOM2.product_code = B_PM.product_code")
      << QStringLiteral("WHERE B_BOM.product_code = '") + sqlText(productCode) + QStringLiteral("'");
    return s.joined();
}

// Each filter is a substring match (LIKE '%…%'); with both filters empty, every employee is listed
// by name. idx comes first, so employee_no and employee_Name are the second and third fields.
QString employeeSearch(const QString& nameFilter, const QString& numberFilter)
{
    SqlLines s;
    s << QStringLiteral("SELECT B_EMP.idx,employee_no, employee_Name")
      << QStringLiteral("From B_EMPLOYEE B_EMP")
      << QStringLiteral("WHERE 1=1");
    if (!nameFilter.isEmpty())
        s << QStringLiteral("    and  B_EMP.employee_name like '%") + sqlText(nameFilter) + QStringLiteral("%'");
    if (!numberFilter.isEmpty())
        s << QStringLiteral("   and B_EMP.employee_no like '%") + sqlText(numberFilter) + QStringLiteral("%'");
    s << QStringLiteral("ORDER BY employee_Name");
    return s.joined();
}

// The job end writes employee_no again from JobEnd::employeeNo.
QString employeeUpdate(const QString& employeeNo, const QString& opSeqSub)
{
    SqlLines s;
    s << QStringLiteral("UPDATE P_SangSan_Master")
      << QStringLiteral("SET employee_no = '") + sqlText(employeeNo) + QStringLiteral("'")
      << QStringLiteral("WHERE op_seq_sub = '") + sqlText(opSeqSub) + QStringLiteral("'");
    return s.joined();
}

QString receiptNumber(const QString& opSeqSub)
{
    // A result number of 11 characters or fewer is returned whole, and the receipt number then
    // equals it.
    return opSeqSub.left(11);
}

// Uses the T-SQL "UPDATE alias … FROM table alias" form. Here P_SM stands for P_SANGSAN_MASTER,
// while in stepFinish and workOrderFinish the same alias names the work-order tables.
QString lotMark(const QString& opSeqSub, const QString& lotNo)
{
    SqlLines s;
    s << QStringLiteral("UPDATE P_SM")
      << QStringLiteral("SET")
      << QStringLiteral("    lot_no ='") + sqlText(lotNo) + QStringLiteral("'")
      << QStringLiteral("FROM P_SANGSAN_MASTER P_SM")
      << QStringLiteral("WHERE")
      << QStringLiteral("    P_SM.Op_seq_sub='") + sqlText(opSeqSub) + QStringLiteral("'");
    return s.joined();
}

// Records the sales order and its line on the result; jobEndStatements runs it only on the final
// process.
QString salesOrderLink(const QString& orderNo, const QString& orderLine, const QString& opSeqSub)
{
    SqlLines s;
    s << QStringLiteral("UPDATE P_SM")
      << QStringLiteral("SET")
      << QStringLiteral("    Order_No ='") + sqlText(orderNo) + QStringLiteral("',")
      << QStringLiteral("    No ='") + sqlText(orderLine) + QStringLiteral("'")
      << QStringLiteral("FROM P_SANGSAN_MASTER P_SM")
      << QStringLiteral("WHERE")
      << QStringLiteral("    P_SM.Op_seq_sub='") + sqlText(opSeqSub) + QStringLiteral("'");
    return s.joined();
}

// Inserts one receipt row for the good quantity. It holds the receiptNumber, the result number in
// both ipgo_no_sub and operation_no_sub, and lot '0'. Pallet count, prices and note are zero or
// empty, and the user id goes into both employee_no and user_id. Dates come from job.now, not from
// the server clock.
QString productReceipt(const JobEnd& job)
{
    const QString today = isoDate(job.now.date());
    const QString user = sqlText(job.userId);
    SqlLines s;
    s << QStringLiteral("Insert into P_PRODUCT_IPGO")
      << QStringLiteral("    (ipgo_no,")
      << QStringLiteral("    ipgo_no_sub,")
      << QStringLiteral("    ipgo_date,")
      << QStringLiteral("    product_code,")
      << QStringLiteral("    lot_no,")
      << QStringLiteral("    operation_no_sub,")
      << QStringLiteral("    ipgo_su,")
      << QStringLiteral("    palette_su,")
      << QStringLiteral("    ipgo_price,")
      << QStringLiteral("    ipgo_price_sum,")
      << QStringLiteral("    bigo,")
      << QStringLiteral("    employee_no,")
      << QStringLiteral("    last_date,")
      << QStringLiteral("    last_time,")
      << QStringLiteral("    user_id)")
      << QStringLiteral("Values")
      << QStringLiteral("    ('") + sqlText(receiptNumber(job.opSeqSub)) + QStringLiteral("',")
      << QStringLiteral("    '") + sqlText(job.opSeqSub) + QStringLiteral("',")
      << QStringLiteral("    '") + today + QStringLiteral("',")
      << QStringLiteral("    '") + sqlText(job.productCode) + QStringLiteral("',")
      << QStringLiteral("    '0',")
      << QStringLiteral("    '") + sqlText(job.opSeqSub) + QStringLiteral("',")
      << QStringLiteral("     ") + n(job.good) + QStringLiteral(",")
      << QStringLiteral("     0,")
      << QStringLiteral("     0,")
      << QStringLiteral("     0,")
      << QStringLiteral("    '',")
      << QStringLiteral("    '") + user + QStringLiteral("',")
      << QStringLiteral("    '") + today + QStringLiteral("',")
      << QStringLiteral("    '") + recordTime(job.now) + QStringLiteral("',")
      << QStringLiteral("    '") + user + QStringLiteral("')");
    return s.joined();
}

// Adds the good quantity to the product's ledger rows dated strictly after today, so rows already
// entered for later dates carry balances that include this receipt. Rows dated today are left
// unchanged.
QString ledgerRaise(qint64 good, const QString& productCode, const QDate& today)
{
    SqlLines s;
    s << QStringLiteral(" Update P_PRODUCT_STORE")
      << QStringLiteral(" Set Jego_Su = Jego_Su + ") + n(good)
      << QStringLiteral(" WHERE product_code = '") + sqlText(productCode) + QStringLiteral("' And reg_date > '")
             + isoDate(today) + QStringLiteral("'");
    return s.joined();
}

// Appends a ledger row whose JEGO_SU is the product's latest balance on or before today plus the
// good quantity. A finds each product's latest reg_date up to today, B finds the highest idx on
// that date, and C is that row. The RIGHT JOIN to B_PRODUCT_MASTER keeps a row for a product with
// no ledger history; there C.jego_su is null and the balance is the good quantity alone.
QString ledgerInsert(const JobEnd& job)
{
    const QString today = isoDate(job.now.date());
    const QString good = n(job.good);
    const QString product = sqlText(job.productCode);
    // Example: a latest balance of 120 and 30 good give 150, and no earlier row gives 30. A
    // product code missing from B_PRODUCT_MASTER inserts nothing. last_date and last_time come
    // from getdate on the server, unlike in productReceipt.
    SqlLines s;
    s << QStringLiteral("  INSERT INTO  P_PRODUCT_STORE")
      << QStringLiteral("(")
      << QStringLiteral("    IPGO_NO,")
      << QStringLiteral("    IPGO_NO_SUB,")
      << QStringLiteral("    PRODUCT_CODE,")
      << QStringLiteral("    IPGO_SU,")
      << QStringLiteral("    CULGO_TYPE,")
      << QStringLiteral("    lot_no,")
      << QStringLiteral("    JEGO_SU,")
      << QStringLiteral("    REG_DATE,")
      << QStringLiteral("    last_date,")
      << QStringLiteral("    last_time,")
      << QStringLiteral("    user_id")
      << QStringLiteral("    )")
      << QStringLiteral(" SELECT ")
      << QStringLiteral(" '") + sqlText(receiptNumber(job.opSeqSub)) + QStringLiteral("',")
      << QStringLiteral(" '") + sqlText(job.opSeqSub) + QStringLiteral("',")
      << QStringLiteral(" '") + product + QStringLiteral("',")
      << QStringLiteral("  ") + good + QStringLiteral(",")
      << QStringLiteral(" '제품입고',")
      << QStringLiteral("    '0',")
      << QStringLiteral("     isnull(C.jego_su +") + good + QStringLiteral(", ") + good + QStringLiteral("), ")
      << QStringLiteral("    '") + today + QStringLiteral("',")
      << QStringLiteral("    substring(convert(varchar, getdate(), 121),1,10),")
      << QStringLiteral("    replace(convert(varchar, getdate(), 108),':',''),")
      << QStringLiteral("    '") + sqlText(job.userId) + QStringLiteral("'")
      << QStringLiteral("From (  Select PRODUCT_CODE,")
      << QStringLiteral("   Max(reg_date) As reg_date")
      << QStringLiteral(" From P_PRODUCT_STORE")
      << QStringLiteral("  Where reg_date <='") + today + QStringLiteral("'")
      << QStringLiteral(" Group by PRODUCT_CODE) A")
      << QStringLiteral(" Join ( Select PRODUCT_CODE,reg_date,")
      << QStringLiteral("  Max(idx) As idx")
      << QStringLiteral("  From P_PRODUCT_STORE")
      << QStringLiteral("  Where reg_date <= '") + today + QStringLiteral("'")
      << QStringLiteral("  Group by PRODUCT_CODE,reg_date) B On A.PRODUCT_CODE = B.PRODUCT_CODE And A.reg_date = "
                        "B.reg_date")
      << QStringLiteral("Join P_PRODUCT_STORE C On B.idx = C.idx")
      << QStringLiteral("RIGHT jOIN B_PRODUCT_MASTER AA  ON A.PRODUCT_CODE = AA.PRODUCT_CODE")
      << QStringLiteral(" WHERE AA.PRODUCT_CODE = '") + product + QStringLiteral("'");
    return s.joined();
}

// Closes the work-order line with end_yn '3'. runningJob only finds lines with END_YN '2', so
// afterwards the job no longer loads as running.
QString stepFinish(const JobEnd& job)
{
    SqlLines s;
    s << QStringLiteral("UPDATE P_SM ")
      << QStringLiteral("SET")
      << QStringLiteral("    end_date = '") + isoDate(job.now.date()) + QStringLiteral("',")
      << QStringLiteral("    Qty = ") + n(job.good) + QStringLiteral(",")
      << QStringLiteral("    Bad_Qty = ") + n(job.defect) + QStringLiteral(",")
      << QStringLiteral("    end_yn = '3'")
      << QStringLiteral("FROM B_JAKUPJISI_MASTER_SUB P_SM")
      << QStringLiteral("Where P_SM.Seq_SUB = '") + sqlText(job.stepKey) + QStringLiteral("'");
    return s.text();
}

// Closes the work-order header and sets only its good count and end date.
QString workOrderFinish(const JobEnd& job)
{
    SqlLines s;
    s << QStringLiteral("UPDATE P_SM ")
      << QStringLiteral("SET")
      << QStringLiteral("    Qty = ") + n(job.good) + QStringLiteral(",")
      << QStringLiteral("    end_date = '") + isoDate(job.now.date()) + QStringLiteral("',")
      << QStringLiteral("    end_yn = '3'")
      << QStringLiteral("FROM B_JAKUPJISI_MASTER P_SM")
      << QStringLiteral("Where P_SM.seq = '") + sqlText(job.workOrderKey) + QStringLiteral("'");
    return s.text();
}

// Writes the final figures on the result rows. ETIME is job.now as HH:mm, while Last_time goes
// through recordTime. The start date and time are written back from JobEnd rather than kept as
// stored. MIN and EMPLOYEE_SU are quoted even though they are whole numbers.
QString resultFinish(const JobEnd& job)
{
    const QString endDate = isoDate(job.now.date());
    SqlLines s;
    s << QStringLiteral("UPDATE P_SM")
      << QStringLiteral("SET")
      << QStringLiteral("    Qty=") + n(job.good) + QStringLiteral(",")
      << QStringLiteral("    Bad_Qty=") + n(job.defect) + QStringLiteral(",")
      << QStringLiteral("    EDATE='") + endDate + QStringLiteral("',")
      << QStringLiteral("    ETIME='") + job.now.toString(QStringLiteral("HH:mm")) + QStringLiteral("',")
      << QStringLiteral("    SDATE='") + sqlText(job.startDate) + QStringLiteral("',")
      << QStringLiteral("    STIME='") + sqlText(job.startTime) + QStringLiteral("',")
      << QStringLiteral("    MIN='") + n(job.minutes) + QStringLiteral("',")
      << QStringLiteral("    EMPLOYEE_SU ='") + n(job.workers) + QStringLiteral("',")
      << QStringLiteral("    employee_no ='") + sqlText(job.employeeNo) + QStringLiteral("',")
      << QStringLiteral("    Last_date='") + endDate + QStringLiteral("',")
      << QStringLiteral("    Last_time='") + recordTime(job.now) + QStringLiteral("',")
      << QStringLiteral("    User_id='") + sqlText(job.userId) + QStringLiteral("'")
      << QStringLiteral("FROM P_SANGSAN_MASTER P_SM")
      << QStringLiteral("WHERE")
      << QStringLiteral("    P_SM.Op_seq_sub='") + sqlText(job.opSeqSub) + QStringLiteral("'");
    return s.text();
}

// An intermediate process yields three statements (lot mark, line, result) and the final process
// yields eight. The final-process test is exact equality with FinishedProduct, so any other text,
// empty included, counts as intermediate.
QStringList jobEndStatements(const JobEnd& job)
{
    const bool finalProcess = job.finishedFlag == FinishedProduct;
    QStringList list;
    list << lotMark(job.opSeqSub, job.lotNo);
    // The ledger raise runs before the ledger insert. The new row is dated today, which the
    // raise's strictly-later filter would skip anyway.
    if (finalProcess) {
        list << salesOrderLink(job.orderNo, job.orderLine, job.opSeqSub) << productReceipt(job)
             << ledgerRaise(job.good, job.productCode, job.now.date()) << ledgerInsert(job);
    }
    list << stepFinish(job);
    if (finalProcess)
        list << workOrderFinish(job);
    list << resultFinish(job);
    return list;
}

} // namespace ProductionSql

/*
 * Builds the SQL text of the report lists: production results for one terminal's machine, the
 * processes offered as filters, defects and downtime. Each statement is assembled line by line in
 * an SqlLines and returned as its text. Values go in through SqlValue::quoted, or through
 * processFilter for an optional process code. The results statement names its fields with alias(),
 * which reads kResultAliases at the ResultColumn position, so the enum, this table and the SELECT
 * order must stay in step for ProductionResultRow::fromRecord to read the right field.
 */
#include "base/reports/ReportSql.h"

#include "db/SqlLines.h"
#include "db/SqlValue.h"

#include <iterator>

namespace ReportSql {

namespace {

// Indexed by ResultColumn: entry k is the alias of enum member k, so a new column needs its alias
// inserted at the same place.
const char16_t* const kResultAliases[] = {
    u"작지번호",
    u"생산실적번호",
    u"공정코드",
    u"공정명",
    u"설비명",
    u"제품코드",
    u"품번",
    u"Rev.No",
    u"제품명",
    u"지시수량",
    u"작업수량",
    u"양품수량",
    u"불량수량",
    u"소포장수량",
    u"소포장출력수량",
    u"바코드소포장",
    u"포장단위수량",
    u"출력수량",
    u"바코드대포장",
    u"사번",
    u"성명",
    u"차종명",
    u"종료날짜",
};
// Catches at compile time a column added without an alias, or an alias without a column; it cannot
// catch two entries in the wrong order.
static_assert(std::size(kResultAliases) == size_t(ResultColumn::Count));

// "[alias]" as the statement writes it.
QString field(ResultColumn column)
{
    // The brackets let an alias with a dot or non-ASCII letters stand as one name; without them
    // Rev.No would read as a qualified name.
    return QLatin1Char('[') + alias(column) + QLatin1Char(']');
}

// The condition a list puts after its statement for one process: `prefix` ends with the
// opening quote. Empty for every process.
QString processFilter(const QString& prefix, const QString& processCode)
{
    // The closing quote is added here because the prefix holds the opening one: the prefix "AND
    // A.process_code = '" and the code P10 give AND A.process_code = 'P10'.
    return processCode.isEmpty() ? QString() : prefix + SqlValue::sqlText(processCode) + QLatin1Char('\'');
}

// Processes of work orders dated `date` and of older ones still running, under `where`.
QString processes(const QString& where, const QString& date)
{
    SqlLines s;
    // The select is distinct because several work orders share a process and each would otherwise
    // list it again. `where` must open the WHERE clause, since the line after it continues with
    // and. A work order dated another day counts only while its end_yn is '2', and one dated
    // `date` counts in any state.
    s << QStringLiteral("select distinct B_JAK.process_code as PROCESS_CODE, B_PR.process_name as PROCESS_NAME")
      << QStringLiteral("from B_JAKUPJISI_MASTER B_JAK")
      << QStringLiteral("JOiN B_PROCESS B_PR ON B_PR.process_code = B_JAK.process_code ")
      << QStringLiteral("left join b_equipment b_eq on b_eq.equipment_code = b_jak.equipment_code")
      << where
      << QStringLiteral("and ((B_JAK.jisi_date <> ") + SqlValue::quoted(date) + QStringLiteral(" AND B_JAK.end_yn = '2') OR B_JAK.jisi_date = ")
             + SqlValue::quoted(date) + QLatin1Char(')')
      << QStringLiteral("Order by B_PR.process_name");
    return s.text();
}

} // namespace

QString alias(ResultColumn column)
{
    // column must be below Count, because the value is used directly as the index into
    // kResultAliases.
    return QString::fromUtf16(kResultAliases[int(column)]);
}

QString productionResults(const QString& date, const QString& address, const QString& processCode)
{
    SqlLines s;
    // The fields follow ResultColumn order, which fromRecord reads by position. The produced
    // quantity is computed as QTY plus BAD_QTY. The six packing and label fields come back as ''
    // because the worker sets them on the list, and fromRecord reads each of them as 0. The rows
    // kept are those whose JISI_DATE is `date` and whose machine has the terminal address
    // `address`.
    s << QStringLiteral("SELECT  A.PROD_NO AS ") + field(ResultColumn::WorkOrderKey) + QStringLiteral(",")
      << QStringLiteral("        isnull(A.Op_Seq_sub,'') AS ") + field(ResultColumn::ResultKey) + QStringLiteral(",")
      << QStringLiteral("        isnull(A.process_code ,'') AS ") + field(ResultColumn::ProcessCode) + QStringLiteral(",")
      << QStringLiteral("        isnull(C.process_name ,'' )AS ") + field(ResultColumn::ProcessName) + QStringLiteral(",")
      << QStringLiteral("        isnull(B_EQ.equipment_name ,'' )AS ") + field(ResultColumn::EquipmentName) + QStringLiteral(",")
      << QStringLiteral("      ")
      << QStringLiteral("        A.PRODUCT_CODE AS ") + field(ResultColumn::ProductCode) + QStringLiteral(",")
      << QStringLiteral("        isnull(B.PUMBUN, '') AS ") + field(ResultColumn::PartNo) + QStringLiteral(",")
      << QStringLiteral("        isnull(B.EONO,'') AS ") + field(ResultColumn::RevNo) + QStringLiteral(",")
      << QStringLiteral("        isnull(B.PRODUCT_NAME,'') AS ") + field(ResultColumn::ProductName) + QStringLiteral(",")
      << QStringLiteral("        A.Jisiqty AS ") + field(ResultColumn::PlanQty) + QStringLiteral(",")
      << QStringLiteral("        A.QTY + A.BAD_QTY AS ") + field(ResultColumn::ProducedQty) + QStringLiteral(",")
      << QStringLiteral("        A.QTY AS ") + field(ResultColumn::GoodQty) + QStringLiteral(",")
      << QStringLiteral("        A.BAD_QTY AS ") + field(ResultColumn::DefectQty) + QStringLiteral(",")
      << QStringLiteral("    '' as ") + field(ResultColumn::SmallBoxQty) + QStringLiteral(",")
      << QStringLiteral("    '' AS ") + field(ResultColumn::SmallPrintCount) + QStringLiteral(",")
      << QStringLiteral("    '' AS ") + field(ResultColumn::SmallLabel) + QStringLiteral(",")
      << QStringLiteral("    '' as ") + field(ResultColumn::LargeBoxQty) + QStringLiteral(",")
      << QStringLiteral("    '' AS ") + field(ResultColumn::LargePrintCount) + QStringLiteral(",")
      << QStringLiteral("    '' AS ") + field(ResultColumn::LargeLabel) + QStringLiteral(",")
      << QStringLiteral("        isnull(A.EMPLOYEE_NO,'') AS ") + field(ResultColumn::EmployeeNo) + QStringLiteral(",")
      << QStringLiteral("        isnull(D.EMPLOYEE_NAME,'') AS ") + field(ResultColumn::EmployeeName) + QStringLiteral(",")
      << QStringLiteral("        CAR.car_name AS ") + field(ResultColumn::CarName) + QStringLiteral(",")
      << QStringLiteral("        A.Edate AS ") + field(ResultColumn::EndDate)
      << QStringLiteral(" FROM P_SANGSAN_MASTER A")
      << QStringLiteral(" JOIN B_PRODUCT_MASTER B ON A.PRODUCT_CODE = B.PRODUCT_CODE")
      << QStringLiteral(" JOIN B_CAR CAR ON B.car_code = CAR.car_code")
      << QStringLiteral(" JOIN B_JAKUPJISI_MASTER B_JAK ON B_JAK.seq = a.prod_no")
      << QStringLiteral(" JOIN B_PROCESS C ON A.process_code  = C.process_code")
      << QStringLiteral(" left JOIN B_EMPLOYEE  D ON A.EMPLOYEE_NO = D.EMPLOYEE_NO")
      << QStringLiteral(" JOIN B_CAR B_C  ON B_C.CAR_CODE = B.CAR_CODE")
      << QStringLiteral(" JOIN B_EQUIPMENT B_EQ ON B_EQ.equipment_code = B_JAK.equipment_code")
      << QStringLiteral(" where 1=1")
      << QStringLiteral(" AND A.JISI_DATE = ") + SqlValue::quoted(date)
      << QStringLiteral("AND B_EQ.ipaddress = ") + SqlValue::quoted(address)
      << processFilter(QStringLiteral("AND A.process_code = '"), processCode);
    return s.text();
}

QString terminalProcesses(const QString& date, const QString& address)
{
    // Narrows the processes to work orders whose machine carries the terminal address.
    return processes(QStringLiteral("Where b_eq.ipaddress = ") + SqlValue::quoted(address), date);
}

QString plantProcesses(const QString& today)
{
    // WHERE 1=1 adds no condition but gives the following and line a clause to continue.
    return processes(QStringLiteral("WHERE 1=1"), today);
}

QString defects(const QString& today, const QString& processCode)
{
    SqlLines s;
    // The defect list names its own fields in the text, apart from ResultColumn. Its rows are the
    // defect records of production results whose Jakup_Date is `today`, and the optional process
    // filter is applied through B_PRO.process_code.
    s << QStringLiteral("SELECT")
      << QStringLiteral("    ISNULL(P_SM.prod_no,'') As [작업지시번호],")
      << QStringLiteral("    ISNULL(P_SM.op_seq_sub,'') As [생산실적순번],")
      << QStringLiteral("    P_BAD.process_code As [공정코드],")
      << QStringLiteral("    B_PRO.process_name As [공정명],")
      << QStringLiteral("    B_PM.pumbun As [품번],")
      << QStringLiteral("    B_PM.eono As [Rev.No],")
      << QStringLiteral("    B_PM.product_name As [품명],")
      << QStringLiteral("    P_BAD.ProcessBad_code As [부적합코드],")
      << QStringLiteral("    B_BAD.processbad_name As [부적합명],")
      << QStringLiteral("    P_BAD.Bad_Qty As [불량수량],")
      << QStringLiteral("    P_BAD.Last_Time As [종료시간],")
      << QStringLiteral("    P_BAD.Employee_no As [사번],")
      << QStringLiteral("    P_BAD.User_Id As [성명],")
      << QStringLiteral("    P_BAD.bigo As [비고]")
      << QStringLiteral("from P_BADQTY P_BAD")
      << QStringLiteral("JOIN B_PROCESSBAD B_BAD On B_BAD.processbad_code = P_BAD.ProcessBad_code")
      << QStringLiteral("JOIN B_PROCESS B_PRO On B_PRO.process_code = P_BAD.process_code")
      << QStringLiteral("JOIN P_SangSan_Master P_SM ON P_SM.Op_Seq_SUB = P_BAD.Op_Seq_SUB")
      << QStringLiteral("LEFT JOIN B_EQUIPMENT B_EQ On B_EQ.equipment_code = P_SM.Equipment_Code")
      << QStringLiteral("JOIN B_PRODUCT_MASTER B_PM On B_PM.product_code = P_SM.Product_Code")
      << QStringLiteral("Join B_PRODUCT_TYPE B_PT On B_PT.product_type_code = B_PM.product_type_code")
      << QStringLiteral("JOIN B_CAR B_C On B_C.car_code = B_PM.car_code")
      << QStringLiteral("join B_JAKUPJISI_MASTER b_jak on b_jak.seq = P_SM.Prod_no")
      << QStringLiteral("Where 1 = 1")
      << QStringLiteral("AND P_SM.Jakup_Date = ") + SqlValue::quoted(today)
      << processFilter(QStringLiteral("AND B_PRO.process_code = '"), processCode);
    return s.text();
}

QString downtime(const QString& today, const QString& processCode)
{
    SqlLines s;
    // Selects downtime rows by Biga_Date. B_PROCESS is joined through p_sm.process_code, so only
    // downtime linked to a production result with a known process is listed, even though the
    // production result itself is left-joined.
    s << QStringLiteral("SELECT")
      << QStringLiteral("    P_BI.idx,")
      << QStringLiteral("    P_BI.OP_SEQ_SUB,")
      << QStringLiteral("    B_PR.process_name AS [공정명],")
      << QStringLiteral("    B_E.EquipMent_Code AS [설비코드],")
      << QStringLiteral("    B_E.EquipMent_name AS [설비명],")
      << QStringLiteral("    P_BI.Stime as [시작시간],")
      << QStringLiteral("    P_BI.Etime as [종료시간],")
      << QStringLiteral("    B_PR.process_code as [공정코드],")
      << QStringLiteral("    P_BI.Bigadong_Code as [비가동코드],")
      << QStringLiteral("    B_BI.bigadong_name as [비가동명],")
      << QStringLiteral("    P_BI.Min as [경과시간(분)]")
      << QStringLiteral("FROM P_BIGADONG P_BI")
      << QStringLiteral("LEFT join B_BIGADONG B_BI on B_BI.bigadong_code = P_BI.Bigadong_Code")
      << QStringLiteral("left join P_SangSan_Master p_sm on p_sm.OP_SEQ_SUB = P_BI.OP_SEQ_SUB ")
      << QStringLiteral("JOIN B_EQUIPMENT B_E on B_E.equipment_code = P_BI.equipment_code")
      << QStringLiteral("JOIN B_PROCESS B_PR ON B_PR.process_code = p_sm.process_code")
      << QStringLiteral("join B_JAKUPJISI_MASTER b_jak on b_jak.seq = P_SM.Prod_no")
      << QStringLiteral("WHERE P_BI.Biga_Date = ") + SqlValue::quoted(today)
      << processFilter(QStringLiteral("AND P_SM.process_code = '"), processCode);
    return s.text();
}

} // namespace ReportSql

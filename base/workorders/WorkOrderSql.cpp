/*
 * Builds the T-SQL text of the work-order screens as plain strings. Each function streams lines
 * into SqlLines and returns the joined text, with values quoted through SqlValue::quoted or
 * sqlText. The three alias tables name the fields of the list statements, so a reader can take
 * field k as column k of the matching enum. The numbering statements derive the day's next key
 * from the current maximum, with the caller's lockHint appended after the table name. The
 * statements share keys: a production result stores the step key in Seq, and runningResultKey
 * looks it up there.
 */
#include "base/workorders/WorkOrderSql.h"

#include "db/SqlLines.h"
#include "db/SqlValue.h"

#include <QStringList>

#include <iterator>

using SqlValue::sqlText;

namespace WorkOrderSql {

namespace {

// The names the list statements give their fields, in the order of the column enums.
const char16_t* const kOverviewAliases[] = {
    u"수주번호",
    u"No",
    u"지시일자",
    u"작업번호",
    u"품번코드",
    u"구분",
    u"품번",
    u"품명",
    u"규격",
    u"단위",
    u"작업순서",
    u"공정명",
    u"완료여부",
};
// Adding a column to an enum without adding its alias here, or the reverse, stops the build. This
// keeps alias(column) from indexing past the table.
static_assert(std::size(kOverviewAliases) == size_t(OverviewColumn::Count));

const char16_t* const kStepAliases[] = {
    u"지시일자",
    u"작업지시번호",
    u"작업순서",
    u"공정코드",
    u"공정명",
    u"제품코드",
    u"구분",
    u"품번",
    u"품명",
    u"규격",
    u"단위",
    u"지시수량",
    u"양품수량",
    u"작업인원",
    u"작업자코드",
    u"작업자",
    u"수주번호",
    u"No",
    u"전체작업지시번호",
    u"Last_No",
    u"완제품유무",
    u"완료여부",
};
static_assert(std::size(kStepAliases) == size_t(StepColumn::Count));

// These aliases are plain ASCII names, and products writes them without brackets.
const char16_t* const kProductAliases[] = {u"car_code", u"car_name", u"product_code", u"pumbun", u"product_name"};
static_assert(std::size(kProductAliases) == size_t(ProductColumn::Count));

// "[alias]" as the statement writes it.
template <typename Column> QString field(Column column)
{
    // Brackets let the Korean aliases and the alias "No" stand as field names, e.g. [수주번호].
    return QLatin1Char('[') + alias(column) + QLatin1Char(']');
}

} // namespace

QString alias(OverviewColumn column)
{
    // The enum value is the index, so Count or a value cast from outside the enum's range reads
    // past the table.
    return QString::fromUtf16(kOverviewAliases[int(column)]);
}

QString alias(StepColumn column)
{
    return QString::fromUtf16(kStepAliases[int(column)]);
}

QString alias(ProductColumn column)
{
    return QString::fromUtf16(kProductAliases[int(column)]);
}

// Each work order is joined to its lowest-numbered step whose end_yn is not 3, through the inner
// MIN(Jakup_Sun) per seq. The LEFT JOIN keeps orders with every step finished, and their step
// order and process name come out null. END_YN values 1, 2 and 3 become 미완료, 진행중 and 완료. Any other
// value yields null, which statusOf receives as the stored text.
QString overviewList(const QString& today)
{
    SqlLines s;
    s << QStringLiteral("select")
      << QStringLiteral("    B_JAK.Order_No as ") + field(OverviewColumn::OrderNo) + QLatin1Char(',')
      << QStringLiteral("    B_JAK.No as ") + field(OverviewColumn::OrderLine) + QLatin1Char(',')
      << QStringLiteral("    B_JAK.JISI_DATE as ") + field(OverviewColumn::JisiDate) + QLatin1Char(',')
      << QStringLiteral("    B_JAK.seq as ") + field(OverviewColumn::WorkOrderKey) + QLatin1Char(',')
      << QStringLiteral("    B_JAK.PRODUCT_CODE as ") + field(OverviewColumn::ProductCode) + QLatin1Char(',')
      << QStringLiteral("    B_PM.type as ") + field(OverviewColumn::Kind) + QLatin1Char(',')
      << QStringLiteral("    B_PM.PUMBUN as ") + field(OverviewColumn::PartNo) + QLatin1Char(',')
      << QStringLiteral("    B_PM.PRODUCT_NAME as ") + field(OverviewColumn::ProductName) + QLatin1Char(',')
      << QStringLiteral("    B_PM.standard as ") + field(OverviewColumn::Standard) + QLatin1Char(',')
      << QStringLiteral("    B_PM.unit_code as ") + field(OverviewColumn::Unit) + QLatin1Char(',')
      << QStringLiteral("    B_JM.Jakup_Sun as ") + field(OverviewColumn::StepOrder) + QLatin1Char(',')
      << QStringLiteral("    B_PR.process_name As ") + field(OverviewColumn::ProcessName) + QLatin1Char(',')
      << QStringLiteral("    case when B_JAK.END_YN = '3' then '완료' ")
      << QStringLiteral("        when B_JAK.END_YN = '2' then '진행중'")
      << QStringLiteral("        when B_JAK.END_YN = '1' then '미완료' end  as ") + field(OverviewColumn::Status)
      << QStringLiteral("from B_JAKUPJISI_MASTER B_JAK")
      << QStringLiteral("LEFT JOIN(")
      << QStringLiteral("    SELECT")
      << QStringLiteral("        B_JM.seq as seq,")
      << QStringLiteral("        B_JM.Jakup_Sun as jakup_SUn,")
      << QStringLiteral("        B_JM.process_code as process_code")
      << QStringLiteral("    FROM B_JAKUPJISI_MASTER_SUB B_JM")
      << QStringLiteral("    JOIN(")
      << QStringLiteral("        SELECT")
      << QStringLiteral("            Seq as seq,")
      << QStringLiteral("            MIN(Jakup_Sun) As Jakup_Sun")
      << QStringLiteral("        From B_JAKUPJISI_MASTER_SUB")
      << QStringLiteral("        Where end_yn <> 3")
      << QStringLiteral("        GROUP BY seq")
      << QStringLiteral("    )JAKUP on JAKUP.seq = B_JM.seq")
      << QStringLiteral("        AND JAKUP.Jakup_Sun = B_JM.Jakup_Sun")
      << QStringLiteral(")B_JM on B_JM.seq = B_JAK.seq")
      << QStringLiteral("JOIN B_PRODUCT_MASTER B_PM On B_JAK.product_code = B_PM.product_code")
      << QStringLiteral("left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = B_JAK.EMPLOYEE_NO")
      << QStringLiteral("left Join B_PROCESS B_PR On B_JM.process_code = B_PR.process_code")
      << QStringLiteral("WHERE B_JAK.end_date = ") + SqlValue::quoted(today) + QStringLiteral(" OR ISNULL(B_JAK.end_date,'') = ''")
      << QStringLiteral(" ORDER BY ") + field(OverviewColumn::WorkOrderKey) + QLatin1Char(',') + field(OverviewColumn::StepOrder);
    // Rows come back ordered by work-order key, then by the step order of the first open step.
    return s.text();
}

// AND binds before OR, so the filter reads end_date = today OR (end_date empty AND seq = seq). The
// result is every step ended today plus the undated steps of this work order, matching the
// header's description. The master is joined on Seq for Last_No only.
QString stepList(const QString& today, const QString& seq)
{
    SqlLines s;
    s << QStringLiteral("select")
      << QStringLiteral("    B_JAK.JISI_DATE as ") + field(StepColumn::JisiDate) + QLatin1Char(',')
      << QStringLiteral("    B_JAK.Seq_Sub as ") + field(StepColumn::StepKey) + QLatin1Char(',')
      << QStringLiteral("    B_JAK.Jakup_Sun as ") + field(StepColumn::StepOrder) + QLatin1Char(',')
      << QStringLiteral("    B_PR.process_code As ") + field(StepColumn::ProcessCode) + QLatin1Char(',')
      << QStringLiteral("    B_PR.process_name As ") + field(StepColumn::ProcessName) + QLatin1Char(',')
      << QStringLiteral("    B_JAK.PRODUCT_CODE as ") + field(StepColumn::ProductCode) + QLatin1Char(',')
      << QStringLiteral("    B_PM.type as ") + field(StepColumn::Kind) + QLatin1Char(',')
      << QStringLiteral("    B_PM.PUMBUN as ") + field(StepColumn::PartNo) + QLatin1Char(',')
      << QStringLiteral("    B_PM.PRODUCT_NAME as ") + field(StepColumn::ProductName) + QLatin1Char(',')
      << QStringLiteral("    B_PM.standard as ") + field(StepColumn::Standard) + QLatin1Char(',')
      << QStringLiteral("    B_PM.unit_code as ") + field(StepColumn::Unit) + QLatin1Char(',')
      << QStringLiteral("    B_JAK.ORDER_QTY as ") + field(StepColumn::OrderQty) + QLatin1Char(',')
      << QStringLiteral("    B_JAK.QTY  as ") + field(StepColumn::GoodQty) + QLatin1Char(',')
      << QStringLiteral("    B_JAK.EMPLOYEE_Su as ") + field(StepColumn::Workers) + QLatin1Char(',')
      << QStringLiteral("    B_JAK.EMPLOYEE_No AS ") + field(StepColumn::EmployeeNo) + QStringLiteral(", ")
      << QStringLiteral("    ISNULL(B_EM.employee_name,'') as ") + field(StepColumn::Employee) + QLatin1Char(',')
      << QStringLiteral("    B_JAK.Order_No as ") + field(StepColumn::OrderNo) + QLatin1Char(',')
      << QStringLiteral("    B_JAK.No as ") + field(StepColumn::OrderLine) + QLatin1Char(',')
      << QStringLiteral("    B_JAK.Seq as ") + field(StepColumn::WorkOrderKey) + QLatin1Char(',')
      << QStringLiteral("    B_JM.Last_No as ") + field(StepColumn::LastNo) + QLatin1Char(',')
      << QStringLiteral("    ISNULL(B_JAK.Wan_Yn, '') As ") + field(StepColumn::FinishedFlag) + QLatin1Char(',')
      << QStringLiteral("        case when B_JAK.END_YN = '3' then '완료' ")
      << QStringLiteral("             when B_JAK.END_YN = '2' then '진행중'")
      << QStringLiteral("             when B_JAK.END_YN = '1' then '미완료' end  as ") + field(StepColumn::Status)
      << QStringLiteral("from B_JAKUPJISI_MASTER_SUB B_JAK")
      << QStringLiteral("JOIN B_JAKUPJISI_MASTER B_JM On B_JAK.Seq = B_JM.Seq")
      << QStringLiteral("JOIN B_PRODUCT_MASTER B_PM On B_JAK.product_code = B_PM.product_code")
      << QStringLiteral("left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = B_JAK.EMPLOYEE_NO")
      << QStringLiteral("left Join B_PROCESS B_PR On B_JAK.process_code = B_PR.process_code")
      << QStringLiteral("WHERE B_JAK.end_date = ") + SqlValue::quoted(today) + QStringLiteral(" OR ISNULL(B_JAK.end_date,'') = ''")
      << QStringLiteral("AND B_JAK.seq = ") + SqlValue::quoted(seq)
      << QStringLiteral(" ORDER BY ") + field(StepColumn::WorkOrderKey) + QLatin1Char(',') + field(StepColumn::StepOrder);
    // Ordered by work-order key, then by step order, so each order's steps come in sequence.
    return s.text();
}

// Any row returned means an unfinished step with a lower Jakup_Sun exists in the same work order.
// An empty result means none does.
QString earlierOpenStep(const QString& seq, const QString& jakupSun)
{
    SqlLines s;
    s << QStringLiteral("Select Jakup_Sun")
      << QStringLiteral("From B_JAKUPJISI_MASTER_SUB")
      << QStringLiteral("Where seq = ") + SqlValue::quoted(seq)
      << QStringLiteral("AND Jakup_Sun < ") + SqlValue::quoted(jakupSun)
      << QStringLiteral("AND end_yn <> '3'");
    return s.text();
}

// With no OP_SEQ of the day yet, the result is day8 followed by 001. Otherwise the first 8
// characters of the maximum are kept and its last 3 are incremented and zero-padded: max
// "20261212041" gives "20261212042". Both day8 uses go through quoting.
QString nextResultNumber(const QString& day8, const QString& lockHint)
{
    SqlLines s;
    s << QStringLiteral("SELECT ")
      << QStringLiteral("    CASE WHEN MAX(OP_SEQ) IS NULL THEN ") + SqlValue::quoted(day8)
             + QStringLiteral("+'001' ELSE  LEFT(max(OP_SEQ),8) + RIGHT('000' + CAST(RIGHT(MAX(OP_SEQ),3) + 1 AS "
                              "VARCHAR(12)),3) END")
      << QStringLiteral("From")
      << QStringLiteral("    P_SANGSAN_MASTER") + lockHint
      << QStringLiteral("WHERE")
      << QStringLiteral("    OP_SEQ like '") + sqlText(day8) + QStringLiteral("%'");
    return s.text();
}

// Inserts one P_SANGSAN_MASTER row for a job start. Prod_no takes the work-order key and Seq takes
// the step key. Qty, Bad_Qty and Min start at 0, while Edate and Etime stay empty. JISI_DATE and
// jakup_Date both take the instruction date, and Sdate and Last_date take today.
QString insertProductionResult(const ResultStart& r)
{
    SqlLines s;
    s << QStringLiteral("Insert Into  P_SANGSAN_MASTER") << QStringLiteral("(");
    const QStringList columns{
        QStringLiteral("Prod_no"),    QStringLiteral("Seq"),         QStringLiteral("Op_Seq"),
        QStringLiteral("Op_Seq_sub"), QStringLiteral("Process_Code"), QStringLiteral("Equipment_Code"),
        QStringLiteral("Product_Code"), QStringLiteral("JisiQty"),   QStringLiteral("Qty"),
        QStringLiteral("Bad_Qty"),    QStringLiteral("Sdate"),       QStringLiteral("Edate"),
        QStringLiteral("Stime"),      QStringLiteral("Etime"),       QStringLiteral("Min"),
        QStringLiteral("JISI_DATE"),  QStringLiteral("jakup_Date"),  QStringLiteral("employee_Su"),
        QStringLiteral("employee_No"), QStringLiteral("Last_date"),  QStringLiteral("Last_time"),
    };
    for (const QString& c : columns)
        s << QStringLiteral("    ") + c + QLatin1Char(',');
    s << QStringLiteral("    User_id )") << QStringLiteral(" Values ");
    // There are 22 values, one per listed column plus User_id, in the same order. Every value,
    // numbers included, is written as a quoted string.
    const QStringList values{
        r.workOrderKey, r.stepKey,     r.opSeq,     r.opSeqSub,   r.processCode, r.equipmentCode,
        r.productCode,  r.orderQty,    QStringLiteral("0"),       QStringLiteral("0"), r.today,
        QString(),      r.stime,       QString(),   QStringLiteral("0"),        r.jisiDate,
        r.jisiDate,     r.employeeSu,  r.employeeNo, r.today,     r.lastTime,    r.userId,
    };
    // The first value opens the parenthesis and the last closes it, and every other value ends
    // with a comma.
    for (int i = 0; i < values.size(); ++i) {
        const QString v = sqlText(values.at(i));
        if (i == 0)
            s << QStringLiteral("    ('") + v + QStringLiteral("',");
        else if (i == values.size() - 1)
            s << QStringLiteral("    '") + v + QStringLiteral("')");
        else
            s << QStringLiteral("    '") + v + QStringLiteral("',");
    }
    return s.text();
}

// end_yn 2 is what the lists show as 진행중.
QString markStepRunning(const QString& stepKey)
{
    SqlLines s;
    s << QStringLiteral("UPDATE B_JAKUPJISI_MASTER_SUB ") << QStringLiteral("SET") << QStringLiteral("    end_yn = '2'")
      << QStringLiteral("Where seq_SUB = ") + SqlValue::quoted(stepKey);
    return s.text();
}

QString stepEquipment(const QString& stepKey)
{
    SqlLines s;
    s << QStringLiteral("select equipment_code from B_JAKUPJISI_MASTER_SUB")
      << QStringLiteral("where seq_SUB = ") + SqlValue::quoted(stepKey);
    return s.text();
}

QString stepStatus(const QString& stepKey)
{
    SqlLines s;
    s << QStringLiteral("select end_yn from B_JAKUPJISI_MASTER_SUB")
      << QStringLiteral("where seq_SUB = ") + SqlValue::quoted(stepKey);
    return s.text();
}

// insertProductionResult writes the step key into Seq, so the step's result is found by matching
// Seq against the step key.
QString runningResultKey(const QString& stepKey)
{
    SqlLines s;
    s << QStringLiteral("select op_seq_Sub from p_sangsan_master") << QStringLiteral("where seq = ") + SqlValue::quoted(stepKey);
    return s.text();
}

// Deletes only when both keys match, so a step key paired with the wrong work order deletes
// nothing.
QString cancelStep(const QString& stepKey, const QString& workOrderKey)
{
    SqlLines s;
    s << QStringLiteral(" DELETE  FROM B_JAKUPJISI_MASTER_SUB")
      << QStringLiteral("  WHERE PROD_NO = ") + SqlValue::quoted(stepKey)
      << QStringLiteral("    AND     SEQ = ") + SqlValue::quoted(workOrderKey);
    return s.text();
}

// Products are the ones B_EQUIPMENT_TIME lists for this process and machine pair, each joined to
// its car type. The inner JOINs drop products without a master row or a car.
QString products(const QString& processCode, const QString& equipmentCode)
{
    SqlLines s;
    s << QStringLiteral("SELECT")
      << QStringLiteral("    B_CAR.car_code as ") + alias(ProductColumn::CarCode) + QLatin1Char(',')
      << QStringLiteral("    B_CAR.car_name as ") + alias(ProductColumn::CarName) + QLatin1Char(',')
      << QStringLiteral("    B_PM.product_code as ") + alias(ProductColumn::ProductCode) + QLatin1Char(',')
      << QStringLiteral("    B_PM.pumbun as ") + alias(ProductColumn::PartNo) + QLatin1Char(',')
      << QStringLiteral("    B_PM.product_name as ") + alias(ProductColumn::ProductName)
      << QStringLiteral("    FROM B_EQUIPMENT_TIME B_ET")
      << QStringLiteral("    JOIN B_PRODUCT_MASTER B_PM on B_PM.product_code = B_ET.product_code")
      << QStringLiteral("    JOIN B_CAR B_CAR on B_PM.car_code = B_CAR.car_code")
      << QStringLiteral("    WHERE B_ET.process_code = ") + SqlValue::quoted(processCode)
      << QStringLiteral("    AND B_ET.equipment_code = ") + SqlValue::quoted(equipmentCode);
    return s.text();
}

// The CASE tests the whole derived key for null, which happens only when the day has no PROD_NO
// yet, because MAX is then null. In that case the result is the day followed by 001. Otherwise the
// last three digits of the maximum go up by one: "20261212007" gives "20261212008". day8 is
// escaped once and reused in both places.
QString nextWorkOrderNumber(const QString& day8, const QString& lockHint)
{
    const QString d = sqlText(day8);
    SqlLines s;
    s << QStringLiteral(" select  CASE wHEN left(MAX(prod_no),8) + Right('000' + Cast(right(Max(prod_no),3) + 1 as "
                        "varchar(10)),3)")
      << QStringLiteral("   IS NULL THEN '") + d
             + QStringLiteral("001' ELSE left(MAX(prod_no),8) + Right('000' + Cast(right(Max(prod_no),3) + 1 as "
                              "varchar(10)),3) END")
      << QStringLiteral(" From B_JAKUPJISI_MASTER") + lockHint
      << QStringLiteral(" Where PROD_NO like '") + d + QStringLiteral("%'");
    return s.text();
}

// Writes 22 values for 21 listed columns plus user_id, in the same order. The new order starts
// with end_yn 1, which the lists show as 미완료. The remaining defaults are fixed: order_qty 1,
// Plan_Qty 0, one worker with no employee, and sunbun and Juya_Gubun 1. cproduct_code and
// product_code both take the product code.
QString insertWorkOrder(const Registration& r)
{
    SqlLines s;
    s << QStringLiteral("Insert into B_JAKUPJISI_MASTER") << QStringLiteral(" ( ");
    const QStringList columns{
        QStringLiteral("prod_no"),     QStringLiteral("seq"),         QStringLiteral("process_code"),
        QStringLiteral("jisi_date"),   QStringLiteral("equipment_code"), QStringLiteral("cproduct_code"),
        QStringLiteral("product_code"), QStringLiteral("pumbun"),     QStringLiteral("palette_code"),
        QStringLiteral("Plan_Qty"),    QStringLiteral("order_qty"),   QStringLiteral("end_yn"),
        QStringLiteral("employee_Su"), QStringLiteral("employee"),    QStringLiteral("employee_No"),
        QStringLiteral("Bom_Code"),    QStringLiteral("Juya_Gubun"),  QStringLiteral("jisi_time"),
        QStringLiteral("sunbun"),      QStringLiteral("last_date"),   QStringLiteral("last_time"),
    };
    for (const QString& c : columns)
        s << QStringLiteral("   ") + c + QLatin1Char(',');
    s << QStringLiteral("   user_id)") << QStringLiteral("Values") << QStringLiteral("(");
    // Each value is escaped, quoted and followed by a comma. The final user_id is written
    // separately because it takes no comma.
    const auto value = [&s](const QString& v) { s << QStringLiteral("    '") + sqlText(v) + QStringLiteral("',"); };
    value(r.number);
    // The database joins the number and 001 into the order key.
    s << QStringLiteral("    '") + sqlText(r.number) + QStringLiteral("'+'001',");
    value(r.processCode);
    value(r.today);
    // Only the equipment code is trimmed before it is stored.
    value(r.equipmentCode.trimmed());
    value(r.productCode);
    value(r.productCode);
    value(r.pumbun);
    value(QString());
    value(QStringLiteral("0"));
    value(QStringLiteral("1"));
    s << QStringLiteral("    '1',");
    value(QStringLiteral("1"));
    value(QString());
    value(QString());
    s << QStringLiteral("    '',");
    value(QStringLiteral("1"));
    value(QString());
    value(QStringLiteral("1"));
    value(r.today);
    value(r.lastTime);
    s << QStringLiteral("    '") + sqlText(r.userId) + QLatin1Char('\'') << QStringLiteral(")");
    return s.text();
}

// B_EQUIPMENT_TIME is reduced to one row per machine by taking MIN(process_code) as its first
// process. The LEFT JOINs keep a machine that runs no process, with null process columns. Several
// machines on one address come back ordered by code.
QString terminalEquipment(const QString& ipAddress)
{
    SqlLines s;
    s << QStringLiteral("SELECT B_EQ.equipment_code, B_EQ.equipment_name, B_ET.process_code, B_PR.process_name")
      << QStringLiteral("FROM B_EQUIPMENT B_EQ")
      << QStringLiteral("LEFT JOIN (SELECT equipment_code, MIN(process_code) AS process_code")
      << QStringLiteral("    FROM B_EQUIPMENT_TIME GROUP BY equipment_code) B_ET")
      << QStringLiteral("    ON B_ET.equipment_code = B_EQ.equipment_code")
      << QStringLiteral("LEFT JOIN B_PROCESS B_PR ON B_PR.process_code = B_ET.process_code")
      << QStringLiteral("WHERE B_EQ.ipaddress = ") + SqlValue::quoted(ipAddress)
      << QStringLiteral("ORDER BY B_EQ.equipment_code");
    return s.text();
}

QString processName(const QString& processCode)
{
    // Unlike the SqlLines statements, these are built directly, with a leading newline and the
    // quoted code.
    return QStringLiteral("\nselect process_name from B_PROCESS where process_code = ") + SqlValue::quoted(processCode);
}

QString equipmentName(const QString& equipmentCode)
{
    return QStringLiteral("\nselect equipment_name from B_EQUIPMENT where equipment_code = ") + SqlValue::quoted(equipmentCode);
}

} // namespace WorkOrderSql

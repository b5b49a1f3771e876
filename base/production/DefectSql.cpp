/*
 * Builds SQL text for a result's defects in P_BADQTY and for its total in P_SANGSAN_MASTER. Every
 * value is inlined: text through quoted, quantities as bare numbers, and the date and time through
 * isoDate and recordTime. Each function collects lines in SqlLines and returns them joined. list
 * feeds the dialog's lines, storedRows feeds the guard, and insert, update, remove and total are
 * the statements that DefectSave puts into a plan.
 */
#include "base/production/DefectSql.h"

#include "db/SqlLines.h"
#include "db/SqlValue.h"
#include "base/production/StatementValues.h"

namespace DefectSql {

using SqlValue::isoDate;
using SqlValue::quoted;
using StatementValues::recordTime;

QString list(const QString& opSeqSub, const QString& processCode, const QString& productCode)
{
    // The result key and process code are quoted once and used both as selected constants and in
    // the join and filter.
    const QString result = quoted(opSeqSub);
    const QString process = quoted(processCode);
    SqlLines s;
    // Every defect code linked to the process through B_PROCESSBAD1 is listed, stored or not; a
    // code without a stored row has a null IDX, quantity 0 and an empty remark, so its line gets
    // an empty stored key.
    s << QStringLiteral("   Select")
      << QStringLiteral("    PBAD.idx as [IDX],")
      << QStringLiteral("    ") + result + QStringLiteral(" as [생산실적순번],")
      << QStringLiteral("    ") + process + QStringLiteral(" As [공정코드],")
      << QStringLiteral("    ") + quoted(productCode) + QStringLiteral(" As [제품코드],")
      << QStringLiteral("    BPRO.ProcessBad_code as [공정불량코드],")
      << QStringLiteral("    BPRO.PROCESSBAD_NAME As [공정불량명],")
      << QStringLiteral("    ISNULL(Bad_Qty,0) As[불량수량],")
      << QStringLiteral("    isnull(PBAD.bigo,'') as [비고]")
      << QStringLiteral("  From B_PROCESSBAD BPRO")
      << QStringLiteral("  LEFT JOIN P_BADQTY PBAD ON BPRO.ProcessBad_code = PBAD.ProcessBad_code AND PBAD.op_seq_sub= ")
             + result
      << QStringLiteral("LEFT JOIN")
      << QStringLiteral("    B_PROCESSBAD1 B_PR1 ON BPRO.processbad_code = B_PR1.processbad_code")
      << QStringLiteral("where B_PR1.process_code = ") + process
      << QStringLiteral("ORDER BY BPRO.processbad_name");
    return s.joined();
}

QString insert(const Row& row)
{
    // The user is quoted once and written as both Employee_no and User_Id.
    const QString user = quoted(row.userId);
    SqlLines s;
    // Prod_No and Seq are written as empty text, and Op_seq as the first 11 characters of the
    // result key; the quantity goes in unquoted as a whole number.
    s << QStringLiteral("INSERT INTO P_BADQTY")
      << QStringLiteral("(")
      << QStringLiteral("    Prod_No,")
      << QStringLiteral("    Seq,")
      << QStringLiteral("    Op_seq,")
      << QStringLiteral("    Op_seq_sub,")
      << QStringLiteral("    ProcessBad_code,")
      << QStringLiteral("    Bad_Qty,")
      << QStringLiteral("    Process_Code,")
      << QStringLiteral("    EquipMent_Code,")
      << QStringLiteral("    Bigo,")
      << QStringLiteral("    Product_code,")
      << QStringLiteral("    Employee_no,")
      << QStringLiteral("    Last_Date,")
      << QStringLiteral("    Last_Time,")
      << QStringLiteral("    User_Id")
      << QStringLiteral(")")
      << QStringLiteral("Values")
      << QStringLiteral("(")
      << QStringLiteral("    '',")
      << QStringLiteral("    '',")
      << QStringLiteral("    ") + quoted(row.opSeqSub.left(11)) + QStringLiteral(",")
      << QStringLiteral("    ") + quoted(row.opSeqSub) + QStringLiteral(",")
      << QStringLiteral("    ") + quoted(row.defectCode) + QStringLiteral(",")
      << QStringLiteral("     ") + QString::number(row.quantity) + QStringLiteral(",")
      << QStringLiteral("    ") + quoted(row.processCode) + QStringLiteral(",")
      << QStringLiteral("    ") + quoted(row.equipmentCode) + QStringLiteral(",")
      << QStringLiteral("    ") + quoted(row.remark) + QStringLiteral(",")
      << QStringLiteral("    ") + quoted(row.productCode) + QStringLiteral(",")
      << QStringLiteral("    ") + user + QStringLiteral(",")
      << QStringLiteral("    '") + isoDate(row.now.date()) + QStringLiteral("',")
      << QStringLiteral("    '") + recordTime(row.now) + QStringLiteral("',")
      << QStringLiteral("    ") + user + QStringLiteral(")");
    return s.joined();
}

QString update(const Row& row)
{
    const QString user = quoted(row.userId);
    SqlLines s;
    // The row is matched by result key and defect code, not by idx; when no row matches, the
    // update touches nothing.
    s << QStringLiteral("    UPDATE  P_BADQTY")
      << QStringLiteral("    SET")
      << QStringLiteral("        BAD_QTY = ") + QString::number(row.quantity) + QStringLiteral(",")
      << QStringLiteral("        BIGO = ") + quoted(row.remark) + QStringLiteral(",")
      << QStringLiteral("        Employee_no = ") + user + QStringLiteral(",")
      << QStringLiteral("        User_id = ") + user + QStringLiteral(",")
      << QStringLiteral("        last_date = '") + isoDate(row.now.date()) + QStringLiteral("',")
      << QStringLiteral("        last_time = '") + recordTime(row.now) + QStringLiteral("'")
      << QStringLiteral("    WHERE op_seq_sub = ") + quoted(row.opSeqSub)
      << QStringLiteral("    and processbad_code = ") + quoted(row.defectCode);
    return s.joined();
}

QString remove(const QString& opSeqSub, const QString& defectCode)
{
    SqlLines s;
    // Deletes by result key and defect code, so a "0" on an unstored code deletes nothing.
    s << QStringLiteral("    DELETE  P_BADQTY")
      << QStringLiteral("    WHERE op_seq_sub = ") + quoted(opSeqSub)
      << QStringLiteral("    and processbad_code = ") + quoted(defectCode);
    return s.joined();
}

QString total(const Quantity& total, const QString& opSeqSub)
{
    SqlLines s;
    // The total is written unquoted from Quantity::toString; a quoted empty key matches no master
    // row.
    s << QStringLiteral("UPDATE P_SM")
      << QStringLiteral("SET")
      << QStringLiteral("    Bad_Qty = ") + total.toString()
      << QStringLiteral("FROM P_SANGSAN_MASTER P_SM")
      << QStringLiteral("WHERE")
      << QStringLiteral("    P_SM.Op_seq_sub=") + quoted(opSeqSub);
    return s.joined();
}

QString storedRows(const QString& opSeqSub, const QString& lockHint)
{
    SqlLines s;
    // The rows are ordered by idx, so the read at load and the read inside the transaction return
    // rows in the same order for the guard's exact comparison; lockHint is placed directly after
    // the table name.
    s << QStringLiteral("SELECT idx, ProcessBad_code, Bad_Qty, Bigo")
      << QStringLiteral("FROM P_BADQTY") + lockHint
      << QStringLiteral("WHERE op_seq_sub = ") + quoted(opSeqSub)
      << QStringLiteral("ORDER BY idx");
    return s.joined();
}

} // namespace DefectSql

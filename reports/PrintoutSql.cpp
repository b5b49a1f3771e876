/*
 * Builds the SQL text for the move ticket and the box label as plain strings. The ticket is staged
 * in the work table S_DATAREPORT1: emptyWorkTable clears it, ticketInsert writes a row's left
 * copy, ticketUpdate adds the right copy to that same idx, and ticketData reads the result back
 * under the report's field names. resultLookup serves the two single-column lookups by production
 * result, and labelProduct feeds the box label's three product columns.
 */
#include "reports/PrintoutSql.h"

#include "db/SqlLines.h"
#include "db/SqlValue.h"

namespace PrintoutSql {

namespace {

QString resultLookup(const QString& column, const QString& resultNo)
{
    SqlLines s;
    // The column name goes in as given (callers pass fixed names); only the result number is
    // escaped.
    s << QStringLiteral("select  p_sm.") + column
      << QStringLiteral("from p_sangsan_master p_sm")
      << QStringLiteral("where p_sm.op_seq_sub = '") + SqlValue::sqlText(resultNo) + QStringLiteral("'");
    return s.text();
}

} // namespace

QString ticketDate(const QString& endDate)
{
    // Works by fixed positions in yyyy-mm-dd. "2013-05-10" takes mid(0,4)="2013", mid(5,2)="05"
    // and mid(8,2)="10", giving "2013년 05월 10일 ".
    return endDate.mid(0, 4) + QStringLiteral("년 ") + endDate.mid(5, 2) + QStringLiteral("월 ") + endDate.mid(8, 2)
         + QStringLiteral("일 ");
}

QString completionCheck(const QString& resultNo)
{
    return resultLookup(QStringLiteral("Qty"), resultNo);
}

QString resultLot(const QString& resultNo)
{
    return resultLookup(QStringLiteral("lot_no"), resultNo);
}

QString ticketInsert(int idx, const TicketRow& row, const QString& lot)
{
    // The car name is escaped once and used twice: Car_Name gets the " - CAR" suffix and Car_Name3
    // stays plain.
    const QString car = SqlValue::sqlText(row.carName);
    SqlLines s;
    // The Values list follows the column list one for one. The good quantity fills both Qty and
    // Palette_ea, the result number fills both BarCode (between asterisks) and op_seq_sub, and idx
    // goes in quoted.
    s << QStringLiteral("INSERT into S_DATAREPORT1")
      << QStringLiteral("(")
      << QStringLiteral("    idx")
      << QStringLiteral("    ,Process_name")
      << QStringLiteral("    ,Car_Name")
      << QStringLiteral("    ,Car_Name3")
      << QStringLiteral("    ,Qty")
      << QStringLiteral("    ,Palette_ea")
      << QStringLiteral("    ,Jakup_Date")
      << QStringLiteral("    ,Product_code")
      << QStringLiteral("    ,Pumbun")
      << QStringLiteral("    ,Product_name")
      << QStringLiteral("    ,Lot_no")
      << QStringLiteral("    ,BarCode")
      << QStringLiteral("    ,employee_name")
      << QStringLiteral("    ,Bigo")
      << QStringLiteral("    ,op_seq_sub")
      << QStringLiteral(")")
      << QStringLiteral("Values")
      << QStringLiteral("(")
      << QStringLiteral("    '") + QString::number(idx) + QStringLiteral("'")
      << QStringLiteral("    ,'") + SqlValue::sqlText(row.processName) + QStringLiteral("'")
      << QStringLiteral("    ,'") + car + QStringLiteral(" - CAR'")
      << QStringLiteral("    ,'") + car + QStringLiteral("'")
      << QStringLiteral("    ,'") + SqlValue::sqlText(row.good) + QStringLiteral("'")
      << QStringLiteral("    ,'") + SqlValue::sqlText(row.good) + QStringLiteral("'")
      << QStringLiteral("    ,'") + SqlValue::sqlText(ticketDate(row.endDate)) + QStringLiteral("'")
      << QStringLiteral("    ,'") + SqlValue::sqlText(row.productCode) + QStringLiteral("'")
      << QStringLiteral("    ,'") + SqlValue::sqlText(row.partNo) + QStringLiteral("'")
      << QStringLiteral("    ,'") + SqlValue::sqlText(row.productName) + QStringLiteral("'")
      << QStringLiteral("    ,'") + SqlValue::sqlText(lot) + QStringLiteral("'")
      << QStringLiteral("    ,'*") + SqlValue::sqlText(row.resultNo) + QStringLiteral("*'")
      << QStringLiteral("    ,'") + SqlValue::sqlText(row.employeeName) + QStringLiteral("'")
      << QStringLiteral("    ,'") + SqlValue::sqlText(row.remark) + QStringLiteral("'")
      << QStringLiteral("    ,'") + SqlValue::sqlText(row.resultNo) + QStringLiteral("'")
      << QStringLiteral(" )");
    return s.text();
}

QString ticketUpdate(int idx, const TicketRow& row, const QString& lot)
{
    SqlLines s;
    // Fills the second-copy columns of the row ticketInsert created with the same idx. There is no
    // Car_Name3 counterpart, so only Car_Name2 with its " - CAR" suffix is set. If no row has that
    // idx, nothing changes.
    s << QStringLiteral("UPDATE S_DATAREPORT1")
      << QStringLiteral("SET")
      << QStringLiteral("    Process_name2 = '") + SqlValue::sqlText(row.processName) + QStringLiteral("'")
      << QStringLiteral("    ,Car_Name2 = '") + SqlValue::sqlText(row.carName) + QStringLiteral(" - CAR'")
      << QStringLiteral("    ,Qty2 = '") + SqlValue::sqlText(row.good) + QStringLiteral("'")
      << QStringLiteral("    ,Palette_ea2 = '") + SqlValue::sqlText(row.good) + QStringLiteral("'")
      << QStringLiteral("    ,Jakup_Date2 = '") + SqlValue::sqlText(ticketDate(row.endDate)) + QStringLiteral("'")
      << QStringLiteral("    ,Product_code2 = '") + SqlValue::sqlText(row.productCode) + QStringLiteral("'")
      << QStringLiteral("    ,Pumbun2 = '") + SqlValue::sqlText(row.partNo) + QStringLiteral("'")
      << QStringLiteral("    ,Product_name2 = '") + SqlValue::sqlText(row.productName) + QStringLiteral("'")
      << QStringLiteral("    ,Lot_no2 = '") + SqlValue::sqlText(lot) + QStringLiteral("'")
      << QStringLiteral("    ,BarCode2 = '*") + SqlValue::sqlText(row.resultNo) + QStringLiteral("*'")
      << QStringLiteral("    ,employee_name2 = '") + SqlValue::sqlText(row.employeeName) + QStringLiteral("'")
      << QStringLiteral("    ,Bigo2 = '") + SqlValue::sqlText(row.remark) + QStringLiteral("'")
      << QStringLiteral("    ,op_seq_sub2 = '") + SqlValue::sqlText(row.resultNo) + QStringLiteral("'")
      << QStringLiteral("    where idx = '") + QString::number(idx) + QStringLiteral("'");
    return s.text();
}

QString ticketData()
{
    // The Korean aliases are the names the report's fields use, with the second copy's columns
    // suffixed 2.
    return QStringLiteral(
        "SELECT Process_Name AS 공정명, Product_Name AS 품명, Car_Name AS 차종명, Car_Name3 AS 차종명3, Pumbun AS 품번, "
        "Qty AS [LOT 수량], Palette_ea AS 용기수량, employee_name AS 작업자, Jakup_Date AS 작업일자, Lot_no AS LOT_NO, "
        "BarCode AS 바코드, Bigo AS 비고, Process_Name2 AS 공정명2, Product_Name2 AS 품명2, Car_Name2 AS 차종명2, "
        "Pumbun2 AS 품번2, Qty2 AS [LOT 수량2], Palette_ea2 AS 용기수량2, employee_name2 AS 작업자2, "
        "Jakup_Date2 AS 작업일자2, Lot_no2 AS LOT_NO2, BarCode2 AS 바코드2, Bigo2 AS 비고2, op_seq_sub AS 세부전표번호, "
        "op_seq_sub2 AS 세부전표번호2 FROM S_DATAREPORT1");
}

QString emptyWorkTable()
{
    // Has no WHERE clause, so every staged row is deleted, whichever ticket it came from.
    return QStringLiteral("DELETE S_DATAREPORT1");
}

QString labelProduct(const QString& productCode)
{
    SqlLines s;
    // ISNULL turns missing values into empty strings, so the three columns always come back as
    // text in the order name, part number, delivery part number. BoxLabel::orNull later prints an
    // empty one as "NULL".
    s << QStringLiteral("SELECT  ISNULL(B_PM.product_name,''), ISNULL(B_PM.pumbun,''), ISNULL(B_PM.culha_pumbun,'')")
      << QStringLiteral("FROM B_PRODUCT_MASTER B_PM")
      << QStringLiteral("WHERE B_PM.product_code = '") + SqlValue::sqlText(productCode) + QStringLiteral("'");
    return s.text();
}

} // namespace PrintoutSql

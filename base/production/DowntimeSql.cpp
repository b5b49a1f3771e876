/*
 * Builds the SQL text of the downtime entry from values: a listing of every downtime code joined
 * with what P_BIGADONG holds for one production result, an insert, two forms of update and a
 * delete. Each statement is assembled line by line in SqlLines and returned as one joined string,
 * with text values passed through quoted(), dates through isoDate and times through recordTime.
 * The update and addMinutes share one private builder that differs only in the expression written
 * for min. Updates and the delete match rows on the pair op_seq_sub and bigadong_code.
 */
#include "base/production/DowntimeSql.h"

#include "db/SqlLines.h"
#include "db/SqlValue.h"
#include "base/production/StatementValues.h"

namespace DowntimeSql {

using SqlValue::isoDate;
using SqlValue::quoted;
using StatementValues::recordTime;

// The op_seq_sub condition sits in the left join's ON clause, not in a WHERE, so every master code
// stays in the listing; a code without a stored row keeps a null idx, and ISNULL turns its minutes
// into 0.
QString list(const QString& opSeqSub, const QString& productCode)
{
    // Quoted once and used twice: as a constant column of every row and as the join condition.
    const QString result = quoted(opSeqSub);
    SqlLines s;
    s << QStringLiteral("select p_bi.idx As [idx],")
      << QStringLiteral("   ") + result + QStringLiteral(" as [생산실적순번],")
      << QStringLiteral("    ") + quoted(productCode) + QStringLiteral(" As [제품코드],")
      << QStringLiteral("    b_bi1.bigadong_code As [비가동코드],")
      << QStringLiteral("    b_bi.bigadong_name As [비가동명],")
      << QStringLiteral("    ISNULL(p_bi.min,0) As[비가동시간]")
      << QStringLiteral("from B_BIGADONG b_bi1")
      << QStringLiteral("left join B_BIGADONG b_bi on b_bi.bigadong_code = b_bi1.bigadong_code")
      << QStringLiteral("left join P_BIGADONG p_bi on p_bi.Bigadong_Code = b_bi.bigadong_code AND p_bi.op_seq_sub= ")
             + result
      << QStringLiteral("order by  b_bi1.bigadong_code");
    return s.joined();
}

// Prod_No and Seq are written as empty text, Op_seq as the first 11 characters of opSeqSub (a
// shorter key goes in whole), and workers and minutes as numbers inside quotes.
QString insert(const Row& row)
{
    // The text already ends with "'," so it serves both Biga_date and Last_Date, and those two
    // value lines add no punctuation of their own.
    const QString today = QLatin1Char('\'') + isoDate(row.now.date()) + QStringLiteral("',");
    SqlLines s;
    s << QStringLiteral("INSERT INTO P_BIGADONG")
      << QStringLiteral("(")
      << QStringLiteral("    Prod_No,")
      << QStringLiteral("    Seq,")
      << QStringLiteral("    Op_seq,")
      << QStringLiteral("    Op_seq_sub,")
      << QStringLiteral("    bigadong_code,")
      << QStringLiteral("    employee_su,")
      << QStringLiteral("    Min,")
      << QStringLiteral("    EquipMent_Code,")
      << QStringLiteral("    Bigo,")
      << QStringLiteral("    Biga_date,")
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
      << QStringLiteral("    ") + quoted(row.downtimeCode) + QStringLiteral(",")
      << QStringLiteral("    '") + QString::number(row.workers) + QStringLiteral("',")
      << QStringLiteral("    '") + QString::number(row.minutes) + QStringLiteral("',")
      << QStringLiteral("    ") + quoted(row.equipmentCode) + QStringLiteral(",")
      << QStringLiteral("    ") + quoted(row.remark) + QStringLiteral(",")
      << QStringLiteral("    ") + today
      << QStringLiteral("    ") + today
      << QStringLiteral("    '") + recordTime(row.now) + QStringLiteral("',")
      << QStringLiteral("    ") + quoted(row.userId) + QStringLiteral(")");
    return s.joined();
}

namespace {

// `minutes` is spliced into the statement bare, so the caller decides whether min gets a literal
// or an expression. Biga_date and last_date both take the row's day. The WHERE touches every row
// of the result and reason, and none when the reason has no row.
QString updateSetting(const Row& row, const QString& minutes)
{
    const QString today = isoDate(row.now.date());
    SqlLines s;
    s << QStringLiteral("    UPDATE  P_BIGADONG")
      << QStringLiteral("    SET")
      << QStringLiteral("        min = ") + minutes + QStringLiteral(",")
      << QStringLiteral("        BIGO = ") + quoted(row.remark) + QStringLiteral(",")
      << QStringLiteral("        employee_su = '") + QString::number(row.workers) + QStringLiteral("',")
      << QStringLiteral("        biga_date = '") + today + QStringLiteral("', ")
      << QStringLiteral("        User_id = ") + quoted(row.userId) + QStringLiteral(",")
      << QStringLiteral("        last_date = '") + today + QStringLiteral("',")
      << QStringLiteral("        last_time = '") + recordTime(row.now) + QStringLiteral("'")
      << QStringLiteral("    WHERE op_seq_sub = ") + quoted(row.opSeqSub)
      << QStringLiteral("    and bigadong_code = ") + quoted(row.downtimeCode);
    return s.joined();
}

} // namespace

QString update(const Row& row)
{
    // A plain number replaces what is stored: 30 minutes gives "min = 30,".
    return updateSetting(row, QString::number(row.minutes));
}

QString addMinutes(const Row& row)
{
    // The sum is made by the server when the statement runs, not when it is built: 15 minutes
    // gives "min = ISNULL(min,0) + 15,", so a null min counts as 0. Without a row for the reason
    // nothing is updated.
    return updateSetting(row, QStringLiteral("ISNULL(min,0) + ") + QString::number(row.minutes));
}

QString remove(const QString& opSeqSub, const QString& downtimeCode)
{
    // Removes every row of the result with that reason; when there is none the statement changes
    // nothing.
    SqlLines s;
    s << QStringLiteral("    DELETE  P_BIGADONG")
      << QStringLiteral("    WHERE op_seq_sub = ") + quoted(opSeqSub)
      << QStringLiteral("    and bigadong_code = ") + quoted(downtimeCode);
    return s.joined();
}

} // namespace DowntimeSql

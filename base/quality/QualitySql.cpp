/*
 * Builds the SQL texts of the inspection and mold screens line by line in SqlLines and returns the
 * joined text, or for a batch a list of statements that the caller runs in order. The inspection
 * statements share one key (product, seq, standard number, shift), and each column list must line
 * up value for value with the VALUES or SELECT list written after it. The mold statements all walk
 * moldColumns() by index, so the sheet's values and the load, insert and update keep one column
 * order.
 */
#include "base/quality/QualitySql.h"

#include "db/SqlLines.h"
#include "db/SqlValue.h"

#include <iterator>

namespace QualitySql {

using SqlValue::sqlText;

namespace {

// Any shift other than 1 becomes "0", so a key with shift 2 is written and matched as the night
// shift.
QString shift(const InspectionKey& key)
{
    return key.shift == 1 ? QStringLiteral("1") : QStringLiteral("0");
}

// Removes every dash, so a yyyy-MM-dd date becomes its eight digits yyyyMMdd, the prefix of the
// day's first inspection number.
QString day8(const QString& isoDate)
{
    QString d = isoDate;
    d.remove(QLatin1Char('-'));
    return d;
}

// Columns 0..19: the machine setting; 20..25: the times; 26..43: the production entries.
constexpr int SettingCount = 20;
// 5 blocks of 4 setting columns make the 20, followed by 6 time columns and 3 blocks of 6
// production columns, 44 in all; moldUpdate's reordering relies on these two counts.
constexpr int TimeCount = 6;

// The mold values as they enter the statement: the canonical number, empty for no value;
// nullopt when a filled value is not a number.
std::optional<QStringList> moldNumbers(const MoldSheet& sheet)
{
    // One entry per moldColumns() index. QStringList::value gives an empty text past the end, so a
    // sheet with fewer values than columns leaves the rest with no value: NULL on insert, skipped
    // on update.
    QStringList out;
    const QStringList& columns = moldColumns();
    for (int i = 0; i < columns.size(); ++i) {
        const QString text = sheet.values.value(i);
        if (text.isEmpty()) {
            out << QString();
            continue;
        }
        // A single non-number abandons the whole list, so no statement is ever built from part of
        // a sheet.
        const auto n = SqlValue::sqlNumber(text);
        if (!n)
            return std::nullopt;
        out << *n;
    }
    return out;
}

// The head of an item row's insert: the table and its columns up to the last one, user_id.
void itemInsertColumns(SqlLines& s)
{
    // The list ends with a comma after last_time, so the caller must append "user_id)" and a value
    // list of the same 22 entries: seq, five fields, x1 to x9, six fields and user_id.
    s << QStringLiteral("Insert into Q_CHOJUNGJONGTEST_RESULT_SUB")
      << QStringLiteral("    (seq,");
    QStringList columns{QStringLiteral("process_test_num"), QStringLiteral("process_test_num_sub"),
                        QStringLiteral("process_test_date"), QStringLiteral("product_code"),
                        QStringLiteral("process_num")};
    for (int i = 1; i <= 9; ++i)
        columns << QStringLiteral("x%1").arg(i);
    columns << QStringLiteral("process_check") << QStringLiteral("process_test_result_sub")
            << QStringLiteral("process_juya") << QStringLiteral("contents_sub") << QStringLiteral("last_date")
            << QStringLiteral("last_time");
    for (const QString& c : columns)
        s << QStringLiteral("    ") + c + QLatin1Char(',');
}

// Must follow the enum's order exactly, because alias() indexes this table by the enumerator's
// value; the static_assert stops the build when an enumerator is added without an alias, but not
// when two are swapped.
const char* const kInspectionAliases[] = {
    "세부출하검사번호", "유형명", "검사항목코드", "항목명", "기준", "MAX", "MIN", "단위", "검사구", "시료수",
    "x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9",
    "검사확인", "판정", "비고", "검사자사번", "등록완료유무", "검사자",
};
static_assert(std::size(kInspectionAliases) == size_t(InspectionColumn::Count));

// "[alias]" as the statement writes it.
QString field(InspectionColumn column)
{
    // The brackets let the Korean aliases, and names such as MAX, stand as column names in T-SQL.
    return QLatin1Char('[') + alias(column) + QLatin1Char(']');
}

} // namespace

QString alias(InspectionColumn column)
{
    // Only for columns before Count; Count itself would index past the table.
    return QString::fromUtf8(kInspectionAliases[int(column)]);
}

QString inspectionLoad(const InspectionKey& key, const QString& testDate)
{
    SqlLines s;
    using C = InspectionColumn;
    // Every column except the last gets a trailing comma; the Inspector column passes last = true
    // so that the From line follows without one.
    const auto as = [](const char* expression, C column, bool last = false) -> QString {
        return QStringLiteral("    ") + QLatin1String(expression) + QStringLiteral(" As ") + field(column)
               + (last ? QString() : QStringLiteral(","));
    };
    // Only standards with reg_yn = '1' are read, with the items sorted by sortby, and the result
    // columns come back in InspectionColumn order under their aliases.
    s << QStringLiteral("Select ")
      << as("Q_SSS.process_test_num_sub", C::NumSub)
      << as("B_TLT.testlist_type_name", C::TypeName)
      << as("B_TL.testlist_code", C::ItemCode)
      << as("B_TL.testlist_name", C::ItemName)
      << as("Q_SSS.spec_std", C::Standard)
      << as("Q_SSS.spec_max", C::Max)
      << as("Q_SSS.spec_min", C::Min)
      << as("Q_SSS.spec_unit", C::Unit)
      << as("Q_SSS.process_test_gu", C::Gauge)
      << as("Q_SSS.process_siryo_su", C::Samples);
    // The readings take their aliases through readingColumn so that they stay X1 to X9 of the
    // enum; ISNULL turns a missing stored reading into an empty text instead of NULL.
    for (int i = 0; i < 9; ++i)
        s << QStringLiteral("    ISNULL(Q_SRS.x%1,'') As ").arg(i + 1) + field(readingColumn(i)) + QLatin1Char(',');
    // The LEFT JOINs below keep every item of the standard even when no result is stored. The
    // inner joins to B_CAR, B_TESTLIST and B_TESTLIST_TYPE drop a product or item that has no
    // matching row there.
    s << as("ISNULL(Q_SRS.process_check,'')", C::Check)
      << as("ISNULL(Q_SRS.process_test_result_sub,'')", C::Verdict)
      << as("ISNULL(Q_SRS.contents_sub,'')", C::Remark)
      << as("ISNULL(Q_SR.process_tester_id,'')", C::InspectorNo)
      << as("CONVERT(varchar,ISNULL(process_test_check,'0'))", C::Complete)
      << as("ISNULL(B_EM.employee_name,'')", C::Inspector, true)
      << QStringLiteral("From B_PRODUCT_MASTER B_PM")
      << QStringLiteral("join B_CAR B_C On B_PM.car_code = B_C.car_code")
      << QStringLiteral("JOIN Q_CHOJUNGJONGTEST_STD Q_SS On B_PM.product_code = Q_SS.product_code")
      << QStringLiteral("JOIN Q_CHOJUNGJONGTEST_STD_SUB Q_SSS On Q_SS.process_test_num = Q_SSS.process_test_num ")
      << QStringLiteral("LEFT JOIN Q_CHOJUNGJONGTEST_RESULT Q_SR On b_pm.product_code = Q_SR.product_code --AND "
                        "Q_SR.process_test_date = '")
             + sqlText(testDate) + QLatin1Char('\'')
      << QStringLiteral("AND Q_SR.process_juya = '") + shift(key) + QStringLiteral("' AND Q_SR.seq = '")
             + sqlText(key.seq) + QLatin1Char('\'')
      << QStringLiteral("LEFT JOIN Q_CHOJUNGJONGTEST_RESULT_SUB Q_SRS On Q_SSS.process_test_num_sub = "
                        "Q_SRS.process_test_num_sub")
      << QStringLiteral("and Q_SR.process_num = Q_SRS.process_num AND q_srs.seq = '") + sqlText(key.seq)
             + QLatin1Char('\'')
      << QStringLiteral("JOIN B_TESTLIST B_TL On Q_SSS.testlist_code = B_TL.testlist_code")
      << QStringLiteral("JOIN B_TESTLIST_TYPE B_TLT On B_TL.testlist_type_code = B_TLT.testlist_type_code")
      << QStringLiteral("LEFT JOIN B_EMPLOYEE B_EM ON B_EM.employee_no = Q_SR.process_tester_id")
      << QStringLiteral("where 1=1")
      << QStringLiteral("AND Q_SS.product_code = '") + sqlText(key.productCode) + QLatin1Char('\'')
      << QStringLiteral("and q_ss.reg_yn = '1'")
      << QStringLiteral("Order By Q_SSS.sortby");
    return s.text();
}

QString productInfo(const QString& productCode)
{
    SqlLines s;
    // The standard number is the highest process_test_num among the product's released standards,
    // and ISNULL makes it empty when there is none; the LEFT JOIN keeps the product row even
    // without a vehicle model.
    s << QStringLiteral("SELECT ISNULL(B_PM.standard,'') AS [규격],")
      << QStringLiteral("    ISNULL(B_C.car_name,'') AS [차종명],")
      << QStringLiteral("    ISNULL((SELECT MAX(Q_SS.process_test_num) FROM Q_CHOJUNGJONGTEST_STD Q_SS")
      << QStringLiteral("            WHERE Q_SS.product_code = B_PM.product_code AND Q_SS.reg_yn = '1'),'') AS [기준서번호]")
      << QStringLiteral("FROM B_PRODUCT_MASTER B_PM")
      << QStringLiteral("LEFT JOIN B_CAR B_C ON B_PM.car_code = B_C.car_code")
      << QStringLiteral("WHERE B_PM.product_code = '") + sqlText(productCode) + QLatin1Char('\'');
    return s.text();
}

QString inspectorList()
{
    SqlLines s;
    // Every employee is listed, with no filter, sorted by name.
    s << QStringLiteral("SELECT B_EMP.idx,employee_no, employee_Name")
      << QStringLiteral("From B_EMPLOYEE B_EMP")
      << QStringLiteral("ORDER BY employee_Name");
    return s.text();
}

QString nextInspectionNumber(const QString& testDate, const QString& lockHint)
{
    SqlLines s;
    // With no number stored for the date, the result is yyyyMMdd + '001'. With a highest number
    // ending in 041, the last three digits give 42, which '000' + '42' pads and the right three
    // cut to '042', after the same eight-character prefix. lockHint is pasted straight after the
    // table alias, so it must be a table hint text or empty.
    s << QStringLiteral(" SELECT")
      << QStringLiteral("     Case When max(M_MAI.process_num) is null")
      << QStringLiteral("    Then '") + sqlText(day8(testDate)) + QStringLiteral("' + '001'")
      << QStringLiteral("    else left(max(M_MAI.process_num),8) + Right('000' + Cast(right(Max(process_num),3) + 1 as "
                        "varchar),3) End            AS 전표번호")
      << QStringLiteral("FROM Q_CHOJUNGJONGTEST_RESULT M_MAI") + lockHint
      << QStringLiteral("Where  process_test_date= '") + sqlText(testDate) + QLatin1Char('\'');
    return s.text();
}

QString inspectionCount(const InspectionKey& key)
{
    SqlLines s;
    // Matches on the same four conditions as inspectionHeaderUpdate, with the shift written as a
    // bare number here.
    s << QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT")
      << QStringLiteral("WHERE product_code = '") + sqlText(key.productCode) + QLatin1Char('\'')
      << QStringLiteral("AND process_juya = ") + shift(key)
      << QStringLiteral("AND process_test_num = '") + sqlText(key.testNum) + QLatin1Char('\'')
      << QStringLiteral("and seq = '") + sqlText(key.seq) + QLatin1Char('\'');
    return s.text();
}

QString inspectionHeaderInsert(const InspectionHeader& h)
{
    SqlLines s;
    // prod_no stands first in both lists and is written as an empty text; the 19 columns and 19
    // values must stay in step when one is added.
    s << QStringLiteral("Insert into Q_CHOJUNGJONGTEST_RESULT")
      << QStringLiteral("    (prod_no,");
    const char* const columns[] = {"seq",         "product_code",  "process_test_num", "process_test_check",
                                   "process_test_result", "process_test_select", "process_test_su",
                                   "process_tester_id",   "lot_no",        "process_test_date", "process_pass_su",
                                   "process_bad_su",      "process_num",   "process_juya",      "bigo",
                                   "last_date",           "last_time"};
    for (const char* c : columns)
        s << QStringLiteral("    ") + QLatin1String(c) + QLatin1Char(',');
    s << QStringLiteral("    user_id)") << QStringLiteral("Values") << QStringLiteral("    ('',");
    const auto quoted = [&s](const QString& v) { s << QStringLiteral("    '") + sqlText(v) + QStringLiteral("',"); };
    quoted(h.key.seq);
    quoted(h.key.productCode);
    quoted(h.key.testNum);
    quoted(h.completion);
    quoted(h.result);
    // process_test_select is always '0', and lot_no and bigo are always empty on insert.
    quoted(QStringLiteral("0"));
    quoted(h.quantity);
    quoted(h.testerId);
    quoted(QString());
    quoted(h.testDate);
    quoted(h.passQuantity);
    quoted(h.badQuantity);
    quoted(h.number);
    // The shift is the only value written without quotes.
    s << QStringLiteral("    ") + shift(h.key) + QLatin1Char(',');
    quoted(QString());
    quoted(h.today);
    quoted(h.now);
    s << QStringLiteral("    '") + sqlText(h.userId) + QStringLiteral("')");
    return s.text();
}

QString inspectionItemInsert(const InspectionHeader& h, const InspectionItem& item)
{
    SqlLines s;
    // h.number and h.testDate tie each item row to the header row inserted in the same batch.
    itemInsertColumns(s);
    s << QStringLiteral("    user_id)") << QStringLiteral("Values")
      << QStringLiteral("    ('") + sqlText(h.key.seq) + QStringLiteral("',");
    const auto quoted = [&s](const QString& v) { s << QStringLiteral("    '") + sqlText(v) + QStringLiteral("',"); };
    quoted(h.key.testNum);
    quoted(item.numSub);
    quoted(h.testDate);
    quoted(h.key.productCode);
    quoted(h.number);
    for (const QString& x : item.x)
        quoted(x);
    quoted(item.check);
    quoted(item.verdict);
    s << QStringLiteral("    ") + shift(h.key) + QLatin1Char(',');
    quoted(item.remark);
    quoted(h.today);
    quoted(h.now);
    s << QStringLiteral("    '") + sqlText(h.userId) + QStringLiteral("')");
    return s.text();
}

QString inspectionHeaderUpdate(const InspectionHeader& h)
{
    const auto set = [](const char* column, const QString& v, bool last = false) -> QString {
        return QStringLiteral("       ") + QLatin1String(column) + QStringLiteral(" = '") + sqlText(v)
             + (last ? QStringLiteral("'") : QStringLiteral("',"));
    };
    SqlLines s;
    // Every value is quoted, and lot_no, bigo and process_test_select are reset as on insert;
    // process_num and process_test_date keep their stored values.
    s << QStringLiteral("UPDATE Q_CHOJUNGJONGTEST_RESULT") << QStringLiteral("SET ")
      << set("process_test_check", h.completion) << set("process_test_result", h.result)
      << set("process_test_select", QStringLiteral("0")) << set("process_test_su", h.quantity)
      << set("process_tester_id", h.testerId) << set("lot_no", QString()) << set("bigo", QString())
      << set("process_pass_su", h.passQuantity) << set("process_bad_su", h.badQuantity)
      << set("last_date", h.today) << set("last_time", h.now) << set("user_id", h.userId, true)
      << QStringLiteral("WHERE  product_code = '") + sqlText(h.key.productCode) + QLatin1Char('\'')
      << QStringLiteral("AND process_juya = '") + shift(h.key) + QLatin1Char('\'')
      << QStringLiteral("AND process_test_num = '") + sqlText(h.key.testNum) + QLatin1Char('\'')
      << QStringLiteral("AND seq = '") + sqlText(h.key.seq) + QLatin1Char('\'');
    return s.text();
}

QString inspectionItemUpdate(const InspectionHeader& h, const InspectionItem& item)
{
    const auto set = [](const QString& column, const QString& v, bool last = false) -> QString {
        return QStringLiteral("       ") + column + QStringLiteral(" = '") + sqlText(v)
             + (last ? QStringLiteral("'") : QStringLiteral("',"));
    };
    SqlLines s;
    s << QStringLiteral("UPDATE Q_CHOJUNGJONGTEST_RESULT_SUB") << QStringLiteral("SET ");
    // item.x always holds nine texts, so at(i) stays in range; every reading is written, so an
    // emptied reading replaces the stored one with an empty text.
    for (int i = 0; i < 9; ++i)
        s << set(QStringLiteral("x%1").arg(i + 1), item.x.at(i));
    // The item row is matched by its process_test_num_sub, product, shift and seq, not by the
    // standard number.
    s << set(QStringLiteral("process_check"), item.check) << set(QStringLiteral("process_test_result_sub"), item.verdict)
      << set(QStringLiteral("contents_sub"), item.remark) << set(QStringLiteral("last_date"), h.today)
      << set(QStringLiteral("last_time"), h.now) << set(QStringLiteral("time"), QString())
      << set(QStringLiteral("user_id"), h.userId, true)
      << QStringLiteral("WHERE  product_code = '") + sqlText(h.key.productCode) + QLatin1Char('\'')
      << QStringLiteral("and process_juya = '") + shift(h.key) + QLatin1Char('\'')
      << QStringLiteral("AND process_test_num_sub = '") + sqlText(item.numSub) + QLatin1Char('\'')
      << QStringLiteral("AND seq = '") + sqlText(h.key.seq) + QLatin1Char('\'');
    return s.text();
}

QString inspectionItemInsertMissing(const InspectionHeader& h, const InspectionItem& item)
{
    SqlLines s;
    itemInsertColumns(s);
    // The item row under the stored header's number and date.
    s << QStringLiteral("    user_id)") << QStringLiteral("SELECT")
      << QStringLiteral("    '") + sqlText(h.key.seq) + QStringLiteral("',");
    const auto quoted = [&s](const QString& v) { s << QStringLiteral("    '") + sqlText(v) + QStringLiteral("',"); };
    quoted(h.key.testNum);
    quoted(item.numSub);
    // The date and number come from the stored header row Q_R rather than from h, whose number is
    // filled only for inserts; with no matching header the SELECT yields no row and nothing is
    // inserted.
    s << QStringLiteral("    Q_R.process_test_date,");
    quoted(h.key.productCode);
    s << QStringLiteral("    Q_R.process_num,");
    for (const QString& x : item.x)
        quoted(x);
    quoted(item.check);
    quoted(item.verdict);
    s << QStringLiteral("    ") + shift(h.key) + QLatin1Char(',');
    quoted(item.remark);
    quoted(h.today);
    quoted(h.now);
    // There is no closing parenthesis after user_id's value, since an INSERT ... SELECT has none;
    // the ')' at the end closes the NOT EXISTS subquery.
    s << QStringLiteral("    '") + sqlText(h.userId) + QLatin1Char('\'')
      << QStringLiteral("FROM Q_CHOJUNGJONGTEST_RESULT Q_R")
      << QStringLiteral("WHERE  Q_R.product_code = '") + sqlText(h.key.productCode) + QLatin1Char('\'')
      << QStringLiteral("AND Q_R.process_juya = '") + shift(h.key) + QLatin1Char('\'')
      << QStringLiteral("AND Q_R.process_test_num = '") + sqlText(h.key.testNum) + QLatin1Char('\'')
      << QStringLiteral("AND Q_R.seq = '") + sqlText(h.key.seq) + QLatin1Char('\'')
      << QStringLiteral("AND NOT EXISTS (SELECT 1 FROM Q_CHOJUNGJONGTEST_RESULT_SUB Q_S")
      << QStringLiteral("    WHERE  Q_S.product_code = '") + sqlText(h.key.productCode) + QLatin1Char('\'')
      << QStringLiteral("    and Q_S.process_juya = '") + shift(h.key) + QLatin1Char('\'')
      << QStringLiteral("    AND Q_S.process_test_num_sub = '") + sqlText(item.numSub) + QLatin1Char('\'')
      << QStringLiteral("    AND Q_S.seq = '") + sqlText(h.key.seq) + QStringLiteral("')");
    return s.text();
}

QStringList inspectionSave(const InspectionHeader& h, const QList<InspectionItem>& items, bool update)
{
    QStringList out;
    // With no items no statement is produced at all, so a save of an empty grid does not even
    // write the header.
    if (items.isEmpty())
        return out;
    out << (update ? inspectionHeaderUpdate(h) : inspectionHeaderInsert(h));
    for (const InspectionItem& item : items) {
        // The insert-missing must come before the same item's update; otherwise the update of an
        // item newly added to the standard matches no row. For an item that already has its row,
        // the insert selects nothing.
        if (update)
            out << inspectionItemInsertMissing(h, item) << inspectionItemUpdate(h, item);
        else
            out << inspectionItemInsert(h, item);
    }
    return out;
}

QStringList inspectionDelete(const InspectionKey& key)
{
    SqlLines header;
    // Two statements are returned in this order, the header first.
    header << QStringLiteral("DELETE Q_CHOJUNGJONGTEST_RESULT")
           << QStringLiteral("WHERE process_test_num = '") + sqlText(key.testNum) + QLatin1Char('\'')
           << QStringLiteral("AND product_code = '") + sqlText(key.productCode) + QLatin1Char('\'')
           << QStringLiteral("AND process_juya =  '") + shift(key) + QLatin1Char('\'')
           << QStringLiteral("AND seq = '") + sqlText(key.seq) + QLatin1Char('\'');
    SqlLines items;
    items << QStringLiteral("DELETE Q_CHOJUNGJONGTEST_RESULT_sub")
          << QStringLiteral("WHERE process_test_num = '") + sqlText(key.testNum) + QLatin1Char('\'')
          << QStringLiteral("AND product_code = '") + sqlText(key.productCode) + QLatin1Char('\'')
          << QStringLiteral("AND process_juya = ") + shift(key)
          << QStringLiteral("AND seq = '") + sqlText(key.seq) + QLatin1Char('\'');
    return {header.text(), items.text()};
}

// ---- mold test conditions -----------------------------------------------------------------

const QStringList& moldColumns()
{
    // Built once, on the first call, as a function-local static, and shared by every later caller.
    static const QStringList columns = [] {
        QStringList c;
        for (int i = 1; i <= 5; ++i)
            for (const char* name : {"cylinder", "sacul", "speed", "mm"})
                c << QLatin1String(name) + QString::number(i);
        for (const char* name : {"time_s_ju", "time_s_ya", "time_n_ju", "time_n_ya", "time_h_ju", "time_h_ya"})
            c << QLatin1String(name);
        for (int i = 1; i <= 3; ++i)
            for (const char* name : {"cv_ju", "shot_ju", "gadong_ju", "cv_ya", "shot_ya", "gadong_ya"})
                c << QLatin1String(name) + QString::number(i);
        return c;
    }();
    return columns;
}

QString moldLoad(const QString& opSeqSub)
{
    const QStringList& columns = moldColumns();
    SqlLines s;
    // The first column follows SELECT directly and each later one gets a leading comma, so the
    // list never ends with a stray comma.
    s << QStringLiteral("SELECT  ") + columns.first();
    for (int i = 1; i < columns.size(); ++i)
        s << QStringLiteral("        ,") + columns.at(i);
    s << QStringLiteral("From Q_MOLDTEST_RESULT")
      << QStringLiteral("WHERE op_seq_sub = '") + sqlText(opSeqSub) + QLatin1Char('\'');
    return s.text();
}

QString moldCount(const QString& opSeqSub, const QString& testDate)
{
    SqlLines s;
    s << QStringLiteral("SELECT COUNT(*) FROM Q_MOLDTEST_RESULT")
      << QStringLiteral("WHERE op_seq_sub = '") + sqlText(opSeqSub) + QStringLiteral("' AND test_date = '")
             + sqlText(testDate) + QLatin1Char('\'');
    return s.text();
}

std::optional<QString> moldInsert(const MoldSheet& sheet)
{
    // Every value is checked before any text is built, so a bad value in the last column still
    // yields no statement.
    const auto numbers = moldNumbers(sheet);
    if (!numbers)
        return std::nullopt;
    SqlLines s;
    s << QStringLiteral("INSERT INTO Q_MOLDTEST_RESULT(") << QStringLiteral("    op_seq_sub")
      << QStringLiteral("    ,product_code") << QStringLiteral("    ,test_date");
    for (const QString& c : moldColumns())
        s << QStringLiteral("    ,") + c;
    s << QStringLiteral("    )VALUES(") << QStringLiteral("    '") + sqlText(sheet.opSeqSub) + QLatin1Char('\'')
      << QStringLiteral("    ,'") + sqlText(sheet.productCode) + QLatin1Char('\'')
      << QStringLiteral("    ,'") + sqlText(sheet.testDate) + QLatin1Char('\'');
    // Empty values become NULL, so an insert sets every condition column, filled or not.
    for (const QString& n : *numbers)
        s << QStringLiteral("    ,") + (n.isEmpty() ? QStringLiteral("NULL") : n);
    s << QStringLiteral(")");
    return s.text();
}

std::optional<QString> moldUpdate(const MoldSheet& sheet)
{
    const auto numbers = moldNumbers(sheet);
    if (!numbers)
        return std::nullopt;
    const QStringList& columns = moldColumns();
    // The times first, then the machine setting, then the production entries.
    QList<int> order;
    // The order is indexes 20 to 25 (times), then 0 to 19 (setting), then 26 to 43 (entries); it
    // changes only the order of the SET assignments, not which columns are written.
    for (int i = SettingCount; i < SettingCount + TimeCount; ++i)
        order << i;
    for (int i = 0; i < SettingCount; ++i)
        order << i;
    for (int i = SettingCount + TimeCount; i < columns.size(); ++i)
        order << i;

    SqlLines s;
    // test_date always leads the SET list, so the statement stays valid even when every value is
    // empty, and each later assignment can begin with a comma.
    s << QStringLiteral("UPDATE Q_MOLDTEST_RESULT") << QStringLiteral("SET")
      << QStringLiteral("    test_date = '") + sqlText(sheet.testDate) + QLatin1Char('\'');
    for (int i : order) {
        // Empty values are skipped, so an update never clears a stored value to NULL; only the
        // insert writes NULLs.
        if (numbers->at(i).isEmpty())
            continue;
        const QString& c = columns.at(i);
        const QString lead = c.startsWith(QLatin1String("cylinder")) ? QStringLiteral("    , ") : QStringLiteral("    ,");
        s << lead + c + QStringLiteral(" = ") + numbers->at(i);
    }
    s << QStringLiteral("WHERE op_seq_sub = '") + sqlText(sheet.opSeqSub) + QLatin1Char('\'');
    return s.text();
}

} // namespace QualitySql

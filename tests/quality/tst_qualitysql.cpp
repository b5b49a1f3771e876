// Statement texts of the inspection screen and the mold sheet, line for line as the plant's
// database expects them; quoting of values; mold values that are no numbers give no statement.
#include "base/quality/QualitySql.h"

#include <QTest>

using namespace QualitySql;

namespace {

// Key fields in order: product code, seq, standard number and shift 1. The load, header update,
// item update and header delete quote the shift as '1'. The header insert, item insert and item
// delete write it bare as 1.
InspectionKey sampleKey()
{
    return {QStringLiteral("SF-2001"), QStringLiteral("20240311001001001"), QStringLiteral("QS-2001-B"), 1};
}

InspectionHeader sampleHeader()
{
    InspectionHeader h;
    h.key = sampleKey();
    h.completion = QStringLiteral("1");
    h.result = QStringLiteral("1");
    // Quantities go into the statements exactly as given, so '12.5' appears quoted in both the
    // insert and the update.
    h.quantity = QStringLiteral("12.5");
    h.passQuantity = QStringLiteral("12.5");
    h.badQuantity = QStringLiteral("0");
    h.testerId = QStringLiteral("E1003");
    h.testDate = QStringLiteral("2024-03-11");
    h.number = QStringLiteral("20240311001");
    h.today = QStringLiteral("2024-03-11");
    h.now = QStringLiteral("104530");
    // An empty user id is still written, as '' in each insert and update below.
    h.userId = QString();
    return h;
}

InspectionItem sampleItem()
{
    InspectionItem item;
    item.numSub = QStringLiteral("QS-2001-B-02");
    // Only three of the nine measurement slots are filled, so the builders must write x4 through
    // x9 as ''.
    item.x = {QStringLiteral("1200.2"), QStringLiteral("1199.9"), QStringLiteral("OK")};
    item.check = QStringLiteral("OK");
    item.verdict = QStringLiteral("합격");
    return item;
}

// A sheet with a value in every third column and the rest empty.
MoldSheet sampleSheet()
{
    MoldSheet m{QStringLiteral("20240311002001001"), QStringLiteral("SF-2003"), QStringLiteral("2024-03-11"), {}};
    // Column i gets "i.5" when i is a multiple of three, for example 0.5, 3.5 and 42.5. This puts
    // filled and empty cells into the cylinder, time and cv/shot/gadong groups alike.
    for (int i = 0; i < moldColumns().size(); ++i)
        m.values << (i % 3 == 0 ? QString::number(i) + QStringLiteral(".5") : QString());
    return m;
}

} // namespace

// Checks the builders' texts character for character, since the statements must match what the
// database expects line for line.
class TestQualitySql : public QObject {
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void moldInsertText();
    void moldUpdateText();
    void moldValuesMustBeNumbers_data();
    void moldValuesMustBeNumbers();
    void quotesAreDoubled();
};

// Each row pairs a builder's output with its exact text. The raw literals begin right after R"(,
// so every expected text starts with a newline.
void TestQualitySql::texts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    const InspectionKey key = sampleKey();
    const InspectionHeader h = sampleHeader();
    // A copy with shift 0 shows that the count writes the shift bare, as process_juya = 0.
    InspectionKey night = key;
    night.shift = 0;

    // The date argument shows up only after the "--" on the Q_SR join line. That makes it part of
    // an SQL line comment, so it filters nothing; the result join is narrowed by shift and seq.
    QTest::newRow("inspection load") << inspectionLoad(key, QStringLiteral("2024-03-11")) << QStringLiteral(R"(
Select 
    Q_SSS.process_test_num_sub As [세부출하검사번호],
    B_TLT.testlist_type_name As [유형명],
    B_TL.testlist_code As [검사항목코드],
    B_TL.testlist_name As [항목명],
    Q_SSS.spec_std As [기준],
    Q_SSS.spec_max As [MAX],
    Q_SSS.spec_min As [MIN],
    Q_SSS.spec_unit As [단위],
    Q_SSS.process_test_gu As [검사구],
    Q_SSS.process_siryo_su As [시료수],
    ISNULL(Q_SRS.x1,'') As [x1],
    ISNULL(Q_SRS.x2,'') As [x2],
    ISNULL(Q_SRS.x3,'') As [x3],
    ISNULL(Q_SRS.x4,'') As [x4],
    ISNULL(Q_SRS.x5,'') As [x5],
    ISNULL(Q_SRS.x6,'') As [x6],
    ISNULL(Q_SRS.x7,'') As [x7],
    ISNULL(Q_SRS.x8,'') As [x8],
    ISNULL(Q_SRS.x9,'') As [x9],
    ISNULL(Q_SRS.process_check,'') As [검사확인],
    ISNULL(Q_SRS.process_test_result_sub,'') As [판정],
    ISNULL(Q_SRS.contents_sub,'') As [비고],
    ISNULL(Q_SR.process_tester_id,'') As [검사자사번],
    CONVERT(varchar,ISNULL(process_test_check,'0')) As [등록완료유무],
    ISNULL(B_EM.employee_name,'') As [검사자]
From B_PRODUCT_MASTER B_PM
join B_CAR B_C On B_PM.car_code = B_C.car_code
JOIN Q_CHOJUNGJONGTEST_STD Q_SS On B_PM.product_code = Q_SS.product_code
JOIN Q_CHOJUNGJONGTEST_STD_SUB Q_SSS On Q_SS.process_test_num = Q_SSS.process_test_num 
LEFT JOIN Q_CHOJUNGJONGTEST_RESULT Q_SR On b_pm.product_code = Q_SR.product_code --AND Q_SR.process_test_date = '2024-03-11'
AND Q_SR.process_juya = '1' AND Q_SR.seq = '20240311001001001'
LEFT JOIN Q_CHOJUNGJONGTEST_RESULT_SUB Q_SRS On Q_SSS.process_test_num_sub = Q_SRS.process_test_num_sub
and Q_SR.process_num = Q_SRS.process_num AND q_srs.seq = '20240311001001001'
JOIN B_TESTLIST B_TL On Q_SSS.testlist_code = B_TL.testlist_code
JOIN B_TESTLIST_TYPE B_TLT On B_TL.testlist_type_code = B_TLT.testlist_type_code
LEFT JOIN B_EMPLOYEE B_EM ON B_EM.employee_no = Q_SR.process_tester_id
where 1=1
AND Q_SS.product_code = 'SF-2001'
and q_ss.reg_yn = '1'
Order By Q_SSS.sortby)");

    QTest::newRow("inspector list") << inspectorList() << QStringLiteral(R"(
SELECT B_EMP.idx,employee_no, employee_Name
From B_EMPLOYEE B_EMP
ORDER BY employee_Name)");

    // With no row for the date, the number is the dashless date plus '001'. Otherwise the server
    // keeps the first eight characters of the largest process_num and adds one to its last three,
    // padded back to three digits: a maximum ending in 041 gives 042.
    QTest::newRow("next inspection number") << nextInspectionNumber(QStringLiteral("2024-03-11")) << QStringLiteral(R"(
 SELECT
     Case When max(M_MAI.process_num) is null
    Then '20240311' + '001'
    else left(max(M_MAI.process_num),8) + Right('000' + Cast(right(Max(process_num),3) + 1 as varchar),3) End            AS 전표번호
FROM Q_CHOJUNGJONGTEST_RESULT M_MAI
Where  process_test_date= '2024-03-11')");
    QTest::newRow("next inspection number, range locked on the server")
        << nextInspectionNumber(QStringLiteral("2024-03-11"), QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)")).section(QLatin1Char('\n'), 5, 5)
        << QStringLiteral("FROM Q_CHOJUNGJONGTEST_RESULT M_MAI WITH (UPDLOCK, HOLDLOCK)");

    // The existence test names the standard like the header update does.
    QTest::newRow("inspection count") << inspectionCount(night) << QStringLiteral(R"(
SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT
WHERE product_code = 'SF-2001'
AND process_juya = 0
AND process_test_num = 'QS-2001-B'
and seq = '20240311001001001')");

    // prod_no, process_test_select, lot_no and bigo take fixed values rather than header fields.
    // The header's number becomes process_num.
    QTest::newRow("header insert") << inspectionHeaderInsert(h) << QStringLiteral(R"(
Insert into Q_CHOJUNGJONGTEST_RESULT
    (prod_no,
    seq,
    product_code,
    process_test_num,
    process_test_check,
    process_test_result,
    process_test_select,
    process_test_su,
    process_tester_id,
    lot_no,
    process_test_date,
    process_pass_su,
    process_bad_su,
    process_num,
    process_juya,
    bigo,
    last_date,
    last_time,
    user_id)
Values
    ('',
    '20240311001001001',
    'SF-2001',
    'QS-2001-B',
    '1',
    '1',
    '0',
    '12.5',
    'E1003',
    '',
    '2024-03-11',
    '12.5',
    '0',
    '20240311001',
    1,
    '',
    '2024-03-11',
    '104530',
    ''))");

    // Seq, standard, test date, product code and process_num come from the header, so every item
    // row carries the same number as its header.
    QTest::newRow("item insert") << inspectionItemInsert(h, sampleItem()) << QStringLiteral(R"(
Insert into Q_CHOJUNGJONGTEST_RESULT_SUB
    (seq,
    process_test_num,
    process_test_num_sub,
    process_test_date,
    product_code,
    process_num,
    x1,
    x2,
    x3,
    x4,
    x5,
    x6,
    x7,
    x8,
    x9,
    process_check,
    process_test_result_sub,
    process_juya,
    contents_sub,
    last_date,
    last_time,
    user_id)
Values
    ('20240311001001001',
    'QS-2001-B',
    'QS-2001-B-02',
    '2024-03-11',
    'SF-2001',
    '20240311001',
    '1200.2',
    '1199.9',
    'OK',
    '',
    '',
    '',
    '',
    '',
    '',
    'OK',
    '합격',
    1,
    '',
    '2024-03-11',
    '104530',
    ''))");

    // The update matches on product, shift, standard and seq, the same four columns as the count.
    // It never rewrites process_num or the test date.
    QTest::newRow("header update") << inspectionHeaderUpdate(h) << QStringLiteral(R"(
UPDATE Q_CHOJUNGJONGTEST_RESULT
SET 
       process_test_check = '1',
       process_test_result = '1',
       process_test_select = '0',
       process_test_su = '12.5',
       process_tester_id = 'E1003',
       lot_no = '',
       bigo = '',
       process_pass_su = '12.5',
       process_bad_su = '0',
       last_date = '2024-03-11',
       last_time = '104530',
       user_id = ''
WHERE  product_code = 'SF-2001'
AND process_juya = '1'
AND process_test_num = 'QS-2001-B'
AND seq = '20240311001001001')");

    // Items are matched by their sub number rather than the standard. All nine x slots are
    // written, so a slot left empty becomes '' instead of keeping an older value.
    QTest::newRow("item update") << inspectionItemUpdate(h, sampleItem()) << QStringLiteral(R"(
UPDATE Q_CHOJUNGJONGTEST_RESULT_SUB
SET 
       x1 = '1200.2',
       x2 = '1199.9',
       x3 = 'OK',
       x4 = '',
       x5 = '',
       x6 = '',
       x7 = '',
       x8 = '',
       x9 = '',
       process_check = 'OK',
       process_test_result_sub = '합격',
       contents_sub = '',
       last_date = '2024-03-11',
       last_time = '104530',
       time = '',
       user_id = ''
WHERE  product_code = 'SF-2001'
and process_juya = '1'
AND process_test_num_sub = 'QS-2001-B-02'
AND seq = '20240311001001001')");

    // The header delete comes first and the item delete second. value() yields an empty string for
    // a missing entry, so a shorter list fails the comparison instead of aborting the test.
    const QStringList deletes = inspectionDelete(key);
    QTest::newRow("delete header") << deletes.value(0) << QStringLiteral(R"(
DELETE Q_CHOJUNGJONGTEST_RESULT
WHERE process_test_num = 'QS-2001-B'
AND product_code = 'SF-2001'
AND process_juya =  '1'
AND seq = '20240311001001001')");
    QTest::newRow("delete items") << deletes.value(1) << QStringLiteral(R"(
DELETE Q_CHOJUNGJONGTEST_RESULT_sub
WHERE process_test_num = 'QS-2001-B'
AND product_code = 'SF-2001'
AND process_juya = 1
AND seq = '20240311001001001')");

    // Only op_seq_sub selects the row. The 44 columns come in moldColumns order (20 cylinder
    // values, 6 times, 18 cv/shot/gadong values), which is the order MoldSheet::values follows.
    QTest::newRow("mold load") << moldLoad(QStringLiteral("20240311002001001")) << QStringLiteral(R"(
SELECT  cylinder1
        ,sacul1
        ,speed1
        ,mm1
        ,cylinder2
        ,sacul2
        ,speed2
        ,mm2
        ,cylinder3
        ,sacul3
        ,speed3
        ,mm3
        ,cylinder4
        ,sacul4
        ,speed4
        ,mm4
        ,cylinder5
        ,sacul5
        ,speed5
        ,mm5
        ,time_s_ju
        ,time_s_ya
        ,time_n_ju
        ,time_n_ya
        ,time_h_ju
        ,time_h_ya
        ,cv_ju1
        ,shot_ju1
        ,gadong_ju1
        ,cv_ya1
        ,shot_ya1
        ,gadong_ya1
        ,cv_ju2
        ,shot_ju2
        ,gadong_ju2
        ,cv_ya2
        ,shot_ya2
        ,gadong_ya2
        ,cv_ju3
        ,shot_ju3
        ,gadong_ju3
        ,cv_ya3
        ,shot_ya3
        ,gadong_ya3
From Q_MOLDTEST_RESULT
WHERE op_seq_sub = '20240311002001001')");
    // Unlike the load, the count also matches the test date.
    QTest::newRow("mold count") << moldCount(QStringLiteral("20240311002001001"), QStringLiteral("2024-03-11"))
                                << QStringLiteral(R"(
SELECT COUNT(*) FROM Q_MOLDTEST_RESULT
WHERE op_seq_sub = '20240311002001001' AND test_date = '2024-03-11')");
}

// One comparison per data row; a failure names the row.
void TestQualitySql::texts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestQualitySql::moldInsertText()
{
    // moldInsert returns an optional-like result that is empty when a value is refused. The check
    // comes first so the dereference below only happens on a statement.
    const auto text = moldInsert(sampleSheet());
    QVERIFY(text);
    // Comparing the two texts as line lists makes a mismatch report the first differing line.
    // Empty cells become NULL, numbers stay unquoted, and only the three key values are quoted.
    QCOMPARE(text->split(QLatin1Char('\n')), QStringLiteral(R"(
INSERT INTO Q_MOLDTEST_RESULT(
    op_seq_sub
    ,product_code
    ,test_date
    ,cylinder1
    ,sacul1
    ,speed1
    ,mm1
    ,cylinder2
    ,sacul2
    ,speed2
    ,mm2
    ,cylinder3
    ,sacul3
    ,speed3
    ,mm3
    ,cylinder4
    ,sacul4
    ,speed4
    ,mm4
    ,cylinder5
    ,sacul5
    ,speed5
    ,mm5
    ,time_s_ju
    ,time_s_ya
    ,time_n_ju
    ,time_n_ya
    ,time_h_ju
    ,time_h_ya
    ,cv_ju1
    ,shot_ju1
    ,gadong_ju1
    ,cv_ya1
    ,shot_ya1
    ,gadong_ya1
    ,cv_ju2
    ,shot_ju2
    ,gadong_ju2
    ,cv_ya2
    ,shot_ya2
    ,gadong_ya2
    ,cv_ju3
    ,shot_ju3
    ,gadong_ju3
    ,cv_ya3
    ,shot_ya3
    ,gadong_ya3
    )VALUES(
    '20240311002001001'
    ,'SF-2003'
    ,'2024-03-11'
    ,0.5
    ,NULL
    ,NULL
    ,3.5
    ,NULL
    ,NULL
    ,6.5
    ,NULL
    ,NULL
    ,9.5
    ,NULL
    ,NULL
    ,12.5
    ,NULL
    ,NULL
    ,15.5
    ,NULL
    ,NULL
    ,18.5
    ,NULL
    ,NULL
    ,21.5
    ,NULL
    ,NULL
    ,24.5
    ,NULL
    ,NULL
    ,27.5
    ,NULL
    ,NULL
    ,30.5
    ,NULL
    ,NULL
    ,33.5
    ,NULL
    ,NULL
    ,36.5
    ,NULL
    ,NULL
    ,39.5
    ,NULL
    ,NULL
    ,42.5
    ,NULL
))").split(QLatin1Char('\n')));
}

void TestQualitySql::moldUpdateText()
{
    // Only the filled values, the times first; the cylinder lines carry a blank after the comma.
    const auto text = moldUpdate(sampleSheet());
    // Among the time cells, indexes 20 to 25, only 21 (time_s_ya) and 24 (time_h_ju) are multiples
    // of three. They come first, then the filled cylinder cells 0 to 18, then 27 onward. Empty
    // cells are left out entirely.
    QVERIFY(text);
    QCOMPARE(*text, QStringLiteral(R"(
UPDATE Q_MOLDTEST_RESULT
SET
    test_date = '2024-03-11'
    ,time_s_ya = 21.5
    ,time_h_ju = 24.5
    , cylinder1 = 0.5
    ,mm1 = 3.5
    ,speed2 = 6.5
    ,sacul3 = 9.5
    , cylinder4 = 12.5
    ,mm4 = 15.5
    ,speed5 = 18.5
    ,shot_ju1 = 27.5
    ,shot_ya1 = 30.5
    ,shot_ju2 = 33.5
    ,shot_ya2 = 36.5
    ,shot_ju3 = 39.5
    ,shot_ya3 = 42.5
WHERE op_seq_sub = '20240311002001001')"));
}

void TestQualitySql::moldValuesMustBeNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");  // empty: no statement
    QTest::newRow("whole") << "230" << "230";
    QTest::newRow("decimal") << "4.5" << "4.5";
    // A leading point is accepted and written with a zero in front.
    QTest::newRow("point first") << ".5" << "0.5";
    QTest::newRow("OK") << "OK" << "";
    QTest::newRow("NG") << "NG" << "";
    QTest::newRow("two points") << "1.2.3" << "";
    // A number followed by other text is refused whole, not cut down to its number.
    QTest::newRow("statement text") << "1; DELETE Q_MOLDTEST_RESULT" << "";
}

void TestQualitySql::moldValuesMustBeNumbers()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    // Every cell is empty except index 20, so the typed value alone decides whether statements are
    // produced.
    MoldSheet sheet{QStringLiteral("L1"), QStringLiteral("P1"), QStringLiteral("2024-03-11"), {}};
    for (int i = 0; i < moldColumns().size(); ++i)
        sheet.values << QString();
    sheet.values[20] = typed;  // time_s_ju
    const auto insert = moldInsert(sheet);
    const auto update = moldUpdate(sheet);
    // Insert and update agree: either both are built or neither is.
    QCOMPARE(bool(insert), !written.isEmpty());
    QCOMPARE(bool(update), !written.isEmpty());
    if (update)
        QVERIFY(update->contains(QStringLiteral("\n    ,time_s_ju = ") + written + QLatin1Char('\n')));
}

// Each builder doubles single quotes, so typed text stays inside one SQL literal.
void TestQualitySql::quotesAreDoubled()
{
    InspectionHeader h = sampleHeader();
    h.key.seq = QStringLiteral("A'B");
    InspectionItem item = sampleItem();
    item.remark = QStringLiteral("O'Neil");
    QVERIFY(inspectionItemInsert(h, item).contains(QStringLiteral("    ('A''B',\n")));
    QVERIFY(inspectionItemUpdate(h, item).contains(QStringLiteral("contents_sub = 'O''Neil',")));
    QVERIFY(inspectionDelete(h.key).at(1).contains(QStringLiteral("AND seq = 'A''B'")));
    // moldLoad quotes its whole argument, so the statement ends with the doubled form of the text.
    QVERIFY(moldLoad(QStringLiteral("x' OR '1'='1")).endsWith(QStringLiteral("'x'' OR ''1''=''1'")));
}

// The builders only produce strings, so no application object is created.
QTEST_APPLESS_MAIN(TestQualitySql)
#include "tst_qualitysql.moc"

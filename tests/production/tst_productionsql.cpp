// Statement texts of the production result screen, the job end and the worker dialog,
// checked line for line against the texts the plant's database expects; quoting of values;
// exact decimal quantities; the start-time pad's typing, backspace and check tables.
#include "base/production/ProductionSql.h"
#include "base/production/Quantity.h"
#include "production/frm_S_starttime.h"

#include <QTest>

using namespace ProductionSql;

namespace {

// A finished final-process job whose keys share one prefix. Its values appear verbatim in the
// expected texts. For example, opSeqSub "20240311005001" becomes the receipt number "20240311005"
// (its first 11 characters), and now 10:45:30 gives last_time '104530' and ETIME '10:45'. The
// empty userId shows as ''.
JobEnd sampleJob()
{
    JobEnd j;
    j.stepKey = QStringLiteral("20240311002001001");
    j.opSeqSub = QStringLiteral("20240311005001");
    j.workOrderKey = QStringLiteral("20240311002001");
    j.productCode = QStringLiteral("FG-1002");
    j.good = 120;
    j.defect = 5;
    j.workers = 2;
    j.minutes = 95;
    j.employeeNo = QStringLiteral("E1002");
    j.finishedFlag = QStringLiteral("완");
    j.orderNo = QStringLiteral("SO-1002");
    j.orderLine = QStringLiteral("2");
    j.startDate = QStringLiteral("2024-03-11");
    j.startTime = QStringLiteral("09:10");
    j.now = QDateTime(QDate(2024, 3, 11), QTime(10, 45, 30));
    j.userId = QString();
    return j;
}

} // namespace

class TestProductionSql : public QObject {
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void jobEndOrder_data();
    void jobEndOrder();
    void quotesAreDoubled();
    void quantities_data();
    void quantities();
    void startTimeTyping_data();
    void startTimeTyping();
    void startTimeCheck_data();
    void startTimeCheck();
};

// Each row pairs a builder's output with the exact expected text, whitespace included, so any
// change in spacing or line breaks fails. A raw string starting with a line break makes that
// leading newline part of the expected text.
void TestProductionSql::texts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    const JobEnd j = sampleJob();

    // The date argument shows up only in the commented-out filter. Rows are selected by END_YN '2'
    // and the given op_seq_sub, and the newest result row wins through Top 1 with idx descending.
    QTest::newRow("running job") << runningJob(j.opSeqSub, QDate(2024, 3, 11)) << QStringLiteral(R"(
SELECT
    Top 1
    B_JAK.seq_SUB  AS [작업지시번호],
     B_JAK.jisi_date  AS [지시일자],
    P_SAN.op_seq_sub  AS [생산실적번호],
    B_PR.process_code As [공정코드],
    B_PR.process_name As [공정명],
    P_SAN.equipment_code AS [설비코드],
    B_JAK.PRODUCT_CODE as [제품코드],
    B_PM.PUMBUN as [품번],
    B_PM.EONO as [Rev.No],
    B_PM.PRODUCT_NAME as [품명],
    B_PM.standard as [규격],
    B_PM.unit_Code as [단위],
    CASE WHEN B_JAK.ORDER_QTY - B_JAK.Qty >= 0 then B_JAK.ORDER_QTY - ISNULL(P_SAN.QTY,0) - ISNULL(P_SAN.bad_qty,0) else '0' end  as [지시수량],
    ISNULL(P_SAN.QTY,0) as [양품수량],
    ISNULL(P_SAN.bad_qty,0) as [불량수량],
    P_SAN.EMPLOYEE_Su as [작업인원],
    ISNULL(B_EM.employee_name,'') as [작업자],
    P_SAN.EMPLOYEE_No AS [작업자사번],
    P_SAN.sdate AS [시작일자],
    P_SAN.stime AS [시작시간],
    P_SAN.Edate AS [종료일자],
    P_SAN.Etime AS [종료시간],
    ISNULL(B_EMP1.employee_Name,'') as [작업자1],
    '' as [작업자2],
    '' as [작업자3],
    B_PM.type as [제품구분],
    B_JAK.seq as [작업번호],
    B_JAK.Jakup_Sun as [지시순번],
    B_JM.Last_No as [Last_No],
    P_SAN.employee_no as [작업자사번]
FROM B_JAKUPJISI_MASTER_SUB B_JAK
JOIN B_JAKUPJISI_MASTER B_JM On B_JAK.Seq = B_JM.Seq
JOIN P_SangSan_Master P_SAN ON B_JAK.seq_SUB = P_SAN.Seq
LEFT JOIN B_PRODUCT_MASTER B_PM On B_JAK.product_code = B_PM.product_code
left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = P_SAN.EMPLOYEE_NO
left Join B_PROCESS B_PR On B_JAK.process_code = B_PR.process_code
left Join B_EQUIPMENT B_E On B_JAK.equipment_code = B_E.equipment_code
left join b_equipment b_eq on b_eq.equipment_code = b_jak.equipment_code
LEFT JOIN B_EMPLOYEE B_EMP1 on B_EMP1.employee_no = P_SAN.employee_no
WHERE 1=1 -- AND B_JAK.jisi_date = '2024-03-11'
AND B_JAK.END_YN = '2'
AND P_SAN.op_seq_sub = '20240311005001'
Order by P_SAN.idx desc)");

    QTest::newRow("worker count") << workerCount(3, j.opSeqSub) << QStringLiteral(R"(
UPDATE P_SangSan_Master
SET employee_su = 3
WHERE op_seq_sub = '20240311005001')");

    QTest::newRow("good quantity") << goodQuantity(120, j.opSeqSub) << QStringLiteral(R"(
UPDATE P_SangSan_Master
SET Qty = 120
WHERE op_seq_sub = '20240311005001')");

    // One level of the bill of materials: the components whose high_bom_code is the bom_code of
    // the given product's own BOM row.
    QTest::newRow("bill of materials") << bomComponents(QStringLiteral("FG-1001")) << QStringLiteral(R"(SELECT distinct B_PM.product_code
        ,B_PM.type
        ,B_PM.pumbun
        ,B_PM.product_name
        ,B_BOM2.usage
        ,'0' AS [LOT NO]
        ,'0' AS [LOT 재고]
        ,'0' AS [투입수량]
        ,B_PM.unit_code AS [단위]
        ,'0' AS [계산수량]
FROM B_BOM B_BOM
JOIN B_BOM B_BOM2 ON B_BOM.bom_code = B_BOM2.high_bom_code
JOIN B_PRODUCT_MASTER B_PM On B_BOM2.product_code = B_PM.product_code
WHERE B_BOM.product_code = 'FG-1001')");

    // With both filters empty, nothing follows WHERE 1=1. Each non-empty filter adds its own like
    // '%…%' clause, the name clause before the number clause.
    QTest::newRow("worker search, no filter") << employeeSearch(QString(), QString()) << QStringLiteral(R"(SELECT B_EMP.idx,employee_no, employee_Name
From B_EMPLOYEE B_EMP
WHERE 1=1
ORDER BY employee_Name)");
    QTest::newRow("worker search, both filters") << employeeSearch(QStringLiteral("민"), QStringLiteral("E10"))
                                                 << QStringLiteral(R"(SELECT B_EMP.idx,employee_no, employee_Name
From B_EMPLOYEE B_EMP
WHERE 1=1
    and  B_EMP.employee_name like '%민%'
   and B_EMP.employee_no like '%E10%'
ORDER BY employee_Name)");
    QTest::newRow("worker search, number only") << employeeSearch(QString(), QStringLiteral("E10"))
                                                << QStringLiteral(R"(SELECT B_EMP.idx,employee_no, employee_Name
From B_EMPLOYEE B_EMP
WHERE 1=1
   and B_EMP.employee_no like '%E10%'
ORDER BY employee_Name)");
    QTest::newRow("worker choice") << employeeUpdate(QStringLiteral("E1004"), j.opSeqSub) << QStringLiteral(R"(UPDATE P_SangSan_Master
SET employee_no = 'E1004'
WHERE op_seq_sub = '20240311005001')");

    QTest::newRow("lot mark") << lotMark(j.opSeqSub) << QStringLiteral(R"(UPDATE P_SM
SET
    lot_no ='0'
FROM P_SANGSAN_MASTER P_SM
WHERE
    P_SM.Op_seq_sub='20240311005001')");

    QTest::newRow("sales order") << salesOrderLink(j.orderNo, j.orderLine, j.opSeqSub) << QStringLiteral(R"(UPDATE P_SM
SET
    Order_No ='SO-1002',
    No ='2'
FROM P_SANGSAN_MASTER P_SM
WHERE
    P_SM.Op_seq_sub='20240311005001')");

    // The receipt uses lot '0' and zero for palette, price and total, and its quantity is the good
    // count, 120.
    QTest::newRow("receipt") << productReceipt(j) << QStringLiteral(R"(Insert into P_PRODUCT_IPGO
    (ipgo_no,
    ipgo_no_sub,
    ipgo_date,
    product_code,
    lot_no,
    operation_no_sub,
    ipgo_su,
    palette_su,
    ipgo_price,
    ipgo_price_sum,
    bigo,
    employee_no,
    last_date,
    last_time,
    user_id)
Values
    ('20240311005',
    '20240311005001',
    '2024-03-11',
    'FG-1002',
    '0',
    '20240311005001',
     120,
     0,
     0,
     0,
    '',
    '',
    '2024-03-11',
    '104530',
    ''))");

    // Raises the stock of every ledger row dated after the receipt day by the 120 received.
    QTest::newRow("raise later rows") << ledgerRaise(120, j.productCode, j.now.date()) << QStringLiteral(R"( Update P_PRODUCT_STORE
 Set Jego_Su = Jego_Su + 120
 WHERE product_code = 'FG-1002' And reg_date > '2024-03-11')");

    // The new ledger row takes the product's latest stock on or before the day plus 120. If the
    // product has no earlier row, the RIGHT JOIN onto the product master still yields a row, and
    // isnull makes its stock just 120.
    QTest::newRow("ledger row") << ledgerInsert(j) << QStringLiteral(R"(  INSERT INTO  P_PRODUCT_STORE
(
    IPGO_NO,
    IPGO_NO_SUB,
    PRODUCT_CODE,
    IPGO_SU,
    CULGO_TYPE,
    lot_no,
    JEGO_SU,
    REG_DATE,
    last_date,
    last_time,
    user_id
    )
 SELECT 
 '20240311005',
 '20240311005001',
 'FG-1002',
  120,
 '제품입고',
    '0',
     isnull(C.jego_su +120, 120), 
    '2024-03-11',
    substring(convert(varchar, getdate(), 121),1,10),
    replace(convert(varchar, getdate(), 108),':',''),
    ''
From (  Select PRODUCT_CODE,
   Max(reg_date) As reg_date
 From P_PRODUCT_STORE
  Where reg_date <='2024-03-11'
 Group by PRODUCT_CODE) A
 Join ( Select PRODUCT_CODE,reg_date,
  Max(idx) As idx
  From P_PRODUCT_STORE
  Where reg_date <= '2024-03-11'
  Group by PRODUCT_CODE,reg_date) B On A.PRODUCT_CODE = B.PRODUCT_CODE And A.reg_date = B.reg_date
Join P_PRODUCT_STORE C On B.idx = C.idx
RIGHT jOIN B_PRODUCT_MASTER AA  ON A.PRODUCT_CODE = AA.PRODUCT_CODE
 WHERE AA.PRODUCT_CODE = 'FG-1002')");

    // Both the step and the work order are closed with end_yn '3'. The step also gets the defect
    // count, while the work order gets only the good count.
    QTest::newRow("step finished") << stepFinish(j) << QStringLiteral(R"(
UPDATE P_SM 
SET
    end_date = '2024-03-11',
    Qty = 120,
    Bad_Qty = 5,
    end_yn = '3'
FROM B_JAKUPJISI_MASTER_SUB P_SM
Where P_SM.Seq_SUB = '20240311002001001')");

    QTest::newRow("work order finished") << workOrderFinish(j) << QStringLiteral(R"(
UPDATE P_SM 
SET
    Qty = 120,
    end_date = '2024-03-11',
    end_yn = '3'
FROM B_JAKUPJISI_MASTER P_SM
Where P_SM.seq = '20240311002001')");

    // The start date written is the job's own start date.
    QTest::newRow("production result finished") << resultFinish(j) << QStringLiteral(R"(
UPDATE P_SM
SET
    Qty=120,
    Bad_Qty=5,
    EDATE='2024-03-11',
    ETIME='10:45',
    SDATE='2024-03-11',
    STIME='09:10',
    MIN='95',
    EMPLOYEE_SU ='2',
    employee_no ='E1002',
    Last_date='2024-03-11',
    Last_time='104530',
    User_id=''
FROM P_SANGSAN_MASTER P_SM
WHERE
    P_SM.Op_seq_sub='20240311005001')");
}

// QCOMPARE prints both texts on a mismatch, which shows where the statements differ.
void TestProductionSql::texts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// With "완" (final process), eight statements run in this order: lot mark, sales-order link,
// receipt, ledger raise, ledger insert, step, work order, result. With an empty flag, only lot
// mark, step and result remain.
void TestProductionSql::jobEndOrder_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QStringList>("expected");
    const JobEnd j = sampleJob();
    QTest::newRow("final process") << QStringLiteral("완")
                                   << QStringList{lotMark(j.opSeqSub), salesOrderLink(j.orderNo, j.orderLine, j.opSeqSub),
                                                  productReceipt(j), ledgerRaise(j.good, j.productCode, j.now.date()),
                                                  ledgerInsert(j), stepFinish(j), workOrderFinish(j), resultFinish(j)};
    QTest::newRow("intermediate process")
        << QString() << QStringList{lotMark(j.opSeqSub), stepFinish(j), resultFinish(j)};
}

// Only the finished flag differs from the sample job, so the list of statements depends on that
// flag alone.
void TestProductionSql::jobEndOrder()
{
    QFETCH(QString, flag);
    QFETCH(QStringList, expected);
    JobEnd j = sampleJob();
    j.finishedFlag = flag;
    QCOMPARE(jobEndStatements(j), expected);
}

// A single quote is put into every text value and the search filters. Once each doubled '' is
// removed, only the literal delimiters may remain, so their count is even. For example,
// employee_no ='O''Neil' becomes employee_no ='ONeil', and a search for "'" becomes like '%%'.
void TestProductionSql::quotesAreDoubled()
{
    JobEnd j = sampleJob();
    j.opSeqSub = QStringLiteral("2024'0311");
    j.employeeNo = QStringLiteral("O'Neil");
    j.startTime = QStringLiteral("09:10'");
    j.userId = QStringLiteral("a'b");
    for (const QString& s : jobEndStatements(j) + QStringList{runningJob(j.opSeqSub, QDate(2024, 3, 11)),
                                                              employeeSearch(QStringLiteral("김'"), QStringLiteral("'"))}) {
        QString rest = s;
        rest.remove(QStringLiteral("''"));
        // What is left of each value is balanced quotes only: no value ends its literal.
        QVERIFY2(!rest.contains(QStringLiteral("2024'0311")) && !rest.contains(QStringLiteral("O'Neil")),
                 qPrintable(s));
        QCOMPARE(rest.count(QLatin1Char('\'')) % 2, 0);
    }
    QVERIFY(resultFinish(j).contains(QStringLiteral("employee_no ='O''Neil'")));
}

// Quantities are exact decimals: 0.1 × 3 gives 0.3, with no binary remainder. Parsing accepts
// thousands separators, trailing zeros and an exponent, so "1,200" × "3.2000" gives 3840. The
// 18-digit rows show the limits: 999999999999999999 × 0.35, exactly …999.65, is shown as …999.7.
// The product with 1000 is held at 9223372036854775807, while the difference 999999999999998999
// stays exact.
void TestProductionSql::quantities_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("difference");
    QTest::newRow("whole") << "104" << "2" << "208" << "102";
    QTest::newRow("usage 0.35") << "104" << "0.35" << "36.4" << "103.65";
    QTest::newRow("binary trap 0.1 x 3") << "0.1" << "3" << "0.3" << "-2.9";
    QTest::newRow("0.18 x 25 = 4.5 exactly") << "25" << "0.18" << "4.5" << "24.82";
    QTest::newRow("server numeric form") << "1,200" << "3.2000" << "3840" << "1196.8";
    QTest::newRow("exponent form") << "100" << "1e-05" << "0.001" << "99.99999";
    // Beyond 18 digits nothing wraps around to a negative need.
    QTest::newRow("18 digits x usage: last decimal rounded")
        << "999999999999999999" << "0.35" << "349999999999999999.7" << "999999999999999999";
    QTest::newRow("whole part beyond 64 bits is held at the bound")
        << "999999999999999999" << "1000" << "9223372036854775807" << "999999999999998999";
    QTest::newRow("18-digit usage")
        << "1999999998" << "0.12345678901234567" << "246913577.777777762" << "1999999997.876543211";
}

// A string that is not a number, or an empty one, gives no Quantity. dividedTruncated drops the
// fraction: 150 / 200 = 0.75 gives 0, and 200 / 3 = 66.67 gives 66.
void TestProductionSql::quantities()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, product);
    QFETCH(QString, difference);
    const auto x = Quantity::parse(a);
    const auto y = Quantity::parse(b);
    QVERIFY(x && y);
    QCOMPARE((*x * *y).toString(), product);
    QCOMPARE((*x - *y).toString(), difference);
    QVERIFY(!Quantity::parse(QStringLiteral("12a")));
    QVERIFY(!Quantity::parse(QString()));
    QCOMPARE(Quantity::whole(150).dividedTruncated(Quantity::whole(200)), 0);
    QCOMPARE((Quantity::whole(2) * Quantity::whole(100)).dividedTruncated(Quantity::whole(3)), 66);
}

// The third digit adds a colon before itself, and digits after four are ignored. Backspace removes
// one character, the colon included, and leaves an empty entry empty. When a digit follows a lone
// colon, no second colon is added: "12:" then 4 gives "12:4".
void TestProductionSql::startTimeTyping_data()
{
    QTest::addColumn<QString>("keys");  // digits, and "<" for backspace
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("0730 then a fifth digit") << "07305" << QStringList{"0", "07", "07:3", "07:30", "07:30"};
    QTest::newRow("backspace from 07:30") << "0730<<<<<<"
                                           << QStringList{"0", "07", "07:3", "07:30", "07:3", "07:", "07", "0", "", ""};
    QTest::newRow("digit after a lone colon") << "073<<5" << QStringList{"0", "07", "07:3", "07:", "07", "07:5"};
    QTest::newRow("digit typed after a lone colon") << "123<4" << QStringList{"1", "12", "12:3", "12:", "12:4"};
}

// Each key is applied to the previous entry, and every intermediate entry is recorded, so the
// whole sequence is compared and not just the end result.
void TestProductionSql::startTimeTyping()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, entries);
    QString entry;
    QStringList seen;
    for (const QChar k : keys) {
        entry = k == QLatin1Char('<') ? frm_S_starttime::backspaced(entry) : frm_S_starttime::typed(entry, k.digitValue());
        seen << entry;
    }
    QCOMPARE(seen, entries);
}

// Only a complete HH:MM with an hour of 0–23 and a minute of 0–59 is accepted. A single digit, a
// half-typed minute or an empty entry is refused.
void TestProductionSql::startTimeCheck_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("23:59") << "23:59" << true;
    QTest::newRow("00:00") << "00:00" << true;
    QTest::newRow("24:00") << "24:00" << false;
    QTest::newRow("23:60") << "23:60" << false;
    QTest::newRow("single 9") << "9" << false;
    QTest::newRow("single 1: not a complete time") << "1" << false;
    QTest::newRow("12:3 incomplete") << "12:3" << false;
    QTest::newRow("empty") << "" << false;
}

void TestProductionSql::startTimeCheck()
{
    QFETCH(QString, entry);
    QFETCH(bool, accepted);
    QCOMPARE(frm_S_starttime::acceptable(entry), accepted);
}

// Only static functions are called and no widget is created, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestProductionSql)
#include "tst_productionsql.moc"

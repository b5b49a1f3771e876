// The work-order statements, line by line as the screens send them, with values put in.
#include "base/workorders/WorkOrderSql.h"

#include <QTest>

// Each row holds a built statement and the exact text expected of it, and statements compares the
// two whole strings, so any change of spacing, letter case, line breaks or column order in
// WorkOrderSql makes that row fail.
class TestWorkOrderSql : public QObject {
    Q_OBJECT
private slots:
    void statements_data();
    void statements();
};

namespace {

// Each expected statement begins with a line break and has none after its last line, so the lines
// are joined with one newline put in front; for example {"a", "b"} gives "\na\nb".
QString lines(const QStringList& l)
{
    return QLatin1Char('\n') + l.join(QLatin1Char('\n'));
}

// Every field has its own value, so the insert row shows where each one lands: today 2026-03-10
// fills both Sdate and Last_date, jisiDate 2026-03-09 fills both JISI_DATE and jakup_Date, and
// Qty, Bad_Qty and Min come out as the constant '0'.
WorkOrderSql::ResultStart sampleStart()
{
    WorkOrderSql::ResultStart r;
    r.workOrderKey = QStringLiteral("20260309003001");
    r.stepKey = QStringLiteral("20260309003001001");
    r.opSeq = QStringLiteral("20260309006");
    r.opSeqSub = QStringLiteral("20260309006001");
    r.processCode = QStringLiteral("1000");
    r.equipmentCode = QStringLiteral("P-02");
    r.productCode = QStringLiteral("FG-1003");
    r.orderQty = QStringLiteral("100");
    r.today = QStringLiteral("2026-03-10");
    r.stime = QStringLiteral("08:30");
    r.jisiDate = QStringLiteral("2026-03-09");
    r.employeeSu = QStringLiteral("2");
    r.employeeNo = QStringLiteral("E1001");
    r.lastTime = QStringLiteral("083015");
    return r;
}

// Several registration fields are placed more than once: number 20260309005 becomes prod_no and
// also seq as '20260309005'+'001', and productCode fills both cproduct_code and product_code.
// userId is never set here, so user_id comes out as ''.
WorkOrderSql::Registration sampleRegistration()
{
    WorkOrderSql::Registration r;
    r.number = QStringLiteral("20260309005");
    r.processCode = QStringLiteral("1000");
    r.today = QStringLiteral("2026-03-09");
    // The blanks around the code are kept in the input; the expected text holds 'P-01', so
    // insertWorkOrder must trim the equipment code.
    r.equipmentCode = QStringLiteral(" P-01  ");
    r.productCode = QStringLiteral("SF-2001");
    r.pumbun = QStringLiteral("86631-GA110");
    r.lastTime = QStringLiteral("091500");
    return r;
}

} // namespace

void TestWorkOrderSql::statements_data()
{
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expected");

    // The date shows up only in the WHERE clause, quoted. Rows with an empty or NULL end_date are
    // listed whatever the date is.
    QTest::newRow("overview") << WorkOrderSql::overviewList(QStringLiteral("2026-03-09")) << lines({
        "select",
        "    B_JAK.Order_No as [수주번호],",
        "    B_JAK.No as [No],",
        "    B_JAK.JISI_DATE as [지시일자],",
        "    B_JAK.seq as [작업번호],",
        "    B_JAK.PRODUCT_CODE as [품번코드],",
        "    B_PM.type as [구분],",
        "    B_PM.PUMBUN as [품번],",
        "    B_PM.PRODUCT_NAME as [품명],",
        "    B_PM.standard as [규격],",
        "    B_PM.unit_code as [단위],",
        "    B_JM.Jakup_Sun as [작업순서],",
        "    B_PR.process_name As [공정명],",
        "    case when B_JAK.END_YN = '3' then '완료' ",
        "        when B_JAK.END_YN = '2' then '진행중'",
        "        when B_JAK.END_YN = '1' then '미완료' end  as [완료여부]",
        "from B_JAKUPJISI_MASTER B_JAK",
        "LEFT JOIN(",
        "    SELECT",
        "        B_JM.seq as seq,",
        "        B_JM.Jakup_Sun as jakup_SUn,",
        "        B_JM.process_code as process_code",
        "    FROM B_JAKUPJISI_MASTER_SUB B_JM",
        "    JOIN(",
        "        SELECT",
        "            Seq as seq,",
        "            MIN(Jakup_Sun) As Jakup_Sun",
        "        From B_JAKUPJISI_MASTER_SUB",
        "        Where end_yn <> 3",
        "        GROUP BY seq",
        "    )JAKUP on JAKUP.seq = B_JM.seq",
        "        AND JAKUP.Jakup_Sun = B_JM.Jakup_Sun",
        ")B_JM on B_JM.seq = B_JAK.seq",
        "JOIN B_PRODUCT_MASTER B_PM On B_JAK.product_code = B_PM.product_code",
        "left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = B_JAK.EMPLOYEE_NO",
        "left Join B_PROCESS B_PR On B_JM.process_code = B_PR.process_code",
        "WHERE B_JAK.end_date = '2026-03-09' OR ISNULL(B_JAK.end_date,'') = ''",
        " ORDER BY [작업번호],[작업순서]",
    });

    // The order key is added on its own AND line just before ORDER BY. The "step list, quotes" row
    // relies on that position.
    QTest::newRow("step list") << WorkOrderSql::stepList(QStringLiteral("2026-03-09"), QStringLiteral("20260309003001"))
                               << lines({
        "select",
        "    B_JAK.JISI_DATE as [지시일자],",
        "    B_JAK.Seq_Sub as [작업지시번호],",
        "    B_JAK.Jakup_Sun as [작업순서],",
        "    B_PR.process_code As [공정코드],",
        "    B_PR.process_name As [공정명],",
        "    B_JAK.PRODUCT_CODE as [제품코드],",
        "    B_PM.type as [구분],",
        "    B_PM.PUMBUN as [품번],",
        "    B_PM.PRODUCT_NAME as [품명],",
        "    B_PM.standard as [규격],",
        "    B_PM.unit_code as [단위],",
        "    B_JAK.ORDER_QTY as [지시수량],",
        "    B_JAK.QTY  as [양품수량],",
        "    B_JAK.EMPLOYEE_Su as [작업인원],",
        "    B_JAK.EMPLOYEE_No AS [작업자코드], ",
        "    ISNULL(B_EM.employee_name,'') as [작업자],",
        "    B_JAK.Order_No as [수주번호],",
        "    B_JAK.No as [No],",
        "    B_JAK.Seq as [전체작업지시번호],",
        "    B_JM.Last_No as [Last_No],",
        "    ISNULL(B_JAK.Wan_Yn, '') As [완제품유무],",
        "        case when B_JAK.END_YN = '3' then '완료' ",
        "             when B_JAK.END_YN = '2' then '진행중'",
        "             when B_JAK.END_YN = '1' then '미완료' end  as [완료여부]",
        "from B_JAKUPJISI_MASTER_SUB B_JAK",
        "JOIN B_JAKUPJISI_MASTER B_JM On B_JAK.Seq = B_JM.Seq",
        "JOIN B_PRODUCT_MASTER B_PM On B_JAK.product_code = B_PM.product_code",
        "left Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = B_JAK.EMPLOYEE_NO",
        "left Join B_PROCESS B_PR On B_JAK.process_code = B_PR.process_code",
        "WHERE B_JAK.end_date = '2026-03-09' OR ISNULL(B_JAK.end_date,'') = ''",
        "AND B_JAK.seq = '20260309003001'",
        " ORDER BY [전체작업지시번호],[작업순서]",
    });

    // The step number is compared as a quoted string ('2'), not as a number.
    QTest::newRow("earlier step") << WorkOrderSql::earlierOpenStep(QStringLiteral("20260309003001"), QStringLiteral("2"))
                                  << lines({
        "Select Jakup_Sun",
        "From B_JAKUPJISI_MASTER_SUB",
        "Where seq = '20260309003001'",
        "AND Jakup_Sun < '2'",
        "AND end_yn <> '3'",
    });

    // The next result number keeps the eight-character prefix and adds one to the last three
    // digits. For example, a maximum OP_SEQ of 20260309006 gives "006" + 1 = 7, padded '0007',
    // then its right three '007', so the result is 20260309007. When no row matches, MAX is NULL
    // and the result is '20260309'+'001'.
    const QStringList resultNumber{
        "SELECT ",
        "    CASE WHEN MAX(OP_SEQ) IS NULL THEN '20260309'+'001' ELSE  LEFT(max(OP_SEQ),8) + "
        "RIGHT('000' + CAST(RIGHT(MAX(OP_SEQ),3) + 1 AS VARCHAR(12)),3) END",
        "From",
        "    P_SANGSAN_MASTER",
        "WHERE",
        "    OP_SEQ like '20260309%'",
    };
    QTest::newRow("result number") << WorkOrderSql::nextResultNumber(QStringLiteral("20260309")) << lines(resultNumber);
    // The same statement with the table line changed. Index 3 is the line that holds the table
    // name.
    QStringList locked = resultNumber;
    // The hint is added right after the table name exactly as passed, leading space included.
    // Without the second argument nothing is added.
    locked[3] = QStringLiteral("    P_SANGSAN_MASTER WITH (UPDLOCK, HOLDLOCK)");
    QTest::newRow("result number, server lock")
        << WorkOrderSql::nextResultNumber(QStringLiteral("20260309"), QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)"))
        << lines(locked);

    // The machine of the step follows the process code (it is recorded with the result).
    QTest::newRow("insert result") << WorkOrderSql::insertProductionResult(sampleStart()) << lines({
        "Insert Into  P_SANGSAN_MASTER",
        "(",
        "    Prod_no,",
        "    Seq,",
        "    Op_Seq,",
        "    Op_Seq_sub,",
        "    Process_Code,",
        "    Equipment_Code,",
        "    Product_Code,",
        "    JisiQty,",
        "    Qty,",
        "    Bad_Qty,",
        "    Sdate,",
        "    Edate,",
        "    Stime,",
        "    Etime,",
        "    Min,",
        "    JISI_DATE,",
        "    jakup_Date,",
        "    employee_Su,",
        "    employee_No,",
        "    Last_date,",
        "    Last_time,",
        "    User_id )",
        " Values ",
        "    ('20260309003001',",
        "    '20260309003001001',",
        "    '20260309006',",
        "    '20260309006001',",
        "    '1000',",
        "    'P-02',",
        "    'FG-1003',",
        "    '100',",
        "    '0',",
        "    '0',",
        "    '2026-03-10',",
        "    '',",
        "    '08:30',",
        "    '',",
        "    '0',",
        "    '2026-03-09',",
        "    '2026-03-09',",
        "    '2',",
        "    'E1001',",
        "    '2026-03-10',",
        "    '083015',",
        "    '')",
    });

    // end_yn '2' is the middle one of the three states that the list statements label in their
    // CASE.
    QTest::newRow("step running") << WorkOrderSql::markStepRunning(QStringLiteral("20260309003001001")) << lines({
        "UPDATE B_JAKUPJISI_MASTER_SUB ",
        "SET",
        "    end_yn = '2'",
        "Where seq_SUB = '20260309003001001'",
    });

    // The key given here is compared against the seq column of p_sangsan_master.
    QTest::newRow("running result key") << WorkOrderSql::runningResultKey(QStringLiteral("20260309002001001")) << lines({
        "select op_seq_Sub from p_sangsan_master",
        "where seq = '20260309002001001'",
    });

    // The first argument is matched to PROD_NO and the second to SEQ, so swapping them at a call
    // site would not cause a compile error.
    QTest::newRow("cancel") << WorkOrderSql::cancelStep(QStringLiteral("20260309003001002"), QStringLiteral("20260309003001"))
                            << lines({
        " DELETE  FROM B_JAKUPJISI_MASTER_SUB",
        "  WHERE PROD_NO = '20260309003001002'",
        "    AND     SEQ = '20260309003001'",
    });

    // Products are found through B_EQUIPMENT_TIME, so only products with a row for this process
    // and machine pair are listed.
    QTest::newRow("products") << WorkOrderSql::products(QStringLiteral("1000"), QStringLiteral("P-01")) << lines({
        "SELECT",
        "    B_CAR.car_code as car_code,",
        "    B_CAR.car_name as car_name,",
        "    B_PM.product_code as product_code,",
        "    B_PM.pumbun as pumbun,",
        "    B_PM.product_name as product_name",
        "    FROM B_EQUIPMENT_TIME B_ET",
        "    JOIN B_PRODUCT_MASTER B_PM on B_PM.product_code = B_ET.product_code",
        "    JOIN B_CAR B_CAR on B_PM.car_code = B_CAR.car_code",
        "    WHERE B_ET.process_code = '1000'",
        "    AND B_ET.equipment_code = 'P-01'",
    });

    // This uses the same three-digit counter as the result number, applied to prod_no of
    // B_JAKUPJISI_MASTER. The whole computed expression is tested for NULL, and when it is NULL
    // the prefix plus 001 is used.
    QTest::newRow("work-order number") << WorkOrderSql::nextWorkOrderNumber(QStringLiteral("20260309")) << lines({
        " select  CASE wHEN left(MAX(prod_no),8) + Right('000' + Cast(right(Max(prod_no),3) + 1 as varchar(10)),3)",
        "   IS NULL THEN '20260309001' ELSE left(MAX(prod_no),8) + Right('000' + Cast(right(Max(prod_no),3) + 1 as "
        "varchar(10)),3) END",
        " From B_JAKUPJISI_MASTER",
        " Where PROD_NO like '20260309%'",
    });

    // Apart from the fields of the registration, each value is a fixed literal; for example,
    // order_qty, end_yn and employee_Su are all '1' and Plan_Qty is '0'.
    const QStringList registration{
        "Insert into B_JAKUPJISI_MASTER",
        " ( ",
        "   prod_no,",
        "   seq,",
        "   process_code,",
        "   jisi_date,",
        "   equipment_code,",
        "   cproduct_code,",
        "   product_code,",
        "   pumbun,",
        "   palette_code,",
        "   Plan_Qty,",
        "   order_qty,",
        "   end_yn,",
        "   employee_Su,",
        "   employee,",
        "   employee_No,",
        "   Bom_Code,",
        "   Juya_Gubun,",
        "   jisi_time,",
        "   sunbun,",
        "   last_date,",
        "   last_time,",
        "   user_id)",
        "Values",
        "(",
        "    '20260309005',",
        "    '20260309005'+'001',",
        "    '1000',",
        "    '2026-03-09',",
        "    'P-01',",
        "    'SF-2001',",
        "    'SF-2001',",
        "    '86631-GA110',",
        "    '',",
        "    '0',",
        "    '1',",
        "    '1',",
        "    '1',",
        "    '',",
        "    '',",
        "    '',",
        "    '1',",
        "    '',",
        "    '1',",
        "    '2026-03-09',",
        "    '091500',",
        "    ''",
        ")",
    };
    QTest::newRow("register") << WorkOrderSql::insertWorkOrder(sampleRegistration()) << lines(registration);

    // Quotes inside values are doubled and never end the literal.
    QStringList quoted = registration;
    // Index 33 is the pumbun value line and index 47 is the user_id value line of the registration
    // text.
    quoted[33] = QStringLiteral("    '86631-GA''110',");
    quoted[47] = QStringLiteral("    'O''Neil'");
    // Only the two quoted fields differ from the plain registration, so every other line must come
    // out unchanged.
    WorkOrderSql::Registration withQuotes = sampleRegistration();
    withQuotes.pumbun = QStringLiteral("86631-GA'110");
    withQuotes.userId = QStringLiteral("O'Neil");
    QTest::newRow("register, quotes") << WorkOrderSql::insertWorkOrder(withQuotes) << lines(quoted);
    // The entire input stays inside a single literal, with each quote doubled. The statement keeps
    // its two conditions and gains no new ones.
    QTest::newRow("cancel, quotes") << WorkOrderSql::cancelStep(QStringLiteral("1' OR '1'='1"), QStringLiteral("x"))
                                    << lines({
        " DELETE  FROM B_JAKUPJISI_MASTER_SUB",
        "  WHERE PROD_NO = '1'' OR ''1''=''1'",
        "    AND     SEQ = 'x'",
    });
    // section(-2, -2) picks the second-to-last line, which is the seq filter, because ORDER BY is
    // the last line.
    QTest::newRow("step list, quotes") << WorkOrderSql::stepList(QStringLiteral("2026-03-09"), QStringLiteral("A'B"))
                                              .section(QLatin1Char('\n'), -2, -2)
                                       << QStringLiteral("AND B_JAK.seq = 'A''B'");
}

// Runs once for each row of statements_data, with that row's two columns.
void TestWorkOrderSql::statements()
{
    QFETCH(QString, built);
    QFETCH(QString, expected);
    QCOMPARE(built, expected);
}

// Creates a main function with a QCoreApplication only, because building strings needs no windows.
QTEST_GUILESS_MAIN(TestWorkOrderSql)
#include "tst_workordersql.moc"

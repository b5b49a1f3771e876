// The result lists' statements, line by line as the screens send them, and the print-count
// rule of the results list.
#include "base/reports/ProductionResultRow.h"
#include "base/reports/ReportSql.h"

#include <QTest>

class TestReportSql : public QObject {
    Q_OBJECT
private slots:
    void statements_data();
    void statements();
    void boxCount_data();
    void boxCount();
};

namespace {

// Joins the lines with line feeds and puts one more line feed in front, so the expected text
// starts with a line feed as the built statements do. An empty last element leaves a trailing line
// feed: {"a", ""} gives "\na\n".
QString lines(const QStringList& l)
{
    return QLatin1Char('\n') + l.join(QLatin1Char('\n'));
}

// The results statement for 2026-03-09 at 10.1.2.3, with its last line.
QStringList resultLines(const QString& filter)
{
    // The filter is the last element. An empty QString there still ends the text with a line feed
    // after the address line, which is how an unfiltered results statement must end. Leading
    // spaces differ from line to line (" where", "AND B_EQ"), and the comparison is exact, so each
    // one must stay as written.
    return {
        "SELECT  A.PROD_NO AS [작지번호],",
        "        isnull(A.Op_Seq_sub,'') AS [생산실적번호],",
        "        isnull(A.process_code ,'') AS [공정코드],",
        "        isnull(C.process_name ,'' )AS [공정명],",
        "        isnull(B_EQ.equipment_name ,'' )AS [설비명],",
        "      ",
        "        A.PRODUCT_CODE AS [제품코드],",
        "        isnull(B.PUMBUN, '') AS [품번],",
        "        isnull(B.EONO,'') AS [Rev.No],",
        "        isnull(B.PRODUCT_NAME,'') AS [제품명],",
        "        A.Jisiqty AS [지시수량],",
        "        A.QTY + A.BAD_QTY AS [작업수량],",
        "        A.QTY AS [양품수량],",
        "        A.BAD_QTY AS [불량수량],",
        "    '' as [소포장수량],",
        "    '' AS [소포장출력수량],",
        "    '' AS [바코드소포장],",
        "    '' as [포장단위수량],",
        "    '' AS [출력수량],",
        "    '' AS [바코드대포장],",
        "        isnull(A.EMPLOYEE_NO,'') AS [사번],",
        "        isnull(D.EMPLOYEE_NAME,'') AS [성명],",
        "        CAR.car_name AS [차종명],",
        "        A.Edate AS [종료날짜]",
        " FROM P_SANGSAN_MASTER A",
        " JOIN B_PRODUCT_MASTER B ON A.PRODUCT_CODE = B.PRODUCT_CODE",
        " JOIN B_CAR CAR ON B.car_code = CAR.car_code",
        " JOIN B_JAKUPJISI_MASTER B_JAK ON B_JAK.seq = a.prod_no",
        " JOIN B_PROCESS C ON A.process_code  = C.process_code",
        " left JOIN B_EMPLOYEE  D ON A.EMPLOYEE_NO = D.EMPLOYEE_NO",
        " JOIN B_CAR B_C  ON B_C.CAR_CODE = B.CAR_CODE",
        " JOIN B_EQUIPMENT B_EQ ON B_EQ.equipment_code = B_JAK.equipment_code",
        " where 1=1",
        " AND A.JISI_DATE = '2026-03-09'",
        "AND B_EQ.ipaddress = '10.1.2.3'",
        filter,
    };
}

// The defects statement has the day but no terminal address condition. Its process filter, when
// given, compares B_PRO.process_code.
QStringList defectLines(const QString& filter)
{
    return {
        "SELECT",
        "    ISNULL(P_SM.prod_no,'') As [작업지시번호],",
        "    ISNULL(P_SM.op_seq_sub,'') As [생산실적순번],",
        "    P_BAD.process_code As [공정코드],",
        "    B_PRO.process_name As [공정명],",
        "    B_PM.pumbun As [품번],",
        "    B_PM.eono As [Rev.No],",
        "    B_PM.product_name As [품명],",
        "    P_BAD.ProcessBad_code As [부적합코드],",
        "    B_BAD.processbad_name As [부적합명],",
        "    P_BAD.Bad_Qty As [불량수량],",
        "    P_BAD.Last_Time As [종료시간],",
        "    P_BAD.Employee_no As [사번],",
        "    P_BAD.User_Id As [성명],",
        "    P_BAD.bigo As [비고]",
        "from P_BADQTY P_BAD",
        "JOIN B_PROCESSBAD B_BAD On B_BAD.processbad_code = P_BAD.ProcessBad_code",
        "JOIN B_PROCESS B_PRO On B_PRO.process_code = P_BAD.process_code",
        "JOIN P_SangSan_Master P_SM ON P_SM.Op_Seq_SUB = P_BAD.Op_Seq_SUB",
        "LEFT JOIN B_EQUIPMENT B_EQ On B_EQ.equipment_code = P_SM.Equipment_Code",
        "JOIN B_PRODUCT_MASTER B_PM On B_PM.product_code = P_SM.Product_Code",
        "Join B_PRODUCT_TYPE B_PT On B_PT.product_type_code = B_PM.product_type_code",
        "JOIN B_CAR B_C On B_C.car_code = B_PM.car_code",
        "join B_JAKUPJISI_MASTER b_jak on b_jak.seq = P_SM.Prod_no",
        "Where 1 = 1",
        "AND P_SM.Jakup_Date = '2026-03-09'",
        filter,
    };
}

// The downtime statement puts the day straight into its WHERE line, with no "1=1" line before it.
// The process filter compares P_SM.process_code. The trailing space on the P_SangSan_Master join
// line is part of the expected text.
QStringList downtimeLines(const QString& filter)
{
    return {
        "SELECT",
        "    P_BI.idx,",
        "    P_BI.OP_SEQ_SUB,",
        "    B_PR.process_name AS [공정명],",
        "    B_E.EquipMent_Code AS [설비코드],",
        "    B_E.EquipMent_name AS [설비명],",
        "    P_BI.Stime as [시작시간],",
        "    P_BI.Etime as [종료시간],",
        "    B_PR.process_code as [공정코드],",
        "    P_BI.Bigadong_Code as [비가동코드],",
        "    B_BI.bigadong_name as [비가동명],",
        "    P_BI.Min as [경과시간(분)]",
        "FROM P_BIGADONG P_BI",
        "LEFT join B_BIGADONG B_BI on B_BI.bigadong_code = P_BI.Bigadong_Code",
        "left join P_SangSan_Master p_sm on p_sm.OP_SEQ_SUB = P_BI.OP_SEQ_SUB ",
        "JOIN B_EQUIPMENT B_E on B_E.equipment_code = P_BI.equipment_code",
        "JOIN B_PROCESS B_PR ON B_PR.process_code = p_sm.process_code",
        "join B_JAKUPJISI_MASTER b_jak on b_jak.seq = P_SM.Prod_no",
        "WHERE P_BI.Biga_Date = '2026-03-09'",
        filter,
    };
}

} // namespace

// "built" holds the real ReportSql output and "expected" the hand-written text. Any change in
// spacing, letter case or line order of a statement makes its row fail.
void TestReportSql::statements_data()
{
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expected");
    const QString day = QStringLiteral("2026-03-09");
    const QString address = QStringLiteral("10.1.2.3");

    // Every process: the statement ends with a line feed and an empty line.
    QTest::newRow("results") << ReportSql::productionResults(day, address) << lines(resultLines(QString()));
    // Passing a process code adds exactly one filter line, with the code quoted, in place of the
    // empty last line.
    QTest::newRow("results of one process") << ReportSql::productionResults(day, address, QStringLiteral("1000"))
                                            << lines(resultLines(QStringLiteral("AND A.process_code = '1000'")));
    // The process-list statements take no filter and end on their ORDER BY line, so no empty line
    // follows it.
    QTest::newRow("terminal's processes") << ReportSql::terminalProcesses(day, address) << lines({
        "select distinct B_JAK.process_code as PROCESS_CODE, B_PR.process_name as PROCESS_NAME",
        "from B_JAKUPJISI_MASTER B_JAK",
        "JOiN B_PROCESS B_PR ON B_PR.process_code = B_JAK.process_code ",
        "left join b_equipment b_eq on b_eq.equipment_code = b_jak.equipment_code",
        "Where b_eq.ipaddress = '10.1.2.3'",
        "and ((B_JAK.jisi_date <> '2026-03-09' AND B_JAK.end_yn = '2') OR B_JAK.jisi_date = '2026-03-09')",
        "Order by B_PR.process_name",
    });
    // Without an address, the terminal condition becomes WHERE 1=1, so the date condition still
    // follows an AND as in the terminal version.
    QTest::newRow("plant's processes") << ReportSql::plantProcesses(day) << lines({
        "select distinct B_JAK.process_code as PROCESS_CODE, B_PR.process_name as PROCESS_NAME",
        "from B_JAKUPJISI_MASTER B_JAK",
        "JOiN B_PROCESS B_PR ON B_PR.process_code = B_JAK.process_code ",
        "left join b_equipment b_eq on b_eq.equipment_code = b_jak.equipment_code",
        "WHERE 1=1",
        "and ((B_JAK.jisi_date <> '2026-03-09' AND B_JAK.end_yn = '2') OR B_JAK.jisi_date = '2026-03-09')",
        "Order by B_PR.process_name",
    });
    // With no process code the defects statement ends in an empty filter line, like the results
    // statement.
    QTest::newRow("defects") << ReportSql::defects(day) << lines(defectLines(QString()));
    QTest::newRow("defects of one process") << ReportSql::defects(day, QStringLiteral("2000"))
                                            << lines(defectLines(QStringLiteral("AND B_PRO.process_code = '2000'")));
    QTest::newRow("downtime") << ReportSql::downtime(day) << lines(downtimeLines(QString()));
    QTest::newRow("downtime of one process") << ReportSql::downtime(day, QStringLiteral("2000"))
                                             << lines(downtimeLines(QStringLiteral("AND P_SM.process_code = '2000'")));

    // Quotes inside values are doubled and never end the literal.
    QTest::newRow("results, quotes")
        << ReportSql::productionResults(QStringLiteral("x'"), QStringLiteral("1' OR '1'='1"), QStringLiteral("1'0"))
               .section(QLatin1Char('\n'), -3)
        << QStringLiteral(" AND A.JISI_DATE = 'x'''\nAND B_EQ.ipaddress = '1'' OR ''1''=''1'\nAND A.process_code = '1''0'");
    // Because the statement starts with a line feed, field 0 of section() is empty. Fields 5 and 6
    // are therefore the Where line and the date line, both with doubled quotes: "a'" becomes
    // 'a'''.
    QTest::newRow("processes, quotes") << ReportSql::terminalProcesses(QStringLiteral("d'"), QStringLiteral("a'"))
                                              .section(QLatin1Char('\n'), 5, 6)
                                       << QStringLiteral("Where b_eq.ipaddress = 'a'''\nand ((B_JAK.jisi_date <> 'd''' "
                                                         "AND B_JAK.end_yn = '2') OR B_JAK.jisi_date = 'd''')");
    // section(-1) is the last line, the process filter. A lone quote is doubled and wrapped in the
    // literal's own quotes, giving four quotes in all.
    QTest::newRow("defects, quotes") << ReportSql::defects(day, QStringLiteral("'")).section(QLatin1Char('\n'), -1)
                                     << QStringLiteral("AND B_PRO.process_code = ''''");
    // section(-2) takes the last two lines. The day and the process code are both a lone quote,
    // and each comes out as four quotes.
    QTest::newRow("downtime, quotes") << ReportSql::downtime(QStringLiteral("'"), QStringLiteral("'"))
                                             .section(QLatin1Char('\n'), -2)
                                      << QStringLiteral("WHERE P_BI.Biga_Date = ''''\nAND P_SM.process_code = ''''");
}

// Each row of statements_data runs this once; the two strings must match character for character.
void TestReportSql::statements()
{
    QFETCH(QString, built);
    QFETCH(QString, expected);
    QCOMPARE(built, expected);
}

// The count is the good quantity divided by the per-box quantity, rounded up. 25/10 = 2.5 gives 3,
// 20/10 gives exactly 2, and 1/10 gives 1 because any remainder needs another box.
void TestReportSql::boxCount_data()
{
    QTest::addColumn<QString>("good");
    QTest::addColumn<QString>("perBox");
    QTest::addColumn<qint64>("boxes");
    QTest::newRow("25 at 10 a box") << "25" << "10" << qint64(3);
    QTest::newRow("20 at 10 a box") << "20" << "10" << qint64(2);
    QTest::newRow("1 at 10 a box") << "1" << "10" << qint64(1);
    // Zero good pieces give zero boxes, not one.
    QTest::newRow("nothing good") << "0" << "10" << qint64(0);
    // An empty, zero, non-numeric or negative per-box quantity gives 0 boxes instead of a division
    // by it.
    QTest::newRow("box quantity empty") << "25" << "" << qint64(0);
    QTest::newRow("box quantity 0") << "25" << "0" << qint64(0);
    QTest::newRow("box quantity not a number") << "25" << "열" << qint64(0);
    QTest::newRow("box quantity below 0") << "25" << "-10" << qint64(0);
    // Exact decimals: 1.1 / 0.1 is 11 boxes, not 12 as binary floating point gives.
    QTest::newRow("exact decimal quotient") << "1.1" << "0.1" << qint64(11);
    // 2.5/1.2 is about 2.08, so the remainder makes a third box.
    QTest::newRow("decimal remainder") << "2.5" << "1.2" << qint64(3);
}

// Both quantities go in as text, so parsing them is part of what each row checks.
void TestReportSql::boxCount()
{
    QFETCH(QString, good);
    QFETCH(QString, perBox);
    QFETCH(qint64, boxes);
    QCOMPARE(ProductionResultRules::boxCount(good, perBox), boxes);
}

QTEST_GUILESS_MAIN(TestReportSql)
#include "tst_reportsql.moc"

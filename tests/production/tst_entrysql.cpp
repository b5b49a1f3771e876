// Statements of the defect, downtime and lot dialogs, line for line as the plant's database
// expects them; quotes in values; the row decision of the entry lists; reading a scanned
// lot barcode.
#include "base/LotBarcode.h"
#include "production/CodeEntryDialog.h"
#include "base/production/DefectSql.h"
#include "base/production/DowntimeSql.h"
#include "base/production/LotSql.h"
#include "base/production/MaterialLots.h"

#include <QTest>

namespace {

// Fixed clock for every row, so the expected texts can hold the date as 2024-03-11 and the time as
// 104530, which is hhmmss with no separators.
const QDateTime Now(QDate(2024, 3, 11), QTime(10, 45, 30));
// Production result key used as op_seq_sub throughout; the expected inserts show Op_seq as this
// value without its last three characters, 20240311005001 giving 20240311005.
const QString Result = QStringLiteral("20240311005001");

// Defect row with every field the defect statements read; the Korean remark checks that non-ASCII
// text reaches the statement unchanged, and the quantity 1200 is expected bare, not quoted.
DefectSql::Row defect()
{
    DefectSql::Row r;
    r.opSeqSub = Result;
    r.processCode = QStringLiteral("1000");
    r.productCode = QStringLiteral("SF-2003");
    r.equipmentCode = QStringLiteral("P-01");
    r.defectCode = QStringLiteral("B04");
    r.quantity = 1200;
    r.remark = QStringLiteral("금형 점검");
    r.userId = QStringLiteral("U1");
    r.now = Now;
    return r;
}

// Downtime row; the worker count 2 is expected quoted as '2' in both the insert and the update.
DowntimeSql::Row downtime()
{
    DowntimeSql::Row r;
    r.opSeqSub = Result;
    r.downtimeCode = QStringLiteral("D02");
    r.workers = 2;
    r.minutes = 15;
    r.equipmentCode = QStringLiteral("P-01");
    r.userId = QStringLiteral("U1");
    r.now = Now;
    return r;
}

} // namespace

// Pins the SQL texts of the entry dialogs, the per-row insert/update/delete choice, count parsing,
// lot barcode parsing and lot lookup in the material sheet.
class TestEntrySql : public QObject {
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void quotesAreDoubled();
    void rowDecision_data();
    void rowDecision();
    void counts_data();
    void counts();
    void barcodes_data();
    void barcodes();
    void lotsInUse();
    void lotsInUseAsTheDatabaseCompares_data();
    void lotsInUseAsTheDatabaseCompares();
};

// Each row pairs a built statement with its full expected text, compared as whole strings, so
// indentation, letter case, blank lines and trailing blanks all count; raw literals keep the
// leading spaces and newlines exactly.
void TestEntrySql::texts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    // The result key appears twice, once as a column and once in the join, so defect codes with no
    // recorded quantity still list with ISNULL turning their missing Bad_Qty into 0.
    QTest::newRow("defect list") << DefectSql::list(Result, QStringLiteral("1000"), QStringLiteral("SF-2003"))
                                 << QStringLiteral(R"(   Select
    PBAD.idx as [IDX],
    '20240311005001' as [생산실적순번],
    '1000' As [공정코드],
    'SF-2003' As [제품코드],
    BPRO.ProcessBad_code as [공정불량코드],
    BPRO.PROCESSBAD_NAME As [공정불량명],
    ISNULL(Bad_Qty,0) As[불량수량],
    isnull(PBAD.bigo,'') as [비고]
  From B_PROCESSBAD BPRO
  LEFT JOIN P_BADQTY PBAD ON BPRO.ProcessBad_code = PBAD.ProcessBad_code AND PBAD.op_seq_sub= '20240311005001'
LEFT JOIN
    B_PROCESSBAD1 B_PR1 ON BPRO.processbad_code = B_PR1.processbad_code
where B_PR1.process_code = '1000'
ORDER BY BPRO.processbad_name)");

    // Prod_No and Seq are always empty literals, and userId fills both Employee_no and User_Id.
    QTest::newRow("defect insert") << DefectSql::insert(defect()) << QStringLiteral(R"(INSERT INTO P_BADQTY
(
    Prod_No,
    Seq,
    Op_seq,
    Op_seq_sub,
    ProcessBad_code,
    Bad_Qty,
    Process_Code,
    EquipMent_Code,
    Bigo,
    Product_code,
    Employee_no,
    Last_Date,
    Last_Time,
    User_Id
)
Values
(
    '',
    '',
    '20240311005',
    '20240311005001',
    'B04',
     1200,
    '1000',
    'P-01',
    '금형 점검',
    'SF-2003',
    'U1',
    '2024-03-11',
    '104530',
    'U1'))");

    // Update is keyed by result and defect code together, so one result has at most one row per
    // defect code that this statement touches.
    QTest::newRow("defect update") << DefectSql::update(defect()) << QStringLiteral(R"(    UPDATE  P_BADQTY
    SET
        BAD_QTY = 1200,
        BIGO = '금형 점검',
        Employee_no = 'U1',
        User_id = 'U1',
        last_date = '2024-03-11',
        last_time = '104530'
    WHERE op_seq_sub = '20240311005001'
    and processbad_code = 'B04')");

    // Delete needs only the result and the defect code, not a whole row.
    QTest::newRow("defect delete") << DefectSql::remove(Result, QStringLiteral("B04")) << QStringLiteral(R"(    DELETE  P_BADQTY
    WHERE op_seq_sub = '20240311005001'
    and processbad_code = 'B04')");

    // Writes the given total, here 7, into the result's row of the production master, separately
    // from the per-code rows.
    QTest::newRow("defect total") << DefectSql::total(7, Result) << QStringLiteral(R"(UPDATE P_SM
SET
    Bad_Qty = 7
FROM P_SANGSAN_MASTER P_SM
WHERE
    P_SM.Op_seq_sub='20240311005001')");

    // Unlike the defect list, the downtime list takes no process code, so every downtime code is
    // listed for any process.
    QTest::newRow("downtime list") << DowntimeSql::list(Result, QStringLiteral("SF-2003"))
                                   << QStringLiteral(R"(select p_bi.idx As [idx],
   '20240311005001' as [생산실적순번],
    'SF-2003' As [제품코드],
    b_bi1.bigadong_code As [비가동코드],
    b_bi.bigadong_name As [비가동명],
    ISNULL(p_bi.min,0) As[비가동시간]
from B_BIGADONG b_bi1
left join B_BIGADONG b_bi on b_bi.bigadong_code = b_bi1.bigadong_code
left join P_BIGADONG p_bi on p_bi.Bigadong_Code = b_bi.bigadong_code AND p_bi.op_seq_sub= '20240311005001'
order by  b_bi1.bigadong_code)");

    // Minutes between quotes in the insert, bare in the update.
    QTest::newRow("downtime insert") << DowntimeSql::insert(downtime()) << QStringLiteral(R"(INSERT INTO P_BIGADONG
(
    Prod_No,
    Seq,
    Op_seq,
    Op_seq_sub,
    bigadong_code,
    employee_su,
    Min,
    EquipMent_Code,
    Bigo,
    Biga_date,
    Last_Date,
    Last_Time,
    User_Id
)
Values
(
    '',
    '',
    '20240311005',
    '20240311005001',
    'D02',
    '2',
    '15',
    'P-01',
    '',
    '2024-03-11',
    '2024-03-11',
    '104530',
    'U1'))");

    // Both biga_date and last_date take the date of now; min stays bare while employee_su is
    // quoted.
    QTest::newRow("downtime update") << DowntimeSql::update(downtime()) << QStringLiteral(
        "    UPDATE  P_BIGADONG\n"
        "    SET\n"
        "        min = 15,\n"
        "        BIGO = '',\n"
        "        employee_su = '2',\n"
        "        biga_date = '2024-03-11', \n"  // the comma is followed by one blank
        "        User_id = 'U1',\n"
        "        last_date = '2024-03-11',\n"
        "        last_time = '104530'\n"
        "    WHERE op_seq_sub = '20240311005001'\n"
        "    and bigadong_code = 'D02'");

    // Same shape as the defect delete, keyed on downtime code instead.
    QTest::newRow("downtime delete") << DowntimeSql::remove(Result, QStringLiteral("D02")) << QStringLiteral(R"(    DELETE  P_BIGADONG
    WHERE op_seq_sub = '20240311005001'
    and bigadong_code = 'D02')");

    // Stock per lot is receipts minus issues up to and including the given date; lot '0' is left
    // out and only lots with positive stock remain. The blank after the final lot_no is part of
    // the expected text.
    QTest::newRow("lot list") << LotSql::list(QStringLiteral("RM-3001"), QDate(2024, 3, 11)) << QStringLiteral(
        "SELECT\n"
        "     B_PM.product_code as [품번코드],\n"
        "     B_PM.pumbun as [품번],\n"
        "     A.lot_no      AS [LOT NO],\n"
        "     Isnull(a.ipgo_su,0) - Isnull(a.culgo_su,0) As [재고]\n"
        "FROM B_PRODUCT_MASTER B_PM\n"
        "left join   (Select S_PS.product_code As product_code,    --(입출고량\n"
        "           cast(Sum(IsNull(S_PS.ipgo_su, 0)) as Numeric(10,2))   As ipgo_su,\n"
        "            cast(Sum(IsNull(S_PS.culgo_su, 0)) as Numeric(10,2)) As culgo_su,\n"
        "            S_PS.lot_no                        As lot_no\n"
        "        From S_PRODUCT_STORE S_PS\n"
        "        WHERE reg_date <= '2024-03-11'\n"
        "        AND lot_no <> '0'\n"
        "        Group By S_PS.product_code, S_PS.lot_no) A on A.product_code = B_PM.product_code\n"
        "Where 1 = 1 And use_yn = 1\n"
        "AND B_PM.product_code = 'RM-3001'\n"
        "AND A.lot_no IS NOT NULL\n"
        "AND (Isnull(a.ipgo_su,0) - Isnull(a.culgo_su,0)) > 0\n"
        "Order By A.lot_no ");

    // Shared lookup text; %1 takes the store table, and compared with the list it adds the
    // M_MATERIAL_IPHA join and asks for one exact lot instead of any lot.
    const QString lookup = QStringLiteral(
        "SELECT\n"
        "     B_PM.product_code as [품번코드],\n"
        "     B_PM.pumbun as [품번],\n"
        "     A.lot_no      AS [LOT NO],\n"
        "     Isnull(a.ipgo_su,0) - Isnull(a.culgo_su,0) As [재고]\n"
        "FROM B_PRODUCT_MASTER B_PM\n"
        "left join   (Select S_PS.product_code As product_code,    --(입출고량\n"
        "           cast(Sum(IsNull(S_PS.ipgo_su, 0)) as Numeric(10,2))   As ipgo_su,\n"
        "            cast(Sum(IsNull(S_PS.culgo_su, 0)) as Numeric(10,2)) As culgo_su,\n"
        "            S_PS.lot_no                        As lot_no\n"
        "        From %1 S_PS\n"
        "        WHERE reg_date <= '2024-03-11'\n"
        "        AND lot_no <> '0'\n"
        "        Group By S_PS.product_code, S_PS.lot_no) A on A.product_code = B_PM.product_code\n"
        "left join M_MATERIAL_IPHA m_mi on m_mi.product_code = B_PM.product_code and m_mi.lot_no = a.lot_no        \n"
        "Where 1 = 1 And use_yn = 1\n"
        "AND B_PM.product_code = 'P-100'\n"
        "AND A.lot_no = '20130510/1000'\n"
        "AND (Isnull(a.ipgo_su,0) - Isnull(a.culgo_su,0)) > 0\n"
        "Order By A.lot_no ");
    // The two category names passed to storeFor map to the two store tables; everything else in
    // the text is the same.
    QTest::newRow("lot lookup, materials")
        << LotSql::lookup(LotSql::storeFor(QStringLiteral("반제품")), QStringLiteral("P-100"),
                          QStringLiteral("20130510/1000"), QDate(2024, 3, 11))
        << lookup.arg(QStringLiteral("S_PRODUCT_STORE"));
    QTest::newRow("lot lookup, finished goods")
        << LotSql::lookup(LotSql::storeFor(QStringLiteral("완제품")), QStringLiteral("P-100"),
                          QStringLiteral("20130510/1000"), QDate(2024, 3, 11))
        << lookup.arg(QStringLiteral("P_PRODUCT_STORE"));
}

// Runs once per row of texts_data.
void TestEntrySql::texts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// Each single quote in a value becomes two, e.g. O'Neil's 'burr' becomes 'O''Neil''s ''burr''', so
// the literal closes only at its own final quote.
void TestEntrySql::quotesAreDoubled()
{
    // Remarks, codes and scanned lots with quotes stay inside their literals.
    DefectSql::Row d = defect();
    d.remark = QStringLiteral("O'Neil's 'burr'");
    d.defectCode = QStringLiteral("B'4");
    d.userId = QStringLiteral("a'b");
    QVERIFY(DefectSql::insert(d).contains(QStringLiteral("'O''Neil''s ''burr'''")));
    QVERIFY(DefectSql::update(d).contains(QStringLiteral("BIGO = 'O''Neil''s ''burr'''")));
    QVERIFY(DefectSql::remove(Result, d.defectCode).contains(QStringLiteral("processbad_code = 'B''4'")));
    // All three list parameters are quoted; only the result column is checked here.
    QVERIFY(DefectSql::list(QStringLiteral("x'y"), QStringLiteral("1'0"), QStringLiteral("p'"))
                .contains(QStringLiteral("'x''y' as [생산실적순번]")));
    DowntimeSql::Row t = downtime();
    t.remark = QStringLiteral("it's");
    QVERIFY(DowntimeSql::insert(t).contains(QStringLiteral("'it''s',")));
    QVERIFY(DowntimeSql::update(t).contains(QStringLiteral("BIGO = 'it''s',")));
    // A lot carrying a quoted OR clause stays one literal ending at the newline, so the database
    // compares the whole input as a lot number.
    QVERIFY(LotSql::lookup(LotSql::Store::Materials, QStringLiteral("P-1"), QStringLiteral("L'1' OR '1'='1"),
                           QDate(2024, 3, 11))
                .contains(QStringLiteral("AND A.lot_no = 'L''1'' OR ''1''=''1'\n")));
}

// key is the stored row's key, empty when nothing is stored yet; text is what was typed; value is
// the parsed count.
void TestEntrySql::rowDecision_data()
{
    using A = CodeEntries::Action;
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::addColumn<A>("action");
    // Zero means delete whether or not a key exists, while an empty text with no key means nothing
    // to do, so the difference between typed 0 and nothing typed rests on text.
    QTest::newRow("new code with a count") << "" << "2" << "2" << A::Insert;
    QTest::newRow("new code left at 0") << "" << "0" << "0" << A::Delete;
    QTest::newRow("stored code set to 0") << "17" << "0" << "0" << A::Delete;
    // The display text may hold separators; the decision uses the parsed 1200.
    QTest::newRow("stored code changed") << "17" << "1,200" << "1200" << A::Update;
    QTest::newRow("new code without a count") << "" << "" << "0" << A::None;
}

// decide must map each combination of key, text and value to exactly the listed action.
void TestEntrySql::rowDecision()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(CodeEntries::Action, action);
    QCOMPARE(CodeEntries::decide(key, text, value), action);
}

// Only unsigned digits with thousands separators are accepted, up to 999999999; ten digits,
// decimals, signs, letters or anything appended are refused.
void TestEntrySql::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("count");  // -1: refused
    QTest::newRow("digits") << "15" << qint64(15);
    QTest::newRow("separators") << "1,200" << qint64(1200);
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("largest") << "999999999" << qint64(999999999);
    QTest::newRow("too large") << "1000000000" << qint64(-1);
    QTest::newRow("decimals") << "2.5" << qint64(-1);
    QTest::newRow("negative") << "-3" << qint64(-1);
    QTest::newRow("letters") << "12a" << qint64(-1);
    QTest::newRow("statement") << "1; DELETE P_BADQTY" << qint64(-1);
}

// count returns an optional; a refused text has no value and shows up as -1, which no accepted
// text can produce.
void TestEntrySql::counts()
{
    QFETCH(QString, text);
    QFETCH(qint64, count);
    const auto n = CodeEntries::count(text);
    QCOMPARE(n.value_or(-1), count);
}

// Format is lot, then $, then product code; stars around the code are dropped before splitting.
void TestEntrySql::barcodes_data()
{
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<QString>("lot");      // "!empty" / "!separator": refused
    QTest::addColumn<QString>("product");
    QTest::newRow("move ticket") << "*20130510/1000$P-100*" << "20130510/1000" << "P-100";
    // Splitting at the last $ lets a lot number itself contain $.
    QTest::newRow("split at the last $") << "L$1$P-9" << "L$1" << "P-9";
    // An empty lot before the $ is still accepted as a reading.
    QTest::newRow("empty lot part") << "*$P-100*" << "" << "P-100";
    // Tab, CR and NUL are stripped; the NUL is appended as a QChar because a C string literal
    // would end at it.
    QTest::newRow("scanner's tab, CR and NUL") << QStringLiteral("20130510/1000$P-100\t\r") + QChar(0) << "20130510/1000"
                                               << "P-100";
    // The group separator 0x1d is removed even inside the lot, joining LOT and 1.
    QTest::newRow("group separator") << QStringLiteral("LOT") + QChar(0x1d) + QStringLiteral("1$P-1") << "LOT1" << "P-1";
    QTest::newRow("Hangul kept") << "로트1$ㅔ-100" << "로트1" << "ㅔ-100";
    // Only stars and an empty scan both count as empty; a non-empty scan with no $ counts as
    // having no separator.
    QTest::newRow("only stars") << "***" << "!empty" << "";
    QTest::newRow("nothing") << "" << "!empty" << "";
    QTest::newRow("no $") << "*20130510/1000*" << "!separator" << "";
}

// A reading carries either a barcode or a problem; refused rows check both that no barcode came
// back and which problem was reported.
void TestEntrySql::barcodes()
{
    QFETCH(QString, scanned);
    QFETCH(QString, lot);
    QFETCH(QString, product);
    const auto reading = LotBarcode::parse(scanned);
    if (lot.startsWith(QLatin1Char('!'))) {
        QVERIFY(!reading.barcode);
        QCOMPARE(reading.problem, lot == QLatin1String("!empty") ? LotBarcode::Problem::Empty
                                                                 : LotBarcode::Problem::NoSeparator);
        return;
    }
    QVERIFY(reading.barcode);
    QCOMPARE(reading.barcode->lotNo, lot);
    QCOMPARE(reading.barcode->productCode, product);
}

// findLot returns the index of the row whose product and lot both match, else -1; the same lot
// under another component does not match.
void TestEntrySql::lotsInUse()
{
    QList<MaterialRow> rows(3);
    rows[0].productCode = QStringLiteral("SF-2002");
    rows[0].lotNo = QStringLiteral("L1");
    rows[1].productCode = QStringLiteral("SF-2002");
    rows[1].lotNo = QStringLiteral("0");
    rows[2].productCode = QStringLiteral("RM-3002");
    rows[2].lotNo = QStringLiteral("L2");
    QCOMPARE(MaterialLots::findLot(rows, QStringLiteral("SF-2002"), QStringLiteral("L1")), 0);
    QCOMPARE(MaterialLots::findLot(rows, QStringLiteral("RM-3002"), QStringLiteral("L1")), -1);  // another component
    QCOMPARE(MaterialLots::findLot(rows, QStringLiteral("RM-3002"), QStringLiteral("L2")), 2);
    // Lot "0" counts as no lot, the same value the lot list excludes.
    QVERIFY(!rows[1].hasLot());
}

// Matching ignores letter case and trailing blanks but not leading blanks.
void TestEntrySql::lotsInUseAsTheDatabaseCompares_data()
{
    // The sheet holds lot "coil-a7" of component "sf-lc"; the lot asked for.
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("lot");
    QTest::addColumn<int>("row");
    QTest::newRow("as stored") << "sf-lc" << "coil-a7" << 0;
    QTest::newRow("scanned in capitals") << "SF-LC" << "COIL-A7" << 0;
    QTest::newRow("trailing blanks") << "sf-lc  " << "coil-a7 " << 0;
    QTest::newRow("leading blank is another lot") << "sf-lc" << " coil-a7" << -1;
    QTest::newRow("another lot") << "SF-LC" << "COIL-A8" << -1;
}

// A one-row sheet holding the stored lot; each data row expects index 0 or -1.
void TestEntrySql::lotsInUseAsTheDatabaseCompares()
{
    QFETCH(QString, product);
    QFETCH(QString, lot);
    QFETCH(int, row);
    QList<MaterialRow> rows(1);
    rows[0].productCode = QStringLiteral("sf-lc");
    rows[0].lotNo = QStringLiteral("coil-a7");
    QCOMPARE(MaterialLots::findLot(rows, product, lot), row);
}

// No application object is created, so these tests call only static builders and parsers.
QTEST_APPLESS_MAIN(TestEntrySql)
#include "tst_entrysql.moc"

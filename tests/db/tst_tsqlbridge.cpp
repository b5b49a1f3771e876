/*
 * Tests the translator that turns SQL Server-style statements into text the embedded engine can
 * run. It checks the translator's text output directly, and it runs the same statements through
 * Connection on a temporary database file and compares the returned values, errors and rows.
 * initTestCase opens one Connection and creates the T_... fixture tables. Every later slot shares
 * that connection and first clears the tables it fills, so no slot depends on rows left by
 * another. Slots that read the current time pin Clock to kPinned, and cleanup resets it after each
 * test run.
 */
#include "core/Clock.h"
#include "db/Connection.h"
#include "db/TsqlBridge.h"
#include "db/Schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The T-SQL bridge is checked the way the terminal uses it: statements written for SQL
// Server run through Connection on a real embedded database file, and the rows that come
// back are compared. Fixture tables are named T_... so they never meet the plant schema.
class TestTsqlBridge : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void untouchedStatements_data();
    void untouchedStatements();
    void rewrittenText_data();
    void rewrittenText();

    void expressions_data();
    void expressions();
    void runtimeErrors_data();
    void runtimeErrors();
    void untranslatable_data();
    void untranslatable();

    void counterOverFillingTable();
    void numberingStatements_data();
    void numberingStatements();
    void jobEndUpdates();
    void deleteWithoutFrom();
    void topBecomesLimit();
    void dateTimeConversions_data();
    void dateTimeConversions();
    void castSumAsNumeric();
    void ledgerInsertWithRightJoin();
    void koreanAliases();
    void textAndNumberComparisons();
    void overviewWithLeftJoinSubquery();
    void collationIgnoresCaseAndTrailingBlanks();

    void splitStatements_data();
    void splitStatements();

private:
    // Pass-through to Connection::execute. The whole QueryResult comes back so callers can check
    // ok(), rowsAffected, columns and rows.
    QueryResult run(const QString& sql);
    // Returns the first cell of the first row, or an invalid QVariant when there is none; error,
    // when given, receives the description either way.
    QVariant scalar(const QString& sql, QString* error = nullptr);
    // Empties a fixture table through the same execute path, so the DELETE text is translated like
    // any other statement.
    bool clear(const QString& table);

    // Holds the database file. It is declared before m_db, so m_db is destroyed first and the
    // Connection goes away before the directory holding its file is removed.
    QTemporaryDir m_dir;
    Connection m_db;
};

namespace {
// Fixed instant for Clock::setFixed. Its 45 ms give the ".045" and ":045" fractions, and 09:08:07
// gives the "090807" expected from style 108 with the colons removed.
const QDateTime kPinned(QDate(2026, 12, 12), QTime(9, 8, 7, 45));
}

QueryResult TestTsqlBridge::run(const QString& sql)
{
    // No extra handling here: translation errors and engine errors both arrive in the returned
    // QueryResult.
    return m_db.execute(sql);
}

QVariant TestTsqlBridge::scalar(const QString& sql, QString* error)
{
    const QueryResult r = m_db.execute(sql);
    // Set before the ok() check, so callers see the failure text even when no value comes back.
    if (error)
        *error = r.error.description;
    // A failed statement, an empty result and a NULL cell can all come back as a null QVariant.
    // Callers that need to tell them apart check the error string first.
    if (!r.ok() || r.rows.isEmpty() || r.rows.first().isEmpty())
        return QVariant();
    return r.rows.first().first();
}

bool TestTsqlBridge::clear(const QString& table)
{
    // Has no WHERE clause, so every row goes. The table name is concatenated as given and must be
    // a fixture name.
    return m_db.execute(QStringLiteral("DELETE FROM ") + table).ok();
}

void TestTsqlBridge::initTestCase()
{
    // The database file lives in this directory, so nothing below can run without it.
    QVERIFY(m_dir.isValid());
    // Guards against an empty embedded schema script before the database is opened.
    QVERIFY(!Schema::embeddedScript().isEmpty());
    // Selects the embedded engine with a file inside the temporary directory, so every run starts
    // from an empty database.
    ConnectionSettings s;
    s.engine = ConnectionSettings::Engine::Embedded;
    s.embeddedFile = m_dir.filePath(QStringLiteral("bridge.sqlite"));
    DbError e;
    // Opening failure stops the whole test case, and the DbError text becomes the failure message.
    QVERIFY2(m_db.open(s, &e), qPrintable(e.description));

    // Every text column uses TSQL_CI, which the collation and comparison tests rely on. Quantity
    // columns are NUMERIC, so the engine's numeric affinity stores quoted numbers such as '150' as
    // numbers, as jobEndUpdates and textAndNumberComparisons expect. T_CODES.code is UNIQUE so the
    // collation's duplicate rule can be tried.
    const QStringList ddl = {
        QStringLiteral("CREATE TABLE T_SANGSAN_MASTER (idx INTEGER PRIMARY KEY AUTOINCREMENT, Prod_no TEXT COLLATE TSQL_CI,"
                       " Seq TEXT COLLATE TSQL_CI, OP_SEQ TEXT COLLATE TSQL_CI, Op_Seq_sub TEXT COLLATE TSQL_CI,"
                       " Qty NUMERIC, Bad_Qty NUMERIC, Sdate TEXT COLLATE TSQL_CI, Edate TEXT COLLATE TSQL_CI,"
                       " Stime TEXT COLLATE TSQL_CI, Etime TEXT COLLATE TSQL_CI, Min NUMERIC, EMPLOYEE_SU NUMERIC,"
                       " employee_no TEXT COLLATE TSQL_CI, Last_date TEXT COLLATE TSQL_CI,"
                       " Last_time TEXT COLLATE TSQL_CI, User_id TEXT COLLATE TSQL_CI, END_YN TEXT COLLATE TSQL_CI)"),
        QStringLiteral("CREATE TABLE T_JAKUPJISI_MASTER (prod_no TEXT COLLATE TSQL_CI, seq TEXT COLLATE TSQL_CI,"
                       " product_code TEXT COLLATE TSQL_CI, end_yn TEXT COLLATE TSQL_CI, end_date TEXT COLLATE TSQL_CI,"
                       " Qty NUMERIC)"),
        QStringLiteral("CREATE TABLE T_JAKUPJISI_MASTER_SUB (Seq TEXT COLLATE TSQL_CI, Seq_SUB TEXT COLLATE TSQL_CI,"
                       " Jakup_Sun NUMERIC, process_code TEXT COLLATE TSQL_CI, end_yn TEXT COLLATE TSQL_CI,"
                       " end_date TEXT COLLATE TSQL_CI, Qty NUMERIC, Bad_Qty NUMERIC)"),
        QStringLiteral("CREATE TABLE T_CHOJUNG_RESULT (process_num TEXT COLLATE TSQL_CI,"
                       " process_test_date TEXT COLLATE TSQL_CI)"),
        QStringLiteral("CREATE TABLE T_BADQTY (op_seq_sub TEXT COLLATE TSQL_CI, processbad_code TEXT COLLATE TSQL_CI,"
                       " Bad_Qty NUMERIC, bigo TEXT COLLATE TSQL_CI)"),
        QStringLiteral("CREATE TABLE T_DATAREPORT1 (idx TEXT COLLATE TSQL_CI, Process_name TEXT COLLATE TSQL_CI)"),
        QStringLiteral("CREATE TABLE T_PRODUCT_MASTER (product_code TEXT COLLATE TSQL_CI PRIMARY KEY,"
                       " pumbun TEXT COLLATE TSQL_CI, use_yn TEXT COLLATE TSQL_CI)"),
        QStringLiteral("CREATE TABLE T_PRODUCT_STORE (idx INTEGER PRIMARY KEY AUTOINCREMENT, IPGO_NO TEXT COLLATE TSQL_CI,"
                       " IPGO_NO_SUB TEXT COLLATE TSQL_CI, PRODUCT_CODE TEXT COLLATE TSQL_CI, IPGO_SU NUMERIC,"
                       " CULGO_SU NUMERIC, CULGO_TYPE TEXT COLLATE TSQL_CI, lot_no TEXT COLLATE TSQL_CI, JEGO_SU NUMERIC,"
                       " REG_DATE TEXT COLLATE TSQL_CI, last_date TEXT COLLATE TSQL_CI, last_time TEXT COLLATE TSQL_CI,"
                       " user_id TEXT COLLATE TSQL_CI)"),
        QStringLiteral("CREATE TABLE T_CODES (code TEXT COLLATE TSQL_CI UNIQUE, name TEXT COLLATE TSQL_CI)"),
    };
    // The DDL goes through run, and so through the translator. An unexpected rewrite of CREATE
    // TABLE would fail here, and the message names the statement.
    for (const QString& statement : ddl) {
        const QueryResult r = run(statement);
        QVERIFY2(r.ok(), qPrintable(r.error.description + QStringLiteral(" / ") + statement));
    }
}

void TestTsqlBridge::cleanup()
{
    // Runs after each test run, so a clock pinned by one test never reaches the next.
    Clock::reset();
}

// ---- text level ------------------------------------------------------------------------

void TestTsqlBridge::untouchedStatements_data()
{
    // Each row here must come back from translate character for character. This covers bracketed
    // names holding blanks, dots, parentheses and a ]] escape, comments containing quotes, native
    // functions, and commands that only SQLite knows.
    QTest::addColumn<QString>("sql");
    QTest::newRow("brackets with blanks, dots, parentheses, Hangul, ]] escape")
        << QStringLiteral("SELECT P_BI.Min as [경과시간(분)], B_PM.EONO as [Rev.No], x AS [LOT 수량], y AS [a]]b] FROM T");
    // "As[" with no blank must still count as an alias. ISNULL2 and Isnull2 are column names, so
    // the ISNULL rewrite must match whole words only.
    QTest::newRow("Hangul alias, As[...] without a blank")
        << QStringLiteral("SELECT Process_Name AS 공정명, ISNULL2 As[불량수량] FROM S_DATAREPORT1");
    QTest::newRow("RIGHT jOIN, LEFT OUTER JOIN")
        << QStringLiteral("SELECT a FROM T A\nRIGHT jOIN U AA  ON A.x = AA.x left outer join V on 1=1");
    // The quote and parentheses inside each -- comment must not open a string or a group. Each
    // comment ends at its line feed, and AND y = '2' is live text again.
    QTest::newRow("line comment with quotes and parentheses")
        << QStringLiteral("select a,    --(입출고량 it's\n b from T WHERE 1=1 -- AND x = '(2026'\nAND y = '2'");
    QTest::newRow("block comment")
        << QStringLiteral("SELECT /* a + b 'x' */ a FROM T");
    QTest::newRow("native functions and clauses")
        << QStringLiteral("select distinct count(*), substring(a,1,2), replace(b,':',''), upper(c), lower(c),"
                          " ltrim(rtrim(c)), abs(d), coalesce(e, 0), max(f), min(f), avg(f), sum(f)"
                          " from T where c like '%x%' and e is not null group by a order by [x] desc");
    // Only + is rewritten. Minus and multiplication are left to the engine's own arithmetic.
    QTest::newRow("minus stays native") << QStringLiteral("SELECT Isnull2 - 1, a - b * c FROM T");
    QTest::newRow("DDL") << QStringLiteral("CREATE TABLE T_X (a TEXT COLLATE TSQL_CI, b INT DEFAULT (1 + 2))");
    QTest::newRow("SQLite's INSERT OR IGNORE") << QStringLiteral("INSERT OR IGNORE INTO T_X (a) VALUES (1)");
    QTest::newRow("PRAGMA") << QStringLiteral("PRAGMA journal_mode=WAL");
    QTest::newRow("BEGIN") << QStringLiteral("BEGIN IMMEDIATE");
    QTest::newRow("COMMIT") << QStringLiteral("COMMIT");
}

void TestTsqlBridge::untouchedStatements()
{
    QFETCH(QString, sql);
    const TsqlBridge::Translation t = TsqlBridge::translate(sql);
    QVERIFY2(t.ok, qPrintable(t.error));
    // Exact comparison, so even the spacing and the case of keywords must survive.
    QCOMPARE(t.sql, sql);
}

void TestTsqlBridge::rewrittenText_data()
{
    // Pairs of input and the exact text translateUncached must produce.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // Each + becomes a nested tsql_add. Its left operand runs from the start of the chain, native
    // minus included, and * stays inside an operand. Trace: a + (b*c) gives tsql_add(a, b * c); "-
    // d" joins that left side; "+ e" wraps the whole.
    QTest::newRow("chain is left-associative, - native, * tighter")
        << QStringLiteral("SELECT a + b * c - d + e FROM T")
        << QStringLiteral("SELECT tsql_add(tsql_add(a, b * c) - d, e) FROM T");
    // A comparison operator or AND ends the chain, so only a+1 and 'x'+c are wrapped and the right
    // sides of >= and = are left alone.
    QTest::newRow("comparison and alias end the chain")
        << QStringLiteral("SELECT x FROM T WHERE a+1 >= b AND 'x'+c = d")
        << QStringLiteral("SELECT x FROM T WHERE tsql_add(a, 1) >= b AND tsql_add('x', c) = d");
    // CASE … END is taken as one operand, and the unary minus stays with b.
    QTest::newRow("CASE is one operand, unary minus")
        << QStringLiteral("SELECT CASE WHEN a = 1 THEN 'x' END + -b AS y FROM T")
        << QStringLiteral("SELECT tsql_add(CASE WHEN a = 1 THEN 'x' END, -b) AS y FROM T");
    // ISNULL in any case becomes coalesce. LEFT and RIGHT become tsql_left and tsql_right only
    // when used as functions, including "right (c" with a blank. LEFT JOIN( and RIGHT OUTER JOIN
    // stay joins.
    QTest::newRow("ISNULL any case, LEFT/RIGHT functions beside joins")
        << QStringLiteral("SELECT IsNull(a,0), LEFT(b,2), right (c, 3) FROM T LEFT JOIN(SELECT 1 x)B ON 1=1 RIGHT OUTER JOIN U ON 1=1")
        << QStringLiteral("SELECT coalesce(a,0), tsql_left(b,2), tsql_right(c, 3) FROM T LEFT JOIN(SELECT 1 x)B ON 1=1 RIGHT OUTER JOIN U ON 1=1");
    // CONVERT's type becomes a quoted first argument and CAST's a quoted second one, getdate()
    // becomes tsql_getdate(), and the N prefix of a Unicode literal is dropped.
    QTest::newRow("CONVERT and CAST pass their type as text")
        << QStringLiteral("SELECT convert(char(10),getdate(),120), CONVERT(varchar, x), cast(y as Numeric(10,2)), N'가'")
        << QStringLiteral("SELECT tsql_convert('char(10)', tsql_getdate(), 120), tsql_convert('varchar', x), tsql_cast(y, 'Numeric(10,2)'), '가'");
    // TOP 1 is removed and leaves its blanks behind. LIMIT goes on a new line, because on the
    // comment's own line it would be commented out.
    QTest::newRow("TOP after a trailing comment")
        << QStringLiteral("SELECT Top 1 a FROM T Order by a desc -- last")
        << QStringLiteral("SELECT  a FROM T Order by a desc -- last\nLIMIT 1");
    // The limit belongs to the inner query, so LIMIT is placed before that query's closing
    // parenthesis. The TOP (n) form with parentheses is accepted.
    QTest::newRow("TOP inside parentheses")
        << QStringLiteral("SELECT x FROM (SELECT DISTINCT TOP (2) a x FROM T ORDER BY a) S")
        << QStringLiteral("SELECT x FROM (SELECT DISTINCT  a x FROM T ORDER BY a\nLIMIT 2) S");
    // The UPDATE target's alias is resolved through the FROM clause. The statement becomes UPDATE
    // table AS alias, the FROM clause is dropped, and the + in SET is still rewritten.
    QTest::newRow("UPDATE ... FROM with the target's alias")
        << QStringLiteral("UPDATE P_SM \nSET\n    Qty = Qty + 1\nFROM T P_SM\nWhere P_SM.a = '1'")
        << QStringLiteral("UPDATE T AS P_SM \nSET\n    Qty = tsql_add(Qty, 1)\nWhere P_SM.a = '1'");
    // INTO is inserted after INSERT, and the + inside VALUES is rewritten too.
    QTest::newRow("INSERT without INTO") << QStringLiteral("INSERT T_X (a) VALUES (1 + 2)")
                                         << QStringLiteral("INSERT INTO T_X (a) VALUES (tsql_add(1, 2))");
    // FROM is inserted after DELETE, and the original blanks and line break are kept.
    QTest::newRow("DELETE without FROM") << QStringLiteral("    DELETE  T_BADQTY\n    WHERE a = 1")
                                         << QStringLiteral("    DELETE FROM  T_BADQTY\n    WHERE a = 1");
}

void TestTsqlBridge::rewrittenText()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    // Uses translateUncached, while untouchedStatements uses translate, so both entry points are
    // covered.
    const TsqlBridge::Translation t = TsqlBridge::translateUncached(sql);
    QVERIFY2(t.ok, qPrintable(t.error));
    QCOMPARE(t.sql, expected);
}

// ---- values ----------------------------------------------------------------------------

void TestTsqlBridge::expressions_data()
{
    // Each expression runs as "SELECT expression". expected also fixes the result type: qlonglong
    // for integers, double for reals, QString for text.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");
    // + concatenates two texts. A number on either side makes it addition, with the text converted
    // to an integer. NULL on either side gives NULL.
    QTest::newRow("two texts concatenate") << QStringLiteral("'20261212'+'001'") << QVariant(QStringLiteral("20261212001"));
    QTest::newRow("three texts") << QStringLiteral("'a' + 'b' + 'c'") << QVariant(QStringLiteral("abc"));
    QTest::newRow("text + int adds") << QStringLiteral("'002' + 1") << QVariant(qlonglong(3));
    QTest::newRow("int + text adds") << QStringLiteral("1 + '002'") << QVariant(qlonglong(3));
    QTest::newRow("int + int") << QStringLiteral("1 + 2") << QVariant(qlonglong(3));
    QTest::newRow("real + int") << QStringLiteral("1.5 + 1") << QVariant(2.5);
    QTest::newRow("real + text") << QStringLiteral("1.5 + '2.25'") << QVariant(3.75);
    QTest::newRow("NULL + text") << QStringLiteral("NULL + 'a'") << QVariant();
    QTest::newRow("text + NULL") << QStringLiteral("'a' + NULL") << QVariant();
    // NULL + 5 is NULL, so ISNULL falls back to 5. This is the pattern the ledger insert uses for
    // its first receipt.
    QTest::newRow("ISNULL of NULL + number") << QStringLiteral("isnull(NULL + 5, 5)") << QVariant(qlonglong(5));
    QTest::newRow("* binds tighter") << QStringLiteral("1 + 2 * 3") << QVariant(qlonglong(7));
    // Native minus runs first: 1 - 1 = 0, then 0 + '5' converts the text and gives 5.
    QTest::newRow("minus then plus") << QStringLiteral("1 - 1 + '5'") << QVariant(qlonglong(5));
    // '1' + '2' concatenates to '12', then the native minus turns it into the number 11.
    QTest::newRow("plus then minus on text") << QStringLiteral("'1' + '2' - 1") << QVariant(qlonglong(11));
    QTest::newRow("unary minus") << QStringLiteral("-1 + '3'") << QVariant(qlonglong(2));
    QTest::newRow("CASE operand") << QStringLiteral("CASE WHEN 1=1 THEN 'a' END + 'b'") << QVariant(QStringLiteral("ab"));
    // Counter trace: RIGHT('20261212009',3) = '009'; '009' + 1 = 10; CAST gives '10'; '000' + '10'
    // = '00010'; RIGHT(…,3) = '010'.
    QTest::newRow("counter step") << QStringLiteral("RIGHT('000' + CAST(RIGHT('20261212009',3) + 1 AS VARCHAR(12)),3)")
                                  << QVariant(QStringLiteral("010"));
    // The lengths count characters, not bytes: LEFT(…,2) = '가나' and RIGHT(…,1) = '다', which
    // concatenate back to the whole word.
    QTest::newRow("LEFT/RIGHT count characters") << QStringLiteral("LEFT('가나다',2) + RIGHT('가나다', 1)")
                                                 << QVariant(QStringLiteral("가나다"));
    QTest::newRow("ISNULL upper case") << QStringLiteral("ISNULL(NULL,'x')") << QVariant(QStringLiteral("x"));
    // An existing table's name in lower case, with a dbo. prefix and brackets, gives 1. A name
    // with no table gives NULL.
    QTest::newRow("OBJECT_ID of a table") << QStringLiteral("OBJECT_ID('dbo.[p_sangsan_master]')") << QVariant(qlonglong(1));
    QTest::newRow("OBJECT_ID of no table") << QStringLiteral("OBJECT_ID('B_STD_CYCLE_X')") << QVariant();
    QTest::newRow("cast int to varchar") << QStringLiteral("CAST(2 AS VARCHAR(12))") << QVariant(QStringLiteral("2"));
    // A real with no fraction casts to text without ".0".
    QTest::newRow("cast integral real to varchar") << QStringLiteral("CAST(2.0 AS VARCHAR)") << QVariant(QStringLiteral("2"));
    QTest::newRow("cast real to varchar") << QStringLiteral("CAST(2.5 AS varchar(10))") << QVariant(QStringLiteral("2.5"));
    QTest::newRow("cast text to int") << QStringLiteral("CAST(' 12' AS INT)") << QVariant(qlonglong(12));
    // Casting a real to int truncates toward zero: 2.7 becomes 2.
    QTest::newRow("cast real to int truncates") << QStringLiteral("CAST(2.7 AS int)") << QVariant(qlonglong(2));
    // 2.675 is not exact as a double. Scaling the binary value by 100 and rounding would give
    // 2.67, so the expected 2.68 demands half-away rounding of the decimal value.
    QTest::newRow("cast numeric rounds half away") << QStringLiteral("CAST(2.675 AS NUMERIC(10,2))") << QVariant(2.68);
    // Text is parsed before the scale is applied: '3.14159' rounds to three places, 3.142.
    QTest::newRow("cast numeric of text") << QStringLiteral("CAST('3.14159' AS decimal(5,3))") << QVariant(3.142);
    QTest::newRow("varchar(n) cuts") << QStringLiteral("CAST('abcdef' AS VARCHAR(3))") << QVariant(QStringLiteral("abc"));
    // VARCHAR with no length keeps 30 characters, so the trailing XYZ is cut.
    QTest::newRow("varchar without length is 30")
        << QStringLiteral("CONVERT(varchar, '123456789012345678901234567890XYZ')")
        << QVariant(QStringLiteral("123456789012345678901234567890"));
    // CHAR(5) pads 'ab' with three blanks before the concatenation, giving "ab   |".
    QTest::newRow("char(n) pads") << QStringLiteral("CONVERT(char(5), 'ab') + '|'") << QVariant(QStringLiteral("ab   |"));
    // An integer too wide for the target text length becomes '*' instead of being cut to '123'.
    QTest::newRow("int too long for char is *") << QStringLiteral("CAST(12345 AS VARCHAR(3))") << QVariant(QStringLiteral("*"));
}

void TestTsqlBridge::expressions()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);
    QString error;
    // The error is asserted empty before the value is looked at, because a failed statement also
    // yields a null QVariant.
    const QVariant v = scalar(QStringLiteral("SELECT ") + expression, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(v.isNull(), expected.isNull());
    if (expected.isNull())
        return;
    // Types must match exactly, so an integer result coming back as a double fails here.
    QCOMPARE(v.typeId(), expected.typeId());
    if (expected.typeId() == QMetaType::Double)
        QVERIFY2(qFuzzyCompare(v.toDouble(), expected.toDouble()), qPrintable(v.toString()));
    else
        QCOMPARE(v, expected);
}

void TestTsqlBridge::runtimeErrors_data()
{
    // message must appear within the error description, so the description may carry more text
    // around it.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("int + non-numeric text") << QStringLiteral("SELECT 1 + 'x'")
        << QStringLiteral("Conversion failed when converting the varchar value 'x' to data type int.");
    // Text beside a number converts to int, not to a decimal, so '2.5' fails rather than giving
    // 3.5.
    QTest::newRow("int + decimal text") << QStringLiteral("SELECT '2.5' + 1")
        << QStringLiteral("Conversion failed when converting the varchar value '2.5' to data type int.");
    QTest::newRow("cast text to int") << QStringLiteral("SELECT CAST('12a' AS INT)")
        << QStringLiteral("Conversion failed when converting the varchar value '12a' to data type int.");
    // A negative length is refused at run time instead of yielding an empty string.
    QTest::newRow("negative LEFT") << QStringLiteral("SELECT LEFT('abc', -1)")
        << QStringLiteral("Invalid length parameter passed to the left function.");
    // 123456.7 needs six integer digits, while NUMERIC(5,2) leaves room for three.
    QTest::newRow("numeric overflow") << QStringLiteral("SELECT CAST(123456.7 AS NUMERIC(5,2))")
        << QStringLiteral("Arithmetic overflow");
}

void TestTsqlBridge::runtimeErrors()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    const QueryResult r = run(sql);
    // These statements translate but fail while running, and the failure must reach
    // QueryResult.error.
    QVERIFY(!r.ok());
    QVERIFY2(r.error.description.contains(message), qPrintable(r.error.description));
}

void TestTsqlBridge::untranslatable_data()
{
    // construct is a fragment that must appear in the refusal text, naming the part that cannot be
    // carried over.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("construct");
    // Functions with no rewrite are refused by name, including one used inside a comparison.
    QTest::newRow("LEN") << QStringLiteral("SELECT LEN(pumbun) FROM T_PRODUCT_MASTER") << QStringLiteral("LEN(");
    QTest::newRow("DATEADD") << QStringLiteral("SELECT DATEADD(day, 1, getdate())") << QStringLiteral("DATEADD(");
    QTest::newRow("SCOPE_IDENTITY") << QStringLiteral("SELECT SCOPE_IDENTITY()") << QStringLiteral("SCOPE_IDENTITY(");
    QTest::newRow("function in a comparison") << QStringLiteral("SELECT a FROM T WHERE charindex('x', a) > 0")
                                              << QStringLiteral("charindex(");
    QTest::newRow("@@IDENTITY") << QStringLiteral("SELECT @@IDENTITY") << QStringLiteral("@@IDENTITY");
    QTest::newRow("TOP PERCENT") << QStringLiteral("SELECT TOP 10 PERCENT a FROM T") << QStringLiteral("TOP 10 PERCENT");
    // Style 103 is refused, while styles 120, 114, 121 and 108 are used successfully in
    // dateTimeConversions.
    QTest::newRow("CONVERT style") << QStringLiteral("SELECT CONVERT(varchar, getdate(), 103)")
                                   << QStringLiteral("CONVERT style 103");
    QTest::newRow("CONVERT type") << QStringLiteral("SELECT CONVERT(datetime2, '2026-01-01')") << QStringLiteral("datetime2");
    // UPDATE … FROM is accepted only in the single-table form whose alias matches the target, as
    // in rewrittenText. A join, or another alias, is refused.
    QTest::newRow("UPDATE FROM with a join")
        << QStringLiteral("UPDATE A SET x = 1 FROM T A JOIN U B ON A.k = B.k WHERE B.y = 2") << QStringLiteral("UPDATE … FROM");
    QTest::newRow("UPDATE FROM another alias")
        << QStringLiteral("UPDATE A SET x = 1 FROM T B WHERE B.y = 2") << QStringLiteral("UPDATE … FROM");
    QTest::newRow("DELETE alias FROM") << QStringLiteral("DELETE A FROM T A WHERE A.x = 1") << QStringLiteral("DELETE … FROM");
    // One execute call takes one statement. Batches go through splitStatements instead.
    QTest::newRow("two statements") << QStringLiteral("SELECT 1; SELECT 2") << QStringLiteral(";");
    QTest::newRow("EXEC") << QStringLiteral("EXEC sp_who") << QStringLiteral("EXEC");
    // What the database would read differently from the terminal: refused, never run.
    QTest::newRow("unclosed comment") << QStringLiteral("UPDATE T SET x = 1 /* by hand\n WHERE y = 2")
                                      << QStringLiteral("닫히지 않은 주석");
    QTest::newRow("unclosed comment in DDL") << QStringLiteral("CREATE TABLE T2 (a int) /* x")
                                             << QStringLiteral("닫히지 않은 주석");
    QTest::newRow("unclosed string") << QStringLiteral("UPDATE T SET x = 'a WHERE y = 2") << QStringLiteral("닫히지 않은 문자열");
    QTest::newRow("unclosed bracket") << QStringLiteral("SELECT [x FROM T") << QStringLiteral("닫히지 않은 이름");
    // An embedded NUL character, which the connection itself refuses.
    QTest::newRow("NUL") << QStringLiteral("DELETE FROM T") + QChar(u'\0') + QStringLiteral(" WHERE y = 2")
                         << QStringLiteral("NUL");
    // Both deep parentheses and deep nesting of calls are refused with the same message.
    QTest::newRow("11,000 nested parentheses")
        << QStringLiteral("SELECT ") + QString(11000, QLatin1Char('(')) + QStringLiteral("1") + QString(11000, QLatin1Char(')'))
        << QStringLiteral("중첩이 너무 깊습니다");
    QTest::newRow("nested calls")
        << QStringLiteral("SELECT ") + QStringLiteral("isnull(").repeated(5000) + QStringLiteral("1") + QStringLiteral(", 0)").repeated(5000)
        << QStringLiteral("중첩이 너무 깊습니다");
}

void TestTsqlBridge::untranslatable()
{
    QFETCH(QString, sql);
    QFETCH(QString, construct);
    const QueryResult r = run(sql);
    // Every row must fail through the connection. Nothing of the statement may reach the engine.
    QVERIFY(!r.ok());
    if (sql.contains(QChar(u'\0'))) {  // refused by the connection before any translation
        QVERIFY2(r.error.description.contains(construct), qPrintable(r.error.description));
        return;
    }
    // Outside the NUL case, the translator must refuse on its own, and the connection must report
    // that refusal text unchanged.
    const TsqlBridge::Translation t = TsqlBridge::translate(sql);
    QVERIFY(!t.ok);
    QVERIFY2(t.error.contains(construct), qPrintable(t.error));
    QCOMPARE(r.error.description, t.error);
}

// ---- the terminal's statements -----------------------------------------------------------

void TestTsqlBridge::counterOverFillingTable()
{
    // Starts from one seed row ending in 000, so the first number produced is 001.
    QVERIFY(clear(QStringLiteral("T_SANGSAN_MASTER")));
    QVERIFY(run(QStringLiteral("INSERT INTO T_SANGSAN_MASTER (OP_SEQ) VALUES ('20261212000')")).ok());
    // A hundred rounds cross the carries from 009 to 010 and from 099 to 100. At 100, '000' +
    // '100' = '000100' and RIGHT(…,3) = '100'.
    for (int expected = 1; expected <= 100; ++expected) {
        QString error;
        // MAX over a text column compares text. All values have the same length, so text order
        // matches numeric order here.
        const QVariant next = scalar(QStringLiteral(
            "SELECT RIGHT('000' + CAST(RIGHT(MAX(OP_SEQ),3) + 1 AS VARCHAR(12)),3) FROM T_SANGSAN_MASTER"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The expected value is the counter left-padded with zeros to three digits.
        QCOMPARE(next.toString(), QStringLiteral("%1").arg(expected, 3, 10, QLatin1Char('0')));
        // Each new number is stored before the next round, so MAX moves forward by exactly one.
        QVERIFY(run(QStringLiteral("INSERT INTO T_SANGSAN_MASTER (OP_SEQ) VALUES ('20261212") + next.toString()
                    + QStringLiteral("')")).ok());
    }
}

void TestTsqlBridge::numberingStatements_data()
{
    // {D}: yyyymmdd, {DATE}: yyyy-mm-dd. The statements are the terminal's, on fixture tables.
    QTest::addColumn<QString>("select");
    // {N} is replaced by the number the select returned in that round.
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("table");
    // When no number exists for the day, MAX is NULL and the CASE starts at {D}001. Otherwise the
    // day prefix is kept and the last three digits are stepped.
    QTest::newRow("job start: production result number")
        << QStringLiteral("\nSELECT \n    CASE WHEN MAX(OP_SEQ) IS NULL THEN '{D}'+'001' ELSE  LEFT(max(OP_SEQ),8) + "
                          "RIGHT('000' + CAST(RIGHT(MAX(OP_SEQ),3) + 1 AS VARCHAR(12)),3) END\nFrom\n    T_SANGSAN_MASTER\n"
                          "WHERE\n    OP_SEQ like '{D}%'")
        << QStringLiteral("INSERT INTO T_SANGSAN_MASTER (OP_SEQ) VALUES ('{N}')") << QStringLiteral("T_SANGSAN_MASTER");
    // Here the CASE tests the whole stepped expression for NULL. With no rows, MAX is NULL, and
    // NULL + text stays NULL, so it falls back to {D}001.
    QTest::newRow("registration: work-order number")
        << QStringLiteral("\n select  CASE wHEN left(MAX(prod_no),8) + Right('000' + Cast(right(Max(prod_no),3) + 1 as varchar(10)),3)"
                          "\n   IS NULL THEN '{D}001' ELSE left(MAX(prod_no),8) + Right('000' + Cast(right(Max(prod_no),3) + 1 as varchar(10)),3) END"
                          "\n From T_JAKUPJISI_MASTER\n Where PROD_NO like '{D}%'")
        << QStringLiteral("Insert into T_JAKUPJISI_MASTER ( prod_no, seq ) Values ( '{N}', '{N}'+'001' )")
        << QStringLiteral("T_JAKUPJISI_MASTER");
    // The inspection table is filtered on its date column rather than on a LIKE prefix. It mixes
    // the alias-qualified name with the bare process_num inside MAX.
    QTest::newRow("inspection number")
        << QStringLiteral(" SELECT\n     Case When max(M_MAI.process_num) is null\n    Then '{D}' + '001'\n"
                          "    else left(max(M_MAI.process_num),8) + Right('000' + Cast(right(Max(process_num),3) + 1 as varchar),3) End"
                          "            AS 전표번호\nFROM T_CHOJUNG_RESULT M_MAI\nWhere  process_test_date= '{DATE}'")
        << QStringLiteral("INSERT INTO T_CHOJUNG_RESULT (process_num, process_test_date) VALUES ('{N}', '{DATE}')")
        << QStringLiteral("T_CHOJUNG_RESULT");
}

void TestTsqlBridge::numberingStatements()
{
    QFETCH(QString, select);
    QFETCH(QString, insert);
    QFETCH(QString, table);
    // Only the row's own table is cleared, so each data row starts from an empty table.
    QVERIFY(clear(table));
    // Takes s by value, so the replacements change a copy and the template stays intact for the
    // next round.
    auto fill = [](QString s, const QString& n) -> QString {
        return s.replace(QStringLiteral("{D}"), QStringLiteral("20261212"))
            .replace(QStringLiteral("{DATE}"), QStringLiteral("2026-12-12"))
            .replace(QStringLiteral("{N}"), n);
    };
    // Another day's numbers must not count.
    QVERIFY(run(fill(insert, QStringLiteral("20261211999")).replace(QStringLiteral("2026-12-12"), QStringLiteral("2026-12-11"))).ok());
    // Eleven rounds cross the carry from 009 to 010. Each round reads the next number, checks it,
    // then stores it.
    for (int counter = 1; counter <= 11; ++counter) {
        QString error;
        // The select has no {N}, so an empty replacement is enough.
        const QVariant number = scalar(fill(select, QString()), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(number.toString(), QStringLiteral("20261212%1").arg(counter, 3, 10, QLatin1Char('0')));
        // The insert carries the number just read, so the next select's MAX sees it.
        const QueryResult r = run(fill(insert, number.toString()));
        QVERIFY2(r.ok(), qPrintable(r.error.description));
    }
    // Only the work-order insert computes seq in SQL: '20261212011' + '001' concatenates because
    // both sides are text.
    if (table == QLatin1String("T_JAKUPJISI_MASTER")) {
        // The work order's seq is the number with 001 appended by the database.
        QCOMPARE(scalar(QStringLiteral("SELECT seq FROM T_JAKUPJISI_MASTER WHERE prod_no = '20261212011'")).toString(),
                 QStringLiteral("20261212011001"));
    }
}

void TestTsqlBridge::jobEndUpdates()
{
    // The three tables hold a sub-step, a work order and two production results, the rows the
    // terminal updates when a job ends.
    QVERIFY(clear(QStringLiteral("T_JAKUPJISI_MASTER_SUB")));
    QVERIFY(clear(QStringLiteral("T_JAKUPJISI_MASTER")));
    QVERIFY(clear(QStringLiteral("T_SANGSAN_MASTER")));
    QVERIFY(run(QStringLiteral("INSERT INTO T_JAKUPJISI_MASTER_SUB (Seq, Seq_SUB, end_yn) VALUES ('A', 'A001', '2'), ('A', 'A002', '1')")).ok());
    QVERIFY(run(QStringLiteral("INSERT INTO T_JAKUPJISI_MASTER (prod_no, seq, end_yn) VALUES ('P', 'A', '2')")).ok());
    QVERIFY(run(QStringLiteral("INSERT INTO T_SANGSAN_MASTER (Op_Seq_sub, Qty) VALUES ('OS1', 0), ('OS2', 0)")).ok());

    // The WHERE value 'a001' matches the stored 'A001' through the TSQL_CI collation, so exactly
    // one row is updated.
    QueryResult r = run(QStringLiteral("UPDATE P_SM \nSET\n    end_date = '2026-12-12',\n    Qty = 12,\n    Bad_Qty = 3,\n"
                                       "    end_yn = '3'\nFROM T_JAKUPJISI_MASTER_SUB P_SM\nWhere P_SM.Seq_SUB = 'a001'"));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    QCOMPARE(r.rowsAffected, 1);
    // The same UPDATE alias … FROM shape, on the work-order table.
    r = run(QStringLiteral("UPDATE P_SM \nSET\n    Qty = 12,\n    end_date = '2026-12-12',\n    end_yn = '3'\n"
                           "FROM T_JAKUPJISI_MASTER P_SM\nWhere P_SM.seq = 'A'"));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    QCOMPARE(r.rowsAffected, 1);
    // Column names differ in case from the DDL (EDATE, SDATE, MIN). Quoted numbers such as '150'
    // land in NUMERIC columns and are read back as numbers.
    r = run(QStringLiteral("UPDATE P_SM\nSET\n    Qty=12,\n    Bad_Qty=3,\n    EDATE='2026-12-12',\n    ETIME='10:30',\n"
                           "    SDATE='2026-12-11',\n    STIME='08:00',\n    MIN='150',\n    EMPLOYEE_SU ='2',\n"
                           "    employee_no ='E1',\n    Last_date='2026-12-12',\n    Last_time='103000',\n    User_id=''\n"
                           "FROM T_SANGSAN_MASTER P_SM\nWHERE\n    P_SM.Op_seq_sub='OS1'"));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    QCOMPARE(r.rowsAffected, 1);

    r = run(QStringLiteral("SELECT Seq_SUB, end_yn, Qty, Bad_Qty, end_date FROM T_JAKUPJISI_MASTER_SUB ORDER BY Seq_SUB"));
    QCOMPARE(r.rows.size(), 2);
    // Qty and Bad_Qty come back as numbers from the quoted SET values, and end_yn keeps its text
    // '3'.
    QCOMPARE(r.rows[0], (QVariantList{QStringLiteral("A001"), QStringLiteral("3"), 12, 3, QStringLiteral("2026-12-12")}));
    // The sub-step that did not match keeps its original end_yn.
    QCOMPARE(r.rows[1].at(1).toString(), QStringLiteral("1"));
    // end_yn is text, so '3' + '/' concatenates. The numeric Qty is cast to text first, giving
    // "3/12".
    QCOMPARE(scalar(QStringLiteral("SELECT end_yn + '/' + CAST(Qty AS VARCHAR(10)) FROM T_JAKUPJISI_MASTER")).toString(),
             QStringLiteral("3/12"));
    r = run(QStringLiteral("SELECT Op_Seq_sub, Qty, Min, EMPLOYEE_SU, Sdate FROM T_SANGSAN_MASTER ORDER BY Op_Seq_sub"));
    // MIN='150' and EMPLOYEE_SU='2' were stored as numbers, so the row compares with the integers
    // 150 and 2.
    QCOMPARE(r.rows[0], (QVariantList{QStringLiteral("OS1"), 12, 150, 2, QStringLiteral("2026-12-11")}));
    // The second production result keeps its 0, showing the WHERE on the alias limited the update.
    QCOMPARE(r.rows[1].at(1).toInt(), 0);
}

void TestTsqlBridge::deleteWithoutFrom()
{
    QVERIFY(clear(QStringLiteral("T_BADQTY")));
    QVERIFY(clear(QStringLiteral("T_DATAREPORT1")));
    // Only one row matches both OS1 and B1, so one deletion leaves two rows.
    QVERIFY(run(QStringLiteral("INSERT INTO T_BADQTY (op_seq_sub, processbad_code, Bad_Qty) VALUES ('OS1','B1',1), ('OS1','B2',2), ('OS2','B1',3)")).ok());
    QVERIFY(run(QStringLiteral("INSERT INTO T_DATAREPORT1 (idx, Process_name) VALUES ('1','a'), ('2','b')")).ok());

    QueryResult r = run(QStringLiteral("    DELETE  T_BADQTY\n    WHERE op_seq_sub = 'OS1'\n    and processbad_code = 'B1'"));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    QCOMPARE(r.rowsAffected, 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_BADQTY")).toInt(), 2);
    // DELETE with neither FROM nor WHERE must remove both rows of the table.
    r = run(QStringLiteral("DELETE T_DATAREPORT1"));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    QCOMPARE(r.rowsAffected, 2);
}

void TestTsqlBridge::topBecomesLimit()
{
    QVERIFY(clear(QStringLiteral("T_SANGSAN_MASTER")));
    QVERIFY(clear(QStringLiteral("T_PRODUCT_MASTER")));
    QVERIFY(run(QStringLiteral("INSERT INTO T_PRODUCT_MASTER (product_code, pumbun) VALUES ('P1', 'PN-1')")).ok());
    // idx runs from 1 to 4 in insert order. Only idx 1 and 2 are OS1 with END_YN '2'.
    QVERIFY(run(QStringLiteral("INSERT INTO T_SANGSAN_MASTER (Op_Seq_sub, Prod_no, END_YN, Sdate) VALUES"
                               " ('OS1','P1','2','2026-12-10'), ('OS1','P1','2','2026-12-11'), ('OS1','P1','3','2026-12-12'),"
                               " ('OS2','P1','2','2026-12-12')")).ok());
    // The result screen's load: a commented-out condition ends at its line feed, the
    // newest running row of the result wins.
    const QString load = QStringLiteral(
        "SELECT\n    Top 1\n    P_SAN.op_seq_sub  AS [생산실적번호],\n    ISNULL(B_PM.pumbun,'') as [품번],\n"
        "    P_SAN.sdate AS [시작일자]\nFROM T_SANGSAN_MASTER P_SAN\nLEFT JOIN T_PRODUCT_MASTER B_PM On P_SAN.Prod_no = B_PM.product_code\n"
        "WHERE 1=1 -- AND P_SAN.Sdate = '2026-12-12'\nAND P_SAN.END_YN = '2'\nAND P_SAN.op_seq_sub = 'OS1'\n"
        "Order by P_SAN.idx desc");
    // Ordering by idx descending with LIMIT 1 picks idx 2, dated 2026-12-11. If the commented-out
    // Sdate condition were live, no row would match, because the 2026-12-12 OS1 row has END_YN
    // '3'.
    QueryResult r = run(load);
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    QCOMPARE(r.rows.size(), 1);
    // The LEFT JOIN fills the part number, and ISNULL leaves it as 'PN-1'.
    QCOMPARE(r.rows[0], (QVariantList{QStringLiteral("OS1"), QStringLiteral("PN-1"), QStringLiteral("2026-12-11")}));

    // TOP inside the derived table must limit only that table: 2 of the 4 rows are counted.
    r = run(QStringLiteral("SELECT COUNT(*) FROM (SELECT TOP 2 idx FROM T_SANGSAN_MASTER ORDER BY idx) A"));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    QCOMPARE(r.rows[0][0].toInt(), 2);
}

void TestTsqlBridge::dateTimeConversions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    // getdate() gives date, time and milliseconds from the pinned clock.
    QTest::newRow("getdate") << QStringLiteral("getdate()") << QStringLiteral("2026-12-12 09:08:07.045");
    // Style 120 is date and time, and CHAR(10) cuts it to the date.
    QTest::newRow("120 in char(10)") << QStringLiteral("convert(char(10),getdate(),120)") << QStringLiteral("2026-12-12");
    QTest::newRow("120") << QStringLiteral("CONVERT(varchar, GETDATE(), 120)") << QStringLiteral("2026-12-12 09:08:07");
    // CHAR(8) cuts style 114 down to hh:mm:ss. A wider type keeps the :045 milliseconds.
    QTest::newRow("114 in char(8)") << QStringLiteral("convert(char(8),getdate(),114)") << QStringLiteral("09:08:07");
    QTest::newRow("114") << QStringLiteral("convert(varchar(20),getdate(),114)") << QStringLiteral("09:08:07:045");
    // Style 121 also starts with yyyy-mm-dd, so characters 1–10 are the date. The ledger insert
    // stores its last_date this way.
    QTest::newRow("121 date part") << QStringLiteral("substring(convert(varchar, getdate(), 121),1,10)")
                                   << QStringLiteral("2026-12-12");
    QTest::newRow("108 without colons") << QStringLiteral("replace(convert(varchar, getdate(), 108),':','')")
                                        << QStringLiteral("090807");
    // With no style and a text argument, CONVERT returns the text unchanged.
    QTest::newRow("no style keeps the text") << QStringLiteral("CONVERT(varchar,ISNULL(NULL,'0'))") << QStringLiteral("0");
}

void TestTsqlBridge::dateTimeConversions()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    // Pinned before the statement runs. cleanup resets it after each data row.
    Clock::setFixed(kPinned);
    QString error;
    const QVariant v = scalar(QStringLiteral("SELECT ") + expression, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(v.toString(), expected);
}

void TestTsqlBridge::castSumAsNumeric()
{
    QVERIFY(clear(QStringLiteral("T_PRODUCT_STORE")));
    // Lot L1 has quantities in 1.234 + 2.1 and out in NULL + 1. L2 has only NULLs.
    QVERIFY(run(QStringLiteral("INSERT INTO T_PRODUCT_STORE (PRODUCT_CODE, lot_no, IPGO_SU, CULGO_SU) VALUES"
                               " ('C1','L1',1.234,NULL), ('C1','L1',2.1,1), ('C1','L2',NULL,NULL)")).ok());
    // The -- comment ends at its line feed, so the next line's CAST columns still belong to the
    // select.
    const QueryResult r = run(QStringLiteral(
        "Select S_PS.lot_no As lot_no,    --(입출고량\n"
        "           cast(Sum(IsNull(S_PS.ipgo_su, 0)) as Numeric(10,2))   As ipgo_su,\n"
        "            cast(Sum(IsNull(S_PS.culgo_su, 0)) as Numeric(10,2)) As culgo_su\n"
        "        From T_PRODUCT_STORE S_PS Group By S_PS.product_code, S_PS.lot_no ORDER BY lot_no"));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    QCOMPARE(r.rows.size(), 2);
    // 3.334 is cast to NUMERIC(10,2) and gives 3.33.
    QCOMPARE(r.rows[0].at(1).toDouble(), 3.33);
    QCOMPARE(r.rows[0].at(2).toDouble(), 1.0);
    // ISNULL turns each NULL into 0 before SUM, so the all-NULL lot sums to 0 rather than NULL.
    QCOMPARE(r.rows[1].at(1).toDouble(), 0.0);
}

void TestTsqlBridge::ledgerInsertWithRightJoin()
{
    QVERIFY(clear(QStringLiteral("T_PRODUCT_STORE")));
    QVERIFY(clear(QStringLiteral("T_PRODUCT_MASTER")));
    // Two products exist, but every receipt targets P1. The RIGHT JOIN with WHERE AA.PRODUCT_CODE
    // = 'P1' yields one row even when P1 has no stock rows yet.
    QVERIFY(run(QStringLiteral("INSERT INTO T_PRODUCT_MASTER (product_code) VALUES ('P1'), ('P2')")).ok());
    // Pinned, so last_date and last_time come from kPinned whatever REG_DATE says.
    Clock::setFixed(kPinned);
    // Builds the terminal's receipt insert. The new JEGO_SU is the stock of P1's latest row on or
    // before today plus good, where the latest row is the highest idx on the latest REG_DATE. With
    // no such row, isnull(NULL + good, good) gives good.
    auto receipt = [](const QString& number, const QString& today, int good) -> QString {
        const QString g = QString::number(good);
        return QStringLiteral("  INSERT INTO  T_PRODUCT_STORE\n(\n    IPGO_NO,\n    IPGO_NO_SUB,\n    PRODUCT_CODE,\n    IPGO_SU,\n"
                              "    CULGO_TYPE,\n    lot_no,\n    JEGO_SU,\n    REG_DATE,\n    last_date,\n    last_time,\n    user_id\n    )\n"
                              " SELECT \n '") + number + QStringLiteral("',\n 'OS1',\n 'P1',\n  ") + g
             + QStringLiteral(",\n '제품입고',\n    '0',\n     isnull(C.jego_su +") + g + QStringLiteral(", ") + g
             + QStringLiteral("), \n    '") + today
             + QStringLiteral("',\n    substring(convert(varchar, getdate(), 121),1,10),\n"
                              "    replace(convert(varchar, getdate(), 108),':',''),\n    ''\n"
                              "From (  Select PRODUCT_CODE,\n   Max(reg_date) As reg_date\n From T_PRODUCT_STORE\n  Where reg_date <='")
             + today + QStringLiteral("'\n Group by PRODUCT_CODE) A\n Join ( Select PRODUCT_CODE,reg_date,\n  Max(idx) As idx\n"
                                      "  From T_PRODUCT_STORE\n  Where reg_date <= '")
             + today + QStringLiteral("'\n  Group by PRODUCT_CODE,reg_date) B On A.PRODUCT_CODE = B.PRODUCT_CODE And A.reg_date = B.reg_date\n"
                                      "Join T_PRODUCT_STORE C On B.idx = C.idx\n"
                                      "RIGHT jOIN T_PRODUCT_MASTER AA  ON A.PRODUCT_CODE = AA.PRODUCT_CODE\n WHERE AA.PRODUCT_CODE = 'P1'");
    };
    // First receipt: no earlier rows, so JEGO_SU = 5.
    QueryResult r = run(receipt(QStringLiteral("R1"), QStringLiteral("2026-12-11"), 5));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    QCOMPARE(r.rowsAffected, 1);
    // The latest row is R1 (5), so R2 stores 5 + 3 = 8. R3 then finds R2 as the highest idx on
    // 2026-12-12 and stores 8 + 4 = 12.
    r = run(receipt(QStringLiteral("R2"), QStringLiteral("2026-12-12"), 3));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    r = run(receipt(QStringLiteral("R3"), QStringLiteral("2026-12-12"), 4));
    QVERIFY2(r.ok(), qPrintable(r.error.description));

    r = run(QStringLiteral("SELECT IPGO_NO, JEGO_SU, CULGO_TYPE, last_date, last_time FROM T_PRODUCT_STORE ORDER BY idx"));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    QCOMPARE(r.rows.size(), 3);
    // R1's REG_DATE is 2026-12-11, but last_date and last_time come from the pinned getdate():
    // 2026-12-12 and 090807.
    QCOMPARE(r.rows[0], (QVariantList{QStringLiteral("R1"), 5, QStringLiteral("제품입고"), QStringLiteral("2026-12-12"),
                                      QStringLiteral("090807")}));
    QCOMPARE(r.rows[1].at(1).toInt(), 8);
    QCOMPARE(r.rows[2].at(1).toInt(), 12);
}

void TestTsqlBridge::koreanAliases()
{
    // Aliases mix bracketed names holding blanks, parentheses and dots, a Hangul name with no
    // brackets, and "As[" with no blank.
    const QueryResult r = run(QStringLiteral(
        "SELECT ISNULL(NULL,0) As[불량수량], 'x' AS 전표번호, 1 as [LOT 재고], 2 AS [경과시간(분)], 3 as [Rev.No]"));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    // Column names must be the alias text itself, without the brackets.
    QCOMPARE(r.columns, (QStringList{QStringLiteral("불량수량"), QStringLiteral("전표번호"), QStringLiteral("LOT 재고"),
                                     QStringLiteral("경과시간(분)"), QStringLiteral("Rev.No")}));
}

void TestTsqlBridge::textAndNumberComparisons()
{
    QVERIFY(clear(QStringLiteral("T_JAKUPJISI_MASTER_SUB")));
    // The quoted step orders '1', '2' and '10' go into the NUMERIC Jakup_Sun and are stored as
    // numbers. end_yn stays text.
    QVERIFY(run(QStringLiteral("INSERT INTO T_JAKUPJISI_MASTER_SUB (Seq, Jakup_Sun, end_yn) VALUES"
                               " ('S', '1', '3'), ('S', '2', '2'), ('S', '10', '1')")).ok());
    // A status code (text) against a bare number, a step order (number) against a quoted one:
    // step 10 is after step 3 as a number, not before it as a text.
    QueryResult r = run(QStringLiteral("Select Jakup_Sun\nFrom T_JAKUPJISI_MASTER_SUB\nWhere seq = 'S'\n"
                                       "AND Jakup_Sun < '3'\nAND end_yn <> '3'"));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    QCOMPARE(r.rows.size(), 1);
    QCOMPARE(r.rows[0][0].toInt(), 2);
    // The bare 3 must equal the stored text '3', so two rows remain, not three.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_JAKUPJISI_MASTER_SUB Where end_yn <> 3")).toInt(), 2);
    // Of the remaining steps 2 and 10, the numeric minimum is 2. As text, '10' would come first.
    QCOMPARE(scalar(QStringLiteral("SELECT MIN(Jakup_Sun) FROM T_JAKUPJISI_MASTER_SUB Where end_yn <> 3")).toInt(), 2);
    // The numeric maximum is 10. As text, '2' would be the largest.
    QCOMPARE(scalar(QStringLiteral("SELECT MAX(Jakup_Sun) FROM T_JAKUPJISI_MASTER_SUB")).toInt(), 10);
}

void TestTsqlBridge::overviewWithLeftJoinSubquery()
{
    QVERIFY(clear(QStringLiteral("T_JAKUPJISI_MASTER")));
    QVERIFY(clear(QStringLiteral("T_JAKUPJISI_MASTER_SUB")));
    // W1 is running with no end date, W2 finished today, and W3 finished on another day and must
    // be filtered out.
    QVERIFY(run(QStringLiteral("INSERT INTO T_JAKUPJISI_MASTER (seq, end_yn, end_date) VALUES"
                               " ('W1', '2', NULL), ('W2', '3', '2026-12-12'), ('W3', '3', '2026-12-01')")).ok());
    // W1's lowest step not ended (end_yn <> 3) is step 2, P20. W2's only step has ended, so the
    // inner join finds nothing for it.
    QVERIFY(run(QStringLiteral("INSERT INTO T_JAKUPJISI_MASTER_SUB (Seq, Jakup_Sun, process_code, end_yn) VALUES"
                               " ('W1', 1, 'P10', '3'), ('W1', 2, 'P20', '2'), ('W1', 3, 'P30', '1'), ('W2', 1, 'P10', '3')")).ok());
    const QString overview = QStringLiteral(
        "\nselect\n    B_JAK.seq as [작업번호],\n    B_JM.Jakup_Sun as [작업순서],\n    B_JM.process_code as [공정],\n"
        "    case when B_JAK.END_YN = '3' then '완료' \n        when B_JAK.END_YN = '2' then '진행중'\n"
        "        when B_JAK.END_YN = '1' then '미완료' end  as [완료여부]\nfrom T_JAKUPJISI_MASTER B_JAK\nLEFT JOIN(\n"
        "    SELECT\n        B_JM.seq as seq,\n        B_JM.Jakup_Sun as jakup_SUn,\n        B_JM.process_code as process_code\n"
        "    FROM T_JAKUPJISI_MASTER_SUB B_JM\n    JOIN(\n        SELECT\n            Seq as seq,\n"
        "            MIN(Jakup_Sun) As Jakup_Sun\n        From T_JAKUPJISI_MASTER_SUB\n        Where end_yn <> 3\n"
        "        GROUP BY seq\n    )JAKUP on JAKUP.seq = B_JM.seq\n        AND JAKUP.Jakup_Sun = B_JM.Jakup_Sun\n"
        ")B_JM on B_JM.seq = B_JAK.seq\nWHERE B_JAK.end_date = '2026-12-12' OR ISNULL(B_JAK.end_date,'') = ''\n"
        " ORDER BY [작업번호],[작업순서]");
    // The LEFT JOIN keeps W2 with NULL step columns. The WHERE keeps today's end date and, through
    // ISNULL(end_date,''), the row with no end date.
    const QueryResult r = run(overview);
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    QCOMPARE(r.rows.size(), 2);
    // W1 shows its first unfinished step and the in-progress label for END_YN '2'.
    QCOMPARE(r.rows[0], (QVariantList{QStringLiteral("W1"), 2, QStringLiteral("P20"), QStringLiteral("진행중")}));
    QCOMPARE(r.rows[1].at(0).toString(), QStringLiteral("W2"));
    // W2 has no unfinished step, so the joined step order is NULL while its status still reads
    // complete.
    QVERIFY(r.rows[1].at(1).isNull());
    QCOMPARE(r.rows[1].at(3).toString(), QStringLiteral("완료"));
}

void TestTsqlBridge::collationIgnoresCaseAndTrailingBlanks()
{
    QVERIFY(clear(QStringLiteral("T_CODES")));
    QVERIFY(run(QStringLiteral("INSERT INTO T_CODES (code, name) VALUES ('ab', 'x'), ('Ac', 'y'), ('a_', 'z'), ('가', 'w')")).ok());
    // TSQL_CI ignores case and trailing blanks: 'AB  ' finds 'ab'.
    QCOMPARE(scalar(QStringLiteral("SELECT name FROM T_CODES WHERE code = 'AB  '")).toString(), QStringLiteral("x"));
    // 'a' is not equal to 'ab', so only one row counts.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_CODES WHERE code = 'ab' OR code = 'a'")).toInt(), 1);
    // Leading blanks still count, so ' ab' matches nothing.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_CODES WHERE code = ' ab'")).toInt(), 0);
    // The unique index uses the collation: a code differing only in case and blanks is a duplicate.
    QVERIFY(!run(QStringLiteral("INSERT INTO T_CODES (code) VALUES ('AB ')")).ok());
    // ORDER BY uses the collation too. 'ab' sorts before 'Ac' regardless of case, and a_ comes
    // before ab, an order that folding to upper case would reverse because '_' lies between the
    // upper- and lower-case ASCII letters.
    const QueryResult r = run(QStringLiteral("SELECT code FROM T_CODES ORDER BY code"));
    QVERIFY2(r.ok(), qPrintable(r.error.description));
    QStringList order;
    for (const QVariantList& row : r.rows)
        order << row.first().toString();
    QCOMPARE(order, (QStringList{QStringLiteral("a_"), QStringLiteral("ab"), QStringLiteral("Ac"), QStringLiteral("가")}));
}

// ---- batches -------------------------------------------------------------------------------

void TestTsqlBridge::splitStatements_data()
{
    // Each batch must split into exactly the listed statements: semicolons removed, surrounding
    // blanks trimmed.
    QTest::addColumn<QString>("batch");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("plain") << QStringLiteral("SELECT 1;\nSELECT 2;\n")
                           << QStringList{QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")};
    // Semicolons inside a string, a comment or brackets do not split. A comment after a semicolon
    // stays at the start of the next statement.
    QTest::newRow("semicolons in string, comments, brackets")
        << QStringLiteral("INSERT INTO T VALUES ('a;b'); -- c;d\nSELECT [x;y] /* ; */ FROM T;")
        << QStringList{QStringLiteral("INSERT INTO T VALUES ('a;b')"),
                       QStringLiteral("-- c;d\nSELECT [x;y] /* ; */ FROM T")};
    // Empty pieces and pieces holding only a comment produce no statement.
    QTest::newRow("blank and comment-only statements dropped")
        << QStringLiteral(";; \n -- only a note\n; SELECT 1") << QStringList{QStringLiteral("SELECT 1")};
    // The last statement needs no semicolon, and a doubled quote inside a string does not end it.
    QTest::newRow("no final semicolon") << QStringLiteral("SELECT 'it''s'") << QStringList{QStringLiteral("SELECT 'it''s'")};
    // Semicolons between a trigger's BEGIN and END stay in the body. The END of a CASE inside the
    // body must not close the trigger.
    QTest::newRow("trigger body kept whole")
        << QStringLiteral("CREATE TRIGGER T_tr AFTER INSERT ON T BEGIN UPDATE U SET n = CASE WHEN 1 THEN 2 END; DELETE FROM V; END;\nSELECT 1")
        << QStringList{QStringLiteral("CREATE TRIGGER T_tr AFTER INSERT ON T BEGIN UPDATE U SET n = CASE WHEN 1 THEN 2 END; DELETE FROM V; END"),
                       QStringLiteral("SELECT 1")};
}

void TestTsqlBridge::splitStatements()
{
    QFETCH(QString, batch);
    QFETCH(QStringList, expected);
    // splitStatements is called directly, without a connection. Its output must match the list
    // exactly, order included.
    QCOMPARE(TsqlBridge::splitStatements(batch), expected);
}

// Provides main with no GUI application. The moc include follows because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTsqlBridge)
#include "tst_tsqlbridge.moc"

/*
 * Runs the Db helpers against a real embedded database file that is made fresh for every test
 * function. init creates the test database, a MessageRecorder that catches every message box and
 * answers queued prompts, and a T_ITEM table. cleanup deletes both and undoes the fixed clock and
 * the SQL trace file. The tests then check what each helper returns, what it shows the worker, and
 * what it writes to the monthly error log.
 */
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "db/Db.h"
#include "db/SqlTrace.h"
#include "db/SqlValue.h"
#include "db/Transaction.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTest>

// The connection and query helpers on a real embedded database file.
class TestDbHelpers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void getValueTypes_data();
    void getValueTypes();
    void getRowShapes();
    void failedBatchLeavesNothing();
    void rowCountMismatchRollsBackSilently();
    void repeatedStatementRunsInFull();
    void quoteInValueStoredAsTyped();
    void numbersCheckedBeforeStatements_data();
    void numbersCheckedBeforeStatements();
    void closedConnectionReconnectsFirst();
    void lostConnectionPromptsBeforeError();
    void reconnectPromptRetry();
    void transactionGuardRollsBackUnlessCommitted();
    void errorLogRecordLayout_data();
    void errorLogRecordLayout();
    void errorsOfOneMonthShareOneFile();
    void sqlTraceRecordsStatements();
    void connectionStringExact();
    void sqlServerUnreachableReported();

private:
    // Owned by the test and recreated in init for every test function.
    EmbeddedTestDb* m_db = nullptr;
    MessageRecorder* m_messages = nullptr;
};

void TestDbHelpers::init()
{
    // init finishes by asserting that no message was shown, so each test starts with an empty
    // recorder.
    m_messages = new MessageRecorder;
    m_db = new EmbeddedTestDb;
    QVERIFY(m_db->ok());
    // The code column uses the TSQL_CI collation, so comparisons on it ignore letter case.
    // rowCountMismatchRollsBackSilently relies on this.
    QVERIFY(DbExecute(QStringLiteral("CREATE TABLE T_ITEM (code TEXT COLLATE TSQL_CI, name TEXT, qty NUMERIC)"),
                      DbConnection(), QStringLiteral("init")));
    QVERIFY(m_messages->shown().isEmpty());
}

void TestDbHelpers::cleanup()
{
    delete m_db;
    m_db = nullptr;
    delete m_messages;
    m_messages = nullptr;
    // Both reset steps undo settings that single tests change, so they cannot leak into the next
    // test.
    Clock::reset();
    SqlTrace::setFile(QString());
}

void TestDbHelpers::getValueTypes_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<int>("type");
    // A missing row and SQL NULL are both expected back as a QString-typed empty value, so callers
    // can use toString without a check first.
    QTest::newRow("no row") << QStringLiteral("select name from T_ITEM where code = 'none'") << QVariant(QString())
                            << int(QMetaType::QString);
    QTest::newRow("null") << QStringLiteral("select null") << QVariant(QString()) << int(QMetaType::QString);
    // Integers come back as LongLong and decimals as Double, the storage classes SQLite reports.
    QTest::newRow("number") << QStringLiteral("select 120") << QVariant(qlonglong(120)) << int(QMetaType::LongLong);
    QTest::newRow("decimal") << QStringLiteral("select 12.5") << QVariant(12.5) << int(QMetaType::Double);
    QTest::newRow("text") << QStringLiteral("select '프레스'") << QVariant(QStringLiteral("프레스"))
                          << int(QMetaType::QString);
}

void TestDbHelpers::getValueTypes()
{
    QFETCH(QString, statement);
    QFETCH(QVariant, expected);
    QFETCH(int, type);
    const QVariant v = DbGetValue(statement, DbConnection(), QStringLiteral("test"));
    QCOMPARE(v.typeId(), type);
    // Only the string type may come back null. Numbers must always carry a value.
    QVERIFY(!v.isNull() || type == int(QMetaType::QString));
    QCOMPARE(v, expected);
}

// A query with no matching row gives a one-element list holding an empty string, not nullopt. A
// real row keeps NULL columns null, and only a failed statement gives nullopt, with one message
// shown.
void TestDbHelpers::getRowShapes()
{
    QVERIFY(DbExecute(QStringLiteral("insert into T_ITEM (code, name, qty) values ('A', null, 3)"), DbConnection(),
                      QStringLiteral("test")));
    const auto none = DbGetRow(QStringLiteral("select code, name from T_ITEM where code = 'Z'"), DbConnection(),
                               QStringLiteral("test"));
    QVERIFY(none);
    QCOMPARE(*none, QVariantList{QString()});

    const auto row = DbGetRow(QStringLiteral("select code, name, qty from T_ITEM"), DbConnection(), QStringLiteral("test"));
    QVERIFY(row);
    QCOMPARE(row->size(), 3);
    QCOMPARE(row->at(0).toString(), QStringLiteral("A"));
    QVERIFY(row->at(1).isNull());
    QCOMPARE(row->at(2).toInt(), 3);

    const auto failed = DbGetRow(QStringLiteral("select nothing from T_NOWHERE"), DbConnection(), QStringLiteral("test"));
    QVERIFY(!failed);
    QCOMPARE(m_messages->shown().size(), 1);
}

void TestDbHelpers::failedBatchLeavesNothing()
{
    const QStringList batch{QStringLiteral("insert into T_ITEM (code) values ('A')"),
                            QStringLiteral("insert into T_ITEM (code) values ('B')"),
                            QStringLiteral("insert into T_MISSING (code) values ('C')")};
    // The third statement fails on a missing table, so the two inserts before it must be rolled
    // back.
    QVERIFY(!DbExecuteBatch(batch, DbConnection(), QStringLiteral("frm_S_dayReport")));
    QCOMPARE(DbGetValue(QStringLiteral("select count(*) from T_ITEM"), DbConnection(), QString()).toInt(), 0);
    // The database's own text reaches the worker, and the failure is in the log.
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY(m_messages->shown().first().text.contains(QStringLiteral("T_MISSING")));
    const QString log = readTextFile(AppPaths::errorLogFile());
    // The location passed to the helper opens the log line, followed by " / " and the description.
    QVERIFY(log.contains(QStringLiteral("ERR LOCATION : frm_S_dayReport / ")));
    QVERIFY(log.contains(QStringLiteral("ERR NO(")));
}

void TestDbHelpers::rowCountMismatchRollsBackSilently()
{
    QVERIFY(DbExecute(QStringLiteral("insert into T_ITEM (code) values ('A')"), DbConnection(), QStringLiteral("t")));
    const QStringList batch{QStringLiteral("insert into T_ITEM (code) values ('B')"),
                            QStringLiteral("delete from T_ITEM where code = 'none'")};
    // The delete matches no row, so the expected count of 1 is missed. The batch is undone without
    // any message, and the log gets only a location line with an empty description.
    QVERIFY(!DbExecuteBatchCount(batch, DbConnection(), QStringLiteral("frm_S_jakupjisi_list"), 1));
    QCOMPARE(DbGetValue(QStringLiteral("select count(*) from T_ITEM"), DbConnection(), QString()).toInt(), 1);
    QVERIFY(m_messages->shown().isEmpty());
    QCOMPARE(readTextFile(AppPaths::errorLogFile()),
             QStringLiteral("ERR LOCATION : frm_S_jakupjisi_list / \r\n\r\n\r\n"));

    const QStringList ok{QStringLiteral("delete from T_ITEM where code = 'a'")}; // case ignored like SQL Server
    // The lower-case 'a' matches the stored 'A' through the collation, so one row is deleted and
    // the count is met.
    QVERIFY(DbExecuteBatchCount(ok, DbConnection(), QStringLiteral("t"), 1));
}

void TestDbHelpers::repeatedStatementRunsInFull()
{
    // The same statement text appears twice in the batch and must run twice, leaving two 'A' rows.
    const QString insert = QStringLiteral("insert into T_ITEM (code) values ('A')");
    QVERIFY(DbExecuteBatch({insert, QStringLiteral("insert into T_ITEM (code) values ('B')"), insert}, DbConnection(),
                           QStringLiteral("t")));
    QCOMPARE(DbGetValue(QStringLiteral("select count(*) from T_ITEM where code = 'A'"), DbConnection(), QString()).toInt(),
             2);
}

void TestDbHelpers::quoteInValueStoredAsTyped()
{
    // The remark holds both a single and a doubled quote. Once escaped by sqlText, it must be
    // stored and read back exactly as typed.
    const QString remark = QStringLiteral("O'Neil 확인 ''두번''");
    QVERIFY(DbExecute(QStringLiteral("insert into T_ITEM (code, name) values ('Q', '") + SqlValue::sqlText(remark)
                          + QStringLiteral("')"),
                      DbConnection(), QStringLiteral("t")));
    QCOMPARE(DbGetValue(QStringLiteral("select name from T_ITEM where code = '") + SqlValue::sqlText(QStringLiteral("Q"))
                            + QStringLiteral("'"),
                        DbConnection(), QString())
                 .toString(),
             remark);
    // A quote can no longer end the literal early: the condition stays one literal.
    QCOMPARE(DbGetValue(QStringLiteral("select count(*) from T_ITEM where code = '")
                            + SqlValue::sqlText(QStringLiteral("x' or '1'='1")) + QStringLiteral("'"),
                        DbConnection(), QString())
                 .toInt(),
             0);
    // Text without quotes passes through unchanged.
    QCOMPARE(SqlValue::sqlText(QStringLiteral("abc")), QStringLiteral("abc"));
    QVERIFY(m_messages->shown().isEmpty());
}

void TestDbHelpers::numbersCheckedBeforeStatements_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // empty: not a number
    QTest::newRow("plain") << QStringLiteral("120") << QStringLiteral("120");
    QTest::newRow("blanks") << QStringLiteral(" 7 ") << QStringLiteral("7");
    QTest::newRow("leading zeros") << QStringLiteral("007") << QStringLiteral("7");
    QTest::newRow("decimal") << QStringLiteral("12.50") << QStringLiteral("12.5");
    QTest::newRow("negative") << QStringLiteral("-3") << QStringLiteral("-3");
    // Numbers come back normalized: a bare leading point gains a zero, and leading zeros and
    // trailing decimal zeros are dropped.
    QTest::newRow("point first") << QStringLiteral(".5") << QStringLiteral("0.5");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("text") << QStringLiteral("12a") << QString();
    QTest::newRow("injection") << QStringLiteral("1; delete from T_ITEM") << QString();
    QTest::newRow("separator") << QStringLiteral("1,000") << QString();
    QTest::newRow("two points") << QStringLiteral("1.2.3") << QString();
}

void TestDbHelpers::numbersCheckedBeforeStatements()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const auto n = SqlValue::sqlNumber(text);
    // value_or alone cannot tell a refusal from an accepted result, so has_value is checked
    // separately against the expected text.
    QCOMPARE(n.value_or(QString()), expected);
    QCOMPARE(n.has_value(), !expected.isEmpty());
}

void TestDbHelpers::closedConnectionReconnectsFirst()
{
    // After release the next helper must reconnect by itself, with no message, and then run its
    // statement.
    DbConnection().release();
    QVERIFY(!DbConnection().isOpen());
    QVERIFY(DbExecute(QStringLiteral("insert into T_ITEM (code) values ('R')"), DbConnection(), QStringLiteral("t")));
    QVERIFY(DbConnection().isOpen());
    DbConnection().release();
    QCOMPARE(DbGetValue(QStringLiteral("select count(*) from T_ITEM"), DbConnection(), QString()).toInt(), 1);
    QVERIFY(m_messages->shown().isEmpty());
}

void TestDbHelpers::lostConnectionPromptsBeforeError()
{
    DbConnection().release();
    // The queued Cancel answers the retry prompt that WriteErrorLog is expected to show.
    m_messages->queueAnswer(Reporter::Answer::Cancel);
    // For this error number WriteErrorLog first asks, with Retry and Cancel, whether to reconnect.
    // On Cancel it shows the error text and leaves the connection closed.
    WriteErrorLog(DbError{-2147467259, QStringLiteral("연결 끊김")}, QStringLiteral("연결 끊김"), QStringLiteral("t"));
    QCOMPARE(m_messages->shown().size(), 2);
    QCOMPARE(m_messages->shown().at(0).text, QStringLiteral("데이터베이스와의 접속이 끊여졌습니다.\n재시도 하시겠습니까?"));
    QCOMPARE(m_messages->shown().at(0).title, QStringLiteral("ROVEZ_TALO"));
    QCOMPARE(m_messages->shown().at(0).buttons, Reporter::Buttons::RetryCancel);
    QCOMPARE(m_messages->shown().at(1).text, QStringLiteral("연결 끊김"));
    QVERIFY(!DbConnection().isOpen());
}

void TestDbHelpers::reconnectPromptRetry()
{
    DbConnection().release();
    // Retry reconnects, and success is confirmed by a second message carrying the Information
    // icon.
    m_messages->queueAnswer(Reporter::Answer::Retry);
    DbReconnectPrompt();
    QVERIFY(DbConnection().isOpen());
    QCOMPARE(m_messages->texts(),
             (QStringList{QStringLiteral("데이터베이스와의 접속이 끊여졌습니다.\n재시도 하시겠습니까?"),
                          QStringLiteral("접속되었습니다.")}));
    QCOMPARE(m_messages->shown().at(1).icon, Reporter::Icon::Information);
}

void TestDbHelpers::transactionGuardRollsBackUnlessCommitted()
{
    {
        // A guard that goes out of scope without commit() rolls back, so the 'X' row must be gone
        // afterwards.
        Transaction t(DbConnection());
        QVERIFY(t.begun());
        QVERIFY(DbConnection().execute(QStringLiteral("insert into T_ITEM (code) values ('X')")).ok());
    }
    QCOMPARE(DbGetValue(QStringLiteral("select count(*) from T_ITEM"), DbConnection(), QString()).toInt(), 0);
    {
        Transaction t(DbConnection());
        QVERIFY(DbConnection().execute(QStringLiteral("insert into T_ITEM (code) values ('Y')")).ok());
        QVERIFY(t.commit());
    }
    QCOMPARE(DbGetValue(QStringLiteral("select count(*) from T_ITEM"), DbConnection(), QString()).toInt(), 1);
}

void TestDbHelpers::errorLogRecordLayout_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("record");
    // The record's first line is the time stamp formatted from the fixed moment, followed by CRLF.
    const QString stamp = QStringLiteral("[2026년12월03일 07시05분09초]\r\n");
    QTest::newRow("statement failed") << 19 << QStringLiteral("UNIQUE constraint failed") << QStringLiteral("frm_S_Jakup")
                                      << stamp + QStringLiteral("ERR NO(19) : UNIQUE constraint failed     \r\n"
                                                                "ERR LOCATION : frm_S_Jakup / UNIQUE constraint failed\r\n\r\n\r\n");
    QTest::newRow("negative number") << -2147217900 << QStringLiteral("잘못된 개체 이름") << QStringLiteral("작업지시목록")
                                     << stamp + QStringLiteral("ERR NO(-2147217900) : 잘못된 개체 이름     \r\n"
                                                               "ERR LOCATION : 작업지시목록 / 잘못된 개체 이름\r\n\r\n\r\n");
    // A location of blanks only drops the location line, leaving just the stamp and the ERR NO
    // line.
    QTest::newRow("no location") << 5 << QStringLiteral("locked") << QStringLiteral("  ")
                                 << stamp + QStringLiteral("ERR NO(5) : locked     \r\n");
    // A number of 0 with no description drops both the stamp and the ERR NO line, leaving only the
    // location line.
    QTest::newRow("row count mismatch") << 0 << QString() << QStringLiteral("frm_S_jakupjisi_list")
                                        << QStringLiteral("ERR LOCATION : frm_S_jakupjisi_list / \r\n\r\n\r\n");
    // With nothing at all to record, the record is a single CRLF.
    QTest::newRow("nothing") << 0 << QString() << QString() << QStringLiteral("\r\n");
}

void TestDbHelpers::errorLogRecordLayout()
{
    QFETCH(int, number);
    QFETCH(QString, description);
    QFETCH(QString, location);
    QFETCH(QString, record);
    const QDateTime when(QDate(2026, 12, 3), QTime(7, 5, 9));
    // ErrorLogRecord takes the time as an argument, so this layout does not depend on the clock.
    QCOMPARE(ErrorLogRecord(DbError{number, description}, description, location, when), record);
}

void TestDbHelpers::errorsOfOneMonthShareOneFile()
{
    // The log file name comes from the clock's year and month, here "202612.err".
    Clock::setFixed(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0)));
    const QString december = AppPaths::errorLogFile();
    QCOMPARE(QFileInfo(december).fileName(), QStringLiteral("202612.err"));
    WriteErrorLog(DbError{1, QStringLiteral("첫째")}, QStringLiteral("첫째"), QStringLiteral("a"));
    WriteErrorLog(DbError{2, QStringLiteral("둘째")}, QStringLiteral("둘째"), QStringLiteral("b"));
    const QString text = readTextFile(december);
    // Both records go into the same file in call order, the later one last.
    QCOMPARE(text.count(QStringLiteral("ERR NO(")), 2);
    QVERIFY(text.indexOf(QStringLiteral("첫째")) < text.indexOf(QStringLiteral("둘째")));
    QVERIFY(text.endsWith(QStringLiteral("둘째\r\n\r\n\r\n")));
    // Two minutes later a new month has begun. Its record goes to a new file and leaves the
    // earlier file unchanged.
    Clock::setFixed(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1)));
    WriteErrorLog(DbError{3, QStringLiteral("셋째")}, QStringLiteral("셋째"), QStringLiteral("c"));
    QCOMPARE(readTextFile(december), text); // the next month opens a new file
    QVERIFY(readTextFile(AppPaths::inData(QStringLiteral("202701.err"))).contains(QStringLiteral("셋째")));
    // A log that cannot be written never fails its caller.
    AppPaths::setDataDir(QStringLiteral("/proc/no-such-folder"));
    WriteErrorLog(DbError{4, QStringLiteral("넷째")}, QStringLiteral("넷째"), QStringLiteral("d"));
    AppPaths::setDataDir(m_db->dataDir());
}

void TestDbHelpers::sqlTraceRecordsStatements()
{
    const QString trace = QDir(m_db->dataDir()).filePath(QStringLiteral("trace.sql"));
    // An empty path turns tracing off again, which cleanup does.
    SqlTrace::setFile(trace);
    DbGetValue(QStringLiteral("select count(*) from T_ITEM"), DbConnection(), QString());
    DbGetValue(QStringLiteral("select bad from T_NOWHERE"), DbConnection(), QString());
    const QString text = readTextFile(trace);
    QVERIFY(text.contains(QStringLiteral("select count(*) from T_ITEM")));
    // Each traced statement records its duration in ms and whether it ended OK or with an ERROR.
    QVERIFY(text.contains(QStringLiteral(" ms | OK")));
    QVERIFY(text.contains(QStringLiteral(" ms | ERROR ")));
}

void TestDbHelpers::connectionStringExact()
{
    // The parts are joined verbatim into a SQL Server ODBC string, including the blank before
    // "database =".
    QCOMPARE(Connection::connectionString(QStringLiteral("10.1.2.3,1433"), QStringLiteral("sa"),
                                          QStringLiteral("!472$tanmvo"), QStringLiteral("MES_TALO")),
             QStringLiteral("DRIVER={SQL Server};Server=10.1.2.3,1433;UID=sa;PWD=!472$tanmvo; database =MES_TALO;"));
}

void TestDbHelpers::sqlServerUnreachableReported()
{
    // A SQL Server address where nothing listens, on this machine only.
    delete m_db;
    // The embedded database is deleted first and m_db cleared, so cleanup's delete does nothing.
    // TempDataDir then supplies this test's data folder.
    m_db = nullptr;
    TempDataDir dir;
    UseSqlServer();
    Config().ServerAddress = QStringLiteral("127.0.0.1,9");
    Config().DBUser = QStringLiteral("sa");
    Config().DBPwd = QStringLiteral("x");
    Config().DBName = QStringLiteral("MES_TALO");
    // The failed connect shows exactly one Exclamation message: the OPEN failure text followed by
    // the cause.
    QVERIFY(!DbConnect());
    QVERIFY(!DbConnection().isOpen());
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY(m_messages->shown().first().text.startsWith(QStringLiteral("데이타베이스를 OPEN 할수 없습니다.\nCAUSE - ")));
    QCOMPARE(m_messages->shown().first().icon, Reporter::Icon::Exclamation);
    // A helper on the closed connection tries to connect, then fails on its own statement.
    m_messages->clear();
    QVERIFY(!DbExecute(QStringLiteral("update X set y = 1"), DbConnection(), QStringLiteral("t")));
    // At least two messages are expected: the helper's own attempt to connect fails, and then its
    // statement fails as well.
    QVERIFY(m_messages->shown().size() >= 2);
}

QTEST_GUILESS_MAIN(TestDbHelpers)
#include "tst_dbhelpers.moc"

#include "core/Clock.h"
#include "db/DemoPlant.h"
#include "db/SqlScript.h"
#include "support/TestSupport.h"

#include "db/Db.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// talo-sql as an administrator runs it: the real program on a real database file.
class TestTaloSql : public QObject {
    Q_OBJECT
private slots:
    void splitsBatchesAtGo();
    void answersNumberingOnDemoPlant();
    void failingBatchExitsWithDatabaseText();
    void hostileInputChangesNothing_data();
    void hostileInputChangesNothing();
    void outputKeepsOneRowPerLine();
    void checkBackupAndRestore();
    void damagedCopyIsNeverRestored();
    void checkNeverWrites();
    void missingFileIsCreatedOnlyWhenAsked();
    void silentServerEndsWithinLoginTimeout();

private:
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run run(const QStringList& arguments, const QString& input);
};

TestTaloSql::Run TestTaloSql::run(const QStringList& arguments, const QString& input)
{
    QProcess p;
    p.start(qEnvironmentVariable("TALO_SQL"), arguments);
    if (!p.waitForStarted())
        return {};
    p.write(input.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return Run{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

void TestTaloSql::splitsBatchesAtGo()
{
    const QStringList batches = splitGoBatches(QStringLiteral("select 1\nGO\n  go  \r\nselect 2\nselect 3\nGO"));
    QCOMPARE(batches, (QStringList{QStringLiteral("select 1\n"), QStringLiteral("select 2\nselect 3\n")}));
    QCOMPARE(splitGoBatches(QStringLiteral("select 'GO'\n-- GOOD\n")).size(), 1);
}

void TestTaloSql::answersNumberingOnDemoPlant()
{
    TempDataDir dir;
    const QString file = dir.file(QStringLiteral("demo.sqlite"));
    DbError error;
    QVERIFY2(DemoPlant::ensure(file, QStringLiteral("127.0.0.1"), &error), qPrintable(error.description));
    const QString d = Clock::today().toString(QStringLiteral("yyyyMMdd"));
    const QString numbering =
        QStringLiteral("\nSELECT \n    CASE WHEN MAX(OP_SEQ) IS NULL THEN '") + d
        + QStringLiteral("'+'001' ELSE  LEFT(max(OP_SEQ),8) + RIGHT('000' + CAST(RIGHT(MAX(OP_SEQ),3) + 1 AS VARCHAR(12)),3) END"
                         "\nFrom\n    P_SANGSAN_MASTER\nWHERE\n    OP_SEQ like '")
        + d + QStringLiteral("%'\nGO\n");
    const Run r = run({QStringLiteral("--embedded"), file, QStringLiteral("--data-dir"), dir.path()}, numbering);
    QCOMPARE(r.exitCode, 0);
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    QVERIFY2(lines.size() >= 3, qPrintable(r.out + r.err));
    QVERIFY(lines.at(1).startsWith(d));
    QCOMPARE(lines.at(1).size(), 11);
    QCOMPARE(lines.at(2), QStringLiteral("(1 rows)"));
}

void TestTaloSql::failingBatchExitsWithDatabaseText()
{
    TempDataDir dir;
    const QString file = dir.file(QStringLiteral("plain.sqlite"));
    const Run r = run({QStringLiteral("--embedded"), file, QStringLiteral("--create"), QStringLiteral("--data-dir"), dir.path()},
                      QStringLiteral("create table T_A (code text)\nGO\ninsert into T_A values ('x');\n"
                                     "insert into T_A values ('y');\nGO\nselect * from T_MISSING\nGO\nselect 1\n"));
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("T_MISSING")), qPrintable(r.err));
    QVERIFY(r.err.contains(QStringLiteral("batch 3")));
    QCOMPARE(r.out.count(QStringLiteral("(1 rows affected)")), 2);
}

void TestTaloSql::hostileInputChangesNothing_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("NUL byte") << QStringLiteral("delete from T_A") + QChar(u'\0') + QStringLiteral(" where a = 999\n") << 2
                              << "NUL byte (line 1)";
    QTest::newRow("NUL in a later batch") << QStringLiteral("delete from T_A where a = 1\nGO\nselect 1") + QChar(u'\0')
                                          << 2 << "NUL byte (line 3)";
    QTest::newRow("unclosed comment") << "update T_A set a = 5 /* set by hand\n where a = 2\n" << 2
                                      << "unterminated comment /*";
    QTest::newRow("unclosed string") << "update T_A set b = 'x where a = 2\n" << 2 << "unterminated string '";
    QTest::newRow("unclosed bracket") << "update T_A set [a = 5 where a = 2\n" << 2 << "unterminated bracketed name [";
    QTest::newRow("11,000 nested parentheses")
        << QStringLiteral("update T_A set a = ") + QString(11000, QLatin1Char('(')) + QStringLiteral("5")
               + QString(11000, QLatin1Char(')')) + QStringLiteral(" where a = 2\n")
        << 1 << "중첩이 너무 깊습니다";
    QTest::newRow("unary signs 100,000 deep")
        << QStringLiteral("update T_A set a = ") + QString(100000, QLatin1Char('-')).replace(QStringLiteral("--"), QStringLiteral("- "))
               + QStringLiteral("5 where a = 2\n")
        << 1 << "";
}

// Input that would run something else than it says (a NUL ends the text for the database; an
// unclosed comment swallows the WHERE) or that would crash the bridge: refused with a clear
// error, the table unchanged, never a signal.
void TestTaloSql::hostileInputChangesNothing()
{
    QFETCH(QString, script);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    TempDataDir dir;
    const QStringList args{QStringLiteral("--embedded"), dir.file(QStringLiteral("t.sqlite")), QStringLiteral("--create"),
                           QStringLiteral("--data-dir"), dir.path()};
    QCOMPARE(run(args, QStringLiteral("create table T_A (a int, b text)\nGO\n"
                                      "insert into T_A values (1, 'p');\ninsert into T_A values (2, 'q')\n")).exitCode,
             0);
    const Run r = run(args, script);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    const Run after = run(args, QStringLiteral("select a, b from T_A order by a\n"));
    QCOMPARE(after.out, QStringLiteral("a\tb\n1\tp\n2\tq\n(2 rows)\n"));
}

// Line feeds, tabs and backslashes in names and values are escaped, so one row is one line;
// a column without a name prints as SQL Server's tools print it.
void TestTaloSql::outputKeepsOneRowPerLine()
{
    TempDataDir dir;
    const Run r = run({QStringLiteral("--embedded"), dir.file(QStringLiteral("t.sqlite")), QStringLiteral("--create")},
                      QStringLiteral("select 'two\nlines' as [first\ncolumn], 'a\tb\\c' as \"\", NULL as n\n"));
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringLiteral("first\\ncolumn\t(No column name)\tn\ntwo\\nlines\ta\\tb\\\\c\tNULL\n(1 rows)\n"));
}

// The integrity check with the terminal's collation (the sqlite3 tool cannot open its
// indexes), a backup while the database is in use, and a restore of that backup.
void TestTaloSql::checkBackupAndRestore()
{
    TempDataDir dir;
    const QString file = dir.file(QStringLiteral("demo.sqlite"));
    DbError error;
    QVERIFY2(DemoPlant::ensure(file, QStringLiteral("127.0.0.1"), &error), qPrintable(error.description));
    const QStringList db{QStringLiteral("--embedded"), file};
    const Run check = run(db + QStringList{QStringLiteral("--check")}, QString());
    QCOMPARE(check.exitCode, 0);
    QVERIFY2(check.out.contains(QStringLiteral("check: ok")), qPrintable(check.out + check.err));

    const QString copy = dir.file(QStringLiteral("backup.sqlite"));
    QCOMPARE(run(db + QStringList{QStringLiteral("--backup"), copy}, QString()).exitCode, 0);
    QCOMPARE(run(db + QStringList{QStringLiteral("--backup"), copy}, QString()).exitCode, 2);  // never replaced
    const QString count = QStringLiteral("select count(*) from B_PROCESS\n");
    const QString before = run(db, count).out;
    QCOMPARE(run(db, QStringLiteral("delete from B_PROCESS\n")).exitCode, 0);
    QVERIFY(run(db, count).out.contains(QStringLiteral("\n0\n")));
    QCOMPARE(run(db + QStringList{QStringLiteral("--restore"), copy}, QString()).exitCode, 0);
    QCOMPARE(run(db, count).out, before);
    QCOMPARE(run(db + QStringList{QStringLiteral("--check")}, QString()).exitCode, 0);

    // A file of another program is not restored over the plant's database.
    const QString foreign = dir.file(QStringLiteral("foreign.sqlite"));
    {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {foreign, QStringLiteral("create table other (x int);")});
        QVERIFY(sqlite.waitForFinished());
    }
    QCOMPARE(run(db + QStringList{QStringLiteral("--restore"), foreign}, QString()).exitCode, 2);
    QCOMPARE(run(db, count).out, before);
}

// IMIP pointing at a loopback port that accepts and then says nothing: the login ends within
// the configured time-out with the documented message, instead of holding for many minutes.
namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A backup whose pages were damaged behind an intact header is refused before anything is
// replaced; the plant's database stays as it was and passes the check.
void TestTaloSql::damagedCopyIsNeverRestored()
{
    TempDataDir dir;
    const QString file = dir.file(QStringLiteral("demo.sqlite"));
    DbError error;
    QVERIFY2(DemoPlant::ensure(file, QStringLiteral("127.0.0.1"), &error), qPrintable(error.description));
    const QStringList db{QStringLiteral("--embedded"), file};
    const QString copy = dir.file(QStringLiteral("backup.sqlite"));
    QCOMPARE(run(db + QStringList{QStringLiteral("--backup"), copy}, QString()).exitCode, 0);
    // The copy is the plant's data: owner-only, like the database.
    QVERIFY(QFile::permissions(copy).testFlags(QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(int(QFile::permissions(copy) & 0x0077), 0);  // nothing for group and others
    {
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 page = 4096;
        QVERIFY(f.size() > 8 * page);
        for (qint64 at = 2 * page; at < f.size() - page; at += 3 * page) {
            f.seek(at + 100);
            f.write(QByteArray(600, '\x5a'));
        }
    }
    const QByteArray copyBefore = fileBytes(copy);
    const QString count = QStringLiteral("select count(*) from B_PROCESS\n");
    const QString before = run(db, count).out;
    const Run restore = run(db + QStringList{QStringLiteral("--restore"), copy}, QString());
    QCOMPARE(restore.exitCode, 2);
    QVERIFY2(restore.err.contains(QStringLiteral("nothing was restored")), qPrintable(restore.err));
    QCOMPARE(run(db, count).out, before);
    QCOMPARE(run(db + QStringList{QStringLiteral("--check")}, QString()).exitCode, 0);
    QCOMPARE(fileBytes(copy), copyBefore);
}

// A check reports what is missing and fails, and leaves the file as it found it; a read-only
// file is checked too.
void TestTaloSql::checkNeverWrites()
{
    TempDataDir dir;
    const QString file = dir.file(QStringLiteral("demo.sqlite"));
    DbError error;
    QVERIFY2(DemoPlant::ensure(file, QStringLiteral("127.0.0.1"), &error), qPrintable(error.description));
    const QString copy = dir.file(QStringLiteral("copy.sqlite"));
    QCOMPARE(run({QStringLiteral("--embedded"), file, QStringLiteral("--backup"), copy}, QString()).exitCode, 0);
    {
        // A copy that lost a table and an index (as another tool could leave it).
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {copy, QStringLiteral("PRAGMA writable_schema=ON; DELETE FROM sqlite_master "
                                                                      "WHERE tbl_name = 'B_PROCESS' OR name = 'IX_P_LOT_GENEALOGY_lot'; "
                                                                      "PRAGMA writable_schema=OFF;")});
        QVERIFY(sqlite.waitForFinished());
    }
    const QByteArray bytes = fileBytes(copy);
    const QStringList checkCopy{QStringLiteral("--embedded"), copy, QStringLiteral("--check")};
    for (int i = 0; i < 2; ++i) {
        const Run check = run(checkCopy, QString());
        QCOMPARE(check.exitCode, 1);
        QVERIFY2(check.out.contains(QStringLiteral("missing table B_PROCESS\n")), qPrintable(check.out));
        QVERIFY2(check.out.contains(QStringLiteral("missing index IX_P_LOT_GENEALOGY_lot\n")), qPrintable(check.out));
        QVERIFY2(check.out.endsWith(QStringLiteral("check: FAILED\n")), qPrintable(check.out));
        QCOMPARE(fileBytes(copy), bytes);  // nothing recreated
    }
    // A read-only database is checked, not refused.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
    const Run readOnly = run({QStringLiteral("--embedded"), file, QStringLiteral("--check")}, QString());
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(readOnly.exitCode, 0);
    QCOMPARE(readOnly.out, QStringLiteral("check: ok\n"));
}

void TestTaloSql::missingFileIsCreatedOnlyWhenAsked()
{
    TempDataDir dir;
    const QString file = dir.file(QStringLiteral("typo.sqlite"));
    const Run refused = run({QStringLiteral("--embedded"), file}, QStringLiteral("select 1\n"));
    QCOMPARE(refused.exitCode, 2);
    QVERIFY2(refused.err.contains(QStringLiteral("does not exist")), qPrintable(refused.err));
    QVERIFY(!QFile::exists(file));
    QCOMPARE(run({QStringLiteral("--embedded"), file, QStringLiteral("--create")}, QStringLiteral("select 1\n")).exitCode, 0);
    QVERIFY(QFile::exists(file));
    // The help names an installed terminal's data folder.
    QVERIFY(run({QStringLiteral("--help")}, QString()).out.contains(QStringLiteral("/var/lib/rovez-talo")));
}

void TestTaloSql::silentServerEndsWithinLoginTimeout()
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // Listening without ever accepting: the kernel completes the connection, nobody answers.
    QVERIFY(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(listener, 16) == 0
            && ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) == 0);
    TempDataDir dir;
    QFile conf(dir.file(QStringLiteral("conf.ini")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("[DB_SETTING]\nDBNAME=MES_TALO\nDBUSER=sa\nDBPWD=x\nIMIP=127.0.0.1," + QByteArray::number(ntohs(a.sin_port))
               + "\nLoginTimeout=3\n");
    conf.close();
    QElapsedTimer timer;
    timer.start();
    const Run r = run({QStringLiteral("--data-dir"), dir.path()}, QStringLiteral("select 1\n"));
    const qint64 elapsed = timer.elapsed();
    ::close(listener);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(DbText::OpenFailed), qPrintable(r.err));  // no warning in front of it
    QVERIFY2(elapsed < 30000, qPrintable(QString::number(elapsed)));  // ended, not hung
}

QTEST_GUILESS_MAIN(TestTaloSql)
#include "tst_talosql.moc"

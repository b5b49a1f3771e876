#include "core/Clock.h"
#include "db/DemoPlant.h"
#include "db/SqlScript.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QTest>

// talo-sql as an administrator runs it: the real program on a real database file.
class TestTaloSql : public QObject {
    Q_OBJECT
private slots:
    void splitsBatchesAtGo();
    void answersNumberingOnDemoPlant();
    void failingBatchExitsWithDatabaseText();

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
    const Run r = run({QStringLiteral("--embedded"), file, QStringLiteral("--data-dir"), dir.path()},
                      QStringLiteral("create table T_A (code text)\nGO\ninsert into T_A values ('x');\n"
                                     "insert into T_A values ('y');\nGO\nselect * from T_MISSING\nGO\nselect 1\n"));
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("T_MISSING")), qPrintable(r.err));
    QVERIFY(r.err.contains(QStringLiteral("batch 3")));
    QCOMPARE(r.out.count(QStringLiteral("(1 rows affected)")), 2);
}

QTEST_GUILESS_MAIN(TestTaloSql)
#include "tst_talosql.moc"

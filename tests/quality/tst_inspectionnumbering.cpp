// Two terminals on one embedded database saving inspections as fast as they can: every
// inspection gets its own number, no number is used twice, and an inspection both terminals
// save at once gets one header. The test program runs itself twice more as the two terminals.
#include "core/AppPaths.h"
#include "core/Reporter.h"
#include "db/Db.h"
#include "base/quality/InspectionRecord.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <cstdio>

namespace {

constexpr int PerTerminal = 60;
const QString Day = QStringLiteral("2024-03-11");
const char* ChildSwitch = "TALO_INSPECTION_TERMINAL";

InspectionSave::Request request(const QString& seq, const QualitySql::InspectionItem& item)
{
    InspectionSave::Request r;
    r.key = {QStringLiteral("SF-2003"), seq, QStringLiteral("QS-2003-A"), 1};
    r.passed = true;
    r.quantity = QStringLiteral("10");
    r.testDate = r.today = Day;
    r.now = QStringLiteral("100000");
    r.items = {item};
    return r;
}

// One terminal: its own inspections, and after each one an inspection the other terminal
// saves too.
int runTerminal(int part)
{
    UseEmbeddedDatabase(qEnvironmentVariable("TALO_DB"));
    AppPaths::setDataDir(qEnvironmentVariable("TALO_DATA"));
    QStringList reported;
    Reporter::install([&reported](const Reporter::Message& m) {
        reported << m.text;
        return Reporter::Answer::Ok;
    });
    if (!DbConnect())
        return 100;
    QualitySql::InspectionItem item;
    item.numSub = QStringLiteral("QS-2003-A-01");
    item.x = {QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")};
    int lost = 0;
    for (int i = 0; i < PerTerminal; ++i) {
        for (const QString& seq : {QStringLiteral("T%1-%2").arg(part).arg(i), QStringLiteral("S-%1").arg(i)}) {
            const auto r = InspectionSave::run(DbConnection(), request(seq, item), QStringLiteral("terminal"));
            if (r.outcome != InspectionSave::Outcome::Saved)
                ++lost;
        }
    }
    for (const QString& text : reported)
        std::fprintf(stderr, "%s\n", qPrintable(text));
    return lost;
}

QStringList column(const QString& sql)
{
    QStringList values;
    for (const QVariantList& row : DbConnection().execute(sql).rows)
        values << row.value(0).toString();
    return values;
}

} // namespace

class TestInspectionNumbering : public QObject {
    Q_OBJECT
private slots:
    void twoTerminals();
};

void TestInspectionNumbering::twoTerminals()
{
    EmbeddedTestDb db(EmbeddedTestDb::Content::SchemaOnly);
    QVERIFY(db.ok());
    QList<QProcess*> terminals;
    for (int part = 0; part < 2; ++part) {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildSwitch), QString::number(part));
        env.insert(QStringLiteral("TALO_DB"), db.databaseFile());
        env.insert(QStringLiteral("TALO_DATA"), db.dataDir());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        terminals << p;
    }
    for (QProcess* p : terminals)
        p->start(QCoreApplication::applicationFilePath(), {});
    for (QProcess* p : terminals) {
        QVERIFY(p->waitForFinished(300000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);  // saves lost
    }

    // Own inspections of both terminals and the shared ones, each once, numbered 001 onwards.
    const int headers = 3 * PerTerminal;
    QStringList expected;
    for (int n = 1; n <= headers; ++n)
        expected << QStringLiteral("20240311%1").arg(n, 3, 10, QLatin1Char('0'));
    QCOMPARE(column(QStringLiteral("SELECT process_num FROM Q_CHOJUNGJONGTEST_RESULT ORDER BY process_num")), expected);
    QCOMPARE(column(QStringLiteral("SELECT COUNT(DISTINCT seq) FROM Q_CHOJUNGJONGTEST_RESULT")),
             QStringList{QString::number(headers)});
    // Every header has its one item row, under its own number.
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB S JOIN Q_CHOJUNGJONGTEST_RESULT R "
                                   "ON R.process_num = S.process_num AND R.seq = S.seq")),
             QStringList{QString::number(headers)});
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB")),
             QStringList{QString::number(headers)});
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(ChildSwitch))
        return runTerminal(qEnvironmentVariableIntValue(ChildSwitch));
    TestInspectionNumbering test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_inspectionnumbering.moc"

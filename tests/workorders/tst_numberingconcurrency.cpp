// Two terminals on one embedded database drawing day numbers as fast as they can: every
// production-result number and every work-order number is used once, and no start or
// registration is lost. The test program runs itself twice more as the two terminals.
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "db/Db.h"
#include "db/NumberedBatch.h"
#include "support/TestSupport.h"
#include "base/JobKeys.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"
#include "core/Clock.h"
#include "workorders/WorkOrderScreens.h"
#include "base/workorders/WorkOrderSql.h"
#include "workorders/frm_S_jakupjisi_list.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <cstdio>

namespace {

// Each terminal does 200 starts or registrations, so the parent seeds 400 orders and expects 400
// numbers in all.
constexpr int PerTerminal = 200;
const QString Day = QStringLiteral("2026-02-01");
const QString Day8 = QStringLiteral("20260201");
// When this environment variable is set, main runs a terminal instead of the tests; its value is
// the mode, either "start" or "register".
const char* ChildSwitch = "TALO_NUMBERING_TERMINAL";

// Takes the result screen's place: loading it does nothing.
QString orderKey(int i)
{
    // Pads to four digits: orderKey(7) gives "ORD0007". The seed uses the key as the order's seq
    // and prod_no, and the key plus "-1" as its one step.
    return QStringLiteral("ORD%1").arg(i, 4, 10, QLatin1Char('0'));
}

// One terminal: starts its steps through the step list (a stand-in result screen takes
// the keys, so no notice waits for a touch), or registers work orders.
int runTerminal(const QString& mode, int part)
{
    // The parent passes the database file and the data directory through the environment, so both
    // terminals open the same embedded database.
    UseEmbeddedDatabase(qEnvironmentVariable("TALO_DB"));
    AppPaths::setDataDir(qEnvironmentVariable("TALO_DATA"));
    QStringList reported;
    // Every report is recorded and answered Ok, so nothing waits for a touch. Any report that
    // appears during a click counts that start as lost.
    Reporter::install([&reported](const Reporter::Message& s) {
        reported << s.text;
        return Reporter::Answer::Ok;
    });
    // A failed connection exits with 100. Any nonzero exit fails the parent's exit-code check.
    if (!DbConnect())
        return 100;
    int lost = 0;
    if (mode == QLatin1String("start")) {
        registerWorkOrderScreens();
        // The result screen is a bare widget with a loader that does nothing, so a successful
        // start opens a screen that asks for nothing.
        ScreenRegistry::registerScreen<RunningJobKey>(
            ScreenNames::ProductionResult, [] { return new QWidget; }, [](QWidget*, const RunningJobKey&) {});
        auto* steps = qobject_cast<frm_S_jakupjisi_list*>(ScreenRegistry::show(QStringLiteral("frm_S_jakupjisi_list")));
        // Part 0 takes orders 0–199 and part 1 takes 200–399. The terminals never touch the same
        // step; they contend only for the day's result numbers.
        for (int i = part * PerTerminal; i < (part + 1) * PerTerminal; ++i) {
            steps->lvSeq = orderKey(i);
            steps->lsQuery();
            auto* grid = steps->findChild<QTableView*>(QStringLiteral("ss"));
            // Row 0 is taken as the order's only step. Column 2 just has to be a cell in that row
            // to make it current.
            grid->setCurrentIndex(grid->model()->index(0, 2));
            const int before = reported.size();
            QTest::mouseClick(steps->findChild<QPushButton*>(QStringLiteral("btnStart")), Qt::LeftButton);
            if (reported.size() != before)
                ++lost;
        }
    } else {
        // Registrations are numbered by the real current day (the children never fix the clock),
        // which is why the parent works out day8 from Clock::today as well.
        const QString today = Clock::todayText();
        const QString day8 = Clock::today().toString(QStringLiteral("yyyyMMdd"));
        for (int i = 0; i < PerTerminal; ++i) {
            WorkOrderSql::Registration r;
            r.processCode = QStringLiteral("1000");
            // Each terminal registers under its own machine, P-0 or P-1, so the parent can tell
            // whether both got rows in.
            r.equipmentCode = QStringLiteral("P-%1").arg(part);
            r.today = today;
            r.productCode = QStringLiteral("FG-1");
            // NumberedBatch::run draws the next number for day8; the lambda builds the insert for
            // whatever number was drawn.
            const auto result = NumberedBatch::run(
                DbConnection(), WorkOrderSql::nextWorkOrderNumber(day8), day8,
                [&](const QString& number) -> std::optional<QStringList> {
                    r.number = number;
                    return QStringList{WorkOrderSql::insertWorkOrder(r)};
                },
                QStringLiteral("terminal"), 1);
            // Any outcome other than Done counts as a lost registration.
            if (result.outcome != NumberedBatch::Outcome::Done)
                ++lost;
        }
    }
    // Reports go to stderr, and the parent forwards that to its own output.
    for (const QString& text : reported)
        std::fprintf(stderr, "%s\n", qPrintable(text));
    // The exit code is the number of lost starts or registrations; the parent requires 0.
    return lost;
}

} // namespace

class TestNumberingConcurrency : public QObject {
    Q_OBJECT
private slots:
    void twoTerminals_data();
    void twoTerminals();
};

void TestNumberingConcurrency::twoTerminals_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("job starts") << "start";
    QTest::newRow("registrations") << "register";
}

void TestNumberingConcurrency::twoTerminals()
{
    QFETCH(QString, mode);
    EmbeddedTestDb db(EmbeddedTestDb::Content::SchemaOnly);
    QVERIFY(db.ok());
    {
        // The unique keys stay (each terminal's schema check would put them back anyway): a
        // number drawn twice fails its insert, the terminal counts that start or registration
        // as lost, and the distinct-number checks below see what was stored.
        QSqlDatabase sql = QSqlDatabase::database(DbConnection().qtConnectionName());
        QSqlQuery q(sql);
        // The 802 seed inserts (two masters plus 400 orders with one step each) commit as one
        // transaction.
        QVERIFY(q.exec(QStringLiteral("BEGIN")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, product_name, type, use_yn) "
                                      "VALUES ('FG-1', 'P-1', '제품', '완제품', 1)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO B_PROCESS (process_code, process_name) VALUES ('1000', '프레스')")));
        for (int i = 0; i < 2 * PerTerminal; ++i) {
            const QString key = orderKey(i);
            QVERIFY(q.exec(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (seq, prod_no, jisi_date, product_code, end_yn) "
                                          "VALUES ('%1', '%1', '%2', 'FG-1', '1')").arg(key, Day)));
            // Each step is not started (end_yn '1'), has key plus "-1" as PROD_NO, and alternates
            // machine P-0 and P-1 with i % 2. The join check at the end relies on these machines.
            QVERIFY(q.exec(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (Seq, seq_SUB, Jakup_Sun, process_code, "
                                          "equipment_code, product_code, jisi_date, ORDER_QTY, QTY, EMPLOYEE_Su, end_yn, "
                                          "PROD_NO) VALUES ('%1', '%1-1', 1, '1000', 'P-%3', 'FG-1', '%2', 10, 0, 1, "
                                          "'1', '%1-1')").arg(key, Day).arg(i % 2)));
        }
        QVERIFY(q.exec(QStringLiteral("COMMIT")));
    }

    QList<QProcess*> terminals;
    for (int part = 0; part < 2; ++part) {
        // The QProcess objects are parented to the test object, which owns them.
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildSwitch), mode);
        env.insert(QStringLiteral("TALO_PART"), QString::number(part));
        env.insert(QStringLiteral("TALO_DB"), db.databaseFile());
        env.insert(QStringLiteral("TALO_DATA"), db.dataDir());
        // The offscreen platform lets each child's QApplication build the step list without a
        // display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        terminals << p;
    }
    // Both children start before either is waited on, so they draw numbers at the same time.
    for (QProcess* p : terminals)
        p->start(QCoreApplication::applicationFilePath(), {});
    for (QProcess* p : terminals) {
        // Each terminal gets up to 300000 ms, which is five minutes.
        QVERIFY(p->waitForFinished(300000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);  // starts or registrations lost
    }

    // Returns the first column of every row as text.
    const auto column = [](const QString& sql) {
        QStringList values;
        for (const QVariantList& row : DbConnection().execute(sql).rows)
            values << row.value(0).toString();
        return values;
    };
    QStringList expected;
    if (mode == QLatin1String("start")) {
        // Starts are numbered by the instruction day Day8, not today: the expected list is
        // "20260201001" through "20260201400". Matching the sorted column exactly shows there is
        // no gap and no duplicate.
        for (int n = 1; n <= 2 * PerTerminal; ++n)
            expected << Day8 + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        QCOMPARE(column(QStringLiteral("SELECT Op_Seq FROM P_SANGSAN_MASTER ORDER BY Op_Seq")), expected);
        QCOMPARE(column(QStringLiteral("SELECT COUNT(DISTINCT Op_Seq_sub) FROM P_SANGSAN_MASTER")),
                 QStringList{QString::number(2 * PerTerminal)});
        // All 400 steps must end marked running ('2'); a lost update would leave one at '1'.
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER_SUB WHERE end_yn = '2'")),
                 QStringList{QString::number(2 * PerTerminal)});
        // Every result carries its own step's machine.
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM P_SANGSAN_MASTER P JOIN B_JAKUPJISI_MASTER_SUB S "
                                       "ON S.seq_SUB = P.Seq AND S.equipment_code = P.Equipment_Code")),
                 QStringList{QString::number(2 * PerTerminal)});
    } else {
        // Work-order numbers use today's date, so it is computed here the same way the children
        // do.
        const QString day8 = Clock::today().toString(QStringLiteral("yyyyMMdd"));
        for (int n = 1; n <= 2 * PerTerminal; ++n)
            expected << day8 + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        // The seeded prod_no values start with "ORD", so only registered work orders match the
        // day8 prefix.
        QCOMPARE(column("SELECT prod_no FROM B_JAKUPJISI_MASTER WHERE prod_no LIKE '" + day8 + "%' ORDER BY prod_no"),
                 expected);
        QCOMPARE(column("SELECT COUNT(DISTINCT seq) FROM B_JAKUPJISI_MASTER WHERE prod_no LIKE '" + day8 + "%'"),
                 QStringList{QString::number(2 * PerTerminal)});
        // Both terminals got their share in.
        QCOMPARE(column("SELECT COUNT(DISTINCT equipment_code) FROM B_JAKUPJISI_MASTER WHERE prod_no LIKE '" + day8
                        + "%'"),
                 QStringList{QStringLiteral("2")});
    }
}

int main(int argc, char* argv[])
{
    // The child path needs a QApplication because it builds widgets; the test path needs only
    // QCoreApplication.
    if (qEnvironmentVariableIsSet(ChildSwitch)) {
        QApplication app(argc, argv);
        return runTerminal(qEnvironmentVariable(ChildSwitch), qEnvironmentVariableIntValue("TALO_PART"));
    }
    QCoreApplication app(argc, argv);
    TestNumberingConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_numberingconcurrency.moc"

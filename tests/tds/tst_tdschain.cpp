// The terminal's own connection code through unixODBC and FreeTDS ("SQL Server") to the
// loopback TDS peer: the connection string, Korean text in both column kinds, row counts of
// a batch, server errors.
#include "core/Config.h"
#include "db/Db.h"
#include "app/ServerClock.h"
#include "core/Clock.h"
#include "db/DemoPlant.h"
#include "db/NumberedBatch.h"
#include "base/production/ProductionSql.h"
#include "base/reports/ReportSql.h"
#include "base/workorders/WorkOrderSql.h"
#include "db/SqlValue.h"
#include "support/PlantJob.h"
#include "support/TdsPeerProcess.h"
#include "support/TestSupport.h"

#include <QTest>

// Each test gets a fresh peer process, message recorder and connected terminal. The demo plant
// file is built once and shared, so rows written by one test remain for the later ones.
class TdsChainTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connectsWithTheConfiguredString();
    void koreanTextRoundTrips_data();
    void koreanTextRoundTrips();
    void batchRowCountsAreChecked();
    void jobFromStartToFinalEnd();
    void serverClockReadAtStartUp();
    void valuesReadAsTheEmbeddedEngineGivesThem_data();
    void valuesReadAsTheEmbeddedEngineGivesThem();

private:
    // Reads the peer's database file directly, bypassing the driver chain.
    QueryResult onServer(const QString& sql) { return m_peer->onServer(sql); }

    QTemporaryDir m_dir;
    QString m_plant;
    std::unique_ptr<TdsPeerProcess> m_peer;
    std::unique_ptr<TdsTerminal> m_terminal;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TdsChainTest::initTestCase()
{
    // The plant file lives in m_dir, which is removed when the test object goes.
    m_plant = m_dir.filePath(QStringLiteral("plant.sqlite"));
    DbError error;
    QVERIFY2(DemoPlant::ensure(m_plant, QStringLiteral("127.0.0.1"), &error), qPrintable(error.description));
}

void TdsChainTest::init()
{
    // The peer is started first because the terminal needs its port. The recorder is installed
    // before connect(), so a failed login's message box is recorded and becomes the failure text.
    m_peer = std::make_unique<TdsPeerProcess>(m_plant);
    QVERIFY(m_peer->started());
    m_messages = std::make_unique<MessageRecorder>();
    m_terminal = std::make_unique<TdsTerminal>(m_peer->port());
    QVERIFY2(m_terminal->connect(), qPrintable(m_messages->texts().join(QLatin1Char('\n'))));
}

void TdsChainTest::cleanup()
{
    // The terminal goes first, so its connection is released while the peer still runs; the peer
    // process is stopped last.
    m_terminal.reset();
    m_messages.reset();
    m_peer.reset();
}

void TdsChainTest::connectsWithTheConfiguredString()
{
    const TerminalConfig& c = Config();
    // The address is the one TdsTerminal wrote into conf.ini and ReadConfig loaded.
    QCOMPARE(c.ServerAddress, QStringLiteral("127.0.0.1,%1").arg(m_peer->port()));
    QCOMPARE(Connection::connectionString(c.ServerAddress, c.DBUser, c.DBPwd, c.DBName),
             QStringLiteral("DRIVER={SQL Server};Server=127.0.0.1,%1;UID=%2;PWD=%3; database =MES_TALO;")
                 .arg(m_peer->port())
                 .arg(c.DBUser, c.DBPwd));
    const QStringList log = m_peer->log();
    // Exactly one successful login is expected: the one made by init().
    QVERIFY2(log.filter(QStringLiteral("login conn=")).filter(QStringLiteral(" ok")).size() == 1, qPrintable(log.join('\n')));
    // FreeTDS drops " database " from the string: the USE after opening selects the database.
    QVERIFY2(m_peer->batches().contains(QStringLiteral("USE [MES_TALO]")), qPrintable(log.join('\n')));
}

void TdsChainTest::koreanTextRoundTrips_data()
{
    QTest::addColumn<QString>("varcharText");
    QTest::addColumn<QString>("nvarcharText");
    QTest::newRow("hangul") << QStringLiteral("한글품번-01") << QStringLiteral("긁힘 불량, 재작업 필요");
    QTest::newRow("mixed") << QStringLiteral("FG-1001 완") << QStringLiteral("ÄÖ ß 日本 — 혼합");
    QTest::newRow("quote") << QStringLiteral("작업자's") << QStringLiteral("O'Brien 김");
}

void TdsChainTest::koreanTextRoundTrips()
{
    QFETCH(QString, varcharText);
    QFETCH(QString, nvarcharText);
    // The data tag ("hangul", "mixed", "quote") is the row key, so each data row inserts and reads
    // its own record.
    const QString key = QString::fromLatin1(QTest::currentDataTag());
    // Product_code gets a plain literal and Bigo an N'' literal, so both the varchar and the
    // nvarchar paths are exercised. The "quote" row puts apostrophes through SqlValue::sqlText.
    QVERIFY(DbExecute(QStringLiteral("INSERT INTO P_BADQTY (Op_seq_sub, ProcessBad_code, Product_code, Bigo, Bad_Qty) "
                                     "VALUES ('%1', 'B01', '%2', N'%3', 1.5)")
                          .arg(SqlValue::sqlText(key), SqlValue::sqlText(varcharText), SqlValue::sqlText(nvarcharText)),
                      DbConnection(), QStringLiteral("test")));
    const auto row = DbGetRow(QStringLiteral("SELECT Product_code, Bigo, Bad_Qty FROM P_BADQTY WHERE Op_seq_sub = %1")
                                  .arg(QLatin1Char('\'') + SqlValue::sqlText(key) + QLatin1Char('\'')),
                              DbConnection(), QStringLiteral("test"));
    QVERIFY(row);
    QCOMPARE(row->size(), 3);
    // varchar of the Korean collation travels in code page 949.
    QCOMPARE(row->at(0).toString(), varcharText);
    QCOMPARE(row->at(1).toString(), nvarcharText);
    // 1.5 checks that a fractional quantity comes back intact.
    QCOMPARE(row->at(2).toDouble(), 1.5);
}

void TdsChainTest::batchRowCountsAreChecked()
{
    // One insert and one update of key R1, each affecting one row, meet the count of 1; afterwards
    // Bad_Qty is 3.
    const QStringList good = {
        QStringLiteral("\nINSERT INTO P_BADQTY (Op_seq_sub, ProcessBad_code, Bad_Qty) VALUES ('R1', 'B01', 2)"),
        QStringLiteral("\nUPDATE P_BADQTY SET Bad_Qty = 3 WHERE Op_seq_sub = 'R1'"),
    };
    QVERIFY(DbExecuteBatchCount(good, DbConnection(), QStringLiteral("test"), 1));
    QCOMPARE(DbGetValue(QStringLiteral("SELECT Bad_Qty FROM P_BADQTY WHERE Op_seq_sub = 'R1'"), DbConnection(), QString()).toInt(), 3);

    // The DELETE matches no row, so the batch fails its count and the UPDATE before it is undone:
    // Bad_Qty stays 3, not 9.
    const QStringList missing = {
        QStringLiteral("\nUPDATE P_BADQTY SET Bad_Qty = 9 WHERE Op_seq_sub = 'R1'"),
        QStringLiteral("\nDELETE FROM P_BADQTY WHERE Op_seq_sub = 'nothing'"),
    };
    QVERIFY(!DbExecuteBatchCount(missing, DbConnection(), QStringLiteral("행 확인"), 1));
    QCOMPARE(DbGetValue(QStringLiteral("SELECT Bad_Qty FROM P_BADQTY WHERE Op_seq_sub = 'R1'"), DbConnection(), QString()).toInt(), 3);
    // A failed row count shows no message box; it is only written to the error log under the given
    // location text.
    QVERIFY(m_messages->shown().isEmpty());
    QVERIFY(m_terminal->errorLog().contains(QStringLiteral("ERR LOCATION : 행 확인 / \r\n\r\n")));
    // No transaction is left open on the peer once the short batch has been rolled back.
    QCOMPARE(m_peer->stats().transactions, 0);
}

// Job start (number drawn, step looked at again, result inserted, step marked running), the
// good quantity stored at once, and the job end of the final process, each as the screens
// send them, through the chain; then the server holds the finished job.
void TdsChainTest::jobFromStartToFinalEnd()
{
    PlantJob job = insertPlantJob(50);
    const QString step = job.step;
    QString seenStatus;
    // The check reads the step's status inside the start transaction. It keeps the value it saw
    // and lets the start go ahead only while the status is "1".
    const auto started = startPlantJob(job, 1, NumberedBatch::Check{WorkOrderSql::stepStatus(step), [&](const QueryResult& now) {
                                           seenStatus = now.rows.value(0).value(0).toString();
                                           return seenStatus == QLatin1String("1");
                                       }});
    QCOMPARE(started.outcome, NumberedBatch::Outcome::Done);
    QVERIFY(NumberedBatch::isDayNumber(started.number, job.day8));
    // After a successful start the step reads "2" on the server, which is why the second start
    // below is refused.
    QCOMPARE(onServer(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER_SUB WHERE seq_SUB = '%1'").arg(step)).rows.value(0).value(0).toString(),
             QStringLiteral("2"));

    // Starting the same step again is refused by the look inside the transaction.
    PlantJob same = job;
    // The same step now reads "2", so the check fails and the start is refused instead of drawing
    // a second number.
    const auto again = startPlantJob(same, 1, NumberedBatch::Check{WorkOrderSql::stepStatus(step), [](const QueryResult& now) {
                                         return now.rows.value(0).value(0).toString() == QLatin1String("1");
                                     }});
    QCOMPARE(again.outcome, NumberedBatch::Outcome::Refused);

    QVERIFY(DbExecute(ProductionSql::goodQuantity(150, job.result), DbConnection(), QStringLiteral("양품")));
    // The good quantity must be on the server right after this single statement, not later with
    // the job end.
    QCOMPARE(onServer(QStringLiteral("SELECT Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '%1'").arg(job.result)).rows.value(0).value(0).toInt(),
             150);

    const ProductionSql::JobEnd end = plantJobEnd(job, true);
    const QStringList statements = ProductionSql::jobEndStatements(end);
    QVERIFY(DbExecuteBatch(statements, DbConnection(), QStringLiteral("작업종료")));
    QVERIFY2(m_messages->shown().isEmpty(), qPrintable(m_messages->texts().join('|')));
    // One round trip for the whole job end, one for its commit.
    QVERIFY(m_peer->batches().last().startsWith(QLatin1String("COMMIT TRANSACTION")));
    QCOMPARE(onServer(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER_SUB WHERE seq_SUB = '%1'").arg(step)).rows.value(0).value(0).toString(),
             QStringLiteral("3"));
    // The receipt row is looked up by the first 11 characters of the result number.
    QCOMPARE(onServer(QStringLiteral("SELECT COUNT(*) FROM P_PRODUCT_IPGO WHERE ipgo_no = '%1'").arg(job.result.left(11))).rows.value(0).value(0).toInt(),
             1);
    // The commit has closed the job-end transaction on the peer.
    QCOMPARE(m_peer->stats().transactions, 0);
}

// The start-up reads the server's date and time as texts and sets the clock from them.
void TdsChainTest::serverClockReadAtStartUp()
{
    QDateTime seen;
    // Returning true accepts the server time; the callback only records it here instead of setting
    // the clock.
    QVERIFY(ServerClock::SyncFromServer([&](const QDateTime& t) {
        seen = t;
        return true;
    }));
    QVERIFY(seen.isValid());
    // The peer runs on this machine, so its time must be within 60 s of the local clock.
    QVERIFY2(qAbs(seen.secsTo(QDateTime::currentDateTime())) < 60, qPrintable(seen.toString(Qt::ISODate)));
    QVERIFY(m_messages->shown().isEmpty());
}

// What the screens read comes back through the driver as the embedded engine gives it:
// numbers of numeric columns, Korean names, dates and times as texts, computed columns.
void TdsChainTest::valuesReadAsTheEmbeddedEngineGivesThem_data()
{
    // Every statement is built for today's date; the demo plant has to list rows for it, which the
    // test checks.
    const QString today = Clock::todayText();
    QTest::addColumn<QString>("statement");
    QTest::newRow("overview") << WorkOrderSql::overviewList(today);
    QTest::newRow("results list") << ReportSql::productionResults(today, QStringLiteral("127.0.0.1"));
    QTest::newRow("defect list") << ReportSql::defects(today);
    QTest::newRow("downtime list") << ReportSql::downtime(today);
    QTest::newRow("plant processes") << ReportSql::plantProcesses(today);
}

void TdsChainTest::valuesReadAsTheEmbeddedEngineGivesThem()
{
    QFETCH(QString, statement);
    // The embedded engine read of the same statement is the reference. The driver's result must
    // match it in column names, row count and, cell by cell, in null-ness and text form.
    const QueryResult expected = onServer(statement);
    QVERIFY2(expected.ok(), qPrintable(expected.error.description));
    const QueryResult chain = DbConnection().execute(statement);
    QVERIFY2(chain.ok(), qPrintable(chain.error.description));
    QCOMPARE(chain.columns, expected.columns);
    QCOMPARE(chain.rows.size(), expected.rows.size());
    // Without rows, the cell comparison below would pass without checking anything.
    QVERIFY2(!expected.rows.isEmpty(), "the demo plant lists nothing here");
    for (qsizetype r = 0; r < expected.rows.size(); ++r)
        for (qsizetype c = 0; c < expected.columns.size(); ++c) {
            const QVariant& e = expected.rows.at(r).at(c);
            const QVariant& g = chain.rows.at(r).at(c);
            // An empty text stored in a number column is 0 on SQL Server (its column is typed);
            // only the embedded engine keeps the text.
            if (e.typeId() == QMetaType::QString && e.toString().isEmpty() && g.typeId() != QMetaType::QString
                && g.toDouble() == 0)
                continue;
            QVERIFY2(e.isNull() == g.isNull() && e.toString() == g.toString(),
                     qPrintable(QStringLiteral("row %1 %2: embedded '%3' (%4), through the driver '%5' (%6)")
                                    .arg(r)
                                    .arg(expected.columns.at(c), e.toString(), QString::fromLatin1(e.typeName()), g.toString(),
                                         QString::fromLatin1(g.typeName()))));
        }
}

QTEST_MAIN(TdsChainTest)
#include "tst_tdschain.moc"

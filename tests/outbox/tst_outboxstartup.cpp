// The outbox at the terminal's start-up: opened, probed and sending on SQL Server; never on
// the embedded database; a file that cannot be opened goes to the error log and the terminal
// runs without an outbox.
#include "app/OutboxStartup.h"
#include "core/AppPaths.h"
#include "db/Db.h"
#include "db/DemoPlant.h"
#include "db/Outbox.h"
#include "support/TdsPeerProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTest>

class OutboxStartupTest : public QObject {
    Q_OBJECT

private slots:
    void onSqlServer();
    void notOnTheEmbeddedDatabase();
    void unopenableFileIsLogged();
};

void OutboxStartupTest::onSqlServer()
{
    QTemporaryDir dir;
    const QString plant = dir.filePath(QStringLiteral("plant.sqlite"));
    DbError error;
    QVERIFY2(DemoPlant::ensure(plant, QStringLiteral("127.0.0.1"), &error), qPrintable(error.description));
    TdsPeerProcess peer(plant);
    QVERIFY(peer.started());
    MessageRecorder messages;
    TdsTerminal terminal(peer.port(), 3, 3);
    QVERIFY(terminal.connect());

    startOutbox();
    Outbox* outbox = Outbox::current();
    QVERIFY(outbox);
    QVERIFY(outbox->enabled());  // the demo plant has the applied table
    QCOMPARE(outbox->settings().file, Outbox::defaultFile());
    QVERIFY(QFile::exists(Outbox::defaultFile()));
    startOutbox();  // once only
    QCOMPARE(Outbox::current(), outbox);
    stopOutbox();
    QVERIFY(!Outbox::current());
    QVERIFY(messages.shown().isEmpty());
}

void OutboxStartupTest::notOnTheEmbeddedDatabase()
{
    EmbeddedTestDb db;
    QVERIFY(db.ok());
    startOutbox();
    QVERIFY(!Outbox::current());
    QVERIFY(!QFile::exists(Outbox::defaultFile()));
}

void OutboxStartupTest::unopenableFileIsLogged()
{
    TempDataDir data;
    UseSqlServer();
    // A folder where the file belongs: the outbox cannot be made there.
    QVERIFY(QDir().mkpath(Outbox::defaultFile()));
    MessageRecorder messages;
    startOutbox();
    QVERIFY(!Outbox::current());
    QVERIFY2(readTextFile(AppPaths::errorLogFile()).contains(Outbox::defaultFile()),
             qPrintable(readTextFile(AppPaths::errorLogFile())));
    QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));  // the terminal starts as before
}

QTEST_MAIN(OutboxStartupTest)
#include "tst_outboxstartup.moc"

// The outbox on the terminal alone: the kept copy's fixed time, the entry's round trip
// through its text, the back-off, and the file: durable sequences never used twice, the
// archive, the file's rules (owner-only, no link) and an outbox that cannot be written.
#include "db/Outbox.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Fills every field, including the optional expectedRows, check and numbering, so that the round
// trip and the stored copies compare all of them. The key also appears inside the statement, so
// entries made with different keys differ in their statements as well as in resultKey.
KeptEntry sampleEntry(const QString& key = QStringLiteral("20240501001001"))
{
    KeptEntry e;
    e.kind = KeptKind::Defect;
    e.resultKey = key;
    e.workOrderKey = QStringLiteral("20240501001");
    e.stepKey = QStringLiteral("20240501001001");
    e.worker = QStringLiteral("E1001");
    // The nonzero milliseconds show that the round trip keeps sub-second time.
    e.enteredAt = QDateTime(QDate(2024, 5, 1), QTime(13, 45, 7, 120));
    e.statements = {QStringLiteral("UPDATE P_RESULT SET Bad_Qty = 3 WHERE Op_seq_sub = '%1'").arg(key)};
    e.expectedRows = 1;
    e.check = KeptEntry::Check{QStringLiteral("SELECT status FROM P_RESULT WHERE Op_seq_sub = 'x'"), QStringLiteral("진행"), -1};
    e.numbering = KeptEntry::Numbering{QStringLiteral("SELECT next"), QStringLiteral("20240501"), QStringLiteral("{N}")};
    e.entered = {{QStringLiteral("불량코드"), QStringLiteral("B01")}, {QStringLiteral("수량"), QStringLiteral("3")}};
    return e;
}

} // namespace

class OutboxTest : public QObject {
    Q_OBJECT

private slots:
    void entryTime_data();
    void entryTime();
    void entryRoundTrip();
    void backoff_data();
    void backoff();
    void sequencesNeverReused();
    void fileRules();
    void notKept_data();
    void notKept();
};

void OutboxTest::entryTime_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");
    // Replacement text for a call, built from the fixed time used in entryTime() with style 121.
    // For example, 13:45:07.120 on that day becomes '2024-05-01 13:45:07.120'.
    const QString t = QStringLiteral("CONVERT(datetime, '2024-05-01 13:45:07.120', 121)");
    QTest::newRow("plain") << QStringLiteral("UPDATE P SET d = getdate() WHERE k = 1")
                           << QStringLiteral("UPDATE P SET d = %1 WHERE k = 1").arg(t);
    // Matching ignores case and allows blanks between the parentheses, and each call in the
    // statement is replaced.
    QTest::newRow("upper case, blanks") << QStringLiteral("SELECT GETDATE ( ), GetDate()") << QStringLiteral("SELECT %1, %1").arg(t);
    QTest::newRow("inside convert") << QStringLiteral("replace(convert(varchar, getdate(), 108),':','')")
                                    << QStringLiteral("replace(convert(varchar, %1, 108),':','')").arg(t);
    // Text inside single-quoted strings, N strings, line and block comments, and bracketed names
    // stays unchanged.
    QTest::newRow("in a string") << QStringLiteral("INSERT INTO R (remark) VALUES ('getdate() 고장')")
                                 << QStringLiteral("INSERT INTO R (remark) VALUES ('getdate() 고장')");
    QTest::newRow("in an N string") << QStringLiteral("SELECT N'GETDATE()'") << QStringLiteral("SELECT N'GETDATE()'");
    QTest::newRow("in comments") << QStringLiteral("SELECT 1 -- getdate()\n/* getdate() */")
                                 << QStringLiteral("SELECT 1 -- getdate()\n/* getdate() */");
    QTest::newRow("bracketed name") << QStringLiteral("SELECT [getdate] FROM T") << QStringLiteral("SELECT [getdate] FROM T");
    // A name that only starts with getdate, or a call qualified with x., is not the function and
    // is left alone. The same holds for a bare getdate without parentheses.
    QTest::newRow("column named like it") << QStringLiteral("SELECT getdate_col, x.getdate() FROM T")
                                          << QStringLiteral("SELECT getdate_col, x.getdate() FROM T");
    QTest::newRow("not a call") << QStringLiteral("SELECT getdate FROM T") << QStringLiteral("SELECT getdate FROM T");
    // The doubled quote inside the value must not disturb the string scan: the value stays as it
    // is, and the call after it is still replaced.
    QTest::newRow("quote in value kept") << QStringLiteral("UPDATE R SET a = 'O''Neil', d = getdate()")
                                         << QStringLiteral("UPDATE R SET a = 'O''Neil', d = %1").arg(t);
}

void OutboxTest::entryTime()
{
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    // The time is passed in rather than read from a clock, so the expected text is fixed.
    QCOMPARE(withEntryTime(statement, QDateTime(QDate(2024, 5, 1), QTime(13, 45, 7, 120))), expected);
}

void OutboxTest::entryRoundTrip()
{
    const KeptEntry e = sampleEntry();
    const std::optional<KeptEntry> back = KeptEntry::fromJson(e.toJson());
    QVERIFY(back.has_value());
    QVERIFY(*back == e);
    // With the optional parts reset, the round trip must bring them back as absent, not as default
    // values.
    KeptEntry bare = e;
    bare.expectedRows.reset();
    bare.check.reset();
    bare.numbering.reset();
    QVERIFY(KeptEntry::fromJson(bare.toJson()) == bare);
    // An unknown format number and text that is not JSON both give an empty optional.
    QVERIFY(!KeptEntry::fromJson("{\"format\": 99}").has_value());
    QVERIFY(!KeptEntry::fromJson("not json").has_value());
}

void OutboxTest::backoff_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("ms");
    // Zero failures means no wait. After that the wait doubles from 1000 ms (1000 × 2^(n−1)), so
    // the sixth failure gives 32000. The seventh would give 64000, which is capped at 60000.
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("first") << 1 << 1000;
    QTest::newRow("second") << 2 << 2000;
    QTest::newRow("sixth") << 6 << 32000;
    QTest::newRow("capped") << 7 << 60000;
    // A count far past the cap must still give 60000, so the doubling must not overflow.
    QTest::newRow("long outage") << 10000 << 60000;
}

void OutboxTest::backoff()
{
    QFETCH(int, failures);
    QFETCH(int, ms);
    QCOMPARE(OutboxSend::backoffMs(failures), ms);
}

void OutboxTest::sequencesNeverReused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("outbox.sqlite"));
    const QString archive = dir.filePath(QStringLiteral("archive.sqlite"));
    QString why;
    {
        OutboxFile f;
        QVERIFY2(f.open(path, &why), qPrintable(why));
        // Sequences start at 1 in a new file and rise by one with each append.
        QCOMPARE(f.append(sampleEntry(QStringLiteral("A")), &why), std::optional<qint64>(1));
        QCOMPARE(f.append(sampleEntry(QStringLiteral("B")), &why), std::optional<qint64>(2));
        QCOMPARE(f.append(sampleEntry(QStringLiteral("C")), &why), std::optional<qint64>(3));
        QVERIFY(f.setState(1, OutboxFile::State::Sent, QString(), &why));
        QVERIFY(f.setState(2, OutboxFile::State::Refused, QStringLiteral("거부"), &why));
        bool refused = false;
        // Entries 2 and 3 are still pending. The flag reports that at least one of them was
        // refused.
        QCOMPARE(f.pendingCount(&refused), 2);
        QVERIFY(refused);
        // The refused entry stays first, ahead of entry 3.
        QCOMPARE(f.firstPending()->sequence, 2);
        QVERIFY2(f.setAside(3, archive, &why), qPrintable(why));
        QVERIFY(!f.setAside(3, archive, &why));  // gone from the outbox, not set aside twice
    }
    // Open again: the sequence goes on after the set-aside entry, which the archive holds.
    OutboxFile f;
    QVERIFY(f.open(path, &why));
    // Only entries 1 and 2 remain in the file, yet the next sequence is 4. The counter therefore
    // does not come from the highest row present, so the set-aside entry's number is never given
    // out again.
    QCOMPARE(f.append(sampleEntry(QStringLiteral("D")), &why), std::optional<qint64>(4));
    QVERIFY(f.raiseSequenceFloor(100, &why));
    // Raising the floor to 100 makes the next append 101.
    QCOMPARE(f.append(sampleEntry(QStringLiteral("E")), &why), std::optional<qint64>(101));
    QVERIFY(f.raiseSequenceFloor(5, &why));  // never lowered
    QCOMPARE(f.append(sampleEntry(QStringLiteral("F")), &why), std::optional<qint64>(102));
    QCOMPARE(f.integrityCheck(), QStringLiteral("ok"));

    const QList<OutboxFile::Row> pending = f.pending();
    // The pending entries are B (2), D (4), E (101) and F (102). B keeps its refused state's
    // server text and compares equal to a freshly built entry.
    QCOMPARE(pending.size(), 4);
    QCOMPARE(pending.first().entry.resultKey, QStringLiteral("B"));
    QCOMPARE(pending.first().serverText, QStringLiteral("거부"));
    QVERIFY(pending.first().entry == sampleEntry(QStringLiteral("B")));

    OutboxFile a;
    QVERIFY(a.open(archive, &why));
    // The archive opens like an outbox. It holds only entry 3, with its original sequence and the
    // time it was set aside.
    const QList<OutboxFile::Row> archived = a.all();
    QCOMPARE(archived.size(), 1);
    QCOMPARE(archived.first().sequence, 3);
    QCOMPARE(archived.first().entry.resultKey, QStringLiteral("C"));
    QVERIFY(archived.first().setAsideAt.isValid());
}

void OutboxTest::fileRules()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("outbox.sqlite"));
    QString why;
    {
        OutboxFile f;
        QVERIFY(f.open(path, &why));
    }
    struct stat st {};
    // The file's permission bits, masked to 0777, must be exactly read and write for the owner
    // alone.
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);

    // A link at the path is refused, and its target is left alone.
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    // An empty target file, so any write through the link would show up as a nonzero size.
    QFile(target).open(QIODevice::WriteOnly);
    const QString link = dir.filePath(QStringLiteral("linked.sqlite"));
    QVERIFY(QFile::link(target, link));
    OutboxFile linked;
    // Opening through the symbolic link must fail and must leave the target untouched.
    QVERIFY(!linked.open(link, &why));
    QCOMPARE(QFileInfo(target).size(), 0);

    // Another program's database is refused.
    const QString foreign = dir.filePath(QStringLiteral("foreign.sqlite"));
    {
        OutboxFile f;
        QVERIFY(f.open(foreign, &why));
    }
    Connection c;
    ConnectionSettings s;
    s.engine = ConnectionSettings::Engine::Embedded;
    s.embeddedFile = dir.filePath(QStringLiteral("plant.sqlite"));
    // Creates the plant's embedded database, then releases it so that OutboxFile can try to open
    // the same file.
    QVERIFY(c.open(s, nullptr));
    c.release();
    OutboxFile plant;
    QVERIFY(!plant.open(s.embeddedFile, &why));
    // The file is refused as not being an outbox, and the reason in why must say so.
    QVERIFY2(why.contains(QStringLiteral("단말기의 것이 아닙니다")), qPrintable(why));
}

void OutboxTest::notKept_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("folder is not a folder") << QStringLiteral("nofolder");
    QTest::newRow("disk full (file size limit)") << QStringLiteral("full");
}

// The outbox cannot be written while the server is out of reach: record() says NotKept, with
// the text that the entry was not saved, and no entry appears later.
void OutboxTest::notKept()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("outbox.sqlite"));
    MessageRecorder messages;
    if (how == QLatin1String("nofolder")) {
        // The data folder's place holds a file: nothing can be made under it, not even by root.
        TempDataDir data;
        QFile blocker(dir.filePath(QStringLiteral("data")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The outbox path lies under an ordinary file, so open() fails. The empty archive and
        // empty server settings play no part here.
        Outbox box(Outbox::Settings{blocker.fileName() + QStringLiteral("/outbox.sqlite"), QString(), QStringLiteral("10.0.0.7"), {}});
        QString why;
        QVERIFY(!box.open(&why));
        // Enabled even though the file could not be opened, so record() tries to keep the entry
        // while the link is down.
        box.setEnabled(true);
        Connection down;  // SQL Server, not connected: the link is gone
        // The queued Cancel answers the reconnect prompt, so the test does not wait on the user.
        messages.queueAnswer(Reporter::Answer::Cancel);  // the reconnect prompt of the helpers
        const Outbox::Recorded r = box.record(down, sampleEntry(), QStringLiteral("test"));
        QCOMPARE(r.outcome, Outbox::Outcome::NotKept);
        QVERIFY(r.message.startsWith(Outbox::NotKeptText));
        return;
    }
    // A child process whose files may not grow past what the empty outbox holds: every
    // append runs into the limit as into a full disk.
    {
        OutboxFile f;
        // The empty outbox is created in the parent first, so its size is what fits under the
        // child's limit. The child only opens it.
        QVERIFY(f.open(path, nullptr));
    }
    // Only the forked child runs under the file-size limit. The parent can still open and check
    // the file afterward.
    const pid_t child = fork();
    if (child == 0) {
        // By default SIGXFSZ ends the process. Ignoring it makes a write past the limit fail with
        // an error instead, as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 65536;  // room for the shared-memory index, not for the entry
        setrlimit(RLIMIT_FSIZE, &limit);
        Outbox box(Outbox::Settings{path, QString(), QStringLiteral("10.0.0.7"), {}});
        box.open(nullptr);
        box.setEnabled(true);
        Connection down;
        KeptEntry big = sampleEntry();
        // A 200000-character statement cannot fit under the 65536-byte limit, so the append must
        // fail.
        big.statements << QString(200000, QLatin1Char('x'));
        const Outbox::Recorded r = box.record(down, big, QStringLiteral("test"));
        if (r.outcome != Outbox::Outcome::NotKept || !r.message.startsWith(Outbox::NotKeptText))
            qWarning("outcome %d: %s", int(r.outcome), qPrintable(r.message));
        // _exit ends the forked copy without running exit handlers or static destructors. The
        // outcome reaches the parent only as exit code 0 or 1.
        _exit(r.outcome == Outbox::Outcome::NotKept && r.message.startsWith(Outbox::NotKeptText) ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // WIFEXITED rules out a child killed by a signal, such as SIGXFSZ, which would otherwise end
    // it.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    OutboxFile f;
    QVERIFY(f.open(path, nullptr));
    // Nothing from the failed append may remain pending, and the file must still pass its
    // integrity check.
    QCOMPARE(f.pendingCount(), 0);
    QCOMPARE(f.integrityCheck(), QStringLiteral("ok"));
}

QTEST_MAIN(OutboxTest)
#include "tst_outbox.moc"

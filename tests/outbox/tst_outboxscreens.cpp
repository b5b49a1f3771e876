// The outbox as the worker and IT see it, on a real outbox file (no server needed): the
// navigation bar's "미전송 n건", the list of waiting entries with a supervisor's retry and
// set-aside after the confirmation, and talo-sql's look into the file.
#include "db/Outbox.h"
#include "support/TestSupport.h"
#include "ui/NavigationBar.h"
#include "ui/ScreenKeys.h"
#include "ui/ScreenRegistry.h"
#include "ui/TouchLook.h"
#include "ui/frm_S_unsent.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <memory>

namespace {

// Builds one kept entry whose keys and worker are fixed, so entries differ only in kind, entry
// time and the single UPDATE statement; `minute` is both the minute past eight and the good
// quantity (minute 2 gives 08:02:00 and Good_Qty = 2), and it must stay within 0–59 for the QTime
// to be valid.
KeptEntry entry(const QString& kind, int minute)
{
    KeptEntry e;
    e.kind = kind;
    e.resultKey = QStringLiteral("20260309001001");
    e.workOrderKey = QStringLiteral("20260309001");
    e.stepKey = QStringLiteral("20260309001001");
    e.worker = QStringLiteral("E1001");
    e.enteredAt = QDateTime(QDate(2026, 3, 9), QTime(8, minute, 0));
    e.statements = {QStringLiteral("UPDATE P_RESULT SET Good_Qty = %1 WHERE Op_seq_sub = '20260309001001'").arg(minute)};
    return e;
}

// An outbox file in a temporary folder with `kinds` appended in order (through the file
// itself, as the screens' outbox and the sender see it), and the terminal's Outbox over it.
struct OutboxFixture {
    // The folder holds both the outbox file and its archive; as the first member it is destroyed
    // last, after the writer and the outbox have let go of its files.
    QTemporaryDir dir;
    // Held by pointer so it can be built in the constructor body from settings whose paths come
    // from `dir`.
    std::unique_ptr<Outbox> outbox;
    // A second handle on the same file, through which entries are appended and states changed
    // without passing through the terminal's Outbox.
    OutboxFile writer;
    // The sequence each append returned, in append order, so `sequences.at(i)` is the entry of
    // `kinds.at(i)`.
    QList<qint64> sequences;

    // The writer is opened only when the outbox opened, and either failure ends the whole test
    // run; entry i is appended with minute i, so entry times rise with the order of `kinds`.
    explicit OutboxFixture(const QStringList& kinds = {})
    {
        Outbox::Settings s;
        s.file = dir.filePath(QStringLiteral("outbox.sqlite"));
        s.archive = dir.filePath(QStringLiteral("outbox-archive.sqlite"));
        s.terminal = QStringLiteral("10.0.0.5");
        outbox = std::make_unique<Outbox>(s);
        QString error;
        if (!outbox->open(&error) || !writer.open(s.file, &error))
            qFatal("outbox: %s", qPrintable(error));
        for (int i = 0; i < kinds.size(); ++i)
            append(kinds.at(i), i);
        // From here Outbox::current() reports this outbox: a bar built before the fixture shows no
        // count, one built after shows these entries.
        Outbox::setCurrent(outbox.get());
    }
    // Clearing runs in the destructor body, before the member outbox is destroyed, so current()
    // never points at a destroyed object.
    ~OutboxFixture() { Outbox::setCurrent(nullptr); }
    // A failed append is fatal because every later check counts on the fixture's entries; the
    // sequence is recorded and returned.
    qint64 append(const QString& kind, int minute)
    {
        QString error;
        const auto sequence = writer.append(entry(kind, minute), &error);
        if (!sequence)
            qFatal("append: %s", qPrintable(error));
        sequences << *sequence;
        return *sequence;
    }
    // Marks an entry refused with the server's text through the writer; a failed QVERIFY here
    // returns from this helper, not from the calling test.
    void refuse(qint64 sequence, const QString& text)
    {
        QVERIFY(writer.setState(sequence, OutboxFile::State::Refused, text, nullptr));
    }
};

// Looks for the alarm colour's name inside the button's style sheet, ignoring case so either
// spelling of the hex digits matches.
bool isRed(const QPushButton* b)
{
    return b->styleSheet().contains(TouchLook::AlarmRed.name(), Qt::CaseInsensitive);
}

} // namespace

class OutboxScreensTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void barFollowsTheOutbox();
    void decisions_data();
    void decisions();
    void taloSqlOutbox_data();
    void taloSqlOutbox();
};

// Runs before each test; the Unsent screen is registered again every time because cleanup clears
// the registry.
void OutboxScreensTest::init()
{
    ScreenRegistry::setWindowed(true);
    frm_S_unsent::registerScreen();
}

void OutboxScreensTest::cleanup()
{
    // Drops every registered screen so each test opens a fresh list.
    ScreenRegistry::clear();
}

void OutboxScreensTest::barFollowsTheOutbox()
{
    // Records every message box shown; none may appear in this whole test.
    MessageRecorder messages;
    // No outbox (the embedded database, a file that could not be opened): nothing shown.
    NavigationBar plain(NavigationBar::Target::ResultsList);
    // Shown so that isVisible() reports the bar's own choice of labels.
    plain.show();
    QVERIFY(!plain.findChild<QPushButton*>(QStringLiteral("lblUnsent")));
    QVERIFY(plain.lblTime->isVisible());

    // Three waiting entries, so the count button reads three items.
    OutboxFixture fx({KeptKind::GoodQuantity, KeptKind::Defect, KeptKind::JobEnd});
    NavigationBar bar(NavigationBar::Target::ResultsList);
    bar.show();
    QPushButton* unsent = bar.findChild<QPushButton*>(QStringLiteral("lblUnsent"));
    QVERIFY(unsent && unsent->isVisible());
    QCOMPARE(unsent->text(), QStringLiteral("미전송 3건"));
    QVERIFY(!unsent->accessibleName().isEmpty());
    QVERIFY(!isRed(unsent));
    QVERIFY(!bar.lblTime->isVisible());
    QVERIFY(unsent->height() >= TouchLook::MinTouchTarget);

    // A refusal turns it red.
    fx.refuse(fx.sequences.at(0), QStringLiteral("작업지시가 변경되었습니다"));
    // The refusal went through the writer, so the bar is refreshed by hand; the later changes made
    // through the outbox are awaited with QTRY instead.
    bar.refreshUnsent();
    QVERIFY(isRed(unsent));
    // A refused entry is still counted as unsent; only the colour changes.
    QCOMPARE(unsent->text(), QStringLiteral("미전송 3건"));

    // Touching it opens the list with the three entries, the refused one first.
    QTest::mouseClick(unsent, Qt::LeftButton);
    // The click opened the list through the registry, so it is looked up there by its name.
    auto* list = qobject_cast<frm_S_unsent*>(ScreenRegistry::screen(ScreenNames::Unsent));
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->rows().rowCount(), 3);
    QCOMPARE(list->rows().row(0)->stateText(), QStringLiteral("거부: 작업지시가 변경되었습니다"));
    QCOMPARE(list->rows().row(1)->stateText(), QStringLiteral("대기"));

    // The outbox's own changes arrive queued (the sender reports from its thread): setting
    // the refused entry aside leaves two, no longer red; setting those aside hides it.
    QVERIFY(fx.outbox->setAside(fx.sequences.at(0)));
    // QTRY polls the event loop until the queued change reaches the bar.
    QTRY_COMPARE(unsent->text(), QStringLiteral("미전송 2건"));
    QVERIFY(!isRed(unsent));
    QTRY_COMPARE(list->rows().rowCount(), 2);  // the open list follows too
    QVERIFY(fx.outbox->setAside(fx.sequences.at(1)));
    QVERIFY(fx.outbox->setAside(fx.sequences.at(2)));
    // With no entry left the button is hidden and the clock label takes its place again.
    QTRY_VERIFY(!unsent->isVisible());
    QVERIFY(bar.lblTime->isVisible());
    QVERIFY(messages.shown().isEmpty());
}

// Each row touches one button and answers the confirmation; `unchanged` is the list as built in
// decisions(), with the middle entry refused. A Yes to retry makes it waiting again, a Yes to set
// aside removes it and creates the archive, and a No leaves everything as it was.
void OutboxScreensTest::decisions_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Reporter::Answer>("answer");
    QTest::addColumn<QStringList>("statesAfter");  // the list's states after the touch
    QTest::addColumn<bool>("archived");
    const QStringList unchanged{QStringLiteral("대기"), QStringLiteral("거부: 수량 불일치"), QStringLiteral("대기")};
    QTest::newRow("retry, yes") << "btnRetry" << Reporter::Answer::Yes
                                << QStringList{QStringLiteral("대기"), QStringLiteral("대기"), QStringLiteral("대기")} << false;
    QTest::newRow("retry, no") << "btnRetry" << Reporter::Answer::No << unchanged << false;
    QTest::newRow("set aside, yes") << "btnSetAside" << Reporter::Answer::Yes
                                    << QStringList{QStringLiteral("대기"), QStringLiteral("대기")} << true;
    QTest::newRow("set aside, no") << "btnSetAside" << Reporter::Answer::No << unchanged << false;
}

// Builds three entries, refuses the middle one, opens the list without selecting any line, touches
// one button and checks the confirmation, the list's states, the Retry button and the archive
// file.
void OutboxScreensTest::decisions()
{
    QFETCH(QString, button);
    QFETCH(Reporter::Answer, answer);
    QFETCH(QStringList, statesAfter);
    QFETCH(bool, archived);
    // The middle entry was refused; the buttons act on it though the worker chose no line.
    OutboxFixture fx({KeptKind::GoodQuantity, KeptKind::Defect, KeptKind::JobEnd});
    const qint64 refused = fx.sequences.at(1);
    fx.refuse(refused, QStringLiteral("수량 불일치"));
    auto* list = qobject_cast<frm_S_unsent*>(ScreenRegistry::open(ScreenNames::Unsent));
    QVERIFY(list);
    auto* target = list->findChild<QPushButton*>(button);
    // Enabled with no line chosen because a refused entry exists.
    QVERIFY(target && target->isEnabled());

    MessageRecorder messages;
    // The answer is queued before the click, so the recorder can answer the confirmation the click
    // shows.
    messages.queueAnswer(answer);
    QTest::mouseClick(target, Qt::LeftButton);
    // Exactly one Yes/No confirmation, naming the kind of the refused middle entry.
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown().at(0).buttons, Reporter::Buttons::YesNo);
    QVERIFY(messages.shown().at(0).text.contains(KeptKind::Defect));

    QStringList states;
    for (const UnsentRow& r : list->rows().rows())
        states << r.stateText();
    QCOMPARE(states, statesAfter);
    // Retry stays enabled only while some row still reads refused: after "retry, yes" none does
    // and it is disabled, after "set aside, no" one does and it stays enabled.
    const bool anyRefused = statesAfter.join(QLatin1Char(' ')).contains(QStringLiteral("거부"));
    QCOMPARE(list->findChild<QPushButton*>(QStringLiteral("btnRetry"))->isEnabled(), anyRefused);

    // Set aside means kept in the archive, never deleted.
    OutboxFile archive;
    const QString archivePath = fx.outbox->settings().archive;
    // The archive file must not even exist after a No; after a Yes it holds exactly the entry set
    // aside, with its sequence and kind.
    QCOMPARE(QFile::exists(archivePath), archived);
    if (archived) {
        QVERIFY(archive.open(archivePath, nullptr));
        const QList<OutboxFile::Row> kept = archive.all();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.at(0).sequence, refused);
        QCOMPARE(kept.at(0).entry.kind, KeptKind::Defect);
    }

    // Close hides the list.
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    QVERIFY(!list->isVisible());
}

// Each row damages the outbox file in one way and gives talo-sql's expected exit code and a text
// looked for in its output; every refusal exits with 2.
void OutboxScreensTest::taloSqlOutbox_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected");  // in standard output or error
    QTest::newRow("sound file") << "" << 0 << "check: ok";
    QTest::newRow("damaged page") << "page" << 2 << "check: FAILED";
    QTest::newRow("not a database") << "text" << 2 << "check: FAILED";
    QTest::newRow("another program's database") << "foreign" << 2 << "단말기의 것이 아닙니다";
    QTest::newRow("missing") << "missing" << 2 << "does not exist";
    // Root (CI runs as root) never opens what the terminal's user can write.
    if (::geteuid() == 0)
        QTest::newRow("the user's file, as root") << "owner" << 2 << "belongs to another user";
}

// Builds a 200-entry file, damages it as the row says, runs the program named by TALO_SQL with
// --outbox on it, and checks the exit code, the text and that a missing file is not created.
void OutboxScreensTest::taloSqlOutbox()
{
    QFETCH(QString, damage);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("outbox.sqlite"));
    {
        OutboxFile file;
        QVERIFY(file.open(path, nullptr));
        // Enough entries for the table to span several pages.
        for (int i = 0; i < 200; ++i) {
            // Kinds alternate, and `i % 60` keeps the minute a valid time.
            KeptEntry e = entry(i % 2 ? KeptKind::Defect : KeptKind::GoodQuantity, i % 60);
            // The extra 300-character statement makes each row large, so 200 of them fill many
            // pages.
            e.statements << QString(300, QLatin1Char('x'));
            QVERIFY(file.append(e, nullptr));
        }
        // Sequences start at 1: entry 1 is sent and entry 2 refused with a two-line text.
        QVERIFY(file.setState(1, OutboxFile::State::Sent, QString(), nullptr));
        QVERIFY(file.setState(2, OutboxFile::State::Refused, QStringLiteral("행 수 불일치\n(0)"), nullptr));
    }
    // The size check makes sure the third-last 4096-byte block lies well inside the file; 2000
    // bytes of a fixed value are written over it.
    if (damage == QLatin1String("page")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > 8 * 4096);
        f.seek(f.size() - 3 * 4096 + 100);
        f.write(QByteArray(2000, '\x5a'));
    } else if (damage == QLatin1String("text")) {
        QFile::remove(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("sequence,kind\n1,x\n");
    } else if (damage == QLatin1String("foreign")) {
        // A real SQLite file with another application id and another table; the connection lives
        // in its own scope and is removed only after its last handle is gone, as
        // QSqlDatabase::removeDatabase requires.
        QFile::remove(path);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA application_id = 1234")));
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE entry (seq INTEGER)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    } else if (damage == QLatin1String("missing")) {
        QVERIFY(QFile::remove(path));
    } else if (damage == QLatin1String("owner")) {
        QCOMPARE(::chown(path.toLocal8Bit().constData(), 65534, 65534), 0);  // nobody
    }

    QProcess p;
    p.start(qEnvironmentVariable("TALO_SQL"), {QStringLiteral("--outbox"), path});
    QVERIFY(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), exitCode);
    const QString all = out + err;
    QVERIFY2(all.contains(expected), qPrintable(all));
    // Afterwards the file exists in every case but "missing": the tool never creates one.
    QCOMPARE(QFile::exists(path), damage != QLatin1String("missing"));  // never made
    // The sound file prints a header, then one tab-separated line per entry in sequence order,
    // with the newline of entry 2's text escaped so it stays on one line; 200 entries with one
    // sent leave 199 not sent, the refused one among them.
    if (damage.isEmpty()) {
        const QStringList lines = out.split(QLatin1Char('\n'));
        QCOMPARE(lines.at(0), QStringLiteral("sequence\tentered\tjob\tkind\tstate\tserver text"));
        QCOMPARE(lines.at(1), QStringLiteral("1\t2026-03-09 08:00:00\t20260309001001\t양품수량\tsent\t"));
        QCOMPARE(lines.at(2), QStringLiteral("2\t2026-03-09 08:01:00\t20260309001001\t불량\trefused\t행 수 불일치\\n(0)"));
        QVERIFY(out.contains(QStringLiteral("(199 not sent)")));
    }
}

QTEST_MAIN(OutboxScreensTest)
#include "tst_outboxscreens.moc"

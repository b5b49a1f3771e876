/*
 * Drives DownLoadControl end to end against servers on the loopback interface, checking what it
 * reports through its signals and what ends up on disk. A LoopbackHttp server started once in
 * initTestCase serves pattern bytes of chosen sizes, refusals and a slow 96 KB file, while
 * HostileServer instances started inside a test supply stalls, trickles, short files and error
 * pages. Each download test builds a control, attaches an Events recorder, calls setUrl and
 * GetFileInformation, then setSaveLocation and DownLoad or DLResume. Cancel and Pause arrive
 * through single-shot timers on the control, which can only fire if DownLoad processes events
 * while it runs. The static helpers for rate, time, path and connection kind are checked through
 * data tables.
 */
#include "net/DownLoad.h"
#include "core/AppPaths.h"
#include "core/Config.h"
#include "net/HostileServer.h"
#include "net/LoopbackHttp.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Everything the control reports, in order.
struct Events {
    QStringList status;
    QList<qint32> codes;
    QStringList errors;
    QList<qint32> bytes;
    QList<qint32> percents;
    QStringList rates;
    QStringList times;
    int complete = 0;

    // The connections have no context object, so they last as long as the control and write into
    // this Events through the captured pointer.
    explicit Events(DownLoadControl& dn)
    {
        QObject::connect(&dn, &DownLoadControl::StatusChange, [this](const QString& s) { status << s; });
        QObject::connect(&dn, &DownLoadControl::DLECode, [this](qint32 c) { codes << c; });
        QObject::connect(&dn, &DownLoadControl::DLError, [this](const QString& e) { errors << e; });
        QObject::connect(&dn, &DownLoadControl::RecievedBytes, [this](qint32 n) { bytes << n; });
        QObject::connect(&dn, &DownLoadControl::Percent, [this](qint32 p) { percents << p; });
        QObject::connect(&dn, &DownLoadControl::Rate, [this](const QString& r) { rates << r; });
        QObject::connect(&dn, &DownLoadControl::TimeLeft, [this](const QString& t) { times << t; });
        QObject::connect(&dn, &DownLoadControl::DLComplete, [this] { ++complete; });
    }
    // Assigning a default-built value empties every list and resets complete to 0, while the
    // connections, which point at this same object, stay in place.
    void clear() { *this = Events(); }

private:
    // Private so outside code can only make an Events attached to a control; clear() is its one
    // user.
    Events() = default;
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A missing file reads as an empty array, so comparing with QByteArray() also checks that
    // nothing was written.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // QVERIFY returns only from this helper, not from the calling test, but the failure is still
    // recorded.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestDownload : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void fileReceivedInChunks_data();
    void fileReceivedInChunks();
    void refusedFiles_data();
    void refusedFiles();
    void serverAbsent();
    void hostileServerKeepsGoodFile_data();
    void hostileServerKeepsGoodFile();
    void noSaveLocationUsesPrivateScratchFile();
    void cancelBetweenChunksKeepsPartialFile();
    void pauseAndResumeFromScreenEvents();
    void resumeCompletesPartialFile();
    void resumeRefused_data();
    void resumeRefused();
    void keepTypeAndOverwriteQuestions();
    void noConnection();

    void rateText_data();
    void rateText();
    void timeText_data();
    void timeText();
    void pathWithUrlType_data();
    void pathWithUrlType();
    void connectionKinds_data();
    void connectionKinds();

private:
    LoopbackHttp m_http;
    // 96 KB of pattern bytes, shared by the /slow route and the tests that compare the partial or
    // resumed file against it.
    QByteArray m_big;  // served slowly
    QTemporaryDir m_dir;
};

void TestDownload::initTestCase()
{
    QVERIFY(m_dir.isValid());
    auto& s = m_http.server();
    // matches[1] is the digit group, so /kb/3 serves 3 × 1024 = 3072 pattern bytes.
    s.Get(R"(/kb/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const QByteArray body = patternBytes(1024 * std::stoi(req.matches[1]));
        res.set_content(body.toStdString(), "application/octet-stream");
    });
    // The same pattern with an exact byte count, for sizes that are not whole kilobytes.
    s.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const QByteArray body = patternBytes(std::stoi(req.matches[1]));
        res.set_content(body.toStdString(), "application/vnd.ms-excel");
    });
    // 401 and 403 carry no body: with a body a Range request would turn them into 416.
    s.Get("/secret", [](const httplib::Request&, httplib::Response& res) { res.status = 401; });
    s.Get("/forbidden", [](const httplib::Request&, httplib::Response& res) { res.status = 403; });
    // 96 KB handed out 1 KB at a time with a pause between, so screen events happen mid-file.
    m_big = patternBytes(96 * 1024);
    // The data is copied into the provider so each response works on its own bytes.
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        const QByteArray data = m_big;
        res.set_content_provider(size_t(data.size()), "application/octet-stream",
                                 [data](size_t offset, size_t length, httplib::DataSink& sink) {
                                     // At most 1024 bytes per call with a 3 ms sleep: 96 calls, at
                                     // least about 288 ms for the whole file, so timers at 40 to
                                     // 60 ms land mid-transfer.
                                     const size_t n = std::min<size_t>(length, 1024);
                                     std::this_thread::sleep_for(std::chrono::milliseconds(3));
                                     return sink.write(data.constData() + offset, n);
                                 });
    });
    // Started only after every route is registered.
    QVERIFY(m_http.start());
}

void TestDownload::cleanupTestCase()
{
    m_http.stop();
}

// A file of exactly CHUNK × n bytes ends on the empty chunk after the last full one; a file
// one byte longer ends on its one-byte chunk.
void TestDownload::fileReceivedInChunks_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<qint32>>("received");

    QTest::newRow("1 KB") << "/kb/1" << 1024 << QList<qint32>{1024, 1024};
    QTest::newRow("3 KB") << "/kb/3" << 3072 << QList<qint32>{1024, 2048, 3072, 3072};
    QTest::newRow("3 KB + 1") << "/bytes/3073" << 3073 << QList<qint32>{1024, 2048, 3072, 3073};
    // Two bytes over the last full chunk behaves like an exact multiple: the last count repeats,
    // five reports in all.
    QTest::newRow("3 KB + 2") << "/bytes/3074" << 3074 << QList<qint32>{1024, 2048, 3072, 3074, 3074};
}

void TestDownload::fileReceivedInChunks()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    QFETCH(QList<qint32>, received);

    DownLoadControl dn;
    Events ev(dn);
    // Each received list above assumes this 1024-byte chunk.
    QCOMPARE(dn.CHUNK(), 1024);
    dn.setUrl(m_http.url(path));
    dn.GetFileInformation();
    QCOMPARE(ev.status, (QStringList{"Initiating Connection.", "Connection Accepted, Retrieving File Information.",
                                     "Retrieving File Information Complete!"}));
    QCOMPARE(dn.FileSize(), size);
    QVERIFY(dn.FileExists());
    QVERIFY(dn.ResumeSupported());
    QVERIFY(dn.AResume());

    const QString target = m_dir.filePath(QStringLiteral("chunks.bin"));
    // The older content is longer than every size in the table, so a write that did not truncate
    // would leave a tail and fail the comparison below.
    writeFile(target, QByteArrayLiteral("an older and much longer file that must be replaced without a question"));
    dn.setSaveLocation(target);
    // Cleared so the checks below see only what DownLoad reported.
    ev.clear();
    dn.DownLoad();

    QCOMPARE(readAll(target), patternBytes(size));
    QCOMPARE(ev.bytes, received);
    QCOMPARE(ev.percents.last(), 100);
    QCOMPARE(ev.complete, 1);
    QVERIFY(ev.codes.isEmpty());
    QCOMPARE(ev.status.first(), QStringLiteral("Opening ") + target + QStringLiteral(" For DATA Input."));
    // One "Recieving" status goes with each bytes report.
    QCOMPARE(ev.status.count(QStringLiteral("Recieving File, Inputting DATA to File.")), received.size());
    QCOMPARE(ev.status.last(), QStringLiteral("Download Successful!"));
    QVERIFY(!dn.InDL());
}

void TestDownload::refusedFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("status");
    QTest::addColumn<qint32>("code");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("fileExists");

    const QString head1 = QStringLiteral("Initiating Connection.");
    const QString head2 = QStringLiteral("Connection Accepted, Retrieving File Information.");
    QTest::newRow("401") << "/secret" << QStringList{head1, head2, "Unauthorized Access, Download Terminated!"} << 401
                         << "Unauthorized Access!" << true;
    QTest::newRow("403") << "/forbidden" << QStringList{head1, head2, "Access Denied, Download Terminated!"} << 403
                         << "Access Denied!" << true;
    // A missing file is reported with code 2, not the HTTP status, and it is the only row where
    // FileExists turns false.
    QTest::newRow("404") << "/missing.xls" << QStringList{head1, head2, "File Not Found!"} << 2 << "File Not Found!"
                         << false;
}

// The refusal is reported by events only; a DownLoad after it ends in the error path and
// leaves no file behind.
void TestDownload::refusedFiles()
{
    QFETCH(QString, path);
    QFETCH(QStringList, status);
    QFETCH(qint32, code);
    QFETCH(QString, error);
    QFETCH(bool, fileExists);

    DownLoadControl dn;
    Events ev(dn);
    const QString url = m_http.url(path);
    dn.setUrl(url);
    dn.GetFileInformation();
    QCOMPARE(ev.status, status);
    QCOMPARE(ev.codes, QList<qint32>{code});
    QCOMPARE(ev.errors, QStringList{error});
    QCOMPARE(dn.FileSize(), 0);
    QCOMPARE(dn.FileExists(), fileExists);
    QVERIFY(!dn.ResumeSupported());

    const QString target = m_dir.filePath(QStringLiteral("refused-") + QString::number(code));
    dn.setSaveLocation(target);
    ev.clear();
    dn.DownLoad();
    QVERIFY(!QFile::exists(target));  // no empty file where the download would have gone
    // Code 1 and the "Error Downloading" message come from DownLoad itself, separate from the
    // refusal code seen earlier.
    QCOMPARE(ev.codes, QList<qint32>{1});
    QCOMPARE(ev.errors, QStringList{QStringLiteral("Error Downloading File from : ") + url});
    QCOMPARE(ev.status.last(), QStringLiteral("Download Aborted Due To Error In Download!"));
    QCOMPARE(ev.complete, 0);
}

void TestDownload::serverAbsent()
{
    DownLoadControl dn;
    Events ev(dn);
    // The port is bound but never listening, so the connection is refused at once.
    dn.setUrl(QStringLiteral("http://127.0.0.1:") + QString::number(LoopbackHttp::closedPort())
              + QStringLiteral("/TALO/x.xls"));
    dn.GetFileInformation();
    // A refused connection ends in the same code 3 as the header-reading errors of the hostile
    // rows.
    QCOMPARE(ev.codes, QList<qint32>{3});
    QCOMPARE(ev.errors, QStringList{"Error Reading File Headers."});
    QCOMPARE(ev.status.last(), QStringLiteral("Error Reading File Headers!"));
    QCOMPARE(dn.FileSize(), 0);
}

void TestDownload::hostileServerKeepsGoodFile_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint32>("code");
    QTest::addColumn<QString>("logged");
    using M = HostileServer::Mode;
    // Code 3 rows fail before any body arrives and log nothing checked here; code 1 rows start a
    // download and must leave the given text in the error log.
    QTest::newRow("silent after accepting") << int(M::Silent) << qint32(3) << "";
    QTest::newRow("stalls after the headers") << int(M::HeadersThenStall) << qint32(1) << "DownLoad";
    QTest::newRow("one byte a second") << int(M::Trickle) << qint32(1) << "DownLoad";
    // 5000 announced minus 100 sent gives the 4900 expected in the log.
    QTest::newRow("5,000 announced, 100 sent") << int(M::Truncated) << qint32(1) << "4900 bytes remaining";
    QTest::newRow("503 error page") << int(M::ServiceUnavailable) << qint32(3) << "";
}

// A server that stalls, trickles, cuts the file short or answers with an error page: the
// download ends within the time limits with an error, and the good file at the target stays
// byte for byte; a download that started says in the error log why it was not taken.
void TestDownload::hostileServerKeepsGoodFile()
{
    QFETCH(int, mode);
    QFETCH(qint32, code);
    QFETCH(QString, logged);
    TempDataDir data;
    AppPaths::setDataDir(data.path());
    // Config is global, so it is copied here and restored right after the download, before any
    // check can return early and leave the shortened limits to later tests.
    TerminalConfig& c = Config();
    const TerminalConfig saved = c;
    c.ConnectTimeout = 2;
    c.TransferTimeout = 6;
    c.LowSpeedLimit = 100;
    c.LowSpeedTime = 2;
    // The mode travels through the table as an int and is cast back; the path is ignored, so every
    // request gets the same treatment.
    HostileServer server([mode](const QByteArray&) { return std::pair{HostileServer::Mode(mode), QByteArray()}; });
    QVERIFY(server.start());

    const QString target = m_dir.filePath(QStringLiteral("good-") + QString::number(mode) + QStringLiteral(".xls"));
    writeFile(target, patternBytes(3000));
    DownLoadControl dn;
    Events ev(dn);
    dn.setUrl(server.url(QStringLiteral("/EXCEL/t.xls")));
    QElapsedTimer timer;
    timer.start();
    dn.GetFileInformation();
    dn.setSaveLocation(target);
    dn.DownLoad();
    const qint64 elapsed = timer.elapsed();
    // Stopped before the checks so no handler thread is still sending while they run.
    server.stop();
    c = saved;

    // Trickle alone would need 5000 seconds, so finishing under 30 s shows a limit ended the
    // transfer.
    QVERIFY2(elapsed < 30000, qPrintable(QString::number(elapsed)));  // ended, not hung
    QCOMPARE(ev.complete, 0);
    QCOMPARE(ev.codes.first(), code);
    QCOMPARE(readAll(target), patternBytes(3000));
    // Nothing with ".good-" in its name, hidden files included, is left beside the target.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".good-")), QStringList());
    if (!logged.isEmpty())
        QVERIFY(readTextFile(AppPaths::errorLogFile()).contains(logged));
}

// Without a save location the file goes to a private scratch file: nothing with a fixed name
// in the shared temporary folder, readable by its owner only, gone with the control.
void TestDownload::noSaveLocationUsesPrivateScratchFile()
{
    QTemporaryDir tmp;
    // Pointing TMPDIR at a fresh directory makes Qt's temporary path land there, so the scratch
    // file can be counted and inspected.
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    {
        DownLoadControl dn;
        Events ev(dn);
        dn.setUrl(m_http.url(QStringLiteral("/kb/2")));
        dn.GetFileInformation();
        dn.DownLoad();
        QCOMPARE(ev.complete, 1);
        const QStringList files = QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files.size(), 1);
        // "File1" is the fixed name seen in the path tests; the scratch file must not use it.
        QVERIFY(!files.first().contains(QStringLiteral("File1")));
        // Masking with the group and other read bits must leave no permission.
        QCOMPARE(QFile::permissions(tmp.filePath(files.first())) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        QCOMPARE(readAll(tmp.filePath(files.first())), patternBytes(2048));
    }
    // After the block the control is destroyed, and the directory must be empty again.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    qunsetenv("TMPDIR");
}

// Cancel pressed on the screen while the file arrives: seen between two chunks, the part
// received so far stays on disk.
void TestDownload::cancelBetweenChunksKeepsPartialFile()
{
    DownLoadControl dn;
    Events ev(dn);
    dn.setUrl(m_http.url(QStringLiteral("/slow")));
    dn.GetFileInformation();
    QCOMPARE(dn.FileSize(), m_big.size());
    const QString target = m_dir.filePath(QStringLiteral("cancelled.bin"));
    dn.setSaveLocation(target);
    // Fires 60 ms into a transfer of about 288 ms or more.
    QTimer::singleShot(60, &dn, &DownLoadControl::Cancel);
    dn.DownLoad();

    QCOMPARE(ev.codes, QList<qint32>{4});
    QVERIFY(ev.status.contains(QStringLiteral("Cancelling..")));
    QCOMPARE(ev.status.last(), QStringLiteral("Cancelled."));
    QCOMPARE(ev.complete, 0);
    QVERIFY(!dn.CCancel());
    const QByteArray part = readAll(target);
    QVERIFY2(part.size() > 0 && part.size() < m_big.size(), qPrintable(QString::number(part.size())));
    // The size on disk equals the last reported count, so nothing was written after that report.
    QCOMPARE(part.size(), qsizetype(ev.bytes.last()));
    QCOMPARE(part, m_big.left(part.size()));
}

void TestDownload::pauseAndResumeFromScreenEvents()
{
    DownLoadControl dn;
    Events ev(dn);
    dn.setUrl(m_http.url(QStringLiteral("/slow")));
    dn.GetFileInformation();
    const QString target = m_dir.filePath(QStringLiteral("paused.bin"));
    dn.setSaveLocation(target);
    qint32 bytesWhenPaused = -1;
    qint32 bytesWhenUnpaused = -1;
    // Pause at 40 ms and unpause at 300 ms, both inside the slow transfer.
    QTimer::singleShot(40, &dn, [&] { dn.Pause(true); });
    QTimer::singleShot(300, &dn, [&] {
        bytesWhenUnpaused = ev.bytes.last();
        dn.Pause(false);
    });
    // Connected after Events, so ev.bytes is already current when the first "Paused." arrives and
    // its count is recorded once.
    connect(&dn, &DownLoadControl::StatusChange, &dn, [&](const QString& s) {
        if (s == QLatin1String("Paused.") && bytesWhenPaused < 0)
            bytesWhenPaused = ev.bytes.last();
    });
    dn.DownLoad();

    // More than one "Paused." means the status repeats while DownLoad waits.
    QVERIFY(ev.status.count(QStringLiteral("Paused.")) > 1);
    QVERIFY(ev.status.contains(QStringLiteral("Unpausing")));
    // Equal counts show that nothing was received between the first pause report and the unpause.
    QCOMPARE(bytesWhenUnpaused, bytesWhenPaused);  // nothing read while paused
    QVERIFY(!dn.CPause());
    QCOMPARE(ev.complete, 1);
    QCOMPARE(readAll(target), m_big);
}

// A cancelled download continued with DLResume: the missing part is asked for with a Range
// request and appended, giving the file byte for byte.
void TestDownload::resumeCompletesPartialFile()
{
    DownLoadControl dn;
    Events ev(dn);
    dn.setUrl(m_http.url(QStringLiteral("/slow")));
    dn.GetFileInformation();
    const QString target = m_dir.filePath(QStringLiteral("resumed.bin"));
    dn.setSaveLocation(target);
    // 50 ms lands mid-file, leaving a part larger than zero and smaller than the whole.
    QTimer::singleShot(50, &dn, &DownLoadControl::Cancel);
    dn.DownLoad();
    const qint64 have = QFileInfo(target).size();
    QVERIFY(have > 0 && have < m_big.size());

    ev.clear();
    dn.DLResume();
    QCOMPARE(ev.complete, 1);
    QVERIFY(ev.codes.isEmpty());
    QCOMPARE(readAll(target), m_big);
    // The first report after resuming is the kept part plus one full 1024-byte chunk, so counting
    // starts from the existing file size.
    QCOMPARE(ev.bytes.first(), qint32(have + 1024));
    QCOMPARE(ev.bytes.last(), qint32(m_big.size()));
    QCOMPARE(ev.percents.last(), 100);
}

void TestDownload::resumeRefused_data()
{
    QTest::addColumn<bool>("fileInformation");
    QTest::addColumn<bool>("partialFile");
    QTest::addColumn<qint32>("code");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("status");

    // Without a file at the target DLResume fails with 6; without GetFileInformation it fails with
    // 7 even though a partial file is present.
    QTest::newRow("no partial file") << true << false << 6 << "Resume File Not Found!"
                                     << "Resume File Not Found, Aborting Download!";
    QTest::newRow("resume not known") << false << true << 7 << "Resume Not Supported!"
                                      << "Resume NotSupported, Aborting Download!";
}

void TestDownload::resumeRefused()
{
    QFETCH(bool, fileInformation);
    QFETCH(bool, partialFile);
    QFETCH(qint32, code);
    QFETCH(QString, error);
    QFETCH(QString, status);

    DownLoadControl dn;
    dn.setUrl(m_http.url(QStringLiteral("/kb/2")));
    if (fileInformation)
        dn.GetFileInformation();
    const QString target = m_dir.filePath(QStringLiteral("resume-refused-") + QString::number(code));
    if (partialFile)
        writeFile(target, patternBytes(100));
    dn.setSaveLocation(target);
    // Attached after the setup so only DLResume's events are recorded.
    Events ev(dn);
    dn.DLResume();
    QCOMPARE(ev.codes, QList<qint32>{code});
    QCOMPARE(ev.errors, QStringList{error});
    QCOMPARE(ev.status, QStringList{status});
    // The partial file is left as it was, and an absent one stays absent.
    QCOMPARE(readAll(target), partialFile ? patternBytes(100) : QByteArray());
}

// KeepType gives the target the address's extension; PromptOverwrite asks before replacing:
// "No", a blank name (refused), then a new name that receives the file.
void TestDownload::keepTypeAndOverwriteQuestions()
{
    // The recorder answers the first question with No; the text input lambda below answers the two
    // name prompts in turn.
    MessageRecorder messages;
    messages.queueAnswer(Reporter::Answer::No);
    const QString existing = m_dir.filePath(QStringLiteral("ticket.xls"));
    const QString other = m_dir.filePath(QStringLiteral("ticket-new.xls"));
    writeFile(existing, QByteArrayLiteral("keep me"));
    // First a blank name, which must be refused with an error message, then the new path that
    // receives the file.
    QStringList typed{QString(), other};
    QStringList prompts;
    Reporter::installTextInput([&](const QString& prompt, const QString& title, const QString& def) {
        prompts << title + QLatin1Char('|') + prompt + QLatin1Char('|') + def;
        return typed.takeFirst();
    });

    DownLoadControl dn;
    dn.setKeepType(true);
    dn.setPromptOverwrite(true);
    // With KeepType the .tmp save location becomes ticket.xls, which already exists and so raises
    // the overwrite question; the query does not change what the /bytes route serves.
    dn.setUrl(m_http.url(QStringLiteral("/bytes/1500?name=ticket.xls")));
    dn.GetFileInformation();
    dn.setSaveLocation(m_dir.filePath(QStringLiteral("ticket.tmp")));
    Events ev(dn);
    dn.DownLoad();
    // Reset so later tests do not call a lambda that refers to this test's locals.
    Reporter::installTextInput({});

    QCOMPARE(ev.complete, 1);
    QCOMPARE(readAll(existing), QByteArrayLiteral("keep me"));
    QCOMPARE(readAll(other), patternBytes(1500));
    QCOMPARE(messages.shown().size(), 2);
    QCOMPARE(messages.shown().at(0).title, QStringLiteral("Overwrite?"));
    QCOMPARE(messages.shown().at(0).text,
             QStringLiteral("Would you like to overwrite the file at: ") + existing + QStringLiteral(" ?"));
    QCOMPARE(messages.shown().at(0).buttons, Reporter::Buttons::YesNo);
    QCOMPARE(messages.shown().at(1).title, QStringLiteral("Error!"));
    QCOMPARE(messages.shown().at(1).text, QStringLiteral("You didn't specify a file!"));
    QCOMPARE(prompts.size(), 2);
    // Prompts are recorded as title|prompt|default, and the default offered is the existing file's
    // path.
    QCOMPARE(prompts.first(), QStringLiteral("New File...|Please type in a new file path and name.\r\n"
                                             "Example: C:\\File2.txt|")
                                  + existing);
}

// With the online check on and no check passed, DownLoad refuses without touching the network.
void TestDownload::noConnection()
{
    DownLoadControl dn;
    // No URL is set, so a refusal here cannot come from the network.
    dn.setOnlineCheck(true);
    dn.setSaveLocation(m_dir.filePath(QStringLiteral("never.bin")));
    Events ev(dn);
    dn.DownLoad();
    QCOMPARE(ev.codes, QList<qint32>{5});
    QCOMPARE(ev.errors, QStringList{"No Connection Found!"});
    QCOMPARE(ev.status, QStringList{"Download aborted, no connection present!"});
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("never.bin"))));
}

void TestDownload::rateText_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing yet") << 0.0 << "0 Bytes/S";
    QTest::newRow("bytes rounded") << 512.4 << "512 Bytes/S";
    QTest::newRow("last byte rate") << 1023.0 << "1023 Bytes/S";
    QTest::newRow("between the ranges") << 1023.5 << "";
    QTest::newRow("1 KB/S") << 1024.0 << "1 KB/S";
    QTest::newRow("two decimals") << 1536.0 << "1.5 KB/S";
    // 10000 / 1024 = 9.765625, rounded to two decimals gives 9.77.
    QTest::newRow("rounded to two") << 10000.0 << "9.77 KB/S";
    // 1048575 / 1024 = 1023.999, which rounds to 1024 and is shown without decimals.
    QTest::newRow("top of KB range") << 1048575.0 << "1024 KB/S";
    // Rates past the KB range, like 1023.5 above, give an empty text.
    QTest::newRow("2 MB/s") << 2.0 * 1024 * 1024 << "";
}

void TestDownload::rateText()
{
    QFETCH(double, rate);
    QFETCH(QString, text);
    QCOMPARE(DownLoadControl::RateText(rate), text);
}

void TestDownload::timeText_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0.0 << "0 sec";
    QTest::newRow("seconds rounded") << 12.6 << "13 sec";
    QTest::newRow("59") << 59.0 << "59 sec";
    QTest::newRow("60") << 60.0 << "1 min 0 sec";
    QTest::newRow("125") << 125.0 << "2 min 5 sec";
    QTest::newRow("3599") << 3599.0 << "59 min 59 sec";
    // From one hour on, seconds are dropped: 7500 s is 2 hr and 300 s, shown as 2 hr 5 min.
    QTest::newRow("3600") << 3600.0 << "1 hr 0 min";
    QTest::newRow("2 h 5 min") << 7500.0 << "2 hr 5 min";
}

void TestDownload::timeText()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(DownLoadControl::TimeText(seconds), text);
}

void TestDownload::pathWithUrlType_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("result");
    QTest::newRow("replaced") << "/tmp/File1.tmp" << "http://h/EXCEL/a.xls" << "/tmp/File1.xls";
    QTest::newRow("added") << "/tmp/File1" << "http://h/a.zip" << "/tmp/File1.zip";
    QTest::newRow("address without type") << "/tmp/File1.tmp" << "http://h/download" << "/tmp/File1.tmp";
    // The dot in the directory name is not taken as a type, so ".xls" is appended to the bare file
    // name.
    QTest::newRow("dot too far back") << "/tmp/a.b/file" << "http://h/x.xls" << "/tmp/a.b/file.xls";
}

void TestDownload::pathWithUrlType()
{
    QFETCH(QString, path);
    QFETCH(QString, url);
    QFETCH(QString, result);
    QCOMPARE(DownLoadControl::PathWithUrlType(path, url), result);
}

void TestDownload::connectionKinds_data()
{
    using I = DownLoadControl::Interface;
    QTest::addColumn<QList<I>>("interfaces");
    QTest::addColumn<QString>("proxy");
    QTest::addColumn<bool>("modem");
    QTest::addColumn<bool>("lan");
    QTest::addColumn<bool>("proxied");

    // lo alone counts as no connection; eth0 counts as LAN only when its second flag is set; ppp0
    // counts as modem, and a non-empty proxy string sets proxy.
    QTest::newRow("loopback only") << QList<I>{{"lo", true, true}} << "" << false << false << false;
    QTest::newRow("cable down") << QList<I>{{"lo", true, true}, {"eth0", false, false}} << "" << false << false
                                << false;
    QTest::newRow("LAN") << QList<I>{{"lo", true, true}, {"eth0", true, false}} << "" << false << true << false;
    QTest::newRow("modem and proxy") << QList<I>{{"ppp0", true, false}} << "http://proxy:3128" << true << false
                                     << true;
}

void TestDownload::connectionKinds()
{
    QFETCH(QList<DownLoadControl::Interface>, interfaces);
    QFETCH(QString, proxy);
    QFETCH(bool, modem);
    QFETCH(bool, lan);
    QFETCH(bool, proxied);
    const auto kinds = DownLoadControl::classifyConnection(interfaces, proxy);
    QCOMPARE(kinds.modem, modem);
    QCOMPARE(kinds.lan, lan);
    QCOMPARE(kinds.proxy, proxied);
    // any() must be true exactly when one of the three kinds is.
    QCOMPARE(kinds.any(), modem || lan || proxied);
}

// A QCoreApplication without GUI is enough for the timers and signals these tests use.
QTEST_GUILESS_MAIN(TestDownload)
#include "tst_download.moc"

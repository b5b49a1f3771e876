/*
 * Implements an HTTP file download control that reports its progress through Qt signals.
 * GetFileInformation checks the connection, reads the response headers and records whether the
 * file exists, its size and whether a resume is possible. DownLoad and DLResume rely on that
 * state, and both pass into receiveInto, which reads chunks until the transfer ends and emits
 * rate, time left, byte count and percent after each one. A fresh download goes to a temporary
 * file beside the target and is renamed over it only when complete, while a resume appends to the
 * existing file after a Range request. Failures inside a step are raised as StepFailed and turned
 * into error signals by the caller's catch. Pause and Cancel only set flags, which the polling
 * loops read while they pump the event loop.
 */
#include "net/DownLoad.h"

#include "net/HttpRequest.h"
#include "core/PrivateFile.h"
#include "core/Reporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>
#include <QTime>


#include <cmath>
#include <limits>
#include <cstdio>
#include <ifaddrs.h>
#include <unistd.h>
#include <net/if.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Raised inside a method to leave for its error path, as an error anywhere in the steps does.
struct StepFailed {};


// Half-to-even rounding, the way the terminal's arithmetic has always rounded.
double roundEven(double v)
{
    return std::nearbyint(v);
}

// A zero divisor throws StepFailed, so a rate, time or percent that cannot be computed sends the
// running step to its error path instead of producing an infinity or NaN.
double divide(double a, double b)
{
    if (b == 0)
        throw StepFailed{};
    return a / b;
}

QString numberText(double v)
{
    // Uses up to 15 significant digits with trailing zeros dropped, so 2.0 prints as "2" and 1.5
    // as "1.5".
    return QString::number(v, 'g', 15);
}

// The extension of a text: what follows the last "." within its last six characters.
int extensionDot(const QString& text)
{
    // Example: "archive.tar.gz" has 14 characters, so the search window starts at 8 and the dot at
    // 11 counts. In "file.backup", the dot at 4 lies before 5, so the result is -1.
    const int from = qMax(0, int(text.size()) - 6);
    const int dot = int(text.lastIndexOf(QLatin1Char('.')));
    return dot >= from ? dot : -1;
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return Reporter::askText(prompt, title, defaultText);
}

// Puts a complete temporary file in the place of `path` in one step (rename replaces).
bool replaceWith(QTemporaryFile& temp, const QString& path)
{
    // Flushes the data to disk before the name changes, so the target never names a file whose
    // contents are still only in buffers.
    if (::fsync(temp.handle()) != 0)
        return false;
    if (::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    // After the rename, the object must not try to remove its file when it is destroyed.
    temp.setAutoRemove(false);
    return true;
}

QString headerValue(const QString& headers, const QString& name)
{
    const QStringList lines = headers.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const int colon = int(line.indexOf(QLatin1Char(':')));
        // Matching is case-insensitive, and the first matching line wins. Trimming drops the '\r'
        // left by splitting on '\n'. A line starting with ':' never matches.
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return QString();
}

} // namespace

DownLoadControl::DownLoadControl(QObject* parent)
    : QObject(parent)
    , m_url(QStringLiteral("http://127.0.0.1/File1.tmp"))
{
}

DownLoadControl::~DownLoadControl() = default;

QString DownLoadControl::RateText(double r)
{
    // Example: 1536 gives 1536/1024*100 = 150, which rounds to 150, divided by 100 gives "1.5
    // KB/S". A rate above 1048575, or one between 1023 and 1024, yields an empty text.
    if (r >= 0 && r <= 1023)
        return numberText(roundEven(r)) + QStringLiteral(" Bytes/S");
    if (r >= 1024 && r <= 1048575)
        return numberText(roundEven(r / 1024 * 100) / 100) + QStringLiteral(" KB/S");
    return QString();
}

QString DownLoadControl::TimeText(double s)
{
    if (s >= 0 && s <= 59)
        return numberText(roundEven(s)) + QStringLiteral(" sec");
    // Example: 125 s gives "2 min 5 sec", and 3600 s goes to the last branch as 60 minutes, "1 hr
    // 0 min". Negative values, and ones between 59 and 60, also reach the last branch.
    if (s >= 60 && s <= 3599) {
        const qint64 whole = qint64(roundEven(s));
        return QString::number(whole / 60) + QStringLiteral(" min ") + QString::number(whole % 60)
             + QStringLiteral(" sec");
    }
    const qint64 minutes = qint64(roundEven(s / 60));
    return QString::number(minutes / 60) + QStringLiteral(" hr ") + QString::number(minutes % 60)
         + QStringLiteral(" min");
}

QString DownLoadControl::PathWithUrlType(const QString& path, const QString& url)
{
    const int urlDot = extensionDot(url);
    if (urlDot < 0)
        return path;
    const int pathDot = extensionDot(path);
    const QString base = pathDot < 0 ? path : path.left(pathDot);
    return base + url.mid(urlDot);
}

DownLoadControl::ConnectionKinds DownLoadControl::classifyConnection(const QList<Interface>& interfaces,
                                                                     const QString& proxySetting)
{
    ConnectionKinds kinds;
    for (const Interface& i : interfaces) {
        // Interfaces named with a "ppp" prefix count as a modem. Any other interface that is up
        // and not loopback counts as LAN. Both flags can be set at once.
        if (!i.up || i.loopback)
            continue;
        if (i.name.startsWith(QLatin1String("ppp")))
            kinds.modem = true;
        else
            kinds.lan = true;
    }
    kinds.proxy = !proxySetting.trimmed().isEmpty();
    return kinds;
}

DownLoadControl::ConnectionKinds DownLoadControl::probeConnection()
{
    QList<Interface> interfaces;
    ifaddrs* list = nullptr;
    // getifaddrs lists one entry per address, so an interface can appear more than once. That does
    // no harm, because the entries only set flags. If the call fails, the list is empty and only
    // the proxy setting can count.
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a; a = a->ifa_next)
            interfaces << Interface{QString::fromLocal8Bit(a->ifa_name), (a->ifa_flags & IFF_UP) != 0,
                                    (a->ifa_flags & IFF_LOOPBACK) != 0};
        freeifaddrs(list);
    }
    // The lowercase variable is read first; the uppercase one is used only when it is unset or
    // empty.
    QString proxy = qEnvironmentVariable("http_proxy");
    if (proxy.isEmpty())
        proxy = qEnvironmentVariable("HTTP_PROXY");
    return classifyConnection(interfaces, proxy);
}

bool DownLoadControl::runOnlineCheck()
{
    const ConnectionKinds kinds = probeConnection();
    if (kinds.modem)
        emit ConnectionState(QStringLiteral("Connected Via Modem."));
    if (kinds.lan)
        emit ConnectionState(QStringLiteral("Connected Via LAN."));
    if (kinds.proxy)
        emit ConnectionState(QStringLiteral("Connected Through A Proxy."));
    return kinds.any();
}

void DownLoadControl::reportNoConnection()
{
    emit DLECode(ErrNoConnection);
    emit DLError(QStringLiteral("No Connection Found!"));
    emit StatusChange(QStringLiteral("Download aborted, no connection present!"));
}

double DownLoadControl::secondsSinceStart() const
{
    // Before any file information the start counts as midnight, so the rate is taken over
    // the seconds of the day.
    if (!m_start.isValid())
        return QTime(0, 0).msecsTo(QTime::currentTime()) / 1000.0;
    // The added second keeps the divisor at one or more, so the first chunk's rate is not taken
    // over zero seconds. Example: 2048 bytes after 0.5 s gives 2048/1.5, about 1365 bytes per
    // second.
    return m_start.elapsed() / 1000.0 + 1.0;
}

void DownLoadControl::GetFileInformation()
{
    // Clears any earlier cancel, so a Cancel from a previous run does not stop this one.
    m_cancel = false;
    if (m_onlineCheck) {
        if (!runOnlineCheck()) {
            Reporter::report(QStringLiteral("You are not currently connected to the internet!") + kCrLf
                             + QStringLiteral("The download will be aborted!"));
            m_connected = false;
            reportNoConnection();
            return;
        }
        m_connected = true;
    }
    try {
        m_request = std::make_unique<HttpRequest>();
        m_request->setUrl(m_url);
        if (!m_request->start())
            throw StepFailed{};
        emit StatusChange(QStringLiteral("Initiating Connection."));
        // Pumps the event loop until the request finishes, so Cancel and Pause can still arrive. A
        // cancel is only acted on once the request has finished.
        while (m_request->stillExecuting())
            QCoreApplication::processEvents();
        emit StatusChange(QStringLiteral("Connection Accepted, Retrieving File Information."));
        if (m_cancel) {
            m_cancel = false;
            emit DLECode(ErrCancelled);
            emit StatusChange(QStringLiteral("cancelled."));
            return;
        }
        QString headers;
        if (!m_request->headerText(&headers))
            throw StepFailed{};
        const QString statusLine = headers.section(QLatin1Char('\n'), 0, 0);
        // The 401 and 403 branches mark the file as existing with size 0, while the 404 branch
        // marks it as missing. All three stop the request and return without the header-error
        // signals.
        const int status = HttpStatusCode(headers.toLatin1());
        if (status == 401) {
            emit StatusChange(QStringLiteral("Unauthorized Access, Download Terminated!"));
            emit DLECode(ErrUnauthorized);
            emit DLError(QStringLiteral("Unauthorized Access!"));
            m_resumeSupported = false;
            m_request->cancel();
            m_fileExists = true;
            m_fileSize = 0;
            return;
        }
        if (status == 403) {
            emit StatusChange(QStringLiteral("Access Denied, Download Terminated!"));
            emit DLECode(ErrAccessDenied);
            emit DLError(QStringLiteral("Access Denied!"));
            m_resumeSupported = false;
            m_fileExists = true;
            m_fileSize = 0;
            m_request->cancel();
            return;
        }
        if (status == 404) {
            emit DLError(QStringLiteral("File Not Found!"));
            emit StatusChange(QStringLiteral("File Not Found!"));
            emit DLECode(ErrFileNotFound);
            m_fileExists = false;
            m_fileSize = 0;
            m_request->cancel();
            return;
        }
        // Any other answer but the file itself (an error page of a busy or broken server)
        // is no file to download.
        if (status != 200) {
            m_fileExists = false;
            m_fileSize = 0;
            m_request->cancel();
            throw StepFailed{};
        }
        // For a status line "HTTP/1.1 200 OK", characters 5 to 7 are "1.1", which is the only case
        // where DLResume is later allowed to run.
        m_resumeSupported = statusLine.mid(5, 3) == QLatin1String("1.1");
        m_fileExists = true;
        // Starts the clock that secondsSinceStart measures transfer time from.
        m_start.start();
        bool ok = true;
        const QString length = headerValue(headers, QStringLiteral("Content-Length"));
        // A missing Content-Length gives size 0. A non-numeric length, or one beyond the 32-bit
        // range of m_fileSize, goes to the header-error path.
        const qint64 size = length.isEmpty() ? 0 : length.toLongLong(&ok);
        if (!ok || size > std::numeric_limits<qint32>::max())
            throw StepFailed{};
        m_fileSize = qint32(size);
        emit StatusChange(QStringLiteral("Retrieving File Information Complete!"));
    } catch (const StepFailed&) {
        emit DLError(QStringLiteral("Error Reading File Headers."));
        emit StatusChange(QStringLiteral("Error Reading File Headers!"));
        emit DLECode(ErrHeaders);
    }
}

bool DownLoadControl::chooseTarget(QString* path)
{
    if (!QFileInfo::exists(*path))
        return true;
    if (m_promptOverwrite) {
        const auto answer = Reporter::report(QStringLiteral("Would you like to overwrite the file at: ") + *path
                                                 + QStringLiteral(" ?"),
                                             QStringLiteral("Overwrite?"), Reporter::Icon::Information,
                                             Reporter::Buttons::YesNo);
        if (answer == Reporter::Answer::Yes)
            return true;
        // Keeps asking until a non-blank path is given. Typing the same path and declining to try
        // again keeps the existing path as the target.
        for (;;) {
            const QString typed = inputBox(QStringLiteral("Please type in a new file path and name.") + kCrLf
                                               + QStringLiteral("Example: C:\\File2.txt"),
                                           QStringLiteral("New File..."), *path);
            if (typed.trimmed().isEmpty()) {
                Reporter::report(QStringLiteral("You didn't specify a file!"), QStringLiteral("Error!"),
                                 Reporter::Icon::Exclamation);
                continue;
            }
            if (typed == *path) {
                const auto again = Reporter::report(
                    QStringLiteral("You typed in the same file! Would you like type in a different file?"),
                    QStringLiteral("Try Again?"), Reporter::Icon::Critical, Reporter::Buttons::YesNo);
                if (again == Reporter::Answer::Yes)
                    continue;
                return true;
            }
            *path = typed;
            return true;
        }
    }
    // The old file stays until the new one has arrived whole and takes its place.
    return true;
}

void DownLoadControl::receiveInto(const QString& path, qint64 offset, bool append)
{
    // A fresh download goes into a private temporary file beside the target and replaces
    // the target only when it has arrived whole; a resume appends to its partial file.
    std::unique_ptr<QTemporaryFile> temp;
    QFile appended(path);
    QFileDevice* file = &appended;
    if (append) {
        if (!appended.open(QIODevice::WriteOnly | QIODevice::Append))
            throw StepFailed{};
    } else {
        const QFileInfo target(path);
        // The temporary file sits in the target's own directory, so the later rename stays within
        // one filesystem. The leading dot hides it from ordinary listings.
        temp = std::make_unique<QTemporaryFile>(target.absoluteDir().filePath(QStringLiteral(".") + target.fileName()
                                                                             + QStringLiteral(".XXXXXX")));
        if (!temp->open())
            throw StepFailed{};
        file = temp.get();
    }
    emit StatusChange(QStringLiteral("Opening ") + path + QStringLiteral(" For DATA Input."));
    m_inDL = true;
    m_received = 0;
    for (;;) {
        if (m_cancel) {
            m_cancel = false;
            // The part received stays for a resume, unless it would replace a file.
            if (temp && !QFileInfo::exists(path) && temp->flush())
                replaceWith(*temp, path);
            file->close();
            m_inDL = false;
            emit DLECode(ErrCancelled);
            emit StatusChange(QStringLiteral("Cancelled."));
            return;
        }
        QByteArray chunk;
        // Any read failure, or a missing request, records the reason in m_failure for
        // reportDownloadError to log.
        if (!m_request || !m_request->nextChunk(m_chunk, &chunk)) {
            m_failure = m_request ? m_request->errorText() : QStringLiteral("no request");
            throw StepFailed{};
        }
        if (file->write(chunk) != chunk.size()) {
            m_failure = file->errorString();
            throw StepFailed{};
        }
        m_received += chunk.size();
        m_rate = divide(double(m_received), secondsSinceStart());
        m_remaining = divide(double(m_fileSize) - double(m_received), m_rate);
        emit Rate(RateText(m_rate));
        emit TimeLeft(TimeText(m_remaining));
        // The offset makes a resumed download report totals for the whole file, not just the bytes
        // of this session.
        emit RecievedBytes(qint32(m_received + offset));
        emit Percent(qint32(roundEven(divide(double(m_received + offset), double(m_fileSize)) * 100)));
        emit StatusChange(QStringLiteral("Recieving File, Inputting DATA to File."));
        // While paused, the loop handles events for up to 20 ms and sleeps 10 ms per turn, so
        // Pause(false) or other input can arrive.
        while (m_pause) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            emit StatusChange(QStringLiteral("Paused."));
            QThread::msleep(10);
        }
        // A chunk of 0 or 1 byte ends the reading loop; completeness is then checked below.
        if (chunk.size() < 2)
            break;
    }
    // Whole means: the transfer ended without error and, when the server announced a length,
    // exactly that many bytes arrived. A chunk shorter than asked for comes only at the end.
    if (!m_request || !m_request->completed()) {
        m_failure = m_request ? m_request->errorText() : QStringLiteral("no request");
        throw StepFailed{};
    }
    if (m_fileSize > 0 && m_received + offset != m_fileSize) {
        m_failure = QStringLiteral("received ") + QString::number(m_received + offset) + QStringLiteral(" of ")
                  + QString::number(m_fileSize) + QStringLiteral(" bytes");
        throw StepFailed{};
    }
    if (!file->flush()) {
        m_failure = file->errorString();
        throw StepFailed{};
    }
    // The target is replaced only here, after all checks have passed. If any earlier throw
    // happens, the temporary file is removed on unwinding and the target is left as it was.
    if (temp && !replaceWith(*temp, path)) {
        m_failure = QStringLiteral("cannot replace ") + path;
        throw StepFailed{};
    }
    file->close();
    m_inDL = false;
    emit DLComplete();
    emit StatusChange(QStringLiteral("Download Successful!"));
    m_request->cancel();
}

bool DownLoadControl::refusedWithoutConnection()
{
    // m_connected is set only by GetFileInformation. With the online check on, downloads are
    // refused until that call has found a connection.
    if (!m_onlineCheck || m_connected)
        return false;
    reportNoConnection();
    if (m_request)
        m_request->cancel();
    return true;
}

void DownLoadControl::reportDownloadError()
{
    m_inDL = false;
    // The old file, if any, is untouched; the log says why the new one was not taken.
    PrivateFile::logError(QStringLiteral("DownLoad ") + m_url,
                          m_failure.isEmpty() ? QStringLiteral("download failed") : m_failure);
    // Cleared, so a later error without its own reason is not logged with this one.
    m_failure.clear();
    emit DLError(QStringLiteral("Error Downloading File from : ") + m_url);
    emit StatusChange(QStringLiteral("Download Aborted Due To Error In Download!"));
    emit DLECode(ErrDownload);
    if (m_request)
        m_request->cancel();
}

void DownLoadControl::DownLoad()
{
    if (m_cancel)
        return;
    if (refusedWithoutConnection())
        return;
    try {
        QString path = m_saveLocation;
        // The temporary file is opened only to reserve a unique name, then closed. m_scratch keeps
        // that object for as long as the control holds it.
        if (path.isEmpty()) {
            // No place given: a private scratch file of this control, never a fixed name in
            // the shared temporary folder.
            m_scratch = std::make_unique<QTemporaryFile>();
            if (!m_scratch->open())
                throw StepFailed{};
            path = m_scratch->fileName();
            m_scratch->close();
        } else {
            if (m_keepType)
                path = PathWithUrlType(path, m_url);
            if (!chooseTarget(&path))
                throw StepFailed{};
        }
        receiveInto(path, 0, false);
    } catch (const StepFailed&) {
        reportDownloadError();
    }
}

void DownLoadControl::DLResume()
{
    if (m_cancel)
        return;
    if (refusedWithoutConnection())
        return;
    const QString path = m_saveLocation;
    if (!QFileInfo::exists(path)) {
        emit DLError(QStringLiteral("Resume File Not Found!"));
        emit DLECode(ErrResumeFileNotFound);
        emit StatusChange(QStringLiteral("Resume File Not Found, Aborting Download!"));
        return;
    }
    if (!m_resumeSupported) {
        emit DLError(QStringLiteral("Resume Not Supported!"));
        emit DLECode(ErrResumeNotSupported);
        emit StatusChange(QStringLiteral("Resume NotSupported, Aborting Download!"));
        return;
    }
    try {
        // The Range header asks for everything from the size already on disk onward. For example,
        // 5000 bytes on disk sends "Range: bytes=5000-", and receiveInto counts on from 5000.
        const qint64 have = QFileInfo(path).size();
        m_request = std::make_unique<HttpRequest>();
        m_request->setUrl(m_url);
        if (!m_request->start(QByteArrayLiteral("GET"), {QByteArrayLiteral("Range: bytes=") + QByteArray::number(have)
                                                         + QByteArrayLiteral("-")}))
            throw StepFailed{};
        while (m_request->stillExecuting())
            QCoreApplication::processEvents();
        receiveInto(path, have, true);
    } catch (const StepFailed&) {
        reportDownloadError();
    }
}

// Only sets the flag that the pause loop in receiveInto polls; nothing is stopped here.
void DownLoadControl::Pause(bool blnPause)
{
    m_pause = blnPause;
    if (!blnPause)
        emit StatusChange(QStringLiteral("Unpausing"));
}

void DownLoadControl::Cancel()
{
    // The flag is read by GetFileInformation after the headers arrive and by receiveInto before
    // each chunk. DownLoad and DLResume return at once while it is set.
    m_cancel = true;
    emit StatusChange(QStringLiteral("Cancelling.."));
}

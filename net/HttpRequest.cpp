/*
 * Wraps libcurl so that one HTTP request can be driven step by step from the screen thread. The
 * public methods and the libcurl callbacks share one Private record. start resets it and registers
 * an easy handle on a multi handle; pump advances the transfer. stillExecuting and headerText pump
 * until the headers are complete, and nextChunk drains the body buffer that onBody fills, pausing
 * and resuming the transfer to keep that buffer bounded. HttpFetchText is a separate blocking GET,
 * and HttpStatusCode parses a status line.
 */
#include "net/HttpRequest.h"

#include "net/TransferLimits.h"

#include <QCoreApplication>

#include <curl/curl.h>

namespace {

// The body is taken from the network into the request's own buffer; above this much
// unread data the transfer is held (the server waits) until the reader catches up.
constexpr qsizetype kHoldAbove = 256 * 1024;
// Longest single network wait in stillExecuting and nextChunk before control returns to the event
// loop.
constexpr int kPollMs = 10;

// The function-local static is initialised once per process, so curl_global_init runs once however
// many requests or fetches are made.
void ensureCurlInitialised()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

} // namespace

// Both callbacks receive a pointer to this record as their user data; body holds received bytes
// not yet handed out by nextChunk.
struct HttpRequest::Private {
    QString url;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    QByteArray headerBlock;
    bool headersComplete = false;
    bool gotStatusLine = false;
    QByteArray body;
    bool held = false;
    bool done = false;
    bool cancelled = false;
    CURLcode result = CURLE_OK;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Returning size * count tells libcurl every byte of the header line was accepted.
    static size_t onHeader(char* data, size_t size, size_t count, void* user)
    {
        auto* p = static_cast<Private*>(user);
        const QByteArray line(data, qsizetype(size * count));
        // A new status line starts a new response (an interim "100 Continue" for example):
        // only the last response's headers count.
        if (line.startsWith("HTTP/")) {
            p->headerBlock.clear();
            p->headersComplete = false;
            p->gotStatusLine = true;
        }
        p->headerBlock += line;
        // Requiring gotStatusLine keeps a blank line that arrives before any status line from
        // completing the headers.
        if (p->gotStatusLine && (line == "\r\n" || line == "\n"))
            p->headersComplete = true;
        return size * count;
    }

    // Example: 250 KiB are buffered and 16 KiB more arrive, which would exceed 256 KiB, so the
    // transfer is paused and libcurl delivers the same piece again after CURLPAUSE_CONT. An empty
    // buffer always accepts the piece, so one oversized piece cannot stall the transfer.
    static size_t onBody(char* data, size_t size, size_t count, void* user)
    {
        auto* p = static_cast<Private*>(user);
        const size_t n = size * count;
        if (!p->body.isEmpty() && p->body.size() + qsizetype(n) > kHoldAbove) {
            p->held = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        p->body.append(data, qsizetype(n));
        return n;
    }

    // The easy handle leaves the multi handle before either is freed; nulling the pointers makes a
    // second call (cancel, then the destructor) do nothing.
    void cleanup()
    {
        if (easy && multi)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        if (headers)
            curl_slist_free_all(headers);
        easy = nullptr;
        multi = nullptr;
        headers = nullptr;
    }

    // Moves the transfer on; waits up to waitMs for the network when there is nothing to do.
    void pump(int waitMs)
    {
        if (!multi || done)
            return;
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) {
                done = true;
                result = msg->data.result;
            }
        }
        if (!done && waitMs > 0)
            curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    }

    // Resuming only below half the limit (128 KiB) avoids pausing and resuming the transfer for
    // every small read.
    void resumeIfDrained()
    {
        if (held && easy && body.size() < kHoldAbove / 2) {
            held = false;
            curl_easy_pause(easy, CURLPAUSE_CONT);
        }
    }
};

HttpRequest::HttpRequest()
    : d(std::make_unique<Private>())
{
    ensureCurlInitialised();
}

HttpRequest::~HttpRequest()
{
    d->cleanup();
}

void HttpRequest::setUrl(const QString& url)
{
    d->url = url;
}

QString HttpRequest::url() const
{
    return d->url;
}

// Every per-request field is reset so one object can be started again; a setup failure leaves done
// with CURLE_FAILED_INIT, so completed is false and reads fail.
bool HttpRequest::start(const QByteArray& method, const QList<QByteArray>& extraHeaders)
{
    d->cleanup();
    d->headerBlock.clear();
    d->headersComplete = false;
    d->gotStatusLine = false;
    d->body.clear();
    d->held = false;
    d->done = false;
    d->cancelled = false;
    d->result = CURLE_OK;
    d->errorBuffer[0] = '\0';

    d->multi = curl_multi_init();
    d->easy = curl_easy_init();
    if (!d->multi || !d->easy) {
        d->cleanup();
        d->done = true;
        d->result = CURLE_FAILED_INIT;
        return false;
    }
    const QByteArray url = d->url.toUtf8();
    curl_easy_setopt(d->easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(d->easy, CURLOPT_CUSTOMREQUEST, method.constData());
    curl_easy_setopt(d->easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(d->easy, CURLOPT_HEADERFUNCTION, &Private::onHeader);
    // The Private object sits behind a unique_ptr, so its address stays fixed for the whole
    // transfer.
    curl_easy_setopt(d->easy, CURLOPT_HEADERDATA, d.get());
    curl_easy_setopt(d->easy, CURLOPT_WRITEFUNCTION, &Private::onBody);
    curl_easy_setopt(d->easy, CURLOPT_WRITEDATA, d.get());
    curl_easy_setopt(d->easy, CURLOPT_ERRORBUFFER, d->errorBuffer);
    applyTransferLimits(d->easy, TransferLimits::configured());
    for (const QByteArray& h : extraHeaders)
        d->headers = curl_slist_append(d->headers, h.constData());
    if (d->headers)
        curl_easy_setopt(d->easy, CURLOPT_HTTPHEADER, d->headers);
    if (curl_multi_add_handle(d->multi, d->easy) != CURLM_OK) {
        d->cleanup();
        d->done = true;
        d->result = CURLE_FAILED_INIT;
        return false;
    }
    // A zero wait starts the connection without blocking the caller.
    d->pump(0);
    return true;
}

bool HttpRequest::stillExecuting()
{
    if (d->cancelled)
        return false;
    d->pump(kPollMs);
    return !d->headersComplete && !d->done;
}

// Screen events run between pumps, so a cancel issued from an event handler ends the loop through
// the cancelled flag.
bool HttpRequest::headerText(QString* text)
{
    while (stillExecuting())
        QCoreApplication::processEvents();
    if (d->cancelled || !d->headersComplete)
        return false;
    *text = QString::fromLatin1(d->headerBlock);
    return true;
}

// Example: maxBytes is 1024 and the transfer ends with 600 bytes buffered; one call gives those
// 600, and the next returns true with an empty chunk. Data buffered before a transfer error is
// still handed out, and false comes only once the buffer is empty.
bool HttpRequest::nextChunk(int maxBytes, QByteArray* chunk)
{
    chunk->clear();
    if (maxBytes < 0)
        return false;
    while (!d->cancelled && !d->done && d->body.size() < maxBytes) {
        d->resumeIfDrained();
        d->pump(kPollMs);
        QCoreApplication::processEvents();
    }
    if (d->cancelled)
        return false;
    if (d->body.isEmpty() && d->done && d->result != CURLE_OK)
        return false;
    const qsizetype n = qMin<qsizetype>(maxBytes, d->body.size());
    *chunk = d->body.left(n);
    d->body.remove(0, n);
    d->resumeIfDrained();
    return true;
}

// Cancelling frees the handles at once and drops unread data; the cancelled flag then makes every
// wait and read return false.
void HttpRequest::cancel()
{
    d->cancelled = true;
    d->cleanup();
    d->body.clear();
}

bool HttpRequest::cancelled() const
{
    return d->cancelled;
}

bool HttpRequest::completed() const
{
    return d->done && d->result == CURLE_OK && !d->cancelled;
}

QString HttpRequest::errorText() const
{
    if (d->cancelled)
        return QStringLiteral("request cancelled");
    // libcurl's detailed message is preferred; the generic text for the result code is the
    // fallback.
    if (d->errorBuffer[0])
        return QString::fromLocal8Bit(d->errorBuffer);
    return QString::fromLatin1(curl_easy_strerror(d->result));
}

namespace {
size_t appendTo(char* data, size_t size, size_t count, void* user)
{
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}
} // namespace

// A blocking transfer on its own easy handle; the status is written even on failure and can be 0
// when no response came.
bool HttpFetchText(const QString& url, QString* body, QString* error, long* status)
{
    ensureCurlInitialised();
    CURL* easy = curl_easy_init();
    if (!easy) {
        *error = QStringLiteral("HTTP client could not be set up");
        return false;
    }
    QByteArray received;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray u = url.toUtf8();
    curl_easy_setopt(easy, CURLOPT_URL, u.constData());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendTo);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    applyTransferLimits(easy, TransferLimits::configured());
    const CURLcode rc = curl_easy_perform(easy);
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(easy);
    if (status)
        *status = code;
    if (rc != CURLE_OK) {
        *error = errorBuffer[0] ? QString::fromLocal8Bit(errorBuffer) : QString::fromLatin1(curl_easy_strerror(rc));
        return false;
    }
    *body = QString::fromUtf8(received);
    return true;
}

// Example: in "HTTP/1.1 503 Service Unavailable" the first blank is at index 8, the code is "503"
// at index 9, and index 12 is a blank, giving 503. "HTTP/1.1 5034" fails the blank check and gives
// 0.
int HttpStatusCode(const QByteArray& headerBlock)
{
    // "HTTP/" version, one blank, three digits, then a blank or the line end.
    qsizetype end = headerBlock.indexOf('\n');
    const QByteArray line = (end < 0 ? headerBlock : headerBlock.left(end)).trimmed();
    if (!line.startsWith("HTTP/"))
        return 0;
    const qsizetype blank = line.indexOf(' ');
    if (blank < 0 || line.size() < blank + 4)
        return 0;
    const QByteArray code = line.mid(blank + 1, 3);
    if (line.size() > blank + 4 && line.at(blank + 4) != ' ')
        return 0;
    for (char c : code) {
        if (c < '0' || c > '9')
            return 0;
    }
    const int value = code.toInt();
    // Three digits below 100, such as "099", are not accepted as a status.
    return value >= 100 ? value : 0;
}

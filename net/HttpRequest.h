#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// One HTTP request on libcurl, driven from the screen thread without blocking it for long:
// start it, ask whether it is still executing (the response headers not yet in), read the
// raw header text of the response, take the body in chunks of at most N bytes, cancel it.
// Every wait lets pending screen events run, so a Pause or Cancel pressed meanwhile is seen
// by the caller between chunks. Redirects are not followed: the caller sees the response
// the server gave.
class HttpRequest {
public:
    HttpRequest();
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    void setUrl(const QString& url);
    QString url() const;

    // Starts the request; extra header lines without their CR LF ("Range: bytes=10-").
    // False when the request could not even be set up.
    bool start(const QByteArray& method = QByteArrayLiteral("GET"), const QList<QByteArray>& extraHeaders = {});
    // Advances the transfer a little; true while the response headers are not complete and
    // the transfer has not ended.
    bool stillExecuting();
    // The raw header block of the response, status line first, lines ended by CR LF.
    // False when no response arrived (server absent, transfer failed, cancelled).
    bool headerText(QString* text);
    // The next piece of the body, at most maxBytes, waiting until that many bytes are in
    // or the body has ended; empty at the end of the body. False after a failure or cancel.
    bool nextChunk(int maxBytes, QByteArray* chunk);
    // Ends the request; later reads fail.
    void cancel();
    bool cancelled() const;
    // True once the whole response arrived without a transfer error (time-out, cut short).
    bool completed() const;
    // The transfer's own error text after a failure.
    QString errorText() const;

    struct Private;

private:
    std::unique_ptr<Private> d;
};

// GET of a URL returning the body as text and the response's status (an error page is a
// body like any other: the caller looks at the status). False with a reason when the server
// cannot be reached or the transfer fails or runs out of time. Every request keeps to the
// time limits of conf.ini.
bool HttpFetchText(const QString& url, QString* body, QString* error, long* status = nullptr);

// The status code of a response's header block ("HTTP/1.1 503 Service Unavailable" gives
// 503); 0 when the first line is no HTTP status line.
int HttpStatusCode(const QByteArray& headerBlock);

/*
 * Plays an HTTP server on a loopback port chosen by the kernel, where a function given at
 * construction picks, from each request's path, how the reply misbehaves. start() binds, reads
 * back the port and launches an accept thread that polls the listening socket every 50 ms and
 * starts one handler thread per connection, kept in a mutex-guarded list. Each handler reads up to
 * the blank line that ends the headers, asks the behaviour for a mode and body, sends the matching
 * reply, then shuts the socket. The shared atomic stop flag ends every loop and wait, so stop()
 * sets it, joins the acceptor, then the handlers, and closes the listening socket last.
 */
#pragma once

// An HTTP server on 127.0.0.1 that misbehaves as a broken or hostile update server does:
// it says nothing, stops after the headers, trickles a byte a second, cuts a file short or
// answers with an error page. Each connection is served on its own thread until stop().

#include <QByteArray>
#include <QString>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

class HostileServer {
public:
    // Only Normal sends the body returned by the behaviour; every other mode ignores it.
    enum class Mode {
        Normal,          // 200 with the body
        Silent,          // reads the request, never answers
        HeadersThenStall,// 200 announcing 5,000 bytes, then nothing
        Trickle,         // 200 announcing 5,000 bytes, then one byte a second
        Truncated,       // 200 announcing 5,000 bytes, 100 bytes, then closes
        ServiceUnavailable // 503 "503 Service Unavailable"
    };
    // Mode and body for a request path.
    using Behaviour = std::function<std::pair<Mode, QByteArray>(const QByteArray& path)>;

    explicit HostileServer(Behaviour behaviour) : m_behaviour(std::move(behaviour)) {}
    // Stopping here joins every thread that captured this object before its members are destroyed.
    ~HostileServer() { stop(); }

    // The zeroed address leaves the port at 0, so bind takes any free loopback port and
    // getsockname reads back which one. On any failure this returns false without starting the
    // acceptor.
    bool start()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname needs the buffer size going in and overwrites the port in a with the bound
        // one.
        socklen_t len = sizeof a;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, 16) != 0
            || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return false;
        m_port = ntohs(a.sin_port);
        // The thread captures this; the destructor's stop() joins it before the object goes away.
        m_acceptor = std::thread([this] { acceptLoop(); });
        return true;
    }

    // Joining the acceptor first means no handler can be appended while the list is joined under
    // the lock. Handlers waiting in Silent, HeadersThenStall or Trickle wake within one 20 ms step
    // once the flag is set.
    void stop()
    {
        m_stop = true;
        if (m_acceptor.joinable())
            m_acceptor.join();
        std::lock_guard lock(m_mutex);
        for (std::thread& t : m_handlers)
            t.join();
        m_handlers.clear();
        if (m_listen >= 0)
            ::close(m_listen);
        m_listen = -1;
    }

    QString url(const QString& path = QString()) const
    {
        return QStringLiteral("http://127.0.0.1:") + QString::number(m_port) + path;
    }

private:
    // Sleeps in 20 ms steps so that a stop ends the wait within one step; returns false when
    // stopped and true when the whole time passed. 1000 ms is 50 steps; 1 << 30 ms in effect waits
    // until stop().
    bool waitOrStop(int ms) const
    {
        for (int waited = 0; waited < ms; waited += 20) {
            if (m_stop)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return !m_stop;
    }

    // MSG_NOSIGNAL keeps a send to a client that has already closed from raising SIGPIPE in the
    // test process.
    static void sendAll(int fd, const QByteArray& bytes) { ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL); }

    void acceptLoop()
    {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            // The 50 ms timeout bounds how long stop() waits for this loop, and accept runs only
            // on a readable socket so it does not block past a stop.
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            // The lock pairs with stop(), which walks the same vector.
            std::lock_guard lock(m_mutex);
            m_handlers.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd)
    {
        QByteArray request;
        char buffer[4096];
        // Ends at the header terminator, at peer close or error, or at stop; a request body is
        // never read.
        while (!request.contains("\r\n\r\n") && !m_stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, n);
        }
        // The request line is "GET /path HTTP/1.1", so field 1 is the path; a request cut before
        // any space gives an empty path.
        const QByteArray path = request.split(' ').value(1);
        const auto [mode, body] = m_behaviour(path);
        // The fixed header shared by HeadersThenStall, Trickle and Truncated; it announces 5000
        // bytes whatever body the behaviour returned.
        const QByteArray announce = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: 5000\r\n\r\n";
        switch (mode) {
        case Mode::Normal:
            sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            break;
        case Mode::Silent:
            waitOrStop(1 << 30);
            break;
        case Mode::HeadersThenStall:
            sendAll(fd, announce);
            waitOrStop(1 << 30);
            break;
        case Mode::Trickle:
            sendAll(fd, announce);
            // At most 5000 bytes, one per second, stopping as soon as stop() is seen.
            for (int i = 0; i < 5000 && waitOrStop(1000); ++i)
                sendAll(fd, "x");
            break;
        case Mode::Truncated:
            // 100 of the 5000 announced bytes and then the close, leaving the client 4900 bytes
            // short.
            sendAll(fd, announce + QByteArray(100, 'x'));
            break;
        case Mode::ServiceUnavailable:
            // 23 is the length of the text "503 Service Unavailable".
            sendAll(fd, "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nConnection: close\r\n"
                        "Content-Length: 23\r\n\r\n503 Service Unavailable");
            break;
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    Behaviour m_behaviour;
    // -1 marks no socket; stop() closes only a real descriptor and resets it to -1.
    int m_listen = -1;
    int m_port = 0;
    // Atomic because the acceptor and every handler read it while stop() writes it from the test
    // thread.
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::thread> m_handlers;
};

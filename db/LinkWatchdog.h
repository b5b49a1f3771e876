#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// Ends a wait on the database server that lasts longer than the command time-out. FreeTDS's
// ODBC driver gives a statement no time-out of its own (it ignores one set on the
// connection), so a server that accepts a batch and then says nothing, or sends half an
// answer, would hold the terminal for good. While a batch is under way this guard watches
// the clock on a thread of its own; when the time-out passes it shuts the connection's
// socket down, the driver sees the link gone, and the helpers report a lost connection
// (the reconnect prompt) as for any dropped link.
class LinkWatchdog {
public:
    // `socket` < 0 or `seconds` <= 0 watches nothing.
    LinkWatchdog(int socket, int seconds);
    ~LinkWatchdog();
    LinkWatchdog(const LinkWatchdog&) = delete;
    LinkWatchdog& operator=(const LinkWatchdog&) = delete;

    // True when the time-out passed and the link was shut down.
    bool fired() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    bool m_fired = false;
    std::thread m_thread;
};

// The TCP sockets this process holds, for telling which one a new connection opened.
namespace LinkSockets {
std::vector<int> open();
// The socket in `after` that is not in `before`, or -1 when not exactly one is new.
int added(const std::vector<int>& before, const std::vector<int>& after);
} // namespace LinkSockets

/*
 * A watchdog thread waits on a condition variable for the time-out, and the destructor sets the
 * finished flag and wakes it, so a batch that ends in time shuts nothing down. LinkSockets finds
 * the one TCP socket a new connection opened by comparing descriptor lists taken before and after
 * opening it.
 */
#include "db/LinkWatchdog.h"

#include <QDir>

#include <algorithm>
#include <chrono>
#include <sys/socket.h>
#include <sys/stat.h>

LinkWatchdog::LinkWatchdog(int socket, int seconds)
{
    if (socket < 0 || seconds <= 0)
        return;
    m_thread = std::thread([this, socket, seconds] {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate covers spurious wakeups and a destructor that ran before the wait began;
        // false means the full time passed unfinished.
        if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) {
            m_fired = true;
            ::shutdown(socket, SHUT_RDWR);
        }
    });
}

LinkWatchdog::~LinkWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = true;
    }
    m_done.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool LinkWatchdog::fired() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fired;
}

namespace LinkSockets {

std::vector<int> open()
{
    std::vector<int> sockets;
    const QStringList entries = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString& entry : entries) {
        bool ok = false;
        const int fd = entry.toInt(&ok);
        struct stat st {};
        if (!ok || ::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode))
            continue;
        int type = 0;
        socklen_t length = sizeof type;
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_STREAM)
            sockets.push_back(fd);
    }
    // Sorted because set_difference in added needs both lists in ascending order.
    std::sort(sockets.begin(), sockets.end());
    return sockets;
}

int added(const std::vector<int>& before, const std::vector<int>& after)
{
    std::vector<int> fresh;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(fresh));
    return fresh.size() == 1 ? fresh.front() : -1;
}

} // namespace LinkSockets

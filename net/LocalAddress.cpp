/*
 * Finds the terminal's IPv4 address by resolving the host name and caches it for the screens. On
 * failure the code reports a message and returns empty, so the cached value stays empty.
 */
#include "net/LocalAddress.h"

#include "core/Reporter.h"

#include <QStringList>

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <unistd.h>

QString DottedAddress(const unsigned char* bytes, int length)
{
    QStringList parts;
    for (int i = 0; i < length; ++i)
        parts << QString::number(bytes[i]);
    return parts.join(QLatin1Char('.'));
}

// Example: code 5 gives three blanks before "5"; -5 gives two blanks before "-5".
QString SocketErrorText(int code)
{
    // The text, one more blank, then the number with its sign position (a blank before a
    // positive number).
    return QStringLiteral("Windows Sockets Error ") + QLatin1Char(' ') + (code >= 0 ? QStringLiteral(" ") : QString())
         + QString::number(code);
}

QString GetLocalIPAddress()
{
    char host[256] = {};
    if (gethostname(host, sizeof host) == -1) {
        Reporter::report(SocketErrorText(errno));
        return QString();
    }
    const QByteArray name = QByteArray(host).trimmed();

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    // Hints restrict the results to AF_INET, which makes reading each ai_addr as sockaddr_in below
    // valid.
    if (getaddrinfo(name.constData(), nullptr, &hints, &list) != 0 || !list) {
        Reporter::report(QStringLiteral("Winsock.dll is not responding."));
        return QString();
    }
    QString result;
    // Each entry overwrites result, so the last address of the list is returned.
    for (addrinfo* a = list; a; a = a->ai_next) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        result = DottedAddress(reinterpret_cast<const unsigned char*>(&in->sin_addr), 4);
    }
    freeaddrinfo(list);
    return result;
}

namespace {
QString g_terminalAddress;
} // namespace

QString TerminalAddress()
{
    // An empty cache means no address is known yet, so a failed look-up is retried at the next
    // call.
    if (g_terminalAddress.isEmpty())
        g_terminalAddress = GetLocalIPAddress();
    return g_terminalAddress;
}

void SetTerminalAddress(const QString& address)
{
    g_terminalAddress = address;
}

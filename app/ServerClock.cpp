/*
 * Brings the PC's clock to the database server's. SyncFromServer runs ServerTimeQuery through the
 * shared result set, and FromServerTexts joins SDATE and STIME into one local time. The setter,
 * SetSystemClock unless another is passed, then applies it. RefusedText builds the message logged
 * when the system refuses.
 */
#include "app/ServerClock.h"

#include "core/PrivateFile.h"
#include "db/Db.h"

#include <QDebug>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace ServerClock {

bool SetSystemClock(const QDateTime& local)
{
    if (!local.isValid())
        return false;
    // The local time becomes milliseconds since the epoch, split into seconds and nanoseconds:
    // 1700000000123 ms gives tv_sec 1700000000 and tv_nsec 123000000.
    const qint64 ms = local.toMSecsSinceEpoch();
    timespec ts{};
    ts.tv_sec = time_t(ms / 1000);
    ts.tv_nsec = long(ms % 1000) * 1000000L;
    return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

QDateTime FromServerTexts(const QString& sdate, const QString& stime)
{
    // Both texts are trimmed first. The query cuts style 120 to its 10-character date and style
    // 114 to its 8-character hh:mi:ss, which are exactly these two formats.
    const QDate date = QDate::fromString(sdate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(stime.trimmed(), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

QString ServerTimeQuery()
{
    return QStringLiteral("\nselect convert(char(10),getdate(),120) As SDATE,")
         + QStringLiteral("\nconvert(char(8),getdate(),114) as STIME");
}

QString RefusedText(const QDateTime& local, int error)
{
    QString text = QStringLiteral("PC 시계를 서버 시각 ") + local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                 + QStringLiteral("(으)로 맞추지 못했습니다.");
    // EPERM gets a named reason about the missing right, any other nonzero errno gets the system's
    // own text, and 0 adds nothing.
    if (error == EPERM)
        text += QStringLiteral(" 시계를 맞출 권한(CAP_SYS_TIME)이 없습니다.");
    else if (error != 0)
        text += QLatin1Char(' ') + QString::fromLocal8Bit(std::strerror(error));
    return text;
}

bool SyncFromServer(const Setter& setter)
{
    // The start-up goes on with the clock as it is, but the refusal is recorded once per
    // process, in the error log and on standard error (the kiosk's journal).
    static bool refusalLogged = false;
    bool set = false;
    if (DbOpenShared(ServerTimeQuery(), false)) {
        ResultSet& rs = SharedResultSet();
        const QDateTime when = FromServerTexts(rs.value(QStringLiteral("SDATE")).toString(),
                                               rs.value(QStringLiteral("STIME")).toString());
        if (when.isValid()) {
            // errno is cleared just before the setter and read right after it, so the logged
            // reason belongs to this attempt and not to some earlier call.
            errno = 0;
            set = setter(when);
            const int error = errno;
            if (!set && !refusalLogged) {
                refusalLogged = true;
                const QString text = RefusedText(when, error);
                PrivateFile::logError(QStringLiteral("ServerClock"), text);
                qWarning().noquote() << text;
            }
        }
    }
    // Closed on every path, including a failed query or an invalid time, so the shared result set
    // is left free for its next user.
    if (SharedResultSet().isOpen())
        SharedResultSet().close();
    return set;
}

} // namespace ServerClock

#include "app/ServerClock.h"

#include "db/Db.h"

#include <ctime>

namespace ServerClock {

bool SetSystemClock(const QDateTime& local)
{
    if (!local.isValid())
        return false;
    const qint64 ms = local.toMSecsSinceEpoch();
    timespec ts{};
    ts.tv_sec = time_t(ms / 1000);
    ts.tv_nsec = long(ms % 1000) * 1000000L;
    return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

QDateTime FromServerTexts(const QString& sdate, const QString& stime)
{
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

bool SyncFromServer(const Setter& setter)
{
    bool set = false;
    if (DbOpenShared(ServerTimeQuery(), false)) {
        ResultSet& rs = SharedResultSet();
        const QDateTime when = FromServerTexts(rs.value(QStringLiteral("SDATE")).toString(),
                                               rs.value(QStringLiteral("STIME")).toString());
        if (when.isValid())
            set = setter(when);
    }
    if (SharedResultSet().isOpen())
        SharedResultSet().close();
    return set;
}

} // namespace ServerClock

/*
 * A settable clock: while g_fixed holds a valid time every reader gets it, moved only by
 * advance(); reset() clears it, returning now() and the three text helpers to the system time.
 */
#include "core/Clock.h"

namespace {
QDateTime g_fixed;
}

namespace Clock {

QDateTime now()
{
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setFixed(const QDateTime& fixed)
{
    g_fixed = fixed;
}

void advance(qint64 msecs)
{
    if (g_fixed.isValid())
        g_fixed = g_fixed.addMSecs(msecs);
}

void reset()
{
    g_fixed = QDateTime();
}

QString todayText()
{
    return now().toString(QStringLiteral("yyyy-MM-dd"));
}

QString nowHHMM()
{
    return now().toString(QStringLiteral("HH:mm"));
}

QString nowHHMMSS()
{
    return now().toString(QStringLiteral("HHmmss"));
}

} // namespace Clock

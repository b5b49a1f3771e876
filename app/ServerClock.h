#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The terminal's clock follows the database server's clock: at start-up the server's date
// and time are read and the PC's clock is set from them.
namespace ServerClock {

// Sets the local system date and time; false when the system refuses (the process lacks
// the right to set the clock).
bool SetSystemClock(const QDateTime& local);

// The server's date "yyyy-mm-dd" and time "hh:mm:ss" (24-hour) as one local time; invalid
// when either text is not of its form.
QDateTime FromServerTexts(const QString& sdate, const QString& stime);

using Setter = std::function<bool(const QDateTime&)>;

// The statement that reads the server's date and time (SDATE, STIME).
QString ServerTimeQuery();

// Reads the server's clock through the shared result set and hands it to `setter`. A failed
// query has been reported by the helper and leaves the clock alone. A clock the system
// refuses to set (the terminal's user lacks CAP_SYS_TIME) leaves it alone too, and is
// written to the error log and standard error, once per process. The shared result set is
// closed afterwards. True when the clock was set.
bool SyncFromServer(const Setter& setter = SetSystemClock);

// The error log's text for a clock setting refused with `error` (an errno value, 0 unknown).
QString RefusedText(const QDateTime& local, int error);

} // namespace ServerClock

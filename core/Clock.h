#pragma once

#include <QDateTime>
#include <QString>

// The terminal's notion of "now". Screens, the error log and the embedded database's
// GETDATE() read it here, so tests can pin the time instead of waiting for it.
namespace Clock {

QDateTime now();
QDate today();
// Today and now as the statements write them.
QString todayText();   // yyyy-MM-dd
QString nowHHMM();     // HH:mm
QString nowHHMMSS();   // HHmmss

// Tests: every later now() returns `fixed` (advanced by any advance() calls).
void setFixed(const QDateTime& fixed);
void advance(qint64 msecs);
// Back to the system clock.
void reset();

} // namespace Clock

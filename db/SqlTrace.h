#pragma once

#include "db/DbError.h"

#include <QString>

// Opt-in trace for support staff: every statement, how long it took and how it ended,
// appended to a file. Off unless a file is set.
namespace SqlTrace {

void setFile(const QString& path);   // empty: off
bool enabled();
void record(const QString& statement, qint64 nanoseconds, const DbError& outcome);

} // namespace SqlTrace

/*
 * Keeps the trace file path in one file-local string; setFile sets it, and enabled and record read
 * it, an empty path meaning off. Each record appends a block: a comment line with time, duration
 * and outcome, then the trimmed statement and a blank line.
 */
#include "db/SqlTrace.h"

#include "core/Clock.h"

#include "core/PrivateFile.h"

namespace {
QString g_traceFile;
}

namespace SqlTrace {

void setFile(const QString& path)
{
    g_traceFile = path;
}

bool enabled()
{
    return !g_traceFile.isEmpty();
}

void record(const QString& statement, qint64 nanoseconds, const DbError& outcome)
{
    if (g_traceFile.isEmpty())
        return;
    // Nanoseconds become milliseconds with three decimals: 1234567 ns prints 1.235 ms. Line feeds
    // in an error text become spaces, so the header stays one line.
    QString text = QStringLiteral("-- ") + Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                 + QStringLiteral(" | ") + QString::number(nanoseconds / 1000.0 / 1000.0, 'f', 3) + QStringLiteral(" ms | ")
                 + (outcome.isError() ? QStringLiteral("ERROR ") + QString::number(outcome.number) + QStringLiteral(": ")
                                            + QString(outcome.description).replace(QLatin1Char('\n'), QLatin1Char(' '))
                                      : QStringLiteral("OK"))
                 + QLatin1Char('\n') + statement.trimmed() + QStringLiteral("\n\n");
    PrivateFile::append(g_traceFile, text.toUtf8());  // statements hold plant data: owner-only
}

} // namespace SqlTrace

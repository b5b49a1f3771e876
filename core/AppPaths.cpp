#include "core/AppPaths.h"

#include "BuildConfig.h"
#include "core/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
QString g_dataDir;
}

namespace AppPaths {

QString programDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString dataDir()
{
    return g_dataDir.isEmpty() ? defaultDataDir(programDir()) : g_dataDir;
}

QString defaultDataDir(const QString& programDir)
{
    // The installed program folder belongs to root and is replaced by every update.
    if (isInstalledProgramDir(programDir))
        return QStringLiteral(ROVEZ_INSTALL_DATA_DIR);
    return programDir;
}

bool isInstalledProgramDir(const QString& programDir)
{
    return QDir::cleanPath(programDir) == QLatin1String(ROVEZ_INSTALL_PROGRAM_DIR);
}

void setDataDir(const QString& dir)
{
    g_dataDir = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
    if (!g_dataDir.isEmpty())
        QDir().mkpath(g_dataDir);
}

QString configFile()
{
    return inData(QStringLiteral("conf.ini"));
}

QString errorLogFile()
{
    return inData(Clock::now().toString(QStringLiteral("yyyyMM")) + QStringLiteral(".err"));
}

QString inData(const QString& relative)
{
    return QDir(dataDir()).filePath(relative);
}

QStringList pruneErrorLogs(const QString& dir, const QDate& today, int months)
{
    // yyyymm as one number of months, so that the year boundary needs no care.
    const int oldestKept = today.year() * 12 + today.month() - 1 - (months - 1);
    static const QRegularExpression name(QStringLiteral("^(\\d{4})(\\d{2})\\.err$"));
    QStringList removed;
    const QDir folder(dir);
    for (const QString& file : folder.entryList({QStringLiteral("*.err")}, QDir::Files | QDir::System | QDir::Hidden)) {
        const QRegularExpressionMatch m = name.match(file);
        const int month = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (month < 1 || month > 12 || m.captured(1).toInt() * 12 + month - 1 >= oldestKept)
            continue;
        // A link named like a log goes, not what it points to.
        if (QFile::remove(folder.filePath(file)))
            removed << file;
    }
    return removed;
}

} // namespace AppPaths

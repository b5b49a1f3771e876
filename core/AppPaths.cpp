#include "core/AppPaths.h"

#include "BuildConfig.h"
#include "core/Clock.h"

#include <QCoreApplication>
#include <QDir>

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
    if (QDir::cleanPath(programDir) == QLatin1String(ROVEZ_INSTALL_PROGRAM_DIR))
        return QStringLiteral(ROVEZ_INSTALL_DATA_DIR);
    return programDir;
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

} // namespace AppPaths

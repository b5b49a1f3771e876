#include "core/AppPaths.h"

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
    return g_dataDir.isEmpty() ? programDir() : g_dataDir;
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

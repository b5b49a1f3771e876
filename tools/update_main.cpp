// The demo updater: records that the terminal handed over to it and ends. The record goes
// to the file named by ROVEZ_UPDATE_LOG, else to update.log beside this program, and to
// standard output.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <csignal>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QString path = qEnvironmentVariable("ROVEZ_UPDATE_LOG");
    if (path.isEmpty())
        path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("update.log"));
    const QString line = QDateTime::currentDateTime().toString(Qt::ISODate) + QStringLiteral(" update started")
                       + QStringLiteral(" in ") + QDir::currentPath() + QStringLiteral(" args [")
                       + QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')) + QStringLiteral("]\n");
    {
        // Written and closed before anything goes to standard output: the terminal that
        // started this program may be gone, and with it the reader of that output.
        QFile log(path);
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write(line.toUtf8());
    }
    std::signal(SIGPIPE, SIG_IGN);
    QTextStream(stdout) << line;
    return 0;
}

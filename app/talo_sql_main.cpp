#include "BuildConfig.h"
#include "db/SqlScript.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

QtMessageHandler g_previousHandler = nullptr;

// Between the results of one batch the ODBC driver hands the server's informational
// messages (a USE's "Changed database context", a PRINT) to Qt as warnings. They are no
// failure: standard error carries only the tool's own messages and the database's errors.
void dropDriverInformation(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QODBCResult::nextResult():")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (QCoreApplication::arguments().contains(QStringLiteral("--version"))) {
        QTextStream(stdout) << "talo-sql " ROVEZ_VERSION "\n";
        return 0;
    }
    g_previousHandler = qInstallMessageHandler(dropDriverInformation);
    return runTaloSql(QCoreApplication::arguments());
}

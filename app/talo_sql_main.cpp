#include "BuildConfig.h"
#include "db/SqlScript.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (QCoreApplication::arguments().contains(QStringLiteral("--version"))) {
        QTextStream(stdout) << "talo-sql " ROVEZ_VERSION "\n";
        return 0;
    }
    return runTaloSql(QCoreApplication::arguments());
}

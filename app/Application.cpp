#include "app/Application.h"

#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "app/Config.h"
#include "app/DemoWindow.h"
#include "app/Style.h"
#include "db/Db.h"
#include "db/DemoPlant.h"
#include "db/SqlTrace.h"
#include "net/LocalAddress.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

int runTerminal(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rovez_talo"));
    const StartOptions options = parseStartOptions(QApplication::arguments());
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << options.error << '\n' << startOptionsHelp();
        return 2;
    }
    applyTerminalStyle(app);
    if (!options.dataDir.isEmpty())
        AppPaths::setDataDir(options.dataDir);
    if (!options.sqlTraceFile.isEmpty())
        SqlTrace::setFile(options.sqlTraceFile);

    QString embedded = options.embeddedFile;
    if (options.demo && embedded.isEmpty())
        embedded = AppPaths::inData(QStringLiteral("demo.sqlite"));
    if (!embedded.isEmpty()) {
        if (options.demo) {
            DbError error;
            if (!DemoPlant::ensure(embedded, GetLocalIPAddress(), &error)) {
                MessageBox::show(QStringLiteral("데모 공장을 만들 수 없습니다.\n") + error.description, QString(),
                                 MessageBox::Icon::Critical);
                return 1;
            }
        }
        UseEmbeddedDatabase(QFileInfo(embedded).absoluteFilePath());
    }

    WriteConfigDefaults();
    ReadConfig();
    if (!DbConnect())
        return 1;

    DemoWindow window;
    if (options.windowed)
        window.resize(1024, 768), window.show();
    else
        window.showFullScreen();
    return app.exec();
}

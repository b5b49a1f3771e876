#include "app/Application.h"

#include "core/AppPaths.h"
#include "core/Config.h"
#include "app/CommandLine.h"
#include "app/FrmSplash.h"
#include "app/OutboxStartup.h"
#include "app/Style.h"
#include "db/Db.h"
#include "db/SqlTrace.h"
#include "app/Screens.h"
#include "ui/MessageBox.h"
#include "ui/ScreenRegistry.h"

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
    MessageBox::installOnPanel();
    ScreenRegistry::setWindowed(options.windowed);
    registerScreens();
    if (!options.dataDir.isEmpty())
        AppPaths::setDataDir(options.dataDir);
    if (!options.sqlTraceFile.isEmpty())
        SqlTrace::setFile(options.sqlTraceFile);

    QString embedded = options.embeddedFile;
    if (options.demo && embedded.isEmpty())
        embedded = AppPaths::inData(QStringLiteral("demo.sqlite"));
    StartupSettings settings;
    settings.updateServer = options.updateServer;  // empty: the site's
    settings.siteFile = Site::fileFor(AppPaths::programDir());
    settings.embedded = options.demo || !options.embeddedFile.isEmpty();
    settings.windowed = options.windowed;
    settings.handOverToUpdater = !options.noUpdate;
    if (!embedded.isEmpty()) {
        const QString file = QFileInfo(embedded).absoluteFilePath();
        // The demo plant is created at the database step of the start-up, so a terminal
        // that hands over to the updater never touches a database.
        if (options.demo)
            settings.demoPlantFile = file;
        UseEmbeddedDatabase(file);
    }

    FrmSplash splash(settings);
    QObject::connect(&splash, &FrmSplash::startupFailed, &app, [](int code) { QCoreApplication::exit(code); });
    if (splash.Form_Load() == FrmSplash::LoadResult::EndProcess)
        return splash.exitCode();
    const int code = app.exec();
    // The sender finishes the entry under way; what waits stays in the outbox file.
    stopOutbox();
    return code;
}

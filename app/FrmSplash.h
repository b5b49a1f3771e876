#pragma once

#include <QString>
#include <QPointer>
#include <QWidget>

#include <memory>

class DownLoadControl;
class QLabel;
class QTimer;
class SingleInstance;

// What the start-up needs from the command line.
struct StartupSettings {
    QString updateServer;   // base address of the update server, e.g. "http://192.168.0.10"; empty: the site's
    QString siteFile;       // the site file the site's values come from; empty: the built-in values
    bool embedded = false;  // the embedded database: the site's database keys are not needed
    QString demoPlantFile;  // when set, the demo plant is created in this file before connecting
    bool windowed = false;  // the first screen in a window instead of full-screen
    bool handOverToUpdater = true;  // false after a failed update: start the installed version
};

// The start-up screen and the program's way into its first working screen: one running copy
// per data folder, conf.ini rewritten and read, the version compared with the update
// server's (a newer one hands over to the updater), the move-ticket template refreshed, then
// one second after the screen shows the database connection and the PC clock, and finally
// the first working screen.
class FrmSplash : public QWidget {
    Q_OBJECT
public:
    enum class LoadResult { Shown, EndProcess };

    explicit FrmSplash(const StartupSettings& settings, QWidget* parent = nullptr);
    ~FrmSplash() override;

    // The screen load. Shown: the screen is visible and Timer1 runs. EndProcess: the process
    // must end now with exitCode() (second copy, updater started, update server unreachable).
    LoadResult Form_Load();
    int exitCode() const { return m_exitCode; }

    // The first working screen once the start-up has finished.
    QWidget* firstScreen() const { return m_firstScreen; }

    static QString LocalVersionFile();   // TALO_pnversion.txt in the program folder
    static QString UpdaterProgram();     // the updater in the program folder
    static QString TemplateFile();       // the move-ticket template in the data folder's Excel folder
    static QString ServerVersionPath();  // on the update server
    static QString TemplatePath();       // on the update server
    static QString ServerUnreachableText();
    // The site file cannot be used (`reason`), or lacks the values of `keys`.
    static QString SiteFileText(const QString& path, const QString& reason);
    static QString SiteKeysMissingText(const QString& path, const QStringList& keys);

signals:
    // The start-up could not finish; the process ends with this code.
    void startupFailed(int exitCode);

private:
    void Timer1_Timer();
    // Steps 3a–3f; false on any error. *updaterStarted when the updater took over.
    bool checkVersionAndTemplate(bool* updaterStarted);
    // Step 2: conf.ini from the site's values, then read; false when the site file fails.
    bool prepareConfig();
    void openFirstScreen();
    void failStartup(int exitCode);

    StartupSettings m_settings;
    QLabel* Label1 = nullptr;
    QLabel* lbl_msg_1 = nullptr;
    QLabel* Image1 = nullptr;
    QTimer* Timer1 = nullptr;
    DownLoadControl* DN = nullptr;
    std::unique_ptr<SingleInstance> m_instance;
    QPointer<QWidget> m_firstScreen;
    int m_exitCode = 0;
};

// Milliseconds since this process was started by the system (exec and loading included).
qint64 MillisecondsSinceProcessStart();

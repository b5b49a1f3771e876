#include "app/FrmSplash.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "ui/ScreenRegistry.h"
#include "app/OutboxStartup.h"
#include "app/ServerClock.h"
#include "app/SingleInstance.h"
#include "core/VersionCheck.h"
#include "db/Db.h"
#include "db/DemoPlant.h"
#include "net/DownLoad.h"
#include "net/HttpRequest.h"
#include "net/LocalAddress.h"
#include "core/Reporter.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <ctime>
#include <unistd.h>

namespace {

QPixmap splashPicture()
{
    QPixmap picture(360, 120);
    picture.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter p(&picture);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(30);
    f.setBold(true);
    p.setFont(f);
    p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("ROVEZ TALO"));
    return picture;
}

// Start-up runs driven by a test or a measurement say when the first screen is up
// (ROVEZ_START_MARKER=1) and may end right there (ROVEZ_EXIT_AFTER_START=1).
void reportFirstScreen()
{
    const bool exitAfter = qEnvironmentVariable("ROVEZ_EXIT_AFTER_START") == QLatin1String("1");
    if (!exitAfter && qEnvironmentVariable("ROVEZ_START_MARKER") != QLatin1String("1"))
        return;
    QTextStream out(stdout);
    out << "ROVEZ_FIRST_SCREEN " << MillisecondsSinceProcessStart() << Qt::endl;
    if (exitAfter)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace

qint64 MillisecondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name (which may hold blanks) start after the last ")".
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const qint64 startTicks = fields.at(19).toLongLong();  // field 22: start time since boot
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const qint64 nowMs = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return nowMs - startTicks * 1000 / sysconf(_SC_CLK_TCK);
}

FrmSplash::FrmSplash(const StartupSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("FrmSplash"));
    setWindowTitle(QStringLiteral("ROVEZ_TALO"));
    setWindowFlag(Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    lbl_msg_1 = new QLabel(QStringLiteral("VEMA 생산정보화 시스템"), this);
    lbl_msg_1->setObjectName(QStringLiteral("lbl_msg_1"));
    lbl_msg_1->setAlignment(Qt::AlignCenter);
    QFont title = lbl_msg_1->font();
    title.setPointSize(22);
    title.setBold(true);
    lbl_msg_1->setFont(title);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(splashPicture());
    Label1 = new QLabel(QStringLiteral("시스템을 시작합니다. 잠시 기다려 주십시요."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont status = Label1->font();
    status.setPointSize(14);
    Label1->setFont(status);
    layout->addWidget(lbl_msg_1);
    layout->addWidget(Image1);
    layout->addWidget(Label1);
    setFixedSize(640, 320);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setTimerType(Qt::PreciseTimer);  // a full second, not a coarse one that may come early
    connect(Timer1, &QTimer::timeout, this, &FrmSplash::Timer1_Timer);
    DN = new DownLoadControl(this);
    DN->setObjectName(QStringLiteral("DN"));
}

FrmSplash::~FrmSplash() = default;

QString FrmSplash::LocalVersionFile()
{
    return QDir(AppPaths::programDir()).filePath(QStringLiteral("TALO_pnversion.txt"));
}

QString FrmSplash::UpdaterProgram()
{
    return QDir(AppPaths::programDir()).filePath(QStringLiteral("update"));
}

QString FrmSplash::TemplateFile()
{
    return AppPaths::inData(QStringLiteral("Excel/공정이동전표(바코드).xls"));
}

QString FrmSplash::ServerVersionPath()
{
    return QStringLiteral("/TALO/TALO_pnversion.txt");
}

QString FrmSplash::TemplatePath()
{
    return QStringLiteral("/EXCEL/TALO_GongJung_JunPyo(Barcode).xls");
}

QString FrmSplash::ServerUnreachableText()
{
    return QStringLiteral("서버에 접속할 수 없습니다. 확인하여 주시기 바랍니다.") + QStringLiteral("\r\n")
         + QStringLiteral("시스템을 종료합니다.");
}

QString FrmSplash::SiteFileText(const QString& path, const QString& reason)
{
    return QStringLiteral("현장 설정 파일을 사용할 수 없습니다: ") + path + QStringLiteral("\r\n") + reason
         + QStringLiteral("\r\n시스템을 종료합니다.");
}

QString FrmSplash::SiteKeysMissingText(const QString& path, const QStringList& keys)
{
    return QStringLiteral("현장 설정 파일에 값이 없습니다: ") + path + QStringLiteral("\r\n[SITE] ")
         + keys.join(QStringLiteral(", ")) + QStringLiteral("\r\n시스템을 종료합니다.");
}

bool FrmSplash::prepareConfig()
{
    SiteSettings site = Site::builtIn();
    if (!m_settings.siteFile.isEmpty()) {
        // An installed terminal: the site file or nothing. No value is guessed.
        QString text;
        QString reason;
        if (!Site::load(m_settings.siteFile, &site, &reason)) {
            text = SiteFileText(m_settings.siteFile, reason);
        } else {
            const QStringList missing = Site::missingKeys(site, !m_settings.embedded, m_settings.updateServer.isEmpty());
            if (!missing.isEmpty())
                text = SiteKeysMissingText(m_settings.siteFile, missing);
        }
        if (!text.isEmpty()) {
            qWarning().noquote() << text;
            Reporter::report(text, QStringLiteral("에러"), Reporter::Icon::Critical);
            return false;
        }
    }
    if (m_settings.updateServer.isEmpty())
        m_settings.updateServer = site.UpdateServer;
    WriteConfigDefaults(AppPaths::configFile(), site);
    ReadConfig();
    // Monthly error logs do not pile up on a panel that runs for years.
    AppPaths::pruneErrorLogs(AppPaths::dataDir(), Clock::today());
    return true;
}

FrmSplash::LoadResult FrmSplash::Form_Load()
{
    // 1. One running copy per data folder; the running one is left alone.
    m_instance = std::make_unique<SingleInstance>(AppPaths::inData(QStringLiteral("rovez_talo.lock")));
    switch (m_instance->acquire()) {
    case SingleInstance::Outcome::Acquired:
        break;
    case SingleInstance::Outcome::Running:
        Reporter::report(QStringLiteral("이미 실행중입니다."), QStringLiteral("알림"), Reporter::Icon::Information);
        m_exitCode = 0;
        return LoadResult::EndProcess;
    case SingleInstance::Outcome::Unwritable:
        // Without its lock, error log and settings the terminal would lose what goes wrong.
        Reporter::report(QStringLiteral("데이터 폴더에 쓸 수 없습니다: ") + AppPaths::dataDir() + QStringLiteral("\r\n")
                             + QStringLiteral("시스템을 종료합니다."),
                         QStringLiteral("에러"), Reporter::Icon::Critical);
        m_exitCode = 1;
        return LoadResult::EndProcess;
    }

    // 2. conf.ini from the site's values, then read.
    if (!prepareConfig()) {
        m_exitCode = 1;
        return LoadResult::EndProcess;
    }

    // 3. Version check and template refresh.
    bool updaterStarted = false;
    if (!checkVersionAndTemplate(&updaterStarted)) {
        Reporter::report(ServerUnreachableText(), QStringLiteral("에러"), Reporter::Icon::Critical);
        m_exitCode = 1;
        return LoadResult::EndProcess;
    }
    if (updaterStarted) {
        // The updater replaces the program: end at once, before any database work.
        m_exitCode = 0;
        return LoadResult::EndProcess;
    }

    // 4. The database step follows one second after the screen shows.
    Timer1->start();
    // Centred by the terminal itself: a kiosk panel without a window manager places nothing.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    return LoadResult::Shown;
}

bool FrmSplash::checkVersionAndTemplate(bool* updaterStarted)
{
    *updaterStarted = false;
    QString server = m_settings.updateServer;
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);

    // 3a. Local version; a missing file counts as outdated.
    QString localVersion;
    if (QFileInfo::exists(LocalVersionFile()) && !VersionCheck::ReadFirstField(LocalVersionFile(), &localVersion))
        return false;

    // 3b–3d. Template: downloaded in any case, into the Excel folder when the server
    // reported its size, else into the control's private scratch file. The template in the
    // Excel folder is replaced only by a complete download.
    DN->setUrl(server + TemplatePath());
    DN->GetFileInformation();
    if (DN->FileSize() > 0) {
        QDir().mkpath(QFileInfo(TemplateFile()).absolutePath());
        DN->setSaveLocation(TemplateFile());
    }
    DN->DownLoad();
    QCoreApplication::processEvents();

    // 3e. Server version. Only the file itself is a version: an error page ("503 Service
    // Unavailable") or a redirect is a failed check, never a number to compare.
    QString serverVersion;
    QString error;
    long status = 0;
    if (!HttpFetchText(server + ServerVersionPath(), &serverVersion, &error, &status))
        return false;
    if (status != 200)
        return false;

    // 3f. Compare; the updater takes over when the server has a newer version. It gets this
    // program's arguments and working folder, to start the terminal again the same way, and
    // the server just asked, which may be the site file's.
    if (m_settings.handOverToUpdater && VersionCheck::UpdateNeeded(localVersion, serverVersion)) {
        QStringList arguments = QCoreApplication::arguments().mid(1);
        if (!arguments.contains(QLatin1String("--update-server")))
            arguments << QStringLiteral("--update-server") << server;
        if (!QProcess::startDetached(UpdaterProgram(), arguments, QDir::currentPath()))
            return false;
        *updaterStarted = true;
    }
    return true;
}

void FrmSplash::Timer1_Timer()
{
    Label1->setText(QStringLiteral("DataBase에 연결중입니다. 잠시 기다려 주십시요."));
    Timer1->stop();
    QCoreApplication::processEvents();

    if (!m_settings.demoPlantFile.isEmpty()) {
        DbError error;
        if (!DemoPlant::ensure(m_settings.demoPlantFile, GetLocalIPAddress(), &error)) {
            Reporter::report(QStringLiteral("데모 공장을 만들 수 없습니다.\n") + error.description, QString(),
                             Reporter::Icon::Critical);
            failStartup(1);
            return;
        }
    }
    if (!DbConnect()) {
        Reporter::report(ServerUnreachableText(), QStringLiteral("에러"), Reporter::Icon::Critical);
        failStartup(1);
        return;
    }

    // The embedded database's server clock is this PC's own clock: nothing to set. Setting
    // the clock may be refused for lack of rights; the start-up goes on with it unchanged.
    if (!UsingEmbeddedDatabase()) {
        ServerClock::SyncFromServer();
        startOutbox();
    }

    openFirstScreen();
}

namespace {
constexpr const char* kFirstScreen = "frm_S_jakupjisi_list_Total";
}

void FrmSplash::openFirstScreen()
{
    // The work-order overview is the first working screen.
    m_firstScreen = ScreenRegistry::open(QString::fromLatin1(kFirstScreen));
    // Closed after the first screen is up, so the application never sees a moment without
    // a window and does not take it for the end.
    close();
    QTimer::singleShot(0, this, &reportFirstScreen);
}

void FrmSplash::failStartup(int exitCode)
{
    m_exitCode = exitCode;
    emit startupFailed(exitCode);
}

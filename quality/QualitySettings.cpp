/*
 * Reads the [QUALITY] settings from conf.ini or from a given file. Each field keeps its default
 * when its key is missing or out of range. Also starts the share connection commands detached and
 * supplies the product picture and the placeholder picture.
 */
#include "quality/QualitySettings.h"

#include "core/AppPaths.h"
#include "core/Config.h"
#include "db/Db.h"
#include "ui/TouchLook.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>

namespace {

const QString Section = QStringLiteral("QUALITY");

// Text that is empty or not a valid time, such as 25:00, keeps the fallback.
QTime timeSetting(const QString& key, const QTime& fallback, const QString& file)
{
    const QString text = Profile::readString(Section, key, QString(), file);
    const QTime t = QTime::fromString(text, QStringLiteral("H:mm"));
    return t.isValid() ? t : fallback;
}

// A whole number from `least` up to `most`; anything else keeps the default.
int countSetting(const QString& key, int fallback, int least, int most, const QString& file)
{
    // Surrounding spaces are trimmed; text such as 12abc fails toInt and keeps the fallback.
    bool ok = false;
    const int n = Profile::readString(Section, key, QString(), file).trimmed().toInt(&ok);
    return ok && n >= least && n <= most ? n : fallback;
}

} // namespace

QualitySettings QualitySettings::read()
{
    return read(AppPaths::configFile());
}

QualitySettings QualitySettings::read(const QString& file)
{
    QualitySettings s;
    s.dayShiftStart = timeSetting(QStringLiteral("DayShiftStart"), s.dayShiftStart, file);
    s.nightShiftStart = timeSetting(QStringLiteral("NightShiftStart"), s.nightShiftStart, file);
    // Only keys 1 to 9 are read, in order. A missing or empty key is skipped without ending the
    // scan, so ShareCommand1 and ShareCommand3 both run.
    for (int i = 1; i <= 9; ++i) {
        const QString command = Profile::readString(Section, QStringLiteral("ShareCommand%1").arg(i), QString(), file);
        if (!command.isEmpty())
            s.shareCommands << command;
    }
    s.pictureFolder = Profile::readString(Section, QStringLiteral("ProductPictureFolder"), QString(), file);
    // ChartBaseline is read first because ChartSubgroups is raised to at least the baseline; a
    // baseline of 30 with 20 subgroups gives 30 subgroups.
    s.chart.baseline = countSetting(QStringLiteral("ChartBaseline"), s.chart.baseline, ControlChart::MinimumBaseline,
                                    1000, file);
    s.chartSubgroups = std::max(s.chart.baseline,
                                countSetting(QStringLiteral("ChartSubgroups"), s.chartSubgroups, 1, 1000, file));
    s.chart.capabilityMinimum =
        countSetting(QStringLiteral("CapabilityMinimum"), s.chart.capabilityMinimum, 2, 100000, file);
    // Only the exact text 1, after trimming, turns the gate on; yes or true leave it off.
    s.gateLabels = Profile::readString(Section, QStringLiteral("GateLabels"), QString(), file).trimmed()
                == QLatin1String("1");
    return s;
}

namespace QualityShare {

// Returns one id per command in command order, so the result lines up with commands. A command
// that is empty after splitting or fails to start gets 0 and is logged, and the loop continues
// with the next command.
QList<qint64> connect(const QStringList& commands, const QString& location)
{
    QList<qint64> started;
    for (const QString& command : commands) {
        const QStringList parts = QProcess::splitCommand(command);
        qint64 pid = 0;
        if (parts.isEmpty() || !QProcess::startDetached(parts.first(), parts.mid(1), QString(), &pid)) {
            WriteErrorLog(DbError{}, QStringLiteral("공유 폴더 연결 명령을 실행할 수 없습니다: ") + command, location);
            pid = 0;
        }
        started << pid;
    }
    return started;
}

// Tries .png, .jpg, .jpeg and then .bmp and returns the first file that exists and loads. An empty
// folder or an unusable code goes straight to the placeholder.
QPixmap productPicture(const QString& folder, const QString& productCode)
{
    const bool safe = !productCode.isEmpty() && !productCode.contains(QLatin1Char('/'))
                   && !productCode.contains(QLatin1Char('\\')) && !productCode.startsWith(QLatin1Char('.'));
    if (!folder.isEmpty() && safe) {
        const QDir dir(folder);
        for (const char* ext : {".png", ".jpg", ".jpeg", ".bmp"}) {
            const QString path = dir.filePath(productCode + QLatin1String(ext));
            QPixmap picture;
            if (QFileInfo::exists(path) && picture.load(path))
                return picture;
        }
    }
    return placeholderPicture();
}

QPixmap placeholderPicture()
{
    // Each call paints a new 400×300 pixmap.
    QPixmap picture(400, 300);
    picture.fill(TouchLook::ScreenBackground);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(TouchLook::Edge, 4));
    p.drawRoundedRect(QRectF(6, 6, 388, 288), 16, 16);
    // A simple part outline: a plate with two holes.
    p.setPen(QPen(TouchLook::Blue, 6));
    p.drawRoundedRect(QRectF(90, 70, 220, 110), 18, 18);
    p.drawEllipse(QPointF(140, 125), 18, 18);
    p.drawEllipse(QPointF(260, 125), 18, 18);
    p.setPen(TouchLook::Ink);
    p.setFont(TouchLook::nanumGothic(22, true));
    p.drawText(QRectF(0, 200, 400, 70), Qt::AlignCenter, QStringLiteral("제품 사진 없음"));
    return picture;
}

} // namespace QualityShare

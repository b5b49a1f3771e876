/*
 * Reads the [QUALITY] settings from a profile file into a QualitySettings that starts out holding
 * its defaults, and runs the share-connection commands. Each key falls back to its own default
 * when its text is missing or unusable, so one bad entry never disturbs the others. Times and
 * counts go through two helpers that apply this fallback. read() without a file reads the
 * terminal's configuration file.
 */
#include "base/quality/QualitySettings.h"

#include "core/AppPaths.h"
#include "core/Config.h"
#include "db/Db.h"

#include <algorithm>
#include <QProcess>

namespace {

const QString Section = QStringLiteral("QUALITY");

QTime timeSetting(const QString& key, const QTime& fallback, const QString& file)
{
    // An empty text, or one that does not parse with the "H:mm" pattern, keeps the fallback;
    // "20:00" gives 20:00.
    const QString text = Profile::readString(Section, key, QString(), file);
    const QTime t = QTime::fromString(text, QStringLiteral("H:mm"));
    return t.isValid() ? t : fallback;
}

// A whole number from `least` up to `most`; anything else keeps the default.
int countSetting(const QString& key, int fallback, int least, int most, const QString& file)
{
    bool ok = false;
    // Surrounding spaces are trimmed before parsing; ChartSubgroups=0 or a non-number both leave
    // the default 50.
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
    // Keys 1 to 9 are tried in turn and empty ones are skipped, so ShareCommand1 and ShareCommand3
    // both run even without ShareCommand2.
    for (int i = 1; i <= 9; ++i) {
        const QString command = Profile::readString(Section, QStringLiteral("ShareCommand%1").arg(i), QString(), file);
        if (!command.isEmpty())
            s.shareCommands << command;
    }
    s.pictureFolder = Profile::readString(Section, QStringLiteral("ProductPictureFolder"), QString(), file);
    s.chart.baseline = countSetting(QStringLiteral("ChartBaseline"), s.chart.baseline, ControlChart::MinimumBaseline,
                                    1000, file);
    // The baseline is read first because it bounds this value: with ChartBaseline=60 and no
    // ChartSubgroups, the chart shows max(60, 50) = 60 subgroups, never fewer than the baseline.
    s.chartSubgroups = std::max(s.chart.baseline,
                                countSetting(QStringLiteral("ChartSubgroups"), s.chartSubgroups, 1, 1000, file));
    s.chart.capabilityMinimum =
        countSetting(QStringLiteral("CapabilityMinimum"), s.chart.capabilityMinimum, 2, 100000, file);
    // Only the exact text "1" after trimming turns the gate on; "true" or "yes" leave it off.
    s.gateLabels = Profile::readString(Section, QStringLiteral("GateLabels"), QString(), file).trimmed()
                == QLatin1String("1");
    return s;
}

namespace QualityShare {

QList<qint64> connect(const QStringList& commands, const QString& location)
{
    QList<qint64> started;
    for (const QString& command : commands) {
        const QStringList parts = QProcess::splitCommand(command);
        qint64 pid = 0;
        // A blank command splits into nothing and is logged in the same way as one that fails to
        // start.
        if (parts.isEmpty() || !QProcess::startDetached(parts.first(), parts.mid(1), QString(), &pid)) {
            WriteErrorLog(DbError{}, QStringLiteral("공유 폴더 연결 명령을 실행할 수 없습니다: ") + command, location);
            pid = 0;
        }
        // One id per command, in the same order, so index i of the result belongs to commands[i],
        // with 0 marking a failed command.
        started << pid;
    }
    return started;
}

} // namespace QualityShare

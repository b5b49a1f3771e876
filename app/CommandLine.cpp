/*
 * Turns the terminal's argument list into StartOptions and stops at the first argument it cannot
 * use, leaving a message in error. It also supplies the usage text and the version line, which
 * main prints before any window opens.
 */
#include "app/CommandLine.h"

#include "BuildConfig.h"

StartOptions parseStartOptions(const QStringList& arguments)
{
    StartOptions o;
    // Index 0 is the program name, so the scan starts at 1. A repeated value option keeps its last
    // value, because takeValue simply assigns again.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        auto takeValue = [&](QString& target) {
            // A value is missing when the option is the last argument or the next one starts with
            // "--", so "--data-dir --demo" is an error rather than a folder named --demo;
            // otherwise ++i moves past the value so the loop never reads it as an option.
            if (i + 1 >= arguments.size() || arguments.at(i + 1).startsWith(QLatin1String("--"))) {
                o.error = a + QStringLiteral(" 뒤에 값이 필요합니다.");
                return;
            }
            target = arguments.at(++i);
        };
        if (a == QLatin1String("--data-dir"))
            takeValue(o.dataDir);
        else if (a == QLatin1String("--embedded"))
            takeValue(o.embeddedFile);
        else if (a == QLatin1String("--demo"))
            o.demo = true;
        else if (a == QLatin1String("--update-server"))
            takeValue(o.updateServer);
        else if (a == QLatin1String("--sql-trace"))
            takeValue(o.sqlTraceFile);
        else if (a == QLatin1String("--windowed"))
            o.windowed = true;
        else if (a == QLatin1String("--no-update"))
            o.noUpdate = true;
        else
            o.error = QStringLiteral("알 수 없는 옵션: ") + a;
        // The first error ends the scan, so error names only the first bad argument; --version and
        // --help also land here as unknown, since main answers them first.
        if (!o.error.isEmpty())
            break;
    }
    return o;
}

QString startOptionsHelp()
{
    return QStringLiteral(
        "rovez_talo [--data-dir DIR] [--demo | --embedded FILE] [--update-server URL]\n"
        "           [--sql-trace FILE] [--windowed] [--no-update]\n"
        "rovez_talo --version | --help\n");
}

QString versionText()
{
    return QStringLiteral("rovez_talo " ROVEZ_VERSION);
}

// conf.ini as an administrator (or a broken disk) may leave it: reading never crashes, a
// key written reads back as written, and every other line of the file stays as it was.
#include "FuzzSupport.h"

#include "core/Config.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

QString scratchFile()
{
    // Shared memory when there is some: the writer syncs every file it writes.
    static const QString path = []() -> QString {
        const QString dir = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return dir + QStringLiteral("/rovez-fuzz-conf-") + QString::number(::getpid()) + QStringLiteral(".ini");
    }();
    return path;
}

QByteArrayList bodies(const QByteArray& text)
{
    QByteArrayList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines) {
        while (l.endsWith('\r'))
            l.chop(1);
    }
    return lines;
}

QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzApplication();
    const QString file = scratchFile();
    const QByteArray before(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(before);
    }
    ReadConfig(file);
    const QString value = QStringLiteral("L3-퍼즈");
    FUZZ_REQUIRE(Profile::writeString(QStringLiteral("WORK_INFO"), QStringLiteral("WorkCd"), value, file), "write failed");
    FUZZ_REQUIRE(Profile::readString(QStringLiteral("WORK_INFO"), QStringLiteral("WorkCd"), QString(), file) == value,
                 "a written key does not read back");

    // One place changed: after the lines both files begin with and end with, at most the key's
    // old line is left of the old file, and at most a few lines of the new one.
    const QByteArrayList oldLines = bodies(before);
    const QByteArrayList newLines = bodies(readAll(file));
    qsizetype prefix = 0;
    while (prefix < oldLines.size() && prefix < newLines.size() && oldLines.at(prefix) == newLines.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < oldLines.size() - prefix && suffix < newLines.size() - prefix
           && oldLines.at(oldLines.size() - 1 - suffix) == newLines.at(newLines.size() - 1 - suffix))
        ++suffix;
    FUZZ_REQUIRE(oldLines.size() - prefix - suffix <= 1, "lines the terminal does not own were changed");
    FUZZ_REQUIRE(newLines.size() - prefix - suffix <= 4, "more lines added than one key needs");
    return 0;
}

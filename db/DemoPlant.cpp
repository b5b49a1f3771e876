#include "db/DemoPlant.h"

#include "core/Clock.h"
#include "db/Connection.h"
#include "db/SqlValue.h"
#include "db/Transaction.h"
#include "db/TsqlBridge.h"

#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int kDemoErrorNumber = -2147217900;

bool fail(DbError* error, const QString& description)
{
    if (error)
        *error = DbError{kDemoErrorNumber, description};
    return false;
}

// The demo plant's statements with the dates and the terminal address filled in. Whole-line
// comments are dropped here, so the statements reach the bridge as plain INSERTs.
// A running job's start: `fixed` on the plant's day, or `before` minutes before the plant was
// made when that is earlier (a plant made at 07:00 has no job started at 08:30). Without a
// time of making, the fixed time.
QDateTime runningStart(const QDate& today, const QTime& madeAt, const QTime& fixed, int before)
{
    const QDateTime start(today, fixed);
    if (!madeAt.isValid())
        return start;
    return std::min(start, QDateTime(today, madeAt).addSecs(-60 * qint64(before)));
}

QString demoScript(const QString& terminalAddress, const QDate& today, const QTime& madeAt)
{
    QFile f(QStringLiteral(":/demo/demo_plant.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QStringList kept;
    kept.reserve(lines.size());
    for (const QString& line : lines) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            kept << line;
    }
    QString text = kept.join(QLatin1Char('\n'));

    const auto day = [&](int offset, const QString& pattern) { return today.addDays(offset).toString(pattern); };
    const QString iso = QStringLiteral("yyyy-MM-dd");
    const QString compact = QStringLiteral("yyyyMMdd");
    // Longer names first: {TODAY8} must not be taken for {TODAY} followed by 8.
    const QList<std::pair<QString, QString>> values = {
        {QStringLiteral("{TODAY8}"), day(0, compact)},
        {QStringLiteral("{YESTERDAY8}"), day(-1, compact)},
        {QStringLiteral("{TOMORROW8}"), day(1, compact)},
        {QStringLiteral("{DAY_BEFORE8}"), day(-2, compact)},
        {QStringLiteral("{TODAY}"), day(0, iso)},
        {QStringLiteral("{YESTERDAY}"), day(-1, iso)},
        {QStringLiteral("{TOMORROW}"), day(1, iso)},
        {QStringLiteral("{DAY_BEFORE}"), day(-2, iso)},
        {QStringLiteral("{IP}"), SqlValue::sqlText(terminalAddress)},
    };
    const struct {
        const char* name;
        QDateTime start;
    } running[] = {{"WELD", runningStart(today, madeAt, QTime(8, 30), 40)},
                   {"PRESS", runningStart(today, madeAt, QTime(9, 10), 20)}};
    for (const auto& [name, start] : running) {
        const QString n = QLatin1String(name);
        text.replace(QStringLiteral("{%1_START_DATE}").arg(n), start.toString(iso));
        text.replace(QStringLiteral("{%1_START6}").arg(n), start.toString(QStringLiteral("HHmmss")));
        text.replace(QStringLiteral("{%1_START}").arg(n), start.toString(QStringLiteral("HH:mm")));
    }
    for (const auto& [name, value] : values)
        text.replace(name, value);
    return text;
}

} // namespace

namespace DemoPlant {

bool create(Connection& connection, const QString& terminalAddress, const QDate& today, DbError* error,
            const QTime& madeAt)
{
    // Demo rows must never reach a plant's server.
    if (!connection.isEmbedded())
        return fail(error, QStringLiteral("데모 공장은 내장 데이터베이스에만 만들 수 있습니다."));
    if (!today.isValid())
        return fail(error, QStringLiteral("데모 공장의 기준 날짜가 올바르지 않습니다."));

    const QueryResult existing = connection.execute(QStringLiteral("SELECT COUNT(*) FROM B_PROCESS"));
    if (!existing.ok()) {
        if (error)
            *error = existing.error;
        return false;
    }
    if (!existing.rows.isEmpty() && existing.rows.first().value(0).toInt() > 0)
        return fail(error, QStringLiteral("데이터베이스가 비어 있지 않아 데모 공장을 만들 수 없습니다."));

    const QString script = demoScript(terminalAddress, today, madeAt);
    if (script.trimmed().isEmpty())
        return fail(error, QStringLiteral("데모 공장 자료를 읽을 수 없습니다."));

    return executeInTransaction(connection, TsqlBridge::splitStatements(script), error);
}

namespace {

void removeDatabase(const QString& file)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(file + suffix);
}

// A demo file counts only when it holds the whole plant: a file left by a start that was
// killed before this was checked (no tables, or tables without processes) is missing.
bool isComplete(const QString& file)
{
    Connection connection;
    ConnectionSettings settings;
    settings.engine = ConnectionSettings::Engine::Embedded;
    settings.embeddedFile = file;
    DbError ignored;
    if (!connection.open(settings, &ignored))
        return true;  // not ours to judge or remove: opening it again reports why
    const QueryResult r = connection.execute(QStringLiteral("SELECT COUNT(*) FROM B_PROCESS"));
    return r.ok() && !r.rows.isEmpty() && r.rows.first().value(0).toInt() > 0;
}

// Files of builds that were killed: nobody holds their lock any more.
void removeAbandonedBuilds(const QFileInfo& target)
{
    QDir dir = target.absoluteDir();
    const QStringList pattern{QStringLiteral(".") + target.fileName() + QStringLiteral(".??????")};
    for (const QString& name : dir.entryList(pattern, QDir::Files | QDir::Hidden)) {
        const QString path = dir.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            removeDatabase(path);
        ::close(fd);
    }
}

} // namespace

bool ensure(const QString& file, const QString& terminalAddress, DbError* error)
{
    if (QFileInfo::exists(file)) {
        if (isComplete(file))
            return true;
        removeDatabase(file);
    }
    // The plant is built in a file of its own beside the target and takes the target's name
    // only when complete, so a start killed half-way leaves no half-made plant behind.
    const QFileInfo target(file);
    QByteArray building = QFile::encodeName(target.absoluteDir().filePath(QStringLiteral(".") + target.fileName()))
                        + ".XXXXXX";
    removeAbandonedBuilds(target);
    const int fd = ::mkostemp(building.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(error, QStringLiteral("데모 공장 파일을 만들 수 없습니다: ") + target.absolutePath());
    ::flock(fd, LOCK_EX);  // held while building: marks the file as in use, not abandoned
    const QString temp = QFile::decodeName(building);
    bool ok = false;
    {
        Connection connection;
        ConnectionSettings settings;
        settings.engine = ConnectionSettings::Engine::Embedded;
        settings.embeddedFile = temp;
        ok = connection.open(settings, error) && create(connection, terminalAddress, Clock::today(), error, Clock::now().time());
        // Everything into the file itself before it is renamed: the write-ahead log stays behind.
        if (ok) {
            const QueryResult r = connection.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            ok = r.ok() && !r.rows.isEmpty() && r.rows.first().value(0).toInt() == 0;
            if (!ok)
                fail(error, QStringLiteral("데모 공장 파일을 완성할 수 없습니다."));
        }
    }
    // link() names the finished file without replacing one another terminal made meanwhile.
    if (ok && ::link(building.constData(), QFile::encodeName(file).constData()) != 0 && !QFileInfo::exists(file))
        ok = fail(error, QStringLiteral("데모 공장 파일의 이름을 바꿀 수 없습니다: ") + file);
    removeDatabase(temp);
    ::close(fd);
    return ok;
}

} // namespace DemoPlant

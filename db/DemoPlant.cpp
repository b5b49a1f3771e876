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

using SqlValue::quoted;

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


// Thirty days of the pressed side member's inspections (one a day, oldest first): the sheet
// thickness (1.2 ± 0.06) steady for three weeks, then drifting upward over the last six
// days while every reading still passes; the burr height steady below its 0.1 limit.
constexpr int HistoryDays = 30;
constexpr const char* Thickness[HistoryDays][3] = {
    {"1.195", "1.207", "1.201"}, {"1.210", "1.206", "1.202"}, {"1.201", "1.196", "1.206"}, {"1.201", "1.211", "1.206"},
    {"1.205", "1.201", "1.197"}, {"1.207", "1.202", "1.212"}, {"1.197", "1.205", "1.201"}, {"1.211", "1.207", "1.203"},
    {"1.199", "1.195", "1.203"}, {"1.200", "1.212", "1.206"}, {"1.205", "1.199", "1.193"}, {"1.207", "1.202", "1.212"},
    {"1.195", "1.203", "1.199"}, {"1.209", "1.205", "1.201"}, {"1.199", "1.195", "1.203"}, {"1.202", "1.210", "1.206"},
    {"1.204", "1.200", "1.196"}, {"1.205", "1.201", "1.209"}, {"1.196", "1.204", "1.200"}, {"1.211", "1.207", "1.203"},
    {"1.199", "1.194", "1.204"}, {"1.202", "1.212", "1.207"}, {"1.203", "1.199", "1.195"}, {"1.205", "1.199", "1.211"},
    {"1.198", "1.210", "1.204"}, {"1.213", "1.207", "1.201"}, {"1.210", "1.206", "1.214"}, {"1.209", "1.217", "1.213"},
    {"1.222", "1.216", "1.210"}, {"1.219", "1.215", "1.223"},
};
constexpr const char* Burr[HistoryDays][3] = {
    {"0.051", "0.055", "0.057"}, {"0.032", "0.066", "0.061"}, {"0.065", "0.062", "0.046"}, {"0.046", "0.034", "0.055"},
    {"0.032", "0.033", "0.038"}, {"0.036", "0.044", "0.032"}, {"0.030", "0.036", "0.034"}, {"0.045", "0.031", "0.065"},
    {"0.055", "0.036", "0.040"}, {"0.044", "0.045", "0.035"}, {"0.064", "0.070", "0.049"}, {"0.049", "0.033", "0.034"},
    {"0.044", "0.041", "0.063"}, {"0.036", "0.031", "0.068"}, {"0.051", "0.036", "0.052"}, {"0.031", "0.051", "0.069"},
    {"0.065", "0.058", "0.040"}, {"0.045", "0.037", "0.061"}, {"0.051", "0.061", "0.043"}, {"0.039", "0.062", "0.069"},
    {"0.064", "0.062", "0.063"}, {"0.060", "0.039", "0.051"}, {"0.044", "0.031", "0.031"}, {"0.041", "0.040", "0.058"},
    {"0.068", "0.048", "0.067"}, {"0.070", "0.068", "0.045"}, {"0.039", "0.039", "0.038"}, {"0.038", "0.055", "0.066"},
    {"0.064", "0.049", "0.056"}, {"0.062", "0.033", "0.056"},
};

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

    // The demo plant stands in for a server with the terminal's applied table installed.
    QFile applied(QStringLiteral(":/db/sql/terminal_applied_embedded.sql"));
    if (!applied.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("데모 공장 자료를 읽을 수 없습니다."));
    return executeInTransaction(connection,
                                TsqlBridge::splitStatements(script)
                                    + TsqlBridge::splitStatements(QString::fromUtf8(applied.readAll())),
                                error);
}

bool addInspectionHistory(Connection& connection, const QDate& today, DbError* error)
{
    if (!connection.isEmbedded())
        return fail(error, QStringLiteral("데모 공장은 내장 데이터베이스에만 만들 수 있습니다."));
    QStringList statements;
    for (int d = 0; d < HistoryDays; ++d) {
        const QDate day = today.addDays(d - HistoryDays);
        const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
        const QString number = day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("001");
        // The lines of earlier press jobs, not among the demo's work orders.
        const QString seq = day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("901001001");
        statements << QStringLiteral(
                          "INSERT INTO Q_CHOJUNGJONGTEST_RESULT (prod_no, seq, product_code, process_test_num, "
                          "process_test_check, process_test_result, process_test_select, process_test_su, "
                          "process_tester_id, lot_no, process_test_date, process_pass_su, process_bad_su, process_num, "
                          "process_juya, bigo, last_date, last_time, user_id) VALUES ('', %1, 'SF-2003', 'QS-2003-A', "
                          "'1', '1', '0', '200', 'E1002', '', %2, '200', '0', %3, 1, '', %2, '170000', '')")
                          .arg(quoted(seq), quoted(date), quoted(number));
        const std::pair<const char*, const char* const*> items[] = {
            {"QS-2003-A-01", nullptr}, {"QS-2003-A-02", Thickness[d]}, {"QS-2003-A-03", Burr[d]}};
        for (const auto& [sub, x] : items) {
            const QString ok = QStringLiteral("OK");
            const QString x1 = x ? QString::fromLatin1(x[0]) : ok;
            const QString x2 = x ? QString::fromLatin1(x[1]) : ok;
            const QString x3 = x ? QString::fromLatin1(x[2]) : ok;
            statements << QStringLiteral(
                              "INSERT INTO Q_CHOJUNGJONGTEST_RESULT_SUB (seq, process_test_num, process_test_num_sub, "
                              "process_test_date, product_code, process_num, x1, x2, x3, x4, x5, x6, x7, x8, x9, "
                              "process_check, process_test_result_sub, process_juya, contents_sub, last_date, last_time, "
                              "user_id) VALUES (%1, 'QS-2003-A', %2, %3, 'SF-2003', %4, %5, %6, %7, '', '', '', '', '', '', "
                              "'OK', '합격', 1, '', %3, '170000', '')")
                              .arg(quoted(seq), quoted(QString::fromLatin1(sub)), quoted(date), quoted(number),
                                   quoted(x1), quoted(x2), quoted(x3));
        }
    }
    return executeInTransaction(connection, statements, error);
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
        ok = connection.open(settings, error) && create(connection, terminalAddress, Clock::today(), error, Clock::now().time())
          && addInspectionHistory(connection, Clock::today(), error);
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

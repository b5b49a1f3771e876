/*
 * Runs the loopback TDS peer as a child process and talks to it one text line at a time. The
 * constructor starts it on a database file and waits for a "listening <port>" line. control()
 * writes a command to its stdin and waits for the first new stdout line starting with "ok" or
 * "error"; stats(), log() and batches() are built on that round trip. Every stdout byte passes
 * through readLines() into m_lines, which only grows and is shared by all readers. TdsTerminal
 * points the terminal's configuration and FreeTDS at a peer port inside a temporary data folder,
 * and puts FREETDSCONF back when it is destroyed.
 */
#include "support/TdsPeerProcess.h"

#include "core/AppPaths.h"
#include "core/Config.h"
#include "db/Db.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

TdsPeerProcess::TdsPeerProcess(const QString& databaseFile, const QStringList& extraArguments)
    : m_databaseFile(databaseFile)
{
    m_process.setProgram(QStringLiteral(ROVEZ_BINARY_DIR "/talo-tdspeer"));
    // The destructor ends the peer by closing its stdin and only kills it if it has not finished
    // within 3 s.
    m_process.setArguments(QStringList{QStringLiteral("--database-file"), databaseFile, QStringLiteral("--exit-on-eof")}
                           + extraArguments);
    // stderr goes straight to the test's own stderr, so only stdout is split into lines and
    // searched for answers.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    // If the process has not started within 10 s, m_port stays 0 and started() reports false.
    if (!m_process.waitForStarted(10000))
        return;
    QElapsedTimer timer;
    timer.start();
    static const QRegularExpression listening(QStringLiteral("^listening (\\d+)$"));
    // Each pass waits up to 200 ms for output and then scans every line from the start. The loop
    // ends once a line such as "listening 51234" has set m_port to 51234, or after 20 s with the
    // port still 0.
    while (timer.elapsed() < 20000 && m_port == 0) {
        m_process.waitForReadyRead(200);
        readLines();
        for (const QString& line : std::as_const(m_lines))
            if (const auto m = listening.match(line); m.hasMatch())
                m_port = quint16(m.captured(1).toUInt());
    }
}

TdsPeerProcess::~TdsPeerProcess()
{
    // ROVEZ_TDS_PEER_LOG=1 shows what the peer saw, for a failing test.
    if (qEnvironmentVariableIntValue("ROVEZ_TDS_PEER_LOG") == 1)
        for (const QString& line : log())
            qInfo("peer: %s", qPrintable(line));
    // Closing stdin comes first so the peer can finish on its own; waiting for that is bounded at
    // 3 s, then at 3 s more after kill.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

// Splits only complete lines off m_pending. A tail without '\n' stays buffered until the next
// read, so "ok st" followed by "ats\n" becomes one line, "ok stats".
void TdsPeerProcess::readLines()
{
    m_pending += m_process.readAllStandardOutput();
    qsizetype at;
    while ((at = m_pending.indexOf('\n')) >= 0) {
        m_lines << QString::fromUtf8(m_pending.left(at));
        m_pending.remove(0, at + 1);
    }
}

QString TdsPeerProcess::control(const QString& command)
{
    // Lines already output are collected before `from` is taken, so an older "ok" cannot be
    // mistaken for this command's answer.
    readLines();
    const qsizetype from = m_lines.size();
    m_process.write(command.toUtf8() + '\n');
    m_process.waitForBytesWritten(3000);
    QElapsedTimer timer;
    timer.start();
    // Log lines between the command and its answer are passed over but stay in m_lines. After 10 s
    // without an answer the result is an empty string.
    while (timer.elapsed() < 10000) {
        for (qsizetype i = from; i < m_lines.size(); ++i)
            if (m_lines.at(i).startsWith(QLatin1String("ok")) || m_lines.at(i).startsWith(QLatin1String("error")))
                return m_lines.at(i);
        m_process.waitForReadyRead(100);
        readLines();
    }
    return QString();
}

// Unknown keys are ignored and missing keys stay 0. An answer carrying "requests=4 logins=1" gives
// requests 4, logins 1 and the other fields 0. A timed-out control() returns an empty line, which
// leaves every field 0.
TdsPeerProcess::Stats TdsPeerProcess::stats()
{
    Stats s;
    const QString line = control(QStringLiteral("stats"));
    static const QRegularExpression field(QStringLiteral("(\\w+)=(\\d+)"));
    for (auto it = field.globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        const long v = m.captured(2).toLong();
        const QString k = m.captured(1);
        if (k == QLatin1String("requests"))
            s.requests = v;
        else if (k == QLatin1String("statements"))
            s.statements = v;
        else if (k == QLatin1String("logins"))
            s.logins = v;
        else if (k == QLatin1String("transactions"))
            s.transactions = v;
        else if (k == QLatin1String("rollbacks"))
            s.rollbacks = v;
    }
    return s;
}

// Opens a separate embedded connection on the same file, so the result shows what was committed,
// whatever state the peer's own links are in. If the open fails, the result carries only that
// error.
QueryResult TdsPeerProcess::onServer(const QString& sql) const
{
    Connection direct;
    ConnectionSettings s;
    s.engine = ConnectionSettings::Engine::Embedded;
    s.embeddedFile = m_databaseFile;
    QueryResult r;
    if (!direct.open(s, &r.error))
        return r;
    return direct.execute(sql);
}

QStringList TdsPeerProcess::log()
{
    // The control round trip makes sure every line written before it has been read.
    control(QStringLiteral("stats"));
    return m_lines;
}

// Keeps only the "sql conn=<n> " lines, with that prefix stripped, in the order the peer logged
// them.
QStringList TdsPeerProcess::batches()
{
    QStringList out;
    static const QRegularExpression sql(QStringLiteral("^sql conn=\\d+ (.*)$"));
    for (const QString& line : log())
        if (const auto m = sql.match(line); m.hasMatch())
            out << m.captured(1);
    return out;
}

TdsTerminal::TdsTerminal(quint16 port, int loginTimeoutSeconds, int statementTimeoutSeconds)
{
    // The package's FreeTDS settings, with the statement time-out of the test.
    QFile packaged(QDir::cleanPath(QStringLiteral(ROVEZ_TEST_DATA_DIR "/../../packaging/freetds.conf")));
    // A missing file only logs a warning. The file is then never opened, so conf is empty and an
    // empty freetds.conf is written.
    if (!packaged.open(QIODevice::ReadOnly))
        qWarning("the package's freetds.conf is missing: %s", qPrintable(packaged.fileName()));
    QString conf = QString::fromUtf8(packaged.readAll());
    // (?m) anchors at every line, and \1 keeps the indentation: "\ttimeout = 30" becomes
    // "\ttimeout = 5" when statementTimeoutSeconds is 5. "connect timeout" lines do not match this
    // pattern because text comes before "timeout".
    conf.replace(QRegularExpression(QStringLiteral("(?m)^(\\s*)timeout = \\d+")),
                 QStringLiteral("\\1timeout = %1").arg(statementTimeoutSeconds));
    conf.replace(QRegularExpression(QStringLiteral("(?m)^(\\s*)connect timeout = \\d+")),
                 QStringLiteral("\\1connect timeout = %1").arg(loginTimeoutSeconds));
    QFile out(m_data.file(QStringLiteral("freetds.conf")));
    out.open(QIODevice::WriteOnly);
    out.write(conf.toUtf8());
    out.close();
    // The previous value is kept for the destructor to put back.
    m_oldConf = qgetenv("FREETDSCONF");
    qputenv("FREETDSCONF", m_data.file(QStringLiteral("freetds.conf")).toUtf8());

    // Order matters: the SQL Server engine and the defaults come first, then the peer address and
    // time-outs overwrite conf.ini, and ReadConfig loads the result last.
    AppPaths::setDataDir(m_data.path());
    UseSqlServer();
    WriteConfigDefaults();
    const QString ini = AppPaths::configFile();
    Profile::writeString(QStringLiteral("DB_SETTING"), QStringLiteral("IMIP"), QStringLiteral("127.0.0.1,%1").arg(port), ini);
    Profile::writeString(QStringLiteral("DB_SETTING"), QStringLiteral("LoginTimeout"), QString::number(loginTimeoutSeconds), ini);
    Profile::writeString(QStringLiteral("DB_SETTING"), QStringLiteral("CommandTimeout"), QString::number(statementTimeoutSeconds), ini);
    ReadConfig();
}

TdsTerminal::~TdsTerminal()
{
    // The shared connection is released while FREETDSCONF still names this terminal's file. An
    // empty saved value is treated as unset, so a variable that was set to empty ends up unset.
    DbConnection().release();
    if (m_oldConf.isEmpty())
        qunsetenv("FREETDSCONF");
    else
        qputenv("FREETDSCONF", m_oldConf);
}

bool TdsTerminal::connect()
{
    // Uses the terminal's own DbConnect, so a failure is reported through Reporter; the tests
    // catch it with MessageRecorder.
    return DbConnect();
}

QString TdsTerminal::errorLog() const
{
    // Empty while nothing has been logged, because readTextFile returns empty for a missing file.
    return readTextFile(AppPaths::errorLogFile());
}

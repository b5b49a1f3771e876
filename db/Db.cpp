/*
 * Gives the program its database helpers over one process-wide Connection. UseEmbeddedDatabase and
 * UseSqlServer pick the engine, and DbConnect opens with the settings this builds. Each write
 * helper goes through runBatch. It connects if needed, begins a Transaction and runs an optional
 * check. It then sends the statements through executeBatch, checks each result and row count, and
 * commits. Any failure rolls back and is logged through WriteErrorLog, which offers a reconnect
 * when the link is down, clears the hourglass, shows the message and appends a record to the error
 * log. The read helpers run one statement outside any transaction.
 */
#include "db/Db.h"

#include "BuildConfig.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/PrivateFile.h"
#include "db/BusyCursor.h"
#include "db/Transaction.h"
#include "core/Reporter.h"

#include <QFile>

namespace {

// The SQLite file to use; empty means SQL Server. It is read each time DbConnect builds its
// settings, so a change takes effect on the next connect.
QString g_embeddedFile;

void ensureConnected(Connection& connection)
{
    // DbConnect reports its own failure, and the caller goes on regardless.
    if (!connection.isOpen())
        DbConnect();
}

// Returns true only when every statement succeeded, every row count matched expectedRows (when
// given) and the commit went through. The result at readIndex is moved into `read`. The default -1
// matches no index, so `read` is then left untouched.
bool runBatch(const QStringList& statements, Connection& connection, const QString& location,
              std::optional<qint16> expectedRows, int readIndex = -1, QueryResult* read = nullptr,
              const BatchCheck& check = {}, bool* refused = nullptr)
{
    ensureConnected(connection);
    BusyCursor busy;
    Transaction transaction(connection);
    if (!transaction.begun()) {
        busy.restore();
        WriteErrorLog(transaction.error(), transaction.error().description, location);
        return false;
    }
    // A refusing check rolls back without a log entry or message, so the caller can tell Refused
    // from Failed.
    if (check && !check(connection)) {
        transaction.rollback();
        if (refused)
            *refused = true;
        return false;
    }
    // On SQL Server the statements travel as one batch; each one's row count is checked
    // in order, and the first failure or mismatch rolls everything back.
    QList<QueryResult> results = connection.executeBatch(statements);
    for (qsizetype i = 0; i < results.size(); ++i) {
        QueryResult& r = results[i];
        if (!r.ok()) {
            transaction.rollback();
            busy.restore();
            WriteErrorLog(r.error, r.error.description, location);
            return false;
        }
        // A driver that reports -1 for "no rows" must never pass the check.
        if (expectedRows && r.rowsAffected != *expectedRows) {
            transaction.rollback();
            busy.restore();
            WriteErrorLog(DbError{}, QString(), location);
            return false;
        }
        if (read && i == readIndex)
            *read = std::move(r);
    }
    if (!transaction.commit()) {
        busy.restore();
        WriteErrorLog(transaction.error(), transaction.error().description, location);
        return false;
    }
    return true;
}

} // namespace

// Never deleted, so the connection outlives every static that might still use it.
Connection& DbConnection()
{
    // Lives for the process; nothing is closed at process end (the driver's own globals are
    // gone by then).
    static Connection* connection = new Connection;
    return *connection;
}

void UseEmbeddedDatabase(const QString& file)
{
    g_embeddedFile = file;
}

void UseSqlServer()
{
    g_embeddedFile.clear();
}

bool UsingEmbeddedDatabase()
{
    return !g_embeddedFile.isEmpty();
}

ConnectionSettings CurrentConnectionSettings()
{
    ConnectionSettings s;
    if (UsingEmbeddedDatabase()) {
        s.engine = ConnectionSettings::Engine::Embedded;
        s.embeddedFile = g_embeddedFile;
    }
    // The SQL Server values are filled even for the embedded engine, which ignores them.
    const TerminalConfig& c = Config();
    s.serverAddress = c.ServerAddress;
    s.user = c.DBUser;
    s.password = c.DBPwd;
    s.databaseName = c.DBName;
    return s;
}

bool DbConnect()
{
    BusyCursor busy;
    const ConnectionSettings settings = CurrentConnectionSettings();
    Connection& connection = DbConnection();
    DbError error;
    // The USE after opening makes the configured database the default; on the embedded engine it
    // only checks that the connection is open.
    if (connection.open(settings, &error) && connection.setDefaultDatabase(settings.databaseName, &error))
        return true;
    busy.restore();
    Reporter::report(DbText::OpenFailed + QLatin1Char('\n') + DbText::CausePrefix + error.description, QString(),
                     Reporter::Icon::Exclamation);
    // Dropping the half-made connection leaves isOpen() false, so the next helper's
    // ensureConnected tries again.
    connection.release();
    return false;
}

void DbReconnectPrompt()
{
    const QString title = QStringLiteral(ROVEZ_PRODUCT_NAME);
    const auto answer = Reporter::report(DbText::Disconnected + QLatin1Char('\n') + DbText::RetryQuestion, title,
                                         Reporter::Icon::Question, Reporter::Buttons::RetryCancel);
    if (answer != Reporter::Answer::Retry)
        return;
    // One retry per prompt; a failure only reports and returns.
    if (DbConnect())
        Reporter::report(DbText::Reconnected, title, Reporter::Icon::Information);
    else
        Reporter::report(DbText::ReconnectFailed, title, Reporter::Icon::Exclamation);
}

bool DbExecute(const QString& statement, Connection& connection, const QString& location)
{
    return runBatch(QStringList{statement}, connection, location, std::nullopt);
}

bool DbExecuteBatch(const QStringList& statements, Connection& connection, const QString& location)
{
    return runBatch(statements, connection, location, std::nullopt);
}

bool DbExecuteBatchCount(const QStringList& statements, Connection& connection, const QString& location,
                         qint16 expectedRows)
{
    return runBatch(statements, connection, location, expectedRows);
}

std::optional<QueryResult> DbExecuteBatchReading(const QStringList& statements, int readIndex, Connection& connection,
                                                 const QString& location)
{
    // When readIndex is beyond the statements run, a default QueryResult comes back on success.
    QueryResult read;
    if (!runBatch(statements, connection, location, std::nullopt, readIndex, &read))
        return std::nullopt;
    return read;
}

CheckedBatch DbExecuteBatchChecked(const QStringList& statements, const BatchCheck& check, Connection& connection,
                                   const QString& location)
{
    bool refused = false;
    if (runBatch(statements, connection, location, std::nullopt, -1, nullptr, check, &refused))
        return CheckedBatch::Done;
    return refused ? CheckedBatch::Refused : CheckedBatch::Failed;
}

// No transaction and no hourglass; a failure is logged and gives nullopt.
std::optional<QueryResult> DbGetRows(const QString& statement, Connection& connection, const QString& location)
{
    ensureConnected(connection);
    QueryResult r = connection.execute(statement);
    if (!r.ok()) {
        WriteErrorLog(r.error, r.error.description, location);
        return std::nullopt;
    }
    return r;
}

// The three cases differ: a failure gives a null QVariant, while no row, no column or a NULL value
// gives an empty string.
QVariant DbGetValue(const QString& statement, Connection& connection, const QString& location)
{
    const auto result = DbGetRows(statement, connection, location);
    if (!result)
        return QVariant();
    if (result->rows.isEmpty() || result->rows.first().isEmpty())
        return QString();
    const QVariant& v = result->rows.first().first();
    return v.isValid() && !v.isNull() ? v : QVariant(QString());
}

std::optional<QVariantList> DbGetRow(const QString& statement, Connection& connection, const QString& location)
{
    const auto result = DbGetRows(statement, connection, location);
    if (!result)
        return std::nullopt;
    // No row gives a one-element list holding an empty string, not an empty list.
    if (result->rows.isEmpty())
        return QVariantList{QString()};
    return result->rows.first();
}

// The timed header with the error number appears only for a non-zero number, and the location line
// only for a non-blank location. For number 0, location "X" and description "d", the record is
// "ERR LOCATION : X / d" followed by three CRLFs.
QString ErrorLogRecord(const DbError& error, const QString& description, const QString& location,
                       const QDateTime& when)
{
    static const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (error.number != 0) {
        text = QLatin1Char('[') + when.toString(QStringLiteral("yyyy년MM월dd일 HH시mm분ss초")) + QLatin1Char(']') + crlf
             + QStringLiteral("ERR NO(") + QString::number(error.number) + QStringLiteral(") : ") + error.description
             + QStringLiteral("     ");
    }
    if (!location.trimmed().isEmpty()) {
        if (!text.trimmed().isEmpty())
            text += crlf;
        text += QStringLiteral("ERR LOCATION : ") + location + QStringLiteral(" / ") + description + crlf + crlf;
    }
    return text + crlf;
}

void WriteErrorLog(const DbError& error, const QString& description, const QString& location)
{
    // A statement that lost the link has closed the connection, so the reconnect prompt comes
    // before the error message.
    if (!DbConnection().isOpen())
        DbReconnectPrompt();
    // The hourglass must be gone before any message box is shown.
    BusyCursor::clearAll();
    if (!description.isEmpty())
        Reporter::report(description);
    // The log never fails its caller: a file that cannot be opened is skipped. It may hold
    // statements with plant data: owner-only.
    PrivateFile::append(AppPaths::errorLogFile(), ErrorLogRecord(error, description, location, Clock::now()).toUtf8());
}

void SetImeAlphanumeric(QWidget* control)
{
    Q_UNUSED(control);
}

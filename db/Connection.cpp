#include "db/Connection.h"

#include "core/Config.h"
#include "db/Schema.h"
#include "db/SqlTrace.h"
#include "db/LinkWatchdog.h"
#include "db/TsqlBridge.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <QFileInfo>

#include <csignal>
#include <utility>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace {

QAtomicInt g_connectionCounter;

// ADO's number for an error raised by the provider while running a command; used when the
// driver gives no number of its own.
constexpr int kCommandErrorNumber = -2147217900;
constexpr int kNotOpenNumber = 3704;

DbError toDbError(const QSqlError& e)
{
    DbError out;
    bool ok = false;
    const int native = e.nativeErrorCode().toInt(&ok);
    out.number = (ok && native != 0) ? native : kCommandErrorNumber;
    out.description = e.databaseText().trimmed();
    if (out.description.isEmpty())
        out.description = e.text().trimmed();
    if (out.description.isEmpty())
        out.description = QStringLiteral("알 수 없는 데이터베이스 오류");
    return out;
}

DbError notOpenError()
{
    return DbError{kNotOpenNumber, QStringLiteral("데이터베이스에 연결되어 있지 않습니다.")};
}

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

// The SQLSTATE of the last ODBC failure: Qt's ODBC driver keeps only the native number, so
// the state is read from the statement's diagnostics, or the connection's when the statement
// could not even be made.
QString odbcSqlState(const QSqlQuery& q, const QSqlDatabase& db)
{
    const auto stateOf = [](SQLSMALLINT type, const QVariant& handle) {
        // Qt's ODBC driver hands out its handles as SQLHANDLE, which is a void*.
        if (!handle.isValid() || (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
            return QString();
        SQLHANDLE h = *static_cast<const SQLHANDLE*>(handle.constData());
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!h || !SQL_SUCCEEDED(SQLGetDiagRecA(type, h, 1, state, &native, nullptr, 0, &length)))
            return QString();
        return QString::fromLatin1(reinterpret_cast<const char*>(state), 5);
    };
    QString state = q.result() ? stateOf(SQL_HANDLE_STMT, q.result()->handle()) : QString();
    if (state.isEmpty())
        state = stateOf(SQL_HANDLE_DBC, db.driver()->handle());
    return state;
}

// Connection-level failures (SQLSTATE class 08) mean the link to the server is gone.
// Qt marks a failed fetch of a batch's further result as a connection error too, so the
// driver's SQLSTATE decides where there is one: a server error (42S02, 23000, ...) must not
// close a good link.
bool isLinkFailure(const QSqlError& e, const QString& sqlState)
{
    if (sqlState.startsWith(QLatin1String("08")) || e.nativeErrorCode().startsWith(QLatin1String("08")))
        return true;
    return sqlState.isEmpty() && e.type() == QSqlError::ConnectionError;
}

// True when the ODBC driver knows its link to the server is gone (FreeTDS reports a write to
// a closed socket as an "Unknown error" of no class 08 state, but marks the connection dead).
bool odbcConnectionDead(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
        return false;
    SQLHANDLE dbc = *static_cast<const SQLHANDLE*>(handle.constData());
    SQLUINTEGER dead = SQL_CD_FALSE;
    return dbc && SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, SQL_IS_UINTEGER, nullptr))
        && dead == SQL_CD_TRUE;
}

// The first value of a one-row statement run directly on the driver, or a null text.
QString pragmaValue(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return QString();
    return q.value(0).toString();
}

// The crash test's kill point: with ROVEZ_KILL_AFTER_STATEMENTS=N in the environment the
// process kills itself right after its N-th statement, as a power cut would.
void killPointReached()
{
    static const int limit = qEnvironmentVariableIntValue("ROVEZ_KILL_AFTER_STATEMENTS");
    static int count = 0;
    if (limit > 0 && ++count >= limit)
        std::raise(SIGKILL);
}

} // namespace

Connection::Connection()
    : m_name(QStringLiteral("rovez_talo_%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    release();
}

QString Connection::connectionString(const QString& serverAddress, const QString& user,
                                     const QString& password, const QString& databaseName)
{
    return QStringLiteral("DRIVER={SQL Server}") + QStringLiteral(";Server=") + serverAddress
         + QStringLiteral(";UID=") + user + QStringLiteral(";PWD=") + password
         + QStringLiteral("; database =") + databaseName + QStringLiteral(";");
}

bool Connection::open(const ConnectionSettings& settings, DbError* error)
{
    release();
    m_settings = settings;
    const bool embedded = isEmbedded();
    QSqlDatabase db = QSqlDatabase::addDatabase(embedded ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC"), m_name);
    // A failed open forgets the connection: this handle lets go of it first, so it is removed
    // quietly rather than with Qt's warning that it is still in use.
    const auto forget = [&] {
        db = QSqlDatabase();
        release();
    };
    if (!db.isValid()) {
        if (error)
            *error = DbError{kCommandErrorNumber, QStringLiteral("데이터베이스 드라이버를 찾을 수 없습니다: ")
                                                 + (embedded ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC"))};
        forget();
        return false;
    }
    if (embedded) {
        db.setDatabaseName(settings.embeddedFile);
        // A writer waits up to the command time-out for another terminal's transaction.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100000"));
    } else {
        db.setDatabaseName(!settings.odbcConnectionString.isEmpty()
                               ? settings.odbcConnectionString
                               : connectionString(settings.serverAddress, settings.user, settings.password,
                                                  settings.databaseName));
        // FreeTDS with "tds version = auto" tries one protocol after another, each with the
        // full time-out, and the last tries wait without any: a server that accepts and says
        // nothing would hold the login for many minutes. One protocol keeps the login within
        // its time-out; TDSVER set by an administrator still wins.
        if (qEnvironmentVariableIsEmpty("TDSVER"))
            qputenv("TDSVER", "7.4");
        const QString seconds = QString::number(Config().LoginTimeout);
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=") + seconds
                             + QStringLiteral(";SQL_ATTR_CONNECTION_TIMEOUT=") + seconds);
    }
    // The socket the driver opens for this connection, for the command time-out's guard.
    const std::vector<int> socketsBefore = embedded ? std::vector<int>() : LinkSockets::open();
    if (!db.open()) {
        if (error)
            *error = toDbError(db.lastError());
        forget();
        return false;
    }
    m_open = true;
    m_socket = embedded ? -1 : LinkSockets::added(socketsBefore, LinkSockets::open());
    // SQL Server (FreeTDS) returns every statement's result of a batch: the helpers' batches
    // and their transaction's BEGIN then travel in one round trip.
    m_batches = !embedded && db.driver()->hasFeature(QSqlDriver::MultipleResultSets);

    if (embedded) {
        QString why;
        sqlite3* handle = sqliteHandle(db);
        if (!handle || !TsqlBridge::registerTsqlFunctions(handle, &why)) {
            if (error)
                *error = DbError{kCommandErrorNumber, QStringLiteral("T-SQL 함수를 등록할 수 없습니다: ") + why};
            forget();
            return false;
        }
        // Every recorded part must survive a power cut: full sync, write-ahead log so that
        // readers on other terminals never wait for a writer. A file or folder that does not
        // allow them (read-only, a file system without shared memory) is refused: the
        // terminal would lose what it records. Whose file it is comes first: nothing is
        // changed in another program's file, not even its journal mode.
        const QString file = settings.embeddedFile;
        const auto refuse = [&](const QString& text) {
            if (error)
                *error = DbError{kCommandErrorNumber, text};
            forget();
            return false;
        };
        if (sqlite3_db_readonly(handle, "main") == 1 || (QFileInfo::exists(file) && !QFileInfo(file).isWritable()))
            return refuse(QStringLiteral("데이터베이스 파일에 쓸 수 없습니다 (읽기 전용): ") + file);
        if (QFileInfo::exists(file) && !QFileInfo(QFileInfo(file).absolutePath()).isWritable())
            return refuse(QStringLiteral("데이터베이스 폴더에 쓸 수 없습니다: ") + QFileInfo(file).absolutePath());
        DbError schemaError;
        if (!Schema::ensureEmbedded(*this, &schemaError)) {
            if (error)
                *error = schemaError;
            forget();
            return false;
        }
        const QString journal = pragmaValue(db, QStringLiteral("PRAGMA journal_mode=WAL")).toLower();
        QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=FULL"));
        const QString sync = pragmaValue(db, QStringLiteral("PRAGMA synchronous"));
        if (journal != QLatin1String("wal"))
            return refuse(QStringLiteral("데이터베이스의 기록 방식(WAL)을 켤 수 없습니다: ") + file);
        if (sync != QLatin1String("2"))
            return refuse(QStringLiteral("데이터베이스의 완전 동기 기록(synchronous=FULL)을 켤 수 없습니다: ") + file);
    }
    return true;
}

bool Connection::isOpen() const
{
    if (!m_open)
        return false;
    return QSqlDatabase::database(m_name, false).isOpen();
}

void Connection::release()
{
    m_socket = -1;
    m_serverTransaction = ServerTransaction::None;
    m_batches = false;
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    m_open = false;
}

namespace {

QString useStatement(const QString& database)
{
    QString escaped = database;
    escaped.replace(QLatin1Char(']'), QStringLiteral("]]"));
    return QStringLiteral("USE [") + escaped + QStringLiteral("]");
}

const QString kBeginTransaction = QStringLiteral("BEGIN TRANSACTION");

// Reads the result the query stands on: its rows, or the rows a statement touched.
void readResult(QSqlQuery& q, QueryResult& result)
{
    if (q.isSelect()) {
        const QSqlRecord rec = q.record();
        const int n = rec.count();
        result.columns.reserve(n);
        for (int i = 0; i < n; ++i)
            result.columns << rec.fieldName(i);
        while (q.next()) {
            QVariantList row;
            row.reserve(n);
            // A NULL is a null value, whatever the driver: Qt's ODBC driver hands back a typed
            // null (an int NULL reads as "0" as text) where the embedded driver's reads as "",
            // and a list's "no stored row" (a NULL key) must read the same on both.
            for (int i = 0; i < n; ++i)
                row << (q.isNull(i) ? QVariant() : q.value(i));
            result.rows << std::move(row);
        }
        if (q.lastError().isValid())
            result.error = toDbError(q.lastError());
    } else {
        result.rowsAffected = q.numRowsAffected();
    }
}

} // namespace

QueryResult Connection::execute(const QString& tsql)
{
    return run({}, QStringList{tsql}).constFirst();
}

QList<QueryResult> Connection::executeBatch(const QStringList& statements)
{
    if (statements.isEmpty())
        return {};
    return run({}, statements);
}

QList<QueryResult> Connection::executeScript(const QString& batch)
{
    if (isEmbedded()) {
        const QStringList statements = TsqlBridge::splitStatements(batch);
        return statements.isEmpty() ? QList<QueryResult>() : run({}, statements);
    }
    return run({}, QStringList{batch}, true);
}

QueryResult Connection::executeIn(const QString& database, const QString& tsql)
{
    if (isEmbedded())
        return execute(tsql);
    return run(QStringList{useStatement(database)}, QStringList{tsql}).constFirst();
}

QueryResult Connection::runOne(const QString& tsql)
{
    QueryResult result;
    QElapsedTimer timer;
    timer.start();
    // A NUL ends the text for the database: what follows would be dropped unseen, and
    // "DELETE FROM T\0 WHERE ..." would delete every row.
    if (tsql.contains(QChar(u'\0'))) {
        result.error = DbError{kCommandErrorNumber, QStringLiteral("문장에 NUL 문자가 있어 실행하지 않습니다.")};
        SqlTrace::record(tsql, timer.nsecsElapsed(), result.error);
        return result;
    }
    QString text = tsql;
    if (isEmbedded()) {
        const TsqlBridge::Translation t = TsqlBridge::translate(tsql);
        if (!t.ok) {
            result.error = DbError{kCommandErrorNumber, t.error};
            SqlTrace::record(tsql, timer.nsecsElapsed(), result.error);
            return result;
        }
        text = t.sql;
    }
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    {
        LinkWatchdog guard(isEmbedded() ? -1 : m_socket, Config().CommandTimeout);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(text)) {
            const QSqlError e = q.lastError();
            result.error = toDbError(e);
            if (!isEmbedded() && (guard.fired() || isLinkFailure(e, odbcSqlState(q, db)) || odbcConnectionDead(db))) {
                // The link to the server is gone: report it with the number the screens
                // recognise as a lost connection (the grid fill reconnects on it).
                result.error.number = DbError::LostConnection;
                db.close();
            }
        } else {
            readResult(q, result);
        }
        q.finish();
    }
    SqlTrace::record(tsql, timer.nsecsElapsed(), result.error);
    killPointReached();
    return result;
}

QList<QueryResult> Connection::run(const QStringList& silentPrefix, const QStringList& statements, bool everyResult)
{
    QList<QueryResult> results;
    QElapsedTimer timer;
    timer.start();
    if (!isOpen()) {
        QueryResult r;
        r.error = notOpenError();
        SqlTrace::record(statements.constFirst(), timer.nsecsElapsed(), r.error);
        return {r};
    }
    if (!m_batches) {
        // One statement at a time: the embedded database, or an ODBC driver without
        // several results per batch.
        for (const QString& statement : silentPrefix) {
            QueryResult r = runOne(statement);
            if (!r.ok())
                return {r};
        }
        for (const QString& statement : statements) {
            results << runOne(statement);
            if (!results.constLast().ok())
                break;
        }
        return results;
    }

    // SQL Server: one batch. Statements that give no result of their own (USE, the BEGIN of
    // a transaction) go in front; then the statements, each read as the next result.
    for (const QString& statement : statements) {
        if (statement.contains(QChar(u'\0'))) {
            QueryResult r;
            r.error = DbError{kCommandErrorNumber, QStringLiteral("문장에 NUL 문자가 있어 실행하지 않습니다.")};
            SqlTrace::record(statement, timer.nsecsElapsed(), r.error);
            return {r};
        }
    }
    QStringList parts = silentPrefix;
    if (m_serverTransaction == ServerTransaction::Pending) {
        parts << kBeginTransaction;
        m_serverTransaction = ServerTransaction::Open;
    }
    parts << statements;

    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    bool linkLost = false;
    {
        LinkWatchdog guard(m_socket, Config().CommandTimeout);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const auto failed = [&](QueryResult& r) {
            const QSqlError e = q.lastError();
            r.error = toDbError(e);
            if (guard.fired() || isLinkFailure(e, odbcSqlState(q, db)) || odbcConnectionDead(db)) {
                // The link to the server is gone: report it with the number the screens
                // recognise as a lost connection (the grid fill reconnects on it).
                r.error.number = DbError::LostConnection;
                linkLost = true;
            }
        };
        bool ok = q.exec(parts.join(QStringLiteral("\n;")));
        for (qsizetype i = 0; everyResult || i < statements.size(); ++i) {
            QueryResult r;
            if (i > 0 && ok && !q.nextResult()) {
                // The batch's results have all been read.
                if (everyResult && !q.lastError().isValid())
                    break;
                ok = false;
                if (!q.lastError().isValid())
                    r.error = DbError{kCommandErrorNumber, QStringLiteral("서버가 문장의 결과를 보내지 않았습니다.")};
            }
            if (!ok) {
                if (!r.error.isError())
                    failed(r);
            } else {
                readResult(q, r);
            }
            SqlTrace::record(statements.at(qMin(i, statements.size() - 1)), i == 0 ? timer.nsecsElapsed() : 0, r.error);
            results << std::move(r);
            if (!results.constLast().ok())
                break;
            killPointReached();
        }
        q.finish();
    }
    if (linkLost) {
        m_serverTransaction = ServerTransaction::None;
        db.close();
    }
    return results;
}

bool Connection::setDefaultDatabase(const QString& name, DbError* error)
{
    if (!isOpen()) {
        if (error)
            *error = notOpenError();
        return false;
    }
    if (isEmbedded())
        return true;
    const QueryResult r = execute(useStatement(name));
    if (!r.ok() && error)
        *error = r.error;
    return r.ok();
}

bool Connection::beginTransaction(DbError* error)
{
    if (!isOpen()) {
        if (error)
            *error = notOpenError();
        return false;
    }
    if (isEmbedded()) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        // Every transaction of the terminal writes: take the write lock at the start, so
        // two terminals never both read a number and then fail to upgrade their lock.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            if (error)
                *error = toDbError(q.lastError());
            return false;
        }
        killPointReached();
        return true;
    }
    if (m_batches) {
        // The BEGIN goes out in front of the transaction's first batch (see run()).
        m_serverTransaction = ServerTransaction::Pending;
        return true;
    }
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.transaction()) {
        if (error)
            *error = toDbError(db.lastError());
        return false;
    }
    return true;
}

bool Connection::commitTransaction(DbError* error)
{
    if (isEmbedded()) {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(QStringLiteral("COMMIT"))) {
            if (error)
                *error = toDbError(q.lastError());
            return false;
        }
        killPointReached();
        return true;
    }
    if (!m_batches) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (!db.commit()) {
            if (error)
                *error = toDbError(db.lastError());
            return false;
        }
        return true;
    }
    const ServerTransaction state = std::exchange(m_serverTransaction, ServerTransaction::None);
    if (state != ServerTransaction::Open)
        return true;
    const QueryResult r = execute(QStringLiteral("COMMIT TRANSACTION"));
    if (!r.ok() && error)
        *error = r.error;
    return r.ok();
}

void Connection::rollbackTransaction()
{
    if (!isOpen()) {
        m_serverTransaction = ServerTransaction::None;
        return;
    }
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (isEmbedded()) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("ROLLBACK"));
        return;
    }
    if (!m_batches) {
        db.rollback();
        return;
    }
    // A batch the server refused as a whole never began its transaction; a server that
    // ended it itself (a deadlock victim) has none either: roll back only what is open.
    if (std::exchange(m_serverTransaction, ServerTransaction::None) == ServerTransaction::Open)
        execute(QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"));
}

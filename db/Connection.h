#pragma once

#include "db/DbError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Which database the terminal works on and how to reach it.
struct ConnectionSettings {
    enum class Engine { SqlServer, Embedded };
    Engine engine = Engine::SqlServer;
    // SQL Server: the four values of conf.ini.
    QString serverAddress;
    QString user;
    QString password;
    QString databaseName;
    // When set, sent to the ODBC driver manager as it is instead of the terminal's own string
    // (another ODBC driver under test).
    QString odbcConnectionString;
    // Embedded database: the SQLite file.
    QString embeddedFile;
};

// What one statement gave back, read completely into memory: the terminal's result sets
// are static, client-side copies, and FreeTDS allows no second statement while rows of
// the first are still pending.
struct QueryResult {
    DbError error;
    QStringList columns;
    QList<QVariantList> rows;
    int rowsAffected = -1;

    bool ok() const { return !error.isError(); }
};

// One database connection, on SQL Server through ODBC or on the embedded SQLite database
// through the T-SQL bridge. Statements are always given in T-SQL.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool open(const ConnectionSettings& settings, DbError* error);
    bool isOpen() const;
    // Closes the connection and forgets it.
    void release();

    bool isEmbedded() const { return m_settings.engine == ConnectionSettings::Engine::Embedded; }
    const ConnectionSettings& settings() const { return m_settings; }

    // Runs one statement and reads every row it returns.
    QueryResult execute(const QString& tsql);

    // Runs the statements in order and gives one result per statement run. On SQL Server
    // they travel as one batch, one round trip, their texts unchanged and separated by ";",
    // and each statement's rows or row count is read through the driver's further results;
    // on the embedded database they run one by one. The list ends at the first failing
    // statement (its result carries the error); later statements are never reported.
    QList<QueryResult> executeBatch(const QStringList& statements);

    // Runs a batch as an administrator writes it and gives every result it produces, in
    // order. On SQL Server the text travels unchanged in one round trip and every result the
    // driver reports is read, however many statements the batch holds (statements without a
    // result of their own, like DECLARE or USE, give none); on the embedded database its
    // statements, separated by ";", run one by one. The list ends at the first failure.
    QList<QueryResult> executeScript(const QString& batch);

    // execute() after making `database` the default database. On SQL Server the USE travels
    // in the same batch as the statement (one round trip); the embedded database is a
    // single database.
    QueryResult executeIn(const QString& database, const QString& tsql);

    // Makes `name` the connection's default database (USE on SQL Server; the embedded
    // database is a single database, so there it only checks the connection is open).
    bool setDefaultDatabase(const QString& name, DbError* error);

    // The connection string the terminal has always sent to the "SQL Server" driver.
    static QString connectionString(const QString& serverAddress, const QString& user,
                                     const QString& password, const QString& databaseName);

    // The underlying Qt connection name, for code that needs QSqlDatabase itself.
    QString qtConnectionName() const { return m_name; }

private:
    friend class Transaction;
    bool beginTransaction(DbError* error);
    bool commitTransaction(DbError* error);
    void rollbackTransaction();

    // everyResult: read every result the server sends for the batch, not one per statement.
    QList<QueryResult> run(const QStringList& silentPrefix, const QStringList& statements, bool everyResult = false);
    QueryResult runOne(const QString& tsql);

    QString m_name;
    ConnectionSettings m_settings;
    bool m_open = false;
    bool m_batches = false;  // several statements travel as one batch
    int m_socket = -1;       // the driver's socket to SQL Server, watched against the command time-out
    // On SQL Server a transaction is begun by the text of the first batch inside it, so
    // beginning costs no round trip of its own: Pending until that batch went out.
    enum class ServerTransaction { None, Pending, Open };
    ServerTransaction m_serverTransaction = ServerTransaction::None;
};

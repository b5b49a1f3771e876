#pragma once

#include "db/Connection.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// The loopback TDS peer (build/talo-tdspeer) as a child process of a test, on its own port
// and on an embedded database file, driven through its control channel.
class TdsPeerProcess {
public:
    explicit TdsPeerProcess(const QString& databaseFile, const QStringList& extraArguments = {});
    ~TdsPeerProcess();
    bool started() const { return m_port != 0; }
    quint16 port() const { return m_port; }

    // Sends one control command and returns its answer line ("ok ..."), empty on time-out.
    QString control(const QString& command);

    struct Stats {
        long requests = 0;     // batches and transaction-manager requests: round trips
        long statements = 0;   // statements inside the batches
        long logins = 0;
        long transactions = 0; // transactions open on the peer now
        long rollbacks = 0;    // transactions rolled back because a link ended
    };
    Stats stats();

    // A statement run on the peer's database file directly, not through the driver chain.
    QueryResult onServer(const QString& sql) const;

    // Every line the peer has logged so far.
    QStringList log();
    // The batches' texts as the peer received them.
    QStringList batches();

private:
    void readLines();

    QString m_databaseFile;
    QProcess m_process;
    QStringList m_lines;
    QByteArray m_pending;
    quint16 m_port = 0;
};

// The terminal's own connection set up as at a plant: conf.ini written by the terminal with
// IMIP pointing at the peer ("127.0.0.1,<port>"), the login time-out given, FreeTDS's
// settings the package installs (its freetds.conf, with the statement time-out of the test)
// through FREETDSCONF, the driver "SQL Server" of unixODBC, and DbConnect.
class TdsTerminal {
public:
    TdsTerminal(quint16 port, int loginTimeoutSeconds = 5, int statementTimeoutSeconds = 5);
    ~TdsTerminal();
    bool connect();
    QString dataDir() const { return m_data.path(); }
    // The monthly error log of this terminal so far.
    QString errorLog() const;

private:
    TempDataDir m_data;
    QByteArray m_oldConf;
};

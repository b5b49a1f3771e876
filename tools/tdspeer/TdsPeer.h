#pragma once

#include <QString>

#include <atomic>
#include <mutex>

// A loopback SQL Server stand-in for tests, the benchmark and the demo: it speaks TDS 7.4
// as FreeTDS expects it and runs every batch through the T-SQL bridge on an embedded
// database file.
//
// What it proves: the terminal's side of the wire and the driver chain (unixODBC, FreeTDS,
// Qt's ODBC driver, the terminal's connection code): the connection string, the login,
// statement text going out, result sets, column types and Korean text coming back, row
// counts per statement, transactions, server errors, a lost link. It does not prove SQL
// Server's own semantics (locking, the optimiser, its exact conversions); those stay checked
// by the embedded engine and by the statements' exact texts.
//
// What it speaks: pre-login without encryption (answers "not supported"), Login7 with the
// database named, LOGINACK with the environment changes a client expects (database,
// language, packet size, collation Korean_Wansung_CI_AS), SQL batches split into statements
// as the bridge splits them (one result or row count per statement, several result sets per
// batch), transaction-manager requests (begin, commit, rollback), attention, and errors as
// SQL Server sends them (ERROR token with number, state, class and message: 2627 for a
// duplicate key, 18456 for a refused login). Result columns get SQL Server's types from the
// plant schema (int, numeric, nvarchar, varchar of the Korean collation, whose text goes out
// in code page 949) or, for computed columns, from their values (int, float, datetime).
//
// Controls (command line and the control channel on standard input, one command a line,
// each answered by a line starting "ok"):
//   delay MS             every response waits MS milliseconds (a network's round-trip time)
//   drop-before N        the N-th request from now closes the link unanswered
//   drop-inside K        the next batch closes the link after K of its statements ran
//   drop-after N         the N-th request from now is answered, then the link closes
//   stall on|off         requests are read but never answered
//   refuse-logins on|off logins fail with 18456
//   fault malformed|unknown-token|truncated   spoils the answer to the next batch
//   stats                "ok requests=R statements=S logins=L transactions=T rollbacks=B"
//   reset                all controls off, counters zero
// Every request is logged on standard output: "request conn=C n=N kind=K statements=S"
// (n counts the round trips of that connection), as are logins and closed links.
struct PeerControls {
    std::atomic<int> delayMs{0};
    std::atomic<int> dropBefore{0};
    std::atomic<int> dropInside{-1};
    std::atomic<int> dropAfter{0};
    std::atomic<bool> stall{false};
    std::atomic<bool> refuseLogins{false};
    std::atomic<int> fault{0};  // PeerFault

    // Counters since the last reset.
    std::atomic<long> requests{0};    // batches and transaction-manager requests
    std::atomic<long> statements{0};  // statements in the batches
    std::atomic<long> logins{0};
    std::atomic<long> openTransactions{0};
    std::atomic<long> linkRollbacks{0};  // transactions rolled back because the link ended
};

enum PeerFault { NoFault = 0, FaultMalformed, FaultUnknownToken, FaultTruncated };

struct PeerOptions {
    QString databaseFile;          // the embedded database the batches run on
    QString databaseName = QStringLiteral("MES_TALO");
    QString user;                  // when set, only this login and password are accepted
    QString password;
    quint16 port = 0;
};

// Runs the listener and one thread per connection; never returns.
[[noreturn]] void runPeer(const PeerOptions& options, PeerControls& controls, bool exitOnControlEnd);

// Applies one control command; the answer line.
QString applyControl(const QString& line, PeerControls& controls);

// Writes one line of the request log (thread-safe).
void peerLog(const QString& line);

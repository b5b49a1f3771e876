#pragma once

#include "db/Connection.h"
#include "db/OutboxEntry.h"
#include "db/OutboxFile.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;
class OutboxSender;

// Statements on the terminal-owned table P_TERMINAL_APPLIED (db/sql/terminal_applied_*.sql):
// one row per kept entry the server has, written in the entry's own transaction, so the
// table tells after a link lost during the commit whether the entry is there.
namespace AppliedSql {
inline const QString Table = QStringLiteral("P_TERMINAL_APPLIED");
QString insert(const QString& terminal, qint64 sequence);
QString lookup(const QString& terminal, qint64 sequence);
// One value: the highest sequence of the terminal (null for none); an error when the table
// is not installed, which is how the terminal finds out whether it is.
QString highestSequence(const QString& terminal);
} // namespace AppliedSql

// Writing one kept entry on the server.
namespace OutboxSend {

enum class Outcome {
    Applied,         // committed now, with its applied row
    AlreadyApplied,  // the applied row was there: an earlier attempt committed it
    LinkLost,        // the server could not be reached or the link ended: nothing known, try again
    Refused,         // the server refused it (its text in serverText); nothing written
};

struct Result {
    Outcome outcome = Outcome::LinkLost;
    QString serverText;
    bool checkRefused = false;  // refused by the entry's check (the server's rows changed)
};

// SQL Server's error number for a duplicate key.
constexpr int kDuplicateKey = 2627;

// A failure of the link rather than a refusal by the server: the helpers' lost-connection
// number (a class 08 state, the command time-out's guard), a not-open connection, or a
// class 08 / HYT00 / HYT01 state in the driver's text.
bool isLinkFailure(const DbError& error);

// The entry in one transaction together with its applied row (terminal, sequence). The
// applied row goes in first: a duplicate key on it means an earlier attempt committed, and
// the table is asked to be sure. With numbering the number is drawn in the same
// transaction, with a check the check runs before the statements.
Result apply(Connection& connection, const QString& terminal, qint64 sequence, const KeptEntry& entry);

// The wait before the next attempt after `failures` failed ones: firstMs doubling up to maxMs.
int backoffMs(int failures, int firstMs = 1000, int maxMs = 60000);

} // namespace OutboxSend

// The terminal's outbox: the one way the entries of a running job are recorded on the SQL
// Server path.
//
// record() keeps every entry in the outbox file first (write-ahead: durable before the
// sequence reaches the server), then, when nothing waits before it and the connection is
// open, writes it at once and marks it sent. When the link is down, or entries wait before
// it, the entry stays kept and the sender writes it later: strictly in sequence order, never
// past an entry that waits (a later good quantity must not overtake an earlier one, nor a
// job end its defects).
//
// The sender runs on a thread of its own with its own connection, so a login that hangs
// until its time-out never freezes a screen. It tries again with back-off (1 s doubling to
// 60 s), and stops at an entry the server refuses until a supervisor retries it or sets it
// aside (into the archive file).
//
// The outbox is on only on SQL Server with P_TERMINAL_APPLIED installed; otherwise record()
// runs the statements through the helpers as before (the reconnect prompt on a lost link).
class Outbox : public QObject {
    Q_OBJECT
public:
    struct Settings {
        QString file;          // the outbox file (Outbox::defaultFile())
        QString archive;       // where set-aside entries go (Outbox::defaultArchive())
        QString terminal;      // the terminal's identity on the server: its address (TerminalAddress())
        ConnectionSettings server;  // what the sender connects to
        int firstRetryMs = 1000;
        int maxRetryMs = 60000;
    };

    enum class Outcome {
        Stored,   // on the server now
        Kept,     // kept on the terminal; sent when the server answers
        NotKept,  // neither on the server nor kept: the worker must write it down
        Failed,   // the server refused it (its text); nothing written
        CheckRefused,  // the entry's check found the server's rows changed: nothing written, nothing reported
    };
    struct Recorded {
        Outcome outcome = Outcome::NotKept;
        QString message;  // what the worker is told (empty for Stored)
        qint64 sequence = 0;
    };

    explicit Outbox(Settings settings, QObject* parent = nullptr);
    ~Outbox() override;

    static QString defaultFile();     // <data>/outbox.sqlite
    static QString defaultArchive();  // <data>/outbox-archive.sqlite

    bool open(QString* error);
    const Settings& settings() const { return m_settings; }

    // Looks whether the server has P_TERMINAL_APPLIED (the outbox is on only then) and lifts
    // the next sequence above the highest one the server has from this terminal. Without an
    // answer the outbox keeps its last known state.
    bool probe(Connection& connection);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    Recorded record(Connection& connection, const KeptEntry& entry, const QString& location);

    // The sender thread: started once; wakes on every kept entry, retry and set-aside.
    void startSending();
    void stopSending();

    int waitingCount(bool* anyRefused = nullptr) const;
    QList<OutboxFile::Row> pending() const;
    // A supervisor's decisions on a refused entry (after a confirmation on the screen).
    bool retry(qint64 sequence, QString* error = nullptr);
    bool setAside(qint64 sequence, QString* error = nullptr);

    // The outbox the screens and the navigation bar show (set by the program at start).
    static Outbox* current();
    static void setCurrent(Outbox* outbox);

    static inline const QString KeptText = QStringLiteral("서버 연결이 끊어져 단말기에 저장했습니다. 연결되면 자동 전송합니다.");
    static inline const QString KeptBehindText =
        QStringLiteral("먼저 저장된 미전송 자료가 있어 단말기에 저장했습니다. 앞의 자료와 함께 순서대로 자동 전송합니다.");
    static inline const QString NotKeptText = QStringLiteral(
        "저장되지 않았습니다!\n서버에 연결할 수 없고 단말기에도 저장할 수 없습니다.\n입력한 값을 종이에 적어 두고 전산실에 문의하여 주십시요.");

signals:
    // The count of entries not sent yet changed (anyRefused: one of them was refused).
    void waitingChanged(int count, bool anyRefused);
    void refused(qint64 sequence, const QString& serverText);

private:
    void notify();
    void wake();
    Recorded runDirect(Connection& connection, const KeptEntry& entry, const QString& location);

    Settings m_settings;
    OutboxFile m_file;
    bool m_enabled = false;
    QThread* m_thread = nullptr;
    OutboxSender* m_sender = nullptr;
    std::shared_ptr<std::atomic<bool>> m_senderBusy = std::make_shared<std::atomic<bool>>(false);
};

// The sender, living on its own thread. Sends what waits, in order, until the outbox is
// empty, the link fails (then again after the back-off) or an entry is refused.
class OutboxSender : public QObject {
    Q_OBJECT
public:
    OutboxSender(Outbox::Settings settings, std::shared_ptr<std::atomic<bool>> busy);
    ~OutboxSender() override;

    // Thread-safe: the loop ends after the entry under way.
    void requestStop() { m_stopping.store(true); }

public slots:
    void wake();
    void stop();

signals:
    void changed();
    void refused(qint64 sequence, const QString& serverText);

private:
    void send();
    void later();

    Outbox::Settings m_settings;
    std::shared_ptr<std::atomic<bool>> m_busy;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<OutboxFile> m_file;
    class QTimer* m_timer = nullptr;
    int m_failures = 0;
    bool m_tableSeen = false;
    std::atomic<bool> m_stopping{false};
};

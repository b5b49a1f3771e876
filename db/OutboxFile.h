#pragma once

#include "db/OutboxEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct sqlite3;

// The terminal's outbox: an embedded database file of kept entries, each under a sequence
// number that is unique for the terminal and never used twice (not after an entry was sent,
// not after it was set aside, not after the file was made anew: see raiseSequenceFloor).
//
// The file is the terminal's own (application_id, user_version), owner-only (0600), never
// opened through a symbolic link, in write-ahead-log mode with full sync: append() returns
// only once the entry is on disk. One OutboxFile is one handle; the screens and the sender
// each hold their own, and SQLite keeps them apart.
class OutboxFile {
public:
    enum class State {
        Waiting = 0,     // kept, to be sent
        Refused = 1,     // the server refused it; sending stops here until a supervisor decides
        Sent = 2,        // on the server (with its applied row)
        NotApplied = 3,  // refused while the worker was at the screen and told so: nothing to send
    };

    struct Row {
        qint64 sequence = 0;
        State state = State::Waiting;
        QString serverText;  // why the server refused it
        QDateTime keptAt;
        QDateTime setAsideAt;  // archive only
        KeptEntry entry;
    };

    // The mark of the outbox and its archive.
    static constexpr int kApplicationId = 0x524F5642;  // "ROVB"
    static constexpr int kVersion = 1;

    OutboxFile() = default;
    ~OutboxFile();
    OutboxFile(const OutboxFile&) = delete;
    OutboxFile& operator=(const OutboxFile&) = delete;

    // Opens (creating when missing) the file. Refused: a symbolic link at the path, another
    // program's file, a file or folder that does not allow WAL and full sync.
    bool open(const QString& path, QString* error);
    bool isOpen() const { return m_db != nullptr; }
    void close();
    QString path() const { return m_path; }

    // Keeps the entry, durably, as Waiting; its sequence, or nullopt (and why) when it could
    // not be written (disk full, file too large, read-only).
    std::optional<qint64> append(const KeptEntry& entry, QString* error);
    bool setState(qint64 sequence, State state, const QString& serverText, QString* error);

    // Entries not sent yet (waiting and refused), in sequence order; limit < 0 for all.
    QList<Row> pending(int limit = -1) const;
    std::optional<Row> firstPending() const;
    // Every row, sent ones included (talo-sql), in sequence order.
    QList<Row> all() const;
    int pendingCount(bool* anyRefused = nullptr) const;

    // The next sequence is made larger than `sequence`: the server's applied table knows the
    // numbers this terminal used before, even when this file was lost or replaced.
    bool raiseSequenceFloor(qint64 sequence, QString* error);

    // Moves a waiting or refused entry into the archive file (created with the same rules):
    // written there durably first, then taken out of this file. Nothing is ever deleted.
    bool setAside(qint64 sequence, const QString& archivePath, QString* error);

    // "ok", or what SQLite's integrity check found.
    QString integrityCheck() const;

private:
    bool exec(const char* sql, QString* error) const;
    QList<Row> select(const QString& where, int limit) const;

    sqlite3* m_db = nullptr;
    QString m_path;
};

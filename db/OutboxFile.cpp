/*
 * Keeps entries in an SQLite file. open() creates the file owner-only, checks its application mark
 * and version, and switches to WAL with full sync; a file with no mark also gets the schema and
 * the mark. append() inserts an entry as state 0, and setState() records the server's answer.
 * select() reads rows in seq order and turns each JSON body back into a KeptEntry; pending(),
 * firstPending() and all() are built on it. setAside() copies one unsent row into a second file
 * opened with the same rules, then deletes it here. All methods share the one handle m_db, which
 * stays null before open() and after a failed open().
 */
#include "db/OutboxFile.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// seq is AUTOINCREMENT, so SQLite records the largest seq ever used in sqlite_sequence and does
// not hand it out again after rows are deleted; raiseSequenceFloor relies on that table. The
// (state, seq) index serves the pending queries, which filter by state and order by seq.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS entry ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " state INTEGER NOT NULL,"
    " kept_at TEXT NOT NULL,"
    " server_text TEXT NOT NULL DEFAULT '',"
    " set_aside_at TEXT,"
    " body TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS entry_pending ON entry (state, seq);";

// Fixed-width local time with milliseconds; timeFrom parses the same pattern, so kept_at and
// set_aside_at read back as written.
QString timeText(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QDateTime timeFrom(const unsigned char* text)
{
    // A NULL column, such as set_aside_at in the outbox file itself, gives an invalid QDateTime.
    return text ? QDateTime::fromString(QString::fromUtf8(reinterpret_cast<const char*>(text)),
                                        QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                : QDateTime();
}

QString lastError(sqlite3* db)
{
    // Without a handle, before open or after a refused one, there is no SQLite message to read.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("outbox not open");
}

// A prepared statement that finalizes itself.
class Statement {
public:
    // A failed prepare leaves m_stmt null; callers test operator bool before stepping, and
    // finalizing null does nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }
    void bind(int i, qint64 v) { sqlite3_bind_int64(m_stmt, i, v); }
    void bind(int i, const QString& v)
    {
        const QByteArray b = v.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b is destroyed
        // when bind returns.
        sqlite3_bind_text(m_stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(m_stmt); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Creates the file owner-only, refusing to go through a symbolic link; an existing regular
// file is left as it is.
bool createPrivate(const QString& path, QString* error)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    // lstat does not follow a link, so a symbolic link at the path is seen as a link and refused
    // by S_ISREG.
    if (lstat(p.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            *error = QStringLiteral("미전송 보관 파일이 일반 파일이 아닙니다 (링크 등): ") + path;
            return false;
        }
        return true;
    }
    // O_EXCL together with O_NOFOLLOW fails rather than opening anything that appeared at the path
    // after lstat; the umask can only remove bits from 0600.
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = QStringLiteral("미전송 보관 파일을 만들 수 없습니다: ") + path + QStringLiteral(" (")
               + QString::fromLocal8Bit(strerror(errno)) + QLatin1Char(')');
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

OutboxFile::~OutboxFile()
{
    close();
}

void OutboxFile::close()
{
    // sqlite3_close_v2 delays the real close until any statements still open are finalized.
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool OutboxFile::exec(const char* sql, QString* error) const
{
    char* message = nullptr;
    // sqlite3_exec runs each statement of a multi-statement text in turn and stops at the first
    // failure; SQLite allocates message, which is freed below.
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
    sqlite3_free(message);
    return false;
}

bool OutboxFile::open(const QString& path, QString* error)
{
    close();
    QString why;
    // Every refusal closes the handle, so isOpen() is false after a failed open.
    const auto refuse = [&](const QString& text) {
        close();
        if (error)
            *error = text;
        return false;
    };
    m_path = path;
    if (!createPrivate(path, &why))
        return refuse(why);
    // There is no CREATE flag because createPrivate already made the file. NOFOLLOW refuses a
    // link, and FULLMUTEX serialises use of this one handle across threads.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) != SQLITE_OK)
        return refuse(QStringLiteral("미전송 보관 파일을 열 수 없습니다: ") + lastError(m_db));
    // Waits up to ten seconds for locks held by other handles on the same file before a statement
    // fails as busy.
    sqlite3_busy_timeout(m_db, 10000);
    // SQLite opens a file it cannot write as read-only even when READWRITE is requested, so this
    // has to be asked.
    if (sqlite3_db_readonly(m_db, "main") == 1)
        return refuse(QStringLiteral("미전송 보관 파일에 쓸 수 없습니다 (읽기 전용): ") + path);
    const auto intPragma = [&](const char* sql) {
        Statement s(m_db, sql);
        return s && s.step() == SQLITE_ROW ? sqlite3_column_int(s.get(), 0) : -1;
    };
    const int application = intPragma("PRAGMA application_id");
    const int version = intPragma("PRAGMA user_version");
    if (application < 0)
        return refuse(QStringLiteral("미전송 보관 파일을 읽을 수 없습니다: ") + lastError(m_db));
    // A new, empty file reads 0 for both values. Any other nonzero id, or a version above
    // kVersion, is refused and the file is left untouched.
    if ((application != 0 && application != kApplicationId) || version > kVersion)
        return refuse(QStringLiteral("미전송 보관 파일이 단말기의 것이 아닙니다: ") + path);
    {
        // Setting journal_mode answers with the mode now in effect; any answer other than wal,
        // such as from a file system that cannot hold the log, is refused.
        Statement s(m_db, "PRAGMA journal_mode=WAL");
        const bool wal = s && s.step() == SQLITE_ROW
                      && qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)), "wal") == 0;
        if (!wal)
            return refuse(QStringLiteral("미전송 보관 파일의 기록 방식(WAL)을 켤 수 없습니다: ") + path);
    }
    // The value is read back because 2 means FULL: each commit is synced to disk before the call
    // that made it returns.
    if (!exec("PRAGMA synchronous=FULL", &why) || intPragma("PRAGMA synchronous") != 2)
        return refuse(QStringLiteral("미전송 보관 파일의 완전 동기 기록을 켤 수 없습니다: ") + path);
    if (application == 0) {
        // Schema and mark commit together, so a file holds either both or neither; the IF NOT
        // EXISTS clauses let a second opener repeat this without failing.
        const QByteArray mark = QStringLiteral("BEGIN IMMEDIATE; %1 PRAGMA application_id = %2; PRAGMA user_version = %3; COMMIT;")
                                    .arg(QString::fromLatin1(kSchema))
                                    .arg(kApplicationId)
                                    .arg(kVersion)
                                    .toUtf8();
        if (!exec(mark.constData(), &why)) {
            // A failure part way through can leave the transaction open on this handle; ROLLBACK
            // ends it before refuse() closes the handle.
            exec("ROLLBACK", nullptr);
            return refuse(QStringLiteral("미전송 보관 파일을 준비할 수 없습니다: ") + why);
        }
    }
    // The write-ahead log and its index get the file's own mode from SQLite; the file is
    // owner-only from its creation.
    return true;
}

std::optional<qint64> OutboxFile::append(const KeptEntry& entry, QString* error)
{
    Statement s(m_db, "INSERT INTO entry (state, kept_at, body) VALUES (0, ?, ?)");
    if (!s) {
        if (error)
            *error = lastError(m_db);
        return std::nullopt;
    }
    // kept_at is when the entry was stored here, which is separate from entry.enteredAt inside the
    // body.
    s.bind(1, timeText(QDateTime::currentDateTime()));
    s.bind(2, QString::fromUtf8(entry.toJson()));
    if (s.step() != SQLITE_DONE) {
        if (error)
            *error = lastError(m_db);
        return std::nullopt;
    }
    // The rowid is seq, because seq is the INTEGER PRIMARY KEY.
    return sqlite3_last_insert_rowid(m_db);
}

bool OutboxFile::setState(qint64 sequence, State state, const QString& serverText, QString* error)
{
    Statement s(m_db, "UPDATE entry SET state = ?, server_text = ? WHERE seq = ?");
    if (s) {
        s.bind(1, qint64(state));
        s.bind(2, serverText);
        s.bind(3, sequence);
        // Exactly one row must change: an unknown sequence, or one already set aside, returns
        // false.
        if (s.step() == SQLITE_DONE && sqlite3_changes(m_db) == 1)
            return true;
    }
    if (error)
        *error = lastError(m_db);
    return false;
}

QList<OutboxFile::Row> OutboxFile::select(const QString& where, int limit) const
{
    QList<Row> rows;
    if (!m_db)
        return rows;
    // where and limit are written into the SQL text. LIMIT -1 means no limit, so pending(1)
    // becomes "... WHERE state IN (0, 1) ORDER BY seq LIMIT 1".
    const QByteArray sql = (QStringLiteral("SELECT seq, state, server_text, kept_at, set_aside_at, body FROM entry ") + where
                            + QStringLiteral(" ORDER BY seq LIMIT ") + QString::number(limit))
                               .toUtf8();
    Statement s(m_db, sql.constData());
    // A statement that failed to prepare gives an empty list, the same as no rows.
    while (s && s.step() == SQLITE_ROW) {
        Row r;
        r.sequence = sqlite3_column_int64(s.get(), 0);
        r.state = State(sqlite3_column_int(s.get(), 1));
        r.serverText = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 2)));
        r.keptAt = timeFrom(sqlite3_column_text(s.get(), 3));
        r.setAsideAt = timeFrom(sqlite3_column_text(s.get(), 4));
        const auto* body = static_cast<const char*>(sqlite3_column_blob(s.get(), 5));
        // A body that does not parse gives a default KeptEntry instead of dropping the row, so its
        // seq and state are still listed.
        r.entry = KeptEntry::fromJson(QByteArray(body, sqlite3_column_bytes(s.get(), 5))).value_or(KeptEntry{});
        rows << std::move(r);
    }
    return rows;
}

QList<OutboxFile::Row> OutboxFile::pending(int limit) const
{
    // States 0 and 1 are Waiting and Refused.
    return select(QStringLiteral("WHERE state IN (0, 1)"), limit);
}

std::optional<OutboxFile::Row> OutboxFile::firstPending() const
{
    const QList<Row> rows = pending(1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QList<OutboxFile::Row> OutboxFile::all() const
{
    return select(QString(), -1);
}

int OutboxFile::pendingCount(bool* anyRefused) const
{
    if (anyRefused)
        *anyRefused = false;
    if (!m_db)
        return 0;
    // MAX(state = 1) is 1 when any pending row is Refused; COALESCE turns the NULL that an empty
    // set gives into 0.
    Statement s(m_db, "SELECT COUNT(*), COALESCE(MAX(state = 1), 0) FROM entry WHERE state IN (0, 1)");
    // A failed query counts as no pending entries.
    if (!s || s.step() != SQLITE_ROW)
        return 0;
    if (anyRefused)
        *anyRefused = sqlite3_column_int(s.get(), 1) != 0;
    return sqlite3_column_int(s.get(), 0);
}

bool OutboxFile::raiseSequenceFloor(qint64 sequence, QString* error)
{
    // sqlite_sequence has a row for entry only after the first insert, so the INSERT adds one for
    // the UPDATE to raise. The new value is the largest of the stored value, sequence and the
    // highest seq present, so it never goes down. For example, stored 5, sequence 40 and highest
    // seq 7 give 40, and the next append gets 41.
    const QByteArray sql = QStringLiteral(
                               "BEGIN IMMEDIATE;"
                               "INSERT INTO sqlite_sequence (name, seq) SELECT 'entry', 0 "
                               " WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'entry');"
                               "UPDATE sqlite_sequence SET seq = MAX(seq, %1, (SELECT COALESCE(MAX(seq), 0) FROM entry))"
                               " WHERE name = 'entry';"
                               "COMMIT;")
                               .arg(sequence)
                               .toUtf8();
    if (exec(sql.constData(), error))
        return true;
    // Ends the transaction that a failing step can leave open.
    exec("ROLLBACK", nullptr);
    return false;
}

bool OutboxFile::setAside(qint64 sequence, const QString& archivePath, QString* error)
{
    // The archive is its own OutboxFile, checked and created like this one, and its destructor
    // closes it on every return.
    OutboxFile archive;
    if (!archive.open(archivePath, error))
        return false;
    // Only waiting or refused rows qualify; a sent or unknown sequence gets the refusal below.
    const QByteArray sql = QStringLiteral("SELECT seq, state, kept_at, server_text, body FROM entry WHERE seq = %1 AND state IN (0, 1)")
                                  .arg(sequence)
                                  .toUtf8();
    Statement read(m_db, sql.constData());
    if (!read || read.step() != SQLITE_ROW) {
        if (error)
            *error = QStringLiteral("보류할 미전송 자료가 없습니다: %1").arg(sequence);
        return false;
    }
    const qint64 state = sqlite3_column_int64(read.get(), 1);
    const QString keptAt = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 2)));
    const QString serverText = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 3)));
    const QString body = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 4)));
    // The columns were copied into QStrings first because reset invalidates their pointers; reset
    // also ends this read before the same handle deletes.
    sqlite3_reset(read.get());
    // Into the archive first (durable), then out of the outbox: a crash in between leaves the
    // entry in both, never in neither; the archive's copy is replaced when it is set aside again.
    Statement write(archive.m_db,
                    "INSERT OR REPLACE INTO entry (seq, state, kept_at, server_text, set_aside_at, body) VALUES (?, ?, ?, ?, ?, ?)");
    write.bind(1, sequence);
    write.bind(2, state);
    write.bind(3, keptAt);
    write.bind(4, serverText);
    // set_aside_at is when the row left the outbox; select() returns it as setAsideAt.
    write.bind(5, timeText(QDateTime::currentDateTime()));
    write.bind(6, body);
    if (write.step() != SQLITE_DONE) {
        if (error)
            *error = lastError(archive.m_db);
        return false;
    }
    Statement remove(m_db, "DELETE FROM entry WHERE seq = ?");
    remove.bind(1, sequence);
    if (remove.step() != SQLITE_DONE) {
        if (error)
            *error = lastError(m_db);
        return false;
    }
    return true;
}

QString OutboxFile::integrityCheck() const
{
    if (!m_db)
        return QStringLiteral("outbox not open");
    // integrity_check gives one row per problem, or a single row reading ok.
    Statement s(m_db, "PRAGMA integrity_check");
    QStringList lines;
    while (s && s.step() == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    return lines.isEmpty() ? lastError(m_db) : lines.join(QLatin1Char('\n'));
}

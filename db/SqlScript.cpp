/*
 * Implements talo-sql, the administrator's tool; the command line picks one of five tasks. The
 * default task reads a script and refuses it whole when scriptRefusal objects. Otherwise it splits
 * the script into GO batches and runs each through the terminal's Connection, printing
 * tab-separated results and stopping at the first failing batch. --check reads the embedded file
 * through ReadOnlyFile and compares it with the names Schema::embeddedScript creates. --backup
 * writes a VACUUM INTO copy, --restore checks a copy and copies its pages over the open database,
 * and --outbox lists an OutboxFile. fieldText keeps every printed value on one line.
 */
#include "db/SqlScript.h"

#include "BuildConfig.h"
#include "core/AppPaths.h"
#include "core/Config.h"
#include "db/Connection.h"
#include "db/Db.h"
#include "db/Outbox.h"
#include "db/OutboxFile.h"
#include "db/Schema.h"
#include "db/SqlValue.h"
#include "db/TsqlBridge.h"
#include "db/TsqlFunctions.h"
#include "db/TsqlTokenizer.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// One field of the tab-separated output: a backslash, tab, line feed or carriage return
// is written as \\, \t, \n, \r, so one row is always one line.
QString fieldText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // The backslash is doubled so that an escape in the output can only come from a control
        // character: a literal backslash followed by t prints as \\t, never as \t.
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c; break;
        }
    }
    return out;
}

QString cellText(const QVariant& v)
{
    // Invalid and null values both print as the bare word NULL; any other value goes through
    // toString and fieldText.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    return fieldText(v.toString());
}

QString columnText(const QString& name)
{
    // An empty column name, as for an unaliased expression, gets a placeholder so the header keeps
    // one field per column.
    return name.isEmpty() ? QStringLiteral("(No column name)") : fieldText(name);
}

// Why a script is refused before any of it runs: a NUL (the database would end the text
// there and run what comes before it on its own), or a comment, string or name that is
// never closed (it would swallow the rest of its batch). Empty when the script is sound.
QString scriptRefusal(const QString& script)
{
    const qsizetype nul = script.indexOf(QChar(u'\0'));
    if (nul >= 0)
        return QStringLiteral("the input holds a NUL byte (line ") + QString::number(script.left(nul).count(QLatin1Char('\n')) + 1)
             + QStringLiteral("); nothing was run");
    // Batches are tokenized one by one, as they will run, so a comment left open before a GO line
    // is caught in its own batch. The first unterminated token ends the search.
    for (const QString& batch : splitGoBatches(script)) {
        for (const TsqlTokenizer::Token& t : TsqlTokenizer::tokenize(batch)) {
            if (!t.unterminated)
                continue;
            // The token kind picks the wording. Any other unterminated kind is reported as a name
            // and shows its opening character, read at t.pos.
            const QString what = t.kind == TsqlTokenizer::Kind::BlockComment ? QStringLiteral("comment /*")
                               : (t.kind == TsqlTokenizer::Kind::String || t.kind == TsqlTokenizer::Kind::NString)
                                   ? QStringLiteral("string '")
                                   : QStringLiteral("bracketed name ") + batch.at(t.pos);
            // The excerpt is at most 30 characters from where the token starts, escaped like an
            // output field so the message stays on one line.
            return QStringLiteral("unterminated ") + what + QStringLiteral(" at \"") + fieldText(batch.mid(t.pos, 30))
                 + QStringLiteral("\"; nothing was run");
        }
    }
    return QString();
}

// ROVEZ_INSTALL_DATA_DIR must be a string literal, joined into the text by adjacent-literal
// concatenation.
const char* kUsage =
    "talo-sql [--embedded FILE [--create] | --data-dir DIR] [-i FILE]\n"
    "talo-sql --embedded FILE (--check | --backup COPY | --restore COPY)\n"
    "talo-sql [--data-dir DIR] --outbox [FILE]\n"
    "  Runs T-SQL batches (separated by a line GO) from FILE or standard input.\n"
    "  --embedded FILE  the embedded database in FILE; it must exist\n"
    "  --create         with --embedded: make FILE with the terminal's schema when missing\n"
    "  --data-dir DIR   folder of conf.ini for SQL Server (default: " ROVEZ_INSTALL_DATA_DIR "\n"
    "                   for the installed program, otherwise the program's own folder)\n"
    "  --check          integrity, foreign keys and the terminal's tables and indexes of the\n"
    "                   embedded database, read only (a read-only file too), with the\n"
    "                   terminal's functions and collation (the sqlite3 tool lacks them);\n"
    "                   exit 1 and what is wrong when anything is\n"
    "  --backup COPY    a consistent copy of the embedded database into the new file COPY\n"
    "                   (owner-only, like the database), safe while terminals run (VACUUM INTO)\n"
    "  --restore COPY   checks COPY as --check does and refuses a damaged one (exit 2); then\n"
    "                   puts it in place of FILE in one step (SQLite's backup API); running\n"
    "                   terminals wait and then see it\n"
    "  --outbox [FILE]  lists the entries of the terminal's outbox (default: outbox.sqlite in the\n"
    "                   data folder): sequence, time entered, job, kind, state (waiting, refused,\n"
    "                   sent, not applied) and the server's text, tab-separated; then its\n"
    "                   integrity check; exit 2 when the file is missing, not the terminal's or\n"
    "                   damaged\n"
    "Exit status: 0 done, 1 a batch or the check failed, 2 refused input (command line, file).\n";

// The tables and indexes the terminal's schema makes, by name.
QStringList schemaObjects(const char* kind)
{
    // With MultilineOption the match may start on any line of a statement. Capture 1 is TABLE or
    // INDEX and capture 2 the name; \w+ stops at a bracket or dot. Example: "CREATE UNIQUE INDEX
    // IF NOT EXISTS ix_a ON t(x)" yields INDEX and ix_a.
    static const QRegularExpression created(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(TABLE|INDEX)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QStringList names;
    for (const QString& statement : TsqlBridge::splitStatements(Schema::embeddedScript())) {
        const QRegularExpressionMatch m = created.match(statement);
        // The kind is compared without regard to case, so "table" matches TABLE in the script.
        if (m.hasMatch() && m.captured(1).compare(QLatin1String(kind), Qt::CaseInsensitive) == 0)
            names << m.captured(2);
    }
    return names;
}

// A database file opened read only with the terminal's functions and collation: nothing a
// check does can change it, and a read-only file opens too.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path)
    {
        // SQLite's URI form is needed for mode=ro and immutable=1. The path is made absolute and
        // percent-encoded so characters such as spaces do not break the URI.
        const QByteArray uri = "file:" + QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).path(QUrl::FullyEncoded).toUtf8();
        // A file whose folder or shared-memory file cannot be written: read as it lies.
        for (const char* mode : {"?mode=ro", "?mode=ro&immutable=1"}) {
            // Closes the handle left by a failed earlier attempt, since SQLite can return a handle
            // even when opening fails. sqlite3_close on null does nothing, so the first pass is
            // harmless.
            sqlite3_close(m_db);
            m_db = nullptr;
            if (sqlite3_open_v2(QByteArray(uri + mode).constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
                continue;
            QString ignored;
            // Registration errors are ignored: the file still opens, and a query needing a missing
            // function fails with its own text.
            TsqlFunctions::registerAll(m_db, &ignored);
            // Reads wait up to five seconds for a terminal holding a write lock instead of failing
            // at once.
            sqlite3_busy_timeout(m_db, 5000);
            QString error;
            // Opening alone does not read the file, so this trivial query proves it is a readable
            // database. On failure its text is kept and the next mode is tried.
            if (query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"), &error))
                return;
            m_error = error;
        }
        // Both modes failed. m_db is nulled so ok() is false, and error() holds the last query's
        // text, or the default when no open succeeded.
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    ~ReadOnlyFile() { sqlite3_close(m_db); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool ok() const { return m_db != nullptr; }
    QString error() const { return m_error; }

    // Every row of `sql` as texts; nullopt with the database's text on error.
    std::optional<QList<QStringList>> query(const QString& sql, QString* error)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return std::nullopt;
        }
        QList<QStringList> rows;
        int rc = SQLITE_ROW;
        // Each column is read as text, with numbers converted by SQLite; a null pointer prints as
        // NULL.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                row << (text ? fieldText(QString::fromUtf8(text)) : QStringLiteral("NULL"));
            }
            rows << row;
        }
        // A step ending other than DONE discards the rows already read. Its message is taken
        // before the statement is finalized.
        if (rc != SQLITE_DONE)
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            return std::nullopt;
        return rows;
    }

private:
    sqlite3* m_db = nullptr;
    // Stays the error when neither open mode succeeded, because no query ran.
    QString m_error = QStringLiteral("cannot open the file");
};

// Checks a database file without writing to it: the terminal's mark, integrity, foreign
// keys, and every table and index of the terminal's schema. What is wrong goes to `out`,
// one line each; true when nothing is.
bool checkFile(const QString& path, QTextStream& out)
{
    // Checks keep running after a failing query: the rows helper prints the failure, marks the
    // check failed and returns no rows. One run thus reports everything it can.
    ReadOnlyFile db(path);
    if (!db.ok()) {
        out << path << ": " << db.error() << '\n';
        return false;
    }
    bool ok = true;
    const auto rows = [&](const QString& sql) {
        QString error;
        const auto r = db.query(sql, &error);
        if (!r) {
            out << sql << ": " << error << '\n';
            ok = false;
        }
        return r.value_or(QList<QStringList>());
    };
    const QList<QStringList> application = rows(QStringLiteral("PRAGMA application_id"));
    // An empty answer skips this test, since rows already recorded that failure. A wrong mark
    // stops at once, as the schema comparison would only list every table as missing; an unmarked
    // new file answers 0 and is refused.
    if (!application.isEmpty() && application.first().value(0) != QString::number(Schema::kApplicationId)) {
        out << path << ": no terminal database (application_id " << application.first().value(0) << ")\n";
        return false;
    }
    const QList<QStringList> integrity = rows(QStringLiteral("PRAGMA integrity_check"));
    // A sound file answers with exactly one row reading ok. Anything else, including no rows after
    // a failed query, is printed row by row.
    if (!(integrity.size() == 1 && integrity.first().value(0) == QLatin1String("ok"))) {
        ok = false;
        for (const QStringList& row : integrity)
            out << row.join(QLatin1Char('\t')) << '\n';
    }
    // Each row names one row whose foreign key has no parent; any row fails the check.
    for (const QStringList& row : rows(QStringLiteral("PRAGMA foreign_key_check"))) {
        ok = false;
        out << "foreign key: " << row.join(QLatin1Char('\t')) << '\n';
    }
    QSet<QString> present;
    for (const QStringList& row : rows(QStringLiteral("SELECT type, name FROM sqlite_master")))
        present.insert(row.value(0) + QLatin1Char(' ') + row.value(1).toLower());
    for (const char* kind : {"table", "index"})
        for (const QString& name : schemaObjects(kind))
            if (!present.contains(QLatin1String(kind) + QLatin1Char(' ') + name.toLower())) {
                ok = false;
                out << "missing " << kind << ' ' << name << '\n';
            }
    return ok;
}

// --check: what the sqlite3 tool cannot do on the terminal's database, with the collation
// and functions the terminal registers; never writes, so a check cannot mend what it reports.
QString outboxStateText(OutboxFile::State state)
{
    switch (state) {
    case OutboxFile::State::Waiting: return QStringLiteral("waiting");
    case OutboxFile::State::Refused: return QStringLiteral("refused");
    case OutboxFile::State::Sent: return QStringLiteral("sent");
    case OutboxFile::State::NotApplied: return QStringLiteral("not applied");
    }
    // Reached only by a value outside the four enumerators; it keeps every path returning a text.
    return QStringLiteral("unknown");
}

// The outbox's entries, one line each, and its integrity check. The file is opened with the
// terminal's own rules (never through a link, only the terminal's file); a missing file is not
// made.
int inspectOutbox(const QString& path, QTextStream& out, QTextStream& err)
{
    // Tested first so OutboxFile::open is never the one that makes the file.
    if (!QFileInfo::exists(path)) {
        err << "talo-sql: " << path << " does not exist\n";
        return 2;
    }
    // Root never opens a file the terminal's user can write: a crafted file is untrusted
    // input, and SQLite's own side files would be left owned by root.
    if (::geteuid() == 0 && QFileInfo(path).ownerId() != 0) {
        err << "talo-sql: " << path << " belongs to another user; run it as that user "
            << "(sudo -u talo talo-sql --outbox)\n";
        return 2;
    }
    OutboxFile file;
    QString error;
    // A file that does not open as the terminal's outbox still ends the listing with check: FAILED
    // on standard output.
    if (!file.open(path, &error)) {
        err << "talo-sql: " << error << '\n';
        out << "check: FAILED\n";
        return 2;
    }
    out << "sequence\tentered\tjob\tkind\tstate\tserver text\n";
    int waiting = 0;
    for (const OutboxFile::Row& row : file.all()) {
        // An entry without a valid enteredAt time shows keptAt instead.
        const QDateTime entered = row.entry.enteredAt.isValid() ? row.entry.enteredAt : row.keptAt;
        out << row.sequence << '\t' << entered.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << '\t'
            << fieldText(row.entry.resultKey) << '\t' << fieldText(row.entry.kind) << '\t' << outboxStateText(row.state)
            << '\t' << fieldText(row.serverText) << '\n';
        // Waiting and refused entries both count as not sent.
        if (row.state == OutboxFile::State::Waiting || row.state == OutboxFile::State::Refused)
            ++waiting;
    }
    out << "(" << waiting << " not sent)\n";
    // Runs after the listing, so the entries print even from a damaged file; any answer but ok
    // exits 2, as the usage text says.
    const QString check = file.integrityCheck();
    if (check != QLatin1String("ok")) {
        out << check << '\n' << "check: FAILED\n";
        return 2;
    }
    out << "check: ok\n";
    return 0;
}

int checkDatabase(const QString& path, QTextStream& out)
{
    const bool ok = checkFile(path, out);
    out << (ok ? "check: ok\n" : "check: FAILED\n");
    // Unlike --outbox, a failed check exits 1: the usage text puts a failed check with failed
    // batches.
    return ok ? 0 : 1;
}

int backupDatabase(Connection& connection, const QString& copy, QTextStream& err)
{
    // This test only gives a readable message; O_EXCL below refuses a file that appears between
    // the test and the open.
    if (QFileInfo::exists(copy)) {
        err << "talo-sql: " << copy << " exists; a backup never replaces a file\n";
        return 2;
    }
    // The copy holds the plant's data: made owner-only before a byte is written (VACUUM INTO
    // fills an empty file), and never a file that appeared meanwhile.
    const QString target = QFileInfo(copy).absoluteFilePath();
    // O_NOFOLLOW refuses a symbolic link, and O_CREAT with O_EXCL succeeds only when this call
    // creates the file. Mode 0600, reduced by the umask, limits it to its owner. The descriptor is
    // closed at once; only the empty file and its permissions are wanted.
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        err << "talo-sql: cannot create " << copy << ": " << QString::fromLocal8Bit(std::strerror(errno)) << '\n';
        return 2;
    }
    ::close(fd);
    const QueryResult r =
        connection.execute(QStringLiteral("VACUUM INTO '") + SqlValue::sqlText(target) + QStringLiteral("'"));
    if (!r.ok()) {
        // Removes the file made above, so a failed backup leaves no copy behind.
        QFile::remove(target);
        err << "talo-sql: backup failed: " << r.error.description << '\n';
        return 1;
    }
    return 0;
}

int restoreDatabase(Connection& connection, const QString& copy, QTextStream& err)
{
    // A damaged copy never replaces anything: checked whole first, read only.
    QString report;
    QTextStream findings(&report);
    // A missing copy skips the check and is refused by the open below. The report is gathered in a
    // string and flushed before printing, as QTextStream buffers its writes.
    if (QFileInfo::exists(copy) && !checkFile(copy, findings)) {
        findings.flush();
        err << report << "talo-sql: " << copy << " fails the check; nothing was restored\n";
        return 2;
    }
    sqlite3* source = nullptr;
    const QByteArray name = QFile::encodeName(copy);
    if (!QFileInfo::exists(copy) || sqlite3_open_v2(name.constData(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // Closed even when opening failed, since SQLite can return a handle with the error.
        sqlite3_close(source);
        err << "talo-sql: cannot open " << copy << '\n';
        return 2;
    }
    sqlite3_stmt* st = nullptr;
    int application = 0;
    // A failed prepare or step leaves 0, which differs from kApplicationId, so that copy is
    // refused too.
    if (sqlite3_prepare_v2(source, "PRAGMA application_id", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        application = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (application != Schema::kApplicationId) {
        sqlite3_close(source);
        err << "talo-sql: " << copy << " is no terminal database; nothing was restored\n";
        return 2;
    }
    // The raw sqlite3 handle comes from Qt's SQLite driver under the connection's name. Any other
    // type name gives a null target, which fails below with "no database".
    const QVariant handle = QSqlDatabase::database(connection.qtConnectionName(), false).driver()->handle();
    sqlite3* target = qstrcmp(handle.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(handle.constData()) : nullptr;
    sqlite3_backup* backup = target ? sqlite3_backup_init(target, "main", source, "main") : nullptr;
    int rc = SQLITE_ERROR;
    if (backup) {
        // One step copies every page under the write lock: terminals see the old database or the copy.
        do {
            // -1 copies all remaining pages in one step. BUSY or LOCKED means another connection
            // holds a lock, so the step is retried every 100 ms until it finishes or fails
            // otherwise.
            rc = sqlite3_backup_step(backup, -1);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(100);
        } while (rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(backup);
    }
    // The text is read from the target connection, where the backup's errors are recorded. rc is
    // still SQLITE_ERROR when no backup could be started.
    const QString why = target ? QString::fromUtf8(sqlite3_errmsg(target)) : QStringLiteral("no database");
    sqlite3_close(source);
    if (rc != SQLITE_DONE) {
        err << "talo-sql: restore failed: " << why << '\n';
        return 1;
    }
    return 0;
}

} // namespace

QStringList splitGoBatches(const QString& script)
{
    // Example: "SELECT 1\r\ngo\r\nSELECT 2" gives "SELECT 1\n" and "SELECT 2\n". Carriage returns
    // are dropped, and each kept line gets its line feed back.
    static const QRegularExpression go(QStringLiteral("^\\s*GO\\s*$"), QRegularExpression::CaseInsensitiveOption);
    QStringList batches;
    QString current;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        QString l = line;
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (go.match(l).hasMatch()) {
            // Batches of blanks only are dropped, so a leading GO or two GO lines in a row make no
            // empty batch.
            if (!current.trimmed().isEmpty())
                batches << current;
            current.clear();
        } else {
            current += l + QLatin1Char('\n');
        }
    }
    if (!current.trimmed().isEmpty())
        batches << current;
    return batches;
}

bool runSqlBatch(Connection& connection, const QString& batch, QTextStream& out, QString* error)
{
    // Every statement's result in order; on SQL Server the batch goes out as it is written.
    for (const QueryResult& r : connection.executeScript(batch)) {
        // The first failing result ends the batch, and its text goes to error when one is given;
        // earlier results are already printed.
        if (!r.ok()) {
            if (error)
                *error = r.error.description;
            return false;
        }
        // A result with columns is a row set even when empty: it prints the header and "(0 rows)".
        if (!r.columns.isEmpty()) {
            QStringList header;
            for (const QString& c : r.columns)
                header << columnText(c);
            out << header.join(QLatin1Char('\t')) << '\n';
            for (const QVariantList& row : r.rows) {
                QStringList cells;
                for (const QVariant& v : row)
                    cells << cellText(v);
                out << cells.join(QLatin1Char('\t')) << '\n';
            }
            out << '(' << r.rows.size() << " rows)\n";
        } else {
            // A negative rowsAffected prints as 0.
            out << '(' << qMax(0, r.rowsAffected) << " rows affected)\n";
        }
    }
    return true;
}

int runTaloSql(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString embedded;
    QString input;
    enum class Task { Run, Check, Backup, Restore, Outbox } task = Task::Run;
    QString copy;
    bool create = false;
    // Index 0, the program name, is skipped. An option that takes a value matches only when one
    // follows; otherwise it falls to the unknown-argument branch and exits 2. A later task option
    // overrides an earlier one.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (a == QLatin1String("--embedded") && hasValue) {
            embedded = arguments.at(++i);
        } else if (a == QLatin1String("--data-dir") && hasValue) {
            AppPaths::setDataDir(arguments.at(++i));
        } else if (a == QLatin1String("-i") && hasValue) {
            input = arguments.at(++i);
        } else if (a == QLatin1String("--create")) {
            create = true;
        } else if (a == QLatin1String("--outbox")) {
            task = Task::Outbox;
            // The next argument becomes the outbox file only when it does not start with a dash,
            // so "--outbox --data-dir D" keeps the default file.
            if (hasValue && !arguments.at(i + 1).startsWith(QLatin1Char('-')))
                copy = arguments.at(++i);
        } else if (a == QLatin1String("--check")) {
            task = Task::Check;
        } else if ((a == QLatin1String("--backup") || a == QLatin1String("--restore")) && hasValue) {
            task = a == QLatin1String("--backup") ? Task::Backup : Task::Restore;
            copy = arguments.at(++i);
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            out << kUsage;
            return 0;
        } else {
            err << "talo-sql: unknown argument " << a << '\n' << kUsage;
            return 2;
        }
    }

    if (task == Task::Outbox)
        return inspectOutbox(copy.isEmpty() ? Outbox::defaultFile() : copy, out, err);
    if (task != Task::Run) {
        if (embedded.isEmpty()) {
            err << "talo-sql: --check, --backup and --restore work on an embedded database (--embedded FILE)\n";
            return 2;
        }
        if (!QFileInfo::exists(embedded)) {
            err << "talo-sql: " << embedded << " does not exist\n";
            return 2;
        }
        if (task == Task::Check)
            return checkDatabase(embedded, out);
        // Backup and restore go through the terminal's own connection code, on the absolute path
        // of the embedded file.
        UseEmbeddedDatabase(QFileInfo(embedded).absoluteFilePath());
        Connection connection;
        DbError openError;
        if (!connection.open(CurrentConnectionSettings(), &openError)) {
            err << DbText::OpenFailed << '\n' << DbText::CausePrefix << openError.description << '\n';
            return 1;
        }
        return task == Task::Backup ? backupDatabase(connection, copy, err) : restoreDatabase(connection, copy, err);
    }

    // A mistyped path must not quietly become a new, empty plant database.
    if (!embedded.isEmpty() && !create && !QFileInfo::exists(embedded)) {
        err << "talo-sql: " << embedded << " does not exist; nothing was run (--create makes a new database)\n";
        return 2;
    }

    QString script;
    if (input.isEmpty()) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            err << "talo-sql: cannot read standard input\n";
            return 2;
        }
        script = QString::fromUtf8(in.readAll());
    } else {
        QFile in(input);
        if (!in.open(QIODevice::ReadOnly)) {
            err << "talo-sql: cannot read " << input << '\n';
            return 2;
        }
        script = QString::fromUtf8(in.readAll());
    }

    // The whole script is checked before any connection is made, so a refused script touches no
    // database.
    const QString refusal = scriptRefusal(script);
    if (!refusal.isEmpty()) {
        err << "talo-sql: " << refusal << '\n';
        return 2;
    }

    // The same choice the terminal makes: the embedded file, or SQL Server from conf.ini.
    if (!embedded.isEmpty())
        UseEmbeddedDatabase(QFileInfo(embedded).absoluteFilePath());
    else
        ReadConfig();
    const ConnectionSettings settings = CurrentConnectionSettings();
    Connection connection;
    DbError openError;
    // After opening, the settings' database name is made the default; either failure prints the
    // same text with its cause.
    if (!connection.open(settings, &openError) || !connection.setDefaultDatabase(settings.databaseName, &openError)) {
        err << DbText::OpenFailed << '\n' << DbText::CausePrefix << openError.description << '\n';
        return 1;
    }

    int number = 0;
    for (const QString& batch : splitGoBatches(script)) {
        ++number;
        QString error;
        if (!runSqlBatch(connection, batch, out, &error)) {
            // Standard output is flushed first, so earlier batches' results appear before the
            // error when both streams reach one terminal.
            out.flush();
            err << "talo-sql: batch " << number << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}

#include "TdsPeer.h"

#include "TdsWire.h"

#include "db/Connection.h"
#include "db/TsqlBridge.h"
#include "db/TsqlTokenizer.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace TdsWire;

namespace {

// Serializes peerLog between the control thread and every connection thread, so that lines from
// different threads never interleave on stdout.
std::mutex g_logMutex;
// Pre-incremented in the PeerConnection constructor, so the first connection is 1. Its low byte
// goes into byte 5 of every packet header respond writes.
std::atomic<int> g_connectionIds{0};
// Each outermost transaction takes the next number, so the first one is 1. That number is the
// descriptor sent in the begin and end environment changes.
std::atomic<uint64_t> g_transactionIds{0};

// SQL Server's types of the plant schema, table → column → type text ("varchar(20)"),
// both names in lower case.
using SchemaTypes = QHash<QString, QHash<QString, QString>>;

// Rebuilds each column's declared type from the SQL Server schema resource. For example, a line
// "[Qty] DECIMAL(10, 2)" becomes column "qty" with type "decimal(10,2)": lower-cased and with
// spaces removed, as columnFromDeclared's pattern expects. If the resource cannot be opened the
// map stays empty, and every result column is then typed from its values.
SchemaTypes loadSchemaTypes()
{
    SchemaTypes types;
    QFile f(QStringLiteral(":/db/sql/schema_sqlserver.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return types;
    const QString text = QString::fromUtf8(f.readAll());
    // Captures the table name without brackets, and the body lazily up to the first newline
    // directly followed by ')'.
    static const QRegularExpression table(QStringLiteral("CREATE TABLE\\s+\\[?(\\w+)\\]?\\s*\\(([^;]*?)\\n\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression column(QStringLiteral("^\\s*\\[?(\\w+)\\]?\\s+(\\w+(?:\\s*\\([0-9, ]+\\))?)"));
    for (auto it = table.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // operator[] creates the table's entry even when none of its lines match as a column.
        QHash<QString, QString>& columns = types[m.captured(1).toLower()];
        for (const QString& line : m.captured(2).split(QLatin1Char('\n'))) {
            const auto c = column.match(line);
            if (c.hasMatch())
                columns.insert(c.captured(1).toLower(), c.captured(2).toLower().remove(QLatin1Char(' ')));
        }
    }
    return types;
}

// Function-local static: loaded once, on first use, by whichever connection thread gets there
// first; C++ makes that initialization thread-safe. After that it is only read.
const SchemaTypes& schemaTypes()
{
    static const SchemaTypes types = loadSchemaTypes();
    return types;
}

// The declared SQL Server type as the column the peer sends, false for an unknown type.
bool columnFromDeclared(const QString& declared, Column* c)
{
    // Only base(p) or base(p,s) with digits is accepted. "nvarchar(max)" or an empty string (a
    // column not in the schema) returns false, so the caller keeps the value-based type.
    static const QRegularExpression re(QStringLiteral("^(\\w+)(?:\\((\\d+)(?:,(\\d+))?\\))?$"));
    const auto m = re.match(declared);
    if (!m.hasMatch())
        return false;
    const QString base = m.captured(1);
    // smallint and tinyint travel as Int, the widest of the three.
    if (base == QLatin1String("int") || base == QLatin1String("smallint") || base == QLatin1String("tinyint"))
        c->type = ColumnType::Int;
    else if (base == QLatin1String("bigint"))
        c->type = ColumnType::BigInt;
    else if (base == QLatin1String("numeric") || base == QLatin1String("decimal")) {
        c->type = ColumnType::Decimal;
        // An omitted precision becomes 18. An omitted scale is an empty capture, and toInt turns
        // it into 0, so "decimal" gives 18,0.
        c->precision = m.captured(2).isEmpty() ? 18 : m.captured(2).toInt();
        c->scale = m.captured(3).toInt();
    } else if (base == QLatin1String("float") || base == QLatin1String("real"))
        c->type = ColumnType::Float;
    else if (base == QLatin1String("datetime") || base == QLatin1String("date"))
        c->type = ColumnType::DateTime;
    else if (base == QLatin1String("nvarchar") || base == QLatin1String("nchar")) {
        c->type = ColumnType::NVarChar;
        // Without a length, nvarchar gets 4000 and varchar 8000.
        c->length = m.captured(2).isEmpty() ? 4000 : m.captured(2).toInt();
    } else if (base == QLatin1String("varchar") || base == QLatin1String("char")) {
        c->type = ColumnType::VarChar;
        c->length = m.captured(2).isEmpty() ? 8000 : m.captured(2).toInt();
    } else
        return false;
    return true;
}

// A computed column's type from its values, as SQL Server would have typed the expression:
// whole numbers int (bigint when too large), other numbers float, a date-time text as
// GETDATE() gives it datetime, any other text nvarchar.
Column columnFromValues(const QString& name, const QList<QVariantList>& rows, int index)
{
    // Exactly "YYYY-MM-DD hh:mm:ss.mmm": a space in the middle and three millisecond digits. Text
    // with a 'T' or without milliseconds becomes nvarchar.
    static const QRegularExpression dateTime(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}$"));
    Column c;
    c.name = name;
    // The all-flags start true and can only be cleared. NULL cells are skipped, so they never
    // decide the type.
    bool any = false, allInt = true, allNumber = true, allDateTime = true, big = false;
    for (const QVariantList& row : rows) {
        const QVariant& v = row.at(index);
        if (!v.isValid() || v.isNull())
            continue;
        any = true;
        const int t = v.typeId();
        const bool isInt = t == QMetaType::LongLong;
        allInt = allInt && isInt;
        allNumber = allNumber && (isInt || t == QMetaType::Double);
        allDateTime = allDateTime && t == QMetaType::QString && dateTime.match(v.toString()).hasMatch();
        // One value outside the 32-bit range is enough: 1 and 3000000000 give BigInt.
        if (isInt && (v.toLongLong() > INT32_MAX || v.toLongLong() < INT32_MIN))
            big = true;
    }
    // Trace: values 1 and 2.5 clear allInt but keep allNumber, giving Float. Values 1 and "x"
    // clear all three flags, giving NVarChar. A column with no rows, or only NULLs, gives Int.
    if (!any)
        c.type = ColumnType::Int;  // SQL Server types a bare NULL as int
    else if (allInt)
        c.type = big ? ColumnType::BigInt : ColumnType::Int;
    else if (allNumber)
        c.type = ColumnType::Float;
    else if (allDateTime)
        c.type = ColumnType::DateTime;
    else
        c.type = ColumnType::NVarChar;
    return c;
}

// What one statement gave.
struct Outcome {
    // Rows and Count fill columns/rows or count. Nothing still emits a DONE token. Failed carries
    // the error fields below.
    enum Kind { Rows, Count, Nothing, Failed } kind = Nothing;
    QList<Column> columns;
    QList<QVariantList> rows;
    long long count = 0;
    // The command value put into this statement's DONE token. statement() and runOnEmbedded set it
    // from the statement's first word.
    uint16_t command = 0xC1;
    int number = 0;
    // Error state and severity, used only when kind is Failed. failure() overwrites both.
    uint8_t state = 1;
    uint8_t severity = 16;
    QString message;
    bool abortsBatch = false;  // a compile error ends the whole batch
};

// Every error path in this file goes through here. state defaults to 1; the lock-timeout and NOT
// NULL cases pass their own.
Outcome failure(int number, uint8_t severity, const QString& message, bool abortsBatch, uint8_t state = 1)
{
    Outcome o;
    o.kind = Outcome::Failed;
    o.number = number;
    o.severity = severity;
    o.message = message;
    o.abortsBatch = abortsBatch;
    o.state = state;
    return o;
}

// The first words of a statement, upper case, comments skipped.
QStringList leadingWords(const QString& statement, int count)
{
    // Collects Word and Quoted tokens, skipping trivia, and stops at the first other token. So "IF
    // @@TRANCOUNT > 0" yields only "IF". A quoted name loses its first and last character: "[dbo]"
    // becomes "DBO".
    QStringList words;
    for (const auto& t : TsqlTokenizer::tokenize(statement)) {
        if (TsqlTokenizer::isTrivia(t.kind))
            continue;
        if (t.kind != TsqlTokenizer::Kind::Word && t.kind != TsqlTokenizer::Kind::Quoted)
            break;
        QString w = statement.mid(t.pos, t.len);
        if (t.kind == TsqlTokenizer::Kind::Quoted)
            w = w.mid(1, w.size() - 2);
        words << w.toUpper();
        if (words.size() == count)
            break;
    }
    return words;
}

// One client socket, served on its own thread. It owns the fd and the embedded database
// Connection, which is opened only after a login succeeds. options and controls are references,
// valid because runPeer never returns.
class PeerConnection {
public:
    PeerConnection(int fd, const PeerOptions& options, PeerControls& controls)
        : m_fd(fd), m_id(++g_connectionIds), m_options(options), m_controls(controls)
    {
    }

    // serveOne returns false once the link has ended or must end. closeLink(false) then does
    // nothing if a drop already closed the link; otherwise it logs "by=client".
    void run()
    {
        while (serveOne()) {
        }
        closeLink(false);
    }

private:
    // ---- packets -------------------------------------------------------------------------

    bool readFully(char* out, int n)
    {
        // Loops because recv may return fewer bytes. 0 (the client closed) or an error gives
        // false, and the connection ends.
        int got = 0;
        while (got < n) {
            const ssize_t r = ::recv(m_fd, out + got, size_t(n - got), 0);
            if (r <= 0)
                return false;
            got += int(r);
        }
        return true;
    }

    // One whole message (its packets up to the one marked end of message).
    bool readMessage(uint8_t* type, QByteArray* payload)
    {
        // Header bytes: 0 is the type, bit 0x01 of byte 1 ends the message, bytes 2-3 are the
        // big-endian length including the 8 header bytes. A length of 0x0010 carries 8 payload
        // bytes. The last packet's type wins.
        payload->clear();
        for (;;) {
            char header[8];
            if (!readFully(header, 8))
                return false;
            *type = uint8_t(header[0]);
            const int length = (uint8_t(header[2]) << 8) | uint8_t(header[3]);
            // A length under 8, or a message over 4 MiB in total, ends the connection rather than
            // being answered.
            if (length < 8 || payload->size() + length > 4 * 1024 * 1024)
                return false;
            QByteArray part(length - 8, Qt::Uninitialized);
            if (!readFully(part.data(), part.size()))
                return false;
            payload->append(part);
            if (header[1] & 0x01)
                return true;
        }
    }

    // MSG_NOSIGNAL makes a vanished client an error return instead of a SIGPIPE that would kill
    // the whole peer. A failed send just stops; the next recv sees the closed link.
    void sendAll(const char* data, int n)
    {
        int sent = 0;
        while (sent < n) {
            const ssize_t r = ::send(m_fd, data + sent, size_t(n - sent), MSG_NOSIGNAL);
            if (r <= 0)
                return;
            sent += int(r);
        }
    }

    // Sends a tabular result in packets of the negotiated size, after the configured delay.
    void respond(const QByteArray& payload, uint8_t type = TabularResult)
    {
        // The delay is read for every answer, prelogin and login included, so a "delay" control
        // affects connections already open.
        if (const int ms = m_controls.delayMs.load(); ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        // A client packet size below 512 still gets 512. At 4096, each packet carries 4088 payload
        // bytes: a 10000-byte answer goes out as 4088, 4088 and 1824, and only the last is flagged
        // 0x01. An empty payload still sends one header-only final packet, because of the
        // do-while.
        const int room = std::max(512, m_packetSize) - 8;
        int offset = 0;
        // The packet id starts at 1 and wraps through 0 after 255, as uint8_t arithmetic does.
        uint8_t packetId = 1;
        do {
            const int n = std::min(room, int(payload.size()) - offset);
            const bool last = offset + n >= payload.size();
            QByteArray packet;
            packet.append(char(type));
            packet.append(char(last ? 0x01 : 0x00));
            packet.append(char(((n + 8) >> 8) & 0xFF));
            packet.append(char((n + 8) & 0xFF));
            packet.append(char(0));
            packet.append(char(m_id & 0xFF));
            packet.append(char(packetId++));
            packet.append(char(0));
            packet.append(payload.mid(offset, n));
            sendAll(packet.constData(), int(packet.size()));
            offset += n;
        } while (offset < payload.size());
    }

    // ---- the link ------------------------------------------------------------------------

    void closeLink(bool dropped)
    {
        // m_fd is set to -1 below, so a second call (run after a drop) returns here.
        if (m_fd < 0)
            return;
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_fd = -1;
        // A transaction left open when the link ends is rolled back on SQLite. This happens after
        // the socket is closed, and the shared counters then show one fewer open transaction and
        // one more link rollback.
        const bool rolledBack = m_tranCount > 0;
        if (rolledBack) {
            sqliteExec("ROLLBACK");
            m_tranCount = 0;
            --m_controls.openTransactions;
            ++m_controls.linkRollbacks;
        }
        m_db.release();
        peerLog(QStringLiteral("closed conn=%1 by=%2 rolled-back=%3")
                    .arg(m_id)
                    .arg(dropped ? QStringLiteral("peer") : QStringLiteral("client"))
                    .arg(rolledBack ? QStringLiteral("yes") : QStringLiteral("no")));
    }

    // Reads and ignores whatever arrives (attention included) until the client gives up.
    void stallUntilClosed()
    {
        // Never answers. It polls every 100 ms and throws away whatever arrives, returning only
        // when recv reports the close. A client that neither times out nor closes keeps this
        // thread here.
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) {
                char buf[512];
                if (::recv(m_fd, buf, sizeof buf, 0) <= 0)
                    return;
            }
        }
    }

    // ---- requests ------------------------------------------------------------------------

    bool serveOne()
    {
        // The message is read in full before any control is looked at. A stall or drop therefore
        // always swallows a complete request.
        uint8_t type = 0;
        QByteArray payload;
        if (!readMessage(&type, &payload))
            return false;
        // Counts every message, pre-login and login included. It is the n= in the log lines, not
        // the requests counter.
        ++m_roundTrips;
        // Checked per message, so a connection already open stalls on its next request once "stall
        // on" is set.
        if (m_controls.stall.load()) {
            logRequest(QStringLiteral("stalled"), 0);
            stallUntilClosed();
            return false;
        }
        // Pre-login, login and attention are answered without a login. Any other unknown type gets
        // error 50000 but keeps the connection. Only batches and transaction requests fall through
        // to the code below.
        switch (type) {
        case PreLogin:
            logRequest(QStringLiteral("prelogin"), 0);
            respond(preLoginAnswer());
            return true;
        case Login7:
            return login(payload);
        case Attention: {
            logRequest(QStringLiteral("attention"), 0);
            Writer w;
            w.done(DoneAttention, 0, 0);
            respond(w.data());
            return true;
        }
        case SqlBatch:
        case TransactionManager:
            break;
        default: {
            logRequest(QStringLiteral("unsupported-%1").arg(type, 2, 16, QLatin1Char('0')), 0);
            // The first 200 payload bytes, as hex, go to the log so that an unsupported request
            // can be identified.
            peerLog(QStringLiteral("payload conn=%1 %2").arg(m_id).arg(QString::fromLatin1(payload.left(200).toHex())));
            Writer w;
            w.message(Error, 50000, 1, 16, QStringLiteral("The peer does not support this request."), serverName(), 1);
            w.done(DoneError, 0, 0);
            respond(w.data());
            return true;
        }
        }
        // A batch or transaction request before a successful login ends the link without an
        // answer.
        if (!m_loggedIn)
            return false;

        // Counts only logged-in batch and transaction requests, the ones the drop counters count
        // down.
        ++m_controls.requests;
        // With "drop-before 3", the third such request across all connections is dropped
        // unanswered and unrun. Later requests are untouched, because the counter rests at 0.
        if (countDown(m_controls.dropBefore)) {
            logRequest(QStringLiteral("dropped-before"), 0);
            closeLink(true);
            return false;
        }
        // Taken before the statements run, so with a drop-after the statements execute and are
        // answered, and only then does the link close. An open transaction is rolled back by
        // closeLink.
        const bool dropAfter = countDown(m_controls.dropAfter);
        // false here means batch() already closed the link (malformed, drop-inside or truncated
        // fault).
        const bool keep = type == SqlBatch ? batch(payload) : transactionRequest(payload);
        if (!keep)
            return false;
        if (dropAfter) {
            peerLog(QStringLiteral("dropped-after conn=%1 n=%2").arg(m_id).arg(m_roundTrips));
            closeLink(true);
            return false;
        }
        return true;
    }

    // True when the counter reaches its trigger with this request.
    static bool countDown(std::atomic<int>& counter)
    {
        // The compare-and-swap loop lets several connections count down at once. Exactly one
        // caller sees the step from 1 to 0. On failure, compare_exchange_weak reloads v, and a
        // counter at 0 or below is off.
        int v = counter.load();
        while (v > 0) {
            if (counter.compare_exchange_weak(v, v - 1))
                return v == 1;
        }
        return false;
    }

    void logRequest(const QString& kind, int statements)
    {
        peerLog(QStringLiteral("request conn=%1 n=%2 kind=%3 statements=%4").arg(m_id).arg(m_roundTrips).arg(kind).arg(statements));
    }

    QString serverName() const { return QStringLiteral("TDSPEER"); }

    // Five 5-byte option entries plus the 0xFF terminator put the data at offset 26. VERSION takes
    // 6 bytes, ENCRYPTION 1, INSTOPT 1, THREADID none (sharing MARS's offset) and MARS 1, for 9
    // data bytes in all.
    QByteArray preLoginAnswer()
    {
        // VERSION, ENCRYPTION (not supported), INSTOPT, THREADID, MARS; offsets big-endian.
        QByteArray data;
        const auto option = [&](uint8_t token, int offset, int length) {
            data.append(char(token));
            data.append(char(offset >> 8));
            data.append(char(offset & 0xFF));
            data.append(char(length >> 8));
            data.append(char(length & 0xFF));
        };
        const int base = 5 * 5 + 1;
        option(0x00, base, 6);
        option(0x01, base + 6, 1);
        option(0x02, base + 7, 1);
        option(0x03, base + 8, 0);
        option(0x04, base + 8, 1);
        data.append(char(0xFF));
        data.append(QByteArray::fromHex("100003e80000"));
        data.append(char(0x02));  // ENCRYPT_NOT_SUP
        data.append(char(0x00));
        data.append(char(0x00));
        return data;
    }

    // The Login7 fixed part must hold 94 bytes. Each field is an offset and length pair at a fixed
    // position, with the length counted in UTF-16 units. Everything else in the login is ignored.
    bool login(const QByteArray& payload)
    {
        ++m_controls.logins;
        Reader r(payload);
        if (!r.has(94)) {
            logRequest(QStringLiteral("login-malformed"), 0);
            return false;
        }
        const auto field = [&](int at) {
            Reader f(payload, at);
            const int offset = f.u16();
            const int length = f.u16();
            return r.ucs2(offset, length);
        };
        r.seek(8);
        const int packetSize = int(r.u32());
        const QString user = field(40);
        // The password travels with every byte's nibbles swapped and XOR 0xA5.
        QString password;
        {
            Reader f(payload, 44);
            const int offset = f.u16();
            const int length = f.u16();
            // XOR first, then the nibble swap, undoing the client's swap-then-XOR. Byte 0xB3 gives
            // 0x16 and then 0x61, the low byte of 'a'.
            QByteArray raw = payload.mid(offset, length * 2);
            for (char& c : raw) {
                const uint8_t b = uint8_t(c) ^ 0xA5;
                c = char(((b & 0x0F) << 4) | (b >> 4));
            }
            password = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
        }
        const QString database = field(68);
        logRequest(QStringLiteral("login"), 0);

        // Credentials are only checked when the peer was given a user. An empty database name is
        // accepted; a given one must match, ignoring case.
        const bool wrongCredentials =
            !m_options.user.isEmpty() && (user != m_options.user || password != m_options.password);
        const bool wrongDatabase = !database.isEmpty() && database.compare(m_options.databaseName, Qt::CaseInsensitive) != 0;
        if (m_controls.refuseLogins.load() || wrongCredentials || wrongDatabase) {
            peerLog(QStringLiteral("login conn=%1 user=%2 database=%3 refused").arg(m_id).arg(user, database));
            Writer w;
            // The 4060 "cannot open database" message is added only when the database name alone
            // is wrong. The 18456 login failure always follows, and the link closes, logged as
            // by=peer.
            if (wrongDatabase && !wrongCredentials && !m_controls.refuseLogins.load())
                w.message(Error, 4060, 1, 11,
                          QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.").arg(database),
                          serverName(), 1);
            w.message(Error, 18456, 1, 14, QStringLiteral("Login failed for user '%1'.").arg(user), serverName(), 1);
            w.done(DoneError, 0, 0);
            respond(w.data());
            closeLink(true);
            return false;
        }

        DbError error;
        ConnectionSettings settings;
        settings.engine = ConnectionSettings::Engine::Embedded;
        settings.embeddedFile = m_options.databaseFile;
        // Each connection opens its own connection to the same database file, so SQLite's locking
        // is what separates concurrent clients.
        if (!m_db.open(settings, &error)) {
            Writer w;
            w.message(Error, 4060, 1, 11, QStringLiteral("Cannot open database: ") + error.description, serverName(), 1);
            w.message(Error, 18456, 1, 14, QStringLiteral("Login failed for user '%1'.").arg(user), serverName(), 1);
            w.done(DoneError, 0, 0);
            respond(w.data());
            closeLink(true);
            return false;
        }
        // Stays null if the driver's handle is not an sqlite3*. Statements then fail with "No
        // database." and transactions cannot begin.
        m_sqlite = sqliteHandle();
        // 512..32767 is honoured and anything else becomes 4096: a request of 8000 keeps 8000, and
        // 100 gets 4096. The packet-size change below reports the value used.
        m_packetSize = packetSize >= 512 && packetSize <= 32767 ? packetSize : 4096;
        m_database = m_options.databaseName;

        Writer w;
        // The login answer, in order: database change from "master", info 5701, collation,
        // language, info 5703, LOGINACK, packet size and the final DONE.
        w.envChange(1, m_database, QStringLiteral("master"));
        w.message(Info, 5701, 2, 0, QStringLiteral("Changed database context to '%1'.").arg(m_database), serverName(), 1);
        w.envChangeBytes(7, koreanCollation(), QByteArray());
        w.envChange(2, QStringLiteral("us_english"), QString());
        w.message(Info, 5703, 1, 0, QStringLiteral("Changed language setting to us_english."), serverName(), 1);
        w.loginAck(QStringLiteral("Microsoft SQL Server"));
        w.envChange(4, QString::number(m_packetSize), QString::number(m_packetSize));
        w.done(DoneFinal, 0, 0);
        respond(w.data());
        m_loggedIn = true;
        peerLog(QStringLiteral("login conn=%1 user=%2 database=%3 ok").arg(m_id).arg(user, database));
        return true;
    }

    sqlite3* sqliteHandle() const
    {
        // The false argument looks the Qt connection up without opening it. The type-name check
        // guards the cast from the driver's QVariant.
        const QVariant v = QSqlDatabase::database(m_db.qtConnectionName(), false).driver()->handle();
        if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
            return *static_cast<sqlite3* const*>(v.constData());
        return nullptr;
    }

    bool sqliteExec(const char* sql)
    {
        // Only beginTransaction acts on the result; closeLink and endTransaction ignore a failed
        // COMMIT or ROLLBACK.
        return m_sqlite && sqlite3_exec(m_sqlite, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // ---- transactions --------------------------------------------------------------------

    QByteArray descriptor() const
    {
        // The transaction number as 8 little-endian bytes: 1 becomes 01 00 00 00 00 00 00 00.
        QByteArray d;
        for (int i = 0; i < 8; ++i)
            d.append(char((m_transaction >> (8 * i)) & 0xFF));
        return d;
    }

    // Nesting is counted the way @@TRANCOUNT counts it: only the outermost begin starts a SQLite
    // transaction and sends the begin change (type 8) with a new descriptor. BEGIN IMMEDIATE takes
    // the write lock at once, so a competing writer fails here as error 1222, state 56.
    bool beginTransaction(Writer& w, Outcome* failed)
    {
        if (m_tranCount == 0) {
            if (!sqliteExec("BEGIN IMMEDIATE")) {
                *failed = failure(1222, 16, QStringLiteral("Lock request time out period exceeded."), false, 56);
                return false;
            }
            m_transaction = ++g_transactionIds;
            ++m_controls.openTransactions;
            w.envChangeBytes(8, descriptor(), QByteArray());
        }
        ++m_tranCount;
        return true;
    }

    // COMMIT at depth above 1 only lowers the count. A ROLLBACK at any depth, or the last COMMIT,
    // ends the whole SQLite transaction.
    bool endTransaction(Writer& w, bool commit, Outcome* failed)
    {
        if (m_tranCount == 0) {
            *failed = commit ? failure(3902, 16, QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."), false)
                             : failure(3903, 16, QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."), false);
            return false;
        }
        if (commit && m_tranCount > 1) {
            --m_tranCount;
            return true;
        }
        sqliteExec(commit ? "COMMIT" : "ROLLBACK");
        m_tranCount = 0;
        --m_controls.openTransactions;
        // Sent before m_transaction is cleared, so the end change (9 commit, 10 rollback) carries
        // the descriptor of the transaction that ended.
        w.envChangeBytes(commit ? 9 : 10, QByteArray(), descriptor());
        m_transaction = 0;
        return true;
    }

    bool transactionRequest(const QByteArray& payload)
    {
        // The payload starts with the total length of its headers, which is skipped to reach the
        // request type. Always returns true: errors are answered in-band, and the link stays.
        Reader r(payload);
        const uint32_t headers = r.u32();
        r.seek(int(headers));
        const uint16_t request = r.u16();
        Writer w;
        Outcome failed;
        bool ok = true;
        QString kind;
        switch (request) {
        case 5:
            kind = QStringLiteral("tm-begin");
            ok = beginTransaction(w, &failed);
            break;
        case 7:
        case 8: {
            const bool commit = request == 7;
            kind = commit ? QStringLiteral("tm-commit") : QStringLiteral("tm-rollback");
            // The transaction name's length is in UTF-16 units, hence the doubling. The flags byte
            // that follows is optional.
            const int nameLength = r.u8();
            r.seek(r.pos() + nameLength * 2);
            // Flag bit 0x01 asks for a new transaction right after the commit or rollback, in the
            // same answer.
            const bool beginNext = r.has(1) && (r.u8() & 0x01);
            ok = endTransaction(w, commit, &failed);
            if (ok && beginNext)
                ok = beginTransaction(w, &failed);
            break;
        }
        default:
            kind = QStringLiteral("tm-other");
            ok = false;
            failed = failure(50000, 16, QStringLiteral("The peer does not support this transaction request."), false);
        }
        logRequest(kind, 0);
        if (!ok) {
            w.message(Error, failed.number, failed.state, failed.severity, failed.message, serverName(), 1);
            w.done(DoneError, 0, 0);
        } else {
            w.done(DoneFinal, 0, 0);
        }
        respond(w.data());
        return true;
    }

    // ---- batches -------------------------------------------------------------------------

    bool batch(const QByteArray& payload)
    {
        Reader r(payload);
        const uint32_t headers = r.u32();
        // Headers must be at least their own 4-byte length, fit in the payload, and leave an even
        // number of bytes for UTF-16. A 30-byte payload with 22 header bytes carries 4 characters.
        if (headers < 4 || headers > uint32_t(payload.size()) || (payload.size() - int(headers)) % 2 != 0) {
            logRequest(QStringLiteral("batch-malformed"), 0);
            closeLink(true);
            return false;
        }
        const QString text = r.ucs2(int(headers), (payload.size() - int(headers)) / 2);
        const QStringList statements = TsqlBridge::splitStatements(text);
        // Counted when split, before any statement runs, so a batch aborted or dropped part-way is
        // still counted in full.
        m_controls.statements += statements.size();
        logRequest(QStringLiteral("batch"), int(statements.size()));
        peerLog(QStringLiteral("sql conn=%1 %2").arg(m_id).arg(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified()));

        // Exchanged back to -1 (off), so it fires once, on whichever connection's batch comes
        // first. With value i, statements 0..i-1 have run (and may stay in an open transaction)
        // but nothing is answered.
        const int dropInside = m_controls.dropInside.exchange(-1);
        Writer w;
        for (qsizetype i = 0; i < statements.size(); ++i) {
            if (dropInside >= 0 && i == dropInside) {
                peerLog(QStringLiteral("dropped-inside conn=%1 after=%2").arg(m_id).arg(i));
                closeLink(true);
                return false;
            }
            const Outcome o = statement(statements.at(i), w);
            // Every statement but the last sets DoneMore. An aborting failure drops it and breaks
            // off, so later statements are neither run nor answered, as with a SQL Server compile
            // error.
            const uint16_t more = i + 1 < statements.size() ? DoneMore : 0;
            if (o.kind == Outcome::Failed) {
                w.message(Error, o.number, o.state, o.severity, o.message, serverName(), 1);
                w.done(uint16_t(DoneError | (o.abortsBatch ? 0 : more)), o.command, 0);
                if (o.abortsBatch)
                    break;
                continue;
            }
            if (o.kind == Outcome::Rows) {
                w.colMetadata(o.columns);
                for (const QVariantList& row : o.rows) {
                    // Each row is a ROW token followed by its values in column order, typed by the
                    // column description sent before.
                    w.u8(TdsWire::Row);
                    for (int c = 0; c < o.columns.size(); ++c)
                        w.value(o.columns.at(c), row.at(c));
                }
                w.done(uint16_t(DoneCount | more), o.command, uint64_t(o.rows.size()));
            } else if (o.kind == Outcome::Count) {
                w.done(uint16_t(DoneCount | more), o.command, uint64_t(o.count));
            } else {
                // USE, SET, BEGIN and COMMIT outcomes: a DONE without a count.
                w.done(more, o.command, 0);
            }
        }
        // A batch with no statements (only comments or blanks) still gets one final DONE.
        if (statements.isEmpty())
            w.done(DoneFinal, 0, 0);
        // A drop-inside at or past the number of statements lets the whole batch run and then
        // drops the link before the answer.
        if (dropInside >= 0 && dropInside >= statements.size()) {
            peerLog(QStringLiteral("dropped-inside conn=%1 after=%2").arg(m_id).arg(statements.size()));
            closeLink(true);
            return false;
        }
        return sendSpoilable(w.data());
    }

    bool sendSpoilable(const QByteArray& answer)
    {
        // Exchanged back to NoFault, so one answer is spoiled, on whichever connection answers
        // next. The statements have already run in every case.
        switch (m_controls.fault.exchange(NoFault)) {
        case FaultMalformed: {
            // A row before any column description, then bytes that belong to nothing.
            Writer w;
            w.u8(TdsWire::Row);
            // Value bytes that follow no column description, so they cannot be parsed as a row.
            w.bytes(QByteArray::fromHex("0400000000ffffffff"));
            w.done(DoneFinal, 0xC1, 0);
            respond(w.data());
            peerLog(QStringLiteral("fault conn=%1 malformed").arg(m_id));
            return true;
        }
        case FaultUnknownToken: {
            QByteArray spoiled = answer;
            // A single byte that is no known token, placed before an otherwise correct answer.
            spoiled.prepend(char(0x5A));
            respond(spoiled);
            peerLog(QStringLiteral("fault conn=%1 unknown-token").arg(m_id));
            return true;
        }
        case FaultTruncated: {
            // The header announces the whole answer, half of it arrives, the link ends.
            const QByteArray half = answer.left(answer.size() / 2);
            QByteArray packet;
            // The header announces the whole answer and marks it as the last packet. It is written
            // directly, so the configured delay does not apply.
            const int length = int(answer.size()) + 8;
            packet.append(char(TabularResult));
            packet.append(char(0x01));
            packet.append(char((length >> 8) & 0xFF));
            packet.append(char(length & 0xFF));
            packet.append(QByteArray(4, '\0'));
            packet.append(half);
            sendAll(packet.constData(), int(packet.size()));
            peerLog(QStringLiteral("fault conn=%1 truncated").arg(m_id));
            closeLink(true);
            return false;
        }
        default:
            respond(answer);
            return true;
        }
    }

    Outcome statement(const QString& text, Writer& w)
    {
        // Only two words are needed: the command and its object. USE, BEGIN TRAN...,
        // COMMIT/ROLLBACK, SET and "IF @@TRANCOUNT > 0 COMMIT|ROLLBACK" are answered here.
        // Everything else goes to SQLite.
        const QStringList words = leadingWords(text, 2);
        const QString first = words.value(0);
        Outcome o;
        if (first == QLatin1String("USE")) {
            const QString name = words.value(1);
            // Case-insensitive, and the only database known is the configured one. Another name
            // fails with 911 and aborts the batch.
            if (name.compare(m_options.databaseName, Qt::CaseInsensitive) != 0)
                return failure(911, 16, QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.").arg(name), true);
            // The old value is the current name, which after login is the configured one as well.
            w.envChange(1, m_options.databaseName, m_database);
            m_database = m_options.databaseName;
            w.message(Info, 5701, 1, 0, QStringLiteral("Changed database context to '%1'.").arg(m_database), serverName(), 1);
            o.command = 0xE2;
            return o;
        }
        // Matches BEGIN TRAN and BEGIN TRANSACTION. "BEGIN TRY" and other BEGINs go on to SQLite.
        if (first == QLatin1String("BEGIN") && words.value(1).startsWith(QLatin1String("TRAN"))) {
            Outcome failed;
            o.command = 0xD4;
            return beginTransaction(w, &failed) ? o : failed;
        }
        // Any COMMIT or ROLLBACK, named or not. A ROLLBACK ends every nesting level.
        if (first == QLatin1String("COMMIT") || first == QLatin1String("ROLLBACK")) {
            Outcome failed;
            o.command = 0xD5;
            return endTransaction(w, first == QLatin1String("COMMIT"), &failed) ? o : failed;
        }
        // Every SET option is accepted and ignored, answered with a DONE of its own.
        if (first == QLatin1String("SET"))
            return o;
        static const QRegularExpression ifOpen(QStringLiteral("^\\s*IF\\s+@@TRANCOUNT\\s*>\\s*0\\s+(COMMIT|ROLLBACK)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        // With no transaction open, this is a silent no-op, like the guarded statement on SQL
        // Server.
        if (const auto m = ifOpen.match(text); m.hasMatch()) {
            Outcome failed;
            if (m_tranCount > 0 && !endTransaction(w, m.captured(1).toUpper() == QLatin1String("COMMIT"), &failed))
                return failed;
            return o;
        }
        return runOnEmbedded(text, first);
    }

    Outcome runOnEmbedded(const QString& written, const QString& first)
    {
        // Table hints are SQL Server's locking, which the embedded engine's one writer
        // already gives: the statement runs without them.
        static const QRegularExpression hints(
            QStringLiteral("\\s+WITH\\s*\\(\\s*(?:UPDLOCK|HOLDLOCK|ROWLOCK|NOLOCK|READPAST|XLOCK|TABLOCKX?|PAGLOCK)"
                           "(?:\\s*,\\s*(?:UPDLOCK|HOLDLOCK|ROWLOCK|NOLOCK|READPAST|XLOCK|TABLOCKX?|PAGLOCK))*\\s*\\)"),
            QRegularExpression::CaseInsensitiveOption);
        // For example, "FROM t WITH (UPDLOCK, ROWLOCK) WHERE" becomes "FROM t WHERE". The pattern
        // removes every match found anywhere in the text.
        const QString text = QString(written).remove(hints);
        const TsqlBridge::Translation t = TsqlBridge::translate(text);
        // A statement the bridge cannot translate is a compile error, 102 severity 15, which
        // aborts the batch.
        if (!t.ok)
            return failure(102, 15, QStringLiteral("Incorrect syntax: ") + t.error, true);
        if (!m_sqlite)
            return failure(50000, 16, QStringLiteral("No database."), true);
        const QByteArray sql = t.sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        // SQLite's prepare messages are mapped to SQL Server's numbers: a missing table is 208 and
        // a missing column 207, with the name taken from the message. Anything else is 102. All
        // abort the batch.
        if (sqlite3_prepare_v2(m_sqlite, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(m_sqlite));
            static const QRegularExpression noTable(QStringLiteral("no such table: (\\S+)"));
            static const QRegularExpression noColumn(QStringLiteral("no such column: (\\S+)"));
            if (const auto m = noTable.match(why); m.hasMatch())
                return failure(208, 16, QStringLiteral("Invalid object name '%1'.").arg(m.captured(1)), true);
            if (const auto m = noColumn.match(why); m.hasMatch())
                return failure(207, 16, QStringLiteral("Invalid column name '%1'.").arg(m.captured(1)), true);
            return failure(102, 15, QStringLiteral("Incorrect syntax: ") + why, true);
        }
        Outcome o;
        // INSERT, DELETE and UPDATE get their own DONE command; every other statement keeps the
        // default.
        o.command = first == QLatin1String("INSERT") ? 0xC3
                  : first == QLatin1String("DELETE") ? 0xC4
                  : first == QLatin1String("UPDATE") ? 0xC5
                                                     : 0xC1;
        const int n = sqlite3_column_count(st);
        int rc;
        // Each cell is converted by its own SQLite storage class, so one column can mix integers,
        // reals and text across rows. Text and blobs both become UTF-8 text.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    row << QVariant(qlonglong(sqlite3_column_int64(st, i)));
                    break;
                case SQLITE_FLOAT:
                    row << QVariant(sqlite3_column_double(st, i));
                    break;
                case SQLITE_NULL:
                    row << QVariant();
                    break;
                default:
                    row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                      sqlite3_column_bytes(st, i)));
                }
            }
            o.rows << std::move(row);
        }
        // Rows already stepped are dropped. PRIMARY KEY and UNIQUE become 2627, NOT NULL becomes
        // 515 state 2, and BUSY becomes 1222 state 56. None of these abort the batch, because they
        // are run-time errors.
        if (rc != SQLITE_DONE) {
            const int code = sqlite3_extended_errcode(m_sqlite);
            const QString why = QString::fromUtf8(sqlite3_errmsg(m_sqlite));
            sqlite3_finalize(st);
            if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE)
                return failure(2627, 14,
                               QStringLiteral("Violation of %1 constraint. Cannot insert duplicate key (%2). The statement has been terminated.")
                                   .arg(code == SQLITE_CONSTRAINT_PRIMARYKEY ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE KEY"), why),
                               false);
            if (code == SQLITE_CONSTRAINT_NOTNULL)
                return failure(515, 16, QStringLiteral("Cannot insert the value NULL (%1). The statement has been terminated.").arg(why), false, 2);
            if (code == SQLITE_BUSY)
                return failure(1222, 16, QStringLiteral("Lock request time out period exceeded."), false, 56);
            return failure(50000, 16, why, false);
        }
        // No result columns means an INSERT, UPDATE, DELETE or DDL statement. Its count comes from
        // sqlite3_changes. A SELECT with no rows still has columns and is sent as Rows with none.
        if (n == 0) {
            sqlite3_finalize(st);
            o.kind = Outcome::Count;
            o.count = sqlite3_changes(m_sqlite);
            return o;
        }
        o.kind = Outcome::Rows;
        // A computed column without an alias has no name on SQL Server; the embedded engine
        // names it after its (translated) expression.
        static const QRegularExpression unnamed(QStringLiteral("^\\w+\\s*\\(.*\\)$"), QRegularExpression::DotMatchesEverythingOption);
        for (int i = 0; i < n; ++i) {
            QString name = QString::fromUtf8(sqlite3_column_name(st, i));
            if (!sqlite3_column_origin_name(st, i) && unnamed.match(name).hasMatch())
                name.clear();
            const char* table = sqlite3_column_table_name(st, i);
            const char* origin = sqlite3_column_origin_name(st, i);
            Column c = columnFromValues(name, o.rows, i);
            // A column read straight from a table takes its declared SQL Server type. A column
            // that is unknown to the schema, or whose type is not understood, keeps the type
            // derived from its values.
            if (table && origin) {
                const QString declared = schemaTypes().value(QString::fromUtf8(table).toLower()).value(QString::fromUtf8(origin).toLower());
                Column typed;
                typed.name = name;
                if (columnFromDeclared(declared, &typed))
                    c = typed;
            }
            o.columns << c;
        }
        sqlite3_finalize(st);
        return o;
    }

    // -1 once closeLink has run, which keeps closeLink from running twice.
    int m_fd;
    int m_id;
    const PeerOptions& m_options;
    PeerControls& m_controls;
    Connection m_db;
    // Taken from m_db's Qt driver at login, and null before that. It is never closed here;
    // closeLink only releases m_db.
    sqlite3* m_sqlite = nullptr;
    // Set only after the login answer is sent. Until then, batch and transaction requests end the
    // link.
    bool m_loggedIn = false;
    int m_packetSize = 4096;
    int m_roundTrips = 0;
    // The @@TRANCOUNT depth. Above 0, a SQLite transaction is open and counted in
    // openTransactions.
    int m_tranCount = 0;
    // The number of the open transaction, or 0 when none is open.
    uint64_t m_transaction = 0;
    // The current database name, set at login and by USE. It is the old value in USE's change.
    QString m_database;
};

} // namespace

// Flushed after each line, so a test reading the pipe sees every event the moment it happens.
void peerLog(const QString& line)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    const QByteArray b = line.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString applyControl(const QString& line, PeerControls& controls)
{
    // simplified() collapses runs of whitespace, so "  delay   50 " parses as "delay" "50". Only
    // the first two words count.
    const QStringList parts = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString command = parts.value(0);
    const QString arg = parts.value(1);
    const bool on = arg == QLatin1String("on");
    bool numberOk = false;
    const int number = arg.toInt(&numberOk);
    // A numeric command needs a valid number. "delay abc" matches no branch and gets "error
    // unknown command: delay abc".
    if (command == QLatin1String("delay") && numberOk)
        controls.delayMs = number;
    else if (command == QLatin1String("drop-before") && numberOk)
        controls.dropBefore = number;
    else if (command == QLatin1String("drop-inside") && numberOk)
        controls.dropInside = number;
    else if (command == QLatin1String("drop-after") && numberOk)
        controls.dropAfter = number;
    else if (command == QLatin1String("stall"))
        controls.stall = on;
    else if (command == QLatin1String("refuse-logins"))
        controls.refuseLogins = on;
    else if (command == QLatin1String("fault") && arg == QLatin1String("malformed"))
        controls.fault = FaultMalformed;
    else if (command == QLatin1String("fault") && arg == QLatin1String("unknown-token"))
        controls.fault = FaultUnknownToken;
    else if (command == QLatin1String("fault") && arg == QLatin1String("truncated"))
        controls.fault = FaultTruncated;
    else if (command == QLatin1String("stats"))
        return QStringLiteral("ok requests=%1 statements=%2 logins=%3 transactions=%4 rollbacks=%5")
            .arg(controls.requests.load())
            .arg(controls.statements.load())
            .arg(controls.logins.load())
            .arg(controls.openTransactions.load())
            .arg(controls.linkRollbacks.load());
    else if (command == QLatin1String("reset")) {
        controls.delayMs = 0;
        controls.dropBefore = 0;
        // -1 is off here. 0 would drop the link before a batch's first statement.
        controls.dropInside = -1;
        controls.dropAfter = 0;
        controls.stall = false;
        controls.refuseLogins = false;
        controls.fault = NoFault;
        controls.requests = 0;
        controls.statements = 0;
        controls.logins = 0;
        // openTransactions is left alone: it counts transactions open on live connections, and
        // stats reports it as "transactions".
        controls.linkRollbacks = 0;
    } else
        return QStringLiteral("error unknown command: ") + line;
    return QStringLiteral("ok ") + command;
}

// Never returns. It exits the process if it cannot listen or, when asked, once stdin ends, so the
// options and controls the connection threads refer to stay valid.
void runPeer(const PeerOptions& options, PeerControls& controls, bool exitOnControlEnd)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the kernel pick a free port. getsockname then reads it back for the "listening"
    // line a test waits for.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only: never a plant network
    address.sin_port = htons(options.port);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener, 16) != 0) {
        std::perror("tdspeer: listen");
        std::exit(2);
    }
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    peerLog(QStringLiteral("listening %1").arg(ntohs(address.sin_port)));

    // Each line of stdin is one control command, and its "ok"/"error" reply goes to the same log.
    // fgets splits lines longer than 511 bytes.
    std::thread([&controls, exitOnControlEnd] {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, stdin))
            peerLog(applyControl(QString::fromUtf8(buffer).trimmed(), controls));
        // _Exit ends the process at once, without destructors or atexit handlers. Connections
        // mid-request vanish with it.
        if (exitOnControlEnd)
            std::_Exit(0);
    }).detach();

    for (;;) {
        // A failed accept is simply retried; the listener is never closed.
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0)
            continue;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // The thread is detached and each connection owns its fd. Nothing keeps track of the
        // threads, so only the process's end stops them.
        std::thread([fd, &options, &controls] {
            PeerConnection connection(fd, options, controls);
            connection.run();
        }).detach();
    }
}

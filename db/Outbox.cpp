/*
 * Records production entries on the server through a terminal-side outbox file, using the table
 * P_TERMINAL_APPLIED so that each send can be repeated without writing twice. Outbox::record
 * appends the entry to the file first. It then either applies the entry at once through
 * OutboxSend::apply or leaves it for OutboxSender, which runs on its own thread with its own
 * connection and walks the pending rows in sequence order. Both paths commit an entry together
 * with its applied row, so a duplicate key on that row shows that an earlier attempt already
 * committed it. The shared m_senderBusy flag keeps record from writing directly while the sender
 * is mid-entry, and notify re-emits the pending count after each state change.
 */
#include "db/Outbox.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/PrivateFile.h"
#include "db/Db.h"
#include "db/NumberedBatch.h"
#include "db/SqlValue.h"
#include "db/Transaction.h"

#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

using SqlValue::quoted;

namespace {

// Holds the outbox returned by Outbox::current(); the destructor clears it only when it still
// points at the object being destroyed.
Outbox* g_current = nullptr;

// The first value of a result as text ("" for none or null).
QString firstValue(const QueryResult& r)
{
    // Covers an empty result, a first row with no columns and a null first value. Callers such as
    // the COUNT(*) lookup can then convert the text without checking, since "" converts to 0.
    if (r.rows.isEmpty() || r.rows.first().isEmpty() || r.rows.first().first().isNull())
        return QString();
    return r.rows.first().first().toString();
}

// A lost link written to the error log without a message box: the entry is kept and the
// worker is told so by the caller.
void logQuietly(const DbError& error, const QString& location)
{
    // Only the error log record is written, under the caller's location; no message box is shown.
    PrivateFile::append(AppPaths::errorLogFile(),
                        ErrorLogRecord(error, QStringLiteral("미전송 보관"), location, Clock::now()).toUtf8());
}

// The entry's other form: its `otherwise` statements, without check or numbering.
KeptEntry withoutCheck(const KeptEntry& entry)
{
    // Used when the check refused and otherwise is non-empty. Clearing otherwise means the rerun
    // in runDirect cannot recurse a second time, and dropping numbering runs the otherwise
    // statements without drawing a number.
    KeptEntry other = entry;
    other.statements = entry.otherwise;
    other.otherwise.clear();
    other.check.reset();
    other.numbering.reset();
    return other;
}

} // namespace

// ---------------------------------------------------------------------------------------

QString AppliedSql::insert(const QString& terminal, qint64 sequence)
{
    // The applied time comes from the server's getdate(). This statement is built at send time and
    // is not passed through withEntryTime, so it records when the server took the entry, not when
    // it was entered.
    return QStringLiteral("INSERT INTO P_TERMINAL_APPLIED (terminal_id, sequence_no, applied_at) VALUES (%1, %2, getdate())")
        .arg(quoted(terminal))
        .arg(sequence);
}

QString AppliedSql::lookup(const QString& terminal, qint64 sequence)
{
    return QStringLiteral("SELECT COUNT(*) FROM P_TERMINAL_APPLIED WHERE terminal_id = %1 AND sequence_no = %2")
        .arg(quoted(terminal))
        .arg(sequence);
}

QString AppliedSql::highestSequence(const QString& terminal)
{
    return QStringLiteral("SELECT MAX(sequence_no) FROM P_TERMINAL_APPLIED WHERE terminal_id = %1").arg(quoted(terminal));
}

// ---------------------------------------------------------------------------------------

bool OutboxSend::isLinkFailure(const DbError& error)
{
    if (error.isLostConnection() || error.number == 3704)  // 3704: the connection is not open
        return true;
    // Matches an SQLSTATE of class 08, or HYT00/HYT01, standing alone in the driver's text.
    // "[08S01]" matches because the brackets are neither digits nor capitals; "X08001" does not,
    // because the X before it is a capital.
    static const QRegularExpression state(QStringLiteral("(^|[^0-9A-Z])(08[0-9A-Z]{3}|HYT0[01])([^0-9A-Z]|$)"));
    return state.match(error.description).hasMatch();
}

int OutboxSend::backoffMs(int failures, int firstMs, int maxMs)
{
    // Zero or fewer failures means no wait. Otherwise the wait doubles from firstMs once per
    // earlier failure and stops early at maxMs. With the defaults, 3 failures give 1000→2000→4000
    // = 4000 ms, while 7 failures reach 64000 and are capped to 60000.
    if (failures <= 0)
        return 0;
    qint64 ms = firstMs;
    for (int i = 1; i < failures && ms < maxMs; ++i)
        ms *= 2;
    return int(qMin<qint64>(ms, maxMs));
}

OutboxSend::Result OutboxSend::apply(Connection& connection, const QString& terminal, qint64 sequence,
                                     const KeptEntry& entry)
{
    // Each database error becomes either a link failure or a refusal; only a link failure leaves
    // the entry to be tried again.
    const auto failed = [](const DbError& e) {
        return Result{isLinkFailure(e) ? Outcome::LinkLost : Outcome::Refused, e.description};
    };
    const auto refused = [](const QString& text) { return Result{Outcome::Refused, text}; };
    // Checked first so that a closed connection is reported as LinkLost without starting a
    // transaction.
    if (!connection.isOpen())
        return Result{Outcome::LinkLost, QStringLiteral("데이터베이스에 연결되어 있지 않습니다.")};
    Transaction transaction(connection);
    if (!transaction.begun())
        return failed(transaction.error());

    QStringList statements = entry.statements;
    // The number and the check look at the server inside the transaction, in one round trip.
    QStringList looks;
    if (entry.numbering)
        looks << entry.numbering->numberStatement;
    if (entry.check)
        looks << entry.check->statement;
    // The numbering statement goes first and the check last, so r.first() is the number and
    // r.constLast() is the check result. When only one of them is present, both name the same
    // result.
    if (!looks.isEmpty()) {
        const QList<QueryResult> r = connection.executeBatch(looks);
        // A short result list means the batch stopped at a failed statement; the error is taken
        // from the last result that came back.
        if (r.size() < looks.size() || !r.constLast().ok())
            return failed(r.constLast().error);
        if (entry.numbering) {
            const QString number = firstValue(r.first()).trimmed();
            // An empty or malformed number, or one whose counter is past 999, refuses the entry
            // with a text naming the day prefix. No entry statement has run yet at this point.
            if (!NumberedBatch::isDayNumber(number, entry.numbering->dayPrefix))
                return refused(QStringLiteral("%1일의 번호를 더 정할 수 없습니다 (999번까지).").arg(entry.numbering->dayPrefix));
            // Each occurrence of the placeholder in each statement gets the drawn number before
            // the batch below sends them.
            for (QString& s : statements)
                s.replace(entry.numbering->placeholder, number);
        }
        if (entry.check) {
            const QueryResult& c = r.constLast();
            if (!entry.check->accepts(c.rows)) {
                // Without an alternative, the entry is refused with checkRefused set and a message
                // giving the seen and expected values. With one, the otherwise statements replace
                // the entry's statements in this same transaction.
                if (entry.otherwise.isEmpty())
                    return Result{Outcome::Refused,
                                  QStringLiteral("입력한 뒤 서버의 자료가 바뀌어 저장할 수 없습니다 (확인 값 %1, 입력 때 %2).")
                                      .arg(entry.check->seen(c.rows), entry.check->expected()),
                                  true};
                statements = entry.otherwise;
            }
        }
    }

    // The applied row is statement 0. A failure with exactly one result is therefore a failure of
    // that insert, and the rows-affected check below starts at index 1.
    const QStringList batch = QStringList{AppliedSql::insert(terminal, sequence)} + statements;
    const QList<QueryResult> results = connection.executeBatch(batch);
    if (results.size() < batch.size() || !results.constLast().ok()) {
        const DbError e = results.constLast().error;
        if (isLinkFailure(e))
            return failed(e);
        // The transaction is rolled back before the lookup, so the question runs outside the
        // failed batch. A count of 0 means the duplicate came from something else, and the entry
        // is refused with the server's text.
        if (results.size() == 1 && e.number == kDuplicateKey) {
            // The applied row is there already: an earlier attempt committed this entry.
            transaction.rollback();
            const QueryResult seen = connection.execute(AppliedSql::lookup(terminal, sequence));
            if (!seen.ok())
                return failed(seen.error);
            if (firstValue(seen).toInt() > 0)
                return Result{Outcome::AlreadyApplied, QString()};
        }
        return refused(e.description);
    }
    // With expectedRows set, each entry statement must report exactly that count. For example, an
    // UPDATE expected to touch 1 row that touches 0 refuses the entry before commit.
    if (entry.expectedRows) {
        for (qsizetype i = 1; i < results.size(); ++i)
            if (results.at(i).rowsAffected != *entry.expectedRows)
                return refused(QStringLiteral("서버의 자료가 바뀌어 저장할 수 없습니다: %1행이어야 할 문장이 %2행을 바꿉니다.")
                                   .arg(*entry.expectedRows)
                                   .arg(results.at(i).rowsAffected));
    }
    // Each return above this point skips the commit, so this method commits nothing of a refused
    // or failed entry, including its applied row.
    if (!transaction.commit())
        return failed(transaction.error());
    return Result{Outcome::Applied, QString()};
}

// ---------------------------------------------------------------------------------------

Outbox::Outbox(Settings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
{
}

Outbox::~Outbox()
{
    // Stops and joins the sender thread before the outbox's file and settings go away.
    stopSending();
    if (g_current == this)
        g_current = nullptr;
}

QString Outbox::defaultFile()
{
    return AppPaths::inData(QStringLiteral("outbox.sqlite"));
}

QString Outbox::defaultArchive()
{
    return AppPaths::inData(QStringLiteral("outbox-archive.sqlite"));
}

Outbox* Outbox::current()
{
    return g_current;
}

void Outbox::setCurrent(Outbox* outbox)
{
    g_current = outbox;
}

bool Outbox::open(QString* error)
{
    return m_file.open(m_settings.file, error);
}

bool Outbox::probe(Connection& connection)
{
    // Returns true here because the embedded path is a definite answer, unlike a lost link.
    if (connection.isEmbedded()) {
        // The embedded database is on the terminal itself: nothing to keep.
        m_enabled = false;
        return true;
    }
    // The table answers for itself: its highest sequence of this terminal, or an error when
    // it is not installed. A lost link answers nothing.
    const QueryResult highest = connection.execute(AppliedSql::highestSequence(m_settings.terminal));
    // Only a link failure returns false and leaves m_enabled as it was; any other error means the
    // table is missing and turns the outbox off.
    if (!highest.ok() && OutboxSend::isLinkFailure(highest.error))
        return false;
    m_enabled = highest.ok();
    QString why;
    // A null highest sequence reads as "" and so as 0. Raising the floor keeps new sequences above
    // those the server already holds from this terminal. Otherwise apply would take a reused
    // sequence for AlreadyApplied and never write the entry.
    if (m_enabled && !m_file.raiseSequenceFloor(firstValue(highest).toLongLong(), &why))
        PrivateFile::logError(QStringLiteral("Outbox::probe"), why);
    return true;
}

Outbox::Recorded Outbox::runDirect(Connection& connection, const KeptEntry& entry, const QString& location)
{
    // As the screens have always written: the helpers report failures themselves.
    bool ok = false;
    bool checkRefused = false;
    // The numbered path goes through NumberedBatch::run, which draws the number and runs the built
    // statements in one transaction. The entry's check is wrapped so that a failed check query
    // also refuses.
    if (entry.numbering) {
        const QStringList statements = entry.statements;
        const QString placeholder = entry.numbering->placeholder;
        NumberedBatch::Check check;
        if (entry.check) {
            const KeptEntry::Check c = *entry.check;
            check = {c.statement, [c](const QueryResult& r) { return r.ok() && c.accepts(r.rows); }};
        }
        // This build never returns nullopt. A DayFull outcome from run therefore leaves ok and
        // checkRefused false, and the entry ends as Failed.
        const auto build = [&](const QString& number) -> std::optional<QStringList> {
            QStringList out = statements;
            for (QString& s : out)
                s.replace(placeholder, number);
            return out;
        };
        const NumberedBatch::Result r = NumberedBatch::run(connection, entry.numbering->numberStatement,
                                                           entry.numbering->dayPrefix, build, location, entry.expectedRows, check);
        ok = r.outcome == NumberedBatch::Outcome::Done;
        checkRefused = r.outcome == NumberedBatch::Outcome::Refused;
        // A refused check with an alternative reruns the entry in its otherwise form. Because
        // withoutCheck empties otherwise, this recursion goes one level at most.
        if (checkRefused && !entry.otherwise.isEmpty())
            return runDirect(connection, withoutCheck(entry), location);
    } else if (entry.check) {
        const KeptEntry::Check c = *entry.check;
        const auto look = [c](Connection& conn) {
            const QueryResult r = conn.execute(c.statement);
            return r.ok() && c.accepts(r.rows);
        };
        const CheckedBatch done = DbExecuteBatchChecked(entry.statements, look, connection, location);
        ok = done == CheckedBatch::Done;
        checkRefused = done == CheckedBatch::Refused;
        if (checkRefused && !entry.otherwise.isEmpty())
            return runDirect(connection, withoutCheck(entry), location);
    } else if (entry.expectedRows) {
        ok = DbExecuteBatchCount(entry.statements, connection, location, *entry.expectedRows);
    } else {
        ok = DbExecuteBatch(entry.statements, connection, location);
    }
    // CheckRefused is tested before ok because the helpers report nothing for it. The sequence is
    // 0 since nothing went through the outbox file.
    if (checkRefused)
        return Recorded{Outcome::CheckRefused, QString(), 0};
    return Recorded{ok ? Outcome::Stored : Outcome::Failed, QString(), 0};
}

Outbox::Recorded Outbox::record(Connection& connection, const KeptEntry& entry, const QString& location)
{
    if (!m_enabled || connection.isEmbedded())
        return runDirect(connection, entry, location);
    QString why;
    if (!m_file.isOpen() && !m_file.open(m_settings.file, &why)) {
        // The outbox cannot be used: written as before, and when that fails the worker is
        // told plainly that the entry was not saved anywhere.
        PrivateFile::logError(location, QStringLiteral("미전송 보관 실패: ") + why);
        Recorded direct = runDirect(connection, entry, location);
        // Only a Failed direct write becomes NotKept; Stored and CheckRefused pass through
        // unchanged.
        if (direct.outcome == Outcome::Failed)
            direct = Recorded{Outcome::NotKept, NotKeptText + QStringLiteral("\n(") + why + QLatin1Char(')'), 0};
        return direct;
    }

    // Write-ahead: the entry and its sequence are on disk before the sequence reaches the
    // server, so a crash can never hand the same sequence to another entry.
    KeptEntry kept = entry;
    // A caller-supplied entry time is kept, otherwise the time of recording is used. Its getdate()
    // calls are frozen to that time, so a later send writes the time entered rather than the time
    // sent.
    if (!kept.enteredAt.isValid())
        kept.enteredAt = Clock::now();
    kept.statements = withEntryTime(entry.statements, kept.enteredAt);
    const std::optional<qint64> sequence = m_file.append(kept, &why);
    if (!sequence) {
        PrivateFile::logError(location, QStringLiteral("미전송 보관 실패: ") + why);
        return Recorded{Outcome::NotKept, NotKeptText + QStringLiteral("\n(") + why + QLatin1Char(')'), 0};
    }
    const std::optional<OutboxFile::Row> first = m_file.firstPending();
    // The entry is written now only when it is the first pending row, the sender is not in the
    // middle of an entry and the connection is open. In any other case a direct write could
    // overtake an earlier entry.
    const bool alone = first && first->sequence == *sequence;
    if (!alone || m_senderBusy->load() || !connection.isOpen()) {
        notify();
        wake();
        // KeptBehindText is used when earlier entries wait; KeptText when this entry is first but
        // the link or the busy sender is in the way.
        return Recorded{Outcome::Kept, alone ? KeptText : KeptBehindText, *sequence};
    }

    const OutboxSend::Result r = OutboxSend::apply(connection, m_settings.terminal, *sequence, kept);
    switch (r.outcome) {
    case OutboxSend::Outcome::Applied:
    case OutboxSend::Outcome::AlreadyApplied:
        // Should marking fail, the entry stays waiting and the sender finds its applied row.
        m_file.setState(*sequence, OutboxFile::State::Sent, QString(), nullptr);
        notify();
        return Recorded{Outcome::Stored, QString(), *sequence};
    case OutboxSend::Outcome::LinkLost:
        // The lost link is only logged; the entry waits in the file, and the woken sender takes it
        // up on its next pass.
        logQuietly(DbError{DbError::LostConnection, r.serverText}, location);
        notify();
        wake();
        return Recorded{Outcome::Kept, KeptText, *sequence};
    case OutboxSend::Outcome::Refused:
        break;
    }
    // Refused while the worker watches: told at once as before; nothing is sent later.
    m_file.setState(*sequence, OutboxFile::State::NotApplied, r.serverText, nullptr);
    notify();
    // A check refusal is not written to the error log; any other refusal is, with the server's
    // text.
    if (r.checkRefused)
        return Recorded{Outcome::CheckRefused, QString(), *sequence};
    WriteErrorLog(DbError{-2147217900, r.serverText}, r.serverText, location);
    return Recorded{Outcome::Failed, r.serverText, *sequence};
}

int Outbox::waitingCount(bool* anyRefused) const
{
    return m_file.pendingCount(anyRefused);
}

QList<OutboxFile::Row> Outbox::pending() const
{
    return m_file.pending();
}

bool Outbox::retry(qint64 sequence, QString* error)
{
    // The row goes back to Waiting, and the sender is woken to take it up again; on failure
    // nothing is signalled.
    if (!m_file.setState(sequence, OutboxFile::State::Waiting, QString(), error))
        return false;
    notify();
    wake();
    return true;
}

bool Outbox::setAside(qint64 sequence, QString* error)
{
    // Moves the row into the archive file named in the settings; notify and wake follow only on
    // success.
    if (!m_file.setAside(sequence, m_settings.archive, error))
        return false;
    notify();
    wake();
    return true;
}

void Outbox::notify()
{
    bool anyRefused = false;
    // Carries the count and refused flag as the file has them now; this also runs as the slot for
    // the sender's changed signal.
    const int count = m_file.pendingCount(&anyRefused);
    emit waitingChanged(count, anyRefused);
}

void Outbox::wake()
{
    // Queued so that OutboxSender::wake runs on the sender thread, where its timer lives. Before
    // startSending there is no sender and the call does nothing.
    if (m_sender)
        QMetaObject::invokeMethod(m_sender, &OutboxSender::wake, Qt::QueuedConnection);
}

void Outbox::startSending()
{
    if (m_thread)
        return;
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("outbox sender"));
    // The sender is created without a parent so it can move to the thread. It shares the busy flag
    // with record and is deleted through the thread's finished signal.
    m_sender = new OutboxSender(m_settings, m_senderBusy);
    m_sender->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_sender, &QObject::deleteLater);
    connect(m_sender, &OutboxSender::changed, this, &Outbox::notify);
    connect(m_sender, &OutboxSender::refused, this, &Outbox::refused);
    m_thread->start();
    // Wakes the new sender so that entries kept before start-up are sent.
    wake();
}

void Outbox::stopSending()
{
    if (!m_thread)
        return;
    // The flag lets a running send loop end after its current entry. The blocking call then waits
    // until stop has run on the sender thread, so the connection and file are closed there before
    // the thread quits.
    m_sender->requestStop();
    QMetaObject::invokeMethod(m_sender, &OutboxSender::stop, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_sender = nullptr;
}

// ---------------------------------------------------------------------------------------

OutboxSender::OutboxSender(Outbox::Settings settings, std::shared_ptr<std::atomic<bool>> busy)
    : m_settings(std::move(settings))
    , m_busy(std::move(busy))
{
}

OutboxSender::~OutboxSender() = default;

void OutboxSender::stop()
{
    if (m_timer)
        m_timer->stop();
    m_connection.reset();
    m_file.reset();
}

void OutboxSender::wake()
{
    // Created on the first wake, which arrives queued and so runs on the sender thread; the timer
    // therefore belongs to that thread.
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &OutboxSender::send);
    }
    // A wake during a back-off waits for it: the server was not reachable a moment ago.
    if (m_failures == 0 || !m_timer->isActive())
        m_timer->start(0);
}

void OutboxSender::later()
{
    // The first failure waits firstRetryMs, and each further one doubles the wait up to
    // maxRetryMs.
    ++m_failures;
    m_timer->start(OutboxSend::backoffMs(m_failures, m_settings.firstRetryMs, m_settings.maxRetryMs));
}

void OutboxSender::send()
{
    // Opened on the first send on this thread and kept afterwards; stop() resets it.
    if (!m_file) {
        m_file = std::make_unique<OutboxFile>();
        QString why;
        if (!m_file->open(m_settings.file, &why)) {
            PrivateFile::logError(QStringLiteral("OutboxSender"), why);
            m_file.reset();
            later();
            return;
        }
    }
    // A sent entry continues the loop. An empty queue, a link failure or a refusal returns, and
    // requestStop ends the loop before the next entry.
    while (!m_stopping.load()) {
        const std::optional<OutboxFile::Row> row = m_file->firstPending();
        if (!row || row->state == OutboxFile::State::Refused) {
            m_failures = 0;  // nothing to send, or a supervisor decides first
            return;
        }
        // Set for each entry and cleared by the guard at the end of the iteration or on any
        // return, so record holds back a direct write while an entry is being sent.
        m_busy->store(true);
        const auto idle = qScopeGuard([this] { m_busy->store(false); });
        if (!m_connection || !m_connection->isOpen()) {
            m_connection = std::make_unique<Connection>();
            DbError error;
            // A new connection clears m_tableSeen, so the applied table is checked once after each
            // reconnect.
            m_tableSeen = false;
            if (!m_connection->open(m_settings.server, &error)) {
                m_connection.reset();
                later();
                return;
            }
        }
        if (!m_tableSeen) {
            const QueryResult highest = m_connection->execute(AppliedSql::highestSequence(m_settings.terminal));
            if (!highest.ok()) {
                // Without the applied table nothing is sent (it could be written twice); the
                // entries wait until IT installs it.
                if (!OutboxSend::isLinkFailure(highest.error))
                    PrivateFile::logError(QStringLiteral("OutboxSender"), QStringLiteral("P_TERMINAL_APPLIED: ") + highest.error.description);
                // The connection is dropped so that the next attempt reconnects and checks the
                // table again.
                m_connection.reset();
                later();
                return;
            }
            m_tableSeen = true;
        }
        const OutboxSend::Result r = OutboxSend::apply(*m_connection, m_settings.terminal, row->sequence, row->entry);
        QString why;
        switch (r.outcome) {
        case OutboxSend::Outcome::Applied:
        case OutboxSend::Outcome::AlreadyApplied:
            if (!m_file->setState(row->sequence, OutboxFile::State::Sent, QString(), &why)) {
                // On the server but not marked: the next attempt finds its applied row.
                PrivateFile::logError(QStringLiteral("OutboxSender"), why);
                later();
                return;
            }
            // A success clears the back-off, so the next failure starts again at firstRetryMs.
            m_failures = 0;
            emit changed();
            continue;
        case OutboxSend::Outcome::LinkLost:
            m_connection.reset();
            later();
            return;
        case OutboxSend::Outcome::Refused:
            // The refused row stays the first pending row, so each later send stops here until a
            // supervisor retries it or sets it aside. The result of setState is not checked.
            m_file->setState(row->sequence, OutboxFile::State::Refused, r.serverText, &why);
            m_failures = 0;
            emit changed();
            emit refused(row->sequence, r.serverText);
            return;
        }
    }
}

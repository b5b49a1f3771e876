#include "trace/LotTrace.h"

#include "core/CodeKey.h"
#include "db/Db.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

using TraceSql::Direction;
using TraceSql::LotKey;

// Keys as the database compares them (core/CodeKey.h).
QString norm(const QString& productCode, const QString& lotNo)
{
    return CodeKey::key(productCode) + QLatin1Char('\x1f') + CodeKey::key(lotNo);
}
QString norm(const LotKey& k)
{
    return norm(k.productCode, k.lotNo);
}

QString text(const QVariantList& row, int i)
{
    const QVariant v = row.value(i);
    return v.isNull() ? QString() : v.toString();
}

// Plain quantity text: "640", "634.5".
QString quantityText(const QString& raw)
{
    bool ok = false;
    const double d = raw.toDouble(&ok);
    if (!ok)
        return raw;
    QString t = QString::number(d, 'f', 4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

QDate isoDay(const QString& date)
{
    return QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
}

// The lots a record is found under going down: the lot it recorded and, for a night result,
// the day lot of the other day its parts may carry (the statement asks for exactly these).
QList<LotKey> madeUnder(const TraceRecord& r)
{
    QList<LotKey> keys{{r.productCode, r.outLot}};
    QString process;
    const QDate day = TraceSql::dayOfLot(r.outLot, &process);
    if (!day.isValid())
        return keys;
    if (isoDay(r.startDate) == day.addDays(-1))
        keys << LotKey{r.productCode, TraceSql::dayLot(day.addDays(-1), process)};
    if (isoDay(r.date) == day.addDays(1))
        keys << LotKey{r.productCode, TraceSql::dayLot(day.addDays(1), process)};
    return keys;
}

// The other lot a night result's parts carry onward: its start day's lot when it recorded the
// next day's, so the uses of its move tickets are followed up too.
QStringList otherDayLots(const TraceRecord& r)
{
    QString process;
    const QDate day = TraceSql::dayOfLot(r.outLot, &process);
    if (day.isValid() && isoDay(r.startDate) == day.addDays(-1))
        return {TraceSql::dayLot(day.addDays(-1), process)};
    return {};
}

// Every record reachable from `roots` in one direction, by the key it was found under.
struct Gathered {
    QHash<QString, QList<TraceRecord>> byKey;
    QHash<QString, int> read;        // records read of the key itself
    QHash<QString, qint64> lastIdx;  // the last of them
    QHash<QString, int> totals;      // keys read in part or not at all: how many they hold
    int levels = 0;
    int records = 0;
};

constexpr int KeysPerStatement = 100;

// How many records each of `keys` holds, into g.totals (keys without records get none).
void count(Gathered& g, Direction direction, const QList<LotKey>& keys, const LotTrace::Fetch& fetch)
{
    for (qsizetype from = 0; from < keys.size(); from += KeysPerStatement)
        for (const QVariantList& row : fetch(TraceSql::recordCounts(direction, keys.mid(from, KeysPerStatement))))
            if (const int n = row.value(2).toInt(); n > 0)
                g.totals[norm(text(row, 0), text(row, 1))] = n;
}

Gathered gather(Direction direction, const QList<LotKey>& roots, const LotTrace::Fetch& fetch, qint64 afterIdx)
{
    const bool down = direction == Direction::Down;
    Gathered g;
    QSet<QString> seen;
    QList<LotKey> frontier;
    for (const LotKey& k : roots)
        if (!seen.contains(norm(k))) {
            seen.insert(norm(k));
            frontier << k;
        }
    QList<LotKey> partial;
    int level = 0;
    for (; level < LotTrace::MaxLevels && !frontier.isEmpty(); ++level) {
        QList<LotKey> next;
        bool any = false;
        qsizetype from = 0;
        for (; from < frontier.size() && partial.isEmpty(); from += KeysPerStatement) {
            const QList<LotKey> group = frontier.mid(from, KeysPerStatement);
            const int room = LotTrace::MaxRecords - g.records;
            QList<QVariantList> rows = fetch(TraceSql::records(direction, group, {room + 1, level == 0 ? afterIdx : 0}));
            if (rows.size() > room) {
                rows.resize(room);
                partial = group;
            }
            for (const QVariantList& row : std::as_const(rows)) {
                const TraceRecord r = TraceRecord::fromRow(row);
                const QList<LotKey> under = down ? madeUnder(r) : QList<LotKey>{{r.componentCode, r.lotNo}};
                for (const LotKey& k : under)
                    g.byKey[norm(k)] << r;
                g.read[norm(under.first())] += 1;
                g.lastIdx[norm(under.first())] = r.idx;
                ++g.records;
                any = true;
                QList<LotKey> further{down ? LotKey{r.componentCode, r.lotNo} : LotKey{r.productCode, r.outLot}};
                if (!down)
                    for (const QString& other : otherDayLots(r))
                        further << LotKey{r.productCode, other};
                for (const LotKey& k : further)
                    if (!seen.contains(norm(k))) {
                        seen.insert(norm(k));
                        next << k;
                    }
            }
        }
        if (any)
            g.levels = level + 1;
        if (!partial.isEmpty()) {
            // The limit fell in this level: the lots read in part and those not read at all
            // get their counts, for the "더 보기" lines.
            count(g, direction, partial + frontier.mid(from) + next, fetch);
            return g;
        }
        frontier = next;
    }
    count(g, direction, frontier, fetch);  // lots below the deepest level followed
    return g;
}

TraceNode resultNode(const TraceRecord& r)
{
    TraceNode n;
    n.kind = TraceNode::Kind::Result;
    n.productCode = r.productCode;
    n.partNo = r.partNo;
    n.productName = r.productName;
    n.lotNo = r.outLot;
    n.resultKey = r.resultKey;
    n.processName = r.processName;
    n.equipmentName = r.equipmentName;
    n.date = r.date;
    n.time = r.time;
    n.resultQty = quantityText(r.resultQty);
    return n;
}

TraceNode componentNode(const TraceRecord& r)
{
    TraceNode n;
    n.productCode = r.componentCode;
    n.partNo = r.componentPartNo;
    n.productName = r.componentName;
    n.lotNo = r.lotNo;
    n.quantity = quantityText(r.quantity);
    n.unit = r.unit;
    return n;
}

TraceNode productLotNode(const TraceRecord& r)
{
    TraceNode n;
    n.productCode = r.productCode;
    n.partNo = r.partNo;
    n.productName = r.productName;
    n.lotNo = r.outLot;
    n.alsoLots = otherDayLots(r);
    return n;
}

// Builds the tree under `lot` from what was gathered; `path` holds the lots above it on this
// branch, so a lot that went into itself is shown once and not followed.
class TreeBuilder {
public:
    TreeBuilder(Direction direction, const Gathered& g)
        : m_direction(direction)
        , m_g(g)
    {
    }

    void expand(TraceNode& lot, QSet<QString>& path)
    {
        const QString key = norm(lot.productCode, lot.lotNo);
        // The lot's records, with those of its other day's lot, once each in recorded order.
        QList<const TraceRecord*> found;
        QSet<qint64> taken;
        int unread = 0;
        QStringList keys{key};
        for (const QString& other : std::as_const(lot.alsoLots))
            keys << norm(lot.productCode, other);
        for (const QString& k : std::as_const(keys)) {
            if (!m_g.read.contains(k))
                unread += m_g.totals.value(k);
            const auto records = m_g.byKey.constFind(k);
            if (records == m_g.byKey.cend())
                continue;
            for (const TraceRecord& r : records.value())
                if (!taken.contains(r.idx)) {
                    taken.insert(r.idx);
                    found << &r;
                }
        }
        std::sort(found.begin(), found.end(), [](const TraceRecord* a, const TraceRecord* b) { return a->idx < b->idx; });
        if (found.isEmpty()) {
            lot.more = unread;
            return;
        }
        if (path.contains(key)) {
            lot.cut = true;
            return;
        }
        if (m_nodes >= LotTrace::MaxNodes) {
            lot.more = -1;
            return;
        }
        path.insert(key);
        if (m_direction == Direction::Down) {
            // The results that made the lot, each with the lots it took.
            QList<QString> order;
            QHash<QString, QList<const TraceRecord*>> byResult;
            for (const TraceRecord* r : std::as_const(found)) {
                if (!byResult.contains(r->resultKey))
                    order << r->resultKey;
                byResult[r->resultKey] << r;
            }
            for (const QString& result : std::as_const(order)) {
                const QList<const TraceRecord*>& records = byResult.value(result);
                TraceNode made = resultNode(*records.first());
                ++m_nodes;
                for (const TraceRecord* r : records) {
                    TraceNode taken = componentNode(*r);
                    ++m_nodes;
                    expand(taken, path);
                    made.children << taken;
                }
                lot.children << made;
            }
        } else {
            // The results that used the lot, each with the lot it made.
            for (const TraceRecord* r : std::as_const(found)) {
                TraceNode used = resultNode(*r);
                used.quantity = quantityText(r->quantity);
                used.unit = r->unit;
                TraceNode made = productLotNode(*r);
                m_nodes += 2;
                expand(made, path);
                used.children << made;
                lot.children << used;
            }
        }
        path.remove(key);
        lot.shownUpTo = m_g.lastIdx.value(key);
        const auto total = m_g.totals.constFind(key);
        if (total != m_g.totals.cend())
            lot.more = qMax(0, total.value() - m_g.read.value(key));
    }

private:
    Direction m_direction;
    const Gathered& m_g;
    int m_nodes = 0;
};

// The trees below (or above) `roots`, each root a lot node naming the lot.
QList<TraceNode> build(Direction direction, QList<TraceNode> roots, const LotTrace::Fetch& fetch, int* levels,
                       int* records, qint64 afterIdx = 0)
{
    QList<LotKey> keys;
    for (const TraceNode& root : std::as_const(roots)) {
        keys << LotKey{root.productCode, root.lotNo};
        for (const QString& other : root.alsoLots)
            keys << LotKey{root.productCode, other};
    }
    const Gathered g = gather(direction, keys, fetch, afterIdx);
    if (levels)
        *levels = g.levels;
    if (records)
        *records += g.records;
    TreeBuilder builder(direction, g);
    for (TraceNode& root : roots) {
        // The product's names from any record that names it.
        const auto found = g.byKey.constFind(norm(root.productCode, root.lotNo));
        if (root.partNo.isEmpty() && found != g.byKey.cend() && !found.value().isEmpty()) {
            const TraceRecord& r = found.value().first();
            root.partNo = direction == Direction::Down ? r.partNo : r.componentPartNo;
            root.productName = direction == Direction::Down ? r.productName : r.componentName;
        }
        QSet<QString> path;
        builder.expand(root, path);
    }
    return roots;
}

QList<TraceNode> lotNodes(const QList<LotKey>& keys)
{
    QList<TraceNode> nodes;
    for (const LotKey& k : keys) {
        TraceNode n;
        n.productCode = k.productCode;
        n.lotNo = k.lotNo;
        nodes << n;
    }
    return nodes;
}

// A scanned text without the Code 39 start and stop characters and whatever control
// characters the scanner added.
QString cleaned(const QString& scanned)
{
    QString t;
    for (const QChar c : scanned)
        if (c != QLatin1Char('*') && c.category() != QChar::Other_Control)
            t += c;
    return t.trimmed();
}

} // namespace

TraceRecord TraceRecord::fromRow(const QVariantList& row)
{
    TraceRecord r;
    QString* fields[] = {&r.resultKey,   &r.productCode,     &r.partNo,        &r.productName,
                         &r.outLot,      &r.componentCode,   &r.componentPartNo, &r.componentName,
                         &r.lotNo,       &r.quantity,        &r.unit,          &r.resultQty,
                         &r.processName, &r.equipmentName,   &r.date,          &r.time};
    for (int i = 0; i < int(std::size(fields)); ++i)
        *fields[i] = text(row, i);
    r.idx = row.value(int(std::size(fields))).toLongLong();
    r.startDate = text(row, int(std::size(fields)) + 1);
    return r;
}

namespace LotTrace {

Fetch databaseFetch()
{
    return [](const QString& statement) {
        QList<QVariantList> rows;
        ResultSet& rs = SharedResultSet();
        rs.close();
        if (DbOpenQuery(statement, DbConnection(), false, QStringLiteral("frm_S_LotTrace")))
            rows = rs.rows();
        rs.close();
        return rows;
    };
}

QList<TraceNode> down(const QList<LotKey>& roots, const Fetch& fetch, int* levels, int* records)
{
    return build(Direction::Down, lotNodes(roots), fetch, levels, records);
}

QList<TraceNode> up(const QList<LotKey>& roots, const Fetch& fetch, int* levels, int* records)
{
    return build(Direction::Up, lotNodes(roots), fetch, levels, records);
}

TraceNode more(const TraceNode& lot, bool down, const Fetch& fetch)
{
    TraceNode root = lot;
    root.children.clear();
    root.more = 0;
    root.cut = false;
    // Paging on from the last record shown; a lot the limits left unread starts at its first.
    const qint64 after = lot.more > 0 ? lot.shownUpTo : 0;
    TraceNode next = build(down ? Direction::Down : Direction::Up, {root}, fetch, nullptr, nullptr, after).first();
    if (next.shownUpTo == 0)
        next.shownUpTo = lot.shownUpTo;
    return next;
}

Trace trace(const QString& scanned, const Fetch& fetch)
{
    Trace t;
    const QString code = cleaned(scanned);
    t.code = code;
    if (code.isEmpty()) {
        t.problem = Trace::Problem::Empty;
        return t;
    }
    QList<LotKey> roots;
    const qsizetype dollar = code.lastIndexOf(QLatin1Char('$'));
    if (dollar >= 0) {
        roots << LotKey{code.mid(dollar + 1).trimmed(), code.left(dollar).trimmed()};
    } else {
        const QList<QVariantList> own = fetch(TraceSql::resultRecords(code));
        if (!own.isEmpty()) {
            // A production result: its own lots below it, its lot's way onward above it.
            const TraceRecord first = TraceRecord::fromRow(own.first());
            TraceNode result = resultNode(first);
            QList<LotKey> taken;
            for (const QVariantList& row : own) {
                const TraceRecord r = TraceRecord::fromRow(row);
                taken << LotKey{r.componentCode, r.lotNo};
            }
            const QList<TraceNode> lots = down(taken, fetch, &t.downLevels, &t.records);
            for (int i = 0; i < own.size(); ++i) {
                TraceNode lot = lots.value(i);
                const TraceNode described = componentNode(TraceRecord::fromRow(own.at(i)));
                lot.partNo = described.partNo;
                lot.productName = described.productName;
                lot.quantity = described.quantity;
                lot.unit = described.unit;
                result.children << lot;
            }
            t.records += int(own.size());
            ++t.downLevels;
            t.down << result;
            t.up = up({LotKey{first.productCode, first.outLot}}, fetch, &t.upLevels, &t.records);
            t.up.first().partNo = first.partNo;
            t.up.first().productName = first.productName;
            return t;
        }
        QSet<QString> seen;
        for (const QVariantList& row : fetch(TraceSql::lotsNamed(code))) {
            const LotKey k{text(row, 0), text(row, 1)};
            if (!seen.contains(norm(k))) {
                seen.insert(norm(k));
                roots << k;
            }
        }
    }
    if (!roots.isEmpty()) {
        t.down = down(roots, fetch, &t.downLevels, &t.records);
        t.up = up(roots, fetch, &t.upLevels, &t.records);
        // A lot named only by the records of one direction gets its names in both trees.
        for (int i = 0; i < roots.size(); ++i) {
            TraceNode& d = t.down[i];
            TraceNode& u = t.up[i];
            for (auto [from, to] : {std::pair{&d, &u}, std::pair{&u, &d}})
                if (to->partNo.isEmpty()) {
                    to->partNo = from->partNo;
                    to->productName = from->productName;
                }
        }
    }
    if (t.records == 0)
        t.problem = Trace::Problem::Unknown;
    return t;
}

QList<TraceRecord> recentResults(const Fetch& fetch, int count)
{
    QList<TraceRecord> list;
    QSet<QString> seen;
    // A result records one line per lot: read enough lines for `count` results.
    for (const QVariantList& row : fetch(TraceSql::recentResults(count * 8))) {
        TraceRecord r;
        r.resultKey = text(row, 0);
        if (seen.contains(r.resultKey))
            continue;
        seen.insert(r.resultKey);
        r.productCode = text(row, 1);
        r.partNo = text(row, 2);
        r.productName = text(row, 3);
        r.outLot = text(row, 4);
        r.processName = text(row, 5);
        r.date = text(row, 6);
        r.time = text(row, 7);
        list << r;
        if (list.size() >= count)
            break;
    }
    return list;
}

} // namespace LotTrace

#include "trace/LotTrace.h"

#include "db/Db.h"

#include <QHash>
#include <QSet>

namespace {

using TraceSql::Direction;
using TraceSql::LotKey;

// Keys as the database compares them: letter case and trailing blanks ignored.
QString norm(const QString& productCode, const QString& lotNo)
{
    auto cut = [](QString s) {
        while (!s.isEmpty() && s.back() == QLatin1Char(' '))
            s.chop(1);
        return s.toUpper();
    };
    return cut(productCode) + QLatin1Char('\x1f') + cut(lotNo);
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

// Every record reachable from `roots` in one direction, by the key it was found under.
struct Gathered {
    QHash<QString, QList<TraceRecord>> byKey;
    int levels = 0;
    int records = 0;
};

constexpr int KeysPerStatement = 100;

Gathered gather(Direction direction, const QList<LotKey>& roots, const LotTrace::Fetch& fetch)
{
    Gathered g;
    QSet<QString> seen;
    QList<LotKey> frontier;
    for (const LotKey& k : roots)
        if (!seen.contains(norm(k))) {
            seen.insert(norm(k));
            frontier << k;
        }
    for (int level = 0; level < LotTrace::MaxLevels && !frontier.isEmpty(); ++level) {
        QList<LotKey> next;
        bool any = false;
        for (int from = 0; from < frontier.size(); from += KeysPerStatement) {
            const QList<QVariantList> rows = fetch(TraceSql::records(direction, frontier.mid(from, KeysPerStatement)));
            for (const QVariantList& row : rows) {
                const TraceRecord r = TraceRecord::fromRow(row);
                const bool down = direction == Direction::Down;
                g.byKey[down ? norm(r.productCode, r.outLot) : norm(r.componentCode, r.lotNo)] << r;
                ++g.records;
                any = true;
                const LotKey further = down ? LotKey{r.componentCode, r.lotNo} : LotKey{r.productCode, r.outLot};
                if (!seen.contains(norm(further))) {
                    seen.insert(norm(further));
                    next << further;
                }
            }
        }
        if (any)
            g.levels = level + 1;
        frontier = next;
    }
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
        const auto found = m_g.byKey.constFind(key);
        if (found == m_g.byKey.cend())
            return;
        if (path.contains(key) || m_nodes >= LotTrace::MaxNodes) {
            lot.cut = true;
            return;
        }
        path.insert(key);
        if (m_direction == Direction::Down) {
            // The results that made the lot, each with the lots it took.
            QList<QString> order;
            QHash<QString, QList<const TraceRecord*>> byResult;
            for (const TraceRecord& r : found.value()) {
                if (!byResult.contains(r.resultKey))
                    order << r.resultKey;
                byResult[r.resultKey] << &r;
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
            for (const TraceRecord& r : found.value()) {
                TraceNode used = resultNode(r);
                used.quantity = quantityText(r.quantity);
                used.unit = r.unit;
                TraceNode made = productLotNode(r);
                m_nodes += 2;
                expand(made, path);
                used.children << made;
                lot.children << used;
            }
        }
        path.remove(key);
    }

private:
    Direction m_direction;
    const Gathered& m_g;
    int m_nodes = 0;
};

QList<TraceNode> build(Direction direction, const QList<LotKey>& roots, const LotTrace::Fetch& fetch, int* levels,
                       int* records)
{
    const Gathered g = gather(direction, roots, fetch);
    if (levels)
        *levels = g.levels;
    if (records)
        *records += g.records;
    TreeBuilder builder(direction, g);
    QList<TraceNode> trees;
    for (const LotKey& k : roots) {
        TraceNode root;
        root.productCode = k.productCode;
        root.lotNo = k.lotNo;
        // The product's names from any record that names it.
        const auto found = g.byKey.constFind(norm(k));
        if (found != g.byKey.cend() && !found.value().isEmpty()) {
            const TraceRecord& r = found.value().first();
            root.partNo = direction == Direction::Down ? r.partNo : r.componentPartNo;
            root.productName = direction == Direction::Down ? r.productName : r.componentName;
        }
        QSet<QString> path;
        builder.expand(root, path);
        trees << root;
    }
    return trees;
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
    return build(Direction::Down, roots, fetch, levels, records);
}

QList<TraceNode> up(const QList<LotKey>& roots, const Fetch& fetch, int* levels, int* records)
{
    return build(Direction::Up, roots, fetch, levels, records);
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

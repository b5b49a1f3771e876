#include "db/TsqlPushDown.h"

#include "db/TsqlTokenizer.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <vector>

namespace TsqlPushDown {

namespace {

using TsqlTokenizer::Kind;

// A name as written, with a qualifier when it has one: A.PRODUCT_CODE, reg_date.
struct Name {
    QString qualifier;  // lower case, empty when unqualified
    QString column;     // lower case
    int end = -1;       // index of the token after it; -1 when there is no name
};

struct Derived {
    int open = 0;   // its '(' and ')'
    int close = 0;
    QString alias;  // lower case
};

struct Insertion {
    int pos;
    QString text;
};

class Statement {
public:
    explicit Statement(const QString& text);
    QString rewrite();
    QString rewriteLeft();

private:
    // Past the last token: an empty text of no kind.
    QStringView text(int i) const
    {
        return inRange(i) ? QStringView(m_src).mid(m_s[size_t(i)].pos, m_s[size_t(i)].len) : QStringView();
    }
    Kind kind(int i) const { return inRange(i) ? m_s[size_t(i)].kind : Kind::Other; }
    bool inRange(int i) const { return i >= 0 && i < size(); }
    int depth(int i) const { return m_depth[size_t(i)]; }
    int size() const { return int(m_s.size()); }
    bool is(int i, const char* word) const
    {
        return kind(i) == Kind::Word && text(i).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isEq(int i) const { return kind(i) == Kind::Operator && text(i) == QLatin1String("="); }
    bool isName(int i) const { return kind(i) == Kind::Word || kind(i) == Kind::Quoted; }
    // A bare or qualified column name starting at i.
    Name name(int i) const;
    // An alias after a table or derived table at i: [AS] word. Returns the index after it.
    int alias(int i, QString* out) const;
    bool isClauseWord(int i) const;
    // Splits [b, e) at top-level tokens for which `at` holds.
    template <typename At>
    QList<QPair<int, int>> split(int b, int e, At at) const;

    // Adds `key = literal` for each (key, literal) the derived table groups on and passes on
    // unchanged; false when none does.
    bool pushInto(const Derived& d, const QList<QPair<QString, QString>>& keys);
    // The text with the insertions made.
    QString applied();
    // A top-level word at i that makes splitting a condition at AND give other terms than it
    // has: OR binds looser, and BETWEEN and CASE hold an AND of their own. (NOT binds
    // tighter, and a term starting with it is never taken for an equality.)
    bool splitsWrongly(int i) const
    {
        return depth(i) == 0 && (is(i, "OR") || is(i, "CASE") || is(i, "BETWEEN"));
    }
    // A FROM item at k: a derived table (which must have an alias) or a plain table. Returns
    // the index after it, -1 when it is neither.
    int fromItem(int k, QString* itemAlias, Derived* derivedOut) const;

    const QString& m_src;
    std::vector<TsqlTokenizer::Token> m_s;  // significant tokens only
    std::vector<int> m_depth;
    std::vector<int> m_match;
    bool m_balanced = true;
    QList<Insertion> m_insertions;
};

Statement::Statement(const QString& text)
    : m_src(text)
{
    for (const TsqlTokenizer::Token& t : TsqlTokenizer::tokenize(text))
        if (!TsqlTokenizer::isTrivia(t.kind))
            m_s.push_back(t);
    m_depth.assign(m_s.size(), 0);
    m_match.assign(m_s.size(), -1);
    std::vector<int> open;
    for (int i = 0; i < size(); ++i) {
        if (kind(i) == Kind::RParen) {
            if (open.empty()) {
                m_balanced = false;
                return;
            }
            m_match[size_t(i)] = open.back();
            m_match[size_t(open.back())] = i;
            open.pop_back();
        }
        m_depth[size_t(i)] = int(open.size());
        if (kind(i) == Kind::LParen)
            open.push_back(i);
    }
    m_balanced = open.empty();
}

Name Statement::name(int i) const
{
    Name n;
    if (!isName(i))
        return n;
    if (kind(i + 1) == Kind::Dot && isName(i + 2)) {
        n.qualifier = text(i).toString().toLower();
        n.column = text(i + 2).toString().toLower();
        n.end = i + 3;
    } else {
        n.column = text(i).toString().toLower();
        n.end = i + 1;
    }
    return n;
}

bool Statement::isClauseWord(int i) const
{
    for (const char* w : {"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "OUTER", "ON", "WHERE", "GROUP", "ORDER",
                          "HAVING", "LIMIT", "UNION", "EXCEPT", "INTERSECT", "AS"})
        if (is(i, w))
            return true;
    return false;
}

int Statement::alias(int i, QString* out) const
{
    if (is(i, "AS"))
        ++i;
    if (isName(i) && !isClauseWord(i)) {
        *out = text(i).toString().toLower();
        return i + 1;
    }
    out->clear();
    return i;
}

template <typename At>
QList<QPair<int, int>> Statement::split(int b, int e, At at) const
{
    QList<QPair<int, int>> parts;
    const int level = b < e ? depth(b) : 0;
    int start = b;
    for (int i = b; i < e; ++i) {
        if (depth(i) == level && at(i)) {
            parts << qMakePair(start, i);
            start = i + 1;
        }
    }
    parts << qMakePair(start, e);
    return parts;
}

// SELECT [DISTINCT|ALL] list FROM table [alias] [WHERE ...] GROUP BY list [HAVING ...] [ORDER BY ...]
bool Statement::pushInto(const Derived& d, const QList<QPair<QString, QString>>& keys)
{
    const int level = depth(d.open) + 1;
    const int b = d.open + 1;
    const int e = d.close;
    if (!is(b, "SELECT"))
        return false;
    int from = -1, where = -1, group = -1, groupEnd = e;
    for (int i = b + 1; i < e; ++i) {
        if (depth(i) != level)
            continue;
        if (is(i, "LIMIT") || is(i, "UNION") || is(i, "EXCEPT") || is(i, "INTERSECT") || is(i, "JOIN")
            || (kind(i) == Kind::Comma && from >= 0 && group < 0))
            return false;
        if (is(i, "FROM") && from < 0)
            from = i;
        else if (is(i, "WHERE") && from >= 0 && group < 0)
            where = i;
        else if (is(i, "GROUP") && is(i + 1, "BY") && from >= 0)
            group = i;
        else if ((is(i, "HAVING") || is(i, "ORDER")) && group >= 0 && groupEnd == e)
            groupEnd = i;
    }
    if (from < 0 || group < 0)
        return false;

    // Each key must come out of the table unchanged under its own name ...
    int first = b + 1;
    if (is(first, "DISTINCT") || is(first, "ALL"))
        ++first;
    const auto keyText = [&](const QString& column) {
        for (const auto& [ib, ie] : split(first, from, [this](int i) { return kind(i) == Kind::Comma; })) {
            const Name n = name(ib);
            if (n.end < 0 || n.column != column)
                continue;
            QString out;
            const int end = n.end == ie ? ie : alias(n.end, &out);
            if (end == ie && (out.isEmpty() || out == column))
                return m_src.mid(m_s[size_t(ib)].pos, m_s[size_t(n.end - 1)].pos + m_s[size_t(n.end - 1)].len - m_s[size_t(ib)].pos);
        }
        return QString();
    };
    // ... from one table ...
    const int tableEnd = where >= 0 ? where : group;
    QString tableAlias;
    if (!isName(from + 1) || kind(from + 2) == Kind::Dot || alias(from + 2, &tableAlias) != tableEnd)
        return false;
    // ... and be grouped on, so a group passes or goes as a whole.
    const auto grouped = [&](const QString& column) {
        for (const auto& [ib, ie] : split(group + 2, groupEnd, [this](int i) { return kind(i) == Kind::Comma; })) {
            const Name n = name(ib);
            if (n.end == ie && n.column == column)
                return true;
        }
        return false;
    };
    QStringList conditions;
    for (const auto& [column, literal] : keys) {
        const QString key = keyText(column);
        if (!key.isEmpty() && grouped(column))
            conditions << key + QStringLiteral(" = ") + literal + QStringLiteral(" COLLATE TSQL_CI ");
    }
    if (conditions.isEmpty())
        return false;
    const QString condition = conditions.join(QStringLiteral("AND "));
    const int groupPos = m_s[size_t(group)].pos;
    if (where >= 0) {
        m_insertions << Insertion{m_s[size_t(where + 1)].pos, QStringLiteral("(")}
                     << Insertion{groupPos, QStringLiteral(") AND ") + condition};
    } else {
        m_insertions << Insertion{groupPos, QStringLiteral("WHERE ") + condition};
    }
    return true;
}

int Statement::fromItem(int k, QString* itemAlias, Derived* derivedOut) const
{
    *derivedOut = Derived{};
    if (kind(k) == Kind::LParen) {
        Derived d{k, m_match[size_t(k)], QString()};
        k = alias(d.close + 1, &d.alias);
        if (d.alias.isEmpty())
            return -1;
        *itemAlias = d.alias;
        *derivedOut = d;
        return k;
    }
    if (!isName(k) || kind(k + 1) == Kind::Dot)
        return -1;
    const int next = alias(k + 1, itemAlias);
    if (itemAlias->isEmpty())
        *itemAlias = text(k).toString().toLower();
    return next;
}

QString Statement::rewrite()
{
    if (!m_balanced)
        return m_src;
    // The one RIGHT JOIN of the statement, at the top level.
    int right = -1;
    for (int i = 0; i < size(); ++i) {
        if (depth(i) != 0)
            continue;
        if (is(i, "UNION") || is(i, "EXCEPT") || is(i, "INTERSECT"))
            return m_src;
        if (is(i, "RIGHT")) {
            if (right >= 0)
                return m_src;
            right = i;
        }
    }
    if (right < 0)
        return m_src;
    int i = right + 1;
    if (is(i, "OUTER"))
        ++i;
    if (!is(i, "JOIN") || !isName(i + 1) || kind(i + 2) == Kind::Dot)
        return m_src;
    QString masterAlias;
    i = alias(i + 2, &masterAlias);
    if (masterAlias.isEmpty())
        masterAlias = text(right + (is(right + 1, "OUTER") ? 3 : 2)).toString().toLower();
    // ON x.k = alias.c (either order), then WHERE alias.c = 'literal' (either order) to the end.
    if (!is(i, "ON"))
        return m_src;
    const Name a = name(i + 1);
    if (a.end < 0 || !isEq(a.end))
        return m_src;
    const Name b = name(a.end + 1);
    if (b.end < 0 || !is(b.end, "WHERE"))
        return m_src;
    const bool aIsMaster = a.qualifier == masterAlias;
    if (aIsMaster == (b.qualifier == masterAlias) || a.qualifier.isEmpty() || b.qualifier.isEmpty())
        return m_src;
    const Name& key = aIsMaster ? b : a;
    const QString masterColumn = aIsMaster ? a.column : b.column;
    const int w = b.end + 1;
    QString literal;
    Name fixed;
    if (kind(w) == Kind::String && isEq(w + 1)) {
        literal = text(w).toString();
        fixed = name(w + 2);
    } else {
        fixed = name(w);
        if (fixed.end >= 0 && isEq(fixed.end) && kind(fixed.end + 1) == Kind::String) {
            literal = text(fixed.end + 1).toString();
            fixed.end += 2;
        }
    }
    if (literal.isEmpty() || fixed.end != size() || fixed.qualifier != masterAlias || fixed.column != masterColumn)
        return m_src;

    // The FROM items before the RIGHT JOIN: derived tables and tables joined by inner joins.
    int from = -1;
    for (int k = right - 1; k >= 0 && from < 0; --k)
        if (depth(k) == 0 && is(k, "FROM"))
            from = k;
    if (from < 0)
        return m_src;
    QList<Derived> derived;
    QList<QPair<QString, QString>> equalities;  // "alias.column" pairs of the ON clauses
    const auto item = [&](int k) {
        QString ignored;
        Derived d;
        const int next = fromItem(k, &ignored, &d);
        if (next >= 0 && d.close > 0)
            derived << d;
        return next;
    };
    int k = item(from + 1);
    while (k >= 0 && k != right) {
        if (is(k, "INNER"))
            ++k;
        if (!is(k, "JOIN"))
            return m_src;
        k = item(k + 1);
        if (k < 0)
            return m_src;
        if (!is(k, "ON"))
            return m_src;
        int end = k + 1;
        while (end < right && !(depth(end) == 0 && (is(end, "JOIN") || is(end, "INNER"))))
            ++end;
        // Only a condition made of AND-ed terms says that its equalities hold.
        bool conjunction = true;
        for (int t = k + 1; t < end; ++t)
            conjunction = conjunction && !(depth(t) == 0 && (is(t, "OR") || is(t, "NOT")));
        if (conjunction) {
            for (const auto& [tb, te] : split(k + 1, end, [this](int t) { return is(t, "AND"); })) {
                const Name l = name(tb);
                if (l.end < 0 || !isEq(l.end))
                    continue;
                const Name r = name(l.end + 1);
                if (r.end == te && !l.qualifier.isEmpty() && !r.qualifier.isEmpty())
                    equalities << qMakePair(l.qualifier + QLatin1Char('.') + l.column, r.qualifier + QLatin1Char('.') + r.column);
            }
        }
        k = end;
    }
    if (k < 0)
        return m_src;

    // Every column chained by equalities to the right table's fixed key.
    QSet<QString> chained{key.qualifier + QLatin1Char('.') + key.column};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [l, r] : equalities) {
            if (chained.contains(l) != chained.contains(r)) {
                chained << l << r;
                grew = true;
            }
        }
    }
    for (const Derived& d : derived) {
        for (const QString& member : chained) {
            if (member.section(QLatin1Char('.'), 0, 0) == d.alias
                && pushInto(d, {qMakePair(member.section(QLatin1Char('.'), 1), literal)}))
                break;
        }
    }
    return applied();
}

QString Statement::rewriteLeft()
{
    if (!m_balanced || !is(0, "SELECT"))
        return m_src;
    int from = -1, where = -1, whereEnd = size();
    for (int i = 1; i < size(); ++i) {
        if (depth(i) != 0)
            continue;
        if (is(i, "UNION") || is(i, "EXCEPT") || is(i, "INTERSECT"))
            return m_src;
        if (is(i, "FROM") && from < 0)
            from = i;
        else if (is(i, "WHERE") && from >= 0 && where < 0)
            where = i;
        else if ((is(i, "GROUP") || is(i, "HAVING") || is(i, "ORDER") || is(i, "LIMIT") || is(i, "WINDOW")) && where >= 0
                 && whereEnd == size())
            whereEnd = i;
    }
    if (from < 0 || where < 0)
        return m_src;

    // The FROM items: the first, then items joined by LEFT [OUTER] JOIN or [INNER] JOIN with
    // an ON condition; anything else (a comma, RIGHT, FULL, CROSS, NATURAL, USING) leaves
    // the text as it is, so the first item is never NULL-extended.
    struct Item {
        QString alias;
        Derived derived;  // close is 0 for a plain table
        QList<QPair<QString, QString>> onEqualities;  // its own column, the first item's column
    };
    QList<Item> items;
    Item firstItem;
    int k = fromItem(from + 1, &firstItem.alias, &firstItem.derived);
    if (k < 0)
        return m_src;
    items << firstItem;
    while (k != where) {
        if (is(k, "LEFT")) {
            ++k;
            if (is(k, "OUTER"))
                ++k;
        } else if (is(k, "INNER")) {
            ++k;
        }
        if (!is(k, "JOIN"))
            return m_src;
        Item it;
        k = fromItem(k + 1, &it.alias, &it.derived);
        if (k < 0 || !is(k, "ON"))
            return m_src;
        int end = k + 1;
        while (end < where && !(depth(end) == 0 && (is(end, "JOIN") || is(end, "LEFT") || is(end, "INNER"))))
            ++end;
        bool conjunction = true;
        for (int t = k + 1; t < end; ++t)
            conjunction = conjunction && !splitsWrongly(t);
        // Equalities of the item's own column with a column of the first item: they hold for
        // every row of the item that is joined at all.
        for (const auto& [tb, te] : split(k + 1, end, [this](int t) { return is(t, "AND"); })) {
            const Name l = name(tb);
            if (!conjunction || l.end < 0 || !isEq(l.end))
                continue;
            const Name r = name(l.end + 1);
            if (r.end != te)
                continue;
            if (l.qualifier == it.alias && r.qualifier == firstItem.alias && it.alias != firstItem.alias)
                it.onEqualities << qMakePair(l.column, r.column);
            else if (r.qualifier == it.alias && l.qualifier == firstItem.alias && it.alias != firstItem.alias)
                it.onEqualities << qMakePair(r.column, l.column);
        }
        items << it;
        k = end;
    }

    // The WHERE clause's AND-ed terms of the form alias.column = 'literal'.
    for (int t = where + 1; t < whereEnd; ++t)
        if (splitsWrongly(t))
            return m_src;
    QList<QPair<Name, QString>> fixed;
    for (const auto& [tb, te] : split(where + 1, whereEnd, [this](int t) { return is(t, "AND"); })) {
        if (kind(tb) == Kind::String && isEq(tb + 1)) {
            const Name n = name(tb + 2);
            if (n.end == te && !n.qualifier.isEmpty())
                fixed << qMakePair(n, text(tb).toString());
            continue;
        }
        const Name n = name(tb);
        if (n.end >= 0 && !n.qualifier.isEmpty() && isEq(n.end) && kind(n.end + 1) == Kind::String && n.end + 2 == te)
            fixed << qMakePair(n, text(n.end + 1).toString());
    }

    for (int i = 1; i < items.size(); ++i) {
        const Item& it = items.at(i);
        if (it.derived.close == 0)
            continue;
        QList<QPair<QString, QString>> keys;
        for (const auto& [n, literal] : fixed) {
            if (n.qualifier == it.alias) {
                keys << qMakePair(n.column, literal);
                continue;
            }
            if (n.qualifier != firstItem.alias)
                continue;
            for (const auto& [own, master] : it.onEqualities)
                if (master == n.column)
                    keys << qMakePair(own, literal);
        }
        if (!keys.isEmpty())
            pushInto(it.derived, keys);
    }
    return applied();
}

QString Statement::applied()
{
    if (m_insertions.isEmpty())
        return m_src;
    std::sort(m_insertions.begin(), m_insertions.end(), [](const Insertion& x, const Insertion& y) { return x.pos > y.pos; });
    QString out = m_src;
    for (const Insertion& ins : m_insertions)
        out.insert(ins.pos, ins.text);
    return out;
}

} // namespace

QString rightJoinKey(const QString& sqlite)
{
    if (!sqlite.contains(QLatin1String("right"), Qt::CaseInsensitive))
        return sqlite;
    return Statement(sqlite).rewrite();
}

} // namespace TsqlPushDown

namespace TsqlPushDown {

QString leftJoinKey(const QString& sqlite)
{
    if (!sqlite.contains(QLatin1String("left"), Qt::CaseInsensitive))
        return sqlite;
    return Statement(sqlite).rewriteLeft();
}

} // namespace TsqlPushDown

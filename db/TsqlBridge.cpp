/*
 * Translates one T-SQL statement into SQLite SQL. It tokenizes the text, tags each word against a
 * sorted keyword table and pairs the parentheses, then walks the tokens with a small recursive
 * scanner that copies what SQLite accepts and rewrites the rest. Translator::run picks a route by
 * the first significant word, and every emit method shares m_error: the first fail() wins and
 * later steps stop once failed() is true. translate() puts a mutex-guarded cache in front of
 * translateUncached, which also applies TsqlPushDown's join-key passes. splitStatements cuts a
 * batch at semicolons that lie outside parentheses and trigger bodies.
 */
#include "db/TsqlBridge.h"

#include "db/TsqlFunctions.h"
#include "db/TsqlPushDown.h"
#include "db/TsqlTokenizer.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QVarLengthArray>

#include <algorithm>
#include <string_view>
#include <vector>

// The translator works on the token list of one statement. Untouched tokens are copied
// from the source text, so everything the embedded database already understands
// (bracketed names, Hangul aliases, comments, joins) reaches it byte for byte; only the
// constructs SQLite lacks are rewritten:
//   a + b                  -> tsql_add(a, b)   (type decided at run time)
//   ISNULL(a, b)           -> coalesce(a, b)
//   LEFT(s, n), RIGHT(s, n)-> tsql_left / tsql_right
//   GETDATE()              -> tsql_getdate()
//   CONVERT(t, v[, style]) -> tsql_convert('t', v[, style])
//   CAST(v AS t)           -> tsql_cast(v, 't')
//   SELECT TOP n ...       -> SELECT ... LIMIT n
//   UPDATE a SET ... FROM t a WHERE ... -> UPDATE t AS a SET ... WHERE ...
//   DELETE t WHERE ...     -> DELETE FROM t WHERE ...
namespace TsqlBridge {

namespace {

// The deepest nesting of groups, calls and CASE blocks translated; the terminal's own
// statements nest a few levels.
constexpr int kMaxNesting = 128;

using TsqlTokenizer::Kind;
using TsqlTokenizer::Token;

// Order matters: isClauseWord treats every value between None and Left as a clause word. A new
// clause word must go before Left, and a new operand, function or statement word must go after it.
enum class Kw : unsigned char {
    None,
    // clause words: never an operand
    Select, From, Where, And, Or, Not, As, On, Join, Inner, Outer, Full, Cross, Group, By, Order,
    Having, Asc, Desc, Distinct, All, Top, Union, Except, Intersect, Insert, Into, Values, Update,
    Set, Delete, When, Then, Else, End, Is, In, Like, Between, Exists, Escape, With, Percent, Ties,
    Collate, Over, Limit, Offset,
    // LEFT / RIGHT: a join word, or a function when followed by '('
    Left, Right,
    // operands
    Null, Case, CurrentTimestamp,
    // functions the bridge rewrites
    IsNull, GetDate, Convert, Cast, ObjectId,
    // functions SQLite has with the same meaning
    KnownFunction,
    // statements passed through unchanged
    Create, Drop, Alter, Pragma, Begin, Commit, Rollback, Savepoint, Release, Vacuum, Analyze,
    Reindex, Trigger, Temp, Temporary,
};

struct KwEntry {
    std::string_view name;
    Kw kw;
};

// Sorted by name for binary search.
constexpr KwEntry kKeywords[] = {
    {"ABS", Kw::KnownFunction}, {"ALL", Kw::All}, {"ALTER", Kw::Alter}, {"ANALYZE", Kw::Analyze},
    {"AND", Kw::And}, {"AS", Kw::As}, {"ASC", Kw::Asc}, {"AVG", Kw::KnownFunction},
    {"BEGIN", Kw::Begin}, {"BETWEEN", Kw::Between}, {"BY", Kw::By}, {"CASE", Kw::Case},
    {"CAST", Kw::Cast}, {"COALESCE", Kw::KnownFunction}, {"COLLATE", Kw::Collate},
    {"COMMIT", Kw::Commit}, {"CONVERT", Kw::Convert}, {"COUNT", Kw::KnownFunction},
    {"CREATE", Kw::Create}, {"CROSS", Kw::Cross}, {"CURRENT_TIMESTAMP", Kw::CurrentTimestamp},
    {"DELETE", Kw::Delete}, {"DESC", Kw::Desc}, {"DISTINCT", Kw::Distinct}, {"DROP", Kw::Drop},
    {"ELSE", Kw::Else}, {"END", Kw::End}, {"ESCAPE", Kw::Escape}, {"EXCEPT", Kw::Except},
    {"EXISTS", Kw::Exists}, {"FROM", Kw::From}, {"FULL", Kw::Full}, {"GETDATE", Kw::GetDate},
    {"GROUP", Kw::Group}, {"HAVING", Kw::Having}, {"IN", Kw::In}, {"INNER", Kw::Inner},
    {"INSERT", Kw::Insert}, {"INTERSECT", Kw::Intersect}, {"INTO", Kw::Into}, {"IS", Kw::Is},
    {"ISNULL", Kw::IsNull}, {"JOIN", Kw::Join}, {"LEFT", Kw::Left}, {"LIKE", Kw::Like},
    {"LIMIT", Kw::Limit}, {"LOWER", Kw::KnownFunction}, {"LTRIM", Kw::KnownFunction},
    {"MAX", Kw::KnownFunction}, {"MIN", Kw::KnownFunction}, {"NOT", Kw::Not},
    {"NULL", Kw::Null}, {"NULLIF", Kw::KnownFunction}, {"OBJECT_ID", Kw::ObjectId}, {"OFFSET", Kw::Offset},
    {"ON", Kw::On},
    {"OR", Kw::Or}, {"ORDER", Kw::Order}, {"OUTER", Kw::Outer}, {"OVER", Kw::Over},
    {"PERCENT", Kw::Percent}, {"PRAGMA", Kw::Pragma}, {"REINDEX", Kw::Reindex},
    {"RELEASE", Kw::Release}, {"REPLACE", Kw::KnownFunction}, {"RIGHT", Kw::Right},
    {"ROLLBACK", Kw::Rollback}, {"RTRIM", Kw::KnownFunction}, {"SAVEPOINT", Kw::Savepoint},
    {"SELECT", Kw::Select}, {"SET", Kw::Set}, {"SUBSTRING", Kw::KnownFunction},
    {"SUM", Kw::KnownFunction}, {"TEMP", Kw::Temp}, {"TEMPORARY", Kw::Temporary},
    {"THEN", Kw::Then}, {"TIES", Kw::Ties}, {"TOP", Kw::Top}, {"TRIGGER", Kw::Trigger},
    {"UNION", Kw::Union}, {"UPDATE", Kw::Update}, {"UPPER", Kw::KnownFunction},
    {"VACUUM", Kw::Vacuum}, {"VALUES", Kw::Values}, {"WHEN", Kw::When}, {"WHERE", Kw::Where},
    {"WITH", Kw::With},
};

// Upper-cases an ASCII word into a stack buffer and binary-searches kKeywords. A word of 24 or
// more characters, or with any non-ASCII character, is no keyword, so Hangul names always give
// None. Example: "isnull" becomes "ISNULL" and maps to Kw::IsNull. Because lower_bound compares
// names bytewise, kKeywords must stay sorted in that order.
Kw keywordOf(QStringView word)
{
    char buf[24];
    const qsizetype n = word.size();
    if (n == 0 || n >= qsizetype(sizeof buf))
        return Kw::None;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = word[i].unicode();
        if (u >= 0x80)
            return Kw::None;
        buf[i] = (u >= 'a' && u <= 'z') ? char(u - 32) : char(u);
    }
    const std::string_view key(buf, size_t(n));
    const auto* end = std::end(kKeywords);
    const auto* it = std::lower_bound(std::begin(kKeywords), end, key,
                                      [](const KwEntry& e, std::string_view k) { return e.name < k; });
    return (it != end && it->name == key) ? it->kw : Kw::None;
}

bool isClauseWord(Kw k)
{
    return k != Kw::None && k < Kw::Left;
}

// Holds one statement's tokens with a keyword table and a matching-parenthesis table per token.
// The parse methods only measure where an operand ends; the emit methods append translated text to
// an output string. Both work on half-open token ranges [i, e).
class Translator {
public:
    explicit Translator(const QString& source);
    Translation run();

private:
    QStringView text(int i) const { return QStringView(m_src).mid(m_t[size_t(i)].pos, m_t[size_t(i)].len); }
    Kind kind(int i) const { return m_t[size_t(i)].kind; }
    Kw kw(int i) const { return m_kw[size_t(i)]; }
    bool isOp(int i, char c) const
    {
        return kind(i) == Kind::Operator && m_t[size_t(i)].len == 1 && m_src[m_t[size_t(i)].pos] == QLatin1Char(c);
    }
    // First token at or after i that is not blank or comment; e when there is none before e.
    int sig(int i, int e) const
    {
        while (i < e && TsqlTokenizer::isTrivia(kind(i)))
            ++i;
        return i;
    }
    // Returns -1 when only trivia, or nothing, lies before i.
    int prevSig(int i) const
    {
        --i;
        while (i >= 0 && TsqlTokenizer::isTrivia(kind(i)))
            --i;
        return i;
    }
    bool failed() const { return !m_error.isEmpty(); }
    void fail(const QString& construct, const QString& why);

    int parsePath(int i, int e) const;
    int parseFactor(int i, int e);
    int parseTerm(int i, int e);
    int findCaseEnd(int i, int e);
    bool isTableName(int i) const;
    bool isCall(int i, int e, int* open) const;

    void emitRange(int b, int e, QString& out);
    int emitChain(int i, int e, QString& out);
    void emitFlat(int b, int e, QString& out);
    void emitSingle(int i, QString& out);
    void emitArgument(int b, int e, QString& out);
    int emitCall(int name, int open, QString& out);
    int handleSelect(int i, int e, QString& out, QString& limit);
    QString compactText(int b, int e, bool* plain) const;
    QList<QPair<int, int>> splitArguments(int open) const;

    void translateUpdate(int u, int end, QString& out);
    void translateDelete(int d, int end, QString& out);

    // Held by reference, so the QString given to the constructor must outlive the Translator.
    const QString& m_src;
    std::vector<Token> m_t;
    std::vector<Kw> m_kw;
    // For each parenthesis, the index of its partner; -1 for every other token and for unmatched
    // ones. Checks such as m_match[i] > i mean "this '(' was closed".
    std::vector<int> m_match;
    bool m_unbalanced = false;
    // Current recursion depth of emitRange, limited by kMaxNesting.
    int m_depth = 0;
    QString m_error;
};

// Pairs parentheses with a stack. A ')' with no open partner is skipped and an unclosed '(' keeps
// -1; both set m_unbalanced, which run() turns into an error before anything is emitted.
Translator::Translator(const QString& source)
    : m_src(source), m_t(TsqlTokenizer::tokenize(source))
{
    const int n = int(m_t.size());
    m_kw.assign(size_t(n), Kw::None);
    m_match.assign(size_t(n), -1);
    std::vector<int> stack;
    for (int i = 0; i < n; ++i) {
        if (kind(i) == Kind::Word)
            m_kw[size_t(i)] = keywordOf(text(i));
        else if (kind(i) == Kind::LParen)
            stack.push_back(i);
        else if (kind(i) == Kind::RParen) {
            if (stack.empty()) {
                m_unbalanced = true;
                continue;
            }
            m_match[size_t(stack.back())] = i;
            m_match[size_t(i)] = stack.back();
            stack.pop_back();
        }
    }
    if (!stack.empty())
        m_unbalanced = true;
}

QString unterminatedText(Kind kind)
{
    switch (kind) {
    case Kind::BlockComment:
        return QStringLiteral("닫히지 않은 주석입니다 (*/ 없음)");
    case Kind::String:
    case Kind::NString:
        return QStringLiteral("닫히지 않은 문자열입니다 (' 없음)");
    default:
        return QStringLiteral("닫히지 않은 이름입니다 (] 또는 \" 없음)");
    }
}

// Keeps only the first error, so the message names the construct that stopped translation rather
// than a later consequence of it.
void Translator::fail(const QString& construct, const QString& why)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("T-SQL 변환 불가: ") + construct + QStringLiteral(" — ") + why;
}

// A name, dotted or bracketed: T, B_PM.pumbun, [dbo].[T], A.*. Returns the end (exclusive).
int Translator::parsePath(int i, int e) const
{
    // Starts after the first part. Each round accepts a dot followed by a word or quoted name, or
    // a final '*', with trivia allowed between them. A dot followed by anything else is left out
    // of the name and j stays before it.
    int j = i + 1;
    for (;;) {
        const int dot = sig(j, e);
        if (dot >= e || kind(dot) != Kind::Dot)
            break;
        const int part = sig(dot + 1, e);
        if (part < e && (kind(part) == Kind::Word || kind(part) == Kind::Quoted)) {
            j = part + 1;
            continue;
        }
        if (part < e && isOp(part, '*'))
            j = part + 1;
        break;
    }
    return j;
}

// INSERT INTO T (columns): T is a table, the parentheses are no call.
bool Translator::isTableName(int i) const
{
    // INSERT T (...) without INTO counts too, since run() adds the INTO.
    const int p = prevSig(i);
    return p >= 0 && (kw(p) == Kw::Into || kw(p) == Kw::Insert);
}

// A call is a word, other than a clause word, NULL or CASE, whose next significant token is '('
// and which does not follow INTO or INSERT. LEFT and RIGHT pass because they sort after the clause
// words. open is written only when this returns true.
bool Translator::isCall(int i, int e, int* open) const
{
    if (kind(i) != Kind::Word || isClauseWord(kw(i)) || kw(i) == Kw::Null || kw(i) == Kw::Case)
        return false;
    const int p = sig(i + 1, e);
    if (p >= e || kind(p) != Kind::LParen || isTableName(i))
        return false;
    *open = p;
    return true;
}

// Counts CASE and END from i, jumping over closed groups so that CASE blocks inside them need no
// counting, and returns the END that brings the count back to zero. Example: CASE WHEN CASE … END
// = 1 THEN 2 END returns the second END. Without one it records a failure and returns -1.
int Translator::findCaseEnd(int i, int e)
{
    int depth = 0;
    for (int j = i; j < e; ++j) {
        if (kind(j) == Kind::LParen && m_match[size_t(j)] > j) {
            j = m_match[size_t(j)];
            continue;
        }
        if (kw(j) == Kw::Case)
            ++depth;
        else if (kw(j) == Kw::End && --depth == 0)
            return j;
    }
    fail(QStringLiteral("CASE"), QStringLiteral("END이 없습니다"));
    return -1;
}

// One operand with its unary signs: literal, name, call, (group), CASE ... END. -1 if the
// token at i starts none.
int Translator::parseFactor(int i, int e)
{
    // Unary signs in a row are skipped in a loop: a long run of them must not recurse.
    while (i < e && (isOp(i, '-') || isOp(i, '+') || isOp(i, '~')))
        i = sig(i + 1, e);
    if (i >= e)
        return -1;
    switch (kind(i)) {
    case Kind::Operator:
        return -1;
    case Kind::Number:
    case Kind::String:
    case Kind::NString:
    case Kind::Variable:
        return i + 1;
    case Kind::LParen:
        // A group is one operand only when its ')' lies inside the range; otherwise the token
        // starts no operand.
        return m_match[size_t(i)] > i && m_match[size_t(i)] < e ? m_match[size_t(i)] + 1 : -1;
    case Kind::Quoted:
        return parsePath(i, e);
    case Kind::Word: {
        const Kw k = kw(i);
        if (k == Kw::Case) {
            const int end = findCaseEnd(i, e);
            return end < 0 ? -1 : end + 1;
        }
        if (k == Kw::Null || k == Kw::CurrentTimestamp)
            return i + 1;
        int open = -1;
        if (isCall(i, e, &open))
            return m_match[size_t(open)] > open && m_match[size_t(open)] < e ? m_match[size_t(open)] + 1 : -1;
        // LEFT or RIGHT not followed by '(' is a join word, not an operand.
        if (k == Kw::Left || k == Kw::Right || isClauseWord(k))
            return -1;
        const int end = parsePath(i, e);
        const int after = sig(end, e);
        // A dotted name directly followed by '(' is a schema-qualified call that no rewrite
        // covers, so it is refused rather than copied. INSERT INTO dbo.T (cols) is excluded by
        // isTableName.
        if (end > i + 1 && after < e && kind(after) == Kind::LParen && !isTableName(i)) {
            // schema.function(...)
            fail(m_src.mid(m_t[size_t(i)].pos, m_t[size_t(after)].pos - m_t[size_t(i)].pos) + QStringLiteral("("),
                 QStringLiteral("지원하지 않는 함수입니다"));
            return -1;
        }
        return end;
    }
    default:
        return -1;
    }
}

// Factors joined by * / %, which bind tighter than + and -.
int Translator::parseTerm(int i, int e)
{
    // Returns the end of the longest run of factors joined by * / %. An operator with no factor
    // after it is left unconsumed for the caller.
    int j = parseFactor(i, e);
    if (j < 0)
        return -1;
    for (;;) {
        const int op = sig(j, e);
        if (op >= e || !(isOp(op, '*') || isOp(op, '/') || isOp(op, '%')))
            return j;
        const int f = parseFactor(sig(op + 1, e), e);
        if (f < 0)
            return j;
        j = f;
    }
}

// Keeps blanks and comments between operands only when they hold a comment.
QString keptGap(QStringView gap)
{
    for (QChar c : gap) {
        if (!c.isSpace())
            return gap.toString();
    }
    return QString();
}

// An additive chain starting at i. A chain holding '+' becomes nested tsql_add calls,
// left-associative; '-' stays native. Returns the end, or -1 when i starts no operand.
int Translator::emitChain(int i, int e, QString& out)
{
    // Example: a + b - c + d gives the steps (+,b), (-,c), (+,d), and acc grows through a,
    // tsql_add(a, b), tsql_add(a, b) - c and tsql_add(tsql_add(a, b) - c, d).
    const int firstEnd = parseTerm(i, e);
    if (firstEnd < 0)
        return -1;
    struct Step {
        int op;
        int begin;
        int end;
    };
    QVarLengthArray<Step, 8> steps;
    int end = firstEnd;
    bool hasPlus = false;
    for (;;) {
        const int op = sig(end, e);
        if (op >= e || !(isOp(op, '+') || isOp(op, '-')))
            break;
        const int next = sig(op + 1, e);
        const int termEnd = parseTerm(next, e);
        // A '+' with no operand after it is an error. A trailing '-' just ends the chain and is
        // copied later as a lone token.
        if (termEnd < 0) {
            if (isOp(op, '+') && !failed())
                fail(QStringLiteral("+"), QStringLiteral("뒤에 피연산자가 없습니다"));
            break;
        }
        hasPlus = hasPlus || isOp(op, '+');
        steps.append(Step{op, next, termEnd});
        end = termEnd;
    }
    // A chain without '+' is copied flat, keeping its original spacing.
    if (!hasPlus) {
        emitFlat(i, end, out);
        return end;
    }
    QString acc;
    emitFlat(i, firstEnd, acc);
    int prevEnd = firstEnd;
    for (const Step& s : steps) {
        const QStringView src(m_src);
        // The gap runs from the first token after the previous term up to the operator token.
        const int gapStart = m_t[size_t(prevEnd)].pos;
        const QStringView before = src.mid(gapStart, m_t[size_t(s.op)].pos - gapStart);
        const int afterStart = m_t[size_t(s.op)].pos + m_t[size_t(s.op)].len;
        const QStringView after = src.mid(afterStart, m_t[size_t(s.begin)].pos - afterStart);
        QString rhs;
        emitFlat(s.begin, s.end, rhs);
        if (isOp(s.op, '+')) {
            acc = QStringLiteral("tsql_add(") + acc + keptGap(before) + QStringLiteral(", ") + keptGap(after) + rhs
                + QStringLiteral(")");
        } else {
            acc += before.toString() + QStringLiteral("-") + after.toString() + rhs;
        }
        prevEnd = s.end;
    }
    out += acc;
    return end;
}

// Tokens of one operand: calls, groups and CASE blocks are translated, the rest copied.
void Translator::emitFlat(int b, int e, QString& out)
{
    int i = b;
    while (i < e && !failed()) {
        int open = -1;
        if (isCall(i, e, &open)) {
            i = emitCall(i, open, out);
            continue;
        }
        if (kw(i) == Kw::Case) {
            const int end = findCaseEnd(i, e);
            if (end < 0)
                return;
            out += text(i);
            emitRange(i + 1, end, out);
            out += text(end);
            i = end + 1;
            continue;
        }
        if (kind(i) == Kind::LParen && m_match[size_t(i)] > i) {
            const int close = m_match[size_t(i)];
            out += QLatin1Char('(');
            emitRange(i + 1, close, out);
            out += QLatin1Char(')');
            i = close + 1;
            continue;
        }
        emitSingle(i, out);
        ++i;
    }
}

// Copies one token, refusing those that cannot pass as written: an unclosed token, a variable, a
// TOP that handleSelect did not take, and a '+' that emitChain could not place. CURRENT_TIMESTAMP
// becomes tsql_getdate().
void Translator::emitSingle(int i, QString& out)
{
    const Token& t = m_t[size_t(i)];
    if (t.unterminated) {
        fail(text(i).left(20).toString(), QStringLiteral("닫히지 않은 문자열, 이름 또는 주석입니다"));
        return;
    }
    switch (t.kind) {
    case Kind::Variable:
        fail(text(i).toString(), QStringLiteral("변수와 @@ 함수는 지원하지 않습니다"));
        return;
    case Kind::NString:
        out += text(i).mid(1);  // N'...' is an ordinary string in SQLite
        return;
    case Kind::Word:
        if (kw(i) == Kw::Top) {
            fail(QStringLiteral("TOP"), QStringLiteral("SELECT 바로 뒤에서만 지원합니다"));
            return;
        }
        if (kw(i) == Kw::CurrentTimestamp) {
            out += QStringLiteral("tsql_getdate()");
            return;
        }
        break;
    case Kind::Operator:
        // A '+' reaching here stands without operands on both sides, so it cannot be decided
        // between addition and concatenation; in SQLite '+' is always numeric.
        if (isOp(i, '+')) {
            fail(QStringLiteral("+"), QStringLiteral("피연산자를 알 수 없습니다"));
            return;
        }
        break;
    default:
        break;
    }
    out += text(i);
}

// Scans a range at one nesting level: chains of operands and the words between them.
void Translator::emitRange(int b, int e, QString& out)
{
    // Groups, calls and CASE blocks nest by recursion: a hostile depth must end in an error,
    // not in a stack overflow.
    if (++m_depth > kMaxNesting) {
        fail(QStringLiteral("( ... )"), QStringLiteral("중첩이 너무 깊습니다 (최대 ") + QString::number(kMaxNesting)
                                            + QStringLiteral("단계)"));
        --m_depth;
        return;
    }
    // Restores m_depth on every return path below, including the loop ending early on failure.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_depth};
    // limit is filled by handleSelect when a SELECT at this level has TOP. compound marks UNION,
    // EXCEPT or INTERSECT at this level, where a trailing LIMIT would cut the whole compound
    // rather than the SELECT that had TOP.
    QString limit;
    bool compound = false;
    int i = b;
    while (i < e && !failed()) {
        if (TsqlTokenizer::isTrivia(kind(i))) {
            out += text(i);
            ++i;
            continue;
        }
        const Kw k = kw(i);
        if (k == Kw::Select) {
            i = handleSelect(i, e, out, limit);
            continue;
        }
        if (k == Kw::Union || k == Kw::Except || k == Kw::Intersect)
            compound = true;
        // An operand chain is tried first. Tokens that start none, such as FROM, commas or a lone
        // operator, come back as -1 and are copied one at a time.
        const int end = emitChain(i, e, out);
        if (end >= 0) {
            i = end;
            continue;
        }
        emitSingle(i, out);
        ++i;
    }
    // Each nesting level keeps its own limit, so a subquery's TOP becomes a LIMIT inside its own
    // parentheses.
    if (!limit.isEmpty()) {
        if (compound)
            fail(QStringLiteral("TOP"), QStringLiteral("UNION과 함께 쓸 수 없습니다"));
        // On a line of its own: a -- comment at the end cannot swallow it.
        out += QStringLiteral("\nLIMIT ") + limit;
    }
}

// SELECT [DISTINCT] TOP n: the TOP goes, its count becomes a LIMIT at the end of the range.
int Translator::handleSelect(int i, int e, QString& out, QString& limit)
{
    // Example: SELECT DISTINCT TOP (10) a FROM t writes SELECT DISTINCT, skips TOP (10), sets
    // limit to 10 and returns the index after ')'. emitRange later appends LIMIT 10.
    out += text(i);
    int k = sig(i + 1, e);
    if (k < e && (kw(k) == Kw::Distinct || kw(k) == Kw::All))
        k = sig(k + 1, e);
    if (k >= e || kw(k) != Kw::Top)
        return i + 1;
    // A second TOP at the same level, as in another UNION branch, would need a second LIMIT at the
    // same end.
    if (!limit.isEmpty()) {
        fail(QStringLiteral("TOP"), QStringLiteral("한 질의에 TOP이 둘 있습니다"));
        return e;
    }
    int count = sig(k + 1, e);
    int after = count + 1;
    if (count < e && kind(count) == Kind::LParen && m_match[size_t(count)] > count) {
        after = m_match[size_t(count)] + 1;
        count = sig(count + 1, e);
        // Inside parentheses only one token may stand, so TOP (5 + 1) is refused by setting count
        // to e.
        if (sig(count + 1, e) != after - 1)
            count = e;
    }
    bool ok = count < e && kind(count) == Kind::Number;
    if (ok) {
        // Every character of the Number token must be a digit, so only a plain non-negative
        // integer becomes the LIMIT.
        for (QChar c : text(count))
            ok = ok && c.isDigit();
    }
    if (!ok) {
        fail(QStringLiteral("TOP"), QStringLiteral("개수는 정수여야 합니다"));
        return e;
    }
    const int next = sig(after, e);
    if (next < e && kw(next) == Kw::Percent) {
        fail(QStringLiteral("TOP ") + text(count).toString() + QStringLiteral(" PERCENT"),
             QStringLiteral("지원하지 않습니다"));
        return e;
    }
    if (next < e && kw(next) == Kw::With) {
        fail(QStringLiteral("TOP ... WITH TIES"), QStringLiteral("지원하지 않습니다"));
        return e;
    }
    limit = text(count).toString();
    // Copies the blanks and DISTINCT or ALL between SELECT and TOP; TOP and its count are left
    // out.
    for (int j = i + 1; j < k; ++j)
        emitSingle(j, out);
    return after;
}

// Joins a range's non-trivia tokens without blanks; for example, varchar ( 10 ) gives varchar(10).
// plain stays true only if every token is a word, number, parenthesis or comma, so a type holding
// quotes or operators is refused before it is placed between single quotes in tsql_convert or
// tsql_cast.
QString Translator::compactText(int b, int e, bool* plain) const
{
    QString s;
    *plain = true;
    for (int i = b; i < e; ++i) {
        const Kind k = kind(i);
        if (TsqlTokenizer::isTrivia(k))
            continue;
        if (k != Kind::Word && k != Kind::Number && k != Kind::LParen && k != Kind::RParen && k != Kind::Comma)
            *plain = false;
        s += text(i);
    }
    return s;
}

// Splits a call's inside at top-level commas, jumping over nested groups. An empty or blank inside
// gives no arguments, so GETDATE() counts zero, while f(a,) gives two, the last one empty.
QList<QPair<int, int>> Translator::splitArguments(int open) const
{
    QList<QPair<int, int>> args;
    const int close = m_match[size_t(open)];
    int start = open + 1;
    for (int i = open + 1; i < close; ++i) {
        if (kind(i) == Kind::LParen && m_match[size_t(i)] > i) {
            i = m_match[size_t(i)];
            continue;
        }
        if (kind(i) == Kind::Comma) {
            args.append({start, i});
            start = i + 1;
        }
    }
    if (sig(start, close) < close || !args.isEmpty())
        args.append({start, close});
    return args;
}

// An argument without its outer blanks; a -- comment at its end keeps its line feed.
void Translator::emitArgument(int b, int e, QString& out)
{
    while (b < e && kind(b) == Kind::Space)
        ++b;
    while (e > b && kind(e - 1) == Kind::Space)
        --e;
    emitRange(b, e, out);
    // The line feed keeps the ')' or ", style" written after the argument out of the comment.
    if (e > b && kind(e - 1) == Kind::LineComment)
        out += QLatin1Char('\n');
}

// Rewrites the call by its keyword and returns the index after its ')', where emitFlat resumes. A
// name the switch does not list is refused, so only the listed functions reach SQLite.
int Translator::emitCall(int name, int open, QString& out)
{
    const int close = m_match[size_t(open)];
    // Returning the token count moves past the end of any range the caller is scanning.
    if (close < 0) {
        fail(text(name).toString() + QStringLiteral("("), QStringLiteral("괄호가 닫히지 않았습니다"));
        return int(m_t.size());
    }
    const QString callName = text(name).toString().toUpper() + QStringLiteral("(");
    const QList<QPair<int, int>> args = splitArguments(open);
    // Reports false on a wrong argument count and also when an earlier step has already failed.
    auto requireArgs = [&](qsizetype min, qsizetype max) {
        if (args.size() < min || args.size() > max)
            fail(callName, QStringLiteral("인수의 개수가 맞지 않습니다"));
        return !failed();
    };
    // Keeps the arguments as written, translated one nesting level deeper.
    auto plainCall = [&](const QString& replacement) {
        out += replacement;
        out += QLatin1Char('(');
        emitRange(open + 1, close, out);
        out += QLatin1Char(')');
    };
    switch (kw(name)) {
    case Kw::IsNull:
        if (requireArgs(2, 2))
            plainCall(QStringLiteral("coalesce"));
        break;
    case Kw::Left:
    case Kw::Right:
        if (requireArgs(2, 2))
            plainCall(kw(name) == Kw::Left ? QStringLiteral("tsql_left") : QStringLiteral("tsql_right"));
        break;
    case Kw::GetDate:
        if (requireArgs(0, 0))
            out += QStringLiteral("tsql_getdate()");
        break;
    case Kw::ObjectId:
        // A table's or view's id when it exists, NULL otherwise, as SQL Server answers; the
        // file's own catalogue stands in for sys.objects (a "dbo." prefix is the same table).
        if (requireArgs(1, 1)) {
            out += QStringLiteral("(SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = "
                                  "tsql_object_name(");
            emitArgument(open + 1, close, out);
            // The subquery yields 1 or NULL; COLLATE NOCASE makes the name comparison ignore case.
            out += QStringLiteral(") COLLATE NOCASE)");
        }
        break;
    case Kw::Convert: {
        if (!requireArgs(2, 3))
            break;
        bool plain = false;
        const QString type = compactText(args[0].first, args[0].second, &plain);
        // The type must be plain and known to TsqlFunctions::parseTargetType before it is quoted.
        if (!plain || TsqlFunctions::parseTargetType(type).kind == TsqlFunctions::TargetType::Kind::None) {
            fail(QStringLiteral("CONVERT(") + type, QStringLiteral("지원하지 않는 형식입니다"));
            break;
        }
        QString style;
        if (args.size() == 3) {
            style = compactText(args[2].first, args[2].second, &plain);
            bool isInt = false;
            const int value = style.toInt(&isInt);
            if (!isInt || !TsqlFunctions::isSupportedStyle(value)) {
                fail(QStringLiteral("CONVERT style ") + style, QStringLiteral("지원하는 형식은 108, 114, 120, 121입니다"));
                break;
            }
        }
        // Example: CONVERT(varchar(10), d, 120) becomes tsql_convert('varchar(10)', d, 120).
        out += QStringLiteral("tsql_convert('") + type + QStringLiteral("', ");
        emitArgument(args[1].first, args[1].second, out);
        if (!style.isEmpty())
            out += QStringLiteral(", ") + style;
        out += QLatin1Char(')');
        break;
    }
    case Kw::Cast: {
        // Keeps the last AS outside nested groups. In CAST(CAST(x AS int) AS varchar) the inner AS
        // sits inside a skipped group, so the outer one is found.
        int as = -1;
        for (int i = open + 1; i < close; ++i) {
            if (kind(i) == Kind::LParen && m_match[size_t(i)] > i)
                i = m_match[size_t(i)];
            else if (kw(i) == Kw::As)
                as = i;
        }
        if (as < 0) {
            fail(callName, QStringLiteral("AS 형식이 없습니다"));
            break;
        }
        bool plain = false;
        const QString type = compactText(as + 1, close, &plain);
        if (!plain || TsqlFunctions::parseTargetType(type).kind == TsqlFunctions::TargetType::Kind::None) {
            fail(QStringLiteral("CAST(... AS ") + type + QStringLiteral(")"), QStringLiteral("지원하지 않는 형식입니다"));
            break;
        }
        out += QStringLiteral("tsql_cast(");
        emitArgument(open + 1, as, out);
        // Example: CAST(x AS int) becomes tsql_cast(x, 'int').
        out += QStringLiteral(", '") + type + QStringLiteral("')");
        break;
    }
    case Kw::KnownFunction:
        // Copies the name and any trivia between it and '(' unchanged.
        out += text(name);
        for (int i = name + 1; i < open; ++i)
            out += text(i);
        out += QLatin1Char('(');
        emitRange(open + 1, close, out);
        out += QLatin1Char(')');
        break;
    default:
        fail(text(name).toString() + QStringLiteral("("), QStringLiteral("지원하지 않는 함수입니다"));
        break;
    }
    return close + 1;
}

// Compares two names ignoring case and one pair of surrounding brackets or double quotes, so [a]
// and A match, while dbo.A and A do not.
bool sameName(QStringView a, QStringView b)
{
    auto bare = [](QStringView s) {
        if (s.size() >= 2 && ((s.front() == QLatin1Char('[') && s.back() == QLatin1Char(']'))
                              || (s.front() == QLatin1Char('"') && s.back() == QLatin1Char('"'))))
            return s.mid(1, s.size() - 2);
        return s;
    };
    return bare(a).compare(bare(b), Qt::CaseInsensitive) == 0;
}

// UPDATE alias SET ... FROM table alias WHERE ...: SQLite names the alias in the UPDATE.
void Translator::translateUpdate(int u, int end, QString& out)
{
    const int target = sig(u + 1, end);
    if (target >= end || (kind(target) != Kind::Word && kind(target) != Kind::Quoted) || isClauseWord(kw(target))) {
        fail(QStringLiteral("UPDATE"), QStringLiteral("갱신할 테이블 이름이 없습니다"));
        return;
    }
    const int targetEnd = parsePath(target, end);
    int from = -1;
    // Groups are skipped, so the FROM of a subquery in SET is not taken for the statement's FROM.
    for (int j = targetEnd; j < end; ++j) {
        if (kind(j) == Kind::LParen && m_match[size_t(j)] > j) {
            j = m_match[size_t(j)];
            continue;
        }
        if (kw(j) == Kw::From) {
            from = j;
            break;
        }
    }
    // Without FROM this is a plain UPDATE, translated as a whole.
    if (from < 0) {
        emitRange(0, end, out);
        return;
    }
    int where = end;
    for (int j = from + 1; j < end; ++j) {
        if (kind(j) == Kind::LParen && m_match[size_t(j)] > j) {
            j = m_match[size_t(j)];
            continue;
        }
        if (kw(j) == Kw::Where) {
            where = j;
            break;
        }
    }
    const QString construct = QStringLiteral("UPDATE … FROM");
    const QString why = QStringLiteral("FROM에 갱신 대상 별칭의 테이블 하나만 있는 형태만 바꿀 수 있습니다");
    // FROM must hold exactly one table with an optional alias; a join, a comma or anything else
    // before WHERE is refused.
    const int table = sig(from + 1, where);
    if (table >= where || (kind(table) != Kind::Word && kind(table) != Kind::Quoted) || isClauseWord(kw(table))) {
        fail(construct, why);
        return;
    }
    const int tableEnd = parsePath(table, where);
    int alias = sig(tableEnd, where);
    if (alias < where && kw(alias) == Kw::As)
        alias = sig(alias + 1, where);
    int rest = where;
    if (alias < where) {
        if ((kind(alias) != Kind::Word && kind(alias) != Kind::Quoted) || isClauseWord(kw(alias))) {
            fail(construct, why);
            return;
        }
        rest = sig(alias + 1, where);
    }
    if (rest < where) {
        fail(construct, why);
        return;
    }
    // The last part of a dotted target such as dbo.a is the name compared.
    const QStringView targetName = text(targetEnd - 1);
    const QStringView tableText = QStringView(m_src).mid(m_t[size_t(table)].pos,
                                                         m_t[size_t(tableEnd - 1)].pos + m_t[size_t(tableEnd - 1)].len - m_t[size_t(table)].pos);
    // The alias, or the table's last name part when there is no alias, must equal the UPDATE
    // target, so the rewritten statement updates the table that was named. UPDATE T SET … FROM T
    // WHERE … passes this way.
    if (alias < where ? !sameName(text(alias), targetName) : !sameName(text(tableEnd - 1), targetName)) {
        fail(construct, why);
        return;
    }
    for (int j = 0; j < target; ++j)
        out += text(j);
    out += tableText;
    if (alias < where)
        out += QStringLiteral(" AS ") + text(alias);
    emitRange(targetEnd, from, out);
    if (where < end) {
        // Keeps WHERE apart from the last SET token when no blank stood before FROM.
        if (!out.isEmpty() && !out.back().isSpace())
            out += QLatin1Char('\n');
        emitRange(where, end, out);
    }
}

// DELETE table [WHERE ...] → DELETE FROM table [WHERE ...]
void Translator::translateDelete(int d, int end, QString& out)
{
    // DELETE FROM is already SQLite's form and passes through emitRange. DELETE T … gets FROM
    // after DELETE, and DELETE a FROM T a is refused.
    const int next = sig(d + 1, end);
    if (next >= end || kw(next) == Kw::From) {
        emitRange(0, end, out);
        return;
    }
    if (kind(next) != Kind::Word && kind(next) != Kind::Quoted) {
        fail(QStringLiteral("DELETE ") + text(next).toString(), QStringLiteral("지원하지 않는 형태입니다"));
        return;
    }
    const int after = sig(parsePath(next, end), end);
    if (after < end && kw(after) == Kw::From) {
        fail(QStringLiteral("DELETE … FROM"), QStringLiteral("별칭과 FROM이 있는 DELETE는 바꿀 수 없습니다"));
        return;
    }
    for (int j = 0; j <= d; ++j)
        out += text(j);
    out += QStringLiteral(" FROM");
    emitRange(d + 1, end, out);
}

Translation Translator::run()
{
    const int n = int(m_t.size());
    // An unclosed comment, string or name would swallow the rest of the statement unseen
    // ("... /* note WHERE a = 2" would update every row): refused for every statement.
    for (const Token& t : m_t) {
        if (t.unterminated) {
            fail(QStringView(m_src).mid(t.pos, t.len).left(20).toString(), unterminatedText(t.kind));
            return Translation{false, QString(), m_error};
        }
    }
    const int first = sig(0, n);
    // An empty or comment-only statement is returned unchanged.
    if (first >= n)
        return Translation{true, m_src, QString()};
    switch (kw(first)) {
    // These statements need no rewrite and go to SQLite as written; END here is SQLite's END
    // [TRANSACTION].
    case Kw::Create: case Kw::Drop: case Kw::Alter: case Kw::Pragma: case Kw::Begin: case Kw::Commit:
    case Kw::Rollback: case Kw::Savepoint: case Kw::Release: case Kw::Vacuum: case Kw::Analyze:
    case Kw::Reindex: case Kw::End:
        return Translation{true, m_src, QString()};
    default:
        break;
    }
    // A trailing semicolon (and whatever blanks follow it) is dropped; any other one means
    // several statements, which run one at a time.
    int end = n;
    const int last = [&] {
        int j = n - 1;
        while (j >= 0 && TsqlTokenizer::isTrivia(kind(j)))
            --j;
        return j;
    }();
    if (last >= 0 && kind(last) == Kind::Semicolon)
        end = last;
    for (int j = 0; j < end; ++j) {
        if (kind(j) == Kind::Semicolon) {
            fail(QStringLiteral(";"), QStringLiteral("문장을 하나씩 실행해야 합니다"));
            return Translation{false, QString(), m_error};
        }
    }
    // Unbalanced parentheses are refused here because every later step relies on m_match pairs.
    if (m_unbalanced) {
        fail(QStringLiteral("( )"), QStringLiteral("괄호의 짝이 맞지 않습니다"));
        return Translation{false, QString(), m_error};
    }
    QString out;
    out.reserve(m_src.size() + 64);
    switch (kw(first)) {
    case Kw::Update:
        translateUpdate(first, end, out);
        break;
    case Kw::Delete:
        translateDelete(first, end, out);
        break;
    case Kw::Insert: {
        // T-SQL's INSERT without INTO; SQLite's INSERT OR ... stays as it is.
        const int next = sig(first + 1, end);
        // A table name after INSERT gets INTO added. INTO itself, or a clause word such as OR in
        // INSERT OR REPLACE, sends the whole statement through emitRange unchanged.
        if (next < end && (kind(next) == Kind::Quoted || (kind(next) == Kind::Word && !isClauseWord(kw(next))))) {
            for (int j = 0; j <= first; ++j)
                out += text(j);
            out += QStringLiteral(" INTO");
            emitRange(first + 1, end, out);
        } else {
            emitRange(0, end, out);
        }
        break;
    }
    case Kw::Select:
    case Kw::With:
        emitRange(0, end, out);
        break;
    default:
        // A statement opening with '(' is scanned like a SELECT.
        if (kind(first) == Kind::LParen)
            emitRange(0, end, out);
        else
            fail(text(first).toString(), QStringLiteral("지원하지 않는 문장입니다"));
        break;
    }
    // On any failure the partial output is discarded, so no half-translated statement is returned.
    if (failed())
        return Translation{false, QString(), m_error};
    return Translation{true, out, QString()};
}

constexpr int kCacheLimit = 4096;

// The mutex guards entries; failed translations are cached as well as successful ones.
struct TranslationCache {
    QMutex mutex;
    QHash<QString, Translation> entries;
};

// A function-local static, built once on first use; C++ makes that initialization thread-safe.
TranslationCache& cache()
{
    static TranslationCache c;
    return c;
}

} // namespace

Translation translateAsWritten(const QString& tsql)
{
    return Translator(tsql).run();
}

Translation translateUncached(const QString& tsql)
{
    Translation t = translateAsWritten(tsql);
    if (t.ok)
        t.sql = TsqlPushDown::leftJoinKey(TsqlPushDown::rightJoinKey(t.sql));
    return t;
}

Translation translate(const QString& tsql)
{
    TranslationCache& c = cache();
    {
        QMutexLocker lock(&c.mutex);
        const auto it = c.entries.constFind(tsql);
        if (it != c.entries.constEnd())
            return it.value();
    }
    // Translation runs outside the lock so other threads are not held up. Two threads may
    // translate the same text at once, and the later insert replaces the earlier entry.
    Translation t = translateUncached(tsql);
    QMutexLocker lock(&c.mutex);
    // Statements carry their values in the text, so most are seen once: start over rather
    // than grow without bound.
    if (c.entries.size() >= kCacheLimit)
        c.entries.clear();
    c.entries.insert(tsql, t);
    return t;
}

// Cuts a batch at semicolons outside parentheses and, after CREATE … TRIGGER, outside its BEGIN …
// END body, returning each statement trimmed and without its semicolon. Pieces holding only blanks
// and comments are dropped, and a comment after a semicolon goes with the next statement. Example:
// CREATE TRIGGER t AFTER INSERT ON x BEGIN UPDATE y SET a = 1; END; gives one statement.
QStringList splitStatements(const QString& batch)
{
    QStringList out;
    const std::vector<Token> tokens = TsqlTokenizer::tokenize(batch);
    int start = 0;
    int depth = 0;
    bool hasContent = false;
    int words = 0;
    bool create = false;
    bool trigger = false;
    int body = 0;  // BEGIN ... END nesting inside a CREATE TRIGGER
    // Resets every counter, so each statement is judged on its own words.
    auto finish = [&](int endPos) {
        if (hasContent)
            out << batch.mid(start, endPos - start).trimmed();
        hasContent = false;
        words = 0;
        create = trigger = false;
        body = 0;
        depth = 0;
    };
    for (const Token& t : tokens) {
        if (TsqlTokenizer::isTrivia(t.kind))
            continue;
        if (t.kind == Kind::Semicolon) {
            if (depth == 0 && (!trigger || body == 0)) {
                finish(t.pos);
                start = t.pos + t.len;
            }
            continue;
        }
        hasContent = true;
        if (t.kind == Kind::LParen) {
            ++depth;
        } else if (t.kind == Kind::RParen) {
            // depth never drops below zero, so a stray ')' cannot stop later semicolons from
            // splitting.
            depth = std::max(0, depth - 1);
        } else if (t.kind == Kind::Word) {
            const Kw k = keywordOf(QStringView(batch).mid(t.pos, t.len));
            // words counts the statement's words. TRIGGER is recognized only as the second or
            // third word, as in CREATE TRIGGER or CREATE TEMP TRIGGER.
            if (words++ == 0)
                create = k == Kw::Create;
            else if (create && !trigger && words <= 3 && k == Kw::Trigger)
                trigger = true;
            if (trigger) {
                // A CASE inside the body is counted too, so its END does not close the body early.
                if (k == Kw::Begin || (body > 0 && k == Kw::Case))
                    ++body;
                else if (k == Kw::End && body > 0)
                    --body;
            }
        }
    }
    // Text after the last semicolon forms the final statement, if it holds anything.
    finish(int(batch.size()));
    return out;
}

bool registerTsqlFunctions(sqlite3* handle, QString* error)
{
    // A null handle is refused before any registration is attempted.
    if (!handle) {
        if (error)
            *error = QStringLiteral("SQLite 연결이 없습니다");
        return false;
    }
    return TsqlFunctions::registerAll(handle, error);
}

} // namespace TsqlBridge

/*
 * Serializes a KeptEntry to compact JSON and back, judges a kept check against rows read from the
 * server, and freezes the time in SQL statements. toJson writes a format number that fromJson
 * requires, and writes the optional parts (expected rows, check, otherwise, numbering) only when
 * present; fromJson leaves them empty or unset when absent. Check::accepts, seen and expected
 * share one order of modes, so a refusal text shows the same measure the comparison used.
 * withEntryTime replaces each argument-less getdate() call with a literal of the entry time.
 */
#include "db/OutboxEntry.h"

#include "db/SqlValue.h"
#include "db/TsqlTokenizer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// fromJson rejects any other value, including a missing one, which reads as 0.
constexpr int kFormat = 1;

QString timeText(const QDateTime& when)
{
    // Millisecond precision; fromJson parses the same pattern, so the time round-trips to the
    // millisecond.
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QJsonArray toArray(const QStringList& list)
{
    QJsonArray a;
    for (const QString& s : list)
        a.append(s);
    return a;
}

QStringList toList(const QJsonValue& v)
{
    // A value that is not an array yields an empty list, so an absent key such as otherwise reads
    // back as empty.
    QStringList out;
    for (const QJsonValue& s : v.toArray())
        out << s.toString();
    return out;
}

QJsonArray rowsToArray(const QList<QStringList>& rows)
{
    QJsonArray a;
    for (const QStringList& row : rows)
        a.append(toArray(row));
    return a;
}

QList<QStringList> arrayToRows(const QJsonValue& v)
{
    QList<QStringList> out;
    for (const QJsonValue& row : v.toArray())
        out << toList(row);
    return out;
}

QString firstText(const QList<QVariantList>& rows)
{
    if (rows.isEmpty() || rows.first().isEmpty() || rows.first().first().isNull())
        return QString();
    return rows.first().first().toString();
}

QString rowsText(const QList<QStringList>& rows)
{
    QStringList lines;
    for (const QStringList& row : rows)
        lines << row.join(QLatin1Char('/'));
    // Fields are joined with '/' and rows with ", ", so rows A,1 and B,2 become "A/1, B/2"; no
    // rows give a fixed word.
    return lines.isEmpty() ? QStringLiteral("없음") : lines.join(QStringLiteral(", "));
}

} // namespace

// Turns each field into text so that server rows can be compared with the rows stored in the
// entry's JSON, which holds only strings.
QList<QStringList> rowTexts(const QList<QVariantList>& rows)
{
    QList<QStringList> out;
    out.reserve(rows.size());
    for (const QVariantList& row : rows) {
        QStringList fields;
        for (const QVariant& v : row)
            fields << v.toString();
        out << fields;
    }
    return out;
}

bool KeptEntry::Check::accepts(const QList<QVariantList>& rows) const
{
    // The modes are tried in order. Whole rows compare each field as text. Next, a count of 0 or
    // more compares the number of rows, where 0 means no row may exist. Last, the first value is
    // compared as text, with an empty or null result giving "".
    if (wholeRows)
        return rowTexts(rows) == expectedRows;
    if (expectedRowCount >= 0)
        return rows.size() == expectedRowCount;
    return firstText(rows) == expectedValue;
}

QString KeptEntry::Check::seen(const QList<QVariantList>& rows) const
{
    if (wholeRows)
        return rowsText(rowTexts(rows));
    // Mirrors accepts: the row count in count mode, the first value in value mode.
    return expectedRowCount >= 0 ? QString::number(rows.size()) : firstText(rows);
}

QString KeptEntry::Check::expected() const
{
    if (wholeRows)
        return rowsText(expectedRows);
    return expectedRowCount >= 0 ? QString::number(expectedRowCount) : expectedValue;
}

QByteArray KeptEntry::toJson() const
{
    QJsonObject o;
    o[QStringLiteral("format")] = kFormat;
    o[QStringLiteral("kind")] = kind;
    o[QStringLiteral("result")] = resultKey;
    o[QStringLiteral("workOrder")] = workOrderKey;
    o[QStringLiteral("step")] = stepKey;
    o[QStringLiteral("worker")] = worker;
    o[QStringLiteral("at")] = timeText(enteredAt);
    o[QStringLiteral("statements")] = toArray(statements);
    // Written only when set, as a plain int; fromJson narrows it back to qint16.
    if (expectedRows)
        o[QStringLiteral("expectedRows")] = int(*expectedRows);
    if (check)
        o[QStringLiteral("check")] = QJsonObject{{QStringLiteral("statement"), check->statement},
                                                 {QStringLiteral("value"), check->expectedValue},
                                                 {QStringLiteral("rows"), check->expectedRowCount},
                                                 {QStringLiteral("wholeRows"), check->wholeRows},
                                                 {QStringLiteral("expectedRows"), rowsToArray(check->expectedRows)}};
    if (!otherwise.isEmpty())
        o[QStringLiteral("otherwise")] = toArray(otherwise);
    if (numbering)
        o[QStringLiteral("numbering")] = QJsonObject{{QStringLiteral("statement"), numbering->numberStatement},
                                                     {QStringLiteral("prefix"), numbering->dayPrefix},
                                                     {QStringLiteral("placeholder"), numbering->placeholder}};
    QJsonArray values;
    // Each label and text pair goes out as a two-element array, which keeps the pairs in their
    // order.
    for (const auto& [label, text] : entered)
        values.append(QJsonArray{label, text});
    o[QStringLiteral("entered")] = values;
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<KeptEntry> KeptEntry::fromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("format")).toInt() != kFormat)
        return std::nullopt;
    KeptEntry e;
    e.kind = o.value(QStringLiteral("kind")).toString();
    e.resultKey = o.value(QStringLiteral("result")).toString();
    e.workOrderKey = o.value(QStringLiteral("workOrder")).toString();
    e.stepKey = o.value(QStringLiteral("step")).toString();
    e.worker = o.value(QStringLiteral("worker")).toString();
    e.enteredAt = QDateTime::fromString(o.value(QStringLiteral("at")).toString(), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    e.statements = toList(o.value(QStringLiteral("statements")));
    if (o.contains(QStringLiteral("expectedRows")))
        e.expectedRows = qint16(o.value(QStringLiteral("expectedRows")).toInt());
    if (o.contains(QStringLiteral("check"))) {
        const QJsonObject c = o.value(QStringLiteral("check")).toObject();
        // A missing rows key reads as -1, which turns count mode off, so such a check compares by
        // value.
        e.check = Check{c.value(QStringLiteral("statement")).toString(), c.value(QStringLiteral("value")).toString(),
                        c.value(QStringLiteral("rows")).toInt(-1), c.value(QStringLiteral("wholeRows")).toBool(),
                        arrayToRows(c.value(QStringLiteral("expectedRows")))};
    }
    e.otherwise = toList(o.value(QStringLiteral("otherwise")));
    if (o.contains(QStringLiteral("numbering"))) {
        const QJsonObject n = o.value(QStringLiteral("numbering")).toObject();
        e.numbering = Numbering{n.value(QStringLiteral("statement")).toString(), n.value(QStringLiteral("prefix")).toString(),
                                n.value(QStringLiteral("placeholder")).toString()};
    }
    for (const QJsonValue& v : o.value(QStringLiteral("entered")).toArray()) {
        const QJsonArray pair = v.toArray();
        // A shorter pair reads its missing items as empty text.
        e.entered.append({pair.at(0).toString(), pair.at(1).toString()});
    }
    return e;
}

QString withEntryTime(const QString& statement, const QDateTime& when)
{
    using TsqlTokenizer::Kind;
    const std::vector<TsqlTokenizer::Token> tokens = TsqlTokenizer::tokenize(statement);
    // Style 121 (ODBC canonical, yyyy-mm-dd hh:mi:ss.mmm) reads the same under every
    // language and date format of the server.
    const QString literal = QStringLiteral("CONVERT(datetime, ")
                          + SqlValue::quoted(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))) + QStringLiteral(", 121)");
    // The next token that is not blank or a comment, from index i on.
    const auto next = [&](size_t i) {
        // Skips blanks and comments, so a space or a comment between getdate and its parentheses,
        // or inside them, still matches.
        while (i < tokens.size() && TsqlTokenizer::isTrivia(tokens[i].kind))
            ++i;
        return i;
    };
    QString out;
    out.reserve(statement.size());
    // copied marks the first character of the statement not yet in out; text between matches is
    // copied unchanged.
    int copied = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const TsqlTokenizer::Token& t = tokens[i];
        // Only tokens the tokenizer reports as words are considered, compared case-insensitively,
        // so GETDATE and GetDate match too.
        if (t.kind != Kind::Word
            || QStringView(statement).mid(t.pos, t.len).compare(QLatin1String("getdate"), Qt::CaseInsensitive) != 0)
            continue;
        // A name qualified by a dot (dbo.getdate, x.getdate) is something else.
        if (i > 0 && tokens[i - 1].kind == Kind::Dot)
            continue;
        const size_t open = next(i + 1);
        // A bare getdate, or a call with anything between its parentheses, is left unchanged.
        if (open >= tokens.size() || tokens[open].kind != Kind::LParen)
            continue;
        const size_t close = next(open + 1);
        if (close >= tokens.size() || tokens[close].kind != Kind::RParen)
            continue;
        out += QStringView(statement).mid(copied, t.pos - copied);
        out += literal;
        // The whole span from getdate to its closing parenthesis, including any blanks inside, is
        // replaced, and scanning resumes after that parenthesis.
        copied = tokens[close].pos + tokens[close].len;
        i = close;
    }
    out += QStringView(statement).mid(copied);
    return out;
}

QStringList withEntryTime(const QStringList& statements, const QDateTime& when)
{
    QStringList out;
    out.reserve(statements.size());
    // Each statement is rewritten on its own with the same time, so all statements of one entry
    // carry an identical entry time.
    for (const QString& s : statements)
        out << withEntryTime(s, when);
    return out;
}

/*
 * Splits T-SQL text into tokens in one left-to-right pass. Each turn of the loop picks a branch
 * from the current character and at most the next one, moves i past the token and records its
 * start and length, so consecutive tokens tile the text with no gap or overlap. A quoted run or
 * block comment that reaches the end of the text still becomes one token, flagged unterminated,
 * rather than failing. Lookahead goes through a helper that yields a null character past the end,
 * so peeking never reads outside the view.
 */
#include "db/TsqlTokenizer.h"

namespace TsqlTokenizer {

namespace {

// Any non-ASCII character that is not a space counts, so Hangul and other scripts form words.
// Digits are excluded, so a leading digit always goes to the number branch.
bool isWordStart(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '#';
    return !c.isSpace();
}

// Adds digits, '$' and '@' to the start set, so "col1" and "a$b" stay one word.
bool isWordPart(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
            || u == '#' || u == '$' || u == '@';
    return !c.isSpace();
}

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

} // namespace

std::vector<Token> tokenize(QStringView text)
{
    std::vector<Token> out;
    // Only a capacity guess of about one token per three characters; the vector still grows if the
    // guess is short.
    out.reserve(text.size() / 3 + 4);
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto at = [&](qsizetype k) { return k < n ? text[k] : QChar(); };
    while (i < n) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        const qsizetype start = i;
        // The length 1 is provisional; every branch moves i, and the length is recomputed from it
        // at the end of the loop.
        Token t{Kind::Other, false, int(start), 1};
        if (c.isSpace()) {
            while (i < n && text[i].isSpace())
                ++i;
            t.kind = Kind::Space;
        } else if (u == '-' && at(i + 1) == QLatin1Char('-')) {
            while (i < n && text[i] != QLatin1Char('\n'))
                ++i;
            t.kind = Kind::LineComment;
        } else if (u == '/' && at(i + 1) == QLatin1Char('*')) {
            i += 2;
            t.unterminated = true;
            while (i < n) {
                if (text[i] == QLatin1Char('*') && at(i + 1) == QLatin1Char('/')) {
                    i += 2;
                    t.unterminated = false;
                    break;
                }
                ++i;
            }
            t.kind = Kind::BlockComment;
        } else if (u == '\'' || ((u == 'N' || u == 'n') && at(i + 1) == QLatin1Char('\''))) {
            t.kind = u == '\'' ? Kind::String : Kind::NString;
            i += u == '\'' ? 1 : 2;
            t.unterminated = true;
            while (i < n) {
                if (text[i] == QLatin1Char('\'')) {
                    // A doubled quote is an escaped quote, so 'it''s' is a single String token.
                    if (at(i + 1) == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    t.unterminated = false;
                    break;
                }
                ++i;
            }
        } else if (u == '[' || u == '"') {
            const QChar close = u == '[' ? QLatin1Char(']') : QLatin1Char('"');
            ++i;
            t.kind = Kind::Quoted;
            t.unterminated = true;
            while (i < n) {
                if (text[i] == close) {
                    // The same doubling applies here: [a]]b] and "a""b" are each one Quoted token.
                    if (at(i + 1) == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    t.unterminated = false;
                    break;
                }
                ++i;
            }
        } else if (isDigit(c) || (u == '.' && isDigit(at(i + 1)))) {
            t.kind = Kind::Number;
            if (u == '0' && (at(i + 1) == QLatin1Char('x') || at(i + 1) == QLatin1Char('X'))) {
                i += 2;
                while (i < n && (isDigit(text[i]) || (text[i].toLower() >= QLatin1Char('a') && text[i].toLower() <= QLatin1Char('f'))))
                    ++i;
            } else {
                while (i < n && isDigit(text[i]))
                    ++i;
                if (i < n && text[i] == QLatin1Char('.')) {
                    ++i;
                    while (i < n && isDigit(text[i]))
                        ++i;
                }
                // The exponent is taken only when digits follow. For "1e+x", the number is "1",
                // and "e", "+" and "x" become separate tokens.
                if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
                    qsizetype k = i + 1;
                    if (k < n && (text[k] == QLatin1Char('+') || text[k] == QLatin1Char('-')))
                        ++k;
                    if (k < n && isDigit(text[k])) {
                        i = k;
                        while (i < n && isDigit(text[i]))
                            ++i;
                    }
                }
            }
        } else if (u == '@') {
            // A lone "@" with no name after it is still a Variable, of length 1.
            ++i;
            if (at(i) == QLatin1Char('@'))
                ++i;
            while (i < n && isWordPart(text[i]))
                ++i;
            t.kind = Kind::Variable;
        } else if (isWordStart(c)) {
            while (i < n && isWordPart(text[i]))
                ++i;
            t.kind = Kind::Word;
        } else {
            ++i;
            switch (u) {
            case '(': t.kind = Kind::LParen; break;
            case ')': t.kind = Kind::RParen; break;
            case ',': t.kind = Kind::Comma; break;
            case '.': t.kind = Kind::Dot; break;
            case ';': t.kind = Kind::Semicolon; break;
            case '<':
                t.kind = Kind::Operator;
                // Builds the two-character forms <> and <=, while >=, != , !< and !> are handled
                // in the next case. Any other operator character is one character long.
                if (at(i) == QLatin1Char('>') || at(i) == QLatin1Char('='))
                    ++i;
                break;
            case '>':
            case '!':
                t.kind = Kind::Operator;
                if (at(i) == QLatin1Char('=') || (u == '!' && (at(i) == QLatin1Char('<') || at(i) == QLatin1Char('>'))))
                    ++i;
                break;
            case '+': case '-': case '*': case '/': case '%': case '=': case '&': case '|': case '^': case '~':
                t.kind = Kind::Operator;
                break;
            default:
                t.kind = Kind::Other;
                break;
            }
        }
        t.len = int(i - start);
        out.push_back(t);
    }
    return out;
}

} // namespace TsqlTokenizer

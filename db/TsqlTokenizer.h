#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// Tokens of one T-SQL text. Every token keeps its place in the source, so the parts the
// bridge leaves alone are written back byte for byte.
namespace TsqlTokenizer {

enum class Kind : unsigned char {
    Space,         // blanks, tabs, line breaks
    LineComment,   // -- up to (not including) the line feed
    BlockComment,  // /* ... */
    Word,          // identifier or keyword, Hangul included
    Quoted,        // [bracketed] or "double-quoted" identifier
    String,        // '...'
    NString,       // N'...'
    Number,        // 12, 1.5, .5, 1e3, 0x1F
    Variable,      // @name, @@name
    Operator,      // + - * / % = <> != < > <= >= & | ^ ~ !< !>
    LParen,
    RParen,
    Comma,
    Dot,
    Semicolon,
    Other          // anything else, one character
};

struct Token {
    Kind kind;
    bool unterminated = false;  // a string, bracket or block comment the text ends inside
    int pos;
    int len;
};

// Splits `text` into tokens covering it completely and in order.
std::vector<Token> tokenize(QStringView text);

inline bool isTrivia(Kind k)
{
    return k == Kind::Space || k == Kind::LineComment || k == Kind::BlockComment;
}

} // namespace TsqlTokenizer

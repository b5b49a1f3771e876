#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The one place where a value becomes part of a statement's text. Statements are built as
// text with values between single quotes; every such value goes through sqlText(), which
// doubles its single quotes, so a remark like O'Neil is stored as typed and can never end
// the literal early. Values meant as numbers are checked with sqlNumber() first.
namespace SqlValue {

// The value with each ' doubled, to be placed between single quotes.
QString sqlText(const QString& value);
// The value as a quoted literal: '…' around sqlText(value).
QString quoted(const QString& value);
// A date as statements write it: yyyy-MM-dd.
QString isoDate(const QDate& date);

// A number typed or read as text (blanks around it allowed, optional sign, optional
// decimal point, no thousands separators), in the canonical form it enters a statement
// with; nullopt when the text is not a number.
std::optional<QString> sqlNumber(const QString& text);

} // namespace SqlValue

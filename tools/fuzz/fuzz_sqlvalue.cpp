// The one quoting helper on any value: between single quotes it is always exactly one string
// literal (a value can never end the literal and add SQL of its own), and a value accepted
// as a number enters a statement as a plain number.
#include "FuzzSupport.h"

#include "db/SqlValue.h"
#include "db/TsqlTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString value = fuzzText(data, size);
    const QString literal = QLatin1Char('\'') + SqlValue::sqlText(value) + QLatin1Char('\'');
    const auto tokens = TsqlTokenizer::tokenize(literal);
    FUZZ_REQUIRE(tokens.size() == 1 && tokens.front().kind == TsqlTokenizer::Kind::String && !tokens.front().unterminated,
                 "a quoted value is not exactly one string literal");

    if (const auto number = SqlValue::sqlNumber(value)) {
        const QString text = *number;
        const auto parts = TsqlTokenizer::tokenize(text);
        const bool negative = text.startsWith(QLatin1Char('-'));
        FUZZ_REQUIRE(parts.size() == (negative ? 2u : 1u), "a number is not one number token");
        FUZZ_REQUIRE(parts.back().kind == TsqlTokenizer::Kind::Number && parts.back().pos + parts.back().len == text.size(),
                     "a number is not one number token");
        for (QChar c : text)
            FUZZ_REQUIRE(c == QLatin1Char('-') || c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')),
                         "a number holds a character other than 0-9 . -");
    }
    return 0;
}

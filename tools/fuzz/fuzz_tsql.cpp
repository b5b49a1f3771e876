// The T-SQL bridge on any text: the tokens cover the text exactly, the splitter and the
// rewriter never crash, and a statement they accept never leaves a comment, string or name
// open (SQLite would read such a text differently from the terminal).
#include "FuzzSupport.h"

#include "db/TsqlBridge.h"
#include "db/TsqlTokenizer.h"

namespace {

void checkTranslation(const QString& statement)
{
    const TsqlBridge::Translation t = TsqlBridge::translateUncached(statement);
    if (!t.ok)
        return;
    for (const TsqlTokenizer::Token& token : TsqlTokenizer::tokenize(t.sql))
        FUZZ_REQUIRE(!token.unterminated, "accepted statement translated into an unterminated token");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzzText(data, size);
    int pos = 0;
    for (const TsqlTokenizer::Token& t : TsqlTokenizer::tokenize(text)) {
        FUZZ_REQUIRE(t.pos == pos && t.len > 0, "tokens leave a gap or overlap");
        pos += t.len;
    }
    FUZZ_REQUIRE(pos == text.size(), "tokens do not cover the text");
    for (const QString& statement : TsqlBridge::splitStatements(text))
        checkTranslation(statement);
    checkTranslation(text);
    return 0;
}

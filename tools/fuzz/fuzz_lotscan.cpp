// A scanned lot barcode (LotBarcode): whatever the scanner sends, the reading either refuses
// it or gives a lot and a product code that put back together are exactly the scanned text
// without its start/stop stars and control characters, the product code never holds "$",
// printing the value and scanning it again gives it back, and the lookup statements built
// from them keep the shape they have for an ordinary lot: a scan can only ever become the
// two string values, never SQL of its own.
#include "FuzzSupport.h"

#include "base/LotBarcode.h"
#include "db/TsqlBridge.h"
#include "db/TsqlTokenizer.h"
#include "base/production/LotSql.h"

#include <QDate>

namespace {

using TsqlTokenizer::Kind;

QString cleaned(const QString& scanned)
{
    QString text;
    for (const QChar c : scanned)
        if (c != QLatin1Char('*') && c.category() != QChar::Other_Control)
            text += c;
    return text;
}

// The statement's token kinds without blanks and comments, and the values of its string
// literals in order.
struct Shape {
    std::vector<Kind> kinds;
    QStringList strings;
};

Shape shapeOf(const QString& sql)
{
    Shape shape;
    for (const TsqlTokenizer::Token& t : TsqlTokenizer::tokenize(sql)) {
        FUZZ_REQUIRE(!t.unterminated, "a lookup statement with an open string, comment or name");
        if (TsqlTokenizer::isTrivia(t.kind))
            continue;
        shape.kinds.push_back(t.kind);
        if (t.kind == Kind::String) {
            QString value = sql.mid(t.pos + 1, t.len - 2);
            value.replace(QStringLiteral("''"), QStringLiteral("'"));
            shape.strings << value;
        }
    }
    return shape;
}

void checkLookup(LotSql::Store store, const LotBarcode& code)
{
    const QDate today(2026, 12, 13);
    const Shape ordinary = shapeOf(LotSql::lookup(store, QStringLiteral("P-100"), QStringLiteral("L1"), today));
    const QString sql = LotSql::lookup(store, code.productCode, code.lotNo, today);
    const Shape scanned = shapeOf(sql);
    FUZZ_REQUIRE(scanned.kinds == ordinary.kinds, "a scanned lot changed the lookup statement's shape");
    FUZZ_REQUIRE(scanned.strings.size() == ordinary.strings.size(), "a scanned lot changed the string values");
    for (qsizetype i = 0; i < ordinary.strings.size(); ++i) {
        const QString& expected = ordinary.strings.at(i) == QLatin1String("P-100") ? code.productCode
                                : ordinary.strings.at(i) == QLatin1String("L1")    ? code.lotNo
                                                                                   : ordinary.strings.at(i);
        FUZZ_REQUIRE(scanned.strings.at(i) == expected, "a scanned value reached the statement altered");
    }
    const TsqlBridge::Translation t = TsqlBridge::translateUncached(sql);
    FUZZ_REQUIRE(t.ok, "the embedded database refused a lookup built from a scan");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString scanned = fuzzText(data, size);
    const LotBarcode::Reading reading = LotBarcode::parse(scanned);
    const QString text = cleaned(scanned);

    if (!reading.barcode) {
        FUZZ_REQUIRE(text.isEmpty() ? reading.problem == LotBarcode::Problem::Empty
                                    : reading.problem == LotBarcode::Problem::NoSeparator && !text.contains(QLatin1Char('$')),
                     "a refusal for the wrong reason");
        return 0;
    }
    const LotBarcode& code = *reading.barcode;
    FUZZ_REQUIRE(code.data() == text, "lot and product do not rebuild the scan");
    FUZZ_REQUIRE(!code.productCode.contains(QLatin1Char('$')), "a product code holding $");
    FUZZ_REQUIRE(!code.lotNo.contains(QLatin1Char('*')) && !code.productCode.contains(QLatin1Char('*')), "a star left in");

    // Reading the value again, as printed under the bars and as the bars' data, gives it back.
    for (const QString& printed : {code.text(), code.data()}) {
        const LotBarcode::Reading again = LotBarcode::parse(printed);
        FUZZ_REQUIRE(again.barcode && *again.barcode == code, "reading a reading's parts again changes them");
    }

    checkLookup(LotSql::Store::Materials, code);
    checkLookup(LotSql::Store::FinishedGoods, code);
    return 0;
}

#pragma once

#include <QString>

#include <optional>

struct LotBarcodeReading;

// A lot barcode: the lot number and the product code it was printed for, joined by "$".
// Move tickets print "*yyyymmdd/process$product*" in Code 39 (the stars are the symbology's
// start and stop characters), material labels carry "lot$product"; the next process's lot
// choice and the lot trace read them back.
struct LotBarcode {
    QString lotNo;
    QString productCode;

    // Why a scanned text is refused before anything is looked up.
    enum class Problem { Empty, NoSeparator };
    using Reading = LotBarcodeReading;

    // Reads a scanned text: the Code 39 start and stop characters "*" and any control
    // characters a scanner adds (tab, carriage return, group separator, NUL) are removed, then
    // the text is split at its last "$" (a lot number may hold "$", a product code never). A
    // text left empty, or without "$", is refused.
    static Reading parse(const QString& scanned);

    // What the bars encode: "lot$product".
    QString data() const;
    // What is printed under the bars: "*lot$product*".
    QString text() const;
    // What the bars encode for a printed text: the text without its Code 39 start and stop
    // stars (a text not framed by both is encoded as it is).
    static QString barsOf(const QString& printed);

    friend bool operator==(const LotBarcode&, const LotBarcode&) = default;
};

// A scan read: the barcode, or why it was refused.
struct LotBarcodeReading {
    std::optional<LotBarcode> barcode;
    LotBarcode::Problem problem = LotBarcode::Problem::Empty;
};

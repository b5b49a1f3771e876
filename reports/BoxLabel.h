#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The box label (ZPL II) of a production result for the thermal label printer on the serial
// port: a fixed frame with field titles, the part numbers, the product name, a Code 128
// barcode of the production result number, the lot and the quantity per box, printed as many
// times as the row's print count for the box size.
namespace BoxLabel {

enum class Box { Small, Large };

struct Label {
    Box box = Box::Large;
    QString resultNo;        // production result number, the barcode (Code 128 subset C)
    QString partNo;          // CONTROL NUMBER
    QString deliveryPartNo;  // PART: the customer's delivery part number
    QString productName;
    QString lot;             // DELIVERY LOT NO
    QString perBox;          // QTY / BOX
    QString count;           // labels to print
};

// The most labels one job prints.
inline constexpr int MaxCount = 9999;

// A print count the printer may get: digits only (no sign, no blank), 1 to MaxCount.
bool countValid(const QString& count);

// The 32 lines of the label, without separators, in the terminal's code page. Values with
// the printer's control characters (^ ~ \) in them, the barcode's result number included,
// are written as hex escapes, so no value can end the label early or add a command; any other
// value is written exactly as given. The count goes out only when countValid.
QList<QByteArray> lines(const Label& label);

// What goes to the port, one element per write: the large box's lines one by one, the small
// box's lines in one write, each followed by a line feed.
QList<QByteArray> writes(const Label& label);

// The product data as the product master gives it: an empty element becomes "NULL".
QString orNull(const QString& value);
// The lot on the label: its first 7 characters.
QString labelLot(const QString& lot);

// "소포장출력수가 0 입니다." / "대포장출력수가 0 입니다."
QString zeroCountMessage(Box box);

// Text in the terminal's code page (CP949, the code page of a Korean Windows terminal).
QByteArray ansi(const QString& text);

} // namespace BoxLabel

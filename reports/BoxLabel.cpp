/*
 * Builds the printer commands for one box label and converts text to the terminal's code page.
 * lines assembles the fixed frame, the field titles and the row's values; fieldValue and
 * barcodeField escape the printer's control characters in values; countValid decides whether the
 * print count is sent. writes then splits the lines into port writes by box size. ansi is used
 * both for the escaping and for the values themselves.
 */
#include "reports/BoxLabel.h"

#include "reports/Company.h"

#include <iconv.h>

namespace BoxLabel {

namespace {

QByteArray ascii(const char* text)
{
    return QByteArray(text);
}

// A value inside a ^FH\ field: the control characters as hex escapes.
QByteArray fieldValue(const QString& value)
{
    // The escaping works on the code-page bytes rather than on QString characters, so the escapes
    // match exactly the bytes the printer receives.
    const QByteArray raw = ansi(value);
    QByteArray out;
    out.reserve(raw.size());
    for (const char c : raw) {
        // Each control byte becomes a backslash and its uppercase hex code: '^' (0x5E) is written
        // as "\5E", '~' as "\7E" and '\' as "\5C".
        if (c == '^' || c == '~' || c == '\\')
            out += '\\' + QByteArray::number(uchar(c), 16).toUpper();
        else
            out += c;
    }
    return out;
}

// The barcode's data: as given when it holds none of the printer's control characters (the
// documented line), else escaped under a ^FH\ of its own, so it can never end the field.
QByteArray barcodeField(const QString& value)
{
    const QByteArray escaped = fieldValue(value);
    // Comparing the escaped bytes with the plain conversion tells whether any escape was made.
    // "12345678" gives "^FD>;12345678^FS", while "1^2" gives "^FH\^FD>;1\5E2^FS".
    return (escaped == ansi(value) ? QByteArray() : QByteArray("^FH\\")) + "^FD>;" + escaped + "^FS";
}

} // namespace

bool countValid(const QString& count)
{
    // More than 4 characters is refused before toInt, so a long digit string cannot overflow.
    // "0012" passes the length and digit checks and counts as 12.
    if (count.isEmpty() || count.size() > 4)
        return false;
    for (const QChar c : count)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int n = count.toInt();
    // "0" passes the digit check but fails here, as does any count above MaxCount.
    return n >= 1 && n <= MaxCount;
}

QByteArray ansi(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    bool plain = true;
    for (const char c : utf8)
        plain = plain && uchar(c) < 0x80;
    // Pure ASCII text is the same in UTF-8 and the code page, so iconv is skipped.
    if (plain)
        return utf8;
    iconv_t cd = iconv_open("CP949//TRANSLIT", "UTF-8");
    // If the converter cannot be opened, Latin-1 is the fallback.
    if (cd == iconv_t(-1))
        return text.toLatin1();
    // The buffer holds two output bytes per input byte, plus some slack.
    QByteArray out(utf8.size() * 2 + 8, '\0');
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1)) {
            // A character the code page lacks becomes "?".
            if (outLeft == 0)
                break;
            *o++ = '?';
            --outLeft;
            // Skip the whole UTF-8 sequence.
            do {
                ++in;
                --inLeft;
            } while (inLeft > 0 && (uchar(*in) & 0xC0) == 0x80);
        }
    }
    iconv_close(cd);
    // Trims the unused tail of the buffer, leaving only the converted bytes.
    out.truncate(o - out.data());
    return out;
}

QString orNull(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("NULL") : value;
}

QString labelLot(const QString& lot)
{
    // Lots shorter than 7 characters are kept whole; "ABCDEFGHIJ" becomes "ABCDEFG".
    return lot.left(7);
}

QString zeroCountMessage(Box box)
{
    return box == Box::Small ? QStringLiteral("소포장출력수가 0 입니다.") : QStringLiteral("대포장출력수가 0 입니다.");
}

QList<QByteArray> lines(const Label& label)
{
    QList<QByteArray> l;
    l.reserve(32);
    // The order of these entries is the order the printer receives them; the frame and titles are
    // constant, and only the barcode position, fonts and values depend on the label.
    l << QByteArray("\x10") + "CT~~CD,~CC^~CT~"
      << ascii("^XA~TA000~JSN^LT0^MNW^MTT^PON^PMN^LH0,0^JMA^PR2,2~SD15^JUS^LRN^CI0^XZ")
      << ascii("^XA")
      << ascii("^MMT")
      << ascii("^PW799")
      << ascii("^LL0759")
      << ascii("^LS0")
      << ascii("^FO22,30^GB765,715,8^FS")
      << ascii("^FT44,99^A0N,73,72^FH\\^FD") + Company::LabelName + "^FS"
      << ascii("^FO25,112^GB755,0,3^FS")
      << ascii("^FO25,467^GB755,0,3^FS")
      << ascii("^FO25,522^GB755,0,3^FS")
      << ascii("^FO25,678^GB550,0,3^FS")
      << ascii("^FO25,181^GB755,0,3^FS")
      << ascii("^FT55,367^A0N,34,33^FH\\^FDNO^FS")
      << ascii("^FT35,723^A0N,34,33^FH\\^FDQTY / BOX^FS")
      << ascii("^FT602,511^A0N,34,33^FH\\^FDJUDGMENT^FS")
      << ascii("^FT165,511^A0N,34,33^FH\\^FDDELIVERY LOT NO^FS")
      << ascii("^FT39,316^A0N,34,33^FH\\^FDPART^FS")
      << ascii("^FT35,163^A0N,34,33^FH\\^FDCONTROL NUMBER^FS")
      << ascii("^FO123,184^GB0,286,3^FS")
      << ascii("^FO303,115^GB0,67,3^FS")
      << ascii("^FO183,682^GB0,59,3^FS")
      << ascii("^FO575,470^GB0,267,3^FS")
      << (label.box == Box::Large ? ascii("^BY4,3,92^FT230,380^BCN,,N,N") : ascii("^BY4,3,92^FT270,380^BCN,,N,N"))
      << barcodeField(label.resultNo)
      << "^FT325,165^A0N,50,35^FH\\^FD" + fieldValue(label.partNo) + "^FS"
      // Long delivery part numbers and product names get the narrower font.
      << (label.deliveryPartNo.size() > 9 ? ascii("^FT230,255^A0N,70,50^FH\\^FD") : ascii("^FT290,255^A0N,80,60^FH\\^FD"))
             + fieldValue(label.deliveryPartNo) + "^FS"
      << (label.productName.size() > 9 ? ascii("^FT210,450^A0N,80,35^FH\\^FD") : ascii("^FT385,450^A0N,80,45^FH\\^FD"))
             + fieldValue(label.productName) + "^FS"
      << "^FT95,630^A0N,90,50^FH\\^FD" + fieldValue(label.lot) + "^FS"
      << "^FT335,720^A0N,35,35^FH\\^FD" + fieldValue(label.perBox) + "^FS"
      // Only a valid count reaches the printer; anything else prints one label.
      << "^PQ" + (countValid(label.count) ? label.count.toLatin1() : QByteArray("1")) + ",0,1,Y^XZ";
    return l;
}

QList<QByteArray> writes(const Label& label)
{
    const QList<QByteArray> l = lines(label);
    // The large box sends one write per line. The small box joins every line with a trailing '\n'
    // into a single write.
    if (label.box == Box::Large)
        return l;
    QByteArray all;
    for (const QByteArray& line : l)
        all += line + '\n';
    return {all};
}

} // namespace BoxLabel

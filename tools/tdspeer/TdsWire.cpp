/*
 * Encodes and decodes the values and tokens of the TDS wire. Writer appends integers low byte
 * first and builds each variable-length token in a scratch Writer, so the body's byte count can be
 * written ahead of it. Column metadata and row values share decimalBytes and textBytes, so a value
 * never claims more bytes than its column declared. Varchar text goes out through toCp949, and
 * datetime text through dateTimeParts. Reader takes little-endian integers and UTF-16 text out of
 * a received buffer.
 */
#include "TdsWire.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <iconv.h>

namespace TdsWire {

// The result is five bytes: the info word low byte first, then sort id 0. Here 0x0412 | 0x00D00000
// gives the bytes 12 04 D0 00 00.
QByteArray koreanCollation()
{
    // LCID 0x0412 in bits 0-19, flags (ignore case 0x01, kana 0x04, width 0x08) in bits
    // 20-27, version 0; sort id 0, so the client takes the code page from the LCID.
    const uint32_t info = 0x0412u | (0x0Du << 20);
    QByteArray c;
    for (int i = 0; i < 4; ++i)
        c.append(char((info >> (8 * i)) & 0xFF));
    c.append(char(0));
    return c;
}

// Low byte first, so 0x1234 becomes 34 12; u32 and u64 build on this the same way.
void Writer::u16(uint16_t v)
{
    u8(v & 0xFF);
    u8(v >> 8);
}

void Writer::u32(uint32_t v)
{
    u16(v & 0xFFFF);
    u16(v >> 16);
}

void Writer::u64(uint64_t v)
{
    u32(uint32_t(v & 0xFFFFFFFFu));
    u32(uint32_t(v >> 32));
}

// Reinterprets the string's UTF-16 code units as raw bytes in the machine's own byte order, two
// bytes a unit.
static QByteArray ucs2(const QString& s)
{
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

// The one-byte prefix counts characters, not bytes, so the text is cut to 255 units to make the
// count fit.
void Writer::bVarChar(const QString& s)
{
    const QString t = s.left(255);
    u8(uint8_t(t.size()));
    bytes(ucs2(t));
}

void Writer::usVarChar(const QString& s)
{
    const QString t = s.left(65535);
    u16(uint16_t(t.size()));
    bytes(ucs2(t));
}

// Token layout: type byte, the new value, the old value (each with a character-count prefix), all
// preceded by the token byte and a two-byte body length.
void Writer::envChange(uint8_t type, const QString& newValue, const QString& oldValue)
{
    Writer body;
    body.u8(type);
    body.bVarChar(newValue);
    body.bVarChar(oldValue);
    u8(EnvChange);
    u16(uint16_t(body.data().size()));
    bytes(body.data());
}

// For binary values such as the collation, the lengths are byte counts of one byte each.
void Writer::envChangeBytes(uint8_t type, const QByteArray& newValue, const QByteArray& oldValue)
{
    Writer body;
    body.u8(type);
    body.u8(uint8_t(newValue.size()));
    body.bytes(newValue);
    body.u8(uint8_t(oldValue.size()));
    body.bytes(oldValue);
    u8(EnvChange);
    u16(uint16_t(body.data().size()));
    bytes(body.data());
}

// Field order: number, state, class, message text, server name, an empty procedure name, then the
// line number.
void Writer::message(uint8_t token, int number, uint8_t state, uint8_t severity, const QString& text,
                     const QString& server, int line)
{
    Writer body;
    body.u32(uint32_t(number));
    body.u8(state);
    body.u8(severity);
    body.usVarChar(text);
    body.bVarChar(server);
    body.bVarChar(QString());
    body.u32(uint32_t(line));
    u8(token);
    u16(uint16_t(body.data().size()));
    bytes(body.data());
}

// The body is interface 1, a four-byte version, the program name and a four-byte program version.
void Writer::loginAck(const QString& program)
{
    Writer body;
    body.u8(1);  // the T-SQL interface
    // The protocol version is sent most significant byte first: 7.4 is 0x74000004.
    body.u8(0x74);
    body.u8(0x00);
    body.u8(0x00);
    body.u8(0x04);
    body.bVarChar(program);
    body.u8(16);  // program version 16.0.1000
    body.u8(0);
    body.u8(0x03);
    body.u8(0xE8);
    u8(LoginAck);
    u16(uint16_t(body.data().size()));
    bytes(body.data());
}

// Fixed at 13 bytes. The caller passes the token byte, so one writer serves each done variant.
void Writer::done(uint16_t status, uint16_t command, uint64_t rows, uint8_t token)
{
    u8(token);
    u16(status);
    u16(command);
    u64(rows);
}

// Storage size including the sign byte: precision 1 to 9 gives 5, 10 to 19 gives 9, 20 to 28 gives
// 13, and anything above gives 17.
static int decimalBytes(int precision)
{
    if (precision <= 9)
        return 5;
    if (precision <= 19)
        return 9;
    if (precision <= 28)
        return 13;
    return 17;
}

// Maximum byte length a text column declares. Both nvarchar(50) and varchar(50) give 100; the
// clamp keeps a zero length at 2 and caps nvarchar(5000) at 8000.
static int textBytes(const Column& c)
{
    const int perChar = c.type == ColumnType::NVarChar ? 2 : 1;
    // A varchar of code page 949 takes up to two bytes a character.
    const int n = c.type == ColumnType::VarChar ? c.length * 2 : c.length * perChar;
    return std::clamp(n, 2, 8000);
}

// Integers use the nullable int type 0x26 with width 4 or 8, so each value carries its own length
// byte and a null is length 0.
void Writer::colMetadata(const QList<Column>& columns)
{
    u8(ColMetadata);
    u16(uint16_t(columns.size()));
    for (const Column& c : columns) {
        u32(0);       // user type
        u16(0x0009);  // nullable, updatability unknown
        switch (c.type) {
        case ColumnType::Int:
            u8(0x26);
            u8(4);
            break;
        case ColumnType::BigInt:
            u8(0x26);
            u8(8);
            break;
        case ColumnType::Decimal:
            u8(0x6A);
            u8(uint8_t(decimalBytes(c.precision)));
            u8(uint8_t(c.precision));
            u8(uint8_t(c.scale));
            break;
        case ColumnType::Float:
            u8(0x6D);
            u8(8);
            break;
        case ColumnType::DateTime:
            u8(0x6F);
            u8(8);
            break;
        case ColumnType::NVarChar:
            u8(0xE7);
            u16(uint16_t(textBytes(c)));
            bytes(koreanCollation());
            break;
        case ColumnType::VarChar:
            u8(0xA7);
            u16(uint16_t(textBytes(c)));
            bytes(koreanCollation());
            break;
        }
        bVarChar(c.name);
    }
}

// Converts one code point at a time, resetting the converter before each, so an unmappable
// character becomes '?' and the rest still converts. The descriptor is kept per thread because a
// converter holds state. If it cannot be opened, the text falls back to Latin-1.
QByteArray toCp949(const QString& text)
{
    static thread_local iconv_t cd = iconv_open("CP949", "UTF-8");
    if (cd == iconv_t(-1))
        return text.toLatin1();
    QByteArray out;
    for (const uint ch : text.toUcs4()) {
        // The descriptor was opened to read UTF-8, so each code point is re-encoded as UTF-8
        // first.
        QByteArray in = QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1).toUtf8();
        char buf[8];
        char* inp = in.data();
        size_t inLeft = size_t(in.size());
        char* outp = buf;
        size_t outLeft = sizeof buf;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1))
            out.append('?');
        else
            out.append(buf, int(sizeof buf - outLeft));
    }
    return out;
}

// Accepts "YYYY-MM-DD" with an optional time HH:MM[:SS[.fff]] after a space or T; absent parts
// read as 0. Days count from 1900-01-01 and are negative before it. Ticks are 1/300 second:
// 12:00:00.5 is 43200500 ms × 0.3 = 12960150. A fraction "5" is padded to "500", that is 500 ms.
bool dateTimeParts(const QString& text, int32_t* days, uint32_t* ticks)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?)?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return false;
    const int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), s = m.captured(6).toInt();
    const int ms = m.captured(7).isEmpty() ? 0 : m.captured(7).leftJustified(3, QLatin1Char('0')).toInt();
    if (h > 23 || mi > 59 || s > 59)
        return false;
    *days = int32_t(QDate(1900, 1, 1).daysTo(date));
    *ticks = uint32_t(std::llround((((h * 60.0 + mi) * 60.0 + s) * 1000.0 + ms) * 0.3));
    return true;
}

// Nullable fixed types send a null as length 0; text sends 0xFFFF.
void Writer::value(const Column& c, const QVariant& v)
{
    const bool null = !v.isValid() || v.isNull();
    switch (c.type) {
    case ColumnType::Int:
    case ColumnType::BigInt: {
        if (null) {
            u8(0);
            return;
        }
        if (c.type == ColumnType::Int) {
            u8(4);
            u32(uint32_t(int32_t(v.toLongLong())));
        } else {
            u8(8);
            u64(uint64_t(v.toLongLong()));
        }
        return;
    }
    case ColumnType::Decimal: {
        if (null) {
            u8(0);
            return;
        }
        const int n = decimalBytes(c.precision);
        // The value is scaled through floating point, and integer variants are rescaled exactly
        // below. For 12.34 at precision 5 and scale 2: n is 5, scaled is 1234, so the bytes are
        // 05, sign 01, then D2 04 00 00.
        const long double scaled = std::roundl(static_cast<long double>(v.toDouble()) * std::pow(10.0L, c.scale));
        unsigned long long magnitude = static_cast<unsigned long long>(std::fabs(scaled));
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            // Integers are scaled exactly.
            long long i = v.toLongLong();
            magnitude = static_cast<unsigned long long>(i < 0 ? -i : i);
            for (int k = 0; k < c.scale; ++k)
                magnitude *= 10;
        }
        u8(uint8_t(n));
        u8(scaled < 0 ? 0 : 1);
        for (int k = 0; k < n - 1; ++k) {
            // Only eight magnitude bytes fit a 64-bit integer; wider decimals are padded with
            // zeros.
            u8(k < 8 ? uint8_t(magnitude & 0xFF) : 0);
            if (k < 8)
                magnitude >>= 8;
        }
        return;
    }
    case ColumnType::Float: {
        if (null) {
            u8(0);
            return;
        }
        u8(8);
        const double d = v.toDouble();
        uint64_t bits;
        // The double's bit pattern is copied unchanged and written low byte first.
        std::memcpy(&bits, &d, 8);
        u64(bits);
        return;
    }
    case ColumnType::DateTime: {
        int32_t days = 0;
        uint32_t ticks = 0;
        // Text that does not parse as a datetime goes out as null instead of failing the row.
        if (null || !dateTimeParts(v.toString(), &days, &ticks)) {
            u8(0);
            return;
        }
        u8(8);
        u32(uint32_t(days));
        u32(ticks);
        return;
    }
    case ColumnType::NVarChar:
    case ColumnType::VarChar: {
        if (null) {
            u16(0xFFFF);
            return;
        }
        const QString s = v.toString();
        QByteArray b = c.type == ColumnType::NVarChar ? ucs2(s) : toCp949(s);
        // Cut to the length the column metadata declared.
        b.truncate(textBytes(c));
        u16(uint16_t(b.size()));
        bytes(b);
        return;
    }
    }
}

// Past the end it returns 0 without moving, so a short buffer reads as zeros; u16 and u32 inherit
// this.
uint8_t Reader::u8()
{
    if (!has(1))
        return 0;
    return uint8_t(m_data[m_pos++]);
}

uint16_t Reader::u16()
{
    const uint16_t lo = u8();
    return uint16_t(lo | (uint16_t(u8()) << 8));
}

uint32_t Reader::u32()
{
    const uint32_t lo = u16();
    return lo | (uint32_t(u16()) << 16);
}

// Reads at an absolute byte offset, independent of the cursor, and returns an empty string when
// the range falls outside the buffer.
QString Reader::ucs2(int offset, int characters) const
{
    if (offset < 0 || characters < 0 || offset + characters * 2 > m_data.size())
        return QString();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(m_data.constData() + offset), characters);
}

} // namespace TdsWire

#pragma once

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QString>

#include <cstdint>

// Byte layout of the TDS 7.4 messages the loopback peer reads and writes: packet headers,
// the tokens of a tabular result and the values of the column types the plant schema uses.
// Numbers are little-endian unless a comment says otherwise.
namespace TdsWire {

enum PacketType : uint8_t {
    SqlBatch = 0x01,
    Rpc = 0x03,
    TabularResult = 0x04,
    Attention = 0x06,
    TransactionManager = 0x0E,
    Login7 = 0x10,
    PreLogin = 0x12,
};

enum Token : uint8_t {
    ColMetadata = 0x81,
    Error = 0xAA,
    Info = 0xAB,
    LoginAck = 0xAD,
    Row = 0xD1,
    EnvChange = 0xE3,
    Done = 0xFD,
};

enum DoneStatus : uint16_t {
    DoneFinal = 0x00,
    DoneMore = 0x01,
    DoneError = 0x02,
    DoneCount = 0x10,
    DoneAttention = 0x20,
};

// Column types the peer sends.
enum class ColumnType { Int, BigInt, Decimal, Float, DateTime, NVarChar, VarChar };

struct Column {
    QString name;
    ColumnType type = ColumnType::NVarChar;
    int length = 4000;    // characters of (n)varchar
    int precision = 18;   // decimal
    int scale = 0;        // decimal
};

// The collation of the plant's server: Korean_Wansung_CI_AS (LCID 0x0412, code page 949).
QByteArray koreanCollation();

// A tabular result being built token by token.
class Writer {
public:
    void u8(uint8_t v) { m_data.append(char(v)); }
    void u16(uint16_t v);
    void u32(uint32_t v);
    void u64(uint64_t v);
    void bytes(const QByteArray& b) { m_data.append(b); }
    // Text with a one-byte (B_VARCHAR) or two-byte (US_VARCHAR) character count, in UCS-2.
    void bVarChar(const QString& s);
    void usVarChar(const QString& s);

    void envChange(uint8_t type, const QString& newValue, const QString& oldValue);
    void envChangeBytes(uint8_t type, const QByteArray& newValue, const QByteArray& oldValue);
    void message(uint8_t token, int number, uint8_t state, uint8_t severity, const QString& text,
                 const QString& server, int line);
    void loginAck(const QString& program);
    void done(uint16_t status, uint16_t command, uint64_t rows, uint8_t token = Done);
    void colMetadata(const QList<Column>& columns);
    // One value in the column's type; `null` writes the type's null.
    void value(const Column& column, const QVariant& v);

    const QByteArray& data() const { return m_data; }
    QByteArray& data() { return m_data; }

private:
    QByteArray m_data;
};

// The bytes of `text` in code page 949; characters it lacks become '?', as the server
// writes them into a varchar column.
QByteArray toCp949(const QString& text);

// Days since 1900-01-01 and 1/300 seconds since midnight of a "yyyy-MM-dd[ HH:mm[:ss[.zzz]]]" text.
bool dateTimeParts(const QString& text, int32_t* days, uint32_t* ticks);

// Reads little-endian values from a received message.
class Reader {
public:
    explicit Reader(const QByteArray& data, int offset = 0) : m_data(data), m_pos(offset) {}
    bool has(int n) const { return m_pos >= 0 && m_pos + n <= m_data.size(); }
    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    QString ucs2(int offset, int characters) const;
    int pos() const { return m_pos; }
    void seek(int pos) { m_pos = pos; }

private:
    const QByteArray& m_data;
    int m_pos;
};

} // namespace TdsWire

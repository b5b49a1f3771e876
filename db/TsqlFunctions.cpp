/*
 * Implements the SQL Server scalar functions and the TSQL_CI collation that translated statements
 * call on a SQLite connection. Each registered callback reads its sqlite3_value arguments and
 * applies SQL Server's conversion rules through the shared text and number helpers. It then sets
 * either a result or an error message worded like SQL Server's on the context. tsql_convert and
 * tsql_cast parse their type-name argument with parseTargetType and keep the parsed type as SQLite
 * auxiliary data, so a constant type text is parsed once per statement, and convertValue does the
 * conversion itself. registerAll must run on a connection before any statement using these names
 * is prepared on it.
 */
#include "db/TsqlFunctions.h"

#include "core/Clock.h"

#include <QByteArray>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace TsqlFunctions {

namespace {

// ---- text helpers on UTF-8 bytes ------------------------------------------------------

std::string_view trimmedAscii(std::string_view s)
{
    // Only ASCII space, tab, CR and LF count as blanks; other whitespace, such as a no-break
    // space, stays.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Number of characters (code points) of a UTF-8 text.
int charCount(std::string_view s)
{
    int n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so 'é' (two bytes)
    // counts once.
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Byte offset of character `chars` (clamped to the end).
size_t byteOffsetOfChar(std::string_view s, int chars)
{
    size_t i = 0;
    int seen = 0;
    while (i < s.size()) {
        // Stops at the lead byte of character number `chars`: for "aéb" and chars 2 it returns 3,
        // the offset of 'b'. A negative count never matches and gives the end.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (seen == chars)
                return i;
            ++seen;
        }
        ++i;
    }
    return s.size();
}

// A real as SQL Server shows it in text: integral values without ".0".
std::string realText(double v)
{
    char buf[64];
    // Integral values below 1e15 print with %.0f, so 5.0 shows as "5", and `v == 0 ? 0.0 : v`
    // turns -0.0 into "0". Other values use 15 significant digits: 0.1 gives "0.1" and 1e20 gives
    // "1e+20".
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v == 0 ? 0.0 : v);
    else
        std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string valueText(sqlite3_value* v)
{
    // Integers and reals are formatted here; text, blobs and anything else go through
    // sqlite3_value_text. The byte count is read after the text call, the order SQLite needs for
    // the length to match the converted text, and it keeps embedded zero bytes.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return realText(sqlite3_value_double(v));
    default: {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return std::string(p ? p : "", size_t(sqlite3_value_bytes(v)));
    }
    }
}

// SQL Server's rules for a character value converted to int: blanks around it are allowed,
// an empty text is 0, anything else than an optionally signed run of digits fails.
bool parseInt(std::string_view s, sqlite3_int64* out)
{
    // For example " -42 " gives -42, "" and "  " give 0, and "+" or "4.0" fail.
    s = trimmedAscii(s);
    if (s.empty()) {
        *out = 0;
        return true;
    }
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return false;
    unsigned long long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + unsigned(c - '0');
        if (value > 9223372036854775808ULL)
            return false;
    }
    // 2^63 itself is accepted only with a minus sign; `0 - value` in unsigned arithmetic then
    // converts to the smallest int64.
    if (!negative && value > 9223372036854775807ULL)
        return false;
    *out = negative ? sqlite3_int64(0 - value) : sqlite3_int64(value);
    return true;
}

bool parseReal(std::string_view s, double* out)
{
    // Empty or blank text reads as 0, as in parseInt. strtod needs a terminated string, hence the
    // copy. The whole trimmed text must be consumed, so "1.5x" fails, and infinities or NaN are
    // refused.
    s = trimmedAscii(s);
    if (s.empty()) {
        *out = 0;
        return true;
    }
    const std::string copy(s);
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

std::string conversionFailedInt(std::string_view text)
{
    return "Conversion failed when converting the varchar value '" + std::string(text)
         + "' to data type int.";
}

bool isNumber(int type)
{
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// Integer from an argument that stands for a length or a count.
bool intArgument(sqlite3_context* ctx, sqlite3_value* v, sqlite3_int64* out)
{
    // Reals are truncated toward zero: 2.9 gives 2, -2.9 gives -2. Text and blobs go through
    // parseInt. On failure the error is already set on ctx, so the caller must return without
    // setting another result.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        *out = sqlite3_value_int64(v);
        return true;
    case SQLITE_FLOAT:
        *out = sqlite3_int64(std::trunc(sqlite3_value_double(v)));
        return true;
    default: {
        const std::string t = valueText(v);
        if (parseInt(t, out))
            return true;
        const std::string msg = conversionFailedInt(t);
        sqlite3_result_error(ctx, msg.c_str(), -1);
        return false;
    }
    }
}

// ---- date-time texts (as tsql_getdate returns them) ------------------------------------

struct DateTimeParts {
    // year, month and day have no initializer; parseDateTime fills them before it can report
    // success.
    int year, month, day, hour = 0, minute = 0, second = 0, msec = 0;
};

bool digitsAt(std::string_view s, size_t pos, size_t count, int* out)
{
    // The bounds check comes first, so callers may probe positions past the end of a short text.
    if (pos + count > s.size())
        return false;
    int v = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    *out = v;
    return true;
}

// 'yyyy-mm-dd', optionally followed by ' hh:mi[:ss[.fff]]' (or 'T' instead of the blank).
bool parseDateTime(std::string_view s, DateTimeParts* p)
{
    s = trimmedAscii(s);
    // The date part is checked only for shape: the dashes must sit at 4 and 7, so a one-digit
    // month fails, while month 13 or an impossible day still passes.
    if (s.size() < 10 || s[4] != '-' || s[7] != '-' || !digitsAt(s, 0, 4, &p->year)
        || !digitsAt(s, 5, 2, &p->month) || !digitsAt(s, 8, 2, &p->day))
        return false;
    if (s.size() == 10)
        return true;
    // A time needs 'hh:mi' at positions 11 to 15 after a blank or 'T'; a text of length 11 to 15
    // fails.
    if ((s[10] != ' ' && s[10] != 'T') || s.size() < 16 || s[13] != ':' || !digitsAt(s, 11, 2, &p->hour)
        || !digitsAt(s, 14, 2, &p->minute))
        return false;
    if (s.size() == 16)
        return true;
    if (s[16] != ':' || !digitsAt(s, 17, 2, &p->second))
        return false;
    if (s.size() == 19)
        return true;
    // A fraction needs at least one digit. Only the first three digits are kept and then scaled to
    // milliseconds, so ".5" gives 500 and ".1234" gives 123, truncated rather than rounded.
    if (s[19] != '.' || s.size() == 20)
        return false;
    int ms = 0;
    size_t digits = 0;
    for (size_t i = 20; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        if (digits < 3) {
            ms = ms * 10 + (s[i] - '0');
            ++digits;
        }
    }
    while (digits++ < 3)
        ms *= 10;
    p->msec = ms;
    return true;
}

std::string formatStyle(const DateTimeParts& p, int style)
{
    char buf[40];
    // 108 gives hh:mi:ss, and 114 adds ':fff'. 120 is date and time without a fraction. Every
    // other style falls to the 121 form with milliseconds; fnConvert refuses styles outside
    // isSupportedStyle before reaching here.
    switch (style) {
    case 108:
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
        break;
    case 114:
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:%03d", p.hour, p.minute, p.second, p.msec);
        break;
    case 120:
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                      p.minute, p.second);
        break;
    default: // 121
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day,
                      p.hour, p.minute, p.second, p.msec);
        break;
    }
    return buf;
}

// ---- conversion to a target type -------------------------------------------------------

void resultText(sqlite3_context* ctx, const std::string& s)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so `s` may be destroyed once this returns.
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

void convertValue(sqlite3_context* ctx, sqlite3_value* v, const TargetType& type, int style)
{
    const int vt = sqlite3_value_type(v);
    // NULL converts to NULL for every target type, before any parsing.
    if (vt == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (type.kind) {
    case TargetType::Kind::Text: {
        std::string s;
        DateTimeParts parts{};
        // A style reformats only a text that parses as a date-time; other texts and all numbers
        // are converted as they are.
        if (style > 0 && vt == SQLITE_TEXT) {
            s = valueText(v);
            if (parseDateTime(s, &parts))
                s = formatStyle(parts, style);
        } else {
            s = valueText(v);
        }
        // Length -1 (max) skips truncation and padding. char(5) from 'abcdefg' gives 'abcde' and
        // from 'ab' gives 'ab   '. varchar(2) from 123 gives '*', and from 1.5 (text "1.5", three
        // characters) it gives the overflow error.
        if (type.length >= 0) {
            const int chars = charCount(s);
            if (chars > type.length) {
                if (vt == SQLITE_INTEGER) {
                    // An integer that does not fit a character type becomes '*'.
                    s = "*";
                } else if (vt == SQLITE_FLOAT) {
                    sqlite3_result_error(ctx, "Arithmetic overflow error converting numeric to data type varchar.", -1);
                    return;
                } else {
                    // Cuts at a character boundary, so a multi-byte character is never split.
                    s.resize(byteOffsetOfChar(s, type.length));
                }
            }
            if (type.fixedLength) {
                const int now = charCount(s);
                if (now < type.length)
                    s.append(size_t(type.length - now), ' ');
            }
        }
        resultText(ctx, s);
        return;
    }
    case TargetType::Kind::Integer: {
        if (vt == SQLITE_INTEGER) {
            sqlite3_result_int64(ctx, sqlite3_value_int64(v));
        } else if (vt == SQLITE_FLOAT) {
            // The 9.2e18 bound lies just under 2^63 (about 9.22e18), which keeps the int64 cast in
            // range; NaN fails the negated comparison and gets the error too.
            const double d = std::trunc(sqlite3_value_double(v));
            if (!(std::fabs(d) < 9.2e18)) {
                sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type int.", -1);
                return;
            }
            sqlite3_result_int64(ctx, sqlite3_int64(d));
        } else {
            const std::string s = valueText(v);
            sqlite3_int64 out = 0;
            if (!parseInt(s, &out)) {
                const std::string msg = conversionFailedInt(s);
                sqlite3_result_error(ctx, msg.c_str(), -1);
                return;
            }
            sqlite3_result_int64(ctx, out);
        }
        return;
    }
    case TargetType::Kind::Numeric:
    case TargetType::Kind::Float: {
        double d = 0;
        if (vt == SQLITE_INTEGER) {
            d = double(sqlite3_value_int64(v));
        } else if (vt == SQLITE_FLOAT) {
            d = sqlite3_value_double(v);
        } else if (!parseReal(valueText(v), &d)) {
            sqlite3_result_error(ctx,
                                 type.kind == TargetType::Kind::Float ? "Error converting data type varchar to float."
                                                                      : "Error converting data type varchar to numeric.",
                                 -1);
            return;
        }
        if (type.kind == TargetType::Kind::Float) {
            sqlite3_result_double(ctx, d);
            return;
        }
        // Rounded half away from zero to the scale, like SQL Server's decimal conversion; the
        // tiny nudge keeps 2.675 (stored as 2.67499999...) rounding up as its text says.
        const double factor = std::pow(10.0, type.scale);
        double scaled = d * factor;
        scaled += std::copysign(std::fabs(scaled) * 1e-13, scaled);
        const double rounded = std::round(scaled);
        // Precision bounds all digits of the scaled value: numeric(5,2) accepts up to 999.99,
        // while 1000 scales to 100000, which is at least 10^5 and overflows.
        if (std::fabs(rounded) >= std::pow(10.0, type.precision)) {
            sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type numeric.", -1);
            return;
        }
        // With scale 0 the result is an integer value, so numeric(10,0) of 2.5 gives integer 3;
        // otherwise it is a real of the rounded value.
        if (type.scale == 0 && std::fabs(rounded) < 9e18)
            sqlite3_result_int64(ctx, sqlite3_int64(rounded));
        else
            sqlite3_result_double(ctx, rounded / factor);
        return;
    }
    // cachedType never hands back a type of kind None, so this is reached only through a direct
    // call with one.
    case TargetType::Kind::None:
        break;
    }
    sqlite3_result_error(ctx, "unsupported target type", -1);
}

const TargetType* cachedType(sqlite3_context* ctx, sqlite3_value* arg, int argIndex)
{
    // The auxdata slot holds the parsed type from row to row for the same argument; SQLite keeps
    // it only while that argument is a constant.
    if (auto* t = static_cast<TargetType*>(sqlite3_get_auxdata(ctx, argIndex)))
        return t;
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(arg));
    const QString text = QString::fromUtf8(p ? p : "", sqlite3_value_bytes(arg));
    const TargetType parsed = parseTargetType(text);
    if (parsed.kind == TargetType::Kind::None) {
        const std::string msg = "Type " + text.toStdString() + " is not a defined system type.";
        sqlite3_result_error(ctx, msg.c_str(), -1);
        return nullptr;
    }
    auto* t = new TargetType(parsed);
    // From here SQLite owns the pointer and deletes it through the lambda.
    sqlite3_set_auxdata(ctx, argIndex, t, [](void* p) { delete static_cast<TargetType*>(p); });
    // set_auxdata may have freed it at once when the argument is not a constant.
    if (auto* kept = static_cast<TargetType*>(sqlite3_get_auxdata(ctx, argIndex)))
        return kept;
    // The fallback copy is per thread and is overwritten by this thread's next cachedType call, so
    // callers use the pointer at once.
    static thread_local TargetType scratch;
    scratch = parsed;
    return &scratch;
}

// ---- the registered functions -----------------------------------------------------------

// `a + b` with SQL Server's data-type precedence: NULL wins, two texts concatenate, a number
// on either side makes it an addition with the text converted to the number's type.
void fnAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Examples: tsql_add('1', 2) parses '1' as an integer and gives 3, while tsql_add('1.5', 2)
    // fails the int conversion. tsql_add('1.5', 2.0) gives 3.5, and tsql_add('a', 'b') gives 'ab'.
    // Blobs count as text here.
    const int ta = sqlite3_value_type(argv[0]);
    const int tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool na = isNumber(ta);
    const bool nb = isNumber(tb);
    if (!na && !nb) {
        std::string s = valueText(argv[0]);
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        s.append(p ? p : "", size_t(sqlite3_value_bytes(argv[1])));
        resultText(ctx, s);
        return;
    }
    // The number's type decides: int when the number is an integer, float otherwise.
    const bool integerResult = ta != SQLITE_FLOAT && tb != SQLITE_FLOAT;
    sqlite3_int64 ia = 0, ib = 0;
    double da = 0, db = 0;
    for (int k = 0; k < 2; ++k) {
        sqlite3_value* v = argv[k];
        const int t = k == 0 ? ta : tb;
        sqlite3_int64& iv = k == 0 ? ia : ib;
        double& dv = k == 0 ? da : db;
        if (t == SQLITE_INTEGER) {
            iv = sqlite3_value_int64(v);
            dv = double(iv);
        } else if (t == SQLITE_FLOAT) {
            dv = sqlite3_value_double(v);
        } else {
            const std::string s = valueText(v);
            if (integerResult) {
                if (!parseInt(s, &iv)) {
                    const std::string msg = conversionFailedInt(s);
                    sqlite3_result_error(ctx, msg.c_str(), -1);
                    return;
                }
                dv = double(iv);
            } else if (!parseReal(s, &dv)) {
                sqlite3_result_error(ctx, "Error converting data type varchar to float.", -1);
                return;
            }
        }
    }
    if (integerResult) {
        sqlite3_int64 sum = 0;
        // The sum is checked for 64-bit overflow and turns into SQL Server's int overflow message.
        if (__builtin_add_overflow(ia, ib, &sum)) {
            sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type int.", -1);
            return;
        }
        sqlite3_result_int64(ctx, sum);
    } else {
        sqlite3_result_double(ctx, da + db);
    }
}

void leftOrRight(sqlite3_context* ctx, sqlite3_value** argv, bool left)
{
    // NULL in either argument gives NULL before the count is parsed, so left(NULL, 'x') is NULL,
    // not a conversion error.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_int64 n = 0;
    if (!intArgument(ctx, argv[1], &n))
        return;
    if (n < 0) {
        sqlite3_result_error(ctx, left ? "Invalid length parameter passed to the left function."
                                       : "Invalid length parameter passed to the right function.",
                             -1);
        return;
    }
    const std::string s = valueText(argv[0]);
    const int chars = charCount(s);
    // Counts are in characters: left('abc', 5) gives 'abc', left('abc', 0) gives '', and
    // right('héllo', 3) gives 'llo'.
    if (n >= chars) {
        resultText(ctx, s);
        return;
    }
    if (left) {
        const size_t end = byteOffsetOfChar(s, int(n));
        sqlite3_result_text(ctx, s.data(), int(end), SQLITE_TRANSIENT);
    } else {
        const size_t begin = byteOffsetOfChar(s, chars - int(n));
        sqlite3_result_text(ctx, s.data() + begin, int(s.size() - begin), SQLITE_TRANSIENT);
    }
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    leftOrRight(ctx, argv, true);
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    leftOrRight(ctx, argv, false);
}

void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    // The format is the one parseDateTime reads back and style 121 writes. The value changes from
    // call to call, which is why tsql_getdate is registered as non-deterministic.
    const QByteArray now = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    sqlite3_result_text(ctx, now.constData(), int(now.size()), SQLITE_TRANSIENT);
}

// tsql_object_name('dbo.[NAME]'): the table name OBJECT_ID was given, without its schema and
// brackets, as the file's catalogue names it.
void fnObjectName(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Keeps the part after the last dot and drops every bracket: ' dbo.[ITEMS] ' gives 'ITEMS'. A
    // name without a dot is kept whole.
    QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))).trimmed();
    name = name.section(QLatin1Char('.'), -1);
    name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const QByteArray out = name.toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// tsql_convert('type', value[, style])
void fnConvert(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // The type is argument 0 here, so its parsed form is cached in auxdata slot 0.
    const TargetType* type = cachedType(ctx, argv[0], 0);
    if (!type)
        return;
    int style = 0;
    // A NULL style counts as no style. A given style is checked whatever the target type is.
    if (argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
        style = sqlite3_value_int(argv[2]);
        if (!isSupportedStyle(style)) {
            const std::string msg = std::to_string(style) + " is not a valid style number when converting to a character type.";
            sqlite3_result_error(ctx, msg.c_str(), -1);
            return;
        }
    }
    convertValue(ctx, argv[1], *type, style);
}

// tsql_cast(value, 'type')
void fnCast(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const TargetType* type = cachedType(ctx, argv[1], 1);
    if (!type)
        return;
    convertValue(ctx, argv[0], *type, 0);
}

// The signature SQLite expects of a collation; the user-data pointer is unused.
int collateCi(void*, int la, const void* a, int lb, const void* b)
{
    return compareCi(la, a, lb, b);
}

} // namespace

TargetType parseTargetType(QStringView text)
{
    TargetType t;
    // Blanks are removed and the text lowered, so "Numeric ( 10 , 2 )" reads as numeric(10,2).
    QString s = text.toString().simplified().remove(QLatin1Char(' ')).toLower();
    QString name = s;
    QStringList args;
    const qsizetype open = s.indexOf(QLatin1Char('('));
    if (open >= 0) {
        if (!s.endsWith(QLatin1Char(')')))
            return TargetType{};
        name = s.left(open);
        args = s.mid(open + 1, s.size() - open - 2).split(QLatin1Char(','));
    }
    // Accepts only a non-negative decimal integer; on failure *out keeps its value.
    auto number = [](const QString& a, int* out) {
        bool ok = false;
        const int v = a.toInt(&ok);
        if (ok && v >= 0)
            *out = v;
        return ok && v >= 0;
    };
    if (name == QLatin1String("char") || name == QLatin1String("varchar") || name == QLatin1String("nchar")
        || name == QLatin1String("nvarchar")) {
        t.kind = TargetType::Kind::Text;
        t.fixedLength = name == QLatin1String("char") || name == QLatin1String("nchar");
        // Without a length a text type gets 30 characters. "max" is accepted only for varchar and
        // nvarchar; char(max), a length of 0 or a second argument give None.
        t.length = 30;
        if (open >= 0) {
            if (args.size() != 1)
                return TargetType{};
            if (args.first() == QLatin1String("max") && !t.fixedLength)
                t.length = -1;
            else if (!number(args.first(), &t.length) || t.length == 0)
                return TargetType{};
        }
        return t;
    }
    if (name == QLatin1String("int") || name == QLatin1String("integer") || name == QLatin1String("bigint")
        || name == QLatin1String("smallint") || name == QLatin1String("tinyint")) {
        // The integer type names take no arguments and all map to the one Integer kind.
        if (open >= 0)
            return TargetType{};
        t.kind = TargetType::Kind::Integer;
        return t;
    }
    if (name == QLatin1String("numeric") || name == QLatin1String("decimal")) {
        t.kind = TargetType::Kind::Numeric;
        if (open >= 0) {
            // Precision must be 1 to 38. Scale becomes 0 once a precision is given and may not
            // exceed it: numeric(10,2) is fine, numeric(2,3) gives None. Without parentheses the
            // defaults of TargetType apply, precision 18 and scale 0.
            if (args.size() > 2 || !number(args.first(), &t.precision) || t.precision < 1 || t.precision > 38)
                return TargetType{};
            t.scale = 0;
            if (args.size() == 2 && (!number(args.at(1), &t.scale) || t.scale > t.precision))
                return TargetType{};
        }
        return t;
    }
    // A date-time is kept as the text tsql_getdate() writes ('yyyy-mm-dd hh:mi:ss.fff'):
    // CONVERT(datetime, '…', 121) reads a fixed time the way SQL Server does.
    if (name == QLatin1String("datetime") && open < 0) {
        // datetime becomes unbounded text, so a date-time text converted with a style comes back
        // in that style's form.
        t.kind = TargetType::Kind::Text;
        t.length = -1;
        return t;
    }
    if (name == QLatin1String("float") || name == QLatin1String("real")) {
        if (open >= 0)
            return TargetType{};
        t.kind = TargetType::Kind::Float;
        return t;
    }
    return TargetType{};
}

bool isSupportedStyle(int style)
{
    return style == 108 || style == 114 || style == 120 || style == 121;
}

int compareCi(int la, const void* a, int lb, const void* b)
{
    // An index range compares each entry with the key it looks for, and most are the same
    // bytes: settle those at once, before any blank is trimmed or letter folded.
    if (la == lb && std::memcmp(a, b, size_t(la)) == 0)
        return 0;
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    // Only trailing spaces (0x20) are ignored: 'abc  ' equals 'abc', but ' abc' and 'abc\t' do
    // not.
    while (la > 0 && pa[la - 1] == ' ')
        --la;
    while (lb > 0 && pb[lb - 1] == ' ')
        --lb;
    const int n = la < lb ? la : lb;
    for (int i = 0; i < n; ++i) {
        unsigned ca = pa[i];
        unsigned cb = pb[i];
        if (ca == cb)
            continue;
        // Unsigned wrap-around makes `ca - 'A' < 26u` hold only for 'A' to 'Z', and adding 32
        // gives the lower-case letter. Bytes above 127 compare raw, so accented letters keep their
        // case.
        if (ca - 'A' < 26u)
            ca += 32;
        if (cb - 'A' < 26u)
            cb += 32;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // When one text is a prefix of the other after trimming, the shorter sorts first: 'ab' comes
    // before 'abc'.
    return la == lb ? 0 : (la < lb ? -1 : 1);
}

bool registerAll(sqlite3* handle, QString* error)
{
    struct Fn {
        const char* name;
        int args;
        bool deterministic;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    // tsql_convert appears twice, once per argument count, because SQLite tells functions apart by
    // name and count. The deterministic flag lets SQLite use a function in indexes and fold
    // constant calls; tsql_getdate lacks it.
    static const Fn functions[] = {
        {"tsql_add", 2, true, fnAdd},
        {"tsql_left", 2, true, fnLeft},
        {"tsql_right", 2, true, fnRight},
        {"tsql_getdate", 0, false, fnGetDate},
        {"tsql_object_name", 1, true, fnObjectName},
        {"tsql_convert", 2, true, fnConvert},
        {"tsql_convert", 3, true, fnConvert},
        {"tsql_cast", 2, true, fnCast},
    };
    for (const Fn& f : functions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        const int rc = sqlite3_create_function_v2(handle, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
        // Stops at the first failure; the functions registered before it stay on the connection.
        if (rc != SQLITE_OK) {
            if (error)
                *error = QString::fromUtf8(f.name) + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errstr(rc));
            return false;
        }
    }
    // The collation is registered only after every function has succeeded.
    const int rc = sqlite3_create_collation_v2(handle, "TSQL_CI", SQLITE_UTF8, nullptr, collateCi, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("TSQL_CI: ") + QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    return true;
}

} // namespace TsqlFunctions

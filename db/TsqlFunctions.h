#pragma once

#include <QString>

struct sqlite3;

// The SQL Server functions and the collation the translated statements use on the
// embedded database, registered on a SQLite connection.
namespace TsqlFunctions {

// A target type of CONVERT or CAST, as far as the terminal's statements use them.
struct TargetType {
    enum class Kind { None, Text, Integer, Numeric, Float };
    Kind kind = Kind::None;
    bool fixedLength = false;  // char/nchar: padded with blanks to `length`
    int length = 30;           // text types; -1 for (max)
    int precision = 18;        // numeric/decimal
    int scale = 0;
};

// Parses a type text such as "char(10)", "VARCHAR", "Numeric(10,2)", "int". A text the
// bridge does not handle gives Kind::None.
TargetType parseTargetType(QStringView text);

// The CONVERT styles the bridge knows for date-time values.
bool isSupportedStyle(int style);

// Registers tsql_add, tsql_left, tsql_right, tsql_getdate, tsql_convert, tsql_cast and the
// TSQL_CI collation.
bool registerAll(sqlite3* handle, QString* error);

// The TSQL_CI order of two UTF-8 texts: ASCII letter case and trailing blanks ignored.
int compareCi(int lengthA, const void* a, int lengthB, const void* b);

} // namespace TsqlFunctions

#pragma once

#include "trace/TraceSql.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

// One genealogy record as the trace reads it (the fields of TraceSql::records).
struct TraceRecord {
    QString resultKey;      // 생산실적번호
    QString productCode;    // what the result made
    QString partNo;
    QString productName;
    QString outLot;         // the lot its parts carry
    QString componentCode;  // what it took
    QString componentPartNo;
    QString componentName;
    QString lotNo;
    QString quantity;
    QString unit;
    QString resultQty;      // the result's good quantity
    QString processName;
    QString equipmentName;
    QString date;           // yyyy-mm-dd
    QString time;           // hhmmss
    qint64 idx = 0;         // the record's number, in the order records were written
    QString startDate;      // the result's start day, yyyy-mm-dd

    static TraceRecord fromRow(const QVariantList& row);
};

// One line of a trace tree. Levels alternate: a lot, the results that made it (down) or used
// it (up), their lots, and so on.
struct TraceNode {
    enum class Kind { Lot, Result };
    Kind kind = Kind::Lot;
    QString productCode;
    QString partNo;
    QString productName;
    QString lotNo;          // Lot: the lot; Result: the lot its parts carry
    QString resultKey;      // Result only
    QString processName;
    QString equipmentName;
    QString date;
    QString time;
    QString resultQty;
    QString quantity;       // Lot under a result: what the result took of it; Result in the
    QString unit;           // up tree: what it took of the lot above
    // Not followed further: the lot was already shown above on this branch.
    bool cut = false;
    // Lot only: how many of its records are not shown below it (a "더 보기" line); -1 when
    // the tree reached MaxNodes before it (how many is not known); 0 when all are shown.
    int more = 0;
    // Lot only: the last of its own records shown, where "더 보기" goes on.
    qint64 shownUpTo = 0;
    // Lot only: the same parts under their other day's lot (a night result's start day),
    // followed together with lotNo.
    QStringList alsoLots;
    QList<TraceNode> children;
};

// Both trees of one scanned or typed code.
struct Trace {
    enum class Problem { None, Empty, Unknown };
    Problem problem = Problem::None;
    QString code;             // as read: "lot$product" scans give the lot and the product
    QList<TraceNode> down;    // what went into it
    QList<TraceNode> up;      // where it went
    int downLevels = 0;       // lot levels below the roots that had records
    int upLevels = 0;
    int records = 0;          // genealogy records read
};

namespace LotTrace {

// Runs one statement and gives its rows (empty after an error, which the runner reports).
using Fetch = std::function<QList<QVariantList>(const QString& statement)>;

// The terminal's connection through the database helpers.
Fetch databaseFetch();

// One trace (and each "더 보기") reads at most MaxRecords records per direction, follows at
// most MaxLevels lot levels and shows at most MaxNodes lines per tree; a lot whose records
// were not all read or shown gets `more`, so the screen offers "더 보기" there. A chain
// deeper than MaxLevels goes on from its last lot the same way.
inline constexpr int MaxRecords = 1000;
inline constexpr int MaxLevels = 200;
inline constexpr int MaxNodes = 5000;

// Traces a scanned or typed code both ways:
// - a barcode "lot$product" (a move ticket, a material label; Code 39 stars and control
//   characters removed): that lot of that product;
// - a production result number: the lots that result took (down) and where its lot went (up);
// - any other text: every lot of that number, whatever product, as made and as used.
// Nothing recorded for the code gives Problem::Unknown, an empty text Problem::Empty.
Trace trace(const QString& scanned, const Fetch& fetch);

// Down or up from given lots, level by level, one statement per level (keys in groups).
QList<TraceNode> down(const QList<TraceSql::LotKey>& roots, const Fetch& fetch, int* levels = nullptr,
                      int* records = nullptr);
QList<TraceNode> up(const QList<TraceSql::LotKey>& roots, const Fetch& fetch, int* levels = nullptr,
                    int* records = nullptr);

// The next records of a lot that shows `more`: a copy of `lot` whose children are the records
// after `lot.shownUpTo` (traced on within the same limits), with `more` and `shownUpTo`
// updated. `down` tells which tree the lot is in.
TraceNode more(const TraceNode& lot, bool down, const Fetch& fetch);

// The latest results that recorded lots (one record per result, newest first), at most `count`.
QList<TraceRecord> recentResults(const Fetch& fetch, int count);

} // namespace LotTrace

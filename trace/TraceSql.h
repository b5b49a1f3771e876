#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Statements of the lot trace, built from values: the genealogy records the job ends wrote
// (P_LOT_GENEALOGY) with the result, product, process and machine each record names.
namespace TraceSql {

// A lot of one product: a material lot, or the lot the parts of a result carry onward.
struct LotKey {
    QString productCode;
    QString lotNo;
    friend bool operator==(const LotKey&, const LotKey&) = default;
};

enum class Direction {
    Down,  // what went into the lots: the records of the results that made them
    Up,    // where the lots went: the records of the results that used them
};

// The lot of a result that made parts on `day` at `processCode`: yyyymmdd/process, as its
// move ticket prints it.
QString dayLot(const QDate& day, const QString& processCode);
// The day and process of a lot in that form; an invalid date for any other lot.
QDate dayOfLot(const QString& lotNo, QString* processCode = nullptr);

// How one statement reads: at most `limit` records (0: all), only those recorded after the
// record `afterIdx` (paging on from what was shown).
struct Page {
    int limit = 0;
    qint64 afterIdx = 0;
};

// The records for `keys` in one direction (Down matches product_code and out_lot_no, Up
// component_code and lot_no), in the order they were recorded. Fields, in this order:
// 생산실적번호, 제품코드, 품번, 품명, LOT NO (the result's lot), 자재코드, 자재품번, 자재품명,
// 자재LOT, 투입수량, 단위, 양품수량, 공정명, 설비명, 일자, 시간, 순번 (the record's idx), 시작일자
// (the result's start day).
// Down, a day lot yyyymmdd/process also finds the results of the night around that day: a
// result that started that day and recorded the next day's lot, and one that ended that day
// and recorded the day before's, since a night job's parts carry either day.
QString records(Direction direction, const QList<LotKey>& keys, const Page& page = {});

// How many records each of `keys` has in one direction: 제품코드, LOT NO (as given), 건수 (0
// for a lot without records). Each lot is counted on its own range of the lot index.
QString recordCounts(Direction direction, const QList<LotKey>& keys);

// The records of one production result, in the same fields, by idx.
QString resultRecords(const QString& opSeqSub);

// What a code scanned or typed without its product names: each lot of that number, made
// ("M") or used ("U"), with its product; two fields 제품코드, LOT NO and the kind 구분.
QString lotsNamed(const QString& lotNo);

// The latest `count` records, newest first, one line per lot (a result with three lots gives
// three lines): 생산실적번호, 제품코드, 품번, 품명, LOT NO, 공정명, 일자, 시간.
QString recentResults(int count);

} // namespace TraceSql

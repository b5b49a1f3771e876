#pragma once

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

// The records for `keys` in one direction (Down matches product_code and out_lot_no, Up
// component_code and lot_no), oldest first. Fields, in this order: 생산실적번호, 제품코드,
// 품번, 품명, LOT NO (the result's lot), 자재코드, 자재품번, 자재품명, 자재LOT, 투입수량, 단위,
// 양품수량, 공정명, 설비명, 일자, 시간.
QString records(Direction direction, const QList<LotKey>& keys);

// The records of one production result, in the same fields.
QString resultRecords(const QString& opSeqSub);

// What a code scanned or typed without its product names: each lot of that number, made
// ("M") or used ("U"), with its product; two fields 제품코드, LOT NO and the kind 구분.
QString lotsNamed(const QString& lotNo);

// The latest `count` records, newest first, one line per lot (a result with three lots gives
// three lines): 생산실적번호, 제품코드, 품번, 품명, LOT NO, 공정명, 일자, 시간.
QString recentResults(int count);

} // namespace TraceSql

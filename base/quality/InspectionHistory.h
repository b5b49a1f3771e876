#pragma once

#include "base/quality/ControlChart.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

struct QueryResult;
class Connection;

// The stored readings of one inspection item over the product's inspections, newest last:
// what the control chart and the check on entry rest on.
namespace InspectionHistory {

// One stored inspection's row of the item.
struct Reading {
    QString testDate;   // yyyy-MM-dd
    QString number;     // inspection number (process_num)
    QString seq;        // the work-order line the inspection belongs to
    int shift = 1;      // 1 day, 0 night
    std::array<QString, 3> x;  // 초물, 중물, 종물 as stored

    friend bool operator==(const Reading&, const Reading&) = default;
};

// The newest `limit` stored rows of the item (the inspection item code, testlist_code) of the
// product, newest first. The rows carry the inspection date, number, work-order line and
// shift besides the three readings.
QString statement(const QString& productCode, const QString& itemCode, int limit);

// The rows of the statement's result, oldest first.
QList<Reading> readings(const QueryResult& result);

// One subgroup per stored inspection, its numeric readings in the order 초물, 중물, 종물;
// text readings (OK, NG) are left out and an inspection without a numeric reading gives no
// subgroup. Rows of the inspection being entered (the same work-order line and shift) are
// left out when `skipSeq` is given, so the history never counts the new readings twice.
QList<ControlChart::Subgroup> subgroups(const QList<Reading>& rows, const QString& skipSeq = QString(),
                                        int skipShift = -1);

// Reads the history through the helpers (errors reported and logged there); nullopt after
// an error.
std::optional<QList<Reading>> load(Connection& connection, const QString& productCode, const QString& itemCode,
                                   int limit, const QString& location);

} // namespace InspectionHistory

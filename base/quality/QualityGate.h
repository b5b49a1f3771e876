#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Connection;

// The quality gate before a production result's box label and part ticket: with the gate on,
// a printout goes out only when the job's required inspections are stored and passed — the
// first piece (초물) of every item of the product's released standard, and the last piece
// (종물) too once the job has ended. Off, every printout goes as before.
namespace QualityGate {

// One item of the released standard with the job's stored readings of it (one row per stored
// inspection of the work-order line; empty texts where none is stored).
struct ItemReadings {
    QString name;      // 항목명
    QString max, min;  // the bounds as the standard gives them
    QString initial;   // 초물 (x1)
    QString last;      // 종물 (x3)
};

struct Request {
    bool enabled = false;    // [QUALITY] GateLabels=1
    bool jobFound = false;   // the production result exists
    bool jobEnded = false;   // it has its end date
    QList<ItemReadings> items;
};

struct Outcome {
    bool allowed = true;
    QStringList missing;  // what is missing, in words, one line each
    QString notice;       // the worker's notice when refused
};

Outcome decide(const Request& request);

// The production result's work-order line, product and end date (by its key, Op_Seq_sub).
QString jobStatement(const QString& resultKey);
// The items of the product's released standard with the work-order line's stored readings.
QString readingsStatement(const QString& productCode, const QString& seq);

// Reads what the decision needs for the production result and decides; a database error
// (reported by the helpers) refuses without a notice of its own.
Outcome check(Connection& connection, const QString& resultKey, bool enabled, const QString& location);

inline const QString Refused = QStringLiteral("품질 검사가 끝나지 않아 출력할 수 없습니다.");

} // namespace QualityGate

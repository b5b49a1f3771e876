#pragma once

#include "quality/QualitySql.h"

class Connection;

// Saving an inspection: an update when its header is stored, otherwise an insert under the
// given inspection number or, without one, under the next number of the inspection date,
// drawn inside the transaction that inserts it. A header another terminal stored after the
// first look turns the insert into an update, so one inspection never gets two headers and
// two inspections never share a number.
namespace InspectionStore {

enum class Outcome {
    Saved,
    DayFull,  // the date has used all 999 inspection numbers; nothing written
    Failed,   // a database error, reported by the helpers; nothing written
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString number;  // the number an insert used; empty after an update
};

Result save(Connection& connection, QualitySql::InspectionHeader header, const QList<QualitySql::InspectionItem>& items,
            const QString& givenNumber, const QString& location);

} // namespace InspectionStore

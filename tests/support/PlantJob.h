#pragma once

#include "db/NumberedBatch.h"
#include "base/production/ProductionSql.h"

#include <QString>

// A work order of one step of a test's (or benchmark's) own on today's plant, started and
// ended with the statements and helpers the step list and the result screen use.
struct PlantJob {
    QString day8;       // today as yyyyMMdd
    QString workOrder;
    QString step;
    QString result;     // the production result, once started
};

// Inserts work order `n` of today (step waiting, machine I-01, product FG-1001, final process)
// through the terminal's connection.
PlantJob insertPlantJob(int n);

// "작업시작": the number drawn, the step looked at again by `check`, the production result
// inserted and the step marked running, in one transaction.
NumberedBatch::Result startPlantJob(PlantJob& job, std::optional<qint16> expectedRows, const NumberedBatch::Check& check);

// What the job end writes for the started job: 150 good, 2 defects, 42 minutes.
ProductionSql::JobEnd plantJobEnd(const PlantJob& job, bool finalProcess);

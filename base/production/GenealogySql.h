#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Statements that record which material lots went into a production result, built from
// values. The terminal owns the table P_LOT_GENEALOGY: one row per lot of the material sheet,
// written inside the job end's transaction. On the embedded database the schema has it; on a
// plant's SQL Server it exists only once the office has installed genealogy_sqlserver.sql,
// and without it the terminal writes nothing.
namespace GenealogySql {

inline const QString Table = QStringLiteral("P_LOT_GENEALOGY");

// One value: non-zero when the table exists. On SQL Server the object id of the table (NULL
// when absent), on the embedded database the number of tables of that name.
QString tableCheck(bool embedded);
// Whether tableCheck's answer names an existing table: NULL, empty text (how the helpers give
// NULL) and 0 do not.
bool tablePresent(const QVariant& answer);

// One lot of the material sheet: the component, the lot it was taken from, how much.
struct ConsumedLot {
    QString componentCode;
    QString lotNo;
    QString quantity;  // a number, as SqlValue::sqlNumber accepts it
};

// What a job end records: the production result, what it made and where, and the lots.
struct Consumption {
    QString opSeqSub;       // production result
    QString productCode;    // the result's product
    QString outLotNo;       // the lot its parts carry onward (outputLot)
    QString processCode;
    QString equipmentCode;  // the terminal's machine
    QDateTime at;           // job end: date yyyy-mm-dd and time hhmmss
    QString userId;
    QList<ConsumedLot> lots;
};

// The lot the parts of a result carry to the next process, as its move ticket prints it:
// the day as yyyymmdd, "/", the process code. The day is the job's lot day
// (RunningJobRules::lotDay), the same for its tickets, its result's lot and its records.
QString outputLot(const QDate& day, const QString& processCode);

// One INSERT for one lot whose quantity is a number.
QString consumptionInsert(const Consumption& c, const ConsumedLot& lot);

// Whether every lot's quantity is a number.
bool quantitiesValid(const Consumption& c);
// One INSERT per lot of `c`, in sheet order; empty without lots and when a quantity is not
// a number.
QStringList statements(const Consumption& c);
// What a job end adds to its transaction: the statements, or nothing at all when the table
// is absent (a server without genealogy_sqlserver.sql works as it always did).
QStringList jobEndRecords(const Consumption& c, bool tableExists);

} // namespace GenealogySql

#pragma once

#include "base/production/Quantity.h"

#include <QDateTime>
#include <QString>

// Statements of the defect entry: the defect codes of the job's process with what is stored
// for the production result, and one insert, update or delete per code, then the new total
// on the production result. Every quoted value goes through SqlValue::sqlText; quantities
// arrive as whole numbers.
namespace DefectSql {

// The codes assigned to the process, sorted by name, each with its stored row key (IDX,
// null when none), quantity (0 when none) and remark; eight fields in the grid's order.
QString list(const QString& opSeqSub, const QString& processCode, const QString& productCode);

// The fields of list() in their order, each under the alias the statement gives it.
enum class ListField { Key, ResultKey, ProcessCode, ProductCode, DefectCode, DefectName, Quantity, Remark };
inline QString alias(ListField field)
{
    static const char* const names[] = {"IDX", "생산실적순번", "공정코드", "제품코드", "공정불량코드", "공정불량명", "불량수량", "비고"};
    return QString::fromUtf8(names[int(field)]);
}

// One defect code of a production result as the entry saves it.
struct Row {
    QString opSeqSub;       // production result (Op_seq_sub)
    QString processCode;
    QString productCode;
    QString equipmentCode;  // the machine of the job
    QString defectCode;
    qint64 quantity = 0;
    QString remark;
    QString userId;
    QDateTime now;          // Last_Date and Last_Time
};

QString insert(const Row& row);
QString update(const Row& row);
QString remove(const QString& opSeqSub, const QString& defectCode);
// The sum of the defect quantities onto the production result (decimals of stored
// quantities kept).
QString total(const Quantity& total, const QString& opSeqSub);
inline QString total(qint64 total, const QString& opSeqSub)
{
    return DefectSql::total(Quantity::whole(total), opSeqSub);
}

// Every defect row stored for the production result (key, code, quantity, remark) in key
// order: what a save compares with what its dialog loaded. `lockHint` is the SQL Server
// table hint that keeps the rows and the range locked until the save's transaction ends.
QString storedRows(const QString& opSeqSub, const QString& lockHint);

} // namespace DefectSql

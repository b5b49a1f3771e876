#pragma once

#include <QDateTime>
#include <QString>

// Statements of the downtime entry: every downtime code with the minutes stored for the
// production result, and one insert, update or delete per code. Every quoted value goes
// through SqlValue::sqlText; minutes and the number of workers arrive as whole numbers.
namespace DowntimeSql {

// Every downtime code of the master, sorted by code, with its stored row key (idx, null
// when none) and minutes (0 when none); six fields in the grid's order.
QString list(const QString& opSeqSub, const QString& productCode);

// The fields of list() in their order, each under the alias the statement gives it.
enum class ListField { Key, ResultKey, ProductCode, DowntimeCode, DowntimeName, Minutes };
inline QString alias(ListField field)
{
    static const char* const names[] = {"idx", "생산실적순번", "제품코드", "비가동코드", "비가동명", "비가동시간"};
    return QString::fromUtf8(names[int(field)]);
}

// One downtime code of a production result as the entry saves it.
struct Row {
    QString opSeqSub;       // production result (Op_seq_sub)
    QString downtimeCode;
    qint64 workers = 0;     // the job's number of workers
    qint64 minutes = 0;
    QString equipmentCode;  // the machine of the job
    QString remark;
    QString userId;
    QDateTime now;          // Biga_date, Last_Date and Last_Time
};

// The insert writes the minutes and the workers between quotes, the update the minutes bare.
QString insert(const Row& row);
QString update(const Row& row);
// The update that adds the row's minutes to what the reason holds on the server: for an entry
// kept on the terminal while the server could not be read, so its stored minutes are unknown.
QString addMinutes(const Row& row);
QString remove(const QString& opSeqSub, const QString& downtimeCode);

} // namespace DowntimeSql

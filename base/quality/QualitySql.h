#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Statements of the initial, middle and final inspection (자주검사) and of the mold test
// conditions (성형조건), built from values. Every value placed between quotes goes through
// SqlValue::sqlText; the shift is the number 1 or 0, and the mold values, which stand in the
// statement without quotes, must be numbers: a text that is none yields no statement.
namespace QualitySql {

// ---- initial, middle and final inspection -------------------------------------------------

// Which inspection: the product, the work-order line it was made on (seq), the inspection
// standard (process_test_num) and the shift (1 day, 0 night).
struct InspectionKey {
    QString productCode;
    QString seq;
    QString testNum;
    int shift = 1;
};

// The fields of the inspection load in their SELECT order; alias() is the name the statement
// gives each ([세부출하검사번호] …) and the grid's column ID, the one place that names them.
enum class InspectionColumn {
    NumSub, TypeName, ItemCode, ItemName, Standard, Max, Min, Unit, Gauge, Samples,
    X1, X2, X3, X4, X5, X6, X7, X8, X9,
    Check, Verdict, Remark, InspectorNo, Complete, Inspector,
    Count
};
QString alias(InspectionColumn column);
// The reading column x1..x9 for `index` 0..8.
inline InspectionColumn readingColumn(int index)
{
    return InspectionColumn(int(InspectionColumn::X1) + index);
}

// The standard's items with any stored readings for the product, shift and work-order line.
// The inspection date stands behind a line comment that the next line feed ends: stored
// results are found whatever their date.
QString inspectionLoad(const InspectionKey& key, const QString& testDate);

// What the inspection screen shows about its product: standard text, vehicle model name and
// the newest released inspection standard (empty when the product has none).
QString productInfo(const QString& productCode);

// The inspector list of the inspector picker.
QString inspectorList();

// The next inspection number of the inspection date (yyyy-MM-dd): yyyymmdd + "001" for the
// first, otherwise the day's highest plus one. `lockHint` (NumberedBatch::rangeLockHint)
// keeps the day's numbers locked until the inserting transaction ends.
QString nextInspectionNumber(const QString& testDate, const QString& lockHint = QString());

// Whether a header is stored for the inspection: the same condition the header update uses,
// so that a header of another standard never turns a save into an update of nothing.
QString inspectionCount(const InspectionKey& key);

// The header values of a save.
struct InspectionHeader {
    InspectionKey key;
    QString completion;   // "1" readings complete, "0"
    QString result;       // "1" passed, "0"
    QString quantity;     // inspected quantity, shortest decimal text
    QString passQuantity;
    QString badQuantity;
    QString testerId;
    QString testDate;     // yyyy-MM-dd
    QString number;       // inspection number (inserts only)
    QString today;        // yyyy-MM-dd
    QString now;          // hhmmss
    QString userId;
};

// One inspection item row as the grid holds it.
struct InspectionItem {
    QString numSub;                 // 세부출하검사번호
    std::array<QString, 9> x;       // readings x1..x9
    QString check;                  // 검사확인
    QString verdict;                // 판정
    QString remark;                 // 비고
};

QString inspectionHeaderInsert(const InspectionHeader& h);
QString inspectionItemInsert(const InspectionHeader& h, const InspectionItem& item);
QString inspectionHeaderUpdate(const InspectionHeader& h);
QString inspectionItemUpdate(const InspectionHeader& h, const InspectionItem& item);
// The item's row when the stored inspection has none yet (an item added to the released
// standard after the first save): inserted under the stored header's number and date, and
// only when no row of that item exists; the item's update follows it in the save batch.
QString inspectionItemInsertMissing(const InspectionHeader& h, const InspectionItem& item);

// The save batch: the header statement before the item statements, inserts or updates; an
// update first inserts each item that has no row yet, then updates every item.
QStringList inspectionSave(const InspectionHeader& h, const QList<InspectionItem>& items, bool update);

// The delete batch: the header, then the item rows.
QStringList inspectionDelete(const InspectionKey& key);

// ---- mold test conditions -----------------------------------------------------------------

// The condition columns of Q_MOLDTEST_RESULT in the order of the load and the insert.
const QStringList& moldColumns();

// One sheet: the work-order line, product, date and a text per condition column (same
// order as moldColumns(); empty text = no value).
struct MoldSheet {
    QString opSeqSub;
    QString productCode;
    QString testDate;
    QStringList values;
};

QString moldLoad(const QString& opSeqSub);
QString moldCount(const QString& opSeqSub, const QString& testDate);
// nullopt when a filled value is not a number (it would stand unquoted in the statement).
std::optional<QString> moldInsert(const MoldSheet& sheet);
// Only filled values are written; nullopt as above.
std::optional<QString> moldUpdate(const MoldSheet& sheet);

} // namespace QualitySql

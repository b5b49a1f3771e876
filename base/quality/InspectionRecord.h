#pragma once

#include "base/EntryPlan.h"
#include "base/quality/QualitySql.h"

#include <QString>
#include <QStringList>

#include <variant>

class Connection;

// Saving an inspection: an update when its header is stored, otherwise an insert under the
// given inspection number or, without one, under the next number of the inspection date,
// drawn inside the transaction that inserts it. A header another terminal stored after the
// first look turns the insert into an update, so one inspection never gets two headers and
// two inspections never share a number.
namespace InspectionSave {

// The inspection as the screen holds it, and who saves it when.
struct Request {
    QualitySql::InspectionKey key;
    QString quantity;       // the instruction quantity as the job gave it
    bool complete = false;  // 입력완료: every item has its readings
    bool passed = false;    // 합격 (otherwise 불합격)
    QString testerId;       // the inspector's 사번
    QString testDate;       // yyyy-MM-dd
    QList<QualitySql::InspectionItem> items;
    QString givenNumber;    // the inspection's number when it has one; empty: drawn on saving
    QString today;          // yyyy-MM-dd
    QString now;            // hhmmss
    QString userId;
};

enum class Outcome {
    Saved,       // number names the inserted inspection (empty after an update)
    NoItems,     // the standard has no items: nothing to save, nothing shown
    BadQuantity, // the instruction quantity is not a number; nothing written
    DayFull,     // the date has used all 999 inspection numbers; nothing written
    Failed,      // a database error, reported by the helpers; nothing written
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString notice;  // the text the worker is shown (empty for NoItems and Failed)
    QString number;  // the number an insert used; empty after an update
};

namespace Notice {
inline const QString Saved = QStringLiteral("저장이 완료되었습니다.");
inline const QString BadQuantity = QStringLiteral("지시수량이 숫자가 아닙니다.\r\n작업을 다시 불러오십시오.");
inline const QString DayFull = QStringLiteral("오늘의 초중종검사 번호 999개를 모두 사용했습니다.\r\n"
                                              "더 이상 검사를 저장할 수 없습니다.");
} // namespace Notice

// What a save writes, as data: every value fixed, so that a sender that runs it later needs
// nothing else. The count decides: a stored header (count not 0) takes the update
// statements; otherwise the insert statements, under the given number or under the number
// drawn by the number statement for the day prefix, written where the placeholder stands.
struct Plan {
    QString countStatement;        // one value: headers stored for the inspection
    QStringList updateStatements;  // header update, then per item the missing-row insert and its update
    QStringList insertStatements;  // header insert, then the item inserts, numbered `placeholder`
    QString placeholder;           // stands for the number in insertStatements only
    QString givenNumber;           // the number the insert uses when given
    QString numberStatement;       // one value: the next number of the day (when none is given)
    QString dayPrefix;             // yyyymmdd of the inspection date

    // The insert statements under `number`.
    QStringList insertsFor(const QString& number) const;
};

// The checks on the values and the statements, or the outcome that ends the save before any
// statement runs. `lockHint` is NumberedBatch::rangeLockHint of the connection it will run on.
std::variant<Result, Plan> plan(const Request& request, const QString& lockHint = QString());

// The save as one entry for the terminal's outbox: the insert under a number drawn when it is
// sent (or the given one), guarded by the count, the update when a header is there by then.
EntryPlan entryPlan(const Plan& plan, const Request& request);

// The whole save on `connection`; `location` names the screen in the error log. With the
// terminal's outbox on, a save the server cannot take now is kept and sent later (Saved,
// with the notice that says so).
Result run(Connection& connection, const Request& request, const QString& location);

} // namespace InspectionSave

// Deleting an inspection: its header, then its item rows, in one transaction.
namespace InspectionDelete {

struct Request {
    QualitySql::InspectionKey key;
};

enum class Outcome {
    Deleted,
    NoStandard,  // the job has no inspection standard: nothing to delete, nothing shown
    Failed,      // a database error, reported by the helpers; nothing deleted
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString notice;  // the text the worker is shown (empty for NoStandard and Failed)
};

namespace Notice {
inline const QString Deleted = QStringLiteral("초중종검사가 삭제되었습니다.");
} // namespace Notice

// The statements, empty when there is no standard to delete under.
QStringList plan(const Request& request);

Result run(Connection& connection, const Request& request, const QString& location);

} // namespace InspectionDelete

#pragma once

#include "base/EntryPlan.h"
#include "base/quality/QualitySql.h"

#include <QString>
#include <QStringList>

#include <variant>

class Connection;

// Saving the mold test conditions of a job: an insert when the job has no sheet of that date,
// an update of the filled values when it has one. Every filled value must be a number (it
// stands unquoted in the statement); a job with several sheets of one date is refused
// rather than reported saved, because the update would write none of them.
namespace MoldSave {

struct Request {
    QualitySql::MoldSheet sheet;
    QStringList captions;  // each condition's caption, in the order of QualitySql::moldColumns()
};

enum class Outcome {
    Saved,
    NotNumber,      // a filled value is not a number; notice names it, nothing written
    SeveralSheets,  // more than one sheet of the job and date; nothing written
    Failed,         // a database error, reported by the helpers; nothing written
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString notice;  // the text the worker is shown (empty for Failed)
};

namespace Notice {
inline const QString Saved = QStringLiteral("저장이 완료되었습니다.");
inline const QString SeveralSheets = QStringLiteral("이 작업의 같은 날짜 성형조건이 여러 건 저장되어 있어\r\n"
                                                    "저장할 수 없습니다. 관리자에게 문의하십시오.");
// A filled value that is not a number, named by its caption.
QString notNumber(const QString& caption, const QString& text);
} // namespace Notice

// What a save writes, as data: the count of the job's sheets of the date decides, 0 takes
// the insert, 1 the update, more refuses.
struct Plan {
    QString countStatement;
    QString insertStatement;
    QString updateStatement;
};

// The checks on the values and the statements, or the refusal.
std::variant<Result, Plan> plan(const Request& request);

// The save as one entry for the terminal's outbox: the insert guarded by the count of
// sheets, the update when one is there by then, each touching exactly one row.
EntryPlan entryPlan(const Plan& plan, const Request& request);

// The whole save on `connection`; `location` names the screen in the error log.
Result run(Connection& connection, const Request& request, const QString& location);

} // namespace MoldSave

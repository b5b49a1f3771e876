#pragma once

#include "base/EntryPlan.h"
#include "base/production/Quantity.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The saves of the two code lists of a running production result, the defects by defect code
// and the downtime by downtime code, as use cases on values: the dialog keeps its list as
// typed lines, hands them over in a request and runs the plan it gets back through
// EntryPlans::run. Every row becomes an insert, an update, a delete or nothing.

// One line of a code list as loaded and as the worker changed it.
struct CodeLine {
    QString storedKey;  // the stored row's key (idx); empty when nothing is stored for the code
    QString code;       // the defect or downtime code
    QString quantity;   // as loaded or entered ("1,200" and stored decimals included)
    QString remark;
    bool changed = false;  // the worker changed the quantity or the remark since loading

    // The quantity as a number, 0 for none.
    Quantity amount() const;
    bool operator==(const CodeLine&) const = default;
};

namespace CodeEntries {

enum class Action { Insert, Delete, Update, None };

// What a row's stored key and quantity make of it, in this order: a quantity other than 0
// without a stored row is inserted; a quantity shown as exactly "0" is deleted (also when
// nothing is stored: the delete then matches no row); a stored row is updated; anything
// else is left alone.
Action decide(const QString& storedKey, const QString& quantityText, const QString& quantityValue);
// A count as the keypad or a cell gives it: a whole number from 0 to 999,999,999 ("1,200"
// included); nullopt for anything else.
std::optional<qint64> count(const QString& text);

// A save as planned: the notice that stops it before anything is built, or the plan with
// the sum of every line's quantity (what the defect save writes onto the result).
struct Planned {
    QString refusal;
    EntryPlan plan;
    Quantity total;

    bool refused() const { return !refusal.isEmpty(); }
};

// The outbox's tag of a code-list save: its kind, job and worker, and the lines the worker
// changed (code and quantity).
EntryPlan::Tag tag(const QString& kind, const QString& resultKey, const QString& userId, const QList<CodeLine>& lines);

} // namespace CodeEntries

// The defects of a production result by defect code. Only the lines the worker changed are
// written, so a stored quantity with decimals (2.5) stays as it is and a row another
// terminal added is not deleted; the total goes onto the result; the plan runs only when
// what is stored for the result is still what the dialog loaded.
namespace DefectSave {

inline const QString NotANumber = QStringLiteral("불량수량은 숫자로 입력하십시오.");

struct Request {
    QString resultKey;  // Op_Seq_sub
    QString processCode;
    QString productCode;
    QString equipmentCode;
    QList<CodeLine> lines;
    QString userId;
    QDateTime now;
    // The read that guards the save (DefectSql::storedRows with the connection's lock hint)
    // and its rows at loading.
    QString storedRows;
    QList<QStringList> storedAtLoad;
};

// The line a record of DefectSql::list gives.
CodeLine lineFromRecord(const QVariantList& record);

CodeEntries::Planned plan(const Request& request);

} // namespace DefectSave

// The machine's downtime of a production result in minutes by downtime code. Every line is
// written with the job's number of workers.
namespace DowntimeSave {

inline const QString NotANumber = QStringLiteral("비가동시간(분)은 숫자로 입력하십시오.");
inline const QString WorkersNotANumber = QStringLiteral("작업인원이 숫자가 아닙니다.");

struct Request {
    QString resultKey;
    QString equipmentCode;
    QString workers;  // the job's number of workers as it holds it
    QList<CodeLine> lines;
    QString userId;
    QDateTime now;
};

// The line a record of DowntimeSql::list gives.
CodeLine lineFromRecord(const QVariantList& record);

CodeEntries::Planned plan(const Request& request);

} // namespace DowntimeSave

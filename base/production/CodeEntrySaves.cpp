/*
 * Builds the plans of the defect and downtime code lists. walk goes over the lines and refuses the
 * whole save at the first quantity that is not a count. For every other line it asks decide for
 * the action, has the feature's lambda write the statement and adds to the total. DefectSave
 * writes only changed lines and appends the total update, the optional guard and the tag.
 * DowntimeSave first checks the number of workers, then writes every line with it.
 */
#include "base/production/CodeEntrySaves.h"

#include "base/production/DefectSql.h"
#include "base/production/DowntimeSql.h"
#include "base/production/JobEntries.h"
#include "db/OutboxEntry.h"
#include "base/production/RunningJob.h"

Quantity CodeLine::amount() const
{
    // A quantity that does not parse counts as zero.
    return Quantity::parse(quantity).value_or(Quantity());
}

namespace CodeEntries {

Action decide(const QString& storedKey, const QString& quantityText, const QString& quantityValue)
{
    const auto value = Quantity::parse(quantityValue);
    // Insert is decided first and needs a parseable, non-zero value and no stored row.
    if (value && !value->isZero() && storedKey.isEmpty())
        return Action::Insert;
    // Checked before Update, so a stored line whose text is exactly "0" is deleted, not updated.
    if (quantityText == QLatin1String("0"))
        return Action::Delete;
    if (!storedKey.isEmpty())
        return Action::Update;
    // None remains only for an unstored line whose value is zero or unparseable and whose text is
    // not "0".
    return Action::None;
}

std::optional<qint64> count(const QString& text)
{
    return RunningJobRules::count(text);
}

namespace {

QString field(const QVariantList& record, int index)
{
    // Fields past the record's end read as empty text, so a short record gives empty values.
    return index < record.size() ? record.at(index).toString() : QString();
}

Planned refused(const QString& notice)
{
    Planned out;
    out.refusal = notice;
    return out;
}

// Walks the lines: `statement(action, line, count)` for each line that is written; lines
// left as loaded count with their stored quantity when `changedOnly`.
template <typename Statement>
Planned walk(const QList<CodeLine>& lines, bool changedOnly, const QString& notANumber, Statement&& statement)
{
    Planned out;
    for (const CodeLine& line : lines) {
        // An unchanged line writes nothing but still adds its stored quantity, so a stored 2.5
        // stays 2.5 in the total.
        if (changedOnly && !line.changed) {
            out.total = out.total + line.amount();
            continue;
        }
        const auto n = count(line.quantity);
        // The first line that is not a count stops the save; the statements built for earlier
        // lines are discarded.
        if (!n)
            return refused(notANumber);
        // The cell shows a whole count as its digits: "0" exactly when it is 0.
        const Action action = decide(line.storedKey, QString::number(*n), line.quantity);
        if (action != Action::None)
            out.plan.statements << statement(action, line, *n);
        // The total adds the parsed count, so "1,200" adds 1200.
        out.total = out.total + Quantity::whole(*n);
    }
    return out;
}

} // namespace

EntryPlan::Tag tag(const QString& kind, const QString& resultKey, const QString& userId, const QList<CodeLine>& lines)
{
    // Only changed lines go into `entered`, each as code and quantity text.
    EntryPlan::Tag t{.kind = kind, .resultKey = resultKey, .worker = userId};
    for (const CodeLine& line : lines)
        if (line.changed)
            t.entered.append({line.code, line.quantity});
    return t;
}

} // namespace CodeEntries

namespace DefectSave {

CodeLine lineFromRecord(const QVariantList& record)
{
    using F = DefectSql::ListField;
    using CodeEntries::field;
    CodeLine line;
    line.storedKey = field(record, int(F::Key));
    line.code = field(record, int(F::DefectCode));
    line.quantity = field(record, int(F::Quantity));
    line.remark = field(record, int(F::Remark));
    return line;
}

CodeEntries::Planned plan(const Request& request)
{
    using CodeEntries::Action;
    auto planned = CodeEntries::walk(request.lines, true, NotANumber, [&](Action action, const CodeLine& line, qint64 n) {
        DefectSql::Row r;
        r.opSeqSub = request.resultKey;
        r.processCode = request.processCode;
        r.productCode = request.productCode;
        r.equipmentCode = request.equipmentCode;
        r.defectCode = line.code;
        r.quantity = n;
        r.remark = line.remark;
        r.userId = request.userId;
        r.now = request.now;
        switch (action) {
        case Action::Insert:
            return DefectSql::insert(r);
        case Action::Update:
            return DefectSql::update(r);
        default:
            // The default branch serves Delete; walk never calls the lambda for None.
            return DefectSql::remove(r.opSeqSub, r.defectCode);
        }
    });
    // A refusal returns before the total, the guard or the tag is added.
    if (planned.refused())
        return planned;
    // The total onto the result; a process with no defect codes has nothing to total, and
    // its statement then matches no result.
    planned.plan.statements << DefectSql::total(planned.total, request.lines.isEmpty() ? QString() : request.resultKey);
    // Without a stored-rows read the plan runs unguarded.
    if (!request.storedRows.isEmpty())
        planned.plan.guard = EntryPlan::Guard{request.storedRows, request.storedAtLoad};
    planned.plan.tag = CodeEntries::tag(KeptKind::Defect, request.resultKey, request.userId, request.lines);
    // The total is added to `entered` as text, so the outbox keeps it with the lines.
    planned.plan.tag.entered.append({KeptValues::DefectTotal, planned.total.toString()});
    return planned;
}

} // namespace DefectSave

namespace DowntimeSave {

CodeLine lineFromRecord(const QVariantList& record)
{
    using F = DowntimeSql::ListField;
    using CodeEntries::field;
    CodeLine line;
    line.storedKey = field(record, int(F::Key));
    line.code = field(record, int(F::DowntimeCode));
    line.quantity = field(record, int(F::Minutes));
    return line;
}

CodeEntries::Planned plan(const Request& request)
{
    using CodeEntries::Action;
    // The number of workers is written with every row.
    const auto workers = CodeEntries::count(request.workers);
    if (!workers)
        return CodeEntries::refused(WorkersNotANumber);
    // changedOnly is false here, so every line is decided and written; downtime adds no total
    // statement and no guard.
    auto planned = CodeEntries::walk(request.lines, false, NotANumber, [&](Action action, const CodeLine& line, qint64 n) {
        DowntimeSql::Row r;
        r.opSeqSub = request.resultKey;
        r.downtimeCode = line.code;
        r.workers = *workers;
        r.minutes = n;
        r.equipmentCode = request.equipmentCode;
        r.userId = request.userId;
        r.now = request.now;
        switch (action) {
        case Action::Insert:
            return DowntimeSql::insert(r);
        case Action::Update:
            return DowntimeSql::update(r);
        default:
            return DowntimeSql::remove(r.opSeqSub, r.downtimeCode);
        }
    });
    planned.plan.tag = CodeEntries::tag(KeptKind::Downtime, request.resultKey, request.userId, request.lines);
    return planned;
}

} // namespace DowntimeSave

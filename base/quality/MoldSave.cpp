#include "base/quality/MoldSave.h"

#include "db/Db.h"
#include "db/SqlValue.h"

namespace MoldSave {

QString Notice::notNumber(const QString& caption, const QString& text)
{
    return caption + QStringLiteral(" : \"") + text + QStringLiteral("\"\r\n숫자로 입력하십시오.");
}

std::variant<Result, Plan> plan(const Request& request)
{
    const QualitySql::MoldSheet& sheet = request.sheet;
    for (int i = 0; i < sheet.values.size(); ++i) {
        const QString& text = sheet.values.at(i);
        if (!text.isEmpty() && !SqlValue::sqlNumber(text))
            return Result{Outcome::NotNumber, Notice::notNumber(request.captions.value(i), text)};
    }
    const auto insert = QualitySql::moldInsert(sheet);
    const auto update = QualitySql::moldUpdate(sheet);
    if (!insert || !update)
        return Result{Outcome::NotNumber, Notice::notNumber(QString(), QString())};
    return Plan{QualitySql::moldCount(sheet.opSeqSub, sheet.testDate), *insert, *update};
}

Result run(Connection& connection, const Request& request, const QString& location)
{
    const auto planned = plan(request);
    if (const auto* refused = std::get_if<Result>(&planned))
        return *refused;
    const Plan& p = std::get<Plan>(planned);
    const QVariant count = DbGetValue(p.countStatement, connection, location);
    if (!count.isValid())
        return {};
    const qlonglong sheets = count.toLongLong();
    if (sheets > 1)
        return {Outcome::SeveralSheets, Notice::SeveralSheets};
    if (!DbExecuteBatch({sheets == 0 ? p.insertStatement : p.updateStatement}, connection, location))
        return {};
    return {Outcome::Saved, Notice::Saved};
}

} // namespace MoldSave

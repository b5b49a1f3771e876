/*
 * Turns the running-job row into a RunningJob and holds the screen's rules for it. These cover
 * reading quantities and counts, checking good parts against the remaining instruction, progress,
 * elapsed minutes and the lot day. They also keep good, defect and produced consistent.
 */
#include "base/production/RunningJob.h"

namespace RunningJobRules {

std::optional<Quantity> quantity(const QVariant& value)
{
    // A null column counts as zero, while a non-null value that does not parse gives nullopt.
    if (value.isNull())
        return Quantity();
    return Quantity::parse(value.toString());
}

std::optional<qint64> whole(const Quantity& q)
{
    // toString drops trailing zeros, so 3.0 counts as whole and 3.5 does not.
    if (q.toString().contains(QLatin1Char('.')))
        return std::nullopt;
    return q.truncated();
}

std::optional<qint64> count(const QString& text)
{
    const auto q = Quantity::parse(text);
    const auto n = q ? whole(*q) : std::nullopt;
    if (!n || *n < 0 || *n > LargestCount)
        return std::nullopt;
    return n;
}

bool plausibleGood(const RunningJob& job, qint64 good)
{
    // Without a positive remaining instruction, any good count passes.
    if (job.remaining.isNegative() || job.remaining.isZero())
        return true;
    const Quantity over = Quantity::whole(good) - job.remaining * Quantity::whole(PlausibleFactor);
    return over.isNegative() || over.isZero();
}

RunningJob fromRow(const RunningJobKey& opened, const std::function<QVariant(const QString& column)>& column)
{
    const auto text = [&](const char* name) {
        const QVariant v = column(QString::fromUtf8(name));
        return v.isNull() ? QString() : v.toString();
    };
    // The columns are numbers (ISNULL in the statement); a value that is none counts as 0.
    const auto count = [&](const char* name) { return quantity(column(QString::fromUtf8(name))).value_or(Quantity()); };

    RunningJob job;
    job.key = opened;
    job.key.stepKey = text("작업지시번호");
    job.key.resultKey = text("생산실적번호");
    job.instructionDate = text("지시일자");
    job.workOrderKey = text("작업번호");
    job.processCode = text("공정코드");
    job.processName = text("공정명");
    job.equipmentCode = text("설비코드");
    job.productCode = text("제품코드");
    job.partNo = text("품번");
    job.productName = text("품명");
    job.unit = text("단위");
    job.productKind = text("제품구분");
    job.lastNo = text("Last_No");
    // A null or unreadable step order shows as "0".
    job.stepOrder = count("지시순번").toString();
    job.employeeName = text("작업자");
    job.employeeNo = text("작업자사번");
    job.startDate = text("시작일자");
    job.startTime = text("시작시간");
    job.workers = count("작업인원");
    job.good = count("양품수량");
    job.defect = count("불량수량");
    job.produced = job.good + job.defect;
    // The stored counts are shown, so that a reopening or a restart goes on counting where
    // it stood; the good parts among them are still to be counted against the instruction.
    const Quantity net = count("지시수량");
    // The statement's 지시수량 already has good and bad taken off. Order 100, good 30 and bad 5 give
    // 65, so remaining is 95. A zero stays zero.
    job.remaining = net.isZero() ? net : net + job.good;
    return job;
}

RunningJob none(const RunningJobKey& opened)
{
    RunningJob job;
    job.key = opened;
    // Keeps the rest of the opened key and clears both job keys.
    job.key.stepKey.clear();
    job.key.resultKey.clear();
    return job;
}

QDate lotDay(const RunningJob& job, const QDate& today)
{
    // An empty or unparsable start date falls back to today.
    const QDate started = QDate::fromString(job.startDate.left(10), QStringLiteral("yyyy-MM-dd"));
    return started.isValid() ? started : today;
}

QString progressText(const Quantity& remaining, const Quantity& good)
{
    if (remaining.isZero())
        return QStringLiteral("0%");
    // Cut toward zero: good 30 of a remaining 95 gives 3000 / 95 = 31, shown as "31%".
    return QString::number((good * Quantity::whole(100)).dividedTruncated(remaining)) + QLatin1Char('%');
}

std::optional<qint64> elapsedMinutes(const QString& startDate, const QString& startTime, const QDateTime& now)
{
    if (startDate.isEmpty())
        return std::nullopt;
    const QString moment = startDate + QLatin1Char(' ') + startTime.trimmed();
    QDateTime start = QDateTime::fromString(moment, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!start.isValid())
        start = QDateTime::fromString(moment, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!start.isValid())
        return std::nullopt;
    const auto minute = [](const QDateTime& t) { return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute())); };
    // Both moments are cut to whole minutes first: 09:15 to 10:40:30 gives 85, and 10:59:59 to
    // 11:00:00 gives 1.
    return minute(start).secsTo(minute(now)) / 60;
}

void balance(RunningJob& job, bool deriveGood)
{
    const auto good = whole(job.good);
    const auto defect = whole(job.defect);
    const auto produced = whole(job.produced);
    // Only whole values are combined, and a fraction leaves the target unchanged: produced 50 and
    // defect 4 give good 46.
    if (deriveGood) {
        if (produced && defect)
            job.good = Quantity::whole(*produced - *defect);
    } else if (good && defect) {
        job.produced = Quantity::whole(*good + *defect);
    }
}

} // namespace RunningJobRules

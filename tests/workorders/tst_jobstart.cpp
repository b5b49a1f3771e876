// The job start on values: what the listed step's state and counts refuse, and the
// statements the start writes for a drawn number, without a window or a database.
#include "base/workorders/JobStart.h"

#include <QTest>

using JobStart::Outcome;
using WorkOrderLists::Status;

namespace {

// A step that passes every check: status Open, order quantity 120, no good quantity, two workers
// and a valid instruction date. Each refused row changes one field of it, so that field alone
// causes the refusal.
WorkOrderLists::StepRow openStep()
{
    WorkOrderLists::StepRow s;
    s.jisiDate = QStringLiteral("2026-03-09");
    s.stepKey = QStringLiteral("20260309003001001");
    s.stepOrder = QStringLiteral("1");
    s.processCode = QStringLiteral("1000");
    s.productCode = QStringLiteral("FG-1001");
    s.orderQty = 120;
    s.goodQty = QVariant();
    s.workers = 2;
    s.employeeNo = QStringLiteral("E-01");
    s.workOrderKey = QStringLiteral("20260309003001");
    s.statusText = QStringLiteral("미완료");
    s.status = Status::Open;
    return s;
}

// Wraps a step with a fixed day, start time, last time and user. The times are passed exactly as
// the start would receive them.
JobStart::Request request(const WorkOrderLists::StepRow& step)
{
    JobStart::Request r;
    r.step = step;
    r.today = QStringLiteral("2026-03-09");
    r.stime = QStringLiteral("08:30");
    r.lastTime = QStringLiteral("08:30:00");
    r.userId = QStringLiteral("admin");
    return r;
}

} // namespace

class TestJobStart : public QObject {
    Q_OBJECT
private slots:
    void refused_data();
    void refused();
    void planWritesTheStart();
};

// Each row names the one field to change, its new value, the expected Outcome as an int and the
// exact notice. Both status rows expect their own outcome, and every value row expects BadValue.
void TestJobStart::refused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("notice");
    const int bad = int(Outcome::BadValue);
    QTest::newRow("running") << "status" << QVariant(int(Status::Running)) << int(Outcome::AlreadyRunning)
                             << "이미 진행중인 작업입니다.";
    QTest::newRow("finished") << "status" << QVariant(int(Status::Finished)) << int(Outcome::AlreadyFinished)
                              << "이미 완료된 작업입니다.";
    QTest::newRow("order quantity no number") << "orderQty" << QVariant(QStringLiteral("12a")) << bad
                                              << "작업지시수량 값이 숫자가 아닙니다.";
    QTest::newRow("good quantity no number") << "goodQty" << QVariant(QStringLiteral("x")) << bad
                                             << "양품수량 값이 숫자가 아닙니다.";
    QTest::newRow("workers no number") << "workers" << QVariant(QStringLiteral("two")) << bad
                                       << "작업인원 값이 숫자가 아닙니다.";
    // 32768 is one above the signed 16-bit range and -32769 one below it. Both give the same
    // notice, while planWritesTheStart shows that 32767 is accepted.
    QTest::newRow("workers above the field") << "workers" << QVariant(32768) << bad << "작업인원 값이 너무 큽니다.";
    QTest::newRow("workers below the field") << "workers" << QVariant(-32769) << bad << "작업인원 값이 너무 큽니다.";
    // Month 13 makes the date invalid, and the notice ends with the date exactly as given.
    QTest::newRow("instruction date") << "jisiDate" << QVariant(QStringLiteral("2026-13-01")) << bad
                                      << "지시일자가 올바르지 않습니다: 2026-13-01";
}

void TestJobStart::refused()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(int, outcome);
    QFETCH(QString, notice);
    WorkOrderLists::StepRow step = openStep();
    // Only the named field changes. Status travels in the QVariant as an int and is cast back; any
    // other field name falls through to the date.
    if (field == QLatin1String("status"))
        step.status = Status(value.toInt());
    else if (field == QLatin1String("orderQty"))
        step.orderQty = value;
    else if (field == QLatin1String("goodQty"))
        step.goodQty = value;
    else if (field == QLatin1String("workers"))
        step.workers = value;
    else
        step.jisiDate = value.toString();

    const auto listed = JobStart::listedRefusal(step);
    const auto planned = JobStart::planFor(request(step));
    // A refusal can come from listedRefusal, which checks the row as listed, or from planFor
    // returning a Result instead of a Plan. The listed refusal wins when both exist, and a null
    // result means neither refused, which fails the row.
    const JobStart::Result* result = listed ? &*listed : std::get_if<JobStart::Result>(&planned);
    QVERIFY(result);
    QCOMPARE(int(result->outcome), outcome);
    QCOMPARE(result->notice, notice);
}

void TestJobStart::planWritesTheStart()
{
    WorkOrderLists::StepRow step = openStep();
    step.workers = 32767;  // the largest count the field holds
    const auto planned = JobStart::planFor(request(step));
    // The variant holds a Plan only when the start is accepted; day8 is the instruction date
    // without dashes, so "2026-03-09" becomes "20260309".
    const auto* plan = std::get_if<JobStart::Plan>(&planned);
    QVERIFY(plan);
    QCOMPARE(plan->day8, QStringLiteral("20260309"));

    // The statements for a number drawn later: the production result under that number and
    // the step marked running, exactly as the builders write them.
    WorkOrderSql::ResultStart expected = plan->start;
    // The comparison below holds only if statements() puts the drawn number in opSeq and that
    // number plus "001" in opSeqSub: "20260309004" becomes "20260309004001".
    expected.opSeq = QStringLiteral("20260309004");
    expected.opSeqSub = QStringLiteral("20260309004001");
    // Counts are written as text: 120 becomes "120", and the largest worker count 32767 becomes
    // "32767".
    QCOMPARE(expected.orderQty, QStringLiteral("120"));
    QCOMPARE(expected.employeeSu, QStringLiteral("32767"));
    // Order matters: the production-result insert comes first, then the step is marked running by
    // its step key.
    QCOMPARE(plan->statements(QStringLiteral("20260309004")),
             (QStringList{WorkOrderSql::insertProductionResult(expected),
                          WorkOrderSql::markStepRunning(QStringLiteral("20260309003001001"))}));

    // The result screen's key carries the step's line as listed.
    step.finishedFlag = QStringLiteral("완");
    step.orderNo = QStringLiteral("SO-1");
    step.orderLine = QStringLiteral("2");
    const RunningJobKey key = JobStart::jobKey(step);
    QCOMPARE(key.stepKey, step.stepKey);
    QCOMPARE(key.processCode, QStringLiteral("1000"));
    QCOMPARE(key.finishedFlag, QStringLiteral("완"));
    QCOMPARE(key.orderNo, QStringLiteral("SO-1"));
    QCOMPARE(key.orderLine, QStringLiteral("2"));
    // A key built from the listed step alone has no result number yet.
    QVERIFY(key.resultKey.isEmpty());
}

QTEST_GUILESS_MAIN(TestJobStart)
#include "tst_jobstart.moc"

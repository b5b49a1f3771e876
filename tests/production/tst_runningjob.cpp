// The running job's figures as plain functions: the load row, the clock's rule between the
// counts, progress and elapsed minutes, with the values the screen tests do not reach
// (decimal counts, unreadable start moments, nothing remaining).
#include "base/production/RunningJob.h"

#include <QTest>

// Each test calls RunningJobRules directly with values built in the test, with no database or
// screen.
class TestRunningJob : public QObject {
    Q_OBJECT
private slots:
    void fromRow_data();
    void fromRow();
    void balance_data();
    void balance();
    void progress_data();
    void progress();
    void elapsed_data();
    void elapsed();
    void typedCounts_data();
    void typedCounts();
    void plausibleGood_data();
    void plausibleGood();
    void lotDay_data();
    void lotDay();
};

// The stored good count is added back onto the statement's net remaining, and produced is good
// plus defect. For example, 77 + 120 gives 197 and 120 + 3 gives 123, while 10.5 + 2.25 gives
// 12.75. A net of 0 stays 0, and a missing worker count reads as 0.
void TestRunningJob::fromRow_data()
{
    // The statement's remaining quantity (net of the stored counts), the stored counts; the
    // job's remaining, produced and workers.
    QTest::addColumn<QVariant>("net");
    QTest::addColumn<QVariant>("good");
    QTest::addColumn<QVariant>("defect");
    QTest::addColumn<QVariant>("workers");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("stored good counted again") << QVariant(77) << QVariant(120) << QVariant(3) << QVariant(2)
                                               << QStringList{"197", "123", "2"};
    QTest::newRow("nothing remaining stays nothing") << QVariant(0) << QVariant(40) << QVariant(0) << QVariant(1)
                                                     << QStringList{"0", "40", "1"};
    QTest::newRow("decimals, no worker count") << QVariant(QStringLiteral("10.5")) << QVariant(2.25) << QVariant(0)
                                               << QVariant() << QStringList{"12.75", "2.25", "0"};
}

// Columns are read by name through the lambda. The step key comes from 작업지시번호, while the finished
// flag is kept from the opened key, even in the empty job that none() returns.
void TestRunningJob::fromRow()
{
    QFETCH(QVariant, net);
    QFETCH(QVariant, good);
    QFETCH(QVariant, defect);
    QFETCH(QVariant, workers);
    QFETCH(QStringList, expected);
    const QHash<QString, QVariant> row{
        {QStringLiteral("작업지시번호"), QStringLiteral("S1")}, {QStringLiteral("생산실적번호"), QStringLiteral("R1")},
        {QStringLiteral("지시수량"), net},      {QStringLiteral("양품수량"), good},
        {QStringLiteral("불량수량"), defect},   {QStringLiteral("작업인원"), workers},
    };
    RunningJobKey opened;
    opened.resultKey = QStringLiteral("R1");
    opened.finishedFlag = QStringLiteral("완");
    const RunningJob job = RunningJobRules::fromRow(opened, [&](const QString& c) { return row.value(c); });
    QCOMPARE((QStringList{job.remaining.toString(), job.produced.toString(), job.workers.toString()}), expected);
    QCOMPARE(job.key.stepKey, QStringLiteral("S1"));
    QCOMPARE(job.key.finishedFlag, QStringLiteral("완"));
    QVERIFY(job.loaded());
    QVERIFY(!RunningJobRules::none(opened).loaded());
    QCOMPARE(RunningJobRules::none(opened).key.finishedFlag, QStringLiteral("완"));
}

// When deriveGood is set, good becomes produced minus defect (125 − 5 = 120). Otherwise produced
// becomes good plus defect (120 + 8 = 128). If any count has a decimal part, all three stay
// unchanged.
void TestRunningJob::balance_data()
{
    QTest::addColumn<bool>("deriveGood");
    QTest::addColumn<QStringList>("before");  // good, defect, produced
    QTest::addColumn<QStringList>("after");
    QTest::newRow("good derived") << true << QStringList{"0", "5", "125"} << QStringList{"120", "5", "125"};
    QTest::newRow("produced counted") << false << QStringList{"120", "8", "125"} << QStringList{"120", "8", "128"};
    QTest::newRow("decimal defect: nothing changes") << true << QStringList{"3", "1.5", "10"}
                                                     << QStringList{"3", "1.5", "10"};
    QTest::newRow("decimal good: nothing changes") << false << QStringList{"2.5", "1", "10"}
                                                   << QStringList{"2.5", "1", "10"};
}

void TestRunningJob::balance()
{
    QFETCH(bool, deriveGood);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    RunningJob job;
    job.good = *Quantity::parse(before.at(0));
    job.defect = *Quantity::parse(before.at(1));
    job.produced = *Quantity::parse(before.at(2));
    RunningJobRules::balance(job, deriveGood);
    QCOMPARE((QStringList{job.good.toString(), job.defect.toString(), job.produced.toString()}), after);
}

// Progress is good divided by remaining, as a percentage that may go above 100: 60 of 50 gives
// 120%, and 1 of 0.5 gives 200%.
void TestRunningJob::progress_data()
{
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<QString>("good");
    QTest::addColumn<QString>("progress");
    // The screen's test covers 150 of 200, 2 of 3 and nothing remaining.
    QTest::newRow("beyond the instruction") << "50" << "60" << "120%";
    QTest::newRow("decimal remaining") << "0.5" << "1" << "200%";
}

void TestRunningJob::progress()
{
    QFETCH(QString, remaining);
    QFETCH(QString, good);
    QFETCH(QString, progress);
    QCOMPARE(RunningJobRules::progressText(*Quantity::parse(remaining), *Quantity::parse(good)), progress);
}

// Seconds are dropped from both moments before the minutes are counted. So 10:00 to 10:00:59 gives
// 0, while 09:59:59 to 10:01:00 gives 2. From 23:30 to 10:01 the next day is 30 + 601 = 631
// minutes, and a start after now gives a negative count. A missing or unreadable start gives no
// value.
void TestRunningJob::elapsed_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<qint64>("minutes");  // -1: unknown
    const QDateTime at(QDate(2024, 3, 11), QTime(10, 1, 0));
    QTest::newRow("one minute boundary") << "2024-03-11" << "10:00" << QDateTime(QDate(2024, 3, 11), QTime(10, 0, 59))
                                         << qint64(0);
    QTest::newRow("boundary crossed") << "2024-03-11" << "10:00" << at << qint64(1);
    QTest::newRow("seconds in the start") << "2024-03-11" << "09:59:59" << at << qint64(2);
    QTest::newRow("across midnight") << "2024-03-10" << "23:30" << at << qint64(631);
    QTest::newRow("start later than now") << "2024-03-11" << "10:05" << at << qint64(-4);
    QTest::newRow("no start date") << "" << "10:00" << at << qint64(-1);
    QTest::newRow("unreadable time") << "2024-03-11" << "25:99" << at << qint64(-1);
}

void TestRunningJob::elapsed()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QDateTime, now);
    QFETCH(qint64, minutes);
    QCOMPARE(RunningJobRules::elapsedMinutes(date, time, now).value_or(-1), minutes);
}

// Only whole, non-negative counts up to 999,999,999 (separators allowed) are taken. Longer
// numbers, such as a scanned EAN-13, are refused.
void TestRunningJob::typedCounts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("count");  // -1: refused
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("largest, with separators") << "999,999,999" << qint64(999999999);
    QTest::newRow("one beyond") << "1000000000" << qint64(-1);
    QTest::newRow("eighteen nines") << "999999999999999999" << qint64(-1);
    QTest::newRow("carton EAN-13") << "8801234567893" << qint64(-1);
    QTest::newRow("negative") << "-1" << qint64(-1);
    QTest::newRow("decimals") << "2.5" << qint64(-1);
}

void TestRunningJob::typedCounts()
{
    QFETCH(QString, typed);
    QFETCH(qint64, count);
    QCOMPARE(RunningJobRules::count(typed).value_or(-1), count);
}

// A good count is plausible up to ten times the remaining quantity (2000 for 200), and anything
// passes when nothing remains. With 0.5 remaining the limit is 5, so 6 is refused.
void TestRunningJob::plausibleGood_data()
{
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<qint64>("good");
    QTest::addColumn<bool>("plausible");
    QTest::newRow("ten times a job of 200") << "200" << qint64(2000) << true;
    QTest::newRow("one more") << "200" << qint64(2001) << false;
    QTest::newRow("an EAN-8 into a job of 200") << "200" << qint64(12345670) << false;
    QTest::newRow("half a part left") << "0.5" << qint64(6) << false;
    QTest::newRow("nothing left to make") << "0" << qint64(999999999) << true;
}

void TestRunningJob::plausibleGood()
{
    QFETCH(QString, remaining);
    QFETCH(qint64, good);
    QFETCH(bool, plausible);
    RunningJob job;
    job.remaining = *Quantity::parse(remaining);
    QCOMPARE(RunningJobRules::plausibleGood(job, good), plausible);
}

// The lot day is the date part of the job's start date, even when a time follows it. An empty
// start date, or one not in year-month-day form, falls back to the given day.
void TestRunningJob::lotDay_data()
{
    QTest::addColumn<QString>("startDate");
    QTest::addColumn<QDate>("lotDay");
    const QDate today(2024, 3, 11);
    QTest::newRow("night shift started yesterday") << "2024-03-10" << QDate(2024, 3, 10);
    QTest::newRow("with a time part") << "2024-03-09 00:00:00" << QDate(2024, 3, 9);
    QTest::newRow("no job loaded") << "" << today;
    QTest::newRow("unreadable") << "10/03/2024" << today;
}

void TestRunningJob::lotDay()
{
    QFETCH(QString, startDate);
    QFETCH(QDate, lotDay);
    RunningJob job;
    job.startDate = startDate;
    QCOMPARE(RunningJobRules::lotDay(job, QDate(2024, 3, 11)), lotDay);
}

// No application object is needed, since only plain functions are tested.
QTEST_APPLESS_MAIN(TestRunningJob)
#include "tst_runningjob.moc"

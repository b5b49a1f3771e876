// The machine's count as values: counter readings with wrap-around, resets and nonsense;
// stops found from silences, link losses that stay unknown, the worker's pause; the live
// figures and their memory over a whole shift.
#include "base/production/MachineCount.h"

#include <QTest>

class TestMachineCount : public QObject {
    Q_OBJECT
private slots:
    void counter_data();
    void counter();
    void scale_data();
    void scale();
    void stops_data();
    void stops();
    void figures();
    void thresholdFollowsCycle();
    void shiftKeepsMemoryFlat();
};

using Readings = QList<quint64>;

void TestMachineCount::counter_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("maxStep");
    QTest::addColumn<Readings>("readings");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("kinds");  // F first, + forward, W wrap, R reset, X rejected

    QTest::newRow("counts from the first reading") << 32 << qint64(1000) << Readings{500, 501, 501, 510} << qint64(10) << "F+++";
    QTest::newRow("16-bit wrap") << 16 << qint64(1000) << Readings{65530, 65535, 3} << qint64(9) << "F+W";
    QTest::newRow("32-bit wrap") << 32 << qint64(1000) << Readings{0xFFFFFFF0ull, 0x5} << qint64(21) << "FW";
    QTest::newRow("PLC restart counts again from 0") << 32 << qint64(1000) << Readings{4000, 4010, 3, 5} << qint64(15) << "F+R+";
    QTest::newRow("16-bit restart near the top is a restart, not a wrap")
        << 16 << qint64(1000) << Readings{30000, 30002, 7} << qint64(9) << "F+R";
    QTest::newRow("impossible jump moves the base, adds nothing")
        << 32 << qint64(1000) << Readings{10, 12, 900000, 900004} << qint64(6) << "F+X+";
    QTest::newRow("fall to a large value is not believed")
        << 32 << qint64(1000) << Readings{900000, 50000, 50001} << qint64(1) << "FX+";
    QTest::newRow("value beyond 16 bits ignored, base kept")
        << 16 << qint64(1000) << Readings{100, 70000, 102} << qint64(2) << "FX+";
}

void TestMachineCount::counter()
{
    QFETCH(int, width);
    QFETCH(qint64, maxStep);
    QFETCH(Readings, readings);
    QFETCH(qint64, total);
    QFETCH(QString, kinds);
    CounterTracker tracker(width, maxStep);
    QString seen;
    for (quint64 r : readings) {
        const CounterStep step = tracker.feed(r);
        QVERIFY(step.raw >= 0);
        seen += QString("F+WRX").at(int(step.kind));
    }
    QCOMPARE(seen, kinds);
    QCOMPARE(tracker.total(), total);
}

void TestMachineCount::scale_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<double>("scale");
    QTest::addColumn<qint64>("parts");
    QTest::newRow("one to one") << qint64(7) << 1.0 << qint64(7);
    QTest::newRow("two cavities") << qint64(7) << 2.0 << qint64(14);
    QTest::newRow("tenths, exact") << qint64(30) << 0.1 << qint64(3);
    QTest::newRow("half a part not yet counted") << qint64(3) << 0.5 << qint64(1);
    QTest::newRow("no scale counts nothing") << qint64(3) << 0.0 << qint64(0);
}

void TestMachineCount::scale()
{
    QFETCH(qint64, raw);
    QFETCH(double, scale);
    QFETCH(qint64, parts);
    QCOMPARE(scaledParts(raw, scale), parts);
}

// A script of what the machine and the worker did, second by second from the job start:
//   "c S N" N parts at S, "t S" the timer's tick, "lost S"/"back S" the link, "pause S",
//   "resume S", "end S" the job ends. Stops handed back are written "start-end/minutes",
//   with "p" for a pause.
void TestMachineCount::stops_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("stops");

    QTest::newRow("silence over the threshold starts at the last count, ends at the next")
        << "c 10 1; c 20 1; t 80; t 81; c 200 1" << QStringList{"20-200/3"};
    QTest::newRow("silence at the threshold is no stop yet") << "c 10 1; t 70; c 75 1" << QStringList{};
    QTest::newRow("stop from the job start when nothing came") << "t 61; c 125 2" << QStringList{"0-125/2"};
    QTest::newRow("a link loss invents no stop")
        << "c 10 1; lost 20; t 500; back 900; c 905 1; t 930" << QStringList{};
    QTest::newRow("silence after the link is back counts from its return")
        << "c 10 1; lost 20; back 900; t 961; c 1000 1" << QStringList{"900-1000/2"};
    QTest::newRow("link lost during a stop ends it there")
        << "c 10 1; t 100; lost 160; back 400; c 410 1" << QStringList{"10-160/3"};
    QTest::newRow("pause and resume") << "c 10 1; pause 30; c 40 1; t 500; resume 630" << QStringList{"30-630/10p"};
    QTest::newRow("pause takes over a running stop") << "c 10 1; t 100; pause 130; c 140 1; resume 250"
                                                     << QStringList{"10-250/4p"};
    QTest::newRow("a stop open at the job end is closed there") << "c 10 1; t 100; end 400" << QStringList{"10-400/7"};
    QTest::newRow("short pause is one minute") << "pause 5; resume 20" << QStringList{"5-20/1p"};
}

void TestMachineCount::stops()
{
    QFETCH(QString, script);
    QFETCH(QStringList, stops);
    const QDateTime start(QDate(2024, 5, 2), QTime(8, 0));
    MachineRun run(start, 60);
    QStringList seen;
    const auto note = [&](const std::optional<MachineStop>& stop) {
        if (stop)
            seen << QStringLiteral("%1-%2/%3%4")
                        .arg(start.secsTo(stop->start))
                        .arg(start.secsTo(stop->end))
                        .arg(stop->minutes())
                        .arg(stop->paused ? "p" : "");
    };
    for (const QString& step : script.split(';', Qt::SkipEmptyParts)) {
        const QStringList w = step.simplified().split(' ');
        const QDateTime at = start.addSecs(w.at(1).toLongLong());
        if (w[0] == "c")
            note(run.count(w.at(2).toLongLong(), at));
        else if (w[0] == "t")
            run.tick(at);
        else if (w[0] == "lost")
            note(run.linkLost(at));
        else if (w[0] == "back")
            run.linkBack(at);
        else if (w[0] == "pause")
            QVERIFY(run.pause(at));
        else if (w[0] == "resume")
            note(run.resume(at));
        else if (w[0] == "end")
            note(run.closeOpen(at));
    }
    QCOMPARE(seen, stops);
}

void TestMachineCount::figures()
{
    // 30 minutes: a part every 10 s for 20 minutes, a 5-minute stop, the link lost for 5 minutes.
    const QDateTime start(QDate(2024, 5, 2), QTime(8, 0));
    MachineRun run(start, 60);
    qint64 s = 0;
    for (; s <= 1200; s += 10)
        run.count(1, start.addSecs(s));
    s -= 10;
    run.tick(start.addSecs(s + 61));
    QVERIFY(run.openStop());
    run.count(1, start.addSecs(s + 300));  // the stop: 1200 → 1500
    run.linkLost(start.addSecs(1500));
    run.linkBack(start.addSecs(1800));
    const LiveFigures f = run.figures(start.addSecs(1800), 118, 4, 8.0);

    QCOMPARE(f.parts, 122);
    QCOMPARE(f.stopSeconds, 300);
    QCOMPARE(f.unknownSeconds, 300);
    QCOMPARE(f.runSeconds, 1200);
    QVERIFY(f.medianCycleSeconds);
    QVERIFY(qAbs(*f.medianCycleSeconds - 10.0) < 0.2);
    // The last ten minutes (1200, 1800] hold only the part at 1500.
    QCOMPARE(f.ratePerHour, 6.0);
    QCOMPARE(*f.availability, 1200.0 / 1500.0);
    QCOMPARE(*f.quality, 118.0 / 122.0);
    QCOMPARE(*f.performance, 8.0 * 122 / 1200);
    QCOMPARE(*f.oee, *f.availability * *f.performance * *f.quality);
    QCOMPARE(oeeBand(*f.oee), OeeBand::Fair);  // 0.8 × 0.81 × 0.97 = 0.63
    QCOMPARE(oeeBand(0.59), OeeBand::Poor);
    QCOMPARE(oeeBand(0.85), OeeBand::Good);
    QCOMPARE(oeeBand(0.6), OeeBand::Fair);

    // Without a standard cycle or any counts there is nothing to divide by.
    const LiveFigures none = MachineRun(start).figures(start, 0, 0, std::nullopt);
    QVERIFY(!none.performance && !none.oee && !none.quality && !none.availability);
    QCOMPARE(none.ratePerHour, 0.0);
}

void TestMachineCount::thresholdFollowsCycle()
{
    // Default threshold: the larger of 60 s and five times the median cycle.
    const QDateTime start(QDate(2024, 5, 2), QTime(8, 0));
    MachineRun fast(start);
    for (int s = 0; s < 100; s += 2)
        fast.count(1, start.addSecs(s));
    QCOMPARE(fast.thresholdSeconds(), 60);
    MachineRun slow(start);
    for (int s = 0; s < 2000; s += 40)
        slow.count(1, start.addSecs(s));
    QVERIFY(slow.thresholdSeconds() >= 198 && slow.thresholdSeconds() <= 204);
    QVERIFY(!slow.tick(start.addSecs(1960 + 150)));  // a slow press is not stopped after 60 s
    QVERIFY(slow.tick(start.addSecs(1960 + 205)));
}

void TestMachineCount::shiftKeepsMemoryFlat()
{
    // Twelve hours at one part a second: what is kept stays at the ten-minute window.
    const QDateTime start(QDate(2024, 5, 2), QTime(6, 0));
    MachineRun run(start);
    for (qint64 s = 1; s <= 12 * 3600; ++s) {
        run.count(1, start.addSecs(s));
        if (s % 60 == 0)
            run.tick(start.addSecs(s));
    }
    QVERIFY(run.keptEntries() <= 600);
    const LiveFigures f = run.figures(start.addSecs(12 * 3600), 43200, 0, 1.0);
    QCOMPARE(f.parts, 43200);
    QCOMPARE(f.ratePerHour, 3600.0);
    QCOMPARE(*f.availability, 1.0);
    QVERIFY(qAbs(*f.medianCycleSeconds - 1.0) < 0.02);
}

QTEST_GUILESS_MAIN(TestMachineCount)
#include "tst_machinecount.moc"

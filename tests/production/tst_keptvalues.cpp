// The result screen's job with the entries the terminal still keeps laid over it: the latest
// kept value of each figure wins, other jobs' entries and unusable numbers change nothing.
#include "base/production/JobEntries.h"

#include <QTest>

namespace {

// Builds one kept entry from a result key and its caption/value pairs, kept in the order given.
KeptEntry entry(const QString& resultKey, QList<QPair<QString, QString>> entered)
{
    KeptEntry e;
    e.resultKey = resultKey;
    e.entered = std::move(entered);
    return e;
}

} // namespace

class TestKeptValues : public QObject {
    Q_OBJECT
private slots:
    void over_data();
    void over();
};

// Every row starts from the job built in over(): 100 good, 2 defects, 1 worker, employee E1; the
// last column is how many entries were laid over it.
void TestKeptValues::over_data()
{
    QTest::addColumn<QList<KeptEntry>>("kept");
    QTest::addColumn<QString>("good");
    QTest::addColumn<QString>("defect");
    QTest::addColumn<QString>("workers");
    QTest::addColumn<QString>("worker");
    QTest::addColumn<int>("applied");
    const QString job = QStringLiteral("R1");
    QTest::newRow("nothing kept") << QList<KeptEntry>{} << "100" << "2" << "1" << "E1" << 0;
    // Two entries for the same figure: the later one in the list wins, and both count as applied.
    QTest::newRow("latest good wins")
        << QList<KeptEntry>{entry(job, {{KeptValues::Good, "120"}}), entry(job, {{KeptValues::Good, "140"}})} << "140"
        << "2" << "1" << "E1" << 2;
    QTest::newRow("every figure")
        << QList<KeptEntry>{entry(job, {{KeptValues::Workers, "3"}}), entry(job, {{KeptValues::DefectTotal, "5"}}),
                            entry(job, {{KeptValues::Worker, "E7"}})}
        << "100" << "5" << "3" << "E7" << 3;
    // The job is R1, so an entry kept for R2 changes nothing.
    QTest::newRow("another job's entry") << QList<KeptEntry>{entry(QStringLiteral("R2"), {{KeptValues::Good, "999"}})}
                                         << "100" << "2" << "1" << "E1" << 0;
    // "12a" is not a number and B01 is not one of KeptValues' captions, so nothing is applied.
    QTest::newRow("no number, other captions")
        << QList<KeptEntry>{entry(job, {{KeptValues::Good, "12a"}, {QStringLiteral("B01"), "4"}})} << "100" << "2"
        << "1" << "E1" << 0;
}

void TestKeptValues::over()
{
    QFETCH(QList<KeptEntry>, kept);
    RunningJob job;
    job.key.resultKey = QStringLiteral("R1");
    job.good = Quantity::whole(100);
    job.defect = Quantity::whole(2);
    job.workers = Quantity::whole(1);
    job.employeeNo = QStringLiteral("E1");
    // Starts at -1 so the check proves over() writes the count even when it is 0.
    int applied = -1;
    const RunningJob shown = KeptValues::over(job, kept, &applied);
    QTEST(shown.good.toString(), "good");
    QTEST(shown.defect.toString(), "defect");
    QTEST(shown.workers.toString(), "workers");
    QTEST(shown.employeeNo, "worker");
    QTEST(applied, "applied");
}

QTEST_GUILESS_MAIN(TestKeptValues)
#include "tst_keptvalues.moc"

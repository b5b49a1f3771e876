// Two terminals save defects for the same production result at the same moment, on one
// embedded database: both have loaded the dialog before either saves. Whatever a terminal
// reported as saved is stored, the result's defect total is the sum of its stored codes, and
// a terminal whose save was refused shows that stored total. The test program runs itself
// twice more as the two terminals.
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "db/Db.h"
#include "base/production/RunningJob.h"
#include "production/frm_S_badqty.h"
#include "support/JobFixture.h"
#include "support/ModalAnswer.h"
#include "support/TestSupport.h"
#include "ui/clsSpread.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cstdio>

namespace {

const QDateTime Now(QDate(2024, 3, 11), QTime(10, 45, 30));
// The demo plant's running press job (SF-2003 on P-01, process 1000): B02 3 stored.
const QString PressJob = QStringLiteral("20240311005001");
const char* ChildSwitch = "TALO_DEFECT_TERMINAL";
// Each terminal's code and quantity.
const QStringList Codes{QStringLiteral("B01"), QStringLiteral("B03")};
const QStringList Quantities{QStringLiteral("4"), QStringLiteral("6")};

// One terminal: loads the dialog, waits until the other has loaded too, enters its code and
// saves. Prints "saved" or "refused" and the total the dialog hands to the result screen.
int runTerminal(int part)
{
    Clock::setFixed(Now);
    UseEmbeddedDatabase(qEnvironmentVariable("TALO_DB"));
    AppPaths::setDataDir(qEnvironmentVariable("TALO_DATA"));
    Reporter::install([](const Reporter::Message& m) {
        std::fprintf(stderr, "%s\n", qPrintable(m.text));
        return Reporter::Answer::Ok;
    });
    if (!DbConnect())
        return 100;
    RunningJob job;
    job.key.resultKey = PressJob;
    job.processCode = QStringLiteral("1000");
    job.productCode = QStringLiteral("SF-2003");
    job.equipmentCode = QStringLiteral("P-01");
    job.defect = Quantity::whole(3);
    frm_S_badqty dialog(job);

    const QDir meeting(qEnvironmentVariable("TALO_DATA"));
    QFile mine(meeting.filePath(QStringLiteral("loaded-%1").arg(part)));
    if (!mine.open(QIODevice::WriteOnly))
        return 101;
    mine.close();
    if (!QTest::qWaitFor([&] { return meeting.exists(QStringLiteral("loaded-%1").arg(1 - part)); }, 60000))
        return 102;

    clsSpread* cs = dialog.spread();
    int row = 0;
    for (int r = 1; r <= dialog.lines().size(); ++r)
        if (dialog.lines().at(r - 1).code == Codes.at(part))
            row = r;
    if (row == 0)
        return 103;
    cs->setValueWithColID(QStringLiteral("수량"), row, Quantities.at(part));
    ModalAnswer notice(2000);
    notice.press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
    dialog.cmdSave_Click();
    const bool saved = dialog.result() == QDialog::Accepted;
    if (saved != !notice.allAnswered())
        return 104;  // a save ends without a notice, a refusal with one
    const auto total = dialog.storedTotal();
    std::printf("%s %s\n", saved ? "saved" : "refused", qPrintable(total ? total->toString() : QStringLiteral("-")));
    return 0;
}

} // namespace

class TestDefectConcurrency : public QObject {
    Q_OBJECT
private slots:
    void twoTerminalsOneResult();
};

void TestDefectConcurrency::twoTerminalsOneResult()
{
    using namespace TestSql;
    Clock::setFixed(Now);
    EmbeddedTestDb db(EmbeddedTestDb::Content::DemoPlant);
    QVERIFY(db.ok());

    QList<QProcess*> terminals;
    for (int part = 0; part < 2; ++part) {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildSwitch), QString::number(part));
        env.insert(QStringLiteral("TALO_DB"), db.databaseFile());
        env.insert(QStringLiteral("TALO_DATA"), db.dataDir());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        terminals << p;
    }
    for (QProcess* p : terminals)
        p->start(QCoreApplication::applicationFilePath(), {});
    QStringList outcomes;
    for (QProcess* p : terminals) {
        QVERIFY(p->waitForFinished(120000));
        const QString err = QString::fromUtf8(p->readAllStandardError());
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QVERIFY2(p->exitCode() == 0, qPrintable(QString::number(p->exitCode()) + QLatin1Char(' ') + err));
        outcomes << QString::fromUtf8(p->readAllStandardOutput()).trimmed();
    }

    const QString storedTotal =
        value(QStringLiteral("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_seq_sub = '%1'").arg(PressJob));
    QCOMPARE(storedTotal,
             value(QStringLiteral("SELECT SUM(Bad_Qty) FROM P_BADQTY WHERE Op_seq_sub = '%1'").arg(PressJob)));
    for (int part = 0; part < 2; ++part) {
        const QStringList outcome = outcomes.at(part).split(QLatin1Char(' '));
        QCOMPARE(outcome.size(), 2);
        if (outcome.first() == QLatin1String("saved")) {
            // What this terminal was told is saved is there.
            QCOMPARE(value(QStringLiteral("SELECT Bad_Qty FROM P_BADQTY WHERE Op_seq_sub = '%1' AND ProcessBad_code = '%2'")
                               .arg(PressJob, Codes.at(part))),
                     Quantities.at(part));
        } else {
            QCOMPARE(outcome.first(), QStringLiteral("refused"));
            // The refused terminal shows the total the database holds.
            QCOMPARE(outcome.last(), storedTotal);
        }
    }
    // Both loaded before either saved: one of them saved first, so the other was refused.
    QCOMPARE(outcomes.filter(QStringLiteral("refused")).size(), 1);
}

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet(ChildSwitch)) {
        QApplication app(argc, argv);
        return runTerminal(qEnvironmentVariableIntValue(ChildSwitch));
    }
    QApplication app(argc, argv);
    TestDefectConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_defectconcurrency.moc"

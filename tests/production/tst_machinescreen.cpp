// The machine count on the result screen, with the simulated PLC on loopback and the
// terminal's clock pinned: the count taken as the good quantity and stored, the automatic
// good quantity and how often it is stored, a stop found, asked for and stored with its
// minutes, pause and resume, a stop still open at the job end, a lost link; and the picture
// of the screen with a running count.
#include "base/production/MachineMonitor.h"
#include "app/Style.h"
#include "core/Clock.h"
#include "production/ProductionScreens.h"
#include "production/frm_S_bigadongReason.h"
#include "production/frm_S_dayReport.h"
#include "support/JobFixture.h"
#include "support/ModalAnswer.h"
#include "support/TestSupport.h"
#include "ui/ScreenRegistry.h"
#include "ui/Screenshot.h"

#include "../machine/MachinePeers.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace TestSql;

namespace {

const QDateTime Now(QDate(2024, 3, 11), QTime(10, 0, 0));
const QString Simulator = QStringLiteral(ROVEZ_BINARY_DIR "/talo-machinesim");

MachineSettings modbusAt(int port)
{
    MachineSettings s;
    s.source = MachineSettings::Source::ModbusTcp;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.pollMs = 100;
    s.timeoutMs = 500;
    s.stopSeconds = 60;
    return s;
}

// The reason dialog answered with a touch on the downtime code `code` (or "나중에").
void answerReason(ModalAnswer& answer, const QString& code)
{
    answer.press(QStringLiteral("frm_S_bigadongReason"),
                 {code.isEmpty() ? QStringLiteral("Command14") : QStringLiteral("btnReason_") + code});
}

} // namespace

class TestMachineScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void withoutMachineNothingChanges();
    void countTakenAndStored();
    void automaticGood();
    void stopAskedAndStored();
    void pauseAndResume();
    void stopOpenAtJobEnd_data();
    void stopOpenAtJobEnd();
    void linkLostShown();
    void pictures();

private:
    // The fixture's job opened on the result screen with the machine of `settings`.
    void openWith(const MachineSettings& settings);
    QString f(const char* name) const { return m_screen->field(QString::fromLatin1(name))->text(); }
    void click(const char* button);
    bool showsCount(qint64 parts, int timeoutMs = 5000);
    QString minutesOf(const QString& code) const;

    std::unique_ptr<EmbeddedTestDb> m_db;
    JobFixture m_job;
    frm_S_dayReport* m_screen = nullptr;
};

void TestMachineScreen::initTestCase()
{
    applyTerminalStyle(*qApp);
}

void TestMachineScreen::init()
{
    Clock::setFixed(Now);
    m_db = std::make_unique<EmbeddedTestDb>(EmbeddedTestDb::Content::DemoPlant);
    QVERIFY(m_db->ok());
    registerProductionScreens();
    m_job = JobFixture();
    m_job.storedBad = 2;
    insertJob(m_job);
}

void TestMachineScreen::cleanup()
{
    m_screen = nullptr;
    ScreenRegistry::clear();
    m_db.reset();
    Clock::reset();
}

void TestMachineScreen::openWith(const MachineSettings& settings)
{
    RunningJobKey key;
    key.stepKey = m_job.step;
    key.resultKey = m_job.result;
    key.processCode = m_job.process;
    key.finishedFlag = m_job.flag;
    m_screen = frm_S_dayReport::open(key);
    QVERIFY(m_screen);
    m_screen->setMachine(settings);
    QVERIFY(m_screen->machine() && m_screen->machine()->hasJob());
}

void TestMachineScreen::click(const char* button)
{
    QTest::mouseClick(m_screen->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
}

bool TestMachineScreen::showsCount(qint64 parts, int timeoutMs)
{
    return QTest::qWaitFor([&] { return f("lblMachine_Cnt") == QString::number(parts); }, timeoutMs);
}

QString TestMachineScreen::minutesOf(const QString& code) const
{
    return value(QStringLiteral("SELECT min FROM P_BIGADONG WHERE op_seq_sub = '%1' AND bigadong_code = '%2'")
                     .arg(m_job.result, code));
}

void TestMachineScreen::withoutMachineNothingChanges()
{
    // No [MACHINE] section in the test's conf.ini: no machine row, no monitor.
    RunningJobKey key;
    key.resultKey = m_job.result;
    key.stepKey = m_job.step;
    m_screen = frm_S_dayReport::open(key);
    QVERIFY(!m_screen->machine());
    QVERIFY(m_screen->findChild<QFrame*>(QStringLiteral("fraMachine"))->isHidden());
}

void TestMachineScreen::countTakenAndStored()
{
    MachineSimulator sim(Simulator, {"--modbus-port", "0", "--cycle-ms", "100", "--delay-ms", "1000", "--parts", "6",
                                     "--start", "65532"});
    QVERIFY(sim.ready());
    openWith(modbusAt(sim.modbusPort()));
    QVERIFY(sim.waitForPart(6));
    QVERIFY2(showsCount(6), qPrintable(f("lblMachine_Cnt")));
    QCOMPARE(f("lblOk_Cnt"), QStringLiteral("0"));  // without automatic good nothing moves by itself
    click("btnMachineApply");
    // Produced is the stored 2 defects plus the 6 parts made; good is what is not defective.
    QCOMPARE(f("lblOk_Cnt"), QStringLiteral("6"));
    QCOMPARE(f("lblJakup_Cnt"), QStringLiteral("8"));
    QCOMPARE(value(QStringLiteral("SELECT Qty FROM P_SANGSAN_MASTER WHERE op_seq_sub = '%1'").arg(m_job.result)),
             QStringLiteral("6"));
}

void TestMachineScreen::automaticGood()
{
    MachineSimulator sim(Simulator, {"--modbus-port", "0", "--cycle-ms", "100", "--delay-ms", "1000", "--parts", "8",
                                     "--script", "stop@5=1500"});
    QVERIFY(sim.ready());
    MachineSettings settings = modbusAt(sim.modbusPort());
    settings.autoGood = true;
    settings.autoGoodSaveSeconds = 60;
    openWith(settings);
    const QString stored = QStringLiteral("SELECT Qty FROM P_SANGSAN_MASTER WHERE op_seq_sub = '%1'").arg(m_job.result);

    QVERIFY(sim.waitForPart(5));
    QVERIFY(showsCount(5));
    QCOMPARE(f("lblOk_Cnt"), QStringLiteral("5"));  // the count minus the job's defects
    m_screen->Timer1_Timer();
    QCOMPARE(value(stored), QStringLiteral("5"));
    QVERIFY(sim.waitForPart(8));
    QVERIFY(showsCount(8));
    QCOMPARE(f("lblOk_Cnt"), QStringLiteral("8"));
    m_screen->Timer1_Timer();
    QCOMPARE(value(stored), QStringLiteral("5"));  // not again within the interval
    Clock::advance(60 * 1000);
    m_screen->Timer1_Timer();
    QCOMPARE(value(stored), QStringLiteral("8"));
}

void TestMachineScreen::stopAskedAndStored()
{
    // Two parts, then the machine stands; seven and a half minutes later it runs again.
    MachineSimulator sim(Simulator, {"--modbus-port", "0", "--cycle-ms", "100", "--delay-ms", "1000", "--parts", "3",
                                     "--script", "stop@2=2500"});
    QVERIFY(sim.ready());
    openWith(modbusAt(sim.modbusPort()));
    QVERIFY(sim.waitForPart(2));
    QVERIFY(showsCount(2));
    Clock::advance(450 * 1000);
    m_screen->machine()->tick();
    QVERIFY(m_screen->machine()->run()->openStop());
    QVERIFY(f("lblMachineState").startsWith(QStringLiteral("정지 10:00부터 7분")));

    ModalAnswer answer(10000);
    answer.handle(QStringLiteral("frm_S_bigadongReason"), [](QWidget* dialog) {
        // The stop's time and minutes are filled in.
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lblMin"))->text(), QStringLiteral("8분"));
        QVERIFY(ModalAnswer::click(dialog, QStringLiteral("btnReason_D02")));
    });
    QVERIFY(sim.waitForPart(3));
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    QCOMPARE(minutesOf(QStringLiteral("D02")), QStringLiteral("8"));
    QCOMPARE(value(QStringLiteral("SELECT employee_su FROM P_BIGADONG WHERE op_seq_sub = '%1'").arg(m_job.result)),
             m_job.workers);
    QVERIFY(m_screen->unansweredStops().isEmpty());
    QCOMPARE(f("lblMachineState"), QStringLiteral("가동 중"));
}

void TestMachineScreen::pauseAndResume()
{
    // No PLC at all: pause and resume are the worker's, whatever the link does.
    openWith(modbusAt(freeLoopbackPort()));
    {
        ModalAnswer answer;
        answerReason(answer, QStringLiteral("D06"));  // reason chosen at the pause
        click("btnPause");
        QVERIFY2(answer.wait(), qPrintable(answer.error()));
    }
    QCOMPARE(m_screen->findChild<QPushButton*>(QStringLiteral("btnPause"))->text(), QStringLiteral("재개"));
    Clock::advance(10 * 60 * 1000);
    click("btnPause");  // resumed: saved with the reason chosen, nothing asked
    QCOMPARE(minutesOf(QStringLiteral("D06")), QStringLiteral("10"));

    // Reason left for later: asked at "재개"; the minutes go onto the code's row.
    {
        ModalAnswer answer;
        answerReason(answer, QString());
        answerReason(answer, QStringLiteral("D06"));
        click("btnPause");
        Clock::advance(3 * 60 * 1000 + 20 * 1000);
        click("btnPause");
        QVERIFY2(answer.wait(), qPrintable(answer.error()));
    }
    QCOMPARE(minutesOf(QStringLiteral("D06")), QStringLiteral("13"));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM P_BIGADONG WHERE op_seq_sub = '%1'").arg(m_job.result)),
             QStringLiteral("1"));
}

void TestMachineScreen::stopOpenAtJobEnd_data()
{
    QTest::addColumn<QString>("reason");  // empty: "나중에"
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<QString>("stored");
    QTest::newRow("asked first, then the job ends") << "D01" << QStringList{"저장이 완료되었습니다."} << "5";
    QTest::newRow("no reason: the job stays running")
        << QString() << QStringList{"비가동 사유를 먼저 입력하십시오."} << QString();
}

void TestMachineScreen::stopOpenAtJobEnd()
{
    QFETCH(QString, reason);
    QFETCH(QStringList, notices);
    QFETCH(QString, stored);
    MachineSimulator sim(Simulator, {"--modbus-port", "0", "--cycle-ms", "3600000"});  // a PLC standing still
    QVERIFY(sim.ready());
    openWith(modbusAt(sim.modbusPort()));
    QVERIFY(QTest::qWaitFor([&] { return m_screen->machine()->linkUp(); }, 5000));
    Clock::advance(5 * 60 * 1000);
    m_screen->machine()->tick();
    QVERIFY(m_screen->machine()->run()->openStop());
    {
        ModalAnswer answer;
        answer.type(QStringLiteral("frmKey2"), QStringLiteral("40"));
        QTest::mouseClick(m_screen->field(QStringLiteral("lblOk_Cnt")), Qt::LeftButton);
        QVERIFY2(answer.wait(), qPrintable(answer.error()));
    }
    ModalAnswer answer(8000);
    answerReason(answer, reason);
    for (int i = 0; i < notices.size(); ++i)
        answer.press(QStringLiteral("frm_MSG_001"), {QStringLiteral("Command14")});
    click("btnEnd");
    QVERIFY2(answer.wait(), qPrintable(answer.error()));
    QCOMPARE(answer.messages().mid(answer.messages().size() - notices.size()), notices);
    QCOMPARE(minutesOf(QStringLiteral("D01")), stored);
    const QString ended =
        value(QStringLiteral("SELECT end_yn FROM B_JAKUPJISI_MASTER_SUB WHERE seq_SUB = '%1'").arg(m_job.step));
    QCOMPARE(ended, reason.isEmpty() ? QStringLiteral("2") : QStringLiteral("3"));
    if (reason.isEmpty())
        QCOMPARE(m_screen->unansweredStops().size(), 1);  // kept for the next touch
}

void TestMachineScreen::linkLostShown()
{
    auto sim = std::make_unique<MachineSimulator>(
        Simulator, QStringList{"--modbus-port", "0", "--cycle-ms", "100", "--delay-ms", "500", "--parts", "2"});
    QVERIFY(sim->ready());
    openWith(modbusAt(sim->modbusPort()));
    QVERIFY(showsCount(2));
    sim.reset();
    QVERIFY(QTest::qWaitFor([&] { return f("lblMachineState") == QStringLiteral("기계 연결 끊김"); }, 5000));
    Clock::advance(30 * 60 * 1000);
    m_screen->machine()->tick();
    QVERIFY(!m_screen->machine()->run()->openStop());  // the gap is unknown, not a stop
    QCOMPARE(f("lblMachine_Cnt"), QStringLiteral("2"));
}

void TestMachineScreen::pictures()
{
    // With ROVEZ_SCREENSHOT_DIR set the picture goes there (docs/screens): a press running at
    // 12 s a part with a standard cycle of 10 s, a four-minute stop behind it, the count taken.
    QTemporaryDir temp;
    const QDir dir(qEnvironmentVariable("ROVEZ_SCREENSHOT_DIR", temp.path()));
    exec(QStringLiteral("INSERT INTO B_STD_CYCLE (product_code, process_code, cycle_sec) VALUES ('%1', '%2', 10)")
             .arg(m_job.product, m_job.process));
    MachineSimulator sim(Simulator, {"--modbus-port", "0", "--cycle-ms", "3600000"});
    QVERIFY(sim.ready());
    openWith(modbusAt(sim.modbusPort()));
    QVERIFY(QTest::qWaitFor([&] { return m_screen->machine()->linkUp(); }, 5000));
    MachineRun* run = m_screen->machine()->run();
    const QDateTime start = Clock::now();
    for (int s = 12; s <= 1800; s += 12) {
        const QDateTime at = start.addSecs(s < 900 ? s : s + 240);
        run->tick(at);
        run->count(1, at);
    }
    Clock::advance((1800 + 240 + 5) * 1000);
    click("btnMachineApply");
    m_screen->Timer1_Timer();
    QCOMPARE(f("lblMachine_Cnt"), QStringLiteral("150"));
    QCOMPARE(f("lblOk_Cnt"), QStringLiteral("150"));
    QCOMPARE(f("lblAvailability"), QStringLiteral("가동률 88%"));  // 1805 s run, 245 s stopped
    QVERIFY(f("lblOee").startsWith(QStringLiteral("OEE ")));
    QVERIFY(f("lblMachineRate").startsWith(QStringLiteral("시간당 300개 · 사이클 12.")));
    const QImage screen = Screenshot::render(m_screen);
    QVERIFY(screen.save(dir.filePath(QStringLiteral("frm_S_dayReport_machine.png"))));
    for (const char* name : {"btnMachineApply", "btnPause"})
        QVERIFY(m_screen->findChild<QPushButton*>(QString::fromLatin1(name))->height() >= 60);
    QVERIFY(m_screen->field(QStringLiteral("lblMachineState"))->height() >= 60);

    // The reason of a stop: every downtime code, the stop's time and minutes.
    frm_S_bigadongReason reason(m_screen->runningJob(), {start.addSecs(888), start.addSecs(1140), 4}, m_screen);
    QVERIFY(reason.findChild<QPushButton*>(QStringLiteral("btnReason_D07")));
    QVERIFY(Screenshot::render(&reason, m_screen).save(dir.filePath(QStringLiteral("dialog_frm_S_bigadongReason.png"))));
}

QTEST_MAIN(TestMachineScreen)
#include "tst_machinescreen.moc"

// The machine count from real peers on loopback: the machine simulator as a Modbus TCP PLC
// and as an MQTT publisher through a mosquitto broker. Counter wrap-around and PLC restarts
// give the parts really made, nonsense is dropped and logged, a lost link is shown, tried
// again and invents no stop.
#include "MachinePeers.h"

#include "base/production/MachineMonitor.h"
#include "core/AppPaths.h"
#include "net/machine/MachineSource.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

// Qt Test runs each private slot as a test function, and each slot ending in _data supplies the
// rows for the slot of the same name; init runs before every test function and before every data
// row.
class TestMachineSources : public QObject {
    Q_OBJECT
private slots:
    void init();
    void modbusCounts_data();
    void modbusCounts();
    void mqttCounts_data();
    void mqttCounts();
    void modbusRtuCounts();
    void modbusLinkLost();
    void mqttBrokerLost();
    void values_data();
    void values();
    void settings();

private:
    // Replaced in init, so the previous test's directory object is destroyed before the next test
    // runs.
    std::unique_ptr<TempDataDir> m_data;
};

namespace {

// The simulator binary is found through the ROVEZ_BINARY_DIR compile definition, which is glued to
// the literal at compile time.
const QString kSimulator = QStringLiteral(ROVEZ_BINARY_DIR "/talo-machinesim");

// Builds Modbus TCP settings on loopback; width, word order and register type come from the data
// row, and everything else is fixed for all Modbus tests.
MachineSettings modbus(int port, int width, MachineSettings::WordOrder order, MachineSettings::RegisterType type)
{
    MachineSettings s;
    s.source = MachineSettings::Source::ModbusTcp;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.widthBits = width;
    s.wordOrder = order;
    s.registerType = type;
    // Register 10 must match the "--register 10" argument given to every simulator in these tests,
    // or the monitor polls a register that never changes.
    s.registerAddress = 10;
    s.pollMs = 100;
    s.timeoutMs = 500;
    s.maxStep = 1000;
    return s;
}

// Builds MQTT settings on loopback; this topic must equal the simulator's "--topic" argument,
// which mqttCounts takes from settings.topic and mqttBrokerLost spells out.
MachineSettings mqtt(int port, MachineSettings::Payload payload, const QString& field)
{
    MachineSettings s;
    s.source = MachineSettings::Source::Mqtt;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.topic = QStringLiteral("plant/press-1/count");
    s.payload = payload;
    s.jsonField = field;
    s.maxStep = 1000;
    return s;
}

// QTest::qWaitFor keeps processing events while it polls done, so the monitor's sockets make
// progress during the wait; it returns false when timeoutMs runs out first.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 15000)
{
    return QTest::qWaitFor(done, timeoutMs);
}

} // namespace

void TestMachineSources::init()
{
    // Each test and data row gets its own data directory, so the error log checked below holds
    // only that run's entries.
    m_data = std::make_unique<TempDataDir>();
}

// Width, order and type are stored as int and cast back to the MachineSettings enums in
// modbusCounts; an empty "logged" means no log text is checked.
void TestMachineSources::modbusCounts_data()
{
    QTest::addColumn<QStringList>("simulator");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("parts");
    QTest::addColumn<QString>("logged");

    using WO = MachineSettings::WordOrder;
    using RT = MachineSettings::RegisterType;
    // If the simulator adds one per part, 65530 plus 12 passes 65535 and wraps to 6, yet the
    // monitor must still report 12 parts.
    QTest::newRow("16-bit holding register passes its top")
        << QStringList{"--start", "65530", "--width", "16"} << 16 << int(WO::HighFirst) << int(RT::Holding)
        << qint64(12) << QString();
    // 4294967290 is six below 2^32, so 12 parts wrap the 32-bit counter; the simulator's "low"
    // word order must match WO::LowFirst, or the halves are swapped.
    QTest::newRow("32-bit, low word first, input register, wraps")
        << QStringList{"--start", "4294967290", "--width", "32", "--word-order", "low"} << 32 << int(WO::LowFirst)
        << int(RT::Input) << qint64(12) << QString();
    // The script resets the simulator's counter at part 6; the count must still be 12, and the
    // restart must appear in the error log.
    QTest::newRow("PLC restart in the middle")
        << QStringList{"--start", "5000", "--width", "16", "--script", "reset@6"} << 16 << int(WO::HighFirst)
        << int(RT::Holding) << qint64(12) << QStringLiteral("기계 카운터 재시작");
}

void TestMachineSources::modbusCounts()
{
    QFETCH(QStringList, simulator);
    QFETCH(int, width);
    QFETCH(int, order);
    QFETCH(int, type);
    QFETCH(qint64, parts);
    QFETCH(QString, logged);

    // "--modbus-port 0" lets the simulator pick its port, which the READY line reports and
    // sim.modbusPort() returns; the row's arguments come last.
    MachineSimulator sim(kSimulator, QStringList{"--modbus-port", "0", "--register", "10", "--cycle-ms", "150", "--delay-ms",
                                     "1500", "--parts", QString::number(parts)}
                         + simulator);
    QVERIFY(sim.ready());
    MachineMonitor monitor(modbus(sim.modbusPort(), width, MachineSettings::WordOrder(order),
                                  MachineSettings::RegisterType(type)));
    monitor.startJob();
    // Three stages: the link comes up, the simulator reports its last part on stdout, then the
    // monitor catches up within 3 s.
    QVERIFY(waitFor([&] { return monitor.linkUp(); }, 5000));
    QVERIFY(sim.waitForPart(parts));
    QVERIFY2(waitFor([&] { return monitor.parts() >= parts; }, 3000), qPrintable(QString::number(monitor.parts())));
    QTest::qWait(300);  // nothing more comes: never doubled
    // After the extra 300 ms the count must equal parts exactly, not merely reach it.
    QCOMPARE(monitor.parts(), parts);
    if (!logged.isEmpty())
        QVERIFY(readTextFile(AppPaths::errorLogFile()).contains(logged));
}

// The payload column is "counter", "json:" followed by a field name, or "part"; it is passed to
// the simulator as given and decoded into settings in mqttCounts.
void TestMachineSources::mqttCounts_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QStringList>("simulator");
    QTest::addColumn<qint64>("parts");
    // Starting at 65533, eight parts cross 65536; with 32-bit width on both sides this is a plain
    // rise, not a wrap.
    QTest::newRow("plain counter, passes 16 bits") << "counter" << QStringList{"--start", "65533"} << qint64(8);
    // Garbage messages at parts 3 and 5 must be dropped without losing or adding parts.
    QTest::newRow("JSON field, nonsense in between")
        << "json:count" << QStringList{"--script", "garbage@3,garbage@5"} << qint64(8);
    QTest::newRow("one message per part") << "part" << QStringList{"--script", "garbage@4"} << qint64(8);
}

void TestMachineSources::mqttCounts()
{
    QFETCH(QString, payload);
    QFETCH(QStringList, simulator);
    QFETCH(qint64, parts);

    MosquittoBroker broker;
    QVERIFY(broker.ready());
    // Example: "json:count" gives perPart false and field "count"; "counter" gives an empty field;
    // "part" selects Payload::PerPart.
    const bool perPart = payload == QLatin1String("part");
    const QString field = payload.startsWith(QLatin1String("json:")) ? payload.mid(5) : QString();
    MachineSettings settings = mqtt(broker.port(), perPart ? MachineSettings::Payload::PerPart
                                                           : MachineSettings::Payload::Counter, field);
    // Counter payloads are read as 32 bits, matching the simulator's "--width 32", so the first
    // row's pass over 65535 is not taken as a wrap.
    if (!perPart)
        settings.widthBits = 32;
    MachineMonitor monitor(settings);
    monitor.startJob();
    // The monitor is linked to the broker before the simulator starts publishing.
    QVERIFY(waitFor([&] { return monitor.linkUp(); }, 5000));
    MachineSimulator sim(kSimulator, QStringList{"--mqtt-port", QString::number(broker.port()), "--topic", settings.topic,
                                     "--payload", payload, "--cycle-ms", "100", "--delay-ms", "800", "--parts",
                                     QString::number(parts), "--width", "32"}
                         + simulator);
    QVERIFY(sim.ready());
    QVERIFY(sim.waitForPart(parts));
    QVERIFY2(waitFor([&] { return monitor.parts() >= parts; }, 3000), qPrintable(QString::number(monitor.parts())));
    QTest::qWait(300);
    QCOMPARE(monitor.parts(), parts);
    // Only rows whose script contains garbage expect the ignored-MQTT-value entry in the log.
    if (simulator.join(' ').contains("garbage"))
        QVERIFY(readTextFile(AppPaths::errorLogFile()).contains(QStringLiteral("기계 값 무시: MQTT")));
}

void TestMachineSources::modbusRtuCounts()
{
    // The same counter over a serial line: a pseudo-terminal pair, the simulated PLC on one
    // end, the terminal on the other.
    QTemporaryDir dir;
    // socat creates the two pseudo-terminals and symlinks them at these paths; the test only waits
    // for the links to appear.
    const QString plc = dir.filePath("plc"), terminal = dir.filePath("terminal");
    QProcess socat;
    socat.start("socat", {"pty,raw,echo=0,link=" + plc, "pty,raw,echo=0,link=" + terminal});
    QVERIFY(socat.waitForStarted());
    QVERIFY(waitFor([&] { return QFile::exists(plc) && QFile::exists(terminal); }, 5000));
    // 65533 plus five parts wraps the 16-bit register to 2, so the wrap is also tested over RTU.
    MachineSimulator sim(kSimulator, {"--rtu-device", plc, "--register", "10", "--cycle-ms", "250", "--delay-ms",
                                      "1500", "--parts", "5", "--start", "65533"});
    QVERIFY(sim.ready());
    // Port 0 goes unused here; the helper fills the register settings, and the source is then
    // switched to RTU with the serial device.
    MachineSettings settings = modbus(0, 16, MachineSettings::WordOrder::HighFirst, MachineSettings::RegisterType::Holding);
    settings.source = MachineSettings::Source::ModbusRtu;
    settings.serialPort = terminal;
    settings.pollMs = 200;
    MachineMonitor monitor(settings);
    monitor.startJob();
    QVERIFY(waitFor([&] { return monitor.linkUp(); }, 5000));
    QVERIFY(sim.waitForPart(5));
    QVERIFY2(waitFor([&] { return monitor.parts() >= 5; }, 3000), qPrintable(QString::number(monitor.parts())));
    QTest::qWait(400);
    QCOMPARE(monitor.parts(), 5);
    // The simulator is stopped before socat, which gets SIGTERM and up to 3 s to exit.
    sim.kill();
    ::kill(pid_t(socat.processId()), SIGTERM);
    socat.waitForFinished(3000);
}

void TestMachineSources::modbusLinkLost()
{
    // The PLC goes away mid-job and comes back (restarted, its counter from 0 again): the
    // link shows lost, no stop is made of the gap, and the parts after the return count.
    const int port = freeLoopbackPort();
    auto sim = std::make_unique<MachineSimulator>(
        kSimulator, QStringList{"--modbus-port", QString::number(port), "--register", "10", "--start", "100", "--cycle-ms", "100", "--delay-ms", "1000",
                    "--parts", "5"});
    QVERIFY(sim->ready());
    MachineSettings settings = modbus(port, 16, MachineSettings::WordOrder::HighFirst, MachineSettings::RegisterType::Holding);
    // A one-second stop threshold, so the 1.5 s gap below would count as a stop if a stop were
    // made while the link is down.
    settings.stopSeconds = 1;
    MachineMonitor monitor(settings);
    // Counts stopStarted emissions; only the difference around the outage is compared.
    QSignalSpy stops(&monitor, &MachineMonitor::stopStarted);
    monitor.startJob();
    QVERIFY(sim->waitForPart(5));
    QVERIFY(waitFor([&] { return monitor.parts() == 5; }, 3000));
    const qint64 stopsBefore = stops.count();  // the wait for the first part may be one
    // Destroying the simulator ends its process through MachineSimulator's destructor, taking the
    // PLC away mid-job.
    sim.reset();
    QVERIFY(waitFor([&] { return !monitor.linkUp(); }, 5000));
    QVERIFY(monitor.run()->openStop() == std::nullopt);
    QTest::qWait(1500);  // longer than the stop threshold, but the machine is unknown
    QCOMPARE(stops.count(), stopsBefore);
    // The new simulator starts at 0 on the same port, so the counter drop after reconnect is a
    // restart, not a jump.
    sim = std::make_unique<MachineSimulator>(
        kSimulator, QStringList{"--modbus-port", QString::number(port), "--register", "10", "--start", "0", "--cycle-ms", "100", "--delay-ms", "2500",
                    "--parts", "3"});
    QVERIFY(sim->ready());
    QVERIFY(waitFor([&] { return monitor.linkUp(); }, 10000));
    QVERIFY(sim->waitForPart(3));
    // 5 parts before the outage plus 3 after it gives 8.
    QVERIFY(waitFor([&] { return monitor.parts() == 8; }, 3000));
    // The outage must be booked as at least one second of unknown time rather than as a stop.
    QVERIFY(monitor.run()->figures(QDateTime::currentDateTime(), 8, 0, std::nullopt).unknownSeconds >= 1);
    const QString log = readTextFile(AppPaths::errorLogFile());
    QVERIFY(log.contains(QStringLiteral("기계 연결 끊김")));
    QVERIFY(log.contains(QStringLiteral("기계 연결됨")));
}

void TestMachineSources::mqttBrokerLost()
{
    // The terminal starts before the broker, then the broker goes away and comes back.
    const int port = freeLoopbackPort();
    // Nothing listens on this port yet, so the monitor starts with no broker and has to retry.
    MachineMonitor monitor(mqtt(port, MachineSettings::Payload::PerPart, QString()));
    monitor.startJob();
    QTest::qWait(1500);
    QVERIFY(!monitor.linkUp());
    QVERIFY(readTextFile(AppPaths::errorLogFile()).contains(QStringLiteral("기계 연결 끊김")));
    auto broker = std::make_unique<MosquittoBroker>(port);
    QVERIFY(broker->ready());
    QVERIFY(waitFor([&] { return monitor.linkUp(); }, 15000));
    // Destroying the broker ends mosquitto; the link must show down within 5 s.
    broker.reset();
    QVERIFY(waitFor([&] { return !monitor.linkUp(); }, 5000));
    // A new broker on the same port, with a fresh config, must be found again without restarting
    // the monitor.
    broker = std::make_unique<MosquittoBroker>(port);
    QVERIFY(broker->ready());
    QVERIFY(waitFor([&] { return monitor.linkUp(); }, 15000));
    MachineSimulator sim(kSimulator, QStringList{"--mqtt-port", QString::number(port), "--topic", "plant/press-1/count", "--payload",
                                     "part", "--cycle-ms", "50", "--delay-ms", "300", "--parts", "4"});
    QVERIFY(sim.waitForPart(4));
    QVERIFY(waitFor([&] { return monitor.parts() == 4; }, 3000));
}

void TestMachineSources::values_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("field");
    // A value of -1 marks a payload that fromPayload must reject.
    QTest::addColumn<qint64>("value");  // -1: dropped
    QTest::newRow("plain") << QByteArray(" 1234\n") << QString() << qint64(1234);
    QTest::newRow("whole in decimal form") << QByteArray("12.0") << QString() << qint64(12);
    QTest::newRow("fraction") << QByteArray("12.5") << QString() << qint64(-1);
    QTest::newRow("negative") << QByteArray("-3") << QString() << qint64(-1);
    QTest::newRow("text") << QByteArray("abc") << QString() << qint64(-1);
    QTest::newRow("empty") << QByteArray() << QString() << qint64(-1);
    // 300 digits must be rejected as too long rather than parsed.
    QTest::newRow("too long") << QByteArray(300, '1') << QString() << qint64(-1);
    // 2^64 - 1 is beyond 2^53, past which a double no longer holds every integer exactly, so it is
    // rejected.
    QTest::newRow("beyond 2^53") << QByteArray("18446744073709551615") << QString() << qint64(-1);
    QTest::newRow("infinity") << QByteArray("inf") << QString() << qint64(-1);
    QTest::newRow("json") << QByteArray(R"({"count": 77, "state": "run"})") << "count" << qint64(77);
    // A JSON string that holds a number is accepted like a number.
    QTest::newRow("json string number") << QByteArray(R"({"count": "78"})") << "count" << qint64(78);
    QTest::newRow("json field missing") << QByteArray(R"({"cnt": 77})") << "count" << qint64(-1);
    QTest::newRow("json not an object") << QByteArray("[77]") << "count" << qint64(-1);
    QTest::newRow("json broken") << QByteArray(R"({"count": 7)") << "count" << qint64(-1);
    QTest::newRow("json null") << QByteArray(R"({"count": null})") << "count" << qint64(-1);
}

void TestMachineSources::values()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, field);
    QFETCH(qint64, value);
    const auto got = MachineValues::fromPayload(payload, field);
    // An empty optional maps to -1 so accepted and rejected rows compare in one column.
    QCOMPARE(got ? qint64(*got) : -1, value);

    // Registers: 32 bits in either word order, and too few registers.
    using WO = MachineSettings::WordOrder;
    // HighFirst puts the first register in the high half: 0x0001 << 16 | 0x0002 gives 0x00010002;
    // LowFirst swaps the halves.
    QCOMPARE(*MachineValues::fromRegisters({0x0001, 0x0002}, 32, WO::HighFirst), 0x00010002ull);
    QCOMPARE(*MachineValues::fromRegisters({0x0001, 0x0002}, 32, WO::LowFirst), 0x00020001ull);
    QCOMPARE(*MachineValues::fromRegisters({0xFFFF}, 16, WO::HighFirst), 0xFFFFull);
    // A 32-bit value needs two registers; a single register gives an empty result.
    QVERIFY(!MachineValues::fromRegisters({0x0001}, 32, WO::HighFirst));
}

void TestMachineSources::settings()
{
    // No section: no machine. A full section is read; nonsense falls back to the defaults;
    // MQTT without a topic is no source.
    const QString file = m_data->file("conf.ini");
    // The file does not exist yet, so there is no MACHINE section and no source.
    QVERIFY(!readMachineSettings(file).enabled());
    QFile ini(file);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The MACHINE section follows another section; PORT is absent, POLL_MS is not a number and
    // TIMEOUT_MS is 5.
    ini.write("[DB_SETTING]\nDBName=MES\n[MACHINE]\nSOURCE=modbus_tcp\nHOST=10.1.2.3\nUNIT=7\nREGISTER=40\n"
              "REGISTER_TYPE=input\nWIDTH=32\nWORD_ORDER=LOW_FIRST\nSCALE=2\nPOLL_MS=abc\nSTOP_SECONDS=90\n"
              "AUTO_GOOD=1\nAUTO_GOOD_SAVE_SECONDS=30\nTIMEOUT_MS=5\n");
    ini.close();
    const MachineSettings s = readMachineSettings(file);
    QCOMPARE(s.source, MachineSettings::Source::ModbusTcp);
    QCOMPARE(s.host, QStringLiteral("10.1.2.3"));
    // With no PORT given, 502 is expected.
    QCOMPARE(s.port, 502);
    QCOMPARE(s.unit, 7);
    QCOMPARE(s.registerAddress, 40);
    QCOMPARE(s.registerType, MachineSettings::RegisterType::Input);
    QCOMPARE(s.widthBits, 32);
    QCOMPARE(s.wordOrder, MachineSettings::WordOrder::LowFirst);
    QCOMPARE(s.scale, 2.0);
    // POLL_MS=abc falls back to 1000, and TIMEOUT_MS=5 is not kept as given either: 1000 is
    // expected there too.
    QCOMPARE(s.pollMs, 1000);
    QCOMPARE(s.timeoutMs, 1000);
    QCOMPARE(s.stopSeconds, 90);
    QVERIFY(s.autoGood);
    QCOMPARE(s.autoGoodSaveSeconds, 30);

    // WriteOnly truncates, so the file now holds only this MQTT section with no TOPIC.
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[MACHINE]\nSOURCE=MQTT\nHOST=broker\n");
    ini.close();
    QVERIFY(!readMachineSettings(file).enabled());
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so event loops and sockets work
// without a GUI.
QTEST_GUILESS_MAIN(TestMachineSources)
#include "tst_machinesources.moc"

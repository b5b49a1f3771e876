// The machine count's figures with real peers on loopback:
//   MqttCountToScreen  a part published on the broker until the result screen's count label
//                      shows it (mosquitto broker, the terminal's MQTT source and monitor,
//                      a label repainted); mean per part, max_ms the slowest part
//   ModbusIdleCpu      the terminal's CPU while it polls a simulated PLC every second and
//                      nothing else happens (20 s), as cpu_percent
//   ShiftMemory        twelve hours at one part a second through the counter and the job's
//                      record: kept entries after the first hour and at the end, resident
//                      memory in the first hour and its growth over the eleven after it
#include "support/BenchSupport.h"

#include "../tests/machine/MachinePeers.h"

#include "base/production/MachineMonitor.h"
#include "core/AppPaths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <mosquitto.h>

#include <ctime>
#include <sys/resource.h>

namespace {

QString simulator()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absoluteFilePath(QStringLiteral("talo-machinesim"));
}

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void MqttCountToScreen(benchmark::State& state)
{
    QTemporaryDir data;
    AppPaths::setDataDir(data.path());
    MosquittoBroker broker;
    if (!broker.ready()) {
        state.SkipWithError("no mosquitto broker");
        return;
    }
    MachineSettings settings;
    settings.source = MachineSettings::Source::Mqtt;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = broker.port();
    settings.topic = QStringLiteral("plant/press-1/count");
    settings.payload = MachineSettings::Payload::PerPart;
    MachineMonitor monitor(settings);
    QLabel label;
    label.resize(200, 60);
    label.show();
    qint64 shown = 0;
    QObject::connect(&monitor, &MachineMonitor::countChanged, &label, [&](qint64 parts) {
        label.setText(QString::number(parts));
        label.repaint();
        shown = parts;
    });
    monitor.startJob();
    QElapsedTimer wait;
    wait.start();
    while (!monitor.linkUp() && wait.elapsed() < 5000)
        machine_peers::spin(10);

    mosquitto_lib_init();
    mosquitto* pub = mosquitto_new(nullptr, true, nullptr);
    mosquitto_connect(pub, "127.0.0.1", broker.port(), 10);
    mosquitto_loop_start(pub);
    machine_peers::spin(300);  // both subscribed and connected

    double slowest = 0;
    for (auto _ : state) {
        const qint64 before = shown;
        QElapsedTimer t;
        t.start();
        mosquitto_publish(pub, nullptr, "plant/press-1/count", 1, "1", 1, false);
        while (shown == before && t.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        slowest = std::max(slowest, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["max_ms"] = slowest * 1000;
    mosquitto_disconnect(pub);
    mosquitto_loop_stop(pub, true);
    mosquitto_destroy(pub);
}
BENCHMARK(MqttCountToScreen)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void ModbusIdleCpu(benchmark::State& state)
{
    QTemporaryDir data;
    AppPaths::setDataDir(data.path());
    MachineSimulator sim(simulator(), {QStringLiteral("--modbus-port"), QStringLiteral("0"), QStringLiteral("--parts"),
                                       QStringLiteral("0"), QStringLiteral("--cycle-ms"), QStringLiteral("3600000")});
    if (!sim.ready()) {
        state.SkipWithError("no machine simulator");
        return;
    }
    MachineSettings settings;
    settings.source = MachineSettings::Source::ModbusTcp;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = sim.modbusPort();
    MachineMonitor monitor(settings);
    monitor.startJob();
    machine_peers::spin(1500);
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        machine_peers::spin(20000);
        const double cpu = processCpuSeconds() - cpu0;
        state.counters["cpu_percent"] = 100.0 * cpu / (double(wall.elapsed()) / 1000.0);
        state.counters["link_up"] = monitor.linkUp() ? 1 : 0;
    }
}
BENCHMARK(ModbusIdleCpu)->Iterations(1)->Unit(benchmark::kSecond);

void ShiftMemory(benchmark::State& state)
{
    for (auto _ : state) {
        const QDateTime start(QDate(2024, 5, 2), QTime(6, 0));
        MachineRun run(start);
        CounterTracker tracker(16);
        tracker.feed(0);
        // The first hour fills the ten-minute window; the eleven after it must add nothing.
        const long atStart = residentKb();
        long afterFirstHour = 0;
        std::size_t keptAfterFirstHour = 0;
        for (qint64 s = 1; s <= 12 * 3600; ++s) {
            const CounterStep step = tracker.feed(quint64(s) & 0xFFFF);
            run.count(step.raw, start.addSecs(s));
            if (s % 5 == 0)
                run.tick(start.addSecs(s));
            if (s == 3600) {
                afterFirstHour = residentKb();
                keptAfterFirstHour = run.keptEntries();
            }
        }
        const LiveFigures f = run.figures(start.addSecs(12 * 3600), run.parts(), 0, 1.0);
        benchmark::DoNotOptimize(f);
        state.counters["parts"] = double(run.parts());
        state.counters["kept_entries"] = double(run.keptEntries());
        state.counters["kept_after_1h"] = double(keptAfterFirstHour);
        state.counters["rss_first_hour_kb"] = double(afterFirstHour - atStart);
        state.counters["rss_growth_kb"] = double(residentKb() - afterFirstHour);  // hours 2 to 12
    }
}
BENCHMARK(ShiftMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

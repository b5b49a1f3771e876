// Wall time from process start to the first working screen, on the demo plant, with the
// demo update server on loopback: the real terminal is started as a child process and ends
// itself right after its first screen is up (ROVEZ_EXIT_AFTER_START=1). The designed pause
// of the start-up screen (one second before the database step) is part of it.
//
// Reported: wall time seen from here (start request to marker line) and, as counter
// self_ms, the time the terminal itself measured since the system started its process.
#include "support/BenchSupport.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString buildDir()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
}

struct UpdateServer {
    QProcess process;
    QString url;
    explicit UpdateServer(const QString& portFile)
    {
        process.start(buildDir() + QStringLiteral("/talo-update-server"),
                      {QStringLiteral("--root"), buildDir() + QStringLiteral("/demo-update"),
                       QStringLiteral("--port-file"), portFile});
        process.waitForStarted();
        for (int i = 0; i < 200 && url.isEmpty(); ++i) {
            process.waitForReadyRead(50);
            QFile f(portFile);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray port = f.readAll().trimmed();
                if (!port.isEmpty())
                    url = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(port);
            }
        }
    }
    ~UpdateServer()
    {
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
    }
};

// One start of the terminal; false when it did not reach its first screen.
bool startOnce(const QString& dataDir, const QString& server, qint64* wallMs, qint64* selfMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ROVEZ_EXIT_AFTER_START"), QStringLiteral("1"));
    env.insert(QStringLiteral("ROVEZ_MESSAGE_LOG"), dataDir + QStringLiteral("/messages.log"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(buildDir() + QStringLiteral("/rovez_talo"),
            {QStringLiteral("--data-dir"), dataDir, QStringLiteral("--demo"), QStringLiteral("--update-server"), server});
    QByteArray out;
    while (!out.contains("ROVEZ_FIRST_SCREEN ") || !out.endsWith('\n')) {
        if (!p.waitForReadyRead(30000))
            break;
        out += p.readAllStandardOutput();
        if (out.contains("ROVEZ_FIRST_SCREEN ") && out.endsWith('\n'))
            break;
    }
    *wallMs = t.elapsed();
    p.waitForFinished(10000);
    const int at = int(out.indexOf("ROVEZ_FIRST_SCREEN "));
    if (at < 0)
        return false;
    *selfMs = out.mid(at + 19).trimmed().toLongLong();
    return true;
}

void runStarts(benchmark::State& state, bool freshPlant)
{
    QTemporaryDir dir;
    UpdateServer server(dir.filePath(QStringLiteral("port")));
    if (server.url.isEmpty()) {
        state.SkipWithError("demo update server did not start");
        return;
    }
    const QString stableData = dir.filePath(QStringLiteral("data"));
    if (!freshPlant) {
        qint64 wall = 0, self = 0;
        startOnce(stableData, server.url, &wall, &self);  // creates the plant once
    }
    int run = 0;
    double selfTotal = 0;
    for (auto _ : state) {
        const QString data = freshPlant ? dir.filePath(QStringLiteral("fresh%1").arg(run)) : stableData;
        qint64 wall = 0, self = 0;
        if (!startOnce(data, server.url, &wall, &self)) {
            state.SkipWithError("the terminal did not reach its first screen");
            return;
        }
        state.SetIterationTime(double(wall) / 1000.0);
        selfTotal += double(self);
        ++run;
    }
    if (run > 0)
        state.counters["self_ms"] = selfTotal / run;
}

void BM_StartToFirstScreen_DemoPlantExists(benchmark::State& state)
{
    runStarts(state, false);
}

void BM_StartToFirstScreen_DemoPlantCreated(benchmark::State& state)
{
    runStarts(state, true);
}

} // namespace

BENCHMARK(BM_StartToFirstScreen_DemoPlantExists)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstScreen_DemoPlantCreated)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}

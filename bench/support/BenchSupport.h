#pragma once

#include <QString>
#include <QTemporaryDir>

namespace benchmark {
class State;
}

// The terminal's shared connection on a fresh embedded database in a temporary data folder,
// as a benchmark needs it: configuration written and read as at start-up, message boxes
// printed instead of shown.
class EmbeddedBenchDb {
public:
    explicit EmbeddedBenchDb(const QString& fileName = QStringLiteral("bench.sqlite"));
    ~EmbeddedBenchDb();
    bool ok() const { return m_ok; }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// Times one statement on the terminal's connection, run once per iteration; the rows it
// gave are reported as the "rows" counter, a failure ends the benchmark with its error.
void timeStatement(benchmark::State& state, const QString& sql);

// Message boxes go to standard error and are answered with Cancel.
void printMessagesInsteadOfShowing();

// main() of every benchmark program: the Qt application (with widgets, offscreen unless a
// platform is set, when the benchmark drives screens), then Google Benchmark.
int runBenchmarks(int argc, char** argv, bool widgets = false);

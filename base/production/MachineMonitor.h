#pragma once

#include "base/production/MachineCount.h"
#include "net/machine/MachineSettings.h"

#include <QObject>
#include <QTimer>

#include <memory>

class MachineSource;

// The machine's count for the running job, live: takes the readings of the configured source,
// turns them into parts since the job started (CounterTracker, scale), keeps the job's
// MachineRun and ticks it every second against the terminal's clock for stops. Screens read
// the figures and answer the stops it hands over; nothing here is saved.
class MachineMonitor : public QObject {
    Q_OBJECT
public:
    explicit MachineMonitor(const MachineSettings& settings, QObject* parent = nullptr);
    ~MachineMonitor() override;

    const MachineSettings& settings() const { return m_settings; }
    bool linkUp() const;

    // Counting for a job starts now (the next parts are its first) / ends; parts seen without
    // a job only move the counter's base.
    void startJob();
    void endJob();
    bool hasJob() const { return m_run != nullptr; }

    qint64 parts() const { return m_run ? m_run->parts() : 0; }
    MachineRun* run() { return m_run.get(); }
    const MachineRun* run() const { return m_run.get(); }

    // The stop timer's step, also for tests with a fixed clock.
    void tick();

signals:
    void countChanged(qint64 parts);
    void linkChanged(bool up);
    void stopStarted();
    // An automatic stop that the next count (or a lost link) ended: ask for its reason.
    void stopEnded(const MachineStop& stop);

private:
    void onCounter(quint64 value);
    void onParts(qint64 parts);
    void addSteps(qint64 steps);
    void onLink(bool up);

    MachineSettings m_settings;
    std::unique_ptr<MachineSource> m_source;
    CounterTracker m_tracker;
    std::unique_ptr<MachineRun> m_run;
    qint64 m_jobSteps = 0;    // counter steps since the job started
    qint64 m_jobParts = 0;    // of them, parts already handed to the run
    QTimer m_ticker;
};

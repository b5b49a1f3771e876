#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <deque>
#include <optional>

// The machine's part count for the running job, as plain values: raw counter readings from
// the PLC become parts made since the job started, silences become stops, and the live
// figures (rate, median cycle, availability, quality, performance, OEE) are derived from what
// is kept. Times are handed in by the caller (the terminal's clock), so every rule can be
// checked with fixed moments. Memory stays the same over a whole shift: parts are kept per
// second for the last ten minutes only, cycle times in a fixed histogram, stops as sums.

// How one counter reading was taken.
enum class CounterStepKind {
    First,     // the first reading: the base the job counts from
    Forward,   // the counter went up (or stayed)
    Wrap,      // the counter passed its top and started again at 0
    Reset,     // the counter fell: the PLC restarted and counts again from 0
    Rejected,  // out of the counter's range or an impossible jump: ignored, the base moves
};

struct CounterStep {
    CounterStepKind kind = CounterStepKind::First;
    qint64 raw = 0;  // counter steps this reading adds to the job's count (never negative)
};

// Raw counter readings → counter steps since the first reading. A reading below the last one
// is a wrap-around when the distance over the top is plausible (no more than maxStep steps),
// otherwise a counter reset, after which the reading itself is what was made since the
// restart. A forward jump of more than maxStep steps is not believed: the reading becomes the
// new base and adds nothing, so a counter written over by hand never doubles the count.
class CounterTracker {
public:
    explicit CounterTracker(int widthBits = 32, qint64 maxStep = 100000);

    CounterStep feed(quint64 reading);
    qint64 total() const { return m_total; }
    bool hasBase() const { return m_hasBase; }
    int widthBits() const { return m_width; }

private:
    int m_width;
    qint64 m_maxStep;
    quint64 m_top;  // the largest value the counter can hold
    bool m_hasBase = false;
    quint64 m_last = 0;
    qint64 m_total = 0;
};

// Counter steps → parts: a scale of 0.5 counts a part every second step, 2 two parts per step.
// Rounded down, so a part is counted only once it is complete.
qint64 scaledParts(qint64 rawSteps, double scale);

// One stop of the machine: found from a silence longer than the threshold, or started by the
// worker ("일시정지") and ended at "재개".
struct MachineStop {
    QDateTime start;
    QDateTime end;
    bool paused = false;  // started by the worker

    qint64 seconds() const { return start.secsTo(end); }
    // Whole minutes as the downtime row stores them: rounded, at least 1.
    qint64 minutes() const;
};

// Colour band of a ratio (availability, performance, quality, OEE).
enum class OeeBand { Good, Fair, Poor };
OeeBand oeeBand(double ratio);  // ≥ 85 % good, ≥ 60 % fair, below poor

struct LiveFigures {
    qint64 parts = 0;
    double ratePerHour = 0;                  // parts per hour over the last ten minutes
    std::optional<double> medianCycleSeconds;
    std::optional<double> availability;      // run / (run + stops)
    std::optional<double> quality;           // good / (good + defect)
    std::optional<double> performance;       // standard cycle × parts / run
    std::optional<double> oee;               // availability × performance × quality
    qint64 runSeconds = 0;
    qint64 stopSeconds = 0;
    qint64 unknownSeconds = 0;               // the link to the machine was lost
};

// The machine's record of one running job: counts, stops, link losses and the figures.
class MachineRun {
public:
    // thresholdSeconds 0: the larger of 60 s and five times the job's median cycle.
    explicit MachineRun(const QDateTime& start, qint64 thresholdSeconds = 0);

    // `parts` made since the previous call, seen at `at`. A count closes an automatic stop
    // that is open and hands it back (its end is this count); a paused stop stays open.
    std::optional<MachineStop> count(qint64 parts, const QDateTime& at);
    // A silence longer than the threshold starts a stop at the last count (or where the link
    // came back, since nothing is known before that). True when a stop started now.
    bool tick(const QDateTime& at);
    // The link to the machine is lost / back. A lost link ends an open automatic stop at that
    // moment (handed back) and the gap counts as unknown, never as a stop.
    std::optional<MachineStop> linkLost(const QDateTime& at);
    void linkBack(const QDateTime& at);
    bool linkUp() const { return m_linkUp; }

    // The worker's pause: a stop from now. An automatic stop already open becomes the pause
    // (it started earlier, when the machine stopped). False when a pause is already open.
    bool pause(const QDateTime& at);
    // Ends the pause and hands it back; nullopt when none was open.
    std::optional<MachineStop> resume(const QDateTime& at);
    // Ends whatever stop is open (the job ends) and hands it back.
    std::optional<MachineStop> closeOpen(const QDateTime& at);

    std::optional<MachineStop> openStop() const;
    bool paused() const { return m_open && m_openPaused; }
    qint64 parts() const { return m_parts; }
    qint64 thresholdSeconds() const;
    std::optional<double> medianCycleSeconds() const;

    LiveFigures figures(const QDateTime& at, qint64 good, qint64 defect,
                        std::optional<double> standardCycleSeconds) const;

    // What the record holds, for the memory check over a shift.
    std::size_t keptEntries() const { return m_perSecond.size(); }

private:
    void addCycles(qint64 parts, qint64 msecs);
    MachineStop finish(const QDateTime& at);
    void dropOldSeconds(qint64 nowSec) const;

    QDateTime m_start;
    qint64 m_threshold;
    qint64 m_parts = 0;
    bool m_linkUp = true;
    QDateTime m_linkLostAt;
    QDateTime m_quietFrom;     // last count, or where the link came back
    bool m_cycleOpen = false;  // the next count may close a cycle from m_quietFrom
    bool m_open = false;
    bool m_openPaused = false;
    QDateTime m_openStart;
    qint64 m_stopMs = 0;       // closed stops
    qint64 m_unknownMs = 0;    // closed link losses
    // Parts per second (epoch second, parts) over the last ten minutes.
    mutable std::deque<std::pair<qint64, qint64>> m_perSecond;
    // Cycle times: bucket i holds cycles of about 1.02^i ms (2 % steps up to a day).
    static constexpr int kBuckets = 930;
    std::array<qint64, kBuckets> m_cycles{};
    qint64 m_cycleCount = 0;
};

/*
 * Turns raw counter readings into job counts, stops and live figures. CounterTracker::feed
 * classifies each reading against the previous one within a 16- or 32-bit range, and scaledParts
 * converts step totals to parts. MachineRun takes part counts, timer ticks, link changes and
 * worker pauses. It keeps at most one open stop, automatic or paused, plus running sums of closed
 * stop time and link-loss time. Counts also fill a histogram of cycle times, whose median sets the
 * automatic threshold, and a per-second queue for the ten-minute rate.
 */
#include "base/production/MachineCount.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kRateWindowSeconds = 600;
// Bucket i covers cycles from 1.02^i to 1.02^(i+1) ms, because the bucket index is log(ms) /
// log(1.02).
const double kBucketBase = std::log(1.02);

} // namespace

// Any width other than 16 is taken as 32, and a maxStep of 0 or less becomes 1.
CounterTracker::CounterTracker(int widthBits, qint64 maxStep)
    : m_width(widthBits == 16 ? 16 : 32)
    , m_maxStep(maxStep > 0 ? maxStep : 1)
    , m_top(m_width == 16 ? 0xFFFFull : 0xFFFFFFFFull)
{
}

CounterStep CounterTracker::feed(quint64 reading)
{
    // An out-of-range reading returns before m_last is set, so unlike the other rejections it
    // leaves the base where it was.
    if (reading > m_top)
        return {CounterStepKind::Rejected, 0};
    if (!m_hasBase) {
        m_hasBase = true;
        m_last = reading;
        return {CounterStepKind::First, 0};
    }
    CounterStep step;
    if (reading >= m_last) {
        const quint64 ahead = reading - m_last;
        if (ahead > quint64(m_maxStep))
            step = {CounterStepKind::Rejected, 0};
        else
            step = {CounterStepKind::Forward, qint64(ahead)};
    } else {
        // Distance over the top, for example 16-bit, last 65530, reading 5: 5 + 5 + 1 = 11 steps,
        // a Wrap. With maxStep 100, last 50000 and reading 20, the distance is 15556, so the
        // result is a Reset of 20.
        const quint64 overTop = (m_top - m_last) + reading + 1;
        if (overTop <= quint64(m_maxStep))
            step = {CounterStepKind::Wrap, qint64(overTop)};
        else if (reading <= quint64(m_maxStep))
            step = {CounterStepKind::Reset, qint64(reading)};
        else
            step = {CounterStepKind::Rejected, 0};
    }
    // The base moves to every in-range reading, including rejected jumps, which add 0 to the
    // total.
    m_last = reading;
    m_total += step.raw;
    return step;
}

qint64 scaledParts(qint64 rawSteps, double scale)
{
    // !(scale > 0) also catches NaN.
    if (rawSteps <= 0 || !(scale > 0) || !std::isfinite(scale))
        return 0;
    // A small allowance so that 3 steps × 0.1 count as the 0.3 they are, not 0.29999.
    return qint64(std::floor(double(rawSteps) * scale + 1e-9));
}

qint64 MachineStop::minutes() const
{
    const qint64 ms = start.msecsTo(end);
    // Rounds to the nearest minute: 89 s gives 119000 / 60000 = 1, and 90 s gives 2. A stop under
    // 30 s still counts as 1.
    return std::max<qint64>(1, (ms + 30000) / 60000);
}

OeeBand oeeBand(double ratio)
{
    if (ratio >= 0.85)
        return OeeBand::Good;
    if (ratio >= 0.60)
        return OeeBand::Fair;
    return OeeBand::Poor;
}

// A negative threshold is clamped to 0, which means the median-based threshold. Silence is
// measured from the job start until the first count.
MachineRun::MachineRun(const QDateTime& start, qint64 thresholdSeconds)
    : m_start(start)
    , m_threshold(std::max<qint64>(0, thresholdSeconds))
    , m_quietFrom(start)
{
}

std::optional<MachineStop> MachineRun::count(qint64 parts, const QDateTime& at)
{
    if (parts <= 0)
        return std::nullopt;
    m_parts += parts;
    const qint64 sec = at.toSecsSinceEpoch();
    // Counts within the same epoch second add to the last entry; a new second appends a new one.
    if (!m_perSecond.empty() && m_perSecond.back().first == sec)
        m_perSecond.back().second += parts;
    else
        m_perSecond.emplace_back(sec, parts);
    dropOldSeconds(sec);

    std::optional<MachineStop> ended;
    // A count ends an open automatic stop at this moment. A cycle is recorded only when no stop is
    // open and m_cycleOpen is set, so gaps across stops and link changes never enter the
    // histogram.
    if (m_open && !m_openPaused)
        ended = finish(at);
    else if (!m_open && m_cycleOpen)
        addCycles(parts, m_quietFrom.msecsTo(at));
    m_quietFrom = at;
    m_cycleOpen = !m_open;
    return ended;
}

bool MachineRun::tick(const QDateTime& at)
{
    if (m_open || !m_linkUp)
        return false;
    // Strict comparison: with a 60 s threshold, 60000 ms of silence is not yet a stop but 60001 ms
    // is, and the stop is backdated to m_quietFrom.
    if (m_quietFrom.msecsTo(at) <= thresholdSeconds() * 1000)
        return false;
    m_open = true;
    m_openPaused = false;
    m_openStart = m_quietFrom;
    m_cycleOpen = false;
    return true;
}

std::optional<MachineStop> MachineRun::linkLost(const QDateTime& at)
{
    if (!m_linkUp)
        return std::nullopt;
    m_linkUp = false;
    m_cycleOpen = false;
    std::optional<MachineStop> ended;
    if (m_open && !m_openPaused)
        ended = finish(at);
    // While paused, the pause covers the time, so no link-loss span starts.
    if (!paused())
        m_linkLostAt = at;
    return ended;
}

void MachineRun::linkBack(const QDateTime& at)
{
    if (m_linkUp)
        return;
    m_linkUp = true;
    if (m_linkLostAt.isValid())
        m_unknownMs += std::max<qint64>(0, m_linkLostAt.msecsTo(at));
    m_linkLostAt = QDateTime();
    // Silence is counted again from the reconnect, so time before it cannot start a stop.
    if (!paused())
        m_quietFrom = at;
    m_cycleOpen = false;
}

bool MachineRun::pause(const QDateTime& at)
{
    if (paused())
        return false;
    if (!m_linkUp && m_linkLostAt.isValid()) {
        // The pause covers the time from here; the link loss so far stays unknown.
        m_unknownMs += std::max<qint64>(0, m_linkLostAt.msecsTo(at));
        m_linkLostAt = QDateTime();
    }
    // An automatic stop that is already open keeps its earlier start and becomes the pause.
    if (!m_open)
        m_openStart = at;
    m_open = true;
    m_openPaused = true;
    m_cycleOpen = false;
    return true;
}

std::optional<MachineStop> MachineRun::resume(const QDateTime& at)
{
    if (!paused())
        return std::nullopt;
    MachineStop stop = finish(at);
    // If the link is still down, unknown time starts when the pause ends.
    if (!m_linkUp)
        m_linkLostAt = at;
    m_quietFrom = at;
    return stop;
}

std::optional<MachineStop> MachineRun::closeOpen(const QDateTime& at)
{
    if (!m_open)
        return std::nullopt;
    return finish(at);
}

std::optional<MachineStop> MachineRun::openStop() const
{
    if (!m_open)
        return std::nullopt;
    return MachineStop{m_openStart, QDateTime(), m_openPaused};
}

MachineStop MachineRun::finish(const QDateTime& at)
{
    // An end earlier than the start is raised to the start, so the stop adds at least 0 ms.
    const QDateTime end = std::max(at, m_openStart);
    MachineStop stop{m_openStart, end, m_openPaused};
    m_stopMs += m_openStart.msecsTo(end);
    m_open = false;
    m_openPaused = false;
    m_cycleOpen = false;
    return stop;
}

qint64 MachineRun::thresholdSeconds() const
{
    if (m_threshold > 0)
        return m_threshold;
    const auto median = medianCycleSeconds();
    // Five times the median, rounded up: a 15.2 s median gives 76 s, and a 10 s median gives 50,
    // raised to 60.
    const qint64 fromCycle = median ? qint64(std::ceil(*median * 5)) : 0;
    return std::max<qint64>(60, fromCycle);
}

void MachineRun::addCycles(qint64 parts, qint64 msecs)
{
    if (parts <= 0 || msecs <= 0)
        return;
    const double each = double(msecs) / double(parts);
    // Each part counts as one cycle of the average length: 3 parts over 6000 ms is 2000 ms each,
    // which is log ratio 383.8, so bucket 383. Under 1 ms goes to bucket 0, and anything above the
    // top goes to the last bucket.
    const int bucket = each < 1 ? 0 : std::min(kBuckets - 1, int(std::log(each) / kBucketBase));
    m_cycles[bucket] += parts;
    m_cycleCount += parts;
}

std::optional<double> MachineRun::medianCycleSeconds() const
{
    if (m_cycleCount == 0)
        return std::nullopt;
    // Lower median: for 5 cycles it is the bucket holding the 3rd.
    const qint64 half = (m_cycleCount + 1) / 2;
    qint64 seen = 0;
    for (int i = 0; i < kBuckets; ++i) {
        seen += m_cycles[i];
        if (seen >= half)
            return std::exp((i + 0.5) * kBucketBase) / 1000.0;  // the bucket's middle
    }
    return std::nullopt;
}

void MachineRun::dropOldSeconds(qint64 nowSec) const
{
    // Entries 600 s old or more are removed. The queue is mutable, so figures() can trim it while
    // const.
    while (!m_perSecond.empty() && m_perSecond.front().first <= nowSec - kRateWindowSeconds)
        m_perSecond.pop_front();
}

LiveFigures MachineRun::figures(const QDateTime& at, qint64 good, qint64 defect,
                                std::optional<double> standardCycleSeconds) const
{
    LiveFigures f;
    f.parts = m_parts;

    const qint64 nowSec = at.toSecsSinceEpoch();
    dropOldSeconds(nowSec);
    qint64 recent = 0;
    for (const auto& [sec, n] : m_perSecond)
        if (sec <= nowSec)
            recent += n;
    // The window is the time since the job start, clamped to 1 to 600 s, so early rates are not
    // diluted: 120 parts after 120 s gives 3600 per hour.
    const qint64 window = std::clamp<qint64>(m_start.secsTo(at), 1, kRateWindowSeconds);
    f.ratePerHour = double(recent) * 3600.0 / double(window);
    f.medianCycleSeconds = medianCycleSeconds();

    const qint64 elapsedMs = std::max<qint64>(0, m_start.msecsTo(at));
    const qint64 stopMs = m_stopMs + (m_open ? std::max<qint64>(0, m_openStart.msecsTo(at)) : 0);
    // An open stop and an open link loss both count up to `at`.
    const qint64 unknownMs = m_unknownMs + (m_linkLostAt.isValid() ? std::max<qint64>(0, m_linkLostAt.msecsTo(at)) : 0);
    const qint64 runMs = std::max<qint64>(0, elapsedMs - stopMs - unknownMs);
    f.runSeconds = runMs / 1000;
    f.stopSeconds = stopMs / 1000;
    f.unknownSeconds = unknownMs / 1000;
    // Unknown time is left out of both terms of availability.
    if (runMs + stopMs > 0)
        f.availability = double(runMs) / double(runMs + stopMs);
    if (good + defect > 0 && good >= 0 && defect >= 0)
        f.quality = double(good) / double(good + defect);
    // For example, a 30 s standard cycle, 100 parts and 3600000 ms of run time give 30 × 100 ×
    // 1000 / 3600000 ≈ 0.83.
    if (standardCycleSeconds && *standardCycleSeconds > 0 && runMs > 0)
        f.performance = *standardCycleSeconds * double(m_parts) * 1000.0 / double(runMs);
    if (f.availability && f.performance && f.quality)
        f.oee = *f.availability * *f.performance * *f.quality;
    return f;
}

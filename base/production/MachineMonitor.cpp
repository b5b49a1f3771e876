/*
 * Wires a MachineSource to a CounterTracker and a per-job MachineRun. Counter readings pass
 * through the tracker, direct part counts skip it, and both go to addSteps, which scales the job's
 * step total and hands the run only whole parts not yet given. A one-second timer ticks the run
 * for stops while a job is open, and results leave only as signals.
 */
#include "base/production/MachineMonitor.h"

#include "core/Clock.h"
#include "net/machine/MachineSource.h"

MachineMonitor::MachineMonitor(const MachineSettings& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_source(MachineSource::create(settings))
    , m_tracker(settings.widthBits, settings.maxStep)
{
    // Without a source nothing is connected and the timer never runs, so linkUp() stays false.
    if (!m_source)
        return;
    connect(m_source.get(), &MachineSource::counterRead, this, &MachineMonitor::onCounter);
    connect(m_source.get(), &MachineSource::partsMade, this, &MachineMonitor::onParts);
    connect(m_source.get(), &MachineSource::linkChanged, this, &MachineMonitor::onLink);
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &MachineMonitor::tick);
    m_source->start();
}

MachineMonitor::~MachineMonitor() = default;

bool MachineMonitor::linkUp() const
{
    return m_source && m_source->linkUp();
}

void MachineMonitor::startJob()
{
    m_run = std::make_unique<MachineRun>(Clock::now(), m_settings.stopSeconds);
    m_jobSteps = 0;
    m_jobParts = 0;
    // A job started while the link is down begins as unknown time.
    if (!linkUp())
        m_run->linkLost(Clock::now());
    if (m_source)
        m_ticker.start();
    emit countChanged(0);
}

void MachineMonitor::endJob()
{
    m_run.reset();
    m_ticker.stop();
}

void MachineMonitor::tick()
{
    if (m_run && m_run->tick(Clock::now()))
        emit stopStarted();
}

void MachineMonitor::onCounter(quint64 value)
{
    // The tracker runs across jobs, so readings without a job still move its base; addSteps drops
    // their steps.
    const CounterStep step = m_tracker.feed(value);
    switch (step.kind) {
    case CounterStepKind::Rejected:
        MachineLog::write(QStringLiteral("기계 카운터 값 무시: %1 (직전 값에서 믿을 수 없는 변화)").arg(value));
        return;
    case CounterStepKind::Reset:
        MachineLog::write(QStringLiteral("기계 카운터 재시작: %1부터 다시 셈").arg(value));
        break;
    default:
        break;
    }
    addSteps(step.raw);
}

void MachineMonitor::onParts(qint64 parts)
{
    addSteps(parts);
}

void MachineMonitor::addSteps(qint64 steps)
{
    if (!m_run || steps <= 0)
        return;
    m_jobSteps += steps;
    // The cumulative total is scaled, so fractions carry over: at scale 0.5, the first step gives
    // 0 parts and the second gives 1.
    const qint64 parts = scaledParts(m_jobSteps, m_settings.scale);
    const qint64 added = parts - m_jobParts;
    if (added <= 0)
        return;
    m_jobParts = parts;
    const auto ended = m_run->count(added, Clock::now());
    emit countChanged(m_run->parts());
    if (ended)
        emit stopEnded(*ended);
}

void MachineMonitor::onLink(bool up)
{
    if (m_run) {
        if (up) {
            m_run->linkBack(Clock::now());
        } else if (const auto ended = m_run->linkLost(Clock::now())) {
            emit linkChanged(up);
            emit stopEnded(*ended);
            return;
        }
    }
    emit linkChanged(up);
}

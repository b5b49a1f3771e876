#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>

#include <csignal>

#include <memory>

// The machine's peers on loopback for the tests: the machine simulator (talo-machinesim) and
// a mosquitto broker with a configuration of its own. Both are ended by their process id
// when the object goes.

class MachineSimulator {
public:
    // Starts the simulator program with these arguments; waits for its READY line.
    MachineSimulator(const QString& program, const QStringList& arguments);
    ~MachineSimulator();
    bool ready() const { return m_ready; }
    int modbusPort() const { return m_modbusPort; }
    // Waits until the simulator reports its n-th part.
    bool waitForPart(qint64 n, int timeoutMs = 15000);
    void kill();

private:
    QProcess m_process;
    bool m_ready = false;
    int m_modbusPort = -1;
    qint64 m_lastPart = 0;
    QByteArray m_pending;
};

class MosquittoBroker {
public:
    explicit MosquittoBroker(int port = 0);
    ~MosquittoBroker();
    bool ready() const { return m_ready; }
    int port() const { return m_port; }
    void kill();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    bool m_ready = false;
};

// A loopback port free at the moment of asking.

inline int freeLoopbackPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

namespace machine_peers {

// Runs the caller's event loop (the terminal's sources live in it) for a while.
inline void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline void endByPid(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(3000)) {
        ::kill(pid_t(process.processId()), SIGKILL);
        process.waitForFinished(3000);
    }
}

} // namespace machine_peers

inline MachineSimulator::MachineSimulator(const QString& program, const QStringList& arguments)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(5000))
        return;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(100);
        m_pending += m_process.readAll();
        const int at = m_pending.indexOf("READY modbus=");
        const int end = m_pending.indexOf('\n', at);
        if (at >= 0 && end > at) {
            m_modbusPort = m_pending.mid(at + 13, end - at - 13).toInt();
            m_pending.remove(0, end + 1);
            m_ready = true;
            return;
        }
    }
}

inline MachineSimulator::~MachineSimulator()
{
    kill();
}

inline void MachineSimulator::kill()
{
    machine_peers::endByPid(m_process);
}

inline bool MachineSimulator::waitForPart(qint64 n, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_lastPart < n && !deadline.hasExpired()) {
        machine_peers::spin(20);  // keeps the test's own event loop (the terminal's sources) running
        m_pending += m_process.readAll();
        int end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = m_pending.left(end).split(' ');
            if (words.size() >= 2 && words[0] == "PART")
                m_lastPart = words[1].toLongLong();
            m_pending.remove(0, end + 1);
        }
    }
    return m_lastPart >= n;
}

inline MosquittoBroker::MosquittoBroker(int port)
    : m_port(port > 0 ? port : freeLoopbackPort())
{
    QFile conf(m_dir.filePath(QStringLiteral("mosquitto.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return;
    conf.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\npersistence false\nlog_dest none\n").arg(m_port).toUtf8());
    conf.close();
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(QStringLiteral("/usr/sbin/mosquitto"), {QStringLiteral("-c"), conf.fileName()});
    if (!m_process.waitForStarted(5000))
        return;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (probe.waitForConnected(200)) {
            m_ready = true;
            return;
        }
        machine_peers::spin(50);
    }
}

inline MosquittoBroker::~MosquittoBroker()
{
    kill();
}

inline void MosquittoBroker::kill()
{
    machine_peers::endByPid(m_process);
}

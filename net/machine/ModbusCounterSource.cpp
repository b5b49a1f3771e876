/*
 * Reads the machine counter through a Modbus TCP or RTU client. The constructor sets up the client
 * from the settings and wires three timers. m_poll sends a read each interval while the link is
 * connected, m_retry reconnects after the back-off, and m_connectLimit gives up on a connection
 * that never completes. Control runs from start to connectNow, then from onStateChanged(connected)
 * to poll and onReply, which emits counterRead or rejects. Every failure goes through dropLink,
 * and the move to the unconnected state schedules the next connectNow. m_pending holds the one
 * outstanding reply, so reads never overlap.
 */
#include "net/machine/ModbusCounterSource.h"

#include <QModbusDataUnit>
#include <QModbusReply>
#include <QModbusRtuSerialClient>
#include <QModbusTcpClient>
#include <QSerialPort>
#include <QVariant>

ModbusCounterSource::ModbusCounterSource(const MachineSettings& settings, QObject* parent)
    : MachineSource(parent)
    , m_settings(settings)
{
    if (settings.source == MachineSettings::Source::ModbusRtu) {
        auto* rtu = new QModbusRtuSerialClient(this);
        rtu->setConnectionParameter(QModbusDevice::SerialPortNameParameter, settings.serialPort);
        rtu->setConnectionParameter(QModbusDevice::SerialBaudRateParameter, settings.baud);
        // Data bits and stop bits are fixed at 8 and 1; only baud and parity come from the
        // settings.
        rtu->setConnectionParameter(QModbusDevice::SerialDataBitsParameter, QSerialPort::Data8);
        rtu->setConnectionParameter(QModbusDevice::SerialParityParameter,
                                    settings.parity == QLatin1Char('E')   ? QSerialPort::EvenParity
                                    : settings.parity == QLatin1Char('O') ? QSerialPort::OddParity
                                                                          : QSerialPort::NoParity);
        rtu->setConnectionParameter(QModbusDevice::SerialStopBitsParameter, QSerialPort::OneStop);
        m_client = rtu;
    } else {
        auto* tcp = new QModbusTcpClient(this);
        tcp->setConnectionParameter(QModbusDevice::NetworkAddressParameter, settings.host);
        tcp->setConnectionParameter(QModbusDevice::NetworkPortParameter, settings.port);
        m_client = tcp;
    }
    m_client->setTimeout(settings.timeoutMs);
    // With no retries, a silent PLC fails a request after one time limit rather than several.
    m_client->setNumberOfRetries(0);
    connect(m_client, &QModbusDevice::stateChanged, this, [this](QModbusDevice::State s) { onStateChanged(int(s)); });

    m_poll.setInterval(settings.pollMs);
    connect(&m_poll, &QTimer::timeout, this, &ModbusCounterSource::poll);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &ModbusCounterSource::connectNow);
    // A PLC that takes the connection and then never completes it must not hold the link.
    m_connectLimit.setSingleShot(true);
    // The connect limit is at least 3 s: TIMEOUT_MS=1000 gives 3000 ms, while TIMEOUT_MS=5000
    // gives 5000 ms.
    m_connectLimit.setInterval(std::max(settings.timeoutMs, 3000));
    connect(&m_connectLimit, &QTimer::timeout, this, [this] {
        if (m_client->state() != QModbusDevice::ConnectedState)
            dropLink(QStringLiteral("연결 시간 초과"));
    });
}

ModbusCounterSource::~ModbusCounterSource()
{
    // Signals are cut before disconnectDevice, so neither a late reply nor the state change it
    // causes calls back into this object while it is being destroyed.
    if (m_pending)
        m_pending->disconnect(this);
    m_client->disconnect(this);
    m_client->disconnectDevice();
}

void ModbusCounterSource::start()
{
    connectNow();
}

void ModbusCounterSource::connectNow()
{
    // An attempt is already under way or the link stands, so a second connect is not started.
    if (m_client->state() != QModbusDevice::UnconnectedState)
        return;
    // The limit starts before connectDevice, so a hang inside the attempt is covered too.
    m_connectLimit.start();
    // A false result means the attempt failed at once, and no state change will schedule the
    // retry.
    if (!m_client->connectDevice())
        dropLink(m_client->errorString());
}

void ModbusCounterSource::onStateChanged(int state)
{
    if (state == QModbusDevice::ConnectedState) {
        m_connectLimit.stop();
        m_poll.start();
        poll();  // the first reading is the base the job counts from
    } else if (state == QModbusDevice::UnconnectedState) {
        m_connectLimit.stop();
        m_poll.stop();
        // Forgetting the reply makes onReply ignore it when it finishes later, because it no
        // longer matches m_pending.
        m_pending = nullptr;
        setLink(false, m_client->errorString().isEmpty() ? QStringLiteral("연결 종료") : m_client->errorString());
        // The retry is started only if dropLink has not already scheduled one, so a single drop
        // never doubles the back-off.
        if (!m_retry.isActive())
            m_retry.start(nextBackoffMs());
    }
}

void ModbusCounterSource::dropLink(const QString& why)
{
    setLink(false, why);
    m_poll.stop();
    // A live client is disconnected, and the path through onStateChanged schedules the retry. An
    // already unconnected client gets no state change, so the retry is scheduled here instead.
    if (m_client->state() != QModbusDevice::UnconnectedState)
        m_client->disconnectDevice();  // the state change schedules the next attempt
    else if (!m_retry.isActive())
        m_retry.start(nextBackoffMs());
}

void ModbusCounterSource::poll()
{
    // At most one request is outstanding. A PLC slower than the poll interval simply skips polls
    // instead of queueing them.
    if (m_pending || m_client->state() != QModbusDevice::ConnectedState)
        return;
    const auto type = m_settings.registerType == MachineSettings::RegisterType::Input
                          ? QModbusDataUnit::InputRegisters
                          : QModbusDataUnit::HoldingRegisters;
    // A 32-bit counter takes two consecutive registers starting at the configured address.
    const QModbusDataUnit unit(type, m_settings.registerAddress, m_settings.widthBits == 32 ? 2 : 1);
    QModbusReply* reply = m_client->sendReadRequest(unit, m_settings.unit);
    if (!reply) {
        dropLink(m_client->errorString());
        return;
    }
    // A reply that is finished on return carries no reading, so it is treated as a failed request.
    if (reply->isFinished()) {
        reply->deleteLater();
        dropLink(reply->errorString());
        return;
    }
    m_pending = reply;
    connect(reply, &QModbusReply::finished, this, [this, reply] { onReply(reply); });
}

void ModbusCounterSource::onReply(QModbusReply* reply)
{
    // Each reply is freed, including a stale one left over from a link that was dropped.
    reply->deleteLater();
    if (reply != m_pending)
        return;
    m_pending = nullptr;
    switch (reply->error()) {
    case QModbusDevice::NoError:
        break;
    case QModbusDevice::ProtocolError:
        // The PLC answered with an exception (wrong address, unit busy): it is there, the
        // setting or the PLC program is wrong.
        setLink(true);
        reject(QStringLiteral("레지스터 %1 읽기 거부: %2").arg(m_settings.registerAddress).arg(reply->errorString()));
        return;
    default:
        dropLink(reply->errorString());
        return;
    }
    // Any answer, even one with an exception, proves the PLC is reachable, so the link is reported
    // up before the value is checked.
    setLink(true);
    const QModbusDataUnit unit = reply->result();
    const auto value = MachineValues::fromRegisters(unit.values(), m_settings.widthBits, m_settings.wordOrder);
    if (!value) {
        reject(QStringLiteral("레지스터 %1: 값이 모자람").arg(m_settings.registerAddress));
        return;
    }
    emit counterRead(*value);
}

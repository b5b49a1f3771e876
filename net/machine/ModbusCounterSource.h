#pragma once

#include "net/machine/MachineSource.h"

#include <QTimer>

class QModbusClient;
class QModbusReply;

// The PLC's counter in one or two registers, read every poll interval over Modbus TCP or RTU
// (the same requests; only the line differs). One request at a time: a PLC that does not
// answer within the time limit drops the link, which is then tried again after the back-off.
class ModbusCounterSource : public MachineSource {
    Q_OBJECT
public:
    explicit ModbusCounterSource(const MachineSettings& settings, QObject* parent = nullptr);
    ~ModbusCounterSource() override;

    void start() override;

private:
    void connectNow();
    void poll();
    void onStateChanged(int state);
    void onReply(QModbusReply* reply);
    void dropLink(const QString& why);

    MachineSettings m_settings;
    QModbusClient* m_client = nullptr;
    QTimer m_poll;
    QTimer m_retry;
    QTimer m_connectLimit;
    QModbusReply* m_pending = nullptr;
};

#pragma once

#include "net/machine/MachineSource.h"

#include <QTimer>

struct mosquitto;
struct mosquitto_message;

// The machine's topic on the plant's MQTT broker (libmosquitto, its network loop on a thread
// of its own). Each message carries either the counter or one part. The broker is checked
// with a keep-alive of 10 s, so a broker that goes quiet drops the link; libmosquitto then
// reconnects with a growing pause. What arrives on the network thread is handed to this
// object's thread as a copy, bounded in size.
class MqttCounterSource : public MachineSource {
    Q_OBJECT
public:
    explicit MqttCounterSource(const MachineSettings& settings, QObject* parent = nullptr);
    ~MqttCounterSource() override;

    void start() override;

private:
    static void onConnect(mosquitto*, void* self, int rc);
    static void onDisconnect(mosquitto*, void* self, int rc);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message);
    void take(const QByteArray& payload);
    void firstConnect();

    MachineSettings m_settings;
    mosquitto* m_mosq = nullptr;
    bool m_loopRunning = false;
    QTimer m_retry;
};

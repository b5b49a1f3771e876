/*
 * Receives the machine counter from an MQTT topic through libmosquitto. The constructor creates
 * the client with this object as its user data and registers three static callbacks. start runs
 * firstConnect, which begins an asynchronous connect and starts libmosquitto's network thread. The
 * callbacks run on that thread, so each hands its result to this object's thread through a queued
 * invokeMethod. A successful connect subscribes to the topic, and take turns each payload into
 * counterRead, partsMade(1) or a reject.
 */
#include "net/machine/MqttCounterSource.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QUuid>

#include <mosquitto.h>

#include <mutex>

namespace {

constexpr int kKeepAliveSeconds = 10;
constexpr int kLargestPayload = 256;

void initialiseOnce()
{
    static std::once_flag once;
    // call_once initialises the library once, however many sources are created.
    std::call_once(once, [] { mosquitto_lib_init(); });
}

} // namespace

MqttCounterSource::MqttCounterSource(const MachineSettings& settings, QObject* parent)
    : MachineSource(parent)
    , m_settings(settings)
{
    initialiseOnce();
    // A random part makes the client id differ between instances, so two terminals do not push
    // each other off the broker.
    const QByteArray id = "rovez-talo-" + QUuid::createUuid().toByteArray(QUuid::Id128).left(12);
    // this is passed as the user data, and libmosquitto hands it back to the static callbacks as
    // self.
    m_mosq = mosquitto_new(id.constData(), true, this);
    if (m_mosq) {
        mosquitto_connect_callback_set(m_mosq, &MqttCounterSource::onConnect);
        mosquitto_disconnect_callback_set(m_mosq, &MqttCounterSource::onDisconnect);
        mosquitto_message_callback_set(m_mosq, &MqttCounterSource::onMessage);
        // After the first connection, libmosquitto's own reconnect uses the same 1 to 30 s
        // doubling as the base class.
        mosquitto_reconnect_delay_set(m_mosq, 1, 30, true);
    }
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &MqttCounterSource::firstConnect);
}

MqttCounterSource::~MqttCounterSource()
{
    if (!m_mosq)
        return;
    // The loop thread is stopped before mosquitto_destroy, so no callback runs against a freed
    // client or a destroyed object.
    mosquitto_disconnect(m_mosq);
    if (m_loopRunning)
        mosquitto_loop_stop(m_mosq, true);
    mosquitto_destroy(m_mosq);
}

void MqttCounterSource::start()
{
    // mosquitto_new failed in the constructor, so there is nothing to connect and no retry is
    // scheduled.
    if (!m_mosq) {
        setLink(false, QStringLiteral("MQTT 클라이언트를 만들 수 없음"));
        return;
    }
    firstConnect();
}

void MqttCounterSource::firstConnect()
{
    // Until the first connection stands, this object retries; after that libmosquitto's loop
    // reconnects by itself.
    const int rc = mosquitto_connect_async(m_mosq, m_settings.host.toUtf8().constData(), m_settings.port,
                                           kKeepAliveSeconds);
    // The network loop is started only once, even when the connect call failed, and later attempts
    // reuse it.
    if (!m_loopRunning && mosquitto_loop_start(m_mosq) == MOSQ_ERR_SUCCESS)
        m_loopRunning = true;
    if (rc != MOSQ_ERR_SUCCESS) {
        setLink(false, QStringLiteral("MQTT %1:%2 %3")
                           .arg(m_settings.host)
                           .arg(m_settings.port)
                           .arg(QString::fromUtf8(mosquitto_strerror(rc))));
        // The retry timer calls firstConnect again after the shared back-off: 1 s, then 2 s, up to
        // 30 s.
        m_retry.start(nextBackoffMs());
    }
}

void MqttCounterSource::onConnect(mosquitto* mosq, void* self, int rc)
{
    auto* source = static_cast<MqttCounterSource*>(self);
    // A non-zero rc is the broker's refusal, such as a rejected client or bad credentials, and is
    // shown as its CONNACK text.
    if (rc != 0) {
        const QString why = QString::fromUtf8(mosquitto_connack_string(rc));
        QMetaObject::invokeMethod(source, [source, why] { source->setLink(false, why); }, Qt::QueuedConnection);
        return;
    }
    // The subscription is renewed on every connect, so a reconnect after a lost session still
    // receives the topic.
    mosquitto_subscribe(mosq, nullptr, source->m_settings.topic.toUtf8().constData(), 1);
    QMetaObject::invokeMethod(source, [source] { source->setLink(true); }, Qt::QueuedConnection);
}

void MqttCounterSource::onDisconnect(mosquitto*, void* self, int rc)
{
    auto* source = static_cast<MqttCounterSource*>(self);
    const QString why = rc == 0 ? QStringLiteral("연결 종료") : QString::fromUtf8(mosquitto_strerror(rc));
    QMetaObject::invokeMethod(source, [source, why] { source->setLink(false, why); }, Qt::QueuedConnection);
}

void MqttCounterSource::onMessage(mosquitto*, void* self, const mosquitto_message* message)
{
    auto* source = static_cast<MqttCounterSource*>(self);
    // Only the first bytes are copied: a payload over the limit is dropped anyway.
    const int length = message->payloadlen;
    const QByteArray payload = length > kLargestPayload
                                   ? QByteArray(kLargestPayload + 1, 'x')
                                   : QByteArray(static_cast<const char*>(message->payload), length);
    QMetaObject::invokeMethod(source, [source, payload] { source->take(payload); }, Qt::QueuedConnection);
}

void MqttCounterSource::take(const QByteArray& payload)
{
    // One message per part: empty, or a value in the configured format; nonsense is no part.
    const bool perPart = m_settings.payload == MachineSettings::Payload::PerPart;
    // In per-part mode an empty message counts as one part. A non-empty one must still parse, but
    // its value is ignored, and each message adds exactly 1.
    const auto value = perPart && payload.isEmpty() ? std::optional<quint64>(1)
                                                    : MachineValues::fromPayload(payload, m_settings.jsonField);
    if (!value) {
        // The log shows at most 40 bytes, with control and non-ASCII bytes replaced by '?' so
        // binary data cannot break the log line.
        QByteArray shown = payload.left(40);
        for (char& c : shown)
            if (uchar(c) < 0x20 || uchar(c) >= 0x7f)
                c = '?';
        reject(QStringLiteral("MQTT %1: 숫자가 아닌 값 \"%2\"").arg(m_settings.topic, QString::fromLatin1(shown)));
        return;
    }
    if (perPart)
        emit partsMade(1);
    else
        emit counterRead(*value);
}

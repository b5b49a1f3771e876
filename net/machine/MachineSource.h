#pragma once

#include "net/machine/MachineSettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QVector>

#include <memory>
#include <optional>

// A link to the machine that delivers its part count: the PLC's counter register over Modbus,
// or the machine's MQTT topic. Everything the peer sends is untrusted: a value that cannot be
// a counter is dropped with a log line, never handed on. The source keeps reconnecting with a
// growing pause (1 s doubling up to 30 s) and reports the link's state.
class MachineSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MachineSource() override = default;

    virtual void start() = 0;
    bool linkUp() const { return m_link.value_or(false); }

    // The source for the settings; nullptr when none is configured.
    static std::unique_ptr<MachineSource> create(const MachineSettings& settings, QObject* parent = nullptr);

signals:
    void counterRead(quint64 value);   // the machine's counter as it stands
    void partsMade(qint64 parts);      // one message per part
    void linkChanged(bool up);
    void rejected(const QString& why); // a value dropped (already logged)

protected:
    void setLink(bool up, const QString& why = QString());
    void reject(const QString& why);
    // The pause before the next connection attempt: 1, 2, 4 … 30 s; reset on a good link.
    int nextBackoffMs();
    void resetBackoff() { m_backoffMs = 0; }

private:
    std::optional<bool> m_link;  // none until the first attempt ended either way
    int m_backoffMs = 0;
    QDateTime m_lastRejectLog;
    int m_rejectsUnlogged = 0;
};

// The monthly error log, without a message box: the machine's link and its nonsense are the
// maintenance's business, not the worker's.
namespace MachineLog {
void write(const QString& text);
} // namespace MachineLog

namespace MachineValues {
// The counter from the registers read (one for 16 bits, two for 32 bits in the given order);
// nullopt when too few registers came back.
std::optional<quint64> fromRegisters(const QVector<quint16>& registers, int widthBits,
                                     MachineSettings::WordOrder order);
// The counter from an MQTT payload: a plain whole number, or the named field of a JSON
// object. Nothing else passes: empty, over 256 bytes, negative, fractional, beyond 2^53,
// not JSON, field missing or not a number.
std::optional<quint64> fromPayload(const QByteArray& payload, const QString& jsonField);
} // namespace MachineValues

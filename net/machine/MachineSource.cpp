/*
 * Shared machinery of the machine counter sources. create picks the Modbus or MQTT implementation.
 * setLink reports each change of the link once. reject logs dropped values at most once a minute,
 * and nextBackoffMs lengthens the reconnect pause. MachineLog appends lines to the error log file.
 * MachineValues turns raw registers or MQTT payloads into counter values, and gives nullopt for
 * anything that is not a whole, non-negative number within 2^53.
 */
#include "net/machine/MachineSource.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/PrivateFile.h"
#include "db/Db.h"
#include "net/machine/ModbusCounterSource.h"
#include "net/machine/MqttCounterSource.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

std::unique_ptr<MachineSource> MachineSource::create(const MachineSettings& settings, QObject* parent)
{
    if (settings.isModbus())
        return std::make_unique<ModbusCounterSource>(settings, parent);
    if (settings.source == MachineSettings::Source::Mqtt)
        return std::make_unique<MqttCounterSource>(settings, parent);
    // Source::None and any other unmatched source produce no object.
    return nullptr;
}

void MachineSource::setLink(bool up, const QString& why)
{
    // The first outcome is logged too: a PLC that cannot be reached at start shows in the log.
    if (m_link == up)
        return;
    m_link = up;
    // A good link restarts the back-off, so the next drop waits 1 s again instead of the last long
    // pause.
    if (up)
        resetBackoff();
    MachineLog::write(up ? QStringLiteral("기계 연결됨") : QStringLiteral("기계 연결 끊김: ") + why);
    emit linkChanged(up);
}

void MachineSource::reject(const QString& why)
{
    // A peer that sends nonsense every second must not fill the disk: one line a minute,
    // with the number of drops since the last line.
    const QDateTime now = Clock::now();
    // Because m_lastRejectLog starts invalid, the first reject is logged at once. With rejects at
    // 0 s, 10 s, 20 s and 61 s, the first is logged, the next two are counted, and the one at 61 s
    // is logged with "2 more".
    if (!m_lastRejectLog.isValid() || m_lastRejectLog.secsTo(now) >= 60) {
        QString line = QStringLiteral("기계 값 무시: ") + why;
        if (m_rejectsUnlogged > 0)
            line += QStringLiteral(" (그 전 %1건 더 무시)").arg(m_rejectsUnlogged);
        MachineLog::write(line);
        m_lastRejectLog = now;
        m_rejectsUnlogged = 0;
    } else {
        ++m_rejectsUnlogged;
    }
    // The signal goes out for every drop, including the ones only counted.
    emit rejected(why);
}

int MachineSource::nextBackoffMs()
{
    // Successive calls give 1000, 2000, 4000, 8000 and 16000 ms. The next would be 32000, so it is
    // capped at 30000, and every call after that stays at 30000.
    m_backoffMs = m_backoffMs == 0 ? 1000 : std::min(30000, m_backoffMs * 2);
    return m_backoffMs;
}

void MachineLog::write(const QString& text)
{
    PrivateFile::append(AppPaths::errorLogFile(),
                        ErrorLogRecord(DbError{-1, text}, text, QStringLiteral("MachineSource"), Clock::now()).toUtf8());
}

std::optional<quint64> MachineValues::fromRegisters(const QVector<quint16>& registers, int widthBits,
                                                    MachineSettings::WordOrder order)
{
    if (widthBits != 32)
        return registers.isEmpty() ? std::nullopt : std::optional<quint64>(registers.at(0));
    if (registers.size() < 2)
        return std::nullopt;
    const bool highFirst = order == MachineSettings::WordOrder::HighFirst;
    const quint64 high = registers.at(highFirst ? 0 : 1);
    const quint64 low = registers.at(highFirst ? 1 : 0);
    // With HighFirst, the registers 0x0001 and 0x0002 give 0x00010002, which is 65538.
    return (high << 16) | low;
}

std::optional<quint64> MachineValues::fromPayload(const QByteArray& payload, const QString& jsonField)
{
    constexpr double kLargest = 9007199254740992.0;  // 2^53: every whole number below is exact
    // The size cap comes before any parsing, so an oversized payload never reaches the JSON
    // parser.
    if (payload.isEmpty() || payload.size() > 256)
        return std::nullopt;
    double value = 0;
    if (jsonField.isEmpty()) {
        const QByteArray text = payload.trimmed();
        bool ok = false;
        // Plain text is tried as an unsigned integer first, so large whole values are compared
        // exactly instead of through a double.
        const qulonglong whole = text.toULongLong(&ok);
        if (ok)
            return whole <= quint64(kLargest) ? std::optional<quint64>(whole) : std::nullopt;
        // If that fails, the text is tried as a double, so "12.0" and "1e3" are accepted; the
        // check below then rejects fractions such as "12.5".
        value = text.toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(payload, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return std::nullopt;
        const QJsonValue field = doc.object().value(jsonField);
        // A JSON number and a numeric string are both accepted; a bool, null, array, object or
        // missing field is rejected.
        if (field.isDouble()) {
            value = field.toDouble();
        } else if (field.isString()) {
            bool ok = false;
            value = field.toString().trimmed().toDouble(&ok);
            if (!ok)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // This rejects NaN, infinity, negatives such as -3, values above 2^53, and any fraction.
    if (!std::isfinite(value) || value < 0 || value > kLargest || value != std::floor(value))
        return std::nullopt;
    return quint64(value);
}

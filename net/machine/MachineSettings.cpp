/*
 * Parses the [MACHINE] section of one conf.ini into MachineSettings. A small Reader reads every
 * value from that file as text. Each value is then either checked against a range or compared as
 * an upper-cased keyword, so a bad value falls back to its default instead of failing. The source
 * is decided first, and the function returns at once when it is unknown. After all fields are
 * read, a source that lacks its address or topic is turned back into None.
 */
#include "net/machine/MachineSettings.h"

#include "core/Config.h"

namespace {

const QString kSection = QStringLiteral("MACHINE");

struct Reader {
    QString file;

    QString text(const char* key) const
    {
        return Profile::readString(kSection, QLatin1String(key), QString(), file);
    }
    // A whole number inside [low, high], otherwise the default.
    qint64 number(const char* key, qint64 fallback, qint64 low, qint64 high) const
    {
        bool ok = false;
        const qint64 v = text(key).toLongLong(&ok);
        // A value that does not parse and one out of range end the same way: PORT=abc and
        // PORT=70000 both give the fallback, 502 for Modbus TCP.
        return ok && v >= low && v <= high ? v : fallback;
    }
    // Keywords are compared upper-cased, so "modbus_tcp" and "Modbus_Tcp" select the same source.
    QString word(const char* key) const { return text(key).toUpper(); }
};

} // namespace

MachineSettings readMachineSettings(const QString& file)
{
    const Reader in{file};
    MachineSettings s;
    const QString source = in.word("SOURCE");
    if (source == QLatin1String("MODBUS_TCP"))
        s.source = MachineSettings::Source::ModbusTcp;
    else if (source == QLatin1String("MODBUS_RTU"))
        s.source = MachineSettings::Source::ModbusRtu;
    else if (source == QLatin1String("MQTT"))
        s.source = MachineSettings::Source::Mqtt;
    else
        return s;

    s.host = in.text("HOST");
    // The default port depends on the source chosen above: 1883 for MQTT, 502 for either Modbus.
    s.port = int(in.number("PORT", s.source == MachineSettings::Source::Mqtt ? 1883 : 502, 1, 65535));
    s.serialPort = in.text("SERIAL_PORT");
    s.baud = int(in.number("BAUD", 9600, 1200, 921600));
    const QString parity = in.word("PARITY");
    // Only E or O is stored; N, an empty value or any other text keeps the default 'N'.
    if (parity == QLatin1String("E") || parity == QLatin1String("O"))
        s.parity = parity.at(0);
    s.unit = int(in.number("UNIT", 1, 0, 255));
    s.registerAddress = int(in.number("REGISTER", 0, 0, 65535));
    if (in.word("REGISTER_TYPE") == QLatin1String("INPUT"))
        s.registerType = MachineSettings::RegisterType::Input;
    // Any in-range value other than 32 gives 16: WIDTH=24 passes the range check and still ends as
    // 16.
    s.widthBits = in.number("WIDTH", 16, 16, 32) == 32 ? 32 : 16;
    if (in.word("WORD_ORDER") == QLatin1String("LOW_FIRST"))
        s.wordOrder = MachineSettings::WordOrder::LowFirst;
    bool scaleOk = false;
    const double scale = in.text("SCALE").toDouble(&scaleOk);
    if (scaleOk && scale > 0 && scale <= 1000)
        s.scale = scale;
    // The upper bound does not fit in an int, which is why maxStep stays qint64.
    s.maxStep = in.number("MAX_STEP", 100000, 1, 0xFFFFFFFFll);
    s.topic = in.text("TOPIC");
    if (in.word("PAYLOAD") == QLatin1String("PART"))
        s.payload = MachineSettings::Payload::PerPart;
    s.jsonField = in.text("JSON_FIELD");
    s.pollMs = int(in.number("POLL_MS", 1000, 100, 3600000));
    s.timeoutMs = int(in.number("TIMEOUT_MS", 1000, 100, 60000));
    s.stopSeconds = int(in.number("STOP_SECONDS", 0, 0, 86400));
    // Only the exact text "1" turns this on; "true" or "yes" leaves it off.
    s.autoGood = in.text("AUTO_GOOD") == QLatin1String("1");
    s.autoGoodSaveSeconds = int(in.number("AUTO_GOOD_SAVE_SECONDS", 60, 1, 86400));

    // An RTU link needs only a serial port, MQTT needs both host and topic, and TCP needs a host.
    // The other fields keep their values even when the source becomes None.
    const bool incomplete = s.source == MachineSettings::Source::ModbusRtu ? s.serialPort.isEmpty()
                          : s.source == MachineSettings::Source::Mqtt      ? s.host.isEmpty() || s.topic.isEmpty()
                                                                           : s.host.isEmpty();
    if (incomplete)
        s.source = MachineSettings::Source::None;
    return s;
}

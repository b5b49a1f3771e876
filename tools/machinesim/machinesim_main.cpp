// A machine for the demo and the tests: makes a part every cycle, keeps its counter in the
// registers of a Modbus TCP server and/or publishes it on an MQTT topic, and follows a script
// of stops, counter restarts, wrap-arounds and nonsense. Not shipped with the terminal.
//
//   talo-machinesim [--modbus-port P] [--mqtt-port P --topic T] [options]
//     --modbus-port P   serve Modbus TCP on 127.0.0.1:P (0: a free port)
//     --rtu-device D    serve Modbus RTU on the serial device D (unit 1, 9600 8N1)
//     --mqtt-host H     broker (default 127.0.0.1); --mqtt-port P, --topic T
//     --payload counter|part|json:FIELD   what each MQTT message carries (default counter)
//     --cycle-ms N      one part every N ms (default 1000)
//     --start V         the counter's value at start (e.g. 65530 to see a 16-bit wrap)
//     --width 16|32     counter width (default 16); --word-order high|low (32 bits)
//     --register A      address of the counter (holding and input registers alike)
//     --parts N         stop making parts after N (default: no end)
//     --delay-ms N      the first part comes N ms after start (default: one cycle)
//     --script LIST     comma-separated events after the n-th part:
//                         stop@N=MS   no part for MS ms
//                         reset@N     the PLC restarts before the next part: its counter
//                                     starts again from 0
//                         garbage@N   one nonsense MQTT message
// Prints "READY modbus=<port>" once serving, then "PART <n> <counter>" for every part.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QModbusRtuSerialServer>
#include <QModbusTcpServer>
#include <QSerialPort>
#include <QTcpServer>
#include <QTimer>

#include <mosquitto.h>

#include <cstdio>
#include <map>

namespace {

struct Event {
    QString what;
    qint64 value = 0;
};

int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption modbusPort("modbus-port", "Modbus TCP port", "port");
    const QCommandLineOption mqttHost("mqtt-host", "MQTT broker", "host", "127.0.0.1");
    const QCommandLineOption mqttPort("mqtt-port", "MQTT port", "port");
    const QCommandLineOption topic("topic", "MQTT topic", "topic", "plant/machine");
    const QCommandLineOption payload("payload", "counter|part|json:FIELD", "kind", "counter");
    const QCommandLineOption cycle("cycle-ms", "cycle time", "ms", "1000");
    const QCommandLineOption startValue("start", "counter at start", "value", "0");
    const QCommandLineOption width("width", "16 or 32", "bits", "16");
    const QCommandLineOption wordOrder("word-order", "high or low", "order", "high");
    const QCommandLineOption address("register", "register address", "address", "0");
    const QCommandLineOption partsLimit("parts", "parts to make", "count", "0");
    const QCommandLineOption script("script", "events", "list");
    const QCommandLineOption delay("delay-ms", "first part after", "ms");
    const QCommandLineOption rtuDevice("rtu-device", "Modbus RTU serial device", "device");
    parser.addOptions({rtuDevice, modbusPort, mqttHost, mqttPort, topic, payload, cycle, startValue, width, wordOrder, address,
                       partsLimit, script, delay});
    parser.process(app);

    const bool wide = parser.value(width) == QLatin1String("32");
    const quint64 top = wide ? 0xFFFFFFFFull : 0xFFFFull;
    const bool lowFirst = parser.value(wordOrder) == QLatin1String("low");
    const int reg = parser.value(address).toInt();
    const qint64 limit = parser.value(partsLimit).toLongLong();
    const int cycleMs = std::max(1, parser.value(cycle).toInt());
    std::multimap<qint64, Event> events;
    for (const QString& item : parser.value(script).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString what = item.section(QLatin1Char('@'), 0, 0);
        const QString rest = item.section(QLatin1Char('@'), 1);
        events.emplace(rest.section(QLatin1Char('='), 0, 0).toLongLong(),
                       Event{what, rest.section(QLatin1Char('='), 1).toLongLong()});
    }

    quint64 counter = parser.value(startValue).toULongLong() & top;
    qint64 made = 0;

    // The PLC's registers, served over TCP or a serial line (or both).
    QModbusTcpServer modbus;
    QModbusRtuSerialServer rtu;
    QList<QModbusServer*> servers;
    int servedPort = -1;
    QModbusDataUnitMap map;
    map.insert(QModbusDataUnit::HoldingRegisters, {QModbusDataUnit::HoldingRegisters, 0, 100});
    map.insert(QModbusDataUnit::InputRegisters, {QModbusDataUnit::InputRegisters, 0, 100});
    if (parser.isSet(modbusPort)) {
        servedPort = parser.value(modbusPort).toInt();
        if (servedPort == 0)
            servedPort = freePort();
        modbus.setConnectionParameter(QModbusDevice::NetworkAddressParameter, QStringLiteral("127.0.0.1"));
        modbus.setConnectionParameter(QModbusDevice::NetworkPortParameter, servedPort);
        servers << &modbus;
    }
    if (parser.isSet(rtuDevice)) {
        rtu.setConnectionParameter(QModbusDevice::SerialPortNameParameter, parser.value(rtuDevice));
        rtu.setConnectionParameter(QModbusDevice::SerialBaudRateParameter, QSerialPort::Baud9600);
        rtu.setConnectionParameter(QModbusDevice::SerialDataBitsParameter, QSerialPort::Data8);
        rtu.setConnectionParameter(QModbusDevice::SerialParityParameter, QSerialPort::NoParity);
        rtu.setConnectionParameter(QModbusDevice::SerialStopBitsParameter, QSerialPort::OneStop);
        servers << &rtu;
    }
    for (QModbusServer* server : servers) {
        server->setMap(map);
        server->setServerAddress(1);
        if (!server->connectDevice()) {
            std::fprintf(stderr, "machinesim: Modbus server: %s\n", qPrintable(server->errorString()));
            return 1;
        }
    }
    const auto writeRegisters = [&] {
        const quint16 high = quint16(counter >> 16), low = quint16(counter & 0xFFFF);
        for (QModbusServer* server : servers) {
            for (auto table : {QModbusDataUnit::HoldingRegisters, QModbusDataUnit::InputRegisters}) {
                if (wide) {
                    server->setData(table, quint16(reg), lowFirst ? low : high);
                    server->setData(table, quint16(reg + 1), lowFirst ? high : low);
                } else {
                    server->setData(table, quint16(reg), low);
                }
            }
        }
    };
    writeRegisters();

    mosquitto* mosq = nullptr;
    const QByteArray topicName = parser.value(topic).toUtf8();
    const QString kind = parser.value(payload);
    if (parser.isSet(mqttPort)) {
        mosquitto_lib_init();
        mosq = mosquitto_new(nullptr, true, nullptr);
        mosquitto_reconnect_delay_set(mosq, 1, 5, false);
        mosquitto_connect_async(mosq, parser.value(mqttHost).toUtf8().constData(), parser.value(mqttPort).toInt(), 10);
        mosquitto_loop_start(mosq);
    }
    // The counter is published retained, as a PLC gateway does: a terminal that subscribes
    // gets the counter as it stands at once. Parts and nonsense are not retained.
    const auto publish = [&](const QByteArray& body, bool retain) {
        if (mosq)
            mosquitto_publish(mosq, nullptr, topicName.constData(), int(body.size()), body.constData(), 1, retain);
    };

    const auto counterPayload = [&] {
        if (kind.startsWith(QLatin1String("json:")))
            return QStringLiteral("{\"%1\": %2}").arg(kind.mid(5)).arg(counter).toUtf8();
        return QByteArray::number(counter);
    };
    if (mosq && kind != QLatin1String("part"))
        publish(counterPayload(), true);

    std::printf("READY modbus=%d\n", servedPort);
    std::fflush(stdout);

    // A restart takes effect before the next part: whatever was made before it has been seen.
    bool restartPending = false;
    QTimer timer;
    timer.setInterval(cycleMs);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        timer.setInterval(cycleMs);
        if (limit > 0 && made >= limit)
            return;
        ++made;
        if (restartPending)
            counter = 0;
        restartPending = false;
        counter = (counter + 1) & top;
        writeRegisters();
        if (kind == QLatin1String("part"))
            publish("1", false);
        else
            publish(counterPayload(), true);
        std::printf("PART %lld %llu\n", qlonglong(made), qulonglong(counter));
        std::fflush(stdout);
        const auto [from, to] = events.equal_range(made);
        for (auto it = from; it != to; ++it) {
            const Event& e = it->second;
            if (e.what == QLatin1String("stop"))
                timer.setInterval(int(std::max<qint64>(1, e.value)));
            else if (e.what == QLatin1String("reset"))
                restartPending = true;
            else if (e.what == QLatin1String("garbage"))
                publish("\xff{not a count", false);
        }
    });
    if (parser.isSet(delay))
        timer.setInterval(std::max(1, parser.value(delay).toInt()));
    timer.start();
    const int rc = app.exec();
    if (mosq) {
        mosquitto_disconnect(mosq);
        mosquitto_loop_stop(mosq, true);
        mosquitto_destroy(mosq);
    }
    return rc;
}

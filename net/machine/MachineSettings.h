#pragma once

#include <QString>

// Where the terminal takes the machine's part count from: the [MACHINE] section of conf.ini.
// Without the section (or with SOURCE empty or unknown) the terminal has no machine count
// and every screen works as without one.
//
//   SOURCE        MODBUS_TCP, MODBUS_RTU or MQTT
//   HOST, PORT    PLC or broker (PORT default 502 for Modbus, 1883 for MQTT)
//   SERIAL_PORT, BAUD, PARITY (N/E/O)   Modbus RTU over a serial line
//   UNIT          Modbus unit id (default 1)
//   REGISTER      register address of the counter (default 0)
//   REGISTER_TYPE HOLDING (default) or INPUT
//   WIDTH         16 or 32 (default 16)
//   WORD_ORDER    HIGH_FIRST (default) or LOW_FIRST, for 32-bit counters
//   SCALE         parts per counter step (default 1)
//   MAX_STEP      largest believable step between two readings (default 100000)
//   TOPIC         MQTT topic of this machine
//   PAYLOAD       COUNTER (the message carries the counter) or PART (one message per part)
//   JSON_FIELD    the counter is this field of a JSON object; empty: a plain number
//   POLL_MS       Modbus poll interval (default 1000)
//   TIMEOUT_MS    reply and connect time limit (default 1000 ms, at least 100)
//   STOP_SECONDS  silence that makes a stop; 0 or empty: the larger of 60 s and 5 median cycles
//   AUTO_GOOD     1: the good quantity follows the count minus the defects
//   AUTO_GOOD_SAVE_SECONDS   how often that good quantity is saved at most (default 60)
struct MachineSettings {
    enum class Source { None, ModbusTcp, ModbusRtu, Mqtt };
    enum class RegisterType { Holding, Input };
    enum class WordOrder { HighFirst, LowFirst };
    enum class Payload { Counter, PerPart };

    Source source = Source::None;
    QString host;
    int port = 0;
    QString serialPort;
    int baud = 9600;
    QChar parity = QLatin1Char('N');
    int unit = 1;
    int registerAddress = 0;
    RegisterType registerType = RegisterType::Holding;
    int widthBits = 16;
    WordOrder wordOrder = WordOrder::HighFirst;
    double scale = 1.0;
    qint64 maxStep = 100000;
    QString topic;
    Payload payload = Payload::Counter;
    QString jsonField;
    int pollMs = 1000;
    int timeoutMs = 1000;
    int stopSeconds = 0;
    bool autoGood = false;
    int autoGoodSaveSeconds = 60;

    bool enabled() const { return source != Source::None; }
    bool isModbus() const { return source == Source::ModbusTcp || source == Source::ModbusRtu; }
};

// Reads [MACHINE] from the given conf.ini. Values out of their range fall back to the
// defaults above; an MQTT source without a topic or a network source without a host counts
// as no source.
MachineSettings readMachineSettings(const QString& file);

#include "print/SerialPrinter.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>

#include <algorithm>

namespace SerialPrinter {

namespace {

// Waits, with the event loop running, until the port has handed every byte to the device,
// the port fails or the deadline passes.
bool drain(QSerialPort& port, const QDeadlineTimer& deadline)
{
    while (port.bytesToWrite() > 0) {
        if (port.error() != QSerialPort::NoError || deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer tick;
        tick.setSingleShot(true);
        QObject::connect(&port, &QSerialPort::bytesWritten, &loop, &QEventLoop::quit);
        QObject::connect(&port, &QSerialPort::errorOccurred, &loop, &QEventLoop::quit);
        QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
        tick.start(int(std::clamp<qint64>(deadline.remainingTime(), 1, 100)));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return port.error() == QSerialPort::NoError;
}

} // namespace

Result send(const Settings& settings, const QList<QByteArray>& pieces)
{
    Result result;
    // Closed by its destructor on every way out of this function.
    QSerialPort port;
    port.setPortName(settings.device);
    port.setBaudRate(settings.baudRate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::WriteOnly)) {
        result.error = port.errorString();
        return result;
    }
    result.opened = true;
    // A pseudo-terminal or an adapter without modem lines refuses DTR: not a fault of the job.
    port.clearError();

    const QDeadlineTimer deadline(settings.timeoutMs);
    bool ok = true;
    for (const QByteArray& piece : pieces) {
        if (port.write(piece) != piece.size() || !drain(port, deadline)) {
            ok = false;
            break;
        }
    }
    if (!ok)
        result.error = port.error() != QSerialPort::NoError ? port.errorString() : QStringLiteral("timeout");
    result.written = ok;
    port.close();
    return result;
}

} // namespace SerialPrinter

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A label printer on a serial port: the port is opened for one job, the job's pieces are
// written in order, and the port is closed again on every path, errors included. While the
// bytes drain (about a second for a label at 9600 baud) the screens keep running: the wait
// is an event loop, not a sleep.
namespace SerialPrinter {

struct Settings {
    QString device;          // e.g. /dev/ttyS8 (the plant's COM9)
    qint32 baudRate = 9600;  // 8 data bits, no parity, one stop bit, no handshake
    int timeoutMs = 10000;   // for the whole job
};

struct Result {
    bool opened = false;     // the port could be opened
    bool written = false;    // every byte was handed to the port
    QString error;           // the port's own text on failure
};

// Writes each piece as one write, in order.
Result send(const Settings& settings, const QList<QByteArray>& pieces);

} // namespace SerialPrinter

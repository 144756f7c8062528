/*
 * Implements the device-independent part of the port. It checks and stores the Com number,
 * settings and handshaking, and forwards opening, closing, reading and writing to the subclass's
 * device calls. Settings changed while the port is open are applied at once and rolled back if
 * refused. bytesArrived turns buffered bytes into repeated received() signals.
 */
#include "core/port/SerialPort.h"

SerialPort::SerialPort(QObject* parent) : QObject(parent) { }

PortResult SerialPort::setPortOpen(bool open)
{
    // Opening an open port is refused; closing a closed one succeeds.
    if (open == isDeviceOpen())
        return open ? PortResult::failure(QStringLiteral("Port already open")) : PortResult::success();
    if (!open) {
        closeDevice();
        return PortResult::success();
    }
    return openDevice();
}

PortResult SerialPort::setCommPort(int number)
{
    if (isDeviceOpen())
        return PortResult::failure(QStringLiteral("Port already open"));
    if (number < kFirstPort || number > kLastPort)
        return PortResult::failure(
            QStringLiteral("Invalid port number %1: choose Com%2 to Com%3").arg(number).arg(kFirstPort).arg(kLastPort));
    m_commPort = number;
    return PortResult::success();
}

PortResult SerialPort::setSettings(const ByteText& text)
{
    QString error;
    const auto parsed = parsePortSettings(text, &error);
    if (!parsed)
        return PortResult::failure(error);
    const PortSettings old = m_settings;
    m_settings = *parsed;
    // On refusal the old values are restored and applied again, and the first failure is returned.
    // The result of that second applySettings is not checked.
    if (isDeviceOpen()) {
        PortResult r = applySettings();
        if (!r) {
            m_settings = old;
            applySettings();
            return r;
        }
    }
    return PortResult::success();
}

PortResult SerialPort::setHandshaking(int code)
{
    if (code < 0 || code > 3)
        return PortResult::failure(QStringLiteral("Invalid flow control %1: choose 0 (none), 1 (Xon/Xoff), "
                                                  "2 (RTS) or 3 (Xon/RTS)")
                                       .arg(code));
    const int old = m_handshaking;
    m_handshaking = code;
    if (isDeviceOpen()) {
        PortResult r = applySettings();
        if (!r) {
            m_handshaking = old;
            applySettings();
            return r;
        }
    }
    return PortResult::success();
}

void SerialPort::setByteInput()
{
    setInputMode(InputMode::Binary);
    setReadLength(1);
    setReceiveThreshold(1);
}

ByteText SerialPort::input()
{
    if (!isDeviceOpen())
        return {};
    // m_reads lets bytesArrived tell whether a received() handler took anything.
    ++m_reads;
    return takeBytes(m_readLength);
}

void SerialPort::output(const ByteText& bytes)
{
    // Output sent while held is dropped, not queued.
    if (m_heldBlock == 0)
        sendBytes(bytes);
}

void SerialPort::clearInput()
{
    // This leaves the read length at 0; exchange sets its own length afterwards.
    setReadLength(0);
    input();
}

void SerialPort::bytesArrived()
{
    // One notification per threshold's worth: a handler that reads one byte per notification
    // is called again for the next byte, in order. A handler that reads nothing ends the run.
    if (m_notifying)
        return;
    m_notifying = true;
    // With threshold 1 and three bytes waiting, a handler that reads one byte per signal is called
    // three times. m_notifying stops a nested arrival from starting a second loop.
    while (m_threshold > 0 && isDeviceOpen() && inBufferCount() >= m_threshold) {
        const quint64 reads = m_reads;
        emit received();
        if (reads == m_reads)
            break;
    }
    m_notifying = false;
}

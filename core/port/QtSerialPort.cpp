/*
 * Drives a real serial device through QSerialPort for the SerialPort base class. openDevice maps
 * the Com number to a device path through the DeviceMap, opens it read-write and applies the
 * stored settings, closing it again if any are refused; on Linux it then asks for low latency.
 * Incoming data reaches the base class through the readyRead connection. Read and resource errors
 * close the port and emit failed.
 */
#include "core/port/QtSerialPort.h"

#include <QFileInfo>
#include <cstring>
#if defined(Q_OS_LINUX)
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

QtSerialPort::QtSerialPort(DeviceMap& devices, QObject* parent) : SerialPort(parent), m_devices(devices)
{
    // readyRead is routed to bytesArrived, which raises received() while enough bytes wait.
    connect(&m_port, &QSerialPort::readyRead, this, [this] { bytesArrived(); });
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialPort::onError);
}

QtSerialPort::~QtSerialPort()
{
    if (m_port.isOpen())
        m_port.close();
}

// Counts only bytes QSerialPort has already buffered; waitForBytes is what lets it take in more.
int QtSerialPort::inBufferCount() const { return int(m_port.bytesAvailable()); }

void QtSerialPort::sendBytes(const ByteText& bytes)
{
    if (!m_port.isOpen() || bytes.isEmpty())
        return;
    m_port.write(bytes);
    // Hand the bytes to the driver now: the dash answers only once it has the command.
    m_port.flush();
}

void QtSerialPort::waitForBytes(int sliceMs)
{
    if (m_port.isOpen())
        m_port.waitForReadyRead(sliceMs);
}

namespace {
// Turns the error after a failed open into a message for the user. A permission error is split by
// whether the device file is writable for this user: if it is not, the user lacks the group; if it
// is, another program holds the port.
QString openFailureReason(const QString& path, QSerialPort::SerialPortError error, const QString& text)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("%1: no such device (is the cable plugged in?)").arg(path);
    case QSerialPort::PermissionError:
        if (!QFileInfo(path).isWritable())
            return QStringLiteral("%1: permission denied. Add your user to the dialout group "
                                  "(sudo usermod -aG dialout $USER) and log in again.")
                .arg(path);
        return QStringLiteral("%1: the port is busy (another program has it open)").arg(path);
    case QSerialPort::OpenError: return QStringLiteral("%1: the port is already open").arg(path);
    default: return QStringLiteral("%1: %2").arg(path, text);
    }
}
} // namespace

PortResult QtSerialPort::openDevice()
{
    // The path is looked up at every open, not when the Com number is set. An empty path means the
    // DeviceMap has no device for the number, and its missingReason becomes the reason.
    m_path = m_devices.pathFor(commPort());
    if (m_path.isEmpty())
        return PortResult::failure(QStringLiteral("Com%1 is not available").arg(commPort()),
                                   m_devices.missingReason(commPort()));
    m_port.setPortName(m_path);
    if (!m_port.open(QIODevice::ReadWrite))
        return PortResult::failure(QStringLiteral("Com%1 is not available").arg(commPort()),
                                   openFailureReason(m_path, m_port.error(), m_port.errorString()));
    PortResult r = applySettings();
    // A refused setting closes the port, so it is not left open with settings other than the
    // stored ones.
    if (!r) {
        m_port.close();
        return r;
    }
    // Clears any error left by setup, so later error() calls describe only what happens after the
    // open.
    m_port.clearError();
    requestLowLatency(int(m_port.handle()));
    return PortResult::success();
}

void QtSerialPort::closeDevice()
{
    if (m_port.isOpen())
        m_port.close();
}

// A max of 0 or less reads everything waiting.
ByteText QtSerialPort::takeBytes(int max) { return max <= 0 ? m_port.readAll() : m_port.read(max); }

PortResult QtSerialPort::applySettings()
{
    const PortSettings& s = portSettings();
    auto refuse = [&](const QString& what) {
        return PortResult::failure(QStringLiteral("%1 cannot be set on %2").arg(what, m_path), m_port.errorString());
    };
    if (!m_port.setBaudRate(s.baud))
        return refuse(QStringLiteral("The speed %1").arg(s.baud));
    // Four data bits pass parsePortSettings but are refused here, before QSerialPort is asked. For
    // example, "500000,n,4,1" leaves the port closed.
    if (s.dataBits < 5)
        return PortResult::failure(QStringLiteral("%1 data bits are not supported by %2").arg(s.dataBits).arg(m_path));
    if (!m_port.setDataBits(QSerialPort::DataBits(s.dataBits)))
        return refuse(QStringLiteral("%1 data bits").arg(s.dataBits));
    // 'n' and any letter not listed fall through to NoParity.
    QSerialPort::Parity parity = QSerialPort::NoParity;
    switch (s.parity) {
    case 'e': parity = QSerialPort::EvenParity; break;
    case 'o': parity = QSerialPort::OddParity; break;
    case 'm': parity = QSerialPort::MarkParity; break;
    case 's': parity = QSerialPort::SpaceParity; break;
    default: break;
    }
    if (!m_port.setParity(parity))
        return refuse(QStringLiteral("The parity"));
    // Any stop-bit text other than "2" or "1.5" gives one stop bit.
    const QSerialPort::StopBits stop = s.stopBits == "2"     ? QSerialPort::TwoStop
                                       : s.stopBits == "1.5" ? QSerialPort::OneAndHalfStop
                                                             : QSerialPort::OneStop;
    if (!m_port.setStopBits(stop))
        return refuse(QStringLiteral("%1 stop bits").arg(toDisplay(s.stopBits)));
    // RTS/CTS and XON/XOFF: QSerialPort offers one at a time; "both" uses RTS/CTS.
    const QSerialPort::FlowControl flow = handshaking() == 1   ? QSerialPort::SoftwareControl
                                          : handshaking() >= 2 ? QSerialPort::HardwareControl
                                                               : QSerialPort::NoFlowControl;
    if (!m_port.setFlowControl(flow))
        return refuse(QStringLiteral("The flow control"));
    // Clears an error a setter may have left, as openDevice does after the open.
    m_port.clearError();
    return PortResult::success();
}

// Only read and resource errors on an open port are handled here; open failures are reported
// through openFailureReason instead. The reason is built before close, and failed is emitted after
// it, so listeners see a closed port.
void QtSerialPort::onError(QSerialPort::SerialPortError error)
{
    // A read or resource error repeats in a busy loop until the port closes: close it now.
    if ((error == QSerialPort::ReadError || error == QSerialPort::ResourceError) && m_port.isOpen()) {
        const QString reason = QStringLiteral("%1: %2").arg(m_path, m_port.errorString());
        m_port.close();
        emit failed(reason);
    }
}

void QtSerialPort::requestLowLatency(int fd)
{
    // Linux only; elsewhere the driver's own latency stands (on Windows, the adapter's latency
    // timer is set in its driver's advanced port settings).
#if defined(Q_OS_LINUX)
    // A USB adapter's latency timer drops to 1 ms; ports that do not offer it are left alone.
    serial_struct ss;
    // Zeroed so the struct has defined contents before TIOCGSERIAL fills it.
    std::memset(&ss, 0, sizeof ss);
    // A negative handle or a failing TIOCGSERIAL skips the request. The result of TIOCSSERIAL is
    // ignored, so a port that refuses it still counts as opened.
    if (fd >= 0 && ::ioctl(fd, TIOCGSERIAL, &ss) == 0) {
        ss.flags |= ASYNC_LOW_LATENCY;
        ::ioctl(fd, TIOCSSERIAL, &ss);
    }
#else
    Q_UNUSED(fd);
#endif
}

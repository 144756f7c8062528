#include "core/port/AdapterWatcher.h"
#include "core/base/AppSettings.h"

#include <QFileInfo>

AdapterWatcher::AdapterWatcher(SerialPort& port, const DeviceMap& devices, Hooks hooks, QObject* parent)
    : QObject(parent), m_port(port), m_devices(devices), m_hooks(std::move(hooks))
{
    m_timer.setInterval(kLookMs);
    connect(&m_timer, &QTimer::timeout, this, &AdapterWatcher::look);
}

bool AdapterWatcher::autoReconnect(QSettings& settings)
{
    return settings.value(QStringLiteral("Properties/AutoReconnect"))
               .toString()
               .compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

void AdapterWatcher::connected(int com, const QString& path)
{
    stop();
    m_com = com;
    m_path = path;
    m_identity.clear();
    // A USB adapter is known by its identity, so it is found again under a new /dev name.
    const QString real = QFileInfo(path).canonicalFilePath();
    for (const SerialDeviceInfo& info : m_devices.detected())
        if (info.path == path || (!real.isEmpty() && info.path == real)) {
            m_identity = info.identity();
            break;
        }
}

void AdapterWatcher::dropped()
{
    if (m_path.isEmpty())
        return;
    m_timer.start();
}

void AdapterWatcher::stop() { m_timer.stop(); }

bool AdapterWatcher::deviceIsThere() const
{
    if (!m_identity.isEmpty()) {
        const std::optional<DeviceIdentity> id = DeviceIdentity::parse(m_identity);
        for (const SerialDeviceInfo& info : m_devices.detected())
            if (id && id->matches(info))
                return true;
        return false;
    }
    return QFileInfo::exists(m_path); // follows a symbolic link to its device
}

void AdapterWatcher::look()
{
    if (m_port.portOpen()) { // connected again by other means
        stop();
        return;
    }
    if (!deviceIsThere() || (m_hooks.portIsFree && !m_hooks.portIsFree()))
        return;
    if (!autoReconnect(*openAppSettings())) {
        stop();
        emit isBack();
        if (m_hooks.announce)
            m_hooks.announce();
        return;
    }
    // The device node may be there a moment before it can be opened: try quietly, look again
    // next time if it refuses.
    if (!m_port.setPortOpen(true))
        return;
    m_port.setPortOpen(false);
    stop();
    emit isBack();
    if (m_hooks.reconnect)
        m_hooks.reconnect();
}

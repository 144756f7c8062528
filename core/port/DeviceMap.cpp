#include "core/port/DeviceMap.h"

#include <QSerialPortInfo>
#include <algorithm>

QStringList DeviceMap::detectedDevices()
{
    QStringList paths;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        paths.append(info.systemLocation());
    return orderDevices(paths);
}

QStringList DeviceMap::orderDevices(QStringList paths)
{
    auto rank = [](const QString& p) {
        if (p.contains(QLatin1String("ttyUSB")))
            return 0;
        if (p.contains(QLatin1String("ttyACM")))
            return 1;
        return 2;
    };
    std::stable_sort(paths.begin(), paths.end(), [&](const QString& a, const QString& b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        if (a.size() != b.size())
            return a.size() < b.size(); // ttyS2 before ttyS10
        return a < b;
    });
    return paths;
}

void DeviceMap::load(QSettings& settings)
{
    m_explicit.clear();
    for (int com = 1; com <= 16; ++com) {
        const QString path = settings.value(QStringLiteral("Properties/Device%1").arg(com)).toString().trimmed();
        if (!path.isEmpty())
            m_explicit[com] = path;
    }
}

void DeviceMap::store(QSettings& settings) const
{
    for (int com = 1; com <= 16; ++com) {
        const QString key = QStringLiteral("Properties/Device%1").arg(com);
        if (m_explicit.contains(com))
            settings.setValue(key, m_explicit[com]);
        else
            settings.remove(key);
    }
}

void DeviceMap::setExplicitPath(int com, const QString& path)
{
    if (path.trimmed().isEmpty())
        m_explicit.remove(com);
    else
        m_explicit[com] = path.trimmed();
}

QString DeviceMap::pathFor(int com) const
{
    if (m_override.contains(com))
        return m_override[com];
    if (m_explicit.contains(com))
        return m_explicit[com];
    const QStringList found = detectedDevices();
    return com >= 1 && com <= found.size() ? found[com - 1] : QString();
}

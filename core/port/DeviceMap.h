#pragma once
// Com1..Com16 to device paths. An explicit entry (settings section "Properties", keys
// "Device1".."Device16") wins; without one, Com n is the n-th detected device, USB adapters
// first, then ACM devices, then built-in ports. Demo mode overrides Com1 for one run only.
#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>

class DeviceMap {
public:
    // Detected serial devices in the order Com numbers take them.
    static QStringList detectedDevices();
    static QStringList orderDevices(QStringList paths);

    void load(QSettings& settings);
    void store(QSettings& settings) const;

    QString explicitPath(int com) const { return m_explicit.value(com); }
    void setExplicitPath(int com, const QString& path); // empty removes the entry
    void setOverride(int com, const QString& path) { m_override[com] = path; } // not stored
    QString pathFor(int com) const;                      // empty when nothing maps there

private:
    QMap<int, QString> m_explicit, m_override;
};

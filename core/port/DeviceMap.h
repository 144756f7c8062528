#pragma once
// Com1..Com16 to device paths. An explicit entry (settings section "Properties", keys
// "Device1".."Device16") wins: either a plain path, or a USB adapter's identity
// ("usb:0403:6001:A10K3XYZ") that follows the adapter to whatever /dev name it has today.
// Without an entry, Com n is the n-th detected device, USB adapters first, then ACM devices,
// then built-in ports. Demo mode overrides Com1 for one run only.
#include "core/port/SerialDeviceSource.h"
#include <QList>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>

class DeviceMap {
public:
    // source: where the devices are listed; null means the system's list.
    explicit DeviceMap(const SerialDeviceSource* source = nullptr);
    DeviceMap(const DeviceMap&) = delete;
    DeviceMap& operator=(const DeviceMap&) = delete;

    // Detected serial devices in the order Com numbers take them.
    QList<SerialDeviceInfo> detected() const;
    static QStringList orderDevices(QStringList paths);
    // Where the system names its serial ports COM1, COM2 ... (Windows), Com n is that port
    // unless an entry says otherwise; elsewhere nothing (the n-th device found is used).
    static QString nativeName(int com, bool systemHasComNames = kSystemHasComNames);
#if defined(Q_OS_WIN)
    static constexpr bool kSystemHasComNames = true;
#else
    static constexpr bool kSystemHasComNames = false;
#endif

    void load(QSettings& settings);
    void store(QSettings& settings) const;

    // The stored entry of a Com number: a path, an identity, or empty.
    QString explicitPath(int com) const { return m_explicit.value(com); }
    void setExplicitPath(int com, const QString& entry); // empty removes the entry
    void setOverride(int com, const QString& path) { m_override[com] = path; } // not stored
    bool isOverridden(int com) const { return m_override.contains(com); }
    QString pathFor(int com) const; // empty when nothing maps there
    // Why pathFor(com) is empty, in words for the user.
    QString missingReason(int com) const;

    // A detected device with the Com numbers that stand for it now.
    struct Listed {
        SerialDeviceInfo info;
        QList<int> coms;
    };
    QList<Listed> listing() const;

private:
    QString resolve(int com, const QList<SerialDeviceInfo>& found) const;

    SystemSerialDevices m_system;
    const SerialDeviceSource* m_source;
    QMap<int, QString> m_explicit, m_override;
};

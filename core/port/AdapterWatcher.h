#pragma once
// Back after a pulled cable. Once the port has dropped, looks once a second for the same device:
// a USB adapter by its identity in the device list (whatever /dev name it has now), anything
// else (a built-in port, a pseudo-terminal behind a symbolic link) by the path that was opened
// existing again. When it is back and the port is free for the live display, it either
// reconnects (setting [Properties] AutoReconnect, True unless set otherwise) or says that the
// adapter is back. It never starts anything but the connect: an upload or a burn that was cut
// stays cut.
#include "core/port/DeviceMap.h"
#include "core/port/SerialPort.h"
#include <QObject>
#include <QSettings>
#include <QTimer>
#include <functional>

class AdapterWatcher : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> portIsFree; // nothing has the port lent, no transaction runs
        std::function<void()> reconnect; // the ordinary connect
        std::function<void()> announce; // "the adapter is back" without reconnecting
    };
    AdapterWatcher(SerialPort& port, const DeviceMap& devices, Hooks hooks, QObject* parent = nullptr);

    static constexpr int kLookMs = 1000;
    static bool autoReconnect(QSettings& settings);

    // The port was opened on this Com number and path: remember what to look for after a drop.
    void connected(int com, const QString& path);
    // The port dropped: start looking.
    void dropped();
    void stop();
    bool watching() const { return m_timer.isActive(); }
    void setInterval(int ms) { m_timer.setInterval(ms); }
    // What is looked for: the adapter's identity, or else the path.
    QString lookingFor() const { return m_identity.isEmpty() ? m_path : m_identity; }

    // One look, as the timer does it.
    void look();

signals:
    void isBack();

private:
    bool deviceIsThere() const;

    SerialPort& m_port;
    const DeviceMap& m_devices;
    Hooks m_hooks;
    QTimer m_timer;
    int m_com = 0;
    QString m_path, m_identity;
};

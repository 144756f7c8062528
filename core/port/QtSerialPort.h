#pragma once
// The serial port over QSerialPort. Com numbers become device paths through the DeviceMap.
#include "core/port/DeviceMap.h"
#include "core/port/SerialPort.h"
#include <QSerialPort>

class QtSerialPort : public SerialPort {
    Q_OBJECT
public:
    explicit QtSerialPort(DeviceMap& devices, QObject* parent = nullptr);
    ~QtSerialPort() override;

    int inBufferCount() const override;
    void waitForBytes(int sliceMs) override;
    QString devicePath() const { return m_path; } // the full path that was opened

protected:
    void sendBytes(const ByteText& bytes) override;
    PortResult openDevice() override;
    void closeDevice() override;
    bool isDeviceOpen() const override { return m_port.isOpen(); }
    ByteText takeBytes(int max) override;
    PortResult applySettings() override;

private:
    void onError(QSerialPort::SerialPortError error);
    static void requestLowLatency(int fd);

    DeviceMap& m_devices;
    QSerialPort m_port;
    QString m_path;
};

#pragma once
// Where the list of serial devices comes from: the system (SystemSerialDevices, over
// QSerialPortInfo) or, in tests, a table of made-up devices.
#include "core/port/SerialDeviceInfo.h"
#include <QList>

class SerialDeviceSource {
public:
    virtual ~SerialDeviceSource() = default;
    virtual QList<SerialDeviceInfo> devices() const = 0;
};

class SystemSerialDevices : public SerialDeviceSource {
public:
    QList<SerialDeviceInfo> devices() const override;
};

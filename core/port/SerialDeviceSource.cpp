/*
 * Lists the system's serial ports through QSerialPortInfo as SerialDeviceInfo records, one per
 * port, in the order QSerialPortInfo returns them.
 */
#include "core/port/SerialDeviceSource.h"
#include <QSerialPortInfo>

QList<SerialDeviceInfo> SystemSerialDevices::devices() const
{
    QList<SerialDeviceInfo> list;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts()) {
        SerialDeviceInfo info;
        info.path = p.systemLocation(); // portName() drops the /dev/ prefix
        info.description = p.description();
        info.manufacturer = p.manufacturer();
        info.serialNumber = p.serialNumber();
        // The ids are copied even when hasIds is false; usbId and identity ignore them then.
        info.hasIds = p.hasVendorIdentifier() && p.hasProductIdentifier();
        info.vendorId = p.vendorIdentifier();
        info.productId = p.productIdentifier();
        list.append(info);
    }
    return list;
}

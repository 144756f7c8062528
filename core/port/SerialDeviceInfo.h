#pragma once
// One serial device as the system lists it, and the identity a USB adapter keeps whatever /dev
// name it gets: "usb:VID:PID:SERIAL" (hex ids, e.g. usb:0403:6001:A10K3XYZ).
#include <QString>
#include <optional>

struct SerialDeviceInfo {
    QString path; // the full path, /dev/ttyUSB0
    QString description;
    QString manufacturer;
    QString serialNumber;
    bool hasIds = false; // vendor and product id known (a USB device)
    quint16 vendorId = 0;
    quint16 productId = 0;

    // "usb:0403:6001:A10K3XYZ" (no serial part when the adapter has none); empty without ids.
    QString identity() const;
    // What a Com entry stores for this device: its identity when it has one, else its path.
    QString storedForm() const;
    QString usbId() const; // "0403:6001", empty without ids
};

// A parsed "usb:..." entry; nothing when the text is a plain path or malformed.
struct DeviceIdentity {
    quint16 vendorId = 0;
    quint16 productId = 0;
    QString serialNumber; // empty: any adapter with these ids
    static std::optional<DeviceIdentity> parse(const QString& text);
    static bool isIdentity(const QString& text); // starts with "usb:"
    bool matches(const SerialDeviceInfo& info) const;
};

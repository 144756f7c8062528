/*
 * Serves a test-chosen list of serial devices in place of the system's. set() parses each spec
 * with device(), and devices() returns the list as it stands.
 */
#pragma once
// A made-up list of serial devices, as the system would report them.
#include "core/port/SerialDeviceSource.h"

struct FakeSerialDevices : SerialDeviceSource {
    QList<SerialDeviceInfo> list;
    QList<SerialDeviceInfo> devices() const override { return list; }

    // "path" or "path vid:pid[:serial]", e.g. "/dev/ttyUSB0 0403:6001:A10K3XYZ".
    static SerialDeviceInfo device(const QString& line)
    {
        SerialDeviceInfo d;
        const QStringList fields = line.split(QLatin1Char(' '));
        d.path = fields[0];
        d.description = QStringLiteral("made-up device");
        // A field that is missing or is not valid hex reads as 0. The serial number rejoins every
        // field after the second, so "0403:6001:A10K3XYZ" gives vendor 0x0403, product 0x6001 and
        // serial A10K3XYZ.
        if (fields.size() > 1) {
            const QStringList ids = fields[1].split(QLatin1Char(':'));
            d.hasIds = true;
            d.vendorId = quint16(ids.value(0).toUInt(nullptr, 16));
            d.productId = quint16(ids.value(1).toUInt(nullptr, 16));
            d.serialNumber = ids.mid(2).join(QLatin1Char(':'));
        }
        return d;
    }
    void set(const QStringList& specs)
    {
        // Replaces the whole list; it does not add to it.
        list.clear();
        for (const QString& s : specs)
            list.append(device(s));
    }
};

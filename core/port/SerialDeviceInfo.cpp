/*
 * Builds the "usb:VID:PID[:SERIAL]" identity of a listed serial device, parses such text back, and
 * matches a parsed identity against listed devices.
 */
#include "core/port/SerialDeviceInfo.h"
#include <QStringList>

namespace {
// Four lower-case hex digits, zero padded: 0x403 gives "0403".
QString hex4(quint16 v) { return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')); }
} // namespace

QString SerialDeviceInfo::usbId() const
{
    return hasIds ? hex4(vendorId) + QLatin1Char(':') + hex4(productId) : QString();
}

QString SerialDeviceInfo::identity() const
{
    if (!hasIds)
        return {};
    const QString id = QStringLiteral("usb:") + usbId();
    return serialNumber.isEmpty() ? id : id + QLatin1Char(':') + serialNumber;
}

// A device without ids is stored by its path.
QString SerialDeviceInfo::storedForm() const { return hasIds ? identity() : path; }

bool DeviceIdentity::isIdentity(const QString& text)
{
    return text.startsWith(QLatin1String("usb:"), Qt::CaseInsensitive);
}

std::optional<DeviceIdentity> DeviceIdentity::parse(const QString& text)
{
    if (!isIdentity(text))
        return std::nullopt;
    // The serial number is everything after the third colon: it may hold colons of its own.
    const QStringList parts = text.mid(4).split(QLatin1Char(':'));
    // For example, "usb:0403:6001:A:B" splits into 0403, 6001, A and B, and the serial number is
    // joined back as "A:B".
    if (parts.size() < 2)
        return std::nullopt;
    bool okVendor = false, okProduct = false;
    const uint vendor = parts[0].toUInt(&okVendor, 16);
    const uint product = parts[1].toUInt(&okProduct, 16);
    // The length test refuses digit strings longer than four characters even when their value
    // fits, such as "00403".
    if (!okVendor || !okProduct || vendor > 0xFFFF || product > 0xFFFF || parts[0].size() > 4 || parts[1].size() > 4)
        return std::nullopt;
    DeviceIdentity id;
    id.vendorId = quint16(vendor);
    id.productId = quint16(product);
    id.serialNumber = parts.mid(2).join(QLatin1Char(':'));
    return id;
}

bool DeviceIdentity::matches(const SerialDeviceInfo& info) const
{
    // An identity with an empty serial number matches every device with the same ids.
    return info.hasIds && info.vendorId == vendorId && info.productId == productId &&
           (serialNumber.isEmpty() || info.serialNumber == serialNumber);
}

/*
 * Maps Com1..Com16 to serial device paths. Detected devices are sorted so that Com numbers take
 * them in a steady order, and entries from settings are kept per Com number. For a Com number,
 * resolve takes, in turn, a run-only override, a stored entry (a path used as written, or an
 * identity matched against detected devices), the system's native COM name, or the n-th detected
 * device. pathFor and listing both go through resolve, and listing pairs each detected device with
 * the Com numbers that land on it.
 */
#include "core/port/DeviceMap.h"
#include "core/base/StoredText.h"

#include <QFileInfo>
#include <algorithm>

namespace {
// Lower ranks come first: USB adapters, then ACM devices, then everything else.
int rank(const QString& p)
{
    if (p.contains(QLatin1String("ttyUSB")))
        return 0;
    if (p.contains(QLatin1String("ttyACM")))
        return 1;
    return 2;
}

bool before(const QString& a, const QString& b)
{
    if (rank(a) != rank(b))
        return rank(a) < rank(b);
    // Within a rank a shorter name sorts first, so numeric suffixes order by value. Names of equal
    // length fall back to text order.
    if (a.size() != b.size())
        return a.size() < b.size(); // ttyS2 before ttyS10
    return a < b;
}

// The same device, even when an entry names it through a symbolic link (/dev/serial/by-id/...).
bool samePath(const QString& entry, const QString& device)
{
    if (entry == device)
        return true;
    // canonicalFilePath is empty for a path that does not exist, so the empty check keeps two
    // missing paths from counting as the same device.
    const QString real = QFileInfo(entry).canonicalFilePath();
    return !real.isEmpty() && real == QFileInfo(device).canonicalFilePath();
}
} // namespace

DeviceMap::DeviceMap(const SerialDeviceSource* source) : m_source(source ? source : &m_system) { }

QList<SerialDeviceInfo> DeviceMap::detected() const
{
    QList<SerialDeviceInfo> found = m_source->devices();
    // The sort is stable, so devices that compare equal keep the source's order.
    std::stable_sort(found.begin(), found.end(),
                     [](const SerialDeviceInfo& a, const SerialDeviceInfo& b) { return before(a.path, b.path); });
    return found;
}

QStringList DeviceMap::orderDevices(QStringList paths)
{
    std::stable_sort(paths.begin(), paths.end(), before);
    return paths;
}

void DeviceMap::load(QSettings& settings)
{
    m_explicit.clear();
    // Only Com1..Com16 are read. A blank or whitespace-only entry leaves that Com number without
    // an entry.
    for (int com = 1; com <= 16; ++com) {
        const QString entry =
            storedText(settings, QStringLiteral("Properties/Device%1").arg(com)).value_or(QString()).trimmed();
        if (!entry.isEmpty())
            m_explicit[com] = entry;
    }
}

void DeviceMap::store(QSettings& settings) const
{
    for (int com = 1; com <= 16; ++com) {
        const QString key = QStringLiteral("Properties/Device%1").arg(com);
        // A Com number without an entry has its key removed, so a removed entry does not come back
        // at the next load.
        if (m_explicit.contains(com))
            settings.setValue(key, m_explicit[com]);
        else
            settings.remove(key);
    }
}

void DeviceMap::setExplicitPath(int com, const QString& entry)
{
    if (entry.trimmed().isEmpty())
        m_explicit.remove(com);
    else
        m_explicit[com] = entry.trimmed();
}

QString DeviceMap::resolve(int com, const QList<SerialDeviceInfo>& found) const
{
    if (m_override.contains(com))
        return m_override[com];
    if (m_explicit.contains(com)) {
        const QString& entry = m_explicit[com];
        // A plain path is returned as written, even when no such device exists now.
        if (!DeviceIdentity::isIdentity(entry))
            return entry;
        const std::optional<DeviceIdentity> id = DeviceIdentity::parse(entry);
        // An identity that fails to parse, or matches no detected device, gives an empty result.
        // It never falls back to the native name or the n-th device.
        if (!id)
            return {};
        for (const SerialDeviceInfo& info : found)
            if (id->matches(info))
                return info.path;
        return {};
    }
    if (const QString native = nativeName(com); !native.isEmpty())
        return native;
    // Example on a system without COM names: with ttyUSB0 and ttyS0 found, Com1 is ttyUSB0, Com2
    // is ttyS0, and Com3 and above are empty.
    return com >= 1 && com <= found.size() ? found[com - 1].path : QString();
}

QString DeviceMap::nativeName(int com, bool systemHasComNames)
{
    return systemHasComNames && com >= 1 ? QStringLiteral("COM%1").arg(com) : QString();
}

QString DeviceMap::pathFor(int com) const
{
    // Only an entry that is a plain path or an override needs no look at the system's devices.
    if (m_override.contains(com) || (m_explicit.contains(com) && !DeviceIdentity::isIdentity(m_explicit[com])))
        return resolve(com, {});
    return resolve(com, detected());
}

QString DeviceMap::missingReason(int com) const
{
    // With no entry, value gives an empty string, which is not an identity, so the general message
    // is used.
    const QString entry = m_explicit.value(com);
    if (DeviceIdentity::isIdentity(entry))
        return DeviceIdentity::parse(entry)
                   ? QStringLiteral("The adapter %1 (Com%2) is not plugged in.").arg(entry).arg(com)
                   : QStringLiteral("Com%1's device \"%2\" is not a usb:VENDOR:PRODUCT:SERIAL identity.")
                         .arg(com)
                         .arg(entry);
    return QStringLiteral("No serial device is mapped to Com%1 and none was detected.").arg(com);
}

QList<DeviceMap::Listed> DeviceMap::listing() const
{
    const QList<SerialDeviceInfo> found = detected();
    QList<Listed> rows;
    for (const SerialDeviceInfo& info : found)
        rows.append(Listed{info, {}});
    // Each Com number is attached to the first row that names the same device. A Com number whose
    // path matches no detected device appears in no row.
    for (int com = 1; com <= 16; ++com) {
        const QString path = resolve(com, found);
        if (path.isEmpty())
            continue;
        for (Listed& row : rows)
            if (samePath(path, row.info.path)) {
                row.coms.append(com);
                break;
            }
    }
    return rows;
}

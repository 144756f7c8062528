/*
 * Lists the serial devices a DeviceMap knows, loaded from the application's stored settings, as an
 * aligned text table. After the table come the stored Com entries from 1 to 16 whose device was
 * not among those listed. ports accepts no arguments; it loads the map and prints that listing.
 */
#include "cli/PortCommands.h"
#include "cli/CliOutput.h"
#include "cli/CommandArgs.h"
#include "core/base/AppSettings.h"
#include "core/port/DeviceMap.h"

#include <QCommandLineParser>
#include <algorithm>

namespace PortCommands {

namespace {
// Each column is as wide as its widest cell over all rows, and widths grows when a row is longer
// than any before it. Every cell but the last in a row is padded to that width plus two. Example:
// column widths 3 and 6 put "Com" in five characters before the next cell.
ByteText table(const QList<QStringList>& rows)
{
    QList<int> widths;
    for (const QStringList& row : rows)
        for (int i = 0; i < row.size(); ++i) {
            if (widths.size() <= i)
                widths.append(0);
            widths[i] = std::max(widths[i], int(row[i].size()));
        }
    ByteText out;
    for (const QStringList& row : rows) {
        QString line;
        for (int i = 0; i < row.size(); ++i)
            line += i + 1 < row.size() ? row[i].leftJustified(widths[i] + 2) : row[i];
        // trimmed drops the padding left at the end of a row whose later cells are empty.
        out += fromDisplay(line.trimmed()) + "\n";
    }
    return out;
}
} // namespace

ByteText listing(const DeviceMap& devices)
{
    QList<QStringList> rows{{QStringLiteral("Com"), QStringLiteral("Device"), QStringLiteral("Description"),
                             QStringLiteral("Manufacturer"), QStringLiteral("Serial number"), QStringLiteral("USB id"),
                             QStringLiteral("Stored as")}};
    const QList<DeviceMap::Listed> found = devices.listing();
    for (const DeviceMap::Listed& row : found) {
        QStringList coms;
        for (int com : row.coms)
            coms.append(QStringLiteral("Com%1").arg(com));
        const SerialDeviceInfo& d = row.info;
        // An empty field is shown as "-" rather than as blank space. The path and the stored form
        // are never replaced.
        auto orDash = [](const QString& s) { return s.isEmpty() ? QStringLiteral("-") : s; };
        rows.append({orDash(coms.join(QLatin1Char(','))), d.path, orDash(d.description), orDash(d.manufacturer),
                     orDash(d.serialNumber), orDash(d.usbId()), d.storedForm()});
    }
    // With no device found, even the header row is left out.
    ByteText out = found.isEmpty() ? ByteText("No serial device found.\n") : table(rows);
    // Stored entries that point at nothing here: an adapter not plugged in, a path that is gone.
    for (int com = 1; com <= 16; ++com) {
        const QString entry = devices.explicitPath(com);
        if (entry.isEmpty())
            continue;
        const bool listed =
            std::any_of(found.begin(), found.end(), [&](const DeviceMap::Listed& r) { return r.coms.contains(com); });
        if (listed)
            continue;
        // An empty pathFor result means the stored entry resolves to no device, and "(not found)"
        // is added.
        const QString path = devices.pathFor(com);
        out += fromDisplay(path.isEmpty() ? QStringLiteral("Com%1: %2 (not found)\n").arg(com).arg(entry)
                                          : QStringLiteral("Com%1: %2\n").arg(com).arg(entry));
    }
    return out;
}

int ports(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("The serial devices found and the Com number each stands for (as the "
                                               "editor maps them, from its stored settings)."));
    int status = Exit::Ok;
    if (!CommandArgs::parse(p, QStringLiteral("ports"), args, &status) ||
        !CommandArgs::positionals(p, 0, 0, QStringLiteral("ports takes no arguments (see dashctl ports --help)"),
                                  &status))
        return status;
    DeviceMap devices;
    // The settings are read once, at load; the listing reflects them as they were at that moment.
    devices.load(*openAppSettings());
    CliOutput::out(listing(devices));
    return Exit::Ok;
}

} // namespace PortCommands

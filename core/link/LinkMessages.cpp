/*
 * Builds the main window's status and error wording about the serial link. Port names combine the
 * COM number with the device, and the detail texts name the port and point to the properties
 * dialog where it is chosen.
 */
#include "core/link/LinkMessages.h"

namespace LinkMessages {

namespace {
const QString kPortDialog = QStringLiteral("Connect System \u2192 Properties (Ctrl+P)");
}

QString portName(int com, const QString& device)
{
    const QString name = QStringLiteral("Com%1").arg(com);
    // portName(1, "/dev/ttyS0") gives "Com1 (/dev/ttyS0)"; with an empty device it gives just
    // "Com1".
    return device.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, device);
}

QString waiting(const QString& port)
{
    return QStringLiteral("%1 is open: waiting for the dash to answer\u2026").arg(port);
}

QString connected(const QString& port) { return QStringLiteral("Connected to the dash on %1").arg(port); }

QString openFailedDetail(const QString& port, const QString& reason)
{
    // If the reason already contains the port's first word, such as "Com1", it is used as it
    // stands; otherwise it is prefixed with the port name. An empty reason gets a generic line.
    const QString why = reason.isEmpty() ? QStringLiteral("%1 could not be opened.").arg(port)
                        : reason.contains(port.section(QLatin1Char(' '), 0, 0))
                            ? reason
                            : QStringLiteral("%1: %2").arg(port, reason);
    return QStringLiteral("%1\nChoose the port the dash's cable is on in %2, then press Space to connect.")
        .arg(why, kPortDialog);
}

QString noAnswerDetail(const QString& port, bool answeredBefore, int seconds)
{
    // A dash that answered earlier is reported as having stopped. One that never answered is
    // reported with a hint to check the chosen port.
    if (answeredBefore)
        return QStringLiteral("The dash on %1 stopped answering (nothing for %2 s).\nCheck that the dash has power "
                              "and its cable is in, then press Space to connect again.")
            .arg(port)
            .arg(seconds);
    return QStringLiteral("%1 opened, but no dash answered on it within %2 s.\nCheck that the dash has power and its "
                          "cable is in, and that %3 is the port it is on (%4); then press Space to connect again.")
        .arg(port)
        .arg(seconds)
        .arg(port.section(QLatin1Char(' '), 0, 0), kPortDialog);
}

QString waitingForAdapter(const QString& device, const QString& reason)
{
    QString text = QStringLiteral("Not connected: waiting for %1 to come back").arg(device);
    // The reason is appended in brackets only when one is given.
    if (!reason.isEmpty())
        text += QStringLiteral(" (%1)").arg(reason);
    return text;
}

} // namespace LinkMessages

/*
 * Holds the dash's port for one command. setUp applies the port and settings from the command line
 * or the stored settings. connect then greets the dash and stops the polling, while borrow opens
 * the port lent to a window and drops stale input. The destructor hands an updater loan back
 * before it closes the link. state.MSComm1 points at this object's port for the object's whole
 * life.
 */
#include "cli/CommandLink.h"
#include "cli/CliOutput.h"
#include "core/base/AppSettings.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>

// The state refers to the port member from construction onwards, before the session opens
// anything.
CommandLink::CommandLink() { state.MSComm1 = &port; }

CommandLink::~CommandLink()
{
    // The updater's exit takes the live link back from the engine-control side first.
    if (m_lentTo == BorrowingWindow::Updater)
        session.handBack(BorrowingWindow::Updater);
    session.closeLink();
}

void CommandLink::addPortOptions(QCommandLineParser& p)
{
    p.addOption(QCommandLineOption(
        QStringList{QStringLiteral("p"), QStringLiteral("port")},
        QStringLiteral("The dash's port: a device path (/dev/ttyUSB0) or a Com number (Com3, 3) mapped "
                       "as the editor maps it."),
        QStringLiteral("PORT")));
    p.addOption(QCommandLineOption(QStringLiteral("settings"),
                                   QStringLiteral("speed,parity,data bits,stop bits (default: the editor's stored "
                                                  "settings, else 500000,n,8,1)."),
                                   QStringLiteral("SETTINGS")));
}

bool CommandLink::setUp(const QCommandLineParser& p, int* status)
{
    const QString portArg = p.value(QStringLiteral("port"));
    const QString settingsArg = p.value(QStringLiteral("settings"));
    auto store = openAppSettings();
    devices.load(*store);
    const QString stored = store->value(QStringLiteral("Properties/Settings")).toString();
    // --settings wins over the stored settings, and the stored settings win over 500000,n,8,1. A
    // setting that is rejected stops the command with Usage.
    const ByteText settings = fromDisplay(!settingsArg.isEmpty() ? settingsArg
                                          : !stored.isEmpty()    ? stored
                                                                 : QStringLiteral("500000,n,8,1"));
    if (const PortResult r = port.setSettings(settings); !r) {
        CliOutput::error(r.message);
        *status = Exit::Usage;
        return false;
    }
    const int flow = store->value(QStringLiteral("Properties/Handshaking")).toString().toInt();
    // Handshaking comes from the store only when the settings do too. An explicit --settings turns
    // it off. A stored value that is not a number reads as 0.
    port.setHandshaking(settingsArg.isEmpty() ? flow : 0);
    // "com3", "COM12" and "3" all select that Com number. Anything else, such as /dev/ttyUSB0, is
    // installed as the device for Com 1, and Com 1 is then selected.
    static const QRegularExpression com(QStringLiteral("^(?:com)?(\\d{1,2})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(portArg);
    if (m.hasMatch()) {
        if (const PortResult r = port.setCommPort(m.captured(1).toInt()); !r) {
            CliOutput::error(r.message);
            *status = Exit::Usage;
            return false;
        }
    } else {
        devices.setOverride(1, portArg);
        port.setCommPort(1);
    }
    return true;
}

bool CommandLink::opened(const PortResult& r, int* status)
{
    if (r)
        return true;
    // A non-empty reason follows the message after a colon. A failure to open exits with Failed,
    // not Usage.
    CliOutput::error(r.reason.isEmpty() ? r.message : r.message + QStringLiteral(": ") + r.reason);
    *status = Exit::Failed;
    return false;
}

bool CommandLink::connect(const QCommandLineParser& p, int* status)
{
    if (!setUp(p, status) || !opened(session.connectDash().port, status))
        return false;
    // dashctl runs one exchange at a time itself: no poll between them.
    session.pollTimer().stop();
    return true;
}

bool CommandLink::borrow(const QCommandLineParser& p, BorrowingWindow who, int* status)
{
    if (!setUp(p, status) || !opened(session.openLent(who), status))
        return false;
    m_lentTo = who;
    // Drops what an earlier session left on the line (the answer to its last command, a block
    // the dash was still echoing), so that the first read meets only its own reply.
    QEventLoop pause;
    // Runs events for 120 ms so that late bytes can arrive before the input buffer is cleared.
    QTimer::singleShot(120, &pause, &QEventLoop::quit);
    pause.exec();
    port.clearInput();
    return true;
}

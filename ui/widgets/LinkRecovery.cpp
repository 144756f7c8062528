/*
 * Keeps a window that borrows the port usable after the cable is lost. SerialPort::failed leads to
 * dropped, which tells the AdapterWatcher and shows a waiting caption. The watcher calls back when
 * the adapter returns. back then reopens the port, runs the reopened hook, checks that the dash
 * answers and says again which backup restores it, with every status going to the window's panes.
 */
#include "ui/widgets/LinkRecovery.h"

#include "core/link/MainHandBack.h"
#include <QFileInfo>

LinkRecovery::LinkRecovery(AppState& app, MainHandBack& main, ProgPanes& panes, Hooks hooks, QObject* parent)
    : QObject(parent), m_app(app), m_panes(panes), m_hooks(std::move(hooks))
{
    SerialPort* port = m_app.MSComm1;
    const DeviceMap* devices = main.deviceMap();
    // Without a port or a device map no watcher is made and failures are not connected, so the
    // window gets no recovery messages.
    if (!port || !devices)
        return;
    m_watch =
        std::make_unique<AdapterWatcher>(*port, *devices,
                                         AdapterWatcher::Hooks{[this] { return !m_hooks.busy || !m_hooks.busy(); },
                                                               [this] { back(); }, [this] { back(); }});
    // A port that is already open at the start is handed to the watcher, so it knows which adapter
    // to follow.
    if (port->portOpen())
        m_watch->connected(port->commPort(), devices->pathFor(port->commPort()));
    connect(port, &SerialPort::failed, this, &LinkRecovery::dropped);
}

LinkRecovery::~LinkRecovery() = default;

ByteText LinkRecovery::restoreName() const { return fromDisplay(QFileInfo(m_app.prog.RestoreWith).fileName()); }

void LinkRecovery::sayWhatRestores()
{
    if (m_app.prog.RestoreWith.isEmpty())
        return;
    const SerialPort* port = m_app.MSComm1;
    // A nonzero held block means the dash must be switched off and on before Restore can work, and
    // the message says so.
    if (port && port->heldBlock())
        m_panes.showFailure("<- Switch the dash off and on, then Restore Backup burns " + restoreName() + " ->");
    else
        m_panes.showFailure("<- Restore Backup burns " + restoreName() + ": it puts the dash back as it was ->");
}

void LinkRecovery::dropped()
{
    if (m_watch)
        m_watch->dropped();
    ByteText caption = "<- No Connection to Dash: waiting for the cable to come back";
    if (!m_app.prog.RestoreWith.isEmpty())
        caption += "; then Restore Backup burns " + restoreName();
    m_panes.showFailure(caption + " ->");
}

void LinkRecovery::back()
{
    SerialPort* port = m_app.MSComm1;
    if (!port)
        return;
    port->setByteInput();
    // An open port is left as it is; only a closed one is reopened.
    if (!port->portOpen() && !port->setPortOpen(true)) {
        m_panes.showFailure("<- The cable is back, but the port does not open: try again ->");
        return;
    }
    m_hooks.reopened();
    // The dash is asked only when no block is held and a dashAnswers hook exists; otherwise this
    // check is skipped.
    if (port->heldBlock() == 0 && m_hooks.dashAnswers && !m_hooks.dashAnswers()) {
        m_panes.showFailure("<- The cable is back, but the dash does not answer yet ->");
        return;
    }
    if (!m_app.prog.RestoreWith.isEmpty())
        sayWhatRestores();
    else
        m_panes.setMessage("<- The dash is back ->", ProgPanes::Colour::Blue);
}

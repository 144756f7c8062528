/*
 * Runs the dash link for the main window. It wraps the shared port, the live poll, the log upload
 * and the poll timer, and keeps its flags in the shared AppState. Connecting opens the port and
 * starts the timer. Lending stops the timer and sets PollPaused, and handing back restarts it.
 * Every path that loses the link, including a port failure, goes through enterNotConnected.
 */
#include "core/link/DashSession.h"
#include "core/link/LinkBytes.h"
#include <QTimer>

DashSession::DashSession(AppState& state, SerialPort& port, QObject* parent)
    : QObject(parent), m_state(state), m_port(port), m_pollTimer(new QTimer(this)), m_live(state),
      m_upload(state, port, nullptr, this)
{
    m_pollTimer->setObjectName(QStringLiteral("UpDATE_Timer"));
    m_pollTimer->setInterval(PollInterval);
    // Each tick goes through pollTransaction, which sends nothing while the port holds a block.
    connect(m_pollTimer, &QTimer::timeout, this, [this] { pollTransaction(); });
    connect(&m_port, &SerialPort::failed, this, &DashSession::onPortFailed);
}

DashSession::~DashSession() = default;

void DashSession::setViews(LivePollView* poll, LogUploadView* upload)
{
    m_live.setView(poll);
    m_upload.setView(upload);
}

DashSession::ConnectResult DashSession::connectDash()
{
    ConnectResult result;
    m_port.setByteInput();
    // An open port is closed and reopened without a new greeting, and Connected is left as it was.
    if (m_port.portOpen()) {
        m_port.setPortOpen(false);
        result.port = m_port.setPortOpen(true);
    } else {
        result.port = m_port.setPortOpen(true);
        if (result.port) {
            m_port.output(ByteText(1, LinkBytes::Hello));
            m_state.Connected = true;
            result.firstOpen = true;
        }
    }
    if (!result.port) {
        enterNotConnected();
        return result;
    }
    // Upload state is reset before the live-link byte goes out and the timer starts.
    m_upload.ResetSessionState();
    m_port.output(ByteText(1, LinkBytes::LiveLink));
    m_pollTimer->start();
    return result;
}

PortResult DashSession::openLent(BorrowingWindow who)
{
    m_port.setByteInput();
    const PortResult opened = m_port.setPortOpen(true);
    if (!opened) {
        enterNotConnected();
        return opened;
    }
    m_state.Connected = true;
    // openLent always lends in byte input.
    lend(who, true);
    return opened;
}

bool DashSession::disconnectDash()
{
    m_port.setByteInput();
    const bool wasOpen = m_port.portOpen();
    if (wasOpen) {
        m_port.output(ByteText(1, LinkBytes::Goodbye));
        m_port.setPortOpen(false);
    }
    enterNotConnected();
    return wasOpen;
}

void DashSession::enterNotConnected()
{
    m_state.Connected = false;
    m_state.PendingCommand.clear();
    m_state.PollPaused = false;
    m_pollTimer->stop();
    m_state.TransactionBusy = false;
    m_upload.ResetSessionState();
}

void DashSession::closeLink()
{
    m_pollTimer->stop();
    if (m_port.portOpen()) {
        m_port.output(ByteText(1, LinkBytes::Goodbye));
        m_port.setPortOpen(false);
        // Only Connected is cleared; the pending command and the other flags are left alone.
        m_state.Connected = false;
    }
}

bool DashSession::lend(BorrowingWindow who, bool byteInput)
{
    if (!m_state.Connected)
        return false;
    m_pollTimer->stop();
    m_state.PollPaused = true;
    // The updater always gets byte input, whatever the caller passed.
    if (who == BorrowingWindow::Updater) {
        m_port.output(ByteText(1, LinkBytes::EngineSide));
        byteInput = true;
    }
    if (byteInput)
        m_port.setByteInput();
    return true;
}

void DashSession::handBack(BorrowingWindow who)
{
    switch (who) {
    case BorrowingWindow::Programmer: m_state.PollPaused = false; break;
    case BorrowingWindow::Viewer:
        // A viewer returning after the link has dropped leaves the poll stopped.
        if (!m_state.Connected)
            return;
        m_state.PollPaused = false;
        break;
    case BorrowingWindow::Updater:
        m_state.PollPaused = false;
        if (m_port.portOpen()) {
            m_port.output(ByteText(1, LinkBytes::LiveLink));
            m_port.output(ByteText(1, LinkBytes::BackFromEngineSide));
        }
        // Every case except that viewer one reaches the timer start below.
        m_pollTimer->setInterval(PollIntervalAfterUpdater);
        break;
    }
    m_pollTimer->start();
}

void DashSession::resume()
{
    m_state.PollPaused = false;
    // One exchange runs at once, before the timer's first tick.
    pollTransaction();
    m_pollTimer->start();
}

PollResult DashSession::pollTransaction()
{
    // The port sends nothing while the dash may still be filling a block: no wait for a reply.
    if (m_port.heldBlock())
        return {};
    return m_live.PollTransaction();
}

PollResult DashSession::sendCommand(const ByteText& command)
{
    if (m_port.heldBlock())
        return {};
    return m_live.SendCommand(command);
}

void DashSession::reboot()
{
    if (m_port.portOpen())
        m_port.output(ByteText(1, LinkBytes::Reboot));
}

bool DashSession::deferWhileBusy(std::function<void()> action)
{
    // With no exchange running, nothing is queued and false comes back.
    if (!m_live.inTransaction())
        return false;
    m_live.whenIdle(std::move(action));
    return true;
}

void DashSession::onPortFailed(const QString& reason)
{
    // The timer is stopped before the signal, so no poll tick can run against the failed port.
    m_pollTimer->stop();
    enterNotConnected();
    emit linkDropped(reason);
}

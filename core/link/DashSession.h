#pragma once
// The link to the dash as the main window runs it, without widgets: connect and disconnect, the
// live poll and its timer, lending the port to the other windows and taking it back, the log
// upload. The window binds its widgets to this: it paints what the poll and the upload report
// (LivePollView, LogUploadView) and what the calls below return.
#include "core/base/AppState.h"
#include "core/link/LivePoll.h"
#include "core/link/LogUpload.h"
#include "core/port/SerialPort.h"
#include <QObject>
#include <functional>

class QTimer;

// The windows that borrow the port from the live link.
enum class BorrowingWindow { Programmer, Viewer, Updater };

class DashSession : public QObject {
    Q_OBJECT
public:
    static constexpr int PollInterval = 150; // ms between live polls
    static constexpr int PollIntervalAfterUpdater = 2000; // from the updater's exit on, for the rest of the run

    DashSession(AppState& state, SerialPort& port, QObject* parent = nullptr);
    ~DashSession() override;

    // Who paints the poll's replies and the upload's progress.
    void setViews(LivePollView* poll, LogUploadView* upload);

    struct ConnectResult {
        PortResult port; // a failure: the port refused to open; the session is not connected
        bool firstOpen = false; // the port was closed: the dash was greeted and Connected is set
        explicit operator bool() const { return bool(port); }
    };
    // Opens the port (an open one is closed and opened again), greets the dash on a first open,
    // takes the live link and starts the poll. A failure leaves the session not connected.
    ConnectResult connectDash();
    // A program that drives the dash by itself (dashctl): the port opened in byte input with no
    // greeting and no poll, and lent at once to `who` (the updater's moves to the engine-control
    // side). A failure leaves the session not connected.
    PortResult openLent(BorrowingWindow who);
    // Says goodbye and closes the port when it is open (then true). Not connected afterwards.
    bool disconnectDash();
    // The not-connected state: Connected, PollPaused, the pending command and the busy flag
    // cleared, the poll stopped, a running upload ended.
    void enterNotConnected();
    // Closing the program: the poll stops; goodbye and close when the port is open.
    void closeLink();

    // Lends the port when connected (then true): the poll stops and PollPaused is set. The
    // updater is first moved to the engine-control side; byteInput (the Pause button) also
    // puts the port back in byte input. Not connected, nothing changes.
    bool lend(BorrowingWindow who, bool byteInput = false);
    // The borrowing window's own exit hands the port back: the programmer restarts the poll,
    // the viewer only while connected; the updater takes the live link back and slows the poll.
    void handBack(BorrowingWindow who);
    // The Resume button: one exchange now, then the poll runs again.
    void resume();

    // One exchange of the live poll (a tick, or Resume).
    PollResult pollTransaction();
    // A command from a key or a menu: dropped while busy, while the port is closed or during an upload.
    PollResult sendCommand(const ByteText& command);
    // The reboot goes out at once, outside any exchange; no reply is read.
    void reboot();
    // True when the action was put off until the running exchange ends (it then runs by itself).
    bool deferWhileBusy(std::function<void()> action);

    bool connected() const { return m_state.Connected; }
    QTimer& pollTimer() { return *m_pollTimer; }
    LivePoll& livePoll() { return m_live; }
    LogUpload& logUpload() { return m_upload; }

signals:
    // The device went away under an open port (cable pulled): the port is closed, the poll
    // stopped and the session not connected.
    void linkDropped(const QString& reason);

private:
    void onPortFailed(const QString& reason);

    AppState& m_state;
    SerialPort& m_port;
    QTimer* m_pollTimer;
    LivePoll m_live;
    LogUpload m_upload;
};

#pragma once
// The main window: owns the link to the dash, mirrors the dash's display, and is the hub from
// which every other window is reached.
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "core/link/DashSession.h"
#include "core/link/LinkMessages.h"
#include "core/link/MainHandBack.h"
#include "core/port/AdapterWatcher.h"
#include "ui/shell/MainMenus.h"
#include "ui/shell/SidePanel.h"
#include "ui/shell/UploadScreen.h"
#include "ui/widgets/WindowPlacement.h"
#include <QMainWindow>
#include <functional>

class DashFace;
class DeviceMap;
class KeyPreview;
class QKeyEvent;
class QTimer;

class MainWindow : public QMainWindow, public MainMenus, public SidePanel, public MainHandBack, private LivePollView {
    Q_OBJECT
public:
    using MainMenus::disconnect; // the menu item, not QObject::disconnect

    // Creates a borrowing window (not shown yet), or nothing while that window is not available.
    using WindowOpener = std::function<QWidget*(BorrowingWindow)>;

    MainWindow(AppState& state, UserPrompts& prompts, DeviceMap& devices, QWidget* parent = nullptr);
    ~MainWindow() override;

    void setWindowOpener(WindowOpener opener) { m_opener = std::move(opener); }
    // Opens (or raises) the Library window; set by the program's owner.
    void setLibraryOpener(std::function<void()> opener) { m_libraryOpener = std::move(opener); }
    // Shows the splash in exit mode and returns when its sound has ended.
    void setExitSplash(std::function<void()> splash) { m_exitSplash = std::move(splash); }
    // Shows the splash in about mode.
    void setAboutSplash(std::function<void()> splash) { m_aboutSplash = std::move(splash); }

    // Placement by the screen width in twips (1/1440 inch).
    using Placement = WindowPlacement::Placement;
    static Placement placementFor(int screenTwips) { return WindowPlacement::placementFor(screenTwips); }
    static int screenTwips(int pixels, double logicalDpi) { return WindowPlacement::screenTwips(pixels, logicalDpi); }

    // The load sequence: timer stopped, placement, key preview, not-connected screen, stored
    // port values applied (the port stays closed).
    void load();

    // Routines other parts of the program call.
    void connectDash();
    void disconnectDash();
    void ShowNotConnected();
    void ShowConnectedHelp();
    void PollTransaction();
    void SendCommand(const ByteText& command);
    void showQuickKeys();
    void openPortDialog();
    void openProgrammer(bool fromPauseButton);
    void openViewer();
    void openUpdater();
    // Opens a borrowing window, lending it the port when connected; the window, or nothing.
    QWidget* openWithoutLink(BorrowingWindow which);
    void resume();
    void togglePanel();
    bool keyPreview() const;
    void setKeyPreview(bool on);

    // MainHandBack
    void showMainWindow() override;
    void programmerExit() override;
    void viewerQuit() override;
    void updaterExit() override;
    const DeviceMap* deviceMap() const override { return &m_devices; }

    // The mirrored dash: display lines, lamps, keypad, page and row indicators, overlay.
    DashFace* face;
    QTimer* UpDATE_Timer; // the session's poll timer

    // The link: connect, disconnect, the live poll, lending the port, the log upload.
    DashSession& session() { return *m_session; }
    // The live poll: the exchange, the page and row indicators and the deferred port users.
    LivePoll& livePoll() { return m_session->livePoll(); }
    // Starts a log upload (all logs, or the last one); set by the upload's owner.
    void setLogUpload(std::function<void(bool allLogs)> upload) { m_logUpload = std::move(upload); }
    void startLogUpload(bool allLogs);
    // The log upload: fed by the port's receive notification, painted by this window.
    LogUpload& logUpload() { return m_session->logUpload(); }
    // After a pulled cable: looks for the adapter and reconnects (or says it is back).
    AdapterWatcher& adapterWatcher() { return m_adapter; }
    // "Com1 (/dev/ttyUSB0)": the port and the device that stands for it now.
    QString portName() const;
    // After a drop: the adapter is looked for and the link comes back by itself when it returns.
    bool willReconnect() const;
    // What a cut-off upload kept, said in the window when the link dropped and comes back by itself.
    void noteLinkDropped(const QString& text);
    // The status line's text for an event that has ended; it goes after statusAgeMs.
    void showEnded(const QString& text);
    int statusAgeMs = LinkMessages::StatusShownMs;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void connectFailed(const PortResult& why);
    // Hides this window and shows a borrowing one, when that window exists yet.
    void takeBack(BorrowingWindow from);
    QWidget* lendTo(BorrowingWindow which);
    void onLinkDropped(const QString& reason);
    // ShowNotConnected's widgets, for a session already not connected.
    void showNotConnectedScreen();

    // The live poll's side of the window.
    void pollSent() override;
    void pollReplied(const LiveReply& reply) override;
    void pollTimedOut() override;
    void keyPressed(const QKeyEvent& event);
    void keyReleased();

    AppState& m_state;
    UserPrompts& m_prompts;
    DeviceMap& m_devices;
    SerialPort& m_port;
    DashSession* m_session;
    WindowOpener m_opener;
    std::function<void()> m_exitSplash, m_aboutSplash;
    KeyPreview* m_keyPreview;
    bool m_closing = false;
    bool m_answered = false; // the dash has answered since the last connect
    QString m_dropNotice;
    std::function<void(bool)> m_logUpload;
    std::function<void()> m_libraryOpener;
    AdapterWatcher m_adapter;
    UploadScreen m_uploadScreen;
};

/*
 * Ties the menus, the dash face and the help panel to a DashSession, which owns the poll timer and
 * the link, and to an AdapterWatcher that can reconnect once a dropped adapter comes back. The
 * window hands itself to the session through setViews; pollSent, pollReplied and pollTimedOut then
 * repaint the face and panels for each poll. Other windows borrow the port through lendTo, which
 * hides this window, and give it back through takeBack. Actions that open windows, connect, or
 * start uploads first call deferWhileBusy, which can queue the same call to run later instead. Key
 * presses arrive through KeyPreview and are mapped by planKey into a KeyAction.
 */
#include "ui/shell/MainWindow.h"
#include "core/base/AppSettings.h"
#include "core/link/KeyMap.h"
#include "core/port/DeviceMap.h"
#include "core/port/PortPreferences.h"
#include "core/port/WaitForReply.h"
#include "ui/shell/DashFace.h"
#include "ui/shell/HelpPanel.h"
#include "ui/shell/PortDialog.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/KeyCaptureBox.h"
#include "ui/widgets/KeyPreview.h"
#include "ui/widgets/WindowLook.h"
#include "ui/widgets/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

// m_port is a reference bound to *state.MSComm1, so MSComm1 must already point to a port when the
// window is built. The session is parented to this window. Of the three hooks, the first decides
// whether a reconnect may run, the second runs it, and the third tells the user the adapter is
// back.
MainWindow::MainWindow(AppState& state, UserPrompts& prompts, DeviceMap& devices, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_prompts(prompts), m_devices(devices), m_port(*state.MSComm1),
      m_session(new DashSession(state, *state.MSComm1, this)),
      m_adapter(
          *state.MSComm1, devices,
          AdapterWatcher::Hooks{
              // Only a window with the port to itself reconnects: nothing lent, no upload,
              // no transaction; a cut upload or burn is never started again.
              [this] {
                  return isVisible() && !m_state.UploadActive && !m_state.TransactionBusy && !m_state.PollPaused;
              },
              [this] { connectDash(); },
              [this] { Frame1->HELP_Label3->setText(QStringLiteral("Adapter is back: press Space to reconnect")); }}),
      m_uploadScreen(*this, state, prompts)
{
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QStringLiteral("Quarvelin Dash Editor v1.2"));

    m_session->setViews(this, &m_uploadScreen);
    // UpDATE_Timer points at the session's own poll timer rather than a separate timer, so
    // stopping it stops the live poll.
    UpDATE_Timer = &m_session->pollTimer();
    connect(m_session, &DashSession::linkDropped, this, &MainWindow::onLinkDropped);

    setupMenus(menuBar());
    auto* central = new QWidget(this);
    auto* top = new QHBoxLayout(central);
    face = new DashFace(central);
    top->addWidget(face, 0);
    top->addWidget(setupSidePanel(central), 1);
    setCentralWidget(central);
    statusBar(); // there from the start: the first saved log's line does not make the window grow
    // Double-clicking the Programmer label toggles between the data panel and the help panel.
    connect(Programmer, &ClickLabel::doubleClicked, this, &MainWindow::togglePanel);
    connect(pause, &QPushButton::clicked, this, [this] { openProgrammer(true); });
    connect(PauseOFF, &QPushButton::clicked, this, &MainWindow::resume);
    connect(Flash, &QPushButton::clicked, this, &MainWindow::openUpdater);

    // The "Save Configs" item passes false, so trying it without a connection beeps and shows a
    // box. The pause button passes true, so the same failure stays silent.
    connect(ScreenShots, &QAction::triggered, this, [this] { openProgrammer(false); });
    connect(exit, &QAction::triggered, this, &QWidget::close);
    connect(COM1, &QAction::triggered, this, &MainWindow::connectDash);
    connect(properties, &QAction::triggered, this, &MainWindow::openPortDialog);
    connect(disconnect, &QAction::triggered, this, &MainWindow::disconnectDash);
    connect(ViewLog, &QAction::triggered, this, &MainWindow::openViewer);
    connect(LogLibrary, &QAction::triggered, this, [this] {
        if (m_libraryOpener)
            m_libraryOpener();
    });
    connect(hotkeys, &QAction::triggered, this, &MainWindow::showQuickKeys);
    connect(About, &QAction::triggered, this, [this] {
        // SplashMode is set even when no splash callback was registered.
        m_state.SplashMode = true;
        if (m_aboutSplash)
            m_aboutSplash();
    });
    // Live poll: the keypad, the dash menu and the logger menu send commands to the dash.
    const auto send = [this](const ByteText& command) { SendCommand(command); };
    face->onKeypad(send);
    onDashCommand(send);
    // The reboot acts on the car, and Ctrl+B sits next to Ctrl+C and Ctrl+V: it asks first.
    connect(MasterReSet, &QAction::triggered, this, [this] {
        if (m_prompts.message(BoxIcon::Question,
                              QStringLiteral("Reboot the dash now?\r\n\r\nIt starts again on its start-up screen."),
                              BoxButtons::YesNo, QStringLiteral("Re BOOT")) == BoxAnswer::Yes)
            m_session->reboot();
    });
    connect(LoadLOG, &QAction::triggered, this, [this] { startLogUpload(true); });
    connect(LoadlastLOG, &QAction::triggered, this, [this] { startLogUpload(false); });
    // startLogUpload calls this callback; if it had never been set, the upload keys and menu items
    // would do nothing.
    setLogUpload([this](bool allLogs) { m_session->logUpload().start(allLogs); });
    // KeyPreview reports both presses and releases. The release restores the keypad picture after
    // showKeyPress.
    m_keyPreview = new KeyPreview(
        this, [this](const QKeyEvent& key) { keyPressed(key); }, [this] { keyReleased(); });
    WindowLook::applyStored(this);
}

MainWindow::~MainWindow() = default;

// The poll timer is stopped before the window is sized and placed. The not-connected state is
// entered before the stored port preferences are applied to the port.
void MainWindow::load()
{
    UpDATE_Timer->stop();
    adjustSize();
    WindowPlacement::place(this);
    m_keyPreview->setOn(true);
    ShowNotConnected();
    auto store = openAppSettings();
    PortPreferences::applyStored(*store, m_port, m_state, m_prompts);
}

void MainWindow::connectDash()
{
    // When the session is busy it keeps this same call and returns true, and nothing else happens
    // now.
    if (m_session->deferWhileBusy([this] { connectDash(); }))
        return;
    // The adapter watch is stopped before opening and is started again at the end with this port's
    // number and device path.
    m_adapter.stop();
    Key_Pressed->setFocus();
    const DashSession::ConnectResult opened = m_session->connectDash();
    if (!opened)
        return connectFailed(opened.port);
    // Only on the first open are the port status written, Properties disabled, the face turned
    // blue and the beep given. An open that reuses the already open port skips all four.
    if (opened.firstOpen) {
        Frame1->showPortStatus(m_port.settings(), m_port.commPort());
        properties->setEnabled(false);
        face->showConnected();
        m_prompts.beep();
    }
    // Connected is said once the dash has answered (pollReplied); until then the port is only open.
    m_answered = false;
    // These placeholder lines stay until the first reply's lines replace them in pollReplied.
    face->setLines({"<--------------->", "Waiting for the", "dash to answer", "<--------------->"});
    statusBar()->showMessage(LinkMessages::waiting(portName()));
    BuFFer_Out->clear();
    COM1->setChecked(true);
    DashFunctions->setEnabled(true);
    disconnect->setChecked(false);
    ShowConnectedHelp();
    m_adapter.connected(m_port.commPort(), m_devices.pathFor(m_port.commPort()));
}

QString MainWindow::portName() const
{
    return LinkMessages::portName(m_port.commPort(), m_devices.pathFor(m_port.commPort()));
}

bool MainWindow::willReconnect() const
{
    // True only when the watcher has an adapter to look for and the stored auto-reconnect setting
    // is on. The settings store is opened on each call.
    return !m_adapter.lookingFor().isEmpty() && AdapterWatcher::autoReconnect(*openAppSettings());
}

void MainWindow::showEnded(const QString& text) { statusBar()->showMessage(text, statusAgeMs); }

void MainWindow::connectFailed(const PortResult& why)
{
    m_prompts.beep();
    QString reason = why.reason;
    // The message becomes the reason only when no reason was given and the message is not the
    // plain "not available" text. For example, on port 3 the message "Com3 is not available" is
    // dropped, so the detail box does not repeat it.
    if (reason.isEmpty() && why.message != QStringLiteral("Com%1 is not available").arg(m_port.commPort()))
        reason = why.message;
    showNotConnectedScreen();
    showEnded(QStringLiteral("Not connected: %1 could not be opened").arg(portName()));
    m_prompts.message(BoxIcon::Stop,
                      QStringLiteral(" COM Port not Avaiable \r\n Setup com # port in Properties screen"),
                      BoxButtons::Ok, {}, LinkMessages::openFailedDetail(portName(), reason));
}

void MainWindow::disconnectDash()
{
    // The beep and clearing the key box happen only when the session reports that it really
    // disconnected. The not-connected screen is drawn in either case.
    m_adapter.stop();
    if (m_session->disconnectDash()) {
        Key_Pressed->clear();
        m_prompts.beep();
    }
    showNotConnectedScreen();
}

void MainWindow::onLinkDropped(const QString& reason)
{
    // The device went away under us (cable pulled): the port is closed, the session not connected.
    showNotConnectedScreen();
    // Three outcomes follow. If the adapter is watched and auto-reconnect is on, only the help and
    // status lines change and the function returns. If it is watched without auto-reconnect, the
    // help shows the waiting text and the box still follows. If it is not watched, only the status
    // line and the box are shown.
    m_adapter.dropped();
    if (m_adapter.watching() && willReconnect()) {
        // No box over a display that comes back by itself: the window says what happened.
        QString help =
            QStringLiteral("- No CONNECTION to Dash -\r\nWaiting for %1 to come back").arg(m_adapter.lookingFor());
        if (!m_dropNotice.isEmpty())
            help += QStringLiteral("\r\n") + m_dropNotice;
        Frame1->HELP_Label3->setText(help);
        statusBar()->showMessage(LinkMessages::waitingForAdapter(m_adapter.lookingFor(), reason));
        m_dropNotice.clear();
        return;
    }
    if (m_adapter.watching())
        Frame1->HELP_Label3->setText(
            QStringLiteral("- No CONNECTION to Dash -\r\nWaiting for %1 to come back").arg(m_adapter.lookingFor()));
    if (m_dropNotice.isEmpty()) // else the status line keeps what the cut upload kept
        showEnded(QStringLiteral("Not connected: %1 went away").arg(portName()));
    m_dropNotice.clear();
    // A window that has the port lent says it in its own words (a burn cut short, the backup
    // that restores the dash); a box here would stand in front of that.
    if (isVisible())
        m_prompts.message(BoxIcon::Stop, QStringLiteral(" Dash not Connected to computer "), BoxButtons::Ok, {},
                          reason);
}

// The stored text is used by the next onLinkDropped: it is added to the help text when
// reconnecting, and otherwise it stops the generic status line from being written. Both paths
// clear it.
void MainWindow::noteLinkDropped(const QString& text) { m_dropNotice = text; }

// Unlike showNotConnectedScreen, this also resets the session. The paint-only version is used
// where the session is already not connected, such as after a drop or a disconnect.
void MainWindow::ShowNotConnected()
{
    m_session->enterNotConnected();
    showNotConnectedScreen();
}

void MainWindow::showNotConnectedScreen()
{
    // Properties is enabled only in this state; openPortDialog also refuses while Connected.
    properties->setEnabled(true);
    COM1->setChecked(false);
    DashFunctions->setEnabled(false);
    LoadLOG->setEnabled(false);
    LoadlastLOG->setEnabled(false);
    RECstartStop->setEnabled(false);
    disconnect->setChecked(true);
    face->showNotConnected();
    BuFFer_Out->setText(QStringLiteral("No Connection"));
    Frame1->setVisible(true);
    Frame1->showNotConnected();
}

bool MainWindow::keyPreview() const { return m_keyPreview->isOn(); }

void MainWindow::setKeyPreview(bool on) { m_keyPreview->setOn(on); }

void MainWindow::ShowConnectedHelp() { Frame1->showConnected(); }

void MainWindow::PollTransaction() { m_session->pollTransaction(); }

void MainWindow::showQuickKeys()
{
    // Key preview is off while the quick-keys box is up and is turned back on after the box
    // returns.
    m_keyPreview->setOn(false);
    m_prompts.message(BoxIcon::Information, toDisplay(HelpPanel::quickKeysText()));
    m_keyPreview->setOn(true);
}

void MainWindow::openPortDialog()
{
    if (m_session->deferWhileBusy([this] { openPortDialog(); }))
        return;
    if (m_state.Connected)
        return;
    // A new dialog, parented to the window, is created on each call; nothing here deletes it.
    auto* dialog = new PortDialog(m_port, m_state, m_prompts, m_devices, this);
    dialog->show();
}

// With no opener, or when the opener returns null, the main window stays shown and the function
// returns null. Otherwise this window hides and the borrowing window shows.
QWidget* MainWindow::lendTo(BorrowingWindow which)
{
    QWidget* window = m_opener ? m_opener(which) : nullptr;
    if (!window)
        return nullptr; // that window is not part of this build yet: the main window stays
    hide();
    window->show();
    return window;
}

void MainWindow::openProgrammer(bool fromPauseButton)
{
    if (m_session->deferWhileBusy([this, fromPauseButton] { openProgrammer(fromPauseButton); }))
        return;
    // When lend refuses the programmer, a call from the pause button fails silently; other callers
    // beep and show a box.
    if (m_session->lend(BorrowingWindow::Programmer, fromPauseButton)) {
        lendTo(BorrowingWindow::Programmer);
    } else if (!fromPauseButton) {
        m_prompts.beep();
        m_prompts.message(BoxIcon::Stop, QStringLiteral(" Dash not Connected to computer "));
    }
}

void MainWindow::openViewer() { openWithoutLink(BorrowingWindow::Viewer); }
void MainWindow::openUpdater() { openWithoutLink(BorrowingWindow::Updater); }

QWidget* MainWindow::openWithoutLink(BorrowingWindow which)
{
    // The viewer and the updater open with or without a connected dash.
    if (m_session->deferWhileBusy([this, which] { openWithoutLink(which); }))
        return nullptr;
    // The result of lend is ignored, so the viewer and updater open whether or not the dash is
    // connected.
    m_session->lend(which);
    return lendTo(which);
}

void MainWindow::resume()
{
    m_session->resume();
    Key_Pressed->setFocus();
}

void MainWindow::togglePanel() { toggleDataPanel(); }

void MainWindow::showMainWindow()
{
    show();
    activateWindow();
}

void MainWindow::programmerExit() { takeBack(BorrowingWindow::Programmer); }
void MainWindow::viewerQuit() { takeBack(BorrowingWindow::Viewer); }
void MainWindow::updaterExit() { takeBack(BorrowingWindow::Updater); }

void MainWindow::takeBack(BorrowingWindow from)
{
    // The window is shown again before the port is handed back, so a reconnect that follows runs
    // with the window visible, as the reconnect hook requires.
    showMainWindow();
    m_session->handBack(from);
    // The window that had the port opened it again after a pulled cable: connect properly.
    if (!m_state.Connected && m_port.portOpen()) {
        m_port.setPortOpen(false);
        connectDash();
    }
    Key_Pressed->setFocus();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // QApplication::closeAllWindows sends another close event to this window; the flag accepts
    // that second event without closing the link again.
    if (m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    m_session->closeLink();
    m_state.SplashMode = true;
    if (m_exitSplash)
        m_exitSplash();
    event->accept();
    QApplication::closeAllWindows();
    QApplication::quit();
}

void MainWindow::SendCommand(const ByteText& command)
{
    // When the send reports that the link dropped, the window may already be showing the
    // not-connected screen, so focus is left as it is.
    if (m_session->sendCommand(command).end == PollResult::End::Dropped)
        return;
    if (isVisible())
        Key_Pressed->setFocus();
}

void MainWindow::startLogUpload(bool allLogs)
{
    if (m_session->deferWhileBusy([this, allLogs] { startLogUpload(allLogs); }))
        return;
    if (m_logUpload)
        m_logUpload(allLogs);
}

void MainWindow::pollSent()
{
    // The Tx lamp flips on every poll sent, and the Rx lamp flips on every reply, so they
    // alternate while the dash answers.
    face->toggleTxLamp();
    // While the help panel shows, no reply refills the Rx box: empty it once. With the data panel
    // shown the reply replaces it (no blank box, repainted whole, between poll and reply).
    if (!Frame1->isHidden())
        showRxText(QString());
}

void MainWindow::pollReplied(const LiveReply& reply)
{
    // m_answered is reset in connectDash, so the "connected" status line appears once per connect,
    // on the first reply.
    if (!m_answered) {
        m_answered = true;
        showEnded(LinkMessages::connected(portName()));
    }
    face->toggleRxLamp();
    face->setLines(reply.lines);
    face->showStatusColour(reply.StatusByte);
    // The three logger items follow the menu flags of each reply, so they can change from one poll
    // to the next.
    LoadLOG->setEnabled(reply.menus.LoadLOG);
    LoadlastLOG->setEnabled(reply.menus.LoadlastLOG);
    RECstartStop->setEnabled(reply.menus.RECstartStop);
    face->showRecording(reply.recording);
    // The dump, references and summary are written only while the help panel is hidden, that is,
    // while the data panel shows.
    if (Frame1->isHidden()) {
        showRxText(toDisplay(reply.dump));
        REFs_OUTput->setText(toDisplay(reply.refs));
        BuFFer_Out->setText(toDisplay(reply.summary));
    }
    face->showPageRow(m_session->livePoll().display(), reply.pageRow);
}

void MainWindow::pollTimedOut()
{
    showRxText(QString());
    // The port name is read before disconnectDash runs. LiveCeiling is cast to whole seconds,
    // dropping any fraction, and m_answered tells the detail whether the dash ever answered on
    // this connect.
    const QString port = portName();
    disconnectDash();
    showEnded(QStringLiteral("Not connected: no answer on %1").arg(port));
    m_prompts.message(
        BoxIcon::Stop, QStringLiteral("ECU_Read Data ERROR !!!! "), BoxButtons::Ok, {},
        LinkMessages::noAnswerDetail(
            port, m_answered, int(std::chrono::duration_cast<std::chrono::seconds>(WaitLimits::LiveCeiling).count())));
}

void MainWindow::keyPressed(const QKeyEvent& event)
{
    const QString platform = QGuiApplication::platformName();
    // The last field is true on xcb and wayland platforms and false on others.
    const KeyPress press{event.key(), event.modifiers(), event.nativeScanCode(),
                         platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))};
    // The plan depends on three things: whether the session is connected, bit 0 of FlagsByte and
    // the pending-view flag.
    const KeyPlan plan =
        planKey(keyCodeFor(press), {m_state.Connected, bool(m_state.FlagsByte & 0x01), m_state.ViewPending});
    // When the plan asks for it, the viewer opens before the key's own action below runs.
    if (plan.clearViewPending) {
        m_state.ViewPending = false;
        if (plan.openViewerFirst) {
            CAPTure_Label->clear();
            openViewer();
        }
    }
    Key_Pressed->setText(QString::number(plan.keyCode));

    face->showKeyPress(plan.action.paint);
    using Kind = KeyAction::Kind;
    switch (plan.action.kind) {
    case Kind::Command: SendCommand(plan.action.command); break;
    case Kind::Connect: connectDash(); break;
    case Kind::Disconnect: disconnectDash(); break;
    case Kind::UploadLast: startLogUpload(false); break;
    case Kind::UploadAll: startLogUpload(true); break;
    case Kind::OpenProgrammer: openProgrammer(false); break;
    case Kind::OpenViewer: openViewer(); break;
    case Kind::None: break;
    }
}

// Keypad colours are restored only while connected, so the grey not-connected keypad is not turned
// blue by a key release.
void MainWindow::keyReleased()
{
    if (m_state.Connected)
        face->showKeypadConnected();
    Key_Pressed->setFocus();
}

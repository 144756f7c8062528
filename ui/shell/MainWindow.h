#pragma once
// The main window: owns the link to the dash, mirrors the dash's display, and is the hub from
// which every other window is reached.
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "core/dash/LivePoll.h"
#include "core/dash/MainHandBack.h"
#include "core/port/SerialPort.h"
#include "core/dash/LogUpload.h"
#include "core/port/AdapterWatcher.h"
#include <QMainWindow>
#include <array>
#include <functional>

class ClickLabel;
class DeviceMap;
class KeyCaptureBox;
class QAction;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class ShapeWidget;

// The windows that borrow the port.
enum class BorrowingWindow { Programmer, Viewer, Updater };

class MainWindow : public QMainWindow, public MainHandBack, private LivePollView, private LogUploadView {
    Q_OBJECT
public:
    // Creates a borrowing window (not shown yet), or nothing while that window is not available.
    using WindowOpener = std::function<QWidget*(BorrowingWindow)>;

    MainWindow(AppState& state, UserPrompts& prompts, DeviceMap& devices, QWidget* parent = nullptr);
    ~MainWindow() override;

    void setWindowOpener(WindowOpener opener) { m_opener = std::move(opener); }
    // Shows the splash in exit mode and returns when its sound has ended.
    void setExitSplash(std::function<void()> splash) { m_exitSplash = std::move(splash); }
    // Shows the splash in about mode.
    void setAboutSplash(std::function<void()> splash) { m_aboutSplash = std::move(splash); }

    // Placement by the screen width in twips (1/1440 inch).
    enum class Placement { Centre, TopCentre, Maximise };
    static Placement placementFor(int screenTwips);
    static int screenTwips(int pixels, double logicalDpi);

    // The load sequence: timer stopped, placement, key preview, not-connected screen, stored
    // port values applied (the port stays closed).
    void load();

    // Routines other parts of the program call.
    void connectDash();
    void disconnectDash();
    void ShowNotConnected();
    void ShowConnectedHelp();
    void ResetSessionState();
    void PollTransaction();
    void SendCommand(const ByteText& command);
    void showQuickKeys();
    void openPortDialog();
    void openProgrammer(bool fromPauseButton);
    void openViewer();
    void openUpdater();
    void resume();
    void togglePanel();
    bool keyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }

    // MainHandBack
    void showMainWindow() override;
    void programmerExit() override;
    void viewerQuit() override;
    void updaterExit() override;

    // Colours of the window.
    static constexpr QRgb Blue = 0x0000FF, Red = 0xFF0000, Green = 0x00FF00, DarkGrey = 0x404040, Grey = 0x808080;

    // Elements (object names as the elements' own names).
    std::array<QLabel*, 5> LCD{}; // items 1..4
    QWidget* OutPut1;
    ShapeWidget* led1;
    ShapeWidget* led2;
    ShapeWidget* button_up;
    ShapeWidget* button_down;
    ShapeWidget* button_left;
    ShapeWidget* button_right;
    ShapeWidget* button_prog;
    ClickLabel* UP_button;
    ClickLabel* DOWN_button;
    ClickLabel* LEFT_button;
    ClickLabel* RIGHT_button;
    ClickLabel* MODE_button;
    ShapeWidget* Button_REC;
    QGroupBox* Frame1;
    QLabel* HELP_Label1;
    QLabel* HELP_Label2;
    QLabel* HELP_Label3;
    QGroupBox* Frame2;
    QLabel* DisPage_Label;
    std::array<ShapeWidget*, 17> PageDIS{};  // 0..16
    std::array<ShapeWidget*, 17> RowDIS{};   // 1..16
    std::array<ShapeWidget*, 5> Dis_LED{};   // 1..4
    std::array<ShapeWidget*, 7> Dis_DATA{};  // 1..6
    ShapeWidget* Dis_GeaR_7;
    ShapeWidget* Dis_ChkEng_0;
    QLabel* BuFFer_Out;
    QLabel* REFs_OUTput;
    QPlainTextEdit* BuFFer_Text;
    KeyCaptureBox* Key_Pressed;
    QLabel* CAPTure_Label;
    ClickLabel* Programmer;
    QPushButton* pause;
    QPushButton* PauseOFF;
    QPushButton* Flash;
    QTimer* UpDATE_Timer;

    QMenu* file;
    QMenu* ports;
    QMenu* DashFunctions;
    QMenu* ECUlogger;
    QMenu* Help;
    QAction* ScreenShots;
    QAction* exit;
    QAction* COM1;
    QAction* properties;
    QAction* disconnect;
    std::array<QAction*, 5> DispData{}; // 1..4
    QAction* DispData_Time;
    QAction* DisplayHAND;
    QAction* DisplayINFO;
    QAction* MasterReSet;
    QAction* LoadLOG;
    QAction* LoadlastLOG;
    QAction* ViewLog;
    QAction* RECstartStop;
    QAction* hotkeys;
    QAction* About;

    // The texts of the help panel and the quick-keys box.
    static ByteText functionKeyHelp();
    static ByteText connectedHelp1();
    static ByteText connectedHelp2();
    static ByteText quickKeysText();

    void setLcdColour(QRgb colour); // the four lines and OutPut1
    void setArrowColour(QRgb colour);
    void setLcdLines(const char* l1, const char* l2, const char* l3, const char* l4);

    // The live poll: the exchange, the page and row indicators and the deferred port users.
    LivePoll& livePoll() { return m_live; }
    // Starts a log upload (all logs, or the last one); set by the upload's owner.
    void setLogUpload(std::function<void(bool allLogs)> upload) { m_logUpload = std::move(upload); }
    void startLogUpload(bool allLogs);
    // The log upload: fed by the port's receive notification, painted by this window.
    LogUpload& logUpload() { return m_upload; }
    // After a pulled cable: looks for the adapter and reconnects (or says it is back).
    AdapterWatcher& adapterWatcher() { return m_adapter; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Key preview: every key pressed while this window is active reaches the key handler first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    QWidget* buildDashPanel();
    QWidget* buildIndicatorPanel();
    QWidget* buildInfoPanel();
    void connectFailed(const PortResult& why);
    // Hides this window and shows a borrowing one, when that window exists yet.
    void lendTo(BorrowingWindow which);
    void onPortFailed(const QString& reason);

    // The live poll's side of the window.
    void pollSent() override;
    void pollReplied(const LiveReply& reply) override;
    void pollTimedOut() override;
    void showPageRow(const PageRowDisplay::Redraw& redraw);
    void keyPressed(const QKeyEvent& event);
    void keyReleased();
    // True when the action was put off until the running transaction ends.
    bool deferWhileBusy(std::function<void()> action);

    // The log upload's side of the window.
    void stopLivePoll() override;
    void showUploadDisplay(LogUploadView::Colour colour, const std::array<ByteText, 4>& lines) override;
    void togglePageLamps() override;
    void setUploadMenus(bool ecuLogger, bool dashFunctions) override;
    void focusKeyBox() override;
    void uploadFinished(const UploadReport& report) override;
    void uploadCutOff(const QString& message) override;

    AppState& m_state;
    UserPrompts& m_prompts;
    DeviceMap& m_devices;
    SerialPort& m_port;
    WindowOpener m_opener;
    std::function<void()> m_exitSplash, m_aboutSplash;
    bool m_keyPreview = false;
    bool m_closing = false;
    LivePoll m_live;
    std::function<void(bool)> m_logUpload;
    LogUpload m_upload;
    AdapterWatcher m_adapter;
};

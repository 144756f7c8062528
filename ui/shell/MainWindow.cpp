#include "ui/shell/MainWindow.h"
#include "core/base/AppSettings.h"
#include "core/dash/KeyMap.h"
#include "ui/shell/PortDialog.h"
#include "core/port/PortPreferences.h"
#include "ui/widgets/ClickLabel.h"
#include "core/port/DeviceMap.h"
#include "ui/widgets/KeyCaptureBox.h"
#include "ui/widgets/ShapeWidget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QColor rgb(QRgb c) { return QColor::fromRgb(c); }

// A pane written at every poll is repainted only when its text changes.
void showPaneText(QPlainTextEdit* pane, const QString& text)
{
    if (pane->toPlainText() != text)
        pane->setPlainText(text);
}

template <class W> W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

QAction* menuItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut = {})
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::ApplicationShortcut);
    }
    return a;
}

void separator(QMenu* menu, const QString& name) { menu->addSeparator()->setObjectName(name); }

ShapeWidget* shape(ShapeWidget::Kind kind, const QString& name, QRgb colour, bool filled, QWidget* parent)
{
    auto* s = named(new ShapeWidget(kind, parent), name);
    s->setColour(rgb(colour));
    s->setFilled(filled);
    return s;
}

constexpr QRgb Yellow = 0xFFFF00;
constexpr QRgb DashPanelColour = 0x1C1C1C;

} // namespace

MainWindow::MainWindow(AppState& state, UserPrompts& prompts, DeviceMap& devices, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_prompts(prompts), m_devices(devices), m_port(*state.MSComm1),
      m_live(state, this), m_upload(state, *state.MSComm1, this),
      m_adapter(*state.MSComm1, devices,
                AdapterWatcher::Hooks{
                    // Only a window with the port to itself reconnects: nothing lent, no upload,
                    // no transaction; a cut upload or burn is never started again.
                    [this] { return isVisible() && !m_state.UploadActive && !m_state.TransactionBusy && !m_state.PollPaused; },
                    [this] { connectDash(); },
                    [this] { HELP_Label3->setText(QStringLiteral("Adapter is back: press Space to reconnect")); }})
{
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QStringLiteral("Quarvelin Dash Editor v1.2"));

    UpDATE_Timer = named(new QTimer(this), QStringLiteral("UpDATE_Timer"));
    UpDATE_Timer->setInterval(150);
    connect(UpDATE_Timer, &QTimer::timeout, this, [this] {
        if (!m_state.TransactionBusy)
            PollTransaction();
    });
    connect(&m_port, &SerialPort::failed, this, &MainWindow::onPortFailed);

    buildMenus();
    auto* central = new QWidget(this);
    auto* top = new QHBoxLayout(central);
    top->addWidget(buildDashPanel(), 0);
    top->addWidget(buildIndicatorPanel(), 0);
    top->addWidget(buildInfoPanel(), 1);
    setCentralWidget(central);

    // Live poll: the keypad, the dash menu and the logger menu send commands to the dash.
    const std::pair<ClickLabel*, const char*> keypad[] = {
        {UP_button, "A"}, {DOWN_button, "B"}, {LEFT_button, "D"}, {RIGHT_button, "C"}, {MODE_button, "p"}};
    for (const auto& [label, command] : keypad)
        connect(label, &ClickLabel::pressed, this, [this, c = ByteText(command)] { SendCommand(c); });
    const std::pair<QAction*, const char*> dashMenu[] = {
        {DispData[1], "1"}, {DispData[2], "2"}, {DispData[3], "3"}, {DispData[4], "4"}, {DispData_Time, "5"},
        {DisplayHAND, "h"}, {DisplayINFO, "i"}, {RECstartStop, "R"}};
    for (const auto& [action, command] : dashMenu)
        connect(action, &QAction::triggered, this, [this, c = ByteText(command)] { SendCommand(c); });
    // The reboot goes out at once, outside any transaction; no reply is read.
    connect(MasterReSet, &QAction::triggered, this, [this] {
        if (m_port.portOpen())
            m_port.output("!");
    });
    connect(LoadLOG, &QAction::triggered, this, [this] { startLogUpload(true); });
    connect(LoadlastLOG, &QAction::triggered, this, [this] { startLogUpload(false); });
    setLogUpload([this](bool allLogs) { m_upload.start(allLogs); });
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    file = named(menuBar()->addMenu(QStringLiteral("File")), QStringLiteral("file"));
    ScreenShots = menuItem(file, QStringLiteral("ScreenShots"), QStringLiteral("Save Configs"), QKeySequence(QStringLiteral("Ctrl+S")));
    exit = menuItem(file, QStringLiteral("exit"), QStringLiteral("Exit"), QKeySequence(QStringLiteral("Ctrl+F4")));

    ports = named(menuBar()->addMenu(QStringLiteral("Co&nnect System")), QStringLiteral("ports"));
    COM1 = menuItem(ports, QStringLiteral("COM1"), QStringLiteral("Connect System"), QKeySequence(QStringLiteral("Ctrl+C")));
    COM1->setCheckable(true);
    separator(ports, QStringLiteral("space1"));
    properties = menuItem(ports, QStringLiteral("properties"), QStringLiteral("Properties"), QKeySequence(QStringLiteral("Ctrl+P")));
    separator(ports, QStringLiteral("Space"));
    disconnect = menuItem(ports, QStringLiteral("disconnect"), QStringLiteral("&Disconnect"), QKeySequence(QStringLiteral("Ctrl+Q")));
    disconnect->setCheckable(true);

    DashFunctions = named(menuBar()->addMenu(QStringLiteral("&Dash Functions")), QStringLiteral("DashFunctions"));
    for (int i = 1; i <= 4; ++i)
        DispData[size_t(i)] = menuItem(DashFunctions, QStringLiteral("DispData_%1").arg(i),
                                       QStringLiteral("Display DaTa &%1").arg(i), QKeySequence(QStringLiteral("F%1").arg(i)));
    DispData_Time = menuItem(DashFunctions, QStringLiteral("DispData_Time"), QStringLiteral("Display Timer &5"), QKeySequence(QStringLiteral("F5")));
    separator(DashFunctions, QStringLiteral("Space5"));
    DisplayHAND = menuItem(DashFunctions, QStringLiteral("DisplayHAND"), QStringLiteral("Display &Handset"), QKeySequence(QStringLiteral("Ctrl+H")));
    DisplayINFO = menuItem(DashFunctions, QStringLiteral("DisplayINFO"), QStringLiteral("Display &InFo"), QKeySequence(QStringLiteral("Ctrl+I")));
    separator(DashFunctions, QStringLiteral("Space6"));
    MasterReSet = menuItem(DashFunctions, QStringLiteral("MasterReSet"), QStringLiteral("**  Re &BOOT **"), QKeySequence(QStringLiteral("Ctrl+B")));

    ECUlogger = named(menuBar()->addMenu(QStringLiteral("Dash &Logger")), QStringLiteral("ECUlogger"));
    LoadLOG = menuItem(ECUlogger, QStringLiteral("LoadLOG"), QStringLiteral("Load ALL &Logs"), QKeySequence(QStringLiteral("Ctrl+L")));
    LoadlastLOG = menuItem(ECUlogger, QStringLiteral("LoadlastLOG"), QStringLiteral("Load Last Log"), QKeySequence(QStringLiteral("Ctrl+K")));
    separator(ECUlogger, QStringLiteral("test1"));
    ViewLog = menuItem(ECUlogger, QStringLiteral("ViewLog"), QStringLiteral("View Log"), QKeySequence(QStringLiteral("Ctrl+V")));
    separator(ECUlogger, QStringLiteral("Space7"));
    RECstartStop = menuItem(ECUlogger, QStringLiteral("RECstartStop"), QStringLiteral("'REC' Start/Stop"), QKeySequence(QStringLiteral("Ctrl+R")));

    Help = named(menuBar()->addMenu(QStringLiteral("&Help")), QStringLiteral("Help"));
    hotkeys = menuItem(Help, QStringLiteral("hotkeys"), QStringLiteral("&Quick keys"));
    About = menuItem(Help, QStringLiteral("About"), QStringLiteral("About"));

    connect(ScreenShots, &QAction::triggered, this, [this] { openProgrammer(false); });
    connect(exit, &QAction::triggered, this, &QWidget::close);
    connect(COM1, &QAction::triggered, this, &MainWindow::connectDash);
    connect(properties, &QAction::triggered, this, &MainWindow::openPortDialog);
    connect(disconnect, &QAction::triggered, this, &MainWindow::disconnectDash);
    connect(ViewLog, &QAction::triggered, this, &MainWindow::openViewer);
    connect(hotkeys, &QAction::triggered, this, &MainWindow::showQuickKeys);
    connect(About, &QAction::triggered, this, [this] {
        m_state.SplashMode = true;
        if (m_aboutSplash)
            m_aboutSplash();
    });
}

QWidget* MainWindow::buildDashPanel()
{
    // The dash itself: the four display lines on their coloured background, the lamps and the keypad.
    auto* panel = named(new QGroupBox(this), QStringLiteral("DashPanel"));
    panel->setStyleSheet(QStringLiteral("#DashPanel { background: %1; border-radius: 10px; }")
                             .arg(QColor(DashPanelColour).name()));
    auto* v = new QVBoxLayout(panel);

    OutPut1 = named(new QWidget(panel), QStringLiteral("OutPut1"));
    auto* lcdLayout = new QVBoxLayout(OutPut1);
    lcdLayout->setContentsMargins(12, 10, 12, 10);
    lcdLayout->setSpacing(2);
    QFont lcdFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lcdFont.setPointSize(20);
    lcdFont.setBold(true);
    for (int i = 1; i <= 4; ++i) {
        auto* line = named(new QLabel(OutPut1), QStringLiteral("LCD_%1").arg(i));
        line->setFont(lcdFont);
        line->setMinimumWidth(QFontMetrics(lcdFont).horizontalAdvance(QString(17, QLatin1Char('M'))));
        line->setTextFormat(Qt::PlainText);
        QPalette pal = line->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        line->setPalette(pal);
        LCD[size_t(i)] = line;
        lcdLayout->addWidget(line);
    }
    v->addWidget(OutPut1);

    auto* lamps = new QHBoxLayout;
    auto lampCaption = [panel](const QString& text) {
        auto* l = new QLabel(text, panel);
        l->setStyleSheet(QStringLiteral("color: #d0d0d0;"));
        return l;
    };
    led1 = shape(ShapeWidget::Kind::Circle, QStringLiteral("led1"), Green, true, panel);
    led2 = shape(ShapeWidget::Kind::Circle, QStringLiteral("led2"), Red, true, panel);
    Button_REC = shape(ShapeWidget::Kind::Circle, QStringLiteral("Button_REC"), Red, false, panel);
    // The activity lamps flash at every poll, the REC lamp while recording.
    for (ShapeWidget* lamp : {led1, led2, Button_REC})
        lamp->setBackdrop(QColor(DashPanelColour));
    lamps->addWidget(lampCaption(QStringLiteral("Tx")));
    lamps->addWidget(led1);
    lamps->addWidget(lampCaption(QStringLiteral("Rx")));
    lamps->addWidget(led2);
    lamps->addStretch();
    lamps->addWidget(lampCaption(QStringLiteral("REC")));
    lamps->addWidget(Button_REC);
    v->addLayout(lamps);

    // Keypad: a shape per key with a clickable label over it.
    auto* pad = new QGridLayout;
    auto key = [&](ShapeWidget*& s, ClickLabel*& label, const QString& shapeName, const QString& labelName,
                   const QString& caption, QRgb colour, int row, int col) {
        s = shape(ShapeWidget::Kind::RoundedKey, shapeName, colour, true, panel);
        s->setMinimumSize(54, 34);
        label = named(new ClickLabel(caption, panel), labelName);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
        label->setCursor(Qt::PointingHandCursor);
        pad->addWidget(s, row, col);
        pad->addWidget(label, row, col);
    };
    key(button_up, UP_button, QStringLiteral("button_up"), QStringLiteral("UP_button"), QStringLiteral("\u25B2"), DarkGrey, 0, 1);
    key(button_left, LEFT_button, QStringLiteral("button_left"), QStringLiteral("LEFT_button"), QStringLiteral("\u25C0"), DarkGrey, 1, 0);
    key(button_prog, MODE_button, QStringLiteral("button_prog"), QStringLiteral("MODE_button"), QStringLiteral("MODE"), Red, 1, 1);
    key(button_right, RIGHT_button, QStringLiteral("button_right"), QStringLiteral("RIGHT_button"), QStringLiteral("\u25B6"), DarkGrey, 1, 2);
    key(button_down, DOWN_button, QStringLiteral("button_down"), QStringLiteral("DOWN_button"), QStringLiteral("\u25BC"), DarkGrey, 2, 1);
    v->addLayout(pad);

    auto* caption = new QLabel(QStringLiteral("Quarvelin"), panel);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("color: #e0e0e0; font-size: 16pt; font-style: italic;"));
    v->addWidget(caption);
    v->addStretch();
    return panel;
}

QWidget* MainWindow::buildIndicatorPanel()
{
    // Page column, row strip and the dash-face overlay.
    auto* panel = new QWidget(this);
    auto* v = new QVBoxLayout(panel);
    auto* pagesAndRows = new QHBoxLayout;
    auto* pageColumn = new QVBoxLayout;
    pageColumn->setSpacing(2);
    pageColumn->addWidget(new QLabel(QStringLiteral("Page"), panel));
    PageDIS[0] = shape(ShapeWidget::Kind::Rectangle, QStringLiteral("PageDIS_0"), Blue, true, panel);
    PageDIS[0]->setFixedSize(22, 11);
    pageColumn->addWidget(PageDIS[0]);
    for (int i = 1; i <= 16; ++i) {
        PageDIS[size_t(i)] = shape(ShapeWidget::Kind::Rectangle, QStringLiteral("PageDIS_%1").arg(i), Red, false, panel);
        PageDIS[size_t(i)]->setFixedSize(22, 11);
        pageColumn->addWidget(PageDIS[size_t(i)]);
    }
    pageColumn->addStretch();
    pagesAndRows->addLayout(pageColumn);

    auto* right = new QVBoxLayout;
    auto* rowStrip = new QHBoxLayout;
    rowStrip->setSpacing(2);
    for (int i = 1; i <= 16; ++i) {
        RowDIS[size_t(i)] = shape(ShapeWidget::Kind::Rectangle, QStringLiteral("RowDIS_%1").arg(i), Yellow, false, panel);
        RowDIS[size_t(i)]->setFixedSize(11, 18);
        rowStrip->addWidget(RowDIS[size_t(i)]);
    }
    right->addWidget(new QLabel(QStringLiteral("Function                 Adjust  "), panel));
    right->addLayout(rowStrip);
    right->addWidget(new QLabel(QStringLiteral("Func        ADJ"), panel));

    Frame2 = named(new QGroupBox(QStringLiteral("Dash OverLay"), panel), QStringLiteral("Frame2"));
    auto* face = new QGridLayout(Frame2);
    auto* brand = new QLabel(QStringLiteral("Quarvelin"), Frame2);
    brand->setStyleSheet(QStringLiteral("font-style: italic; font-weight: bold;"));
    face->addWidget(brand, 0, 0, 1, 4, Qt::AlignCenter);
    for (int i = 1; i <= 4; ++i) {
        Dis_LED[size_t(i)] = shape(ShapeWidget::Kind::Circle, QStringLiteral("Dis_LED_%1").arg(i), Yellow, false, Frame2);
        face->addWidget(Dis_LED[size_t(i)], 1, i - 1, Qt::AlignCenter);
    }
    for (int i = 1; i <= 6; ++i) {
        Dis_DATA[size_t(i)] = shape(ShapeWidget::Kind::Rectangle, QStringLiteral("Dis_DATA_%1").arg(i), Yellow, false, Frame2);
        Dis_DATA[size_t(i)]->setText(QStringLiteral("DaTa"));
        Dis_DATA[size_t(i)]->setMinimumSize(48, 22);
        face->addWidget(Dis_DATA[size_t(i)], 2 + (i - 1) / 3, (i - 1) % 3 + ((i - 1) % 3 >= 1 ? 1 : 0));
    }
    Dis_GeaR_7 = shape(ShapeWidget::Kind::Rectangle, QStringLiteral("Dis_GeaR_7"), Yellow, false, Frame2);
    Dis_GeaR_7->setText(QStringLiteral("G"));
    Dis_GeaR_7->setMinimumSize(28, 46);
    face->addWidget(Dis_GeaR_7, 2, 1, 2, 1, Qt::AlignCenter);
    Dis_ChkEng_0 = shape(ShapeWidget::Kind::Circle, QStringLiteral("Dis_ChkEng_0"), Yellow, false, Frame2);
    face->addWidget(Dis_ChkEng_0, 4, 0, Qt::AlignCenter);
    DisPage_Label = named(new QLabel(QStringLiteral("R.P.M."), Frame2), QStringLiteral("DisPage_Label"));
    face->addWidget(DisPage_Label, 4, 1, 1, 3, Qt::AlignCenter);
    right->addWidget(Frame2);
    right->addWidget(new QLabel(QStringLiteral("Screen / Mode        Output  "), panel));
    right->addWidget(new QLabel(QStringLiteral("Func        ADJ"), panel));
    right->addStretch();
    pagesAndRows->addLayout(right);
    v->addLayout(pagesAndRows);
    return panel;
}

QWidget* MainWindow::buildInfoPanel()
{
    auto* panel = new QWidget(this);
    auto* v = new QVBoxLayout(panel);

    Frame1 = named(new QGroupBox(QStringLiteral("Help Screens"), panel), QStringLiteral("Frame1"));
    auto* help = new QVBoxLayout(Frame1);
    auto helpLabel = [this](const QString& name) {
        auto* l = named(new QLabel(Frame1), name);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(false);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    HELP_Label1 = helpLabel(QStringLiteral("HELP_Label1"));
    HELP_Label2 = helpLabel(QStringLiteral("HELP_Label2"));
    HELP_Label3 = helpLabel(QStringLiteral("HELP_Label3"));
    help->addWidget(HELP_Label1);
    help->addWidget(HELP_Label2);
    help->addStretch();
    help->addWidget(HELP_Label3);
    v->addWidget(Frame1, 1);

    BuFFer_Out = named(new QLabel(QStringLiteral("Data Screen - "), panel), QStringLiteral("BuFFer_Out"));
    REFs_OUTput = named(new QLabel(QStringLiteral("Refs"), panel), QStringLiteral("REFs_OUTput"));
    REFs_OUTput->setTextFormat(Qt::PlainText);
    REFs_OUTput->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Rewritten at every poll: they paint their own background, so the window behind them is not
    // repainted each time, and keep one line's height, so the repaint is that line only.
    for (QLabel* polled : {BuFFer_Out, REFs_OUTput}) {
        polled->setAutoFillBackground(true);
        polled->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    BuFFer_Out->setVisible(false);
    REFs_OUTput->setVisible(false);
    v->addWidget(BuFFer_Out);
    v->addWidget(REFs_OUTput);
    v->addStretch(0); // takes the help panel's height while the data panel shows

    BuFFer_Text = named(new QPlainTextEdit(panel), QStringLiteral("BuFFer_Text"));
    BuFFer_Text->setReadOnly(true);
    BuFFer_Text->setPlainText(QStringLiteral("Rx DaTa\n"));
    BuFFer_Text->setMaximumHeight(110);
    BuFFer_Text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    v->addWidget(BuFFer_Text);

    auto* bottom = new QHBoxLayout;
    Programmer = named(new ClickLabel(QStringLiteral("Programmer"), panel), QStringLiteral("Programmer"));
    Programmer->setToolTip(QStringLiteral("Double-click to switch between the help and the data panel"));
    connect(Programmer, &ClickLabel::doubleClicked, this, &MainWindow::togglePanel);
    Key_Pressed = named(new KeyCaptureBox(panel), QStringLiteral("Key_Pressed"));
    Key_Pressed->setFixedWidth(60);
    CAPTure_Label = named(new QLabel(panel), QStringLiteral("CAPTure_Label"));
    pause = named(new QPushButton(QStringLiteral("Pause"), panel), QStringLiteral("pause"));
    PauseOFF = named(new QPushButton(QStringLiteral("Resume"), panel), QStringLiteral("PauseOFF"));
    Flash = named(new QPushButton(QStringLiteral("F"), panel), QStringLiteral("Flash"));
    Flash->setFixedWidth(36);
    for (QPushButton* b : {pause, PauseOFF, Flash})
        b->setFocusPolicy(Qt::NoFocus);
    connect(pause, &QPushButton::clicked, this, [this] { openProgrammer(true); });
    connect(PauseOFF, &QPushButton::clicked, this, &MainWindow::resume);
    connect(Flash, &QPushButton::clicked, this, &MainWindow::openUpdater);
    bottom->addWidget(Programmer);
    bottom->addWidget(Key_Pressed);
    bottom->addWidget(CAPTure_Label, 1);
    bottom->addWidget(pause);
    bottom->addWidget(PauseOFF);
    bottom->addWidget(Flash);
    v->addLayout(bottom);
    return panel;
}

MainWindow::Placement MainWindow::placementFor(int screenTwips)
{
    if (screenTwips > 25100)
        return Placement::Centre;
    if (screenTwips > 19000)
        return Placement::TopCentre;
    return Placement::Maximise;
}

int MainWindow::screenTwips(int pixels, double logicalDpi)
{
    return logicalDpi > 0 ? int(qint64(pixels) * 1440 / qint64(logicalDpi + 0.5)) : 0;
}

void MainWindow::load()
{
    UpDATE_Timer->stop();
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        adjustSize();
        switch (placementFor(screenTwips(screen->geometry().width(), screen->logicalDotsPerInchX()))) {
        case Placement::Centre:
            move(area.center() - QPoint(width() / 2, height() / 2));
            break;
        case Placement::TopCentre:
            move(area.center().x() - width() / 2, area.top());
            break;
        case Placement::Maximise:
            setWindowState(windowState() | Qt::WindowMaximized);
            break;
        }
    }
    m_keyPreview = true;
    ShowNotConnected();
    auto store = openAppSettings();
    PortPreferences::applyStored(*store, m_port, m_state, m_prompts);
}

void MainWindow::setLcdColour(QRgb colour)
{
    for (int i = 1; i <= 4; ++i)
        setBackground(LCD[size_t(i)], rgb(colour));
    setBackground(OutPut1, rgb(colour));
}

void MainWindow::setArrowColour(QRgb colour)
{
    for (ShapeWidget* s : {button_up, button_down, button_left, button_right})
        s->setColour(rgb(colour));
}

void MainWindow::setLcdLines(const char* l1, const char* l2, const char* l3, const char* l4)
{
    const char* lines[] = {l1, l2, l3, l4};
    for (int i = 1; i <= 4; ++i)
        LCD[size_t(i)]->setText(QString::fromLatin1(lines[i - 1]));
}

void MainWindow::connectDash()
{
    if (deferWhileBusy([this] { connectDash(); }))
        return;
    m_adapter.stop();
    Key_Pressed->setFocus();
    m_port.setByteInput();
    if (m_port.portOpen()) {
        m_port.setPortOpen(false);
        if (const PortResult r = m_port.setPortOpen(true); !r)
            return connectFailed(r);
    } else {
        if (const PortResult r = m_port.setPortOpen(true); !r)
            return connectFailed(r);
        m_port.output("*");
        HELP_Label3->setText(QStringLiteral("Port Settings: ") + toDisplay(m_port.settings()) + QStringLiteral("\r\nPort Status: Com ") +
                             QString::number(m_port.commPort()));
        properties->setEnabled(false);
        m_state.Connected = true;
        setLcdColour(Blue);
        setArrowColour(Blue);
        button_prog->setColour(rgb(Red));
        m_prompts.beep();
    }
    setLcdLines("<--------------->", "Connected to ", "Quarvelin ECU", "<--------------->");
    BuFFer_Out->clear();
    ResetSessionState();
    m_port.output(ByteText(1, char(252)));
    COM1->setChecked(true);
    DashFunctions->setEnabled(true);
    disconnect->setChecked(false);
    ShowConnectedHelp();
    m_adapter.connected(m_port.commPort(), m_devices.pathFor(m_port.commPort()));
    UpDATE_Timer->start();
}

void MainWindow::connectFailed(const PortResult& why)
{
    m_prompts.beep();
    QString reason = why.reason;
    if (reason.isEmpty() && why.message != QStringLiteral("Com%1 is not available").arg(m_port.commPort()))
        reason = why.message;
    m_prompts.message(BoxIcon::Stop, QStringLiteral(" COM Port not Avaiable \r\n Setup com # port in Properties screen"),
                      BoxButtons::Ok, {}, reason);
    ShowNotConnected();
}

void MainWindow::disconnectDash()
{
    m_adapter.stop();
    m_port.setByteInput();
    if (m_port.portOpen()) {
        m_port.output("q");
        m_port.setPortOpen(false);
        Key_Pressed->clear();
        m_prompts.beep();
    }
    ShowNotConnected();
}

void MainWindow::onPortFailed(const QString& reason)
{
    // The device went away under us (cable pulled): the port is already closed.
    UpDATE_Timer->stop();
    ShowNotConnected();
    m_adapter.dropped();
    if (m_adapter.watching())
        HELP_Label3->setText(QStringLiteral("- No CONNECTION to Dash -\r\nWaiting for %1 to come back").arg(m_adapter.lookingFor()));
    m_prompts.message(BoxIcon::Stop, QStringLiteral(" Dash not Connected to computer "), BoxButtons::Ok, {}, reason);
}

void MainWindow::ShowNotConnected()
{
    properties->setEnabled(true);
    m_state.Connected = false;
    COM1->setChecked(false);
    DashFunctions->setEnabled(false);
    LoadLOG->setEnabled(false);
    LoadlastLOG->setEnabled(false);
    RECstartStop->setEnabled(false);
    m_state.PendingCommand.clear();
    m_state.PollPaused = false;
    disconnect->setChecked(true);
    setLcdColour(DarkGrey);
    setArrowColour(DarkGrey);
    setLcdLines("<--------------->", "Quarvelin Dash", "Not Connected", "<--------------->");
    UpDATE_Timer->stop();
    m_state.TransactionBusy = false;
    BuFFer_Out->setText(QStringLiteral("No Connection"));
    Frame1->setVisible(true);
    Frame2->setVisible(false);
    ResetSessionState();
    HELP_Label1->setVisible(true);
    HELP_Label1->setText(toDisplay(functionKeyHelp()));
    HELP_Label2->setVisible(false);
    HELP_Label3->setText(QStringLiteral("- No CONNECTION to Dash -"));
    led1->setColour(rgb(Green));
    led2->setColour(rgb(Red));
}

void MainWindow::ShowConnectedHelp()
{
    HELP_Label1->setVisible(true);
    HELP_Label2->setVisible(true);
    HELP_Label1->setText(toDisplay(connectedHelp1()));
    HELP_Label2->setText(toDisplay(connectedHelp2()));
}

void MainWindow::ResetSessionState() { m_upload.ResetSessionState(); }

void MainWindow::PollTransaction()
{
    // During an upload the port belongs to the upload's receive handler.
    if (m_state.UploadActive)
        return;
    m_live.PollTransaction();
}

ByteText MainWindow::functionKeyHelp()
{
    return joinLines({"- Function keys -", "  (Ctrl + C) or (Space Bar) - Connect to Quarvelin Dash ",
                      "  (Ctrl + P)  - Setup Comm Port properties ", "  (Ctrl + Q) or (Q) - Disconnect Quarvelin Dash ", "",
                      "  (Ctrl + F4) - EXIT Program"});
}

ByteText MainWindow::connectedHelp1()
{
    return joinLines({"- Programmer Navigation Keys -", "  ARROW KEYS   - Scroll between FUNCTION & Adjust points ",
                      "\t  (P) OR (M)   - Switches between VIEW & PROG modes",
                      "\t  (PgUP) & (PgDn)  - Scroll between pages while in PROG mode",
                      "\t  (<) & (>)  - Scroll between pages while in PROG mode"});
}

ByteText MainWindow::connectedHelp2()
{
    return joinLines({"- Short Cut PROG Keys -", "  (C)- COPY Data from last cell  (Del)- Clear Data cell",
                      "\t  (+)- Fast PROG Increment  (-)  Fast PROG Decrement",
                      "\t  (INS)- Insert Current Data cell for Copying ",
                      "\t  (HOME) or (Enter) - Start up Screen  (S)- Save Dash Config", "", "- Dash Navigation Keys -",
                      "\t  (1)- Data screen 1, (2)- Data screen 2, (3)- Data screen 3",
                      "\t  (4)- Data screen 4, (5)- Timing screen, (H)- Handset screen",
                      "\t  (I)- Info screens ( [- Info pageUP, ] - Info page down )",
                      "\t  (L)- UpLoad ALL LOGs  (K)- UpLoad last LOG (V)- View DaTaLog"});
}

ByteText MainWindow::quickKeysText()
{
    return joinLines({"- Programmer Navigation Keys -", "\t  ARROW KEYS   - Scroll between FUNCTION & Adjust points ",
                      "\t  (P) OR (M)   - Switches between VIEW & PROG modes",
                      "\t  (PgUP) & (PgDn)  - Scroll between pages while in PROG mode",
                      "\t  (<) & (>)  - Scroll between pages while in PROG mode", "", "- Short Cut PROG Keys -",
                      "\t  (C)- COPY Data from last cell  (Del)- Clear Data cell",
                      "\t  (+)- Fast PROG Increment  (-)  Fast PROG Decrement",
                      "\t  (INS)- Insert Current Data cell for Copying ",
                      "\t  (HOME) or (Enter)- Start up Screen  (S)- Save Dash Config", "", "- Dash Navigation Keys -",
                      "\t  (1)- Data screen 1, (2)- Data screen 2, (3)- Data screen 3",
                      "\t  (4)- Data screen 4, (5)- Timing screen, (H)- Handset screen",
                      "\t  (I)- Info screens ( [- Info pageUP, ] - Info page down )",
                      "\t  (L)- UpLoad ALL LOGs  (K)- UpLoad last LOG (V)- View DaTaLog", "", "- Function keys -",
                      "  (Ctrl + C) or (Space Bar) - Connect to Quarvelin Dash ",
                      "  (Ctrl + P)  - Setup Comm Port properties ", "  (Ctrl + Q)  or (Q) - Disconnect Quarvelin Dash ", "",
                      "  (Ctrl + F4)  - EXIT Program"});
}

void MainWindow::showQuickKeys()
{
    m_keyPreview = false;
    m_prompts.message(BoxIcon::Information, toDisplay(quickKeysText()));
    m_keyPreview = true;
}

void MainWindow::openPortDialog()
{
    if (deferWhileBusy([this] { openPortDialog(); }))
        return;
    if (m_state.Connected)
        return;
    auto* dialog = new PortDialog(m_port, m_state, m_prompts, m_devices, this);
    dialog->show();
}

void MainWindow::lendTo(BorrowingWindow which)
{
    QWidget* window = m_opener ? m_opener(which) : nullptr;
    if (!window)
        return; // that window is not part of this build yet: the main window stays
    hide();
    window->show();
}

void MainWindow::openProgrammer(bool fromPauseButton)
{
    if (deferWhileBusy([this, fromPauseButton] { openProgrammer(fromPauseButton); }))
        return;
    if (fromPauseButton) {
        if (!m_state.Connected)
            return;
        UpDATE_Timer->stop();
        m_state.PollPaused = true;
        m_port.setByteInput();
        lendTo(BorrowingWindow::Programmer);
        return;
    }
    if (!m_state.Connected) {
        m_prompts.beep();
        m_prompts.message(BoxIcon::Stop, QStringLiteral(" Dash not Connected to computer "));
        return;
    }
    UpDATE_Timer->stop();
    m_state.PollPaused = true;
    lendTo(BorrowingWindow::Programmer);
}

void MainWindow::openViewer()
{
    if (deferWhileBusy([this] { openViewer(); }))
        return;
    if (m_state.Connected) {
        UpDATE_Timer->stop();
        m_state.PollPaused = true;
    }
    lendTo(BorrowingWindow::Viewer);
}

void MainWindow::openUpdater()
{
    if (deferWhileBusy([this] { openUpdater(); }))
        return;
    if (m_state.Connected) {
        UpDATE_Timer->stop();
        m_state.PollPaused = true;
        m_port.output(ByteText(1, char(253)));
        m_port.setByteInput();
    }
    lendTo(BorrowingWindow::Updater);
}

void MainWindow::resume()
{
    m_state.PollPaused = false;
    PollTransaction();
    Key_Pressed->setFocus();
    UpDATE_Timer->start();
}

void MainWindow::togglePanel()
{
    const bool dataShown = BuFFer_Out->isVisibleTo(this);
    BuFFer_Out->setVisible(!dataShown);
    REFs_OUTput->setVisible(!dataShown);
    Frame1->setVisible(dataShown);
}

void MainWindow::showMainWindow()
{
    show();
    activateWindow();
}

void MainWindow::programmerExit()
{
    showMainWindow();
    m_state.PollPaused = false;
    UpDATE_Timer->start();
    Key_Pressed->setFocus();
}

void MainWindow::viewerQuit()
{
    showMainWindow();
    if (m_state.Connected) {
        m_state.PollPaused = false;
        UpDATE_Timer->start();
    }
    Key_Pressed->setFocus();
}

void MainWindow::updaterExit()
{
    showMainWindow();
    m_state.PollPaused = false;
    if (m_port.portOpen()) {
        m_port.output(ByteText(1, char(252)));
        m_port.output("d");
    }
    UpDATE_Timer->setInterval(2000);
    UpDATE_Timer->start();
    Key_Pressed->setFocus();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    UpDATE_Timer->stop();
    if (m_port.portOpen()) {
        m_port.output("q");
        m_port.setPortOpen(false);
        m_state.Connected = false;
    }
    m_state.SplashMode = true;
    if (m_exitSplash)
        m_exitSplash();
    event->accept();
    QApplication::closeAllWindows();
    QApplication::quit();
}

// ---- Live poll, mirrored display and keys ------------------------------------------------

namespace {

LampColour lampColour(const ShapeWidget* lamp)
{
    const QRgb c = lamp->colour().rgb() & 0xFFFFFF;
    return c == MainWindow::Green ? LampColour::Green : c == MainWindow::Red ? LampColour::Red : LampColour::Other;
}

void toggleLamp(ShapeWidget* lamp)
{
    switch (toggledLamp(lampColour(lamp))) {
    case LampColour::Green: lamp->setColour(rgb(MainWindow::Green)); break;
    case LampColour::Red: lamp->setColour(rgb(MainWindow::Red)); break;
    case LampColour::Other: break;
    }
}

DisplayColour displayColour(const QWidget* line)
{
    const QRgb c = backgroundOf(line).rgb() & 0xFFFFFF;
    return c == MainWindow::Blue ? DisplayColour::Blue
         : c == MainWindow::Red ? DisplayColour::Red
         : c == MainWindow::DarkGrey ? DisplayColour::DarkGrey
                                     : DisplayColour::Other;
}

} // namespace

bool MainWindow::deferWhileBusy(std::function<void()> action)
{
    if (!m_live.inTransaction())
        return false;
    m_live.whenIdle(std::move(action));
    return true;
}

void MainWindow::SendCommand(const ByteText& command)
{
    // A command's transaction would empty the receive queue under a running upload.
    if (m_state.UploadActive)
        return;
    if (m_live.SendCommand(command).end == PollResult::End::Dropped)
        return;
    if (isVisible())
        Key_Pressed->setFocus();
}

void MainWindow::startLogUpload(bool allLogs)
{
    if (deferWhileBusy([this, allLogs] { startLogUpload(allLogs); }))
        return;
    if (m_logUpload)
        m_logUpload(allLogs);
}

void MainWindow::pollSent()
{
    toggleLamp(led1);
    // While the help panel shows, no reply refills the Rx box: empty it once. With the data
    // panel shown the reply replaces it, so it is not blanked for the few milliseconds between
    // (a repaint of the whole box at every poll).
    if (!Frame1->isHidden())
        showPaneText(BuFFer_Text, QString());
}

void MainWindow::pollReplied(const LiveReply& reply)
{
    toggleLamp(led2);
    for (int i = 1; i <= 4; ++i)
        LCD[size_t(i)]->setText(toDisplay(reply.lines[size_t(i - 1)]));
    const DisplayColour before = displayColour(LCD[1]);
    const DisplayColour after = displayColourAfter(before, reply.StatusByte);
    if (after != before)
        setLcdColour(after == DisplayColour::Red ? Red : Blue);
    LoadLOG->setEnabled(reply.menus.LoadLOG);
    LoadlastLOG->setEnabled(reply.menus.LoadlastLOG);
    RECstartStop->setEnabled(reply.menus.RECstartStop);
    Button_REC->setFilled(reply.recording && !Button_REC->filled());
    if (Frame1->isHidden()) {
        showPaneText(BuFFer_Text, toDisplay(reply.dump));
        REFs_OUTput->setText(toDisplay(reply.refs));
        BuFFer_Out->setText(toDisplay(reply.summary));
    }
    showPageRow(reply.pageRow);
}

void MainWindow::showPageRow(const PageRowDisplay::Redraw& redraw)
{
    const PageRowDisplay& d = m_live.display();
    if (redraw.pages) {
        for (int i = 0; i < PageRowDisplay::PageIndicators; ++i)
            PageDIS[size_t(i)]->setFilled(d.page(i));
        Frame2->setVisible(d.frame2Visible());
    }
    if (redraw.rows)
        for (int i = 1; i <= PageRowDisplay::RowIndicators; ++i)
            RowDIS[size_t(i)]->setFilled(d.row(i));
    if (redraw.overlay) {
        for (int i = 1; i <= 4; ++i)
            Dis_LED[size_t(i)]->setFilled(d.led(i));
        for (int i = 1; i <= 6; ++i)
            Dis_DATA[size_t(i)]->setFilled(d.data(i));
        Dis_GeaR_7->setFilled(d.gear());
        Dis_ChkEng_0->setFilled(d.checkEngine());
        DisPage_Label->setText(toDisplay(d.caption()));
    }
}

void MainWindow::pollTimedOut()
{
    UpDATE_Timer->stop();
    showPaneText(BuFFer_Text, QString());
    disconnectDash();
    m_prompts.message(BoxIcon::Stop, QStringLiteral("ECU_Read Data ERROR !!!! "));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !m_keyPreview)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // The menu bar keeps its own keyboard navigation once Alt has put it in charge.
    if (!widget || widget->window() != this || qobject_cast<QMenuBar*>(widget))
        return QMainWindow::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Shift, Ctrl and Alt on their own reach the menu bar as usual (Alt opens the menus).
    const bool modifierKey = key.key() == Qt::Key_Shift || key.key() == Qt::Key_Control ||
                             key.key() == Qt::Key_Alt || key.key() == Qt::Key_Meta;
    if (type == QEvent::KeyPress)
        keyPressed(key);
    else if (!key.isAutoRepeat())
        keyReleased();
    return !modifierKey;
}

void MainWindow::keyPressed(const QKeyEvent& event)
{
    const QString platform = QGuiApplication::platformName();
    const KeyPress press{event.key(), event.modifiers(), event.nativeScanCode(),
                         platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))};
    const KeyPlan plan = planKey(keyCodeFor(press), {m_state.Connected, bool(m_state.FlagsByte & 0x01), m_state.ViewPending});
    if (plan.clearViewPending) {
        m_state.ViewPending = false;
        if (plan.openViewerFirst) {
            CAPTure_Label->clear();
            openViewer();
        }
    }
    Key_Pressed->setText(QString::number(plan.keyCode));

    using Paint = KeyAction::Paint;
    switch (plan.action.paint) {
    case Paint::LeftRed: button_left->setColour(rgb(Red)); break;
    case Paint::UpRed: button_up->setColour(rgb(Red)); break;
    case Paint::RightRed: button_right->setColour(rgb(Red)); break;
    case Paint::DownRed: button_down->setColour(rgb(Red)); break;
    case Paint::ProgGrey: button_prog->setColour(rgb(Grey)); break;
    case Paint::None: break;
    }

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

void MainWindow::keyReleased()
{
    if (m_state.Connected) {
        setArrowColour(Blue);
        button_prog->setColour(rgb(Red));
    }
    Key_Pressed->setFocus();
}

// ---- Log upload ---------------------------------------------------------------------------

void MainWindow::stopLivePoll() { UpDATE_Timer->stop(); }

void MainWindow::showUploadDisplay(LogUploadView::Colour colour, const std::array<ByteText, 4>& lines)
{
    setLcdColour(colour == LogUploadView::Colour::Red ? Red : Blue);
    for (int i = 1; i <= 4; ++i)
        LCD[size_t(i)]->setText(toDisplay(lines[size_t(i - 1)]));
}

void MainWindow::togglePageLamps()
{
    toggleLamp(led1);
    toggleLamp(led2);
}

void MainWindow::setUploadMenus(bool ecuLogger, bool dashFunctions)
{
    ECUlogger->setEnabled(ecuLogger);
    DashFunctions->setEnabled(dashFunctions);
}

void MainWindow::focusKeyBox() { Key_Pressed->setFocus(); }

void MainWindow::uploadFinished(const UploadReport& report)
{
    Key_Pressed->setText(QString::number(report.length));
    BuFFer_Text->setPlainText(toDisplay(report.timing));
    CAPTure_Label->setText(toDisplay(report.loadTime));
    // Where the log was written at once; a failed write says why while the log stays in memory.
    if (report.kept.saved()) {
        statusBar()->showMessage(report.kept.message);
    } else if (report.kept.outcome == KeptLog::Outcome::Failed) {
        statusBar()->showMessage(QStringLiteral("Log not saved: it is in memory only"));
        m_prompts.beep();
        m_prompts.message(BoxIcon::Exclamation, report.kept.message);
    }
}

void MainWindow::uploadCutOff(const QString& message)
{
    // Nothing to say: the user's own disconnect before any page.
    if (message.isEmpty())
        return;
    m_prompts.beep();
    if (m_state.Connected)
        disconnectDash();
    statusBar()->showMessage(message.section(QStringLiteral("\r\n"), 0, 0));
    m_prompts.message(BoxIcon::Stop, message);
}

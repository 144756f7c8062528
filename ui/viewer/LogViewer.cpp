/*
 * Builds and runs the log viewer's main window: the button row, the information box over the strip
 * chart, the display options, a 33-row channel panel and the menus, all made in build(), wired in
 * bind() and set to their opening state in formLoad(). The constructor runs these three steps in
 * that order, since bind() connects to widgets build() creates and formLoad() paints them.
 * LogLoading (m_loading) reads and saves logs and reports back through the LogLoadingView
 * overrides (showLog, showMessage, setFileBusy and the rest), which update the chart, captions and
 * cursor. m_busyCursor links setFileBusy to the destructor, so the wait cursor is removed even if
 * the window goes while busy. Closing asks LogLoading to settle unsaved notes, then hands control
 * back to the main window through MainHandBack.
 */
#include "ui/viewer/LogViewer.h"
#include "core/base/AppSettings.h"
#include "core/chart/DisplayLook.h"
#include "ui/widgets/WindowPlacement.h"

#include "core/chart/ChannelTable.h"
#include "core/logs/DialogFolder.h"
#include "core/logs/FormatReading.h"
#include "ui/viewer/StripChart.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/ShapeWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The two colours the load prompt alternates between on BUFFERload; loadPromptTick compares
// against PromptRed to decide the next one.
constexpr QRgb PromptRed = 0xFF0000;
constexpr QRgb PromptYellow = 0xFFFF00;

// No button takes keyboard focus, and each is only as wide as its caption needs. For "&Start" the
// '&' is removed before measuring, so the width is that of "Start" plus 16 pixels.
QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFocusPolicy(Qt::NoFocus); // the keys belong to the information box and the chart
    // Its text and a little room is all a button needs: the row gives way to the reference's
    // read-out column rather than push the window past the screen's edge.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QString(caption).remove(QLatin1Char('&'))) + 16);
    return b;
}

QCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

QAction* action(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

QColor rgb(ChannelTable::Rgb colour) { return QColor(QRgb(colour)); }

// Sets background, then window, button and plain text colours, so the same call suits check boxes,
// labels and value labels alike. setBackground runs before the palette is read here, so the
// palette written back is built on its result.
void paint(QWidget* widget, const QColor& back, const QColor& text)
{
    setBackground(widget, back);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::Text, text);
    widget->setPalette(pal);
    // The style draws a check box's label on the parent's background unless told otherwise.
    // Its box is drawn in the text colour, so that it shows on every row (a black box on a
    // black row did not): empty when unticked, filled when ticked.
    if (qobject_cast<QCheckBox*>(widget))
        widget->setStyleSheet(
            QStringLiteral("QCheckBox { background-color: %1; color: %2; padding-left: 2px; }"
                           "QCheckBox::indicator { width: 9px; height: 9px; border: 1px solid %2; background: %1; }"
                           "QCheckBox::indicator:checked { background: %2; }")
                .arg(back.name(), text.name()));
}

// A check box caption shows a channel name as it stands ("&" is not a shortcut here).
QString plainCaption(const ByteText& caption)
{
    // Doubling each '&' makes Qt show it literally: a name "Oil & Water" becomes "Oil && Water"
    // and displays with one ampersand and no shortcut.
    return toDisplay(caption).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

// m_loading is given *this as its view and m_information as the text it fills. It starts in the
// folder last used for log dialogs.
LogViewer::LogViewer(AppState& app, ViewerState& viewer, UserPrompts& prompts, MainHandBack& main, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_viewer(viewer), m_prompts(prompts), m_main(main),
      m_loading(app, viewer, prompts, *this, m_information, dialogStartFolder(DialogKind::Logs))
{
    setObjectName(QStringLiteral("Form4"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quarvelin LOG Viewer v1.2"));
    // The log in memory is already on disk (an upload is saved at once): say where.
    if (!m_app.DataLogPath.isEmpty())
        setWindowTitle(LogLoading::captionFor(m_app.DataLogPath));
    build();
    bind();
    formLoad();
}

// Qt stacks override cursors, so one still set by setFileBusy(true) must be restored here or it
// would outlive the window.
LogViewer::~LogViewer()
{
    if (m_busyCursor)
        QApplication::restoreOverrideCursor();
}

// ---- building

void LogViewer::build()
{
    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(4, 4, 4, 4);
    columns->setSpacing(6);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(buildButtons());

    LogText = new QPlainTextEdit(central);
    LogText->setObjectName(QStringLiteral("LogText"));
    LogText->setReadOnly(true);
    LogText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    LogText->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    LogText->setFont(fixed);
    // Tab stops every eight digit widths of the fixed font, so tab-separated log text lines up in
    // columns.
    LogText->setTabStopDistance(QFontMetricsF(fixed).horizontalAdvance(QLatin1Char('0')) * 8);
    LogText->setFixedHeight(110); // the opening layout: a band across the top of the chart
    left->addWidget(LogText);

    Strip1 = new StripChart(central);
    Strip1->setObjectName(QStringLiteral("Strip1"));
    // The strip chart is told there are ten samples per second to match the 0.1 s record spacing.
    Strip1->setSamplesPerSecond(10); // records are 0.1 s apart
    left->addWidget(Strip1, 1);
    left->addWidget(buildOptions());
    columns->addLayout(left, 1);
    columns->addWidget(buildChannelPanel());
    setCentralWidget(central);

    buildMenus();
    buildAnalysis();

    // Created stopped; formLoad starts it only when a log is waiting in memory.
    LoadPrompt = new QTimer(this);
    LoadPrompt->setObjectName(QStringLiteral("LoadPrompt"));
    LoadPrompt->setInterval(300);
}

QWidget* LogViewer::buildButtons()
{
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    BUFFERload = button("BUFFERload", QStringLiteral("&LOAD Log"), row);
    BufferOPEN = button("BufferOPEN", QStringLiteral("Open Log"), row);
    BufferSave = button("BufferSave", QStringLiteral("Save Log"), row);
    Command3 = button("Command3", QStringLiteral("ReDraw LOG"), row);
    PageBACK = button("PageBACK", QStringLiteral("<<-- Page"), row);
    PageNext = button("PageNext", QStringLiteral("Page -->>"), row);
    PageSTart = button("PageSTart", QStringLiteral("&Start"), row);
    // E&nd: Alt+E is the Edit menu's.
    PageEND = button("PageEND", QStringLiteral("E&nd"), row);
    Zoom_Sel = button("Zoom_Sel", QStringLiteral("--> Zoom <--"), row);
    Saved_View = button("Saved_View", QStringLiteral("<-- View -->"), row);
    Quit = button("Quit", QStringLiteral("E&xit"), row);
    for (QPushButton* b :
         {BUFFERload, BufferOPEN, BufferSave, Command3, PageBACK, PageNext, PageSTart, PageEND, Zoom_Sel, Saved_View})
        h->addWidget(b);
    h->addStretch(1);
    h->addWidget(Quit);
    return row;
}

QWidget* LogViewer::buildOptions()
{
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(2, 0, 2, 0);
    h->setSpacing(14);
    Grid_Color = checkBox("Grid_Color", QStringLiteral("Grid colour"), row);
    Check_back = checkBox("Check_back", QStringLiteral("Back colour"), row);
    CheckLINE = checkBox("CheckLINE", QStringLiteral("Thick lines"), row);
    CheckALL = checkBox("CheckALL", QStringLiteral("Tick 7 - 32"), row);
    for (QCheckBox* c : {Grid_Color, Check_back, CheckLINE, CheckALL})
        h->addWidget(c);
    h->addStretch(1);
    LINE_Label = new ClickLabel(QStringLiteral("Clear chart"), row);
    LINE_Label->setObjectName(QStringLiteral("LINE_Label"));
    LINE_Label->setToolTip(QStringLiteral("Clears the chart; the log stays in memory"));
    LINE_Label->setFrameShape(QFrame::StyledPanel);
    LINE_Label->setMargin(2);
    h->addWidget(LINE_Label);
    return row;
}

QWidget* LogViewer::buildChannelPanel()
{
    DataFrame = new QGroupBox(QStringLiteral("DaTa and Dash Display Functions"), this);
    DataFrame->setObjectName(QStringLiteral("DataFrame"));
    QFont small = DataFrame->font();
    // One point smaller than the frame's font, but not below 7: 9 pt gives 8 pt, 7.5 pt gives 7.
    small.setPointSizeF(std::max(7.0, small.pointSizeF() - 1));
    auto* grid = new QGridLayout(DataFrame);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(1);
    const int rowHeight = QFontMetrics(small).height() + 3;
    for (int ch = 0; ch < Channels; ++ch) {
        // Check boxes and value labels are named from 1 (Func_1..Func_33, DaTa_1..DaTa_33) and
        // stored at that index; the markers are named and stored from 0. Index 0 of Func and DaTa
        // stays null.
        auto* box = checkBox(qPrintable(QStringLiteral("Func_%1").arg(ch + 1)),
                             plainCaption(channelCaption(ch, "Channel " + QByteArray::number(ch))), DataFrame);
        box->setFont(small);
        box->setChecked(true); // laid out ticked; opening the window unticks channels 7..32
        box->setFixedHeight(rowHeight);
        box->setMinimumWidth(150);
        Func[size_t(ch + 1)] = box;

        auto* label = new ClickLabel(DataFrame);
        label->setObjectName(QStringLiteral("DaTa_%1").arg(ch + 1));
        label->setFont(small);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Wide enough for the longest usual reading ("-32768.000000", type 65); a longer one widens
        // the column rather than lose its sign or first digits.
        label->setMinimumWidth(QFontMetrics(small).horizontalAdvance(QStringLiteral("-32768.000000")) + 6);
        label->setFixedHeight(rowHeight);
        label->setMargin(2);
        DaTa[size_t(ch + 1)] = label;

        auto* marker = new ShapeWidget(ShapeWidget::Kind::Rectangle, DataFrame);
        marker->setObjectName(QStringLiteral("Shape_%1").arg(ch));
        marker->setColour(rgb(ChannelTable::MarkerOff));
        marker->setFixedSize(10, 10);
        Shape[size_t(ch)] = marker;

        // Row 0 holds the reference column's heading.
        grid->addWidget(box, ch + 1, 0);
        grid->addWidget(label, ch + 1, 1);
        grid->addWidget(marker, ch + 1, 2, Qt::AlignCenter);
    }
    // A stretching row below the channel rows keeps them packed at the top when the frame is
    // taller than they need.
    grid->setRowStretch(Channels + 2, 1);
    return DataFrame;
}

void LogViewer::buildMenus()
{
    File = menuBar()->addMenu(QStringLiteral("&File"));
    File->setObjectName(QStringLiteral("File"));
    SaveLog = action(File, "SaveLog", QStringLiteral("&Save Log"));
    OPenLOG = action(File, "OPenLOG", QStringLiteral("&Open Log"));
    LogsFolder = action(File, "LogsFolder", QStringLiteral("Logs &Folder..."));
    OpenLibrary = action(File, "OpenLibrary", QStringLiteral("Log L&ibrary..."));
    File->addSeparator();
    PrintChart = action(File, "PrintChart", QStringLiteral("&Print Chart"));
    File->addSeparator();
    EXITlog = action(File, "EXITlog", QStringLiteral("E&xit"));

    EditGraph = menuBar()->addMenu(QStringLiteral("&Edit"));
    EditGraph->setObjectName(QStringLiteral("EditGraph"));
    VariableFill = EditGraph->addMenu(QStringLiteral("&Variable Fill"));
    VariableFill->setObjectName(QStringLiteral("VariableFill"));
    // The '&' goes before the last digit. "Channel_" is eight characters, so channel 3 becomes
    // "Channel_&3" (insert at 8) and channel 12 becomes "Channel_1&2" (insert at 9).
    for (int ch = 0; ch < ChannelTable::FillMenuItems; ++ch)
        // The last digit is the letter: Channel_1&2; a digit shared steps through its channels.
        Channel[size_t(ch)] = action(VariableFill, qPrintable(QStringLiteral("Channel%1").arg(ch)),
                                     QStringLiteral("Channel_%1").arg(ch).insert(ch < 10 ? 8 : 9, QLatin1Char('&')));

    View = menuBar()->addMenu(QStringLiteral("&View"));
    View->setObjectName(QStringLiteral("View"));
    LogVisibleMax = action(View, "LogVisibleMax", QStringLiteral("Log Visible Ma&x"));
    LogVisibleMin = action(View, "LogVisibleMin", QStringLiteral("Log Visible Mi&n"));
    LogVisibleAvg = action(View, "LogVisibleAvg", QStringLiteral("Log Visible &Avg"));
    View->addSeparator();
    LOGinfo = action(View, "LOGinfo", QStringLiteral("Log &Info"));
    View->addSeparator();
    RotateChart = action(View, "RotateChart", QStringLiteral("&Rotate Chart"));
    DaylightLook = action(View, "DaylightLook", QStringLiteral("Daylight Loo&k"));
    DaylightLook->setCheckable(true);

    Tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    Tools->setObjectName(QStringLiteral("Tools"));
    Notes_Ins = action(Tools, "Notes_Ins", QStringLiteral("Insert &Notes"));
    Insert_Stats = action(Tools, "Insert_Stats", QStringLiteral("Insert &Statistics"));
    Tools->addSeparator();
    ReLoad_LOG = action(Tools, "ReLoad_LOG", QStringLiteral("Re&Load Log File"));
    ClearLOGfile = action(Tools, "ClearLOGfile", QStringLiteral("&Clear Log File"));

    Quick_Keys = menuBar()->addAction(QStringLiteral("&Help"));
    Quick_Keys->setObjectName(QStringLiteral("Quick_Keys"));
}

// ---- binding

void LogViewer::bind()
{
    // Each change of the information text is shown in full, with CRLF pairs turned into single
    // newlines first.
    connect(&m_information, &ByteTextModel::changed, this, [this] {
        ByteText shown = m_information.text();
        shown.replace("\r\n", "\n");
        LogText->setPlainText(toDisplay(shown));
    });

    for (int ch = 0; ch < Channels; ++ch) {
        connect(Func[size_t(ch + 1)], &QCheckBox::clicked, this, [this, ch] { channelBoxClicked(ch); });
        // Only the first FillLabels value labels toggle a fill when pressed; every menu item in
        // VariableFill does so for its own channel.
        if (ch < ChannelTable::FillLabels)
            connect(DaTa[size_t(ch + 1)], &ClickLabel::pressed, this, [this, ch] { toggleFill(ch); });
    }
    for (int ch = 0; ch < ChannelTable::FillMenuItems; ++ch)
        connect(Channel[size_t(ch)], &QAction::triggered, this, [this, ch] { toggleFill(ch); });

    connect(Grid_Color, &QCheckBox::clicked, this, &LogViewer::applyGridColour);
    connect(Check_back, &QCheckBox::clicked, this, &LogViewer::applyBackColour);
    connect(CheckLINE, &QCheckBox::clicked, this, &LogViewer::applyThickLines);
    connect(CheckALL, &QCheckBox::clicked, this, &LogViewer::applyTickAll);
    connect(LINE_Label, &ClickLabel::pressed, this, &LogViewer::clearChartLine);
    connect(RotateChart, &QAction::triggered, this, &LogViewer::rotateChart);
    // The chosen theme is written to the settings before applyLook runs.
    connect(DaylightLook, &QAction::triggered, this, [this](bool on) {
        DisplayLook::storeTheme(*openAppSettings(), on ? DisplayLook::Theme::Daylight : DisplayLook::Theme::Classic);
        applyLook();
    });

    connect(BufferOPEN, &QPushButton::clicked, this, &LogViewer::OpenLogFile);
    connect(OPenLOG, &QAction::triggered, this, &LogViewer::OpenLogFile);
    connect(BufferSave, &QPushButton::clicked, this, &LogViewer::SaveLogFile);
    connect(SaveLog, &QAction::triggered, this, &LogViewer::SaveLogFile);
    connect(LogsFolder, &QAction::triggered, this, [this] { m_loading.chooseLogsFolder(); });
    // Does nothing until setLibraryOpener has supplied an opener.
    connect(OpenLibrary, &QAction::triggered, this, [this] {
        if (m_libraryOpener)
            m_libraryOpener();
    });
    connect(ReLoad_LOG, &QAction::triggered, this, &LogViewer::LoadFromMemory);
    connect(BUFFERload, &QPushButton::clicked, this, &LogViewer::loadButtonClicked);
    connect(LoadPrompt, &QTimer::timeout, this, &LogViewer::loadPromptTick);
    connect(Quit, &QPushButton::clicked, this, &LogViewer::quitViewer);
    connect(EXITlog, &QAction::triggered, this, &LogViewer::quitViewer);

    bindCommands();
}

void LogViewer::place()
{
    WindowPlacement::placeSized(this, WindowPlacement::rememberedSize(QStringLiteral("Viewer"), QSize(1260, 780)), {});
}

// Opening sequence: place the window, empty the chart, give it the light colours and each channel
// its trace colour. The channel colour is set by selecting the channel first and then colouring
// the selection. Then the tick-all and thick-line options are applied, the value labels painted,
// and the stored theme reflected in the menu.
void LogViewer::formLoad()
{
    place();
    Strip1->clear();
    Strip1->setPointCount(0);
    Strip1->setBackColour(rgb(ChannelTable::LightBack));
    Strip1->setGridColour(rgb(ChannelTable::LightGrid));
    for (int ch = 0; ch < Channels; ++ch) {
        Strip1->setSelectedChannel(ch);
        Strip1->setChannelColour(rgb(ChannelTable::traceColour(ch, false)));
    }
    applyTickAll();
    applyThickLines();
    paintValueLabels();
    DaylightLook->setChecked(DisplayLook::storedTheme(*openAppSettings()) == DisplayLook::Theme::Daylight);
    // applyLook runs only for the daylight theme.
    if (DaylightLook->isChecked())
        applyLook();
    // A log waiting in memory starts the flashing load prompt. Without one, the button opens the
    // information view instead.
    if (!m_app.DataLog.isEmpty()) {
        BUFFERload->setText(QStringLiteral("&LOAD Log"));
        LoadPrompt->start();
    } else {
        LoadPrompt->stop();
        BUFFERload->setText(QStringLiteral("View &Info"));
    }
    focusInformation();
}

// ---- channels

void LogViewer::paintValueLabels()
{
    for (int ch = 0; ch < Channels; ++ch) {
        paint(Func[size_t(ch + 1)], rgb(ChannelTable::colour(ch)), rgb(ChannelTable::textColour(ch)));
        paint(DaTa[size_t(ch + 1)], rgb(ChannelTable::colour(ch)), rgb(ChannelTable::textColour(ch)));
    }
}

// ---- loading

void LogViewer::loadButtonClicked()
{
    // The first press loads the log held in memory and turns the button into "View Info" painted
    // yellow. Later presses switch between chart and information layouts. Either way the
    // information box gets the focus back.
    if (!m_loading.LogLoaded) {
        LoadFromMemory();
        BUFFERload->setText(QStringLiteral("View &Info"));
        paintButton(BUFFERload, QColor(PromptYellow));
    } else {
        switchLayout(); // with a log loaded it switches between the chart and the information text
    }
    focusInformation();
}

void LogViewer::loadPromptTick()
{
    // Once the log is loaded or memory holds none, a tick changes nothing, though the timer keeps
    // running until formLoad or closeEvent stops it.
    if (m_app.DataLog.isEmpty() || m_loading.LogLoaded)
        return;
    // Any colour but red counts as yellow, so the first tick paints red and shows the prompt. The
    // next paints yellow and clears the message slot, giving a 600 ms cycle at the 300 ms
    // interval.
    if (buttonColour(BUFFERload) == QColor(PromptRed)) {
        paintButton(BUFFERload, QColor(PromptYellow));
        showMessage({});
    } else {
        paintButton(BUFFERload, QColor(PromptRed));
        showMessage("Press SPACE bar to LOAD DataLog");
    }
}

void LogViewer::ShowCursorReadout()
{
    // Statistics and file opening lighten the chart; the read-out turns it back.
    if (Strip1->backColour() == rgb(ChannelTable::BusyBack)) {
        Strip1->setBackColour(rgb(ChannelTable::LightBack));
        Strip1->setGridColour(rgb(ChannelTable::LightGrid));
    }
    const double cursor = Strip1->cursorPosition();
    setCaptionText(7, ChartNavigation::minutesCaption(cursor));
    setCaptionText(8, ChartNavigation::secondsCaption(cursor));
    setCaptionText(9, "(Cursor)");
    setCaptionText(5, ChartNavigation::fromZeroCaption(cursor, m_viewer.ZeroMark));
    const LogHeaderState& header = m_viewer.header;
    for (int ch = 0; ch < Channels; ++ch)
        showReading(DaTa[size_t(ch + 1)],
                    toDisplay(FormatReading(header.ChannelType[size_t(ch)], Strip1->valueAtCursor(ch),
                                            header.pressureInBar(), header.lapMode())));
    // m_readout is set before the math and reference read-outs are drawn, because both follow the
    // read-out in force.
    m_readout = Readout::Cursor;
    showMathReadout();
    showReferenceReadout();
}

void LogViewer::showReading(QLabel* label, const QString& text)
{
    label->setText(text);
    // Needed width = text advance + both label margins + the left and right contents margins + 2.
    // An 80-pixel reading with margin 2 and no contents margins needs 86. The minimum only ever
    // grows, so the column never narrows on a shorter reading.
    const int needed = label->fontMetrics().horizontalAdvance(text) + 2 * label->margin() +
                       label->contentsMargins().left() + label->contentsMargins().right() + 2;
    if (needed > label->minimumWidth())
        label->setMinimumWidth(needed);
}

void LogViewer::showLog(const SharedLog& log)
{
    // The math columns and between-points table are worked out again from the new log before the
    // reference is realigned without asking the user.
    m_log = log;
    Strip1->showLog(*log);
    refreshMath();
    refreshBetweenPoints();
    alignReference(false);
}

void LogViewer::showChannelCaptions(const std::array<ByteText, kLogChannels>& captions)
{
    for (int ch = 0; ch < Channels; ++ch)
        Func[size_t(ch + 1)]->setText(plainCaption(captions[size_t(ch)]));
}

void LogViewer::showMessage(const ByteText& text)
{
    // The message slot is selected before the caption is set, because setCaption writes to
    // whichever slot is current.
    Strip1->setCaptionSlot(StripChart::MessageSlot);
    Strip1->setCaption(toDisplay(text));
}

void LogViewer::showWindowCaption(const QString& caption) { setWindowTitle(caption); }

void LogViewer::showLoadCaption(const ByteText& caption) { BUFFERload->setText(toDisplay(caption)); }

void LogViewer::setFileBusy(bool busy)
{
    BufferOPEN->setEnabled(!busy);
    OPenLOG->setEnabled(!busy);
    // The override cursor is set once on entering busy and restored once on leaving, whatever the
    // order of calls, so Qt's cursor stack stays balanced.
    if (busy && !m_busyCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!busy && m_busyCursor)
        QApplication::restoreOverrideCursor();
    m_busyCursor = busy;
}

void LogViewer::focusInformation()
{
    // The caret goes to the start of the text, so the information box shows its first line.
    LogText->setFocus();
    QTextCursor caret = LogText->textCursor();
    caret.movePosition(QTextCursor::Start);
    LogText->setTextCursor(caret);
}

// ---- closing

void LogViewer::quitViewer()
{
    // close() can schedule this window's deletion (WA_DeleteOnClose), so the hand-back is taken
    // first. viewerQuit is called only when closeEvent accepted the close.
    MainHandBack& main = m_main;
    if (close())
        main.viewerQuit();
}

void LogViewer::closeEvent(QCloseEvent* event)
{
    // Notes added since the save (or an upload that could not be written) are asked about;
    // Cancel keeps the window open.
    if (!m_loading.settleUnsavedLog()) {
        event->ignore();
        return;
    }
    // Once the unsaved log is settled, the loaded flag and prompt timer are reset and the window
    // size saved under "Viewer" for place(). Only after that does the main window reappear.
    m_loading.LogLoaded = false;
    LoadPrompt->stop();
    WindowPlacement::rememberSize(this, QStringLiteral("Viewer"));
    event->accept();
    m_main.showMainWindow();
}

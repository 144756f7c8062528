#pragma once
// The log viewer window (Form4): a log as 33 coloured traces in the strip chart, the channel
// table (check box, value label and fill marker of each channel), the display options, and the
// log file commands. It borrows the main window's place while open and hands it back on close.
#include "core/base/AppState.h"
#include "core/base/ByteTextModel.h"
#include "core/base/UserPrompts.h"
#include "core/chart/ChartNavigation.h"
#include "core/chart/LogLoading.h"
#include "core/chart/MathColumns.h"
#include "core/chart/MathTraceScale.h"
#include "core/chart/QuickKeys.h"
#include "core/chart/RunAlignment.h"
#include "core/link/MainHandBack.h"
#include "core/logs/DecodedLog.h"
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

struct AnalysisColumns;
class BetweenPointsDock;
class ClickLabel;
class QAction;
class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPrinter;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class ShapeWidget;
class StripChart;

class LogViewer : public QMainWindow, private LogLoadingView {
    Q_OBJECT
public:
    static constexpr int Channels = 33;

    // Deletes itself when closed. The main window has hidden itself and stopped its poll.
    // viewer: what the viewer keeps from one opening to the next (its owner outlives the window).
    LogViewer(AppState& app, ViewerState& viewer, UserPrompts& prompts, MainHandBack& main, QWidget* parent = nullptr);
    ~LogViewer() override;

    LogLoading& loading() { return m_loading; }

    // Routines of the window.
    void OpenLogFile() { m_loading.OpenLogFile(); }
    void SaveLogFile() { m_loading.SaveLogFile(); }
    void LoadFromMemory() { m_loading.LoadFromMemory(); }
    void ShowCursorReadout();
    // Channel k's fill on or off, its marker painted to match.
    void toggleFill(int channel);
    // The "E&xit" button and the menu item "Exit".
    void quitViewer();

    // The window's elements, by their names. Numbered families are indexed from their first
    // number: Func[1..33], DaTa[1..33], Shape[0..32], Channel[0..24].
    StripChart* Strip1 = nullptr;
    QPlainTextEdit* LogText = nullptr;
    QGroupBox* DataFrame = nullptr;
    std::array<QCheckBox*, Channels + 1> Func{};
    std::array<ClickLabel*, Channels + 1> DaTa{};
    std::array<ShapeWidget*, Channels> Shape{};
    QCheckBox* Grid_Color = nullptr;
    QCheckBox* Check_back = nullptr;
    QCheckBox* CheckLINE = nullptr;
    QCheckBox* CheckALL = nullptr;
    ClickLabel* LINE_Label = nullptr;

    QPushButton* BUFFERload = nullptr;
    QPushButton* BufferOPEN = nullptr;
    QPushButton* BufferSave = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* PageBACK = nullptr;
    QPushButton* PageNext = nullptr;
    QPushButton* PageSTart = nullptr;
    QPushButton* PageEND = nullptr;
    QPushButton* Zoom_Sel = nullptr;
    QPushButton* Saved_View = nullptr;
    QPushButton* Quit = nullptr;

    QMenu* File = nullptr;
    QAction* SaveLog = nullptr;
    QAction* OPenLOG = nullptr;
    QAction* LogsFolder = nullptr; // where every upload is written at once
    QAction* OpenLibrary = nullptr; // the Library window
    QAction* PrintChart = nullptr;
    QAction* EXITlog = nullptr;
    QMenu* EditGraph = nullptr;
    QMenu* VariableFill = nullptr;
    std::array<QAction*, 25> Channel{};
    QMenu* View = nullptr;
    QAction* LogVisibleMax = nullptr;
    QAction* LogVisibleMin = nullptr;
    QAction* LogVisibleAvg = nullptr;
    QAction* LOGinfo = nullptr;
    QAction* RotateChart = nullptr;
    QAction* DaylightLook = nullptr; // [Display] Theme=daylight
    QMenu* Tools = nullptr;
    QAction* Notes_Ins = nullptr;
    QAction* Insert_Stats = nullptr;
    QAction* ReLoad_LOG = nullptr;
    QAction* ClearLOGfile = nullptr;
    QAction* Quick_Keys = nullptr;

    // Analysis beyond the quick keys (ViewerAnalysis.cpp).
    BetweenPointsDock* BetweenDock = nullptr;
    QAction* BetweenPointsTable = nullptr;
    QAction* ExportRange = nullptr;
    QAction* RunReportItem = nullptr;
    QAction* OwnScales = nullptr;
    // Math channels, scatter plot and time in bands (ViewerMath.cpp).
    QAction* MathChannels = nullptr;
    QAction* ScatterPlot = nullptr;
    QAction* TimeInBandsItem = nullptr;
    // The reference run (ViewerReference.cpp).
    QAction* CompareWith = nullptr;
    QAction* AlignLaps = nullptr;
    QAction* TimeDifference = nullptr;
    QAction* ClearReference = nullptr;
    std::array<ClickLabel*, Channels + 1> RefData{};
    QLabel* RefHeading = nullptr; // names the reference above its column
    QLabel* GapData = nullptr; // the gap at the cursor

    // The load prompt's 300 ms timer.
    QTimer* LoadPrompt = nullptr;

    // The colour a button is painted (the load prompt flashes "&LOAD Log").
    static QColor buttonColour(const QPushButton* button);

    // How the information box and the chart share the window: the box as a band over the chart
    // (as it opens), collapsed over the chart (graph view), or filling the window (information view).
    enum class Layout { Opening, Graph, Information };
    Layout layout() const { return m_layout; }

    // Picks the printer for "&Print Chart"; nullptr when the user cancels. The window's own shows
    // the printer dialog.
    using PrinterChooser = std::function<std::unique_ptr<QPrinter>(QWidget* parent)>;
    void setPrinterChooser(PrinterChooser chooser) { m_choosePrinter = std::move(chooser); }
    // Picks the lap of this log and of the reference to lay over each other (indexes into the
    // two lap lists); nothing when the user cancels. The window's own shows the two lap lists.
    using LapChooser = std::function<std::optional<std::pair<int, int>>(const std::vector<LogLaps::Lap>&,
                                                                        const std::vector<LogLaps::Lap>&)>;
    void setLapChooser(LapChooser chooser) { m_chooseLaps = std::move(chooser); }
    // Whether a printer is installed (without one, "&Print Chart" offers a PDF file instead).
    void setPrinterCheck(std::function<bool()> installed) { m_printersInstalled = std::move(installed); }

    // The Library window's hooks: its opener (for the File menu), a run to open, and a run to lay
    // over the one shown (its best lap over this log's best lap, in lap mode).
    void setLibraryOpener(std::function<void()> opener) { m_libraryOpener = std::move(opener); }
    void openRunFile(const QString& path) { m_loading.openFile(path); }
    void compareWithFile(const QString& path);

    // One quick key, as if pressed (false when the key is not one of the viewer's).
    bool quickKey(QuickKey key);

protected:
    void closeEvent(QCloseEvent* event) override;
    // The quick keys act whichever control of the window has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildChannelPanel();
    QWidget* buildButtons();
    QWidget* buildOptions();
    void buildMenus();
    void bind();
    void place();
    void formLoad();

    // Display options and channel boxes.
    void channelBoxClicked(int channel);
    void applyGridColour();
    void applyBackColour();
    void applyThickLines();
    // The classic grey chart, or the daylight look: white chart, darker traces, thick lines, bold labels.
    void applyLook();
    void applyTickAll();
    void paintValueLabels();
    void loadButtonClicked();
    void loadPromptTick();
    void clearChartLine();
    void rotateChart();
    void paintButton(QPushButton* button, const QColor& colour);

    // The between-points table (ViewerAnalysis.cpp).
    void buildAnalysis();
    void toggleBetweenTable();
    void refreshBetweenPoints();
    void exportRange();
    void runReport();
    void buildReference();
    void buildMath();
    void editMathChannels();
    void openScatterPlot();
    void openTimeInBands();
    std::shared_ptr<const AnalysisColumns> analysisColumns();
    // Works out the library's math channels for the log and the reference again.
    void refreshMath();
    // One row per math channel under the 33 channels: its show box and name, value label and
    // reference column.
    void buildMathRows();
    // The math channels' traces (and the reference's) on the chart, after the logged ones.
    void showMathTraces();
    // Their colours, widths and show boxes, by the look in force.
    void styleMathTraces();
    bool mathShown(int m) const;
    void mathBoxClicked(int m);
    // The math channels' value labels and reference column, by the read-out in force.
    void showMathReadout();
    void compareWith();
    // Reads a log and lays it over this one as the reference; false (and said) when it cannot.
    bool loadReference(const QString& path);
    void alignReference(bool ask);
    void clearReference();
    void showReferenceReadout();
    // A value label's text, the label widened when the text needs more room: never cut.
    static void showReading(QLabel* label, const QString& text);

    // Cursor, pages, zooms, marks, statistics, time points, notes, printing (ViewerCommands.cpp).
    void bindCommands();
    ChartView chartView() const;
    void applyView(const ChartView& view);
    void resetVerticalRange();
    void setCaptionText(int slot, const ByteText& text);
    // The cursor and page commands act wherever the chart shows: the opening layout and graph view.
    bool chartShown() const { return m_layout != Layout::Information; }
    void pageCommand(void (*move)(ChartView&));
    void startOrEnd(void (*move)(ChartView&));
    void redrawFullLog();
    void stepCursor(double step, bool forward);
    void zoomAround(double halfWidth);
    void markStart();
    void markFinish();
    void viewMarked();
    enum class Figure { Avg, Max, Min };
    // What the value labels show: the reading at the cursor or a figure over the visible window.
    enum class Readout { Cursor, Avg, Max, Min };
    void showVisibleStatistics(Figure figure);
    void insertStatistics();
    void zeroMarker();
    void timePoint1();
    void timePoint2();
    void setLayout(Layout layout);
    void switchLayout();
    void logInfoSwitch();
    void insertNotes();
    void printChart();
    std::unique_ptr<QPrinter> choosePrinter();
    void clearLogFile();
    void showQuickKeys();
    void chartCursorMoved();
    void chartMouse();

    // LogLoadingView
    void showLog(const SharedLog& log) override;
    void showChannelCaptions(const std::array<ByteText, kLogChannels>& captions) override;
    void showMessage(const ByteText& text) override;
    void showWindowCaption(const QString& caption) override;
    void showLoadCaption(const ByteText& caption) override;
    void setFileBusy(bool busy) override;
    void lightenChart() override;
    void showCursorReadout() override { ShowCursorReadout(); }
    void focusInformation() override;

    AppState& m_app;
    ViewerState& m_viewer;
    UserPrompts& m_prompts;
    MainHandBack& m_main;
    ByteTextModel m_information;
    SharedLog m_log; // the log on the chart
    Readout m_readout = Readout::Cursor;
    LogLoading m_loading;
    bool m_busyCursor = false;
    Layout m_layout = Layout::Opening;
    PrinterChooser m_choosePrinter;
    std::function<bool()> m_printersInstalled;
    LapChooser m_chooseLaps;
    std::function<void()> m_libraryOpener;
    SharedLog m_reference; // the reference run laid over, with its own units and mode
    QString m_referenceName;
    std::optional<std::pair<int, int>> m_referenceLaps;
    ByteText m_referenceAlignment; // how it was aligned ("Start on Start"); empty: no common mark
    RunAlignment::Alignment m_alignment;
    std::vector<double> m_gap;
    MathColumns m_math; // the library's math channels over the log on the chart
    MathColumns m_referenceMath; // the same over the reference, in its own units
    std::vector<MathTraceScale> m_mathScales; // how each lies on the chart
    struct MathRow {
        QWidget* cell = nullptr; // holds the box and the name
        QCheckBox* box = nullptr;
        QLabel* name = nullptr;
        ClickLabel* value = nullptr;
        ClickLabel* reference = nullptr;
    };
    std::vector<MathRow> m_mathRows;
    int m_mathStretchRow = 0;
};

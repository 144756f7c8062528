// The log viewer's cursor, page, zoom and mark commands, the quick keys, the statistics, the
// time points, notes, printing and "Clear Log File". The positions come from ChartNavigation,
// the texts from the log and format helpers; this file binds them to the window.
#include "core/logs/DialogFolder.h"
#include "ui/viewer/LogViewer.h"

#include "core/base/TextFormat.h"
#include "core/chart/ChannelTable.h"
#include "core/logs/FormatReading.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogStatistics.h"
#include "ui/viewer/StripChart.h"
#include "ui/widgets/ClickLabel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <algorithm>

namespace {

// Half widths handed to ChartNavigation::zoomAround.
constexpr double PageHalf = 25; // the Space key's zoom: one page around the cursor
constexpr double ZoomHalf = 10; // the zoom button's
constexpr int GraphViewTwips = 49;
constexpr int OpeningHeight = 110; // pixels, as the window is built

constexpr char ZoomHint[] = "Vertical & Horizontal side handles can also be used to modify Graph Span";
constexpr char MouseHint[] = "Hold 'Right' Mouse button down to move Graph around & 'Space Bar' to zoom";

// Ten samples per second, three decimals: sample 345 gives 34.500.
ByteText seconds(double samples) { return formatNumber(samples / 10.0, "####0.000"); }

// The printer dialog, printing to a file not offered.
std::unique_ptr<QPrinter> printerFromDialog(QWidget* parent)
{
    // A null result means the dialog was cancelled, and printChart then does nothing more.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

} // namespace

// The printer for "&Print Chart": the printer dialog, or, with no printer installed (where the
// dialog would offer an empty list), a PDF file the user names.
std::unique_ptr<QPrinter> LogViewer::choosePrinter()
{
    // Goes through m_printersInstalled, which bindCommands sets, rather than querying the printers
    // here.
    if (m_printersInstalled())
        return printerFromDialog(this);
    const QString path = m_prompts.saveFileName(
        QStringLiteral("No printer is installed: print the chart to a PDF file"), QStringLiteral("PDF files (*.pdf)"),
        suggestedPath(DialogKind::Logs, logBaseName(m_app.DataLog, m_app.DataLogPath) + QStringLiteral("_chart.pdf")));
    if (path.isEmpty())
        return nullptr;
    rememberDialogFolder(DialogKind::Logs, path);
    // The PDF path needs no dialog: output format and file name alone set the printer up.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

void LogViewer::bindCommands()
{
    // printChart and choosePrinter reach these two checks only through the members, so both must
    // be set before printing.
    m_choosePrinter = [this](QWidget*) { return choosePrinter(); };
    m_printersInstalled = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
    // markFinish enables it.
    Saved_View->setEnabled(false); // until a finish mark is set in this window

    // Wraps a button's command so the information box takes the focus back once the command has
    // run.
    auto afterButton = [this](auto command) {
        return [this, command] {
            command();
            focusInformation();
        };
    };
    connect(PageBACK, &QPushButton::clicked, this, afterButton([this] { pageCommand(ChartNavigation::pageBack); }));
    connect(PageNext, &QPushButton::clicked, this, afterButton([this] { pageCommand(ChartNavigation::pageForward); }));
    connect(PageSTart, &QPushButton::clicked, this, afterButton([this] { startOrEnd(ChartNavigation::toStart); }));
    connect(PageEND, &QPushButton::clicked, this, afterButton([this] { startOrEnd(ChartNavigation::toEnd); }));
    connect(Command3, &QPushButton::clicked, this, afterButton([this] { redrawFullLog(); }));
    // The hint is written after the zoom, so whatever ShowCursorReadout writes cannot replace it.
    connect(Zoom_Sel, &QPushButton::clicked, this, afterButton([this] {
                zoomAround(ZoomHalf);
                setCaptionText(StripChart::MessageSlot, ZoomHint);
            }));
    connect(Saved_View, &QPushButton::clicked, this, afterButton([this] { viewMarked(); }));

    // The menu items need no afterButton, since showVisibleStatistics takes the focus back itself.
    connect(LogVisibleAvg, &QAction::triggered, this, [this] { showVisibleStatistics(Figure::Avg); });
    connect(LogVisibleMax, &QAction::triggered, this, [this] { showVisibleStatistics(Figure::Max); });
    connect(LogVisibleMin, &QAction::triggered, this, [this] { showVisibleStatistics(Figure::Min); });
    connect(Insert_Stats, &QAction::triggered, this, &LogViewer::insertStatistics);
    connect(LOGinfo, &QAction::triggered, this, &LogViewer::logInfoSwitch);
    connect(Notes_Ins, &QAction::triggered, this, &LogViewer::insertNotes);
    connect(PrintChart, &QAction::triggered, this, &LogViewer::printChart);
    connect(ClearLOGfile, &QAction::triggered, this, &LogViewer::clearLogFile);
    connect(Quick_Keys, &QAction::triggered, this, &LogViewer::showQuickKeys);

    connect(Strip1, &StripChart::cursorMoved, this, &LogViewer::chartCursorMoved);
    connect(Strip1, &StripChart::chartMouse, this, &LogViewer::chartMouse);

    // Filtering the whole application lets eventFilter see key presses before any child widget of
    // the window, docks included, handles them.
    qApp->installEventFilter(this);
}

// ---- the keys

bool LogViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Only keys aimed at widgets in this window are taken: dialogs and other windows keep
        // theirs.
        auto* widget = qobject_cast<QWidget*>(watched);
        // A field the user types into (a threshold in the between-points table) keeps its keys.
        if (widget && widget->window() == this && !qobject_cast<QLineEdit*>(widget)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QuickKey command = quickKeyFor(key->key(), key->modifiers());
            if (command != QuickKey::None) {
                quickKey(command);
                return true;
            }
            // An unhandled key without Ctrl, Alt or Meta clears the message slot and still reaches
            // its widget.
            if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
                setCaptionText(StripChart::MessageSlot, {});
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Clears the message slot first and returns false only for None. Every other key ends with the
// information box taking the focus.
bool LogViewer::quickKey(QuickKey key)
{
    setCaptionText(StripChart::MessageSlot, {});
    switch (key) {
    case QuickKey::None: return false;
    // Space loads a log while none is loaded, and zooms one page around the cursor otherwise.
    case QuickKey::Space:
        if (!m_loading.LogLoaded)
            loadButtonClicked();
        else
            zoomAround(PageHalf);
        break;
    case QuickKey::PageForward:
        if (chartShown())
            pageCommand(ChartNavigation::pageForward);
        break;
    case QuickKey::PageBack:
        if (chartShown())
            pageCommand(ChartNavigation::pageBack);
        break;
    case QuickKey::StepBack1: stepCursor(1, false); break;
    case QuickKey::StepForward1: stepCursor(1, true); break;
    case QuickKey::StepBackTenth: stepCursor(0.1, false); break;
    case QuickKey::StepForwardTenth: stepCursor(0.1, true); break;
    case QuickKey::StepBackHundredth: stepCursor(0.01, false); break;
    case QuickKey::StepForwardHundredth: stepCursor(0.01, true); break;
    case QuickKey::ToStart: startOrEnd(ChartNavigation::toStart); break;
    case QuickKey::ToEnd: startOrEnd(ChartNavigation::toEnd); break;
    case QuickKey::Redraw: redrawFullLog(); break;
    case QuickKey::MarkStart: markStart(); break;
    case QuickKey::MarkFinish: markFinish(); break;
    case QuickKey::ViewMarked: viewMarked(); break;
    case QuickKey::ZeroMarker: zeroMarker(); break;
    case QuickKey::TimePoint1: timePoint1(); break;
    case QuickKey::TimePoint2: timePoint2(); break;
    case QuickKey::VisibleAvg: showVisibleStatistics(Figure::Avg); break;
    case QuickKey::VisibleMax: showVisibleStatistics(Figure::Max); break;
    case QuickKey::VisibleMin: showVisibleStatistics(Figure::Min); break;
    case QuickKey::LoadButton: loadButtonClicked(); break;
    case QuickKey::BetweenTable: toggleBetweenTable(); break;
    }
    focusInformation();
    return true;
}

// ---- cursor, pages and zooms

ChartView LogViewer::chartView() const
{
    // The navigation helpers change a copy of this view, and applyView writes the result back to
    // the strip.
    return {Strip1->cursorPosition(), Strip1->viewLeft(), Strip1->viewRight(), Strip1->pointCount()};
}

void LogViewer::applyView(const ChartView& view)
{
    Strip1->setViewLeft(view.viewLeft);
    Strip1->setViewRight(view.viewRight);
    // The cursor is set after both view edges.
    Strip1->setCursorPosition(view.cursor);
}

void LogViewer::resetVerticalRange()
{
    // The default vertical range, restored by the start, end and redraw commands.
    Strip1->setYMin(-25);
    Strip1->setYMax(150);
}

void LogViewer::setCaptionText(int slot, const ByteText& text)
{
    // The slot is chosen first so the caption lands in it.
    Strip1->setCaptionSlot(slot);
    Strip1->setCaption(toDisplay(text));
}

// The page buttons and keys: while the chart shows; the read-out follows.
void LogViewer::pageCommand(void (*move)(ChartView&))
{
    if (!chartShown())
        return;
    ChartView view = chartView();
    move(view);
    applyView(view);
    ShowCursorReadout();
}

// To start and to end: while the chart shows, no read-out.
void LogViewer::startOrEnd(void (*move)(ChartView&))
{
    if (!chartShown())
        return;
    // The start and end moves also restore the default vertical range, then move the view without
    // a read-out.
    resetVerticalRange();
    ChartView view = chartView();
    move(view);
    applyView(view);
}

// Unlike paging, the redraw runs even while the chart is hidden.
void LogViewer::redrawFullLog()
{
    resetVerticalRange();
    ChartView view = chartView();
    ChartNavigation::redrawFull(view);
    applyView(view);
    ShowCursorReadout();
}

void LogViewer::stepCursor(double step, bool forward)
{
    if (!chartShown())
        return;
    ChartView view = chartView();
    if (forward)
        ChartNavigation::stepForward(view, step);
    else
        ChartNavigation::stepBack(view, step);
    applyView(view);
    ShowCursorReadout();
}

void LogViewer::zoomAround(double halfWidth)
{
    ChartView view = chartView();
    ChartNavigation::zoomAround(view, halfWidth);
    applyView(view);
    ShowCursorReadout();
}

// ---- marks

void LogViewer::markStart()
{
    // The view's left edge jumps to the new start mark.
    m_viewer.StartMark = Strip1->cursorPosition();
    Strip1->setViewLeft(m_viewer.StartMark);
}

void LogViewer::markFinish()
{
    m_viewer.FinishMark = Strip1->cursorPosition();
    Strip1->setViewRight(m_viewer.FinishMark);
    // From the first finish mark on, the saved-view button works.
    Saved_View->setEnabled(true);
}

void LogViewer::viewMarked()
{
    const ViewerState& marks = m_viewer;
    // A FinishMark of 0 counts as no mark, and nothing happens.
    if (marks.FinishMark == 0)
        return;
    Strip1->setViewRight(marks.FinishMark);
    Strip1->setViewLeft(marks.StartMark);
    Strip1->setCursorPosition(marks.StartMark);
    ShowCursorReadout();
}

// ---- statistics

void LogViewer::showVisibleStatistics(Figure figure)
{
    lightenChart();
    // Indexed by the Figure value, so Avg, Max and Min must stay 0, 1 and 2 in that order.
    static const char* const captions[] = {"(AVG)", "(MAX)", "(MIN)"};
    setCaptionText(9, captions[int(figure)]);
    const LogHeaderState& header = m_viewer.header;
    for (int ch = 0; ch < Channels; ++ch) {
        const double value = figure == Figure::Avg   ? Strip1->visibleAvg(ch)
                             : figure == Figure::Max ? Strip1->visibleMax(ch)
                                                     : Strip1->visibleMin(ch);
        showReading(DaTa[size_t(ch + 1)], toDisplay(FormatReading(header.ChannelType[size_t(ch)], value,
                                                                  header.pressureInBar(), header.lapMode())));
    }
    // Recorded so the math and reference read-outs show the same figure as the logged channels.
    m_readout = figure == Figure::Avg ? Readout::Avg : figure == Figure::Max ? Readout::Max : Readout::Min;
    showMathReadout();
    showReferenceReadout();
    focusInformation();
}

void LogViewer::insertStatistics()
{
    // Nothing is inserted while the information box is empty.
    if (m_information.isEmpty())
        return;
    std::array<ByteText, kLogChannels> captions;
    std::array<ChannelStatistics, kLogChannels> figures;
    for (int ch = 0; ch < Channels; ++ch) {
        // The check box shows the caption with its "&" doubled.
        captions[size_t(ch)] =
            fromDisplay(Func[size_t(ch + 1)]->text().replace(QLatin1String("&&"), QLatin1String("&")));
        // Whole-log figures, in the order max, min, average.
        figures[size_t(ch)] = {Strip1->logMax(ch), Strip1->logMin(ch), Strip1->logAvg(ch)};
    }
    ByteText table = statisticsTable(QDateTime::currentDateTime(), captions, figures, m_viewer.header);
    for (int m = 0; m < m_math.size(); ++m)
        table += statisticsLine(fromDisplay(m_math.caption(m)), m_math.statistics(m),
                                [this, m](double v) { return m_math.formatted(m, v); });
    // The timestamped table and the math lines go above the box's existing text.
    m_information.set(table + CRLF + m_information.text());
    focusInformation();
}

// ---- time points

void LogViewer::zeroMarker()
{
    const double cursor = Strip1->cursorPosition();
    m_viewer.ZeroMark = cursor;
    // The zero mark is kept in the viewer state and drawn as the strip's zero line.
    setCaptionText(4, "(Zero - " + seconds(cursor) + ")");
    Strip1->setZeroLine(cursor);
}

void LogViewer::timePoint1()
{
    const double cursor = Strip1->cursorPosition();
    // Point 1 is a green star 5 below the cursor's height, in text style 3.
    Strip1->setMarkColour(QColor(0x00, 0x80, 0x00));
    Strip1->setTextStyle(3);
    Strip1->addTextAt(cursor, Strip1->cursorY() - 5, QStringLiteral("*"));
    m_viewer.TimePoint1 = cursor;
    setCaptionText(1, "(Inp 1) " + seconds(cursor));
    refreshBetweenPoints();
}

void LogViewer::timePoint2()
{
    ViewerState& points = m_viewer;
    const double cursor = Strip1->cursorPosition();
    Strip1->setMarkColour(QColor(0xFF, 0x00, 0x00));
    Strip1->addTextAt(cursor, Strip1->cursorY() + 5, QStringLiteral("*"));
    points.TimePoint2 = cursor;
    setCaptionText(2, "(Inp 2) " + seconds(cursor));
    // TimeDiff is negative when point 2 lies before point 1. Point 1 at 120 and point 2 at 345
    // give "Secs = 22.500".
    points.TimeDiff = points.TimePoint2 - points.TimePoint1;
    setCaptionText(3, "Secs = " + seconds(points.TimeDiff));
    // Both the difference label and text style 0 stay in effect after this call.
    Strip1->setMarkColour(QColor(0x00, 0x00, 0xFF));
    Strip1->setTextStyle(0);
    Strip1->addTextAt(cursor, Strip1->cursorY() + 10, toDisplay(seconds(points.TimeDiff)));
    refreshBetweenPoints();
}

// ---- layouts

void LogViewer::setLayout(Layout layout)
{
    // Falls back to 96 dpi when the screen reports none. Twips convert at 1440 per inch, truncated
    // but never below 1: 49 twips at 96 dpi give 3 pixels.
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    auto pixels = [dpi](int twips) { return std::max(1, twips * dpi / 1440); };
    m_layout = layout;
    switch (layout) {
    case Layout::Opening:
        LogText->setFixedHeight(OpeningHeight);
        Strip1->show();
        break;
    case Layout::Graph:
        LogText->setFixedHeight(pixels(GraphViewTwips));
        Strip1->show();
        break;
    case Layout::Information:
        // The chart gives up its place and the box takes the window's inner height.
        Strip1->hide();
        // Resetting both limits releases the fixed height the other layouts set.
        LogText->setMinimumHeight(0);
        LogText->setMaximumHeight(QWIDGETSIZE_MAX);
        break;
    }
    // The layout is activated so the new heights apply at once, not at the next event.
    if (QLayout* columns = centralWidget() ? centralWidget()->layout() : nullptr)
        columns->activate();
}

// The "&LOAD Log" button's switch with a log loaded: a box taller than graph view collapses
// into graph view, otherwise the box takes the window.
void LogViewer::switchLayout()
{
    // Opening and Information both switch to Graph, and Graph switches to Information. The button
    // names the layout it will show next.
    if (m_layout != Layout::Graph) {
        setLayout(Layout::Graph);
        BUFFERload->setText(QStringLiteral("View &Info"));
    } else {
        setLayout(Layout::Information);
        BUFFERload->setText(QStringLiteral("&View Graph"));
    }
}

void LogViewer::logInfoSwitch()
{
    switchLayout();
    LOGinfo->setText(m_layout == Layout::Graph ? QStringLiteral("Log &Info") : QStringLiteral("Log &Graph"));
    focusInformation();
}

// ---- notes, printing, clearing, help

void LogViewer::insertNotes()
{
    if (m_information.isEmpty())
        return;
    const std::optional<QString> answer = m_prompts.input(QStringLiteral("Insert Notes in DATA LOG"));
    // A cancelled prompt and an empty answer both add nothing.
    if (!answer || answer->isEmpty())
        return;
    const ByteText note = fromDisplay(*answer);
    // The log file has no escape for a double quote: a note holding one would cut the log short
    // when the file is read back.
    if (!logFileCanCarry(note)) {
        m_prompts.message(BoxIcon::Exclamation,
                          QStringLiteral("A note cannot contain a double quote (\"): the log file could not be read "
                                         "back whole. The note was not added."));
        focusInformation();
        return;
    }
    // The same block goes at the top of the information box and of the log text, and the log is
    // marked unsaved.
    const ByteText block = "NOTES: " + note + CRLF + CRLF;
    m_information.set(block + m_information.text());
    m_app.DataLog = block + m_app.DataLog;
    m_app.DataLogUnsaved = true;
    focusInformation();
}

void LogViewer::printChart()
{
    // With no chooser, or a cancelled one, nothing is printed and no message appears.
    std::unique_ptr<QPrinter> printer = m_choosePrinter ? m_choosePrinter(this) : nullptr;
    if (printer && !Strip1->printTo(*printer, QRectF(1.5, 1.5, 5.0, 3.0))) {
        m_prompts.beep();
        const QString where =
            printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName() : printer->printerName();
        m_prompts.message(BoxIcon::Exclamation, QStringLiteral("The chart could not be printed."), BoxButtons::Ok,
                          QStringLiteral("Print Chart"),
                          where.isEmpty() ? QString() : QStringLiteral("Printing to %1 failed.").arg(where));
    }
    focusInformation();
}

void LogViewer::clearLogFile()
{
    m_information.clear();
    focusInformation();
    setWindowTitle(QStringLiteral("Quarvelin LOGGER"));
    m_loading.LogLoaded = false;
    Strip1->clear();
    // With a point count of 0, the refresh below shows the table heading "No log on the chart"
    // while the dock is open.
    Strip1->setPointCount(0);
    m_app.DataLog.clear();
    m_app.DataLogPath.clear();
    m_app.DataLogUnsaved = false;
    refreshBetweenPoints();
}

void LogViewer::showQuickKeys()
{
    m_prompts.message(BoxIcon::None, toDisplay(quickKeysHelp()), BoxButtons::Ok, QStringLiteral("Help"));
}

// ---- chart notifications

void LogViewer::chartCursorMoved()
{
    ShowCursorReadout();
    setCaptionText(StripChart::MessageSlot, MouseHint);
}

void LogViewer::chartMouse()
{
    setCaptionText(StripChart::MessageSlot, {});
    // The focus moves to the log text only when the information box has text and the cursor is at
    // 1 or beyond.
    if (!m_information.isEmpty() && Strip1->cursorPosition() >= 1)
        LogText->setFocus();
}

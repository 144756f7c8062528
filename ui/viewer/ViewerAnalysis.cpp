// The log viewer's analysis beyond the quick keys: the table of figures between the time
// points. The figures come from BetweenPoints; this file binds them to the window.
#include "core/logs/DialogFolder.h"
#include "ui/viewer/LogViewer.h"

#include "core/base/SaveWhole.h"
#include "core/base/TextFormat.h"
#include "core/chart/ChannelTable.h"
#include "core/logs/FormatReading.h"
#include "core/logs/LogCsv.h"
#include "ui/viewer/BandsWindow.h"
#include "ui/viewer/BetweenPointsDock.h"
#include "ui/viewer/RunReportPage.h"
#include "ui/viewer/StripChart.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>

namespace {

// Sample indices become seconds at ten samples per second, with three decimals: sample 1234 gives
// 123.400.
ByteText secondsText(double samples) { return formatNumber(samples / 10.0, "####0.000"); }

} // namespace

// Must run after the File and View menus, PrintChart and Strip1 exist. The insertions leave the
// File menu reading Run Report, Export Range, a separator, then Print Chart, because Run Report is
// inserted ahead of Export Range once that is in place.
void LogViewer::buildAnalysis()
{
    BetweenDock = new BetweenPointsDock(this);
    addDockWidget(Qt::BottomDockWidgetArea, BetweenDock);
    // The dock starts hidden, and refreshBetweenPoints does nothing while it is hidden, so no
    // figures are computed until it is first shown.
    BetweenDock->hide();

    ExportRange = new QAction(QStringLiteral("&Export Range..."), this);
    ExportRange->setObjectName(QStringLiteral("ExportRange"));
    File->insertAction(PrintChart, ExportRange);
    File->insertSeparator(PrintChart);
    connect(ExportRange, &QAction::triggered, this, &LogViewer::exportRange);
    RunReportItem = new QAction(QStringLiteral("Run &Report..."), this);
    RunReportItem->setObjectName(QStringLiteral("RunReport"));
    File->insertAction(ExportRange, RunReportItem);
    connect(RunReportItem, &QAction::triggered, this, &LogViewer::runReport);

    View->addSeparator();
    // The dock's own toggle action keeps its check mark in step with the dock, even when the dock
    // is closed from its title bar.
    BetweenPointsTable = BetweenDock->toggleViewAction();
    BetweenPointsTable->setObjectName(QStringLiteral("BetweenPointsTable"));
    BetweenPointsTable->setText(QStringLiteral("&Between Points Table\tT"));
    View->addAction(BetweenPointsTable);

    OwnScales = View->addAction(QStringLiteral("&Own Scales"));
    OwnScales->setObjectName(QStringLiteral("OwnScales"));
    OwnScales->setCheckable(true);
    connect(OwnScales, &QAction::toggled, Strip1, &StripChart::setOwnScales);
    // Channel indices at or past Channels are math channels, looked up at ch - Channels. An index
    // past the library's size gives an empty caption. A logged channel takes its check box's
    // caption, Func[ch + 1], with the doubled "&" undone.
    Strip1->setScaleTexts({[this](int ch) {
                               if (ch >= Channels)
                                   return ch - Channels < m_math.size() ? m_math.caption(ch - Channels) : QString();
                               return Func[size_t(ch + 1)]->text().replace(QLatin1String("&&"), QLatin1String("&"));
                           },
                           [this](int ch, double value) {
                               // A math value is brought back through its own scale's toReading
                               // before it is formatted. The text is empty when either the library
                               // or m_mathScales is too short for it. Logged channels are
                               // formatted by channel type, pressure unit and lap mode.
                               if (const int m = ch - Channels; m >= 0)
                                   return m < m_math.size() && size_t(m) < m_mathScales.size()
                                              ? toDisplay(m_math.formatted(m, m_mathScales[size_t(m)].toReading(value)))
                                              : QString();
                               const LogHeaderState& header = m_viewer.header;
                               return toDisplay(FormatReading(header.ChannelType[size_t(ch)], value,
                                                              header.pressureInBar(), header.lapMode()));
                           }});

    buildReference();
    buildMath();

    // The table is refreshed on being shown because no refresh ran while it was hidden, so its
    // rows may be stale.
    connect(BetweenDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            refreshBetweenPoints();
    });
    connect(BetweenDock, &BetweenPointsDock::thresholdsChanged, this, &LogViewer::refreshBetweenPoints);
}

// Showing the dock fires visibilityChanged, which refreshes the table.
void LogViewer::toggleBetweenTable() { BetweenDock->setVisible(!BetweenDock->isVisible()); }

// Builds one row per checked logged channel, then one per shown math channel. With no dock, or a
// hidden one, nothing is built.
void LogViewer::refreshBetweenPoints()
{
    if (!BetweenDock || BetweenDock->isHidden())
        return;
    const ViewerState& points = m_viewer;
    const LogHeaderState& header = points.header;
    QVector<BetweenPointsDock::Row> rows;
    for (int ch = 0; ch < Channels; ++ch) {
        if (!Func[size_t(ch + 1)]->isChecked())
            continue;
        const qint16 type = header.ChannelType[size_t(ch)];
        // The threshold the user typed is read in display units and converted by the channel's
        // type and the viewer's header.
        const auto threshold = BetweenPoints::thresholdFromReading(BetweenDock->threshold(ch), type, header);
        // With no log, each checked channel still gets a row, holding the texts of default
        // figures.
        const BetweenFigures figures =
            m_log ? BetweenPoints::figures(m_log->column(ch), points.TimePoint1, points.TimePoint2, threshold)
                  : BetweenFigures{};
        BetweenPointsDock::Row row;
        row.channel = ch;
        row.caption = Func[size_t(ch + 1)]->text().replace(QLatin1String("&&"), QLatin1String("&"));
        row.colour = QColor(QRgb(ChannelTable::colour(ch)));
        row.textColour = QColor(QRgb(ChannelTable::textColour(ch)));
        row.texts = BetweenPoints::texts(figures, type, header);
        rows.append(row);
    }
    // The math channels after the logged ones, in the library's order.
    for (int m = 0; m < m_math.size(); ++m) {
        if (!mathShown(m))
            continue;
        const int channel = Channels + m;
        const BetweenFigures figures =
            BetweenPoints::figures(m_math.values(m), points.TimePoint1, points.TimePoint2,
                                   BetweenPoints::typedThreshold(BetweenDock->threshold(channel)));
        BetweenPointsDock::Row row;
        row.channel = channel;
        row.caption = m_math.caption(m);
        row.colour = QColor(QRgb(ChannelTable::mathColour(m)));
        row.textColour = QColor(QRgb(ChannelTable::mathTextColour(m)));
        row.texts = BetweenPoints::texts(figures, m_math.channel(m).decimals);
        rows.append(row);
    }
    // With TimePoint1 = 120 and TimePoint2 = 345 the heading reads "Point 1 at 12.000 s, point 2
    // at 34.500 s: 22.500 s apart".
    const QString heading =
        Strip1->pointCount() == 0
            ? QStringLiteral("No log on the chart")
            : QStringLiteral("Point 1 at %1 s, point 2 at %2 s: %3 s apart")
                  .arg(toDisplay(secondsText(points.TimePoint1)), toDisplay(secondsText(points.TimePoint2)),
                       toDisplay(secondsText(points.TimePoint2 - points.TimePoint1)));
    BetweenDock->showRows(heading, rows);
}

// The samples between the time points, or those in view when no points are set, as CSV the
// way `dashctl log csv --math` writes it: the math channels after the logged ones.
void LogViewer::exportRange()
{
    const ViewerState& points = m_viewer;
    // Equal time points count as no points set, so the range falls back to the view's edges.
    const bool betweenPoints = points.TimePoint1 != points.TimePoint2;
    // With no log the sample count is 0.
    const qsizetype samples = m_log ? m_log->samples() : 0;
    const LogCsv::SampleRange range = betweenPoints
                                          ? LogCsv::samplesWithin(points.TimePoint1, points.TimePoint2, samples)
                                          : LogCsv::samplesWithin(Strip1->viewLeft(), Strip1->viewRight(), samples);
    // An empty range beeps and writes the message slot before any dialog opens.
    if (range.empty()) {
        m_prompts.beep();
        setCaptionText(StripChart::MessageSlot, "* NO samples to export *");
        return;
    }
    const QString path = m_prompts.saveFileName(
        QStringLiteral("Export Range"), QStringLiteral("CSV files (*.csv)"),
        suggestedPath(DialogKind::Logs, logBaseName(m_app.DataLog, m_app.DataLogPath) + QStringLiteral("_range.csv")));
    // An empty path means the user cancelled; the folder is remembered only after a name is
    // chosen.
    if (path.isEmpty())
        return;
    rememberDialogFolder(DialogKind::Logs, path);
    // The math library's CSV columns follow the logged ones.
    const ByteText csv = LogCsv::write(*m_log, range, m_math.csvColumns());
    // saveWhole returns an empty text on success and a reason otherwise. On failure the message
    // slot is left unchanged.
    if (const QString reason = saveWhole(path, csv); !reason.isEmpty()) {
        m_prompts.beep();
        m_prompts.message(BoxIcon::Exclamation, QStringLiteral("The range could not be exported."), BoxButtons::Ok,
                          QStringLiteral("Export Range"), reason);
        return;
    }
    // range.first and range.last are inclusive sample indices: first 100 and last 199 read
    // "Exported 10.000 s to 19.900 s (100 samples)".
    setCaptionText(StripChart::MessageSlot, "* Exported " + secondsText(double(range.first)) + " s to " +
                                                secondsText(double(range.last)) + " s (" +
                                                QByteArray::number(range.last - range.first + 1) + " samples) to " +
                                                fromDisplay(QFileInfo(path).fileName()) + " *");
}

// The one-page run report of the log on the chart, as the chart shows it.
void LogViewer::runReport()
{
    // An empty log is refused like a missing one, before the file dialog opens.
    if (!m_log || m_log->samples() == 0) {
        m_prompts.beep();
        setCaptionText(StripChart::MessageSlot, "* NO Data *");
        return;
    }
    const QString path = m_prompts.saveFileName(
        QStringLiteral("Run Report"), QStringLiteral("PDF files (*.pdf)"),
        suggestedPath(DialogKind::Logs, logBaseName(m_app.DataLog, m_app.DataLogPath) + QStringLiteral("_report.pdf")));
    if (path.isEmpty())
        return;
    rememberDialogFolder(DialogKind::Logs, path);
    const ViewerState& points = m_viewer;
    RunReportInput input;
    input.title = QStringLiteral("Run report: %1").arg(windowTitle());
    input.log = m_log.get();
    // input.shown keeps the checked channels in channel order, and the chart below draws the same
    // list.
    std::array<ByteText, kLogChannels> captions;
    for (int ch = 0; ch < Channels; ++ch) {
        captions[size_t(ch)] =
            fromDisplay(Func[size_t(ch + 1)]->text().replace(QLatin1String("&&"), QLatin1String("&")));
        if (Func[size_t(ch + 1)]->isChecked())
            input.shown.push_back(ch);
        // These thresholds use the log's own channel types and header rather than the viewer's
        // header that the table uses.
        input.thresholds[size_t(ch)] =
            BetweenPoints::thresholdFromReading(BetweenDock->threshold(ch), m_log->type(ch), m_log->header());
    }
    input.captions = captions;
    input.math = &m_math;
    // Every math channel gets a threshold, whether shown or not, so the list is indexed by the
    // math channel's number.
    for (int m = 0; m < m_math.size(); ++m)
        input.mathThresholds.push_back(BetweenPoints::typedThreshold(BetweenDock->threshold(Channels + m)));
    // The report gets points only when the two time points differ.
    if (points.TimePoint1 != points.TimePoint2)
        input.points = std::make_pair(points.TimePoint1, points.TimePoint2);
    RunReportPage::ChartInput chartInput;
    chartInput.log = m_log.get();
    chartInput.shown = input.shown;
    if (m_reference) {
        input.referenceName = m_referenceName;
        input.referenceAlignment = m_referenceAlignment;
        chartInput.reference = m_reference.get();
        // The strip's current shift is used so the report lays the reference where the chart does;
        // the gap goes in only while TimeDifference is checked.
        chartInput.shift = Strip1->referenceShift();
        if (TimeDifference->isChecked())
            chartInput.gap = m_gap;
    }
    // Drawn from the log itself: none of the window's status texts goes onto the page.
    const std::unique_ptr<StripChart> chart = RunReportPage::chartFor(chartInput);
    // The chart must outlive RunReportPage::write, which takes it by reference.
    RunReport report = buildRunReport(input);
    // The band table the user has open goes in too (the last one opened when several are).
    const QList<BandsWindow*> bands = findChildren<BandsWindow*>();
    for (auto it = bands.rbegin(); it != bands.rend(); ++it)
        if ((*it)->isVisible() && (*it)->tableRows().size() > 1) {
            report.bandsTitle = (*it)->title();
            report.bands = (*it)->tableRows();
            break;
        }
    // An empty reason means the PDF was written.
    const QString reason = RunReportPage::write(path, *chart, report);
    if (!reason.isEmpty()) {
        m_prompts.beep();
        m_prompts.message(BoxIcon::Exclamation, QStringLiteral("The run report could not be written."), BoxButtons::Ok,
                          QStringLiteral("Run Report"), reason);
        return;
    }
    setCaptionText(StripChart::MessageSlot,
                   "* Run report written to " + fromDisplay(QFileInfo(path).fileName()) + " *");
}

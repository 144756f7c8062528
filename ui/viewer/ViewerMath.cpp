// The log viewer's math channels (their rows, show boxes and traces), scatter plot and time in
// bands. The windows take the loaded log as plain columns (AnalysisColumns) made here from the
// chart's data and the viewer's math columns; they hold no part of the viewer.
#include "ui/viewer/LogViewer.h"

#include "core/chart/AnalysisColumns.h"
#include "core/chart/ChannelTable.h"
#include "core/chart/DisplayLook.h"
#include "core/chart/LogMathSource.h"
#include "core/logs/LogCsv.h"
#include "core/logs/LogSeries.h"
#include "ui/viewer/BandsWindow.h"
#include "ui/viewer/MathChannelDialog.h"
#include "ui/viewer/ScatterWindow.h"
#include "ui/viewer/StripChart.h"
#include "ui/widgets/ClickLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

namespace {

// The loaded log's channel names, as the CSV export names them.
std::array<ByteText, kLogChannels> logNames(const ByteText& dataLog)
{
    // DecodeHeader fills a header state and a series that are thrown away here; only the header it
    // returns is passed to LogCsv::channelNames, so each call decodes the header again from the
    // raw log bytes.
    LogHeaderState scratch;
    LogSeries ignore;
    return LogCsv::channelNames(DecodeHeader(dataLog, scratch, ignore));
}

} // namespace

// Adds the three analysis items to the View menu after a separator and wires each one to the
// method that opens its dialog or window; the object names let the actions be found by name.
void LogViewer::buildMath()
{
    View->addSeparator();
    MathChannels = View->addAction(QStringLiteral("&Math Channels..."));
    MathChannels->setObjectName(QStringLiteral("MathChannels"));
    ScatterPlot = View->addAction(QStringLiteral("&Scatter Plot..."));
    ScatterPlot->setObjectName(QStringLiteral("ScatterPlot"));
    TimeInBandsItem = View->addAction(QStringLiteral("&Time in Bands..."));
    TimeInBandsItem->setObjectName(QStringLiteral("TimeInBands"));
    connect(MathChannels, &QAction::triggered, this, &LogViewer::editMathChannels);
    connect(ScatterPlot, &QAction::triggered, this, &LogViewer::openScatterPlot);
    connect(TimeInBandsItem, &QAction::triggered, this, &LogViewer::openTimeInBands);
}

// The windows get a shared, read-only copy of the columns, so they keep working from it after the
// chart changes. Besides the choices ::analysisColumns itself gives, up to two sample ranges are
// offered: the samples in view and the samples between the two time points.
std::shared_ptr<const AnalysisColumns> LogViewer::analysisColumns()
{
    const ChartData& data = Strip1->data();
    // The lambda holds the chart data by reference, so the source is only valid inside this call;
    // it is used up by ::analysisColumns before returning.
    LogMathSource source([&data](int k) -> const std::vector<double>& { return data.channel(k); }, Strip1->pointCount(),
                         logNames(m_app.DataLog), m_viewer.header);
    QList<SampleChoice> extra;
    const LogCsv::SampleRange view =
        LogCsv::samplesWithin(Strip1->viewLeft(), Strip1->viewRight(), Strip1->pointCount());
    // A view that holds no samples, such as one scrolled past the end of the log, adds no "In
    // view" choice.
    if (!view.empty())
        extra.append({QStringLiteral("In view"), {TimeInBands::Samples{view.first, view.last}}});
    // Equal time points mark no stretch, so the choice is left out rather than offered with zero
    // or one sample.
    if (m_viewer.TimePoint1 != m_viewer.TimePoint2) {
        const LogCsv::SampleRange points =
            LogCsv::samplesWithin(m_viewer.TimePoint1, m_viewer.TimePoint2, Strip1->pointCount());
        if (!points.empty())
            extra.append({QStringLiteral("Between time points"), {TimeInBands::Samples{points.first, points.last}}});
    }
    // The math channels as the chart and the tables have them, not worked out again.
    return std::make_shared<const AnalysisColumns>(::analysisColumns(source, m_math, extra));
}

// The library is read from disk on every call, so edits saved by the dialog take effect here. With
// no log or no reference loaded, the matching columns are empty. Rows must be rebuilt before the
// read-out, because showMathReadout does nothing when the row count differs from the channel
// count.
void LogViewer::refreshMath()
{
    const MathLibrary::Load library = MathLibrary::load(MathLibrary::defaultPath());
    m_math = m_log ? mathColumns(*m_log, library.channels) : MathColumns();
    m_referenceMath = m_reference ? mathColumns(*m_reference, library.channels) : MathColumns();
    buildMathRows();
    showMathTraces();
    showMathReadout();
    // Only the log's problems are shown, not the reference's; they are joined with "; " into one
    // caption message.
    if (const QStringList problems = m_math.problems(); !problems.isEmpty())
        setCaptionText(StripChart::MessageSlot,
                       "* Math channel " + problems.join(QStringLiteral("; ")).toLatin1() + " *");
}

void LogViewer::buildMathRows()
{
    // The frame's layout is taken to be the grid that buildReference also fills: row 0 holds the
    // heading, and rows 1 to Channels hold the logged channels.
    auto* grid = static_cast<QGridLayout*>(DataFrame->layout());
    // The cell owns its box and name as Qt children, so deleting the cell removes them too; value
    // and reference are children of DataFrame and need their own delete.
    for (const MathRow& row : m_mathRows)
        for (QWidget* w :
             {static_cast<QWidget*>(row.cell), static_cast<QWidget*>(row.value), static_cast<QWidget*>(row.reference)})
            delete w;
    m_mathRows.clear();
    // The font and height are copied from the first logged channel's value label, so math rows
    // line up with the logged rows.
    const QFont font = DaTa[1]->font();
    const int height = DaTa[1]->height();
    auto paint = [](QWidget* w, int m) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, QColor(QRgb(ChannelTable::mathColour(m))));
        pal.setColor(QPalette::WindowText, QColor(QRgb(ChannelTable::mathTextColour(m))));
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    };
    // Right after channel 32, the gap line below them.
    for (int m = 0; m < m_math.size(); ++m) {
        MathRow row;
        // The box shows and hides the trace, as a logged channel's does.
        row.cell = new QWidget(DataFrame);
        auto* cellLayout = new QHBoxLayout(row.cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(0);
        row.box = new QCheckBox(row.cell);
        row.box->setObjectName(QStringLiteral("Math_%1").arg(m + 1));
        row.box->setToolTip(QStringLiteral("Shows the channel on the chart"));
        // The tick comes from HiddenMath by channel name, so a hidden channel stays hidden across
        // rebuilds and reloads while its name is unchanged.
        row.box->setChecked(mathShown(m));
        // m is captured by value, so each box reports its own index even after the loop moves on.
        connect(row.box, &QCheckBox::clicked, this, [this, m] { mathBoxClicked(m); });
        row.name = new QLabel(m_math.caption(m), row.cell);
        row.name->setObjectName(QStringLiteral("MathName_%1").arg(m + 1));
        cellLayout->addWidget(row.box);
        cellLayout->addWidget(row.name, 1);
        row.value = new ClickLabel(DataFrame);
        row.value->setObjectName(QStringLiteral("MathData_%1").arg(m + 1));
        row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.value->setMargin(2);
        row.reference = new ClickLabel(DataFrame);
        row.reference->setObjectName(QStringLiteral("MathRefData_%1").arg(m + 1));
        row.reference->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.reference->setToolTip(RefData[1]->toolTip());
        // The reference column shows only while a reference log is loaded; showMathReadout sets it
        // again on each read-out.
        row.reference->setVisible(m_reference != nullptr);
        // A channel whose formula failed still gets a row; the error text is put on its name's
        // tooltip.
        if (!m_math.columns[size_t(m)].error.ok())
            row.name->setToolTip(m_math.columns[size_t(m)].error.message());
        for (QLabel* label : {row.name, static_cast<QLabel*>(row.value), static_cast<QLabel*>(row.reference)}) {
            label->setFont(font);
            label->setFixedHeight(height);
        }
        row.cell->setFixedHeight(height);
        // The cell, name and value take the channel's colours; the reference label keeps the
        // frame's default palette.
        paint(row.cell, m);
        paint(row.name, m);
        paint(row.value, m);
        // Math channel m goes in grid row Channels + 1 + m, just below the last logged channel;
        // for example, the first math channel takes row Channels + 1, where the gap line sat
        // before.
        grid->addWidget(row.cell, Channels + 1 + m, 0);
        grid->addWidget(row.value, Channels + 1 + m, 1);
        grid->addWidget(row.reference, Channels + 1 + m, 3);
        m_mathRows.push_back(row);
    }
    // The gap line moves below the last math row and spans all four columns; with no math channels
    // it goes back to row Channels + 1.
    grid->removeWidget(GapData);
    grid->addWidget(GapData, Channels + 1 + m_math.size(), 0, 1, 4);
    // The stretch is cleared from the row that had it (Channels + 2 before any rebuild) and set
    // one row below the gap line, so spare height collects under the rows. For example, with 3
    // math channels the gap is at Channels + 4 and the stretch at Channels + 5.
    grid->setRowStretch(m_mathStretchRow > 0 ? m_mathStretchRow : Channels + 2, 0);
    m_mathStretchRow = Channels + 2 + m_math.size();
    grid->setRowStretch(m_mathStretchRow, 1);
}

// Math channel m is drawn as chart channel Channels + m. Each trace is rescaled by a
// MathTraceScale worked out from the log's own values, and m_mathScales keeps these scales in
// channel order. The reference traces use the log's scale, so both runs share one vertical scale.
void LogViewer::showMathTraces()
{
    Strip1->setMathChannels(m_math.size());
    m_mathScales.clear();
    // Nothing drawn on a chart the user cleared: the traces come back with the log.
    const bool logShown = !Strip1->data().channel(0).empty();
    // Reference traces are loaded only when the reference yields the same number of math channels,
    // so indexes line up.
    const bool reference = m_reference && Strip1->hasReference() && m_referenceMath.size() == m_math.size();
    for (int m = 0; m < m_math.size(); ++m) {
        const MathTraceScale scale = MathTraceScale::over(m_math.values(m));
        m_mathScales.push_back(scale);
        Strip1->loadChannel(Channels + m, logShown ? scale.chartValues(m_math.values(m)) : std::vector<double>());
        if (reference)
            Strip1->loadReferenceChannel(Channels + m, scale.chartValues(m_referenceMath.values(m)));
    }
    styleMathTraces();
}

// The chart's setters act on the selected channel, so each channel is selected before it is
// styled. The loop also stops at the chart's channel count, so it never selects a channel the
// chart lacks.
void LogViewer::styleMathTraces()
{
    const bool day = DaylightLook->isChecked();
    for (int m = 0; m < m_math.size() && Channels + m < Strip1->channelCount(); ++m) {
        Strip1->setSelectedChannel(Channels + m);
        Strip1->setChannelColour(QColor(QRgb(ChannelTable::mathColour(m))));
        Strip1->setChannelFill(false);
        Strip1->setLineWidth(day ? DisplayLook::DaylightLineWidth : 1);
        Strip1->setChannelVisible(mathShown(m));
    }
}

// Names are compared after trimming and without regard to case, matching what mathBoxClicked
// stores.
bool LogViewer::mathShown(int m) const
{
    return !m_viewer.HiddenMath.contains(m_math.channel(m).name.trimmed(), Qt::CaseInsensitive);
}

// The index is checked against the rows first. Then every matching name, in any case, is removed
// from HiddenMath and added back once only when the box is unticked, so the list never holds
// duplicates.
void LogViewer::mathBoxClicked(int m)
{
    if (size_t(m) >= m_mathRows.size())
        return;
    const bool shown = m_mathRows[size_t(m)].box->isChecked();
    const QString name = m_math.channel(m).name.trimmed();
    m_viewer.HiddenMath.removeIf([&name](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
    if (!shown)
        m_viewer.HiddenMath.append(name);
    Strip1->setSelectedChannel(Channels + m);
    Strip1->setChannelVisible(shown);
    Strip1->setScaleChannel(Channels + m);
    refreshBetweenPoints();
}

// Returns early when the rows no longer match the channels. A reference sample is the chart
// position minus the shift; for example, with the cursor at 120 and a shift of 20, reference
// sample 100 is read, but only if it lies within 0 to samples − 1.
void LogViewer::showMathReadout()
{
    if (m_mathRows.size() != size_t(m_math.size()))
        return;
    const double cursor = Strip1->cursorPosition();
    const double shift = Strip1->referenceShift();
    const bool reference = m_reference && Strip1->hasReference() && m_referenceMath.size() == m_math.size();
    auto figure = [this](const ChannelStatistics& f) {
        return m_readout == Readout::Avg ? f.avg : m_readout == Readout::Max ? f.max : f.min;
    };
    for (int m = 0; m < m_math.size(); ++m) {
        const MathRow& row = m_mathRows[size_t(m)];
        double mine = Math::Empty, theirs = Math::Empty;
        if (m_readout == Readout::Cursor) {
            mine = m_math.valueAt(m, cursor);
            const double at = cursor - shift;
            if (reference && at >= 0 && at <= double(m_reference->samples() - 1))
                theirs = m_referenceMath.valueAt(m, at);
        } else {
            mine = figure(m_math.figures(m, Strip1->viewLeft(), Strip1->viewRight()));
            // The view is moved into the reference's samples and clamped; for example, a view of
            // 10 to 50 with a shift of 60 gives 0 to −10, so from > to and no reference figure is
            // shown.
            const double from = std::max(Strip1->viewLeft() - shift, 0.0);
            const double to =
                std::min(Strip1->viewRight() - shift, double(m_reference ? m_reference->samples() - 1 : 0));
            if (reference && from <= to)
                theirs = figure(m_referenceMath.figures(m, from, to));
        }
        // The reference label shows the reference's figure, then this log minus the reference in
        // brackets, both formatted as channel m. It is left blank when there is no reference
        // value.
        showReading(row.value, toDisplay(m_math.formatted(m, mine)));
        row.reference->setVisible(reference);
        QString text;
        if (reference && !Math::isEmpty(theirs))
            text = QStringLiteral("%1 (%2)").arg(toDisplay(m_math.formatted(m, theirs)),
                                                 toDisplay(m_math.formatted(m, mine - theirs)));
        showReading(row.reference, text);
    }
}

// If the library is only partly read, the user is warned but the dialog still opens with the
// channels that were read. A preview is offered only when the chart has points. It builds a fresh
// source from the chart each time, evaluates the channels before the one being edited so the
// formula can use them, then evaluates the formula.
void LogViewer::editMathChannels()
{
    const QString path = MathLibrary::defaultPath();
    const MathLibrary::Load library = MathLibrary::load(path);
    if (!library.ok())
        m_prompts.message(BoxIcon::Exclamation,
                          QStringLiteral("Parts of the math channel library could not be read. They are left out "
                                         "here; the file is kept as it is beside the library when you save."),
                          BoxButtons::Ok, QStringLiteral("Math Channels"),
                          (QStringList{library.error} + library.problems).join(u'\n').trimmed());
    QStringList logChannels;
    for (const ByteText& name : logNames(m_app.DataLog))
        logChannels << QString::fromLatin1(name);
    MathChannelDialog::Preview preview;
    if (Strip1->pointCount() > 0)
        preview = [this](const QList<MathChannel>& before, const QString& formula) {
            const ChartData& data = Strip1->data();
            LogMathSource source([&data](int k) -> const std::vector<double>& { return data.channel(k); },
                                 Strip1->pointCount(), logNames(m_app.DataLog), m_viewer.header);
            evaluateMathChannels(source, before);
            return Math::evaluate(formula, source.input());
        };
    auto* dialog = new MathChannelDialog(library.channels, logChannels, preview, path, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this] {
        refreshMath();
        refreshBetweenPoints();
        ShowCursorReadout();
    });
    dialog->open();
}

// With no points, the user gets a beep and a caption message and no window opens. Clicking a
// sample in the scatter moves the chart cursor to that sample index and refreshes the read-out.
void LogViewer::openScatterPlot()
{
    if (Strip1->pointCount() == 0) {
        m_prompts.beep();
        setCaptionText(StripChart::MessageSlot, "* NO Data *");
        return;
    }
    auto* window = new ScatterWindow(analysisColumns(), m_prompts, this);
    connect(window, &ScatterWindow::sampleClicked, this, [this](qsizetype sample) {
        Strip1->setCursorPosition(double(sample));
        ShowCursorReadout();
    });
    window->show();
}

// Same no-data guard as the scatter plot. The bands window is parented to the viewer and gets its
// own copy of the columns.
void LogViewer::openTimeInBands()
{
    if (Strip1->pointCount() == 0) {
        m_prompts.beep();
        setCaptionText(StripChart::MessageSlot, "* NO Data *");
        return;
    }
    (new BandsWindow(analysisColumns(), this))->show();
}

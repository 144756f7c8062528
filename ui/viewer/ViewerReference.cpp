// The log viewer's reference run: "Compare With..." lays a second log over this one, aligned
// on the Start marks (drag strip) or on a lap of each log (lap mode), with the reference's reading
// and the difference in the read-out column, and an optional gap trace with its value at the
// cursor. The reference is a DecodedLog of its own (its own units and mode); the alignment and the
// gap come from LogComparison; this file binds them to the window. A reference stays when another
// log is loaded: it is aligned again on the new log and its name stays above its column.
#include "core/logs/DialogFolder.h"
#include "ui/viewer/LogViewer.h"

#include "core/base/TextFormat.h"
#include "core/chart/ChartData.h"
#include "core/chart/LogComparison.h"
#include "core/logs/FormatReading.h"
#include "core/logs/LogFile.h"
#include "ui/viewer/LapChoiceDialog.h"
#include "ui/viewer/StripChart.h"
#include "ui/widgets/ClickLabel.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>

#include <cmath>

void LogViewer::buildReference()
{
    m_chooseLaps = [this](const std::vector<LogLaps::Lap>& run, const std::vector<LogLaps::Lap>& reference) {
        return LapChoiceDialog::choose(run, reference, this);
    };
    View->addSeparator();
    CompareWith = View->addAction(QStringLiteral("Compare &With..."));
    CompareWith->setObjectName(QStringLiteral("CompareWith"));
    AlignLaps = View->addAction(QStringLiteral("Align &Laps..."));
    AlignLaps->setObjectName(QStringLiteral("AlignLaps"));
    TimeDifference = View->addAction(QStringLiteral("&Gap Trace (seconds ahead of the reference)"));
    TimeDifference->setObjectName(QStringLiteral("TimeDifference"));
    TimeDifference->setCheckable(true);
    ClearReference = View->addAction(QStringLiteral("Clear Re&ference"));
    ClearReference->setObjectName(QStringLiteral("ClearReference"));
    for (QAction* a : {AlignLaps, TimeDifference, ClearReference})
        a->setEnabled(false);
    connect(CompareWith, &QAction::triggered, this, &LogViewer::compareWith);
    connect(AlignLaps, &QAction::triggered, this, [this] { alignReference(true); });
    connect(TimeDifference, &QAction::toggled, this,
            [this](bool on) { Strip1->setDifferenceTrace(on ? m_gap : std::vector<double>()); });
    connect(ClearReference, &QAction::triggered, this, &LogViewer::clearReference);

    // The reference's reading and the difference beside each channel's value label, under a
    // heading that names the reference; the gap at the cursor below them.
    auto* grid = static_cast<QGridLayout*>(DataFrame->layout());
    const QFont font = DaTa[1]->font();
    const QFontMetrics metrics(font);
    RefHeading = new QLabel(DataFrame);
    RefHeading->setObjectName(QStringLiteral("RefHeading"));
    RefHeading->setFont(font);
    RefHeading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RefHeading->hide();
    grid->addWidget(RefHeading, 0, 1, 1, 3);
    for (int ch = 0; ch < Channels; ++ch) {
        auto* label = new ClickLabel(DataFrame);
        label->setObjectName(QStringLiteral("RefData_%1").arg(ch + 1));
        label->setFont(font);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for a usual reading and difference; a longer one widens the column, never cut.
        label->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("-88888.8 (-88888.8)")) + 6);
        label->setFixedHeight(DaTa[size_t(ch + 1)]->height());
        label->setToolTip(QStringLiteral("The reference's reading (the difference: this log minus the reference), "
                                         "each in its own log's units"));
        label->hide();
        RefData[size_t(ch + 1)] = label;
        grid->addWidget(label, ch + 1, 3);
    }
    GapData = new QLabel(DataFrame);
    GapData->setObjectName(QStringLiteral("GapData"));
    GapData->setFont(font);
    GapData->setToolTip(QStringLiteral("Seconds this run is ahead of the reference at the same point of the lap or "
                                       "the strip (negative: behind)"));
    GapData->hide();
    grid->addWidget(GapData, Channels + 1, 0, 1, 4);
}

void LogViewer::compareWith()
{
    const QString path = m_prompts.openFileName(QStringLiteral("Compare With"), QStringLiteral("LOG files (*.KXL)"),
                                                dialogStartFolder(DialogKind::Logs));
    if (path.isEmpty())
        return;
    rememberDialogFolder(DialogKind::Logs, path);
    if (loadReference(path))
        alignReference(true);
}

void LogViewer::compareWithFile(const QString& path)
{
    if (!loadReference(path))
        return;
    // From the library: the best lap of each run meet (the user can pick others with Align Laps).
    if (m_log && m_log->lapMode()) {
        const int run = LogLaps::bestLap(m_log->laps());
        const int reference = LogLaps::bestLap(m_reference->laps());
        if (run >= 0 && reference >= 0)
            m_referenceLaps = std::make_pair(run, reference);
    }
    alignReference(false);
}

bool LogViewer::loadReference(const QString& path)
{
    const LogFileRead read = readLogFile(path);
    auto reference = std::make_shared<const DecodedLog>(read.result ? DecodedLog::decode(read.dataLog) : DecodedLog());
    if (!read.result || reference->samples() == 0) {
        m_prompts.beep();
        m_prompts.message(BoxIcon::Exclamation, QStringLiteral("The reference log could not be used."), BoxButtons::Ok,
                          QStringLiteral("Compare With"),
                          !read.result ? read.result.message
                                       : (reference->status().ok() ? QStringLiteral("It holds no samples.")
                                                                   : reference->status().message));
        return false;
    }
    m_reference = reference;
    m_referenceName = QFileInfo(path).fileName();
    m_referenceLaps.reset();
    ChartData drawn;
    for (int ch = 0; ch < Channels; ++ch)
        drawn.shareChannel(ch, reference->sharedColumn(ch));
    Strip1->setReference(std::move(drawn), 0);
    refreshMath(); // the reference's math traces join its logged ones
    for (QAction* a : {TimeDifference, ClearReference})
        a->setEnabled(true);
    for (int ch = 0; ch < Channels; ++ch)
        RefData[size_t(ch + 1)]->show();
    RefHeading->show();
    return true;
}

// Lap mode: the laps the user picks meet; drag strip: the Start marks meet. ask: offer the lap
// lists (otherwise the laps chosen before, when both logs still have them whole).
void LogViewer::alignReference(bool ask)
{
    if (!m_reference || !Strip1->hasReference())
        return;
    const DecodedLog& reference = *m_reference;
    static const DecodedLog none;
    const DecodedLog& log = m_log ? *m_log : none;
    AlignLaps->setEnabled(log.lapMode());
    std::optional<std::pair<int, int>> laps;
    if (log.lapMode() && !log.laps().empty() && !reference.laps().empty()) {
        auto whole = [](const std::vector<LogLaps::Lap>& list, int i) {
            return i >= 0 && i < int(list.size()) && list[size_t(i)].complete;
        };
        if (ask || !m_referenceLaps)
            if (auto chosen = m_chooseLaps(log.laps(), reference.laps()))
                m_referenceLaps = chosen;
        if (m_referenceLaps && whole(log.laps(), m_referenceLaps->first) &&
            whole(reference.laps(), m_referenceLaps->second))
            laps = m_referenceLaps;
    }
    const LogComparison::Aligned aligned = LogComparison::align(log, reference, laps);
    m_alignment = aligned.alignment;
    m_referenceAlignment = aligned.description;
    m_gap = m_alignment.empty() ? std::vector<double>() : RunAlignment::gap(m_alignment);
    Strip1->setReferenceShift(aligned.shift);
    Strip1->setDifferenceTrace(TimeDifference->isChecked() ? m_gap : std::vector<double>());
    const ByteText how =
        aligned.description.isEmpty() ? ByteText("no common mark, laid from its first sample") : aligned.description;
    setCaptionText(StripChart::MessageSlot, "Reference " + fromDisplay(m_referenceName) + ": " + how);
    RefHeading->setText(QStringLiteral("Reference: %1").arg(m_referenceName));
    RefHeading->setToolTip(toDisplay(how));
    showMathReadout();
    showReferenceReadout();
}

void LogViewer::clearReference()
{
    Strip1->clearReference();
    m_reference.reset();
    m_referenceMath = {};
    showMathReadout();
    m_referenceName.clear();
    m_referenceLaps.reset();
    m_referenceAlignment.clear();
    m_alignment = {};
    m_gap.clear();
    TimeDifference->setChecked(false);
    for (QAction* a : {AlignLaps, TimeDifference, ClearReference})
        a->setEnabled(false);
    for (int ch = 0; ch < Channels; ++ch)
        RefData[size_t(ch + 1)]->hide();
    RefHeading->hide();
    GapData->hide();
}

// The reference's column follows the read-out: its reading at the cursor, or its maximum, minimum
// or average over the same stretch of the chart as this log's; the difference is this log's
// reading less the reference's, each in its own log's units.
void LogViewer::showReferenceReadout()
{
    if (!Strip1 || !Strip1->hasReference() || !m_reference)
        return;
    const DecodedLog& reference = *m_reference;
    const LogHeaderState& header = m_viewer.header;
    const double shift = Strip1->referenceShift();
    const double cursor = Strip1->cursorPosition();
    const double last = double(reference.samples() - 1);
    for (int ch = 0; ch < Channels; ++ch) {
        std::optional<double> mine, theirs; // chart values, each of its own log
        if (m_readout == Readout::Cursor) {
            mine = Strip1->valueAtCursor(ch);
            theirs = Strip1->referenceValueAt(ch, cursor);
        } else {
            const double from = std::max(Strip1->viewLeft() - shift, 0.0);
            const double to = std::min(Strip1->viewRight() - shift, last);
            const ChartData::Figures f = ChartData::columnFigures(reference.column(ch), from, to);
            const ChartData::Figures g = Strip1->data().visibleFigures(ch);
            if (from <= to)
                theirs = m_readout == Readout::Avg ? f.avg : m_readout == Readout::Max ? f.max : f.min;
            mine = m_readout == Readout::Avg ? g.avg : m_readout == Readout::Max ? g.max : g.min;
        }
        QString text;
        if (theirs) {
            const qint16 type = header.ChannelType[size_t(ch)];
            const double difference =
                readingValue(type, *mine, header.pressureInBar(), header.lapMode()) - reference.readingOf(ch, *theirs);
            text = QStringLiteral("%1 (%2)").arg(
                toDisplay(reference.formatted(ch, *theirs)),
                toDisplay(formatNumber(difference, readingPattern(type, header.lapMode()))));
        }
        showReading(RefData[size_t(ch + 1)], text);
    }
    const double gap = RunAlignment::gapAt(m_alignment, qsizetype(std::llround(cursor)));
    GapData->setVisible(true);
    GapData->setText(std::isnan(gap) ? QStringLiteral("Gap: - (the cursor is outside the aligned stretch)")
                                     : QStringLiteral("Gap at the cursor: %1 %2")
                                           .arg(toDisplay(LogComparison::gapText(gap)),
                                                gap >= 0 ? QStringLiteral("ahead") : QStringLiteral("behind")));
}

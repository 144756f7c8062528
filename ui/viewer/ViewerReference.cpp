// The log viewer's reference run: "Compare With..." lays a second log over this one, aligned
// on the Start marks (drag strip) or on a lap of each log (lap mode), with the reference's value
// and the difference in the cursor read-out and an optional time-difference trace. The lap lists,
// the shift and the difference come from RunAlignment; this file binds them to the window.
#include "core/logs/DialogFolder.h"
#include "ui/viewer/LogViewer.h"

#include "core/base/TextFormat.h"
#include "core/logs/FormatReading.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogSeries.h"
#include "ui/viewer/LapChoiceDialog.h"
#include "ui/viewer/StripChart.h"
#include "ui/widgets/ClickLabel.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>

void LogViewer::buildReference()
{
    m_chooseLaps = [this](const std::vector<RunAlignment::Lap>& run, const std::vector<RunAlignment::Lap>& reference) {
        return LapChoiceDialog::choose(run, reference, this);
    };
    View->addSeparator();
    CompareWith = View->addAction(QStringLiteral("Compare &With..."));
    CompareWith->setObjectName(QStringLiteral("CompareWith"));
    AlignLaps = View->addAction(QStringLiteral("Align &Laps..."));
    AlignLaps->setObjectName(QStringLiteral("AlignLaps"));
    TimeDifference = View->addAction(QStringLiteral("Time &Difference Trace"));
    TimeDifference->setObjectName(QStringLiteral("TimeDifference"));
    TimeDifference->setCheckable(true);
    ClearReference = View->addAction(QStringLiteral("Clear Re&ference"));
    ClearReference->setObjectName(QStringLiteral("ClearReference"));
    for (QAction* a : {AlignLaps, TimeDifference, ClearReference})
        a->setEnabled(false);
    connect(CompareWith, &QAction::triggered, this, &LogViewer::compareWith);
    connect(AlignLaps, &QAction::triggered, this, [this] { alignReference(true); });
    connect(TimeDifference, &QAction::toggled, this,
            [this](bool on) { Strip1->setDifferenceTrace(on ? m_difference : std::vector<double>()); });
    connect(ClearReference, &QAction::triggered, this, &LogViewer::clearReference);

    // The reference's reading and the difference beside each channel's value label.
    auto* grid = static_cast<QGridLayout*>(DataFrame->layout());
    for (int ch = 0; ch < Channels; ++ch) {
        auto* label = new ClickLabel(DataFrame);
        label->setObjectName(QStringLiteral("RefData_%1").arg(ch + 1));
        label->setFont(DaTa[size_t(ch + 1)]->font());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFixedSize(110, DaTa[size_t(ch + 1)]->height());
        label->setToolTip(QStringLiteral("The reference's reading (the difference: this log minus the reference)"));
        label->hide();
        RefData[size_t(ch + 1)] = label;
        grid->addWidget(label, ch, 3);
    }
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
    if (m_viewer.header.lapMode()) {
        const int run = RunAlignment::bestLap(RunAlignment::laps(Strip1->data().channel(kMarkerChannel)));
        const int reference = RunAlignment::bestLap(RunAlignment::laps(Strip1->reference().channel(kMarkerChannel)));
        if (run >= 0 && reference >= 0)
            m_referenceLaps = std::make_pair(run, reference);
    }
    alignReference(false);
}

bool LogViewer::loadReference(const QString& path)
{
    const LogFileRead read = readLogFile(path);
    LogHeaderState header;
    LogSeries series;
    const LogDecodeResult decoded = read.result ? decodeLog(read.dataLog, header, series) : LogDecodeResult{};
    if (!read.result || series.count() == 0) {
        m_prompts.beep();
        m_prompts.message(
            BoxIcon::Exclamation, QStringLiteral("The reference log could not be used."), BoxButtons::Ok,
            QStringLiteral("Compare With"),
            !read.result ? read.result.message
                         : (decoded.status.ok() ? QStringLiteral("It holds no samples.") : decoded.status.message));
        return false;
    }
    ChartData reference;
    for (int ch = 0; ch < Channels; ++ch)
        reference.setChannel(ch, std::move(series.channels[size_t(ch)]));
    m_referenceName = QFileInfo(path).fileName();
    Strip1->setReference(std::move(reference), 0);
    for (QAction* a : {TimeDifference, ClearReference})
        a->setEnabled(true);
    AlignLaps->setEnabled(m_viewer.header.lapMode());
    for (int ch = 0; ch < Channels; ++ch)
        RefData[size_t(ch + 1)]->show();
    return true;
}

// Lap mode: the laps the user picks meet; drag strip: the Start marks meet. ask: offer the lap
// lists (otherwise the laps chosen before, when both logs still have them).
void LogViewer::alignReference(bool ask)
{
    if (!Strip1->hasReference())
        return;
    const std::vector<double>& runMarkers = Strip1->data().channel(kMarkerChannel);
    const std::vector<double>& referenceMarkers = Strip1->reference().channel(kMarkerChannel);
    const qsizetype samples = Strip1->pointCount();
    double shift = 0;
    ByteText aligned;
    m_difference.clear();
    if (m_viewer.header.lapMode()) {
        const auto runLaps = RunAlignment::laps(runMarkers);
        const auto referenceLaps = RunAlignment::laps(referenceMarkers);
        if (!runLaps.empty() && !referenceLaps.empty()) {
            if (ask || !m_referenceLaps)
                if (auto chosen = m_chooseLaps(runLaps, referenceLaps))
                    m_referenceLaps = chosen;
            if (m_referenceLaps && m_referenceLaps->first < int(runLaps.size()) &&
                m_referenceLaps->second < int(referenceLaps.size())) {
                const RunAlignment::Lap& run = runLaps[size_t(m_referenceLaps->first)];
                const RunAlignment::Lap& reference = referenceLaps[size_t(m_referenceLaps->second)];
                shift = RunAlignment::shiftFor(run.start, reference.start);
                m_difference = RunAlignment::lapTimeDifference(samples, run, reference);
                aligned = "lap " + plainNumber(reference.number) + " (" + formatNumber(reference.seconds(), "##0.0") +
                          " s) over lap " + plainNumber(run.number) + " (" + formatNumber(run.seconds(), "##0.0") +
                          " s)";
            }
        }
    } else {
        const auto run = RunAlignment::distanceMarks(runMarkers);
        const auto reference = RunAlignment::distanceMarks(referenceMarkers);
        if (run[0] && reference[0]) {
            shift = RunAlignment::shiftFor(*run[0], *reference[0]);
            m_difference = RunAlignment::dragTimeDifference(samples, run, reference);
            aligned = "Start on Start";
        }
    }
    Strip1->setReferenceShift(shift);
    Strip1->setDifferenceTrace(TimeDifference->isChecked() ? m_difference : std::vector<double>());
    setCaptionText(StripChart::MessageSlot,
                   "Reference " + fromDisplay(m_referenceName) + ": " +
                       (aligned.isEmpty() ? ByteText("no common mark, laid from its first sample") : aligned));
    showReferenceReadout();
}

void LogViewer::clearReference()
{
    Strip1->clearReference();
    m_referenceName.clear();
    m_referenceLaps.reset();
    m_difference.clear();
    TimeDifference->setChecked(false);
    for (QAction* a : {AlignLaps, TimeDifference, ClearReference})
        a->setEnabled(false);
    for (int ch = 0; ch < Channels; ++ch)
        RefData[size_t(ch + 1)]->hide();
}

void LogViewer::showReferenceReadout()
{
    if (!Strip1 || !Strip1->hasReference())
        return;
    const LogHeaderState& header = m_viewer.header;
    const double cursor = Strip1->cursorPosition();
    for (int ch = 0; ch < Channels; ++ch) {
        const std::optional<double> reference = Strip1->referenceValueAt(ch, cursor);
        QString text;
        if (reference) {
            const qint16 type = header.ChannelType[size_t(ch)];
            const auto reading = [&](double v) {
                return toDisplay(FormatReading(type, v, header.pressureInBar(), header.lapMode()));
            };
            text = QStringLiteral("%1 (%2)").arg(reading(*reference), reading(Strip1->valueAtCursor(ch) - *reference));
        }
        RefData[size_t(ch + 1)]->setText(text);
    }
}

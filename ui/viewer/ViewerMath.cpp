// The log viewer's math channels, scatter plot and time in bands. The windows take the loaded
// log as plain columns (AnalysisColumns) worked out here from the chart's data and the formula
// library; they hold no part of the viewer.
#include "ui/viewer/LogViewer.h"

#include "core/chart/AnalysisColumns.h"
#include "core/chart/LogMathSource.h"
#include "core/logs/LogCsv.h"
#include "core/logs/LogSeries.h"
#include "ui/viewer/BandsWindow.h"
#include "ui/viewer/MathChannelDialog.h"
#include "ui/viewer/ScatterWindow.h"
#include "ui/viewer/StripChart.h"

#include <QAction>
#include <QMenu>

namespace {

// The loaded log's channel names, as the CSV export names them.
std::array<ByteText, kLogChannels> logNames(const ByteText& dataLog)
{
    LogHeaderState scratch;
    LogSeries ignore;
    return LogCsv::channelNames(DecodeHeader(dataLog, scratch, ignore));
}

} // namespace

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

std::shared_ptr<const AnalysisColumns> LogViewer::analysisColumns()
{
    const ChartData& data = Strip1->data();
    LogMathSource source([&data](int k) -> const std::vector<double>& { return data.channel(k); }, Strip1->pointCount(),
                         logNames(m_app.DataLog), m_viewer.header);
    const MathLibrary::Load library = MathLibrary::load(MathLibrary::defaultPath());
    for (const MathColumn& c : evaluateMathChannels(source, library.channels))
        if (!c.error.ok())
            setCaptionText(StripChart::MessageSlot,
                           "* Math channel " + c.channel.name.toLatin1() + ": " + c.error.message().toLatin1() + " *");
    QList<SampleChoice> extra;
    const LogCsv::SampleRange view =
        LogCsv::samplesWithin(Strip1->viewLeft(), Strip1->viewRight(), Strip1->pointCount());
    if (!view.empty())
        extra.append({QStringLiteral("In view"), {TimeInBands::Samples{view.first, view.last}}});
    if (m_viewer.TimePoint1 != m_viewer.TimePoint2) {
        const LogCsv::SampleRange points =
            LogCsv::samplesWithin(m_viewer.TimePoint1, m_viewer.TimePoint2, Strip1->pointCount());
        if (!points.empty())
            extra.append({QStringLiteral("Between time points"), {TimeInBands::Samples{points.first, points.last}}});
    }
    return std::make_shared<const AnalysisColumns>(::analysisColumns(source, extra));
}

void LogViewer::refreshMath()
{
    const MathLibrary::Load library = MathLibrary::load(MathLibrary::defaultPath());
    m_math = m_log ? mathColumns(*m_log, library.channels) : MathColumns();
    m_referenceMath = m_reference ? mathColumns(*m_reference, library.channels) : MathColumns();
    if (const QStringList problems = m_math.problems(); !problems.isEmpty())
        setCaptionText(StripChart::MessageSlot,
                       "* Math channel " + problems.join(QStringLiteral("; ")).toLatin1() + " *");
}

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

void LogViewer::openTimeInBands()
{
    if (Strip1->pointCount() == 0) {
        m_prompts.beep();
        setCaptionText(StripChart::MessageSlot, "* NO Data *");
        return;
    }
    (new BandsWindow(analysisColumns(), this))->show();
}

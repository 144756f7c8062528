// The log viewer's math channels, scatter plot and time in bands. The windows take the loaded
// log as plain columns (AnalysisColumns) worked out here from the chart's data and the formula
// library; they hold no part of the viewer.
#include "ui/viewer/LogViewer.h"

#include "core/chart/AnalysisColumns.h"
#include "core/chart/ChannelTable.h"
#include "core/chart/LogMathSource.h"
#include "core/logs/LogCsv.h"
#include "core/logs/LogSeries.h"
#include "ui/viewer/BandsWindow.h"
#include "ui/viewer/MathChannelDialog.h"
#include "ui/viewer/ScatterWindow.h"
#include "ui/viewer/StripChart.h"
#include "ui/widgets/ClickLabel.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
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
    buildMathRows();
    showMathReadout();
    if (const QStringList problems = m_math.problems(); !problems.isEmpty())
        setCaptionText(StripChart::MessageSlot,
                       "* Math channel " + problems.join(QStringLiteral("; ")).toLatin1() + " *");
}

void LogViewer::buildMathRows()
{
    auto* grid = static_cast<QGridLayout*>(DataFrame->layout());
    for (const MathRow& row : m_mathRows)
        for (QWidget* w :
             {static_cast<QWidget*>(row.name), static_cast<QWidget*>(row.value), static_cast<QWidget*>(row.reference)})
            delete w;
    m_mathRows.clear();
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
        row.name = new QLabel(m_math.caption(m), DataFrame);
        row.name->setObjectName(QStringLiteral("MathName_%1").arg(m + 1));
        row.value = new ClickLabel(DataFrame);
        row.value->setObjectName(QStringLiteral("MathData_%1").arg(m + 1));
        row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.value->setMargin(2);
        row.reference = new ClickLabel(DataFrame);
        row.reference->setObjectName(QStringLiteral("MathRefData_%1").arg(m + 1));
        row.reference->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.reference->setToolTip(RefData[1]->toolTip());
        row.reference->setVisible(m_reference != nullptr);
        if (!m_math.columns[size_t(m)].error.ok())
            row.name->setToolTip(m_math.columns[size_t(m)].error.message());
        for (QLabel* label : {row.name, static_cast<QLabel*>(row.value), static_cast<QLabel*>(row.reference)}) {
            label->setFont(font);
            label->setFixedHeight(height);
        }
        paint(row.name, m);
        paint(row.value, m);
        grid->addWidget(row.name, Channels + 1 + m, 0);
        grid->addWidget(row.value, Channels + 1 + m, 1);
        grid->addWidget(row.reference, Channels + 1 + m, 3);
        m_mathRows.push_back(row);
    }
    grid->removeWidget(GapData);
    grid->addWidget(GapData, Channels + 1 + m_math.size(), 0, 1, 4);
    grid->setRowStretch(m_mathStretchRow > 0 ? m_mathStretchRow : Channels + 2, 0);
    m_mathStretchRow = Channels + 2 + m_math.size();
    grid->setRowStretch(m_mathStretchRow, 1);
}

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
            const double from = std::max(Strip1->viewLeft() - shift, 0.0);
            const double to =
                std::min(Strip1->viewRight() - shift, double(m_reference ? m_reference->samples() - 1 : 0));
            if (reference && from <= to)
                theirs = figure(m_referenceMath.figures(m, from, to));
        }
        showReading(row.value, toDisplay(m_math.formatted(m, mine)));
        row.reference->setVisible(reference);
        QString text;
        if (reference && !Math::isEmpty(theirs))
            text = QStringLiteral("%1 (%2)").arg(toDisplay(m_math.formatted(m, theirs)),
                                                 toDisplay(m_math.formatted(m, mine - theirs)));
        showReading(row.reference, text);
    }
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

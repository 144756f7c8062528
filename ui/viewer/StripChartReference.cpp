// The strip chart's reference run: a second log laid over this one, lighter and dashed, and the
// time-difference trace.
#include "ui/viewer/StripChart.h"

#include "ui/viewer/ChartPlot.h"
#include "ui/viewer/TraceGraph.h"
#include "ui/viewer/TraceImage.h"

#include <cmath>

namespace {

QColor lighter(const QColor& c)
{
    return QColor::fromRgbF(float((c.redF() + 1) / 2), float((c.greenF() + 1) / 2), float((c.blueF() + 1) / 2));
}

} // namespace

void StripChart::setReference(ChartData reference, double shift)
{
    m_reference = std::move(reference);
    m_hasReference = true;
    m_referenceShift = shift;
    m_scalesStale = m_ownScales; // mapped into the bands on the next drawing
    if (!m_referenceGraphs[0]) {
        m_plot->setCurrentLayer(QStringLiteral("main"));
        for (int ch = 0; ch < Channels; ++ch) {
            auto* graph = new TraceGraph(
                keyAxis(), valueAxis(), [this] { return m_reference.pointCount(); },
                [this] { return m_referenceShift; });
            graph->setAdaptiveSampling(true);
            graph->setAntialiased(false);
            graph->setLayer(m_plot->layer(QStringLiteral("traces")));
            m_referenceGraphs[size_t(ch)] = graph;
        }
    }
    styleReference();
    loadReferenceGraphs();
}

void StripChart::setReferenceShift(double shift)
{
    if (!m_hasReference)
        return;
    m_referenceShift = shift;
    loadReferenceGraphs();
}

void StripChart::loadReferenceGraphs()
{
    const ChartData& drawn = referenceDrawn();
    for (int ch = 0; ch < Channels; ++ch) {
        const auto& samples = drawn.channel(ch);
        QVector<QCPGraphData> points;
        points.reserve(qsizetype(samples.size()));
        for (size_t i = 0; i < samples.size(); ++i)
            points.append(QCPGraphData(double(i) + m_referenceShift, samples[i]));
        m_referenceGraphs[size_t(ch)]->data()->set(points, true);
    }
    m_traces->setReference(&drawn, m_referenceShift);
    schedule(DirtyAll);
}

void StripChart::styleReference()
{
    if (!m_referenceGraphs[0])
        return;
    for (int ch = 0; ch < Channels; ++ch) {
        const TraceStyle& style = m_styles[size_t(ch)];
        QCPGraph* graph = m_referenceGraphs[size_t(ch)];
        graph->setPen(QPen(lighter(style.colour), style.width, Qt::DashLine));
        graph->setVisible(style.visible && m_hasReference);
    }
}

void StripChart::clearReference()
{
    m_hasReference = false;
    m_reference.clear();
    m_referenceShown.clear();
    for (TraceGraph*& graph : m_referenceGraphs) {
        if (graph)
            m_plot->removeGraph(graph);
        graph = nullptr;
    }
    setDifferenceTrace({});
    m_traces->setReference(nullptr, 0);
    schedule(DirtyAll);
}

std::optional<double> StripChart::referenceValueAt(int channel, double position) const
{
    const double at = position - m_referenceShift;
    if (!m_hasReference || at < 0 || at > double(m_reference.pointCount() - 1))
        return std::nullopt;
    return m_reference.valueAt(channel, at);
}

void StripChart::setDifferenceTrace(const std::vector<double>& seconds)
{
    if (seconds.empty()) {
        if (m_differenceGraph)
            m_plot->removeGraph(m_differenceGraph);
        m_differenceGraph = nullptr;
        schedule(DirtyAll);
        return;
    }
    if (!m_differenceGraph) {
        m_plot->setCurrentLayer(QStringLiteral("main"));
        m_differenceGraph = m_plot->addGraph(keyAxis(), valueAxis());
        m_differenceGraph->setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
        m_differenceGraph->setAdaptiveSampling(true);
        m_differenceGraph->setName(QStringLiteral("Time difference (tenths of a second)"));
    }
    QVector<QCPGraphData> points;
    points.reserve(qsizetype(seconds.size()));
    for (size_t i = 0; i < seconds.size(); ++i)
        points.append(QCPGraphData(double(i), std::isnan(seconds[i]) ? qQNaN() : seconds[i] * 10));
    m_differenceGraph->data()->set(points, true);
    schedule(DirtyAll);
}

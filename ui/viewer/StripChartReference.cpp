// The strip chart's reference run: a second log laid over this one, lighter and dashed, and the
// time-difference trace.
#include "ui/viewer/StripChart.h"

#include "ui/viewer/ChartPlot.h"
#include "ui/viewer/TraceGraph.h"
#include "ui/viewer/TraceImage.h"

#include <cmath>

namespace {

// Halfway from the colour to white, each component as (c + 1) / 2: red (1, 0, 0) becomes (1, 0.5,
// 0.5). TraceImage works the same shade out for the reference lines it draws itself, so graph and
// image agree.
QColor lighter(const QColor& c)
{
    return QColor::fromRgbF(float((c.redF() + 1) / 2), float((c.greenF() + 1) / 2), float((c.blueF() + 1) / 2));
}

// The gap axis: round steps of seconds within its band only (-reach..+reach), 0 among them.
class GapTicker : public QCPAxisTicker {
public:
    explicit GapTicker(double reach) : m_reach(reach) { }

    // The axis's reach for the largest gap: the next step of 1, 2, 5 x 10^n at or above it.
    static double reachFor(double largest)
    {
        // Each pass multiplies by 2, 2.5, 2 in turn, a factor of ten every three passes. Largest
        // 3.7 goes 0.1, 0.2, 0.5, 1, 2, 5 and gives 5. Largest 0 gives 0.1. The 60-pass bound
        // stops the climb at 0.1 x 10^20.
        double reach = 0.1;
        for (int i = 0; reach < largest && i < 60; ++i)
            reach *= (i % 3 == 1) ? 2.5 : 2; // 0.1, 0.2, 0.5, 1, 2, 5, ...
        return reach;
    }

protected:
    QVector<double> createTickVector(double, const QCPRange&) override
    {
        // Five ticks at -reach, -reach/2, 0, +reach/2 and +reach whatever the axis range; reach 5
        // gives -5, -2.5, 0, 2.5, 5.
        const double step = m_reach / 2;
        QVector<double> ticks;
        for (int i = -2; i <= 2; ++i)
            ticks.append(i * step);
        return ticks;
    }
    QString getTickLabel(double tick, const QLocale&, QChar, int) override
    {
        // A tick within a billionth of the reach reads as a plain 0. Positive ticks get a plus
        // sign, to three significant digits: 2.5 reads "+2.5".
        if (std::fabs(tick) < m_reach * 1e-9)
            return QStringLiteral("0");
        return (tick > 0 ? QStringLiteral("+") : QString()) + QString::number(tick, 'g', 3);
    }

private:
    double m_reach;
};

} // namespace

// The reference is taken by move and given this log's count of math channels, so channel ch means
// the same on both.
void StripChart::setReference(ChartData reference, double shift)
{
    m_reference = std::move(reference);
    m_reference.setMathChannels(channelCount() - Channels); // the same channels as this log
    m_hasReference = true;
    m_referenceShift = shift;
    // With own scales on, the reference is mapped into this log's bands on the next rebuild; with
    // them off, nothing is pending.
    m_scalesStale = m_ownScales; // mapped into the bands on the next drawing
    // Graphs are made only while none exist, one per channel counted now. Later calls reuse them,
    // and clearReference empties the list so the next reference makes them anew.
    if (m_referenceGraphs.empty())
        for (int ch = 0; ch < channelCount(); ++ch)
            m_referenceGraphs.push_back(newTraceGraph(true));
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

// Sample i is keyed at i + shift: shift 10 puts sample 0 at key 10. Keys rise with i, so the data
// is handed over as already sorted. TraceImage gets the same data and shift, so its image lines
// fall where the graphs would draw.
void StripChart::loadReferenceGraphs()
{
    const ChartData& drawn = referenceDrawn();
    for (int ch = 0; ch < int(m_referenceGraphs.size()); ++ch) {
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
    for (int ch = 0; ch < int(m_referenceGraphs.size()); ++ch) {
        const TraceStyle& style = m_styles[size_t(ch)];
        QCPGraph* graph = m_referenceGraphs[size_t(ch)];
        graph->setPen(QPen(lighter(style.colour), style.width, Qt::DashLine));
        // A reference trace shows only while its channel is shown and a reference is set.
        graph->setVisible(style.visible && m_hasReference);
    }
}

// The gap trace goes too, since it measures against this reference. TraceImage is given no
// reference, so it stops drawing reference lines.
void StripChart::clearReference()
{
    m_hasReference = false;
    m_reference.clear();
    m_referenceShown.clear();
    for (TraceGraph* graph : m_referenceGraphs)
        m_plot->removeGraph(graph);
    m_referenceGraphs.clear();
    setDifferenceTrace({});
    m_traces->setReference(nullptr, 0);
    schedule(DirtyAll);
}

void StripChart::loadReferenceChannel(int channel, std::vector<double> values)
{
    if (!m_hasReference || channel < 0 || channel >= m_reference.channelCount())
        return;
    m_reference.setChannel(channel, std::move(values));
    m_scalesStale = m_ownScales;
    loadReferenceGraphs();
}

std::optional<double> StripChart::referenceValueAt(int channel, double position) const
{
    // The drawing's mapping reversed: shift 10 and position 15.5 read reference sample 5.5,
    // interpolated by valueAt. Positions before sample 0 or after the last give nothing; an empty
    // reference gives nothing anywhere.
    const double at = position - m_referenceShift;
    if (!m_hasReference || at < 0 || at > double(m_reference.pointCount() - 1))
        return std::nullopt;
    return m_reference.valueAt(channel, at);
}

QCPAxis* StripChart::gapAxis() const { return m_orientation == 1 ? m_plot->xAxis2 : m_plot->yAxis2; }

QString StripChart::gapAxisName() const
{
    if (!m_differenceGraph)
        return {};
    // Across, the name is the caption item in the band; rotated, it is the axis's label.
    return m_gapCaption ? m_gapCaption->text() : gapAxis()->label();
}

void StripChart::setDifferenceTrace(const std::vector<double>& seconds)
{
    // An empty trace removes the graph and caption and hides both second axes before the ranges
    // are laid out again.
    if (seconds.empty()) {
        if (m_differenceGraph)
            m_plot->removeGraph(m_differenceGraph);
        m_differenceGraph = nullptr;
        if (m_gapCaption)
            m_plot->removeItem(m_gapCaption);
        m_gapCaption = nullptr;
        m_plot->xAxis2->setVisible(false);
        m_plot->yAxis2->setVisible(false);
        applyRanges();
        schedule(DirtyAll);
        return;
    }
    // Only finite gaps count toward the reach: {-0.3, 0.15, NaN} gives largest 0.3 and reach 0.5.
    double largest = 0;
    for (double g : seconds)
        if (std::isfinite(g))
            largest = std::max(largest, std::fabs(g));
    m_gapReach = GapTicker::reachFor(largest);
    // The graph is made once, on the keys and gap axis current at that moment.
    if (!m_differenceGraph) {
        m_plot->setCurrentLayer(QStringLiteral("main"));
        m_differenceGraph = m_plot->addGraph(keyAxis(), gapAxis());
        m_differenceGraph->setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
        m_differenceGraph->setAdaptiveSampling(true);
        m_differenceGraph->setName(QStringLiteral("Gap to the reference (s, + ahead)"));
    }
    styleGapAxis();
    QVector<QCPGraphData> points;
    points.reserve(qsizetype(seconds.size()));
    // Keyed by this log's sample index, without the shift. A NaN stays NaN, so no point is drawn
    // there.
    for (size_t i = 0; i < seconds.size(); ++i)
        points.append(QCPGraphData(double(i), std::isnan(seconds[i]) ? qQNaN() : seconds[i]));
    m_differenceGraph->data()->set(points, true);
    applyRanges();
    schedule(DirtyAll);
}

void StripChart::styleGapAxis()
{
    QCPAxis* axis = gapAxis();
    axis->setVisible(true);
    // The axis's name stands in the gap's band, at its top right (rotated, the axis along the top
    // takes it as its label).
    const bool across = m_orientation == 0;
    axis->setLabel(across ? QString() : GapAxisName);
    if (across && !m_gapCaption) {
        m_gapCaption = new QCPItemText(m_plot);
        m_gapCaption->setLayer(m_differenceGraph->layer());
        m_gapCaption->setClipToAxisRect(true);
        m_gapCaption->position->setAxisRect(m_plot->axisRect());
        // X is a share of the axis rect's width and Y is in gap seconds. Coordinates (0.995,
        // reach) with top-right alignment hang the name just inside the right edge, below the
        // band's top value.
        m_gapCaption->position->setTypeX(QCPItemPosition::ptAxisRectRatio);
        m_gapCaption->position->setTypeY(QCPItemPosition::ptPlotCoords);
        m_gapCaption->setPositionAlignment(Qt::AlignRight | Qt::AlignTop);
        m_gapCaption->setText(GapAxisName);
    } else if (!across && m_gapCaption) {
        m_plot->removeItem(m_gapCaption);
        m_gapCaption = nullptr;
    }
    if (m_gapCaption) {
        // The axes are set on every call because the key axis and gap axis change with the
        // orientation.
        m_gapCaption->position->setAxes(keyAxis(), axis);
        m_gapCaption->position->setCoords(0.995, m_gapReach);
    }
    // A fresh ticker carries the current reach, so the ticks follow a changed largest gap.
    axis->setTicker(QSharedPointer<QCPAxisTicker>(new GapTicker(m_gapReach)));
}

// The strip chart's own scales (each channel shown in a band of its own, OwnScales, the value
// axis reading in one channel's values) and what the mouse shows when it rests on the chart.
#include "ui/viewer/StripChart.h"

#include "ui/viewer/ChartPlot.h"
#include "ui/viewer/TraceImage.h"

#include <QToolTip>

namespace {

// Own scales: ticks at round values of one channel, in its band, labelled in its readings.
class BandTicker : public QCPAxisTicker {
public:
    explicit BandTicker(const StripChart& chart) : m_chart(chart) { }

protected:
    QVector<double> createTickVector(double, const QCPRange&) override
    {
        QVector<double> ticks;
        if (const OwnScales::Band* band = OwnScales::bandOf(m_chart.bands(), m_chart.scaleChannel()))
            for (double v : OwnScales::ticks(*band, 4))
                ticks.append(band->toAxis(v));
        return ticks;
    }
    QString getTickLabel(double tick, const QLocale&, QChar, int) override { return m_chart.scaleLabel(tick); }

private:
    const StripChart& m_chart;
};

} // namespace

void StripChart::setOwnScales(bool on)
{
    m_ownScales = on;
    m_scalesStale = on;
    if (!on) {
        m_bands.clear();
        m_shown.clear();
        m_referenceShown.clear();
        m_traces->setFillBases({});
        if (m_hasReference)
            loadReferenceGraphs();
    }
    reloadGraphs();
    m_traces->setData(drawnData());
    applyValueTicker();
    schedule(DirtyAll);
}

void StripChart::setScaleChannel(int channel)
{
    if (channel == m_scaleChannel || channel < 0 || channel >= channelCount())
        return;
    m_scaleChannel = channel;
    if (m_ownScales) {
        applyValueTicker();
        schedule(DirtyAll);
    }
}

void StripChart::rebuildScales()
{
    m_scalesStale = false;
    std::vector<int> shown;
    for (int ch = 0; ch < channelCount(); ++ch)
        if (m_styles[size_t(ch)].visible)
            shown.push_back(ch);
    m_bands = OwnScales::layout(shown, m_data, -25, 150);
    m_shown.clear();
    m_shown.setMathChannels(channelCount() - Channels);
    m_referenceShown.setMathChannels(channelCount() - Channels);
    for (int ch = 0; ch < channelCount(); ++ch) {
        const OwnScales::Band* band = OwnScales::bandOf(m_bands, ch);
        m_shown.setChannel(ch, band ? OwnScales::mapped(*band, m_data.channel(ch)) : m_data.channel(ch));
        // A reference is drawn in this log's bands, so that like meets like.
        if (m_hasReference)
            m_referenceShown.setChannel(ch, band ? OwnScales::mapped(*band, m_reference.channel(ch))
                                                 : m_reference.channel(ch));
    }
    if (m_hasReference)
        loadReferenceGraphs();
    if (!OwnScales::bandOf(m_bands, m_scaleChannel) && !m_bands.empty())
        m_scaleChannel = m_bands.front().channel;
    std::vector<double> bases(static_cast<size_t>(channelCount())); // a fill stays in its band
    for (const OwnScales::Band& band : m_bands)
        bases[size_t(band.channel)] = band.fillBase();
    m_traces->setFillBases(bases);
    reloadGraphs();
    m_traces->setData(m_shown);
    applyValueTicker();
}

void StripChart::applyValueTicker()
{
    QCPAxis* value = valueAxis();
    value->setTicker(m_ownScales ? QSharedPointer<QCPAxisTicker>(new BandTicker(*this))
                                 : QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    const bool named = m_ownScales && m_scaleTexts.name;
    value->setLabel(named ? m_scaleTexts.name(m_scaleChannel) : QString());
}

QString StripChart::scaleLabel(double axisValue) const
{
    const OwnScales::Band* band = OwnScales::bandOf(m_bands, m_scaleChannel);
    if (!band)
        return {};
    const double value = band->fromAxis(axisValue);
    return m_scaleTexts.reading ? m_scaleTexts.reading(m_scaleChannel, value) : QString::number(value, 'g', 6);
}

void StripChart::showLabelTip(const QPointF& pos)
{
    // Own scales: the axis reads in the values of the channel under the mouse.
    if (m_ownScales) {
        const double axis = valueAxis()->pixelToCoord(valueAxis()->orientation() == Qt::Horizontal ? pos.x() : pos.y());
        if (const OwnScales::Band* band = OwnScales::bandAt(m_bands, axis); band && band->channel != m_scaleChannel) {
            m_scaleChannel = band->channel;
            applyValueTicker();
            schedule(DirtyAll);
        }
    }
    const QString labels = m_marks.labelsNear(pos);
    if (labels.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(m_plot->mapToGlobal(pos.toPoint()), labels, m_plot);
}

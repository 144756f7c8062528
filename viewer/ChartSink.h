#pragma once
// The strip chart as the decoder's record sink: one point per channel per record.
#include "logs/LogDecoder.h"
#include "viewer/StripChart.h"

class ChartSink : public LogSink {
public:
    explicit ChartSink(StripChart& chart) : m_chart(chart) {}

    void clear() override
    {
        m_chart.clear();
        m_chart.setPointCount(0);
    }
    void addRecord(const std::array<double, kLogChannels>& values) override
    {
        for (int ch = 0; ch < kLogChannels; ++ch)
            m_chart.addPoint(ch, values[size_t(ch)]);
        // The timing marks of the marker channel (kMarkerChannel) are added here, with the
        // record as the newest sample, when the viewer's time points are built.
    }
    // After the last record: the log length, once the chart holds more than two points.
    void finish()
    {
        if (m_chart.pointCount() > 2)
            m_chart.setLogLength(m_chart.pointCount());
    }

private:
    StripChart& m_chart;
};

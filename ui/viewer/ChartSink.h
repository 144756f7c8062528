#pragma once
// The strip chart as the decoder's record sink: one point per channel per record.
#include "core/chart/ViewerState.h"
#include "core/logs/LogDecoder.h"
#include "core/logs/LogMarkers.h"
#include "ui/viewer/StripChart.h"

class ChartSink : public LogSink {
public:
    // state: the log's mode and the last marker value, kept from one load to the next.
    ChartSink(StripChart& chart, ViewerState& state) : m_chart(chart), m_state(state) { }

    void clear() override
    {
        m_chart.clear();
        m_chart.setPointCount(0);
    }
    void addRecord(const std::array<double, kLogChannels>& values) override
    {
        for (int ch = 0; ch < kLogChannels; ++ch)
            m_chart.addPoint(ch, values[size_t(ch)]);
        // The dash's timing marks, with this record as the newest sample.
        if (auto mark = markerStep(values[kMarkerChannel], m_state.LastMarker, m_state.header.lapMode())) {
            m_chart.setMarkColour(Qt::black);
            m_chart.setMarkStyle(4);
            m_chart.addMark(mark->value);
            if (mark->text)
                m_chart.addText(mark->textHeight, toDisplay(*mark->text));
        }
    }
    // After the last record: the log length, once the chart holds more than two points.
    void finish()
    {
        if (m_chart.pointCount() > 2)
            m_chart.setLogLength(m_chart.pointCount());
    }

private:
    StripChart& m_chart;
    ViewerState& m_state;
};

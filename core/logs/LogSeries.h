#pragma once
// A LogSink that keeps the decoded records as 33 columns of chart values, for a chart that takes
// each trace in one call (and for tests and the benchmark). Sample n of every channel is record n.
#include "core/logs/LogDecoder.h"
#include <array>
#include <vector>

class LogSeries : public LogSink {
public:
    std::array<std::vector<double>, kLogChannels> channels; // move into the chart's channels

    qsizetype count() const { return qsizetype(channels[0].size()); }

    void clear() override;
    void expectRecords(qsizetype atMost) override;
    void addRecord(const std::array<double, kLogChannels>& values) override;
};

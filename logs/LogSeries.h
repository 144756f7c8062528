#pragma once
// A LogSink that keeps the decoded records as 33 columns of chart values, for a chart that takes
// each trace in one call (and for tests and the benchmark). Sample n of every channel is record n.
#include "logs/LogDecoder.h"
#include <QList>
#include <array>

class LogSeries : public LogSink {
public:
    std::array<QList<double>, kLogChannels> channels;

    qsizetype count() const { return channels[0].size(); }

    void clear() override;
    void expectRecords(qsizetype atMost) override;
    void addRecord(const std::array<double, kLogChannels>& values) override;
};

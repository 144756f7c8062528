/*
 * Keeps each decoded record as one value per channel, appending to every channel together so that
 * all channels stay the same length.
 */
#include "core/logs/LogSeries.h"

void LogSeries::clear()
{
    for (std::vector<double>& c : channels)
        c.clear();
}

void LogSeries::expectRecords(qsizetype atMost)
{
    for (std::vector<double>& c : channels)
        c.reserve(c.size() + size_t(atMost));
}

void LogSeries::addRecord(const std::array<double, kLogChannels>& values)
{
    for (int k = 0; k < kLogChannels; ++k)
        channels[size_t(k)].push_back(values[size_t(k)]);
}

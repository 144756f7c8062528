/*
 * Appends each record's values to all kLogChannels columns, so every channel grows by one per
 * record.
 */
#include "logs/LogSeries.h"

void LogSeries::clear()
{
    for (QList<double>& c : channels)
        c.clear();
}

void LogSeries::expectRecords(qsizetype atMost)
{
    for (QList<double>& c : channels)
        c.reserve(c.size() + atMost);
}

void LogSeries::addRecord(const std::array<double, kLogChannels>& values)
{
    for (int k = 0; k < kLogChannels; ++k)
        channels[size_t(k)].append(values[size_t(k)]);
}

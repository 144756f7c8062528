/*
 * Builds the statistics text: a dated header, then one line per channel with the maximum, minimum
 * and average written by a reading function. The channel form looks up the channel's type in the
 * header state and formats each figure through FormatReading. statisticsTable repeats this for
 * every channel in order.
 */
#include "core/logs/LogStatistics.h"

#include "core/base/TextFormat.h"
#include "core/logs/FormatReading.h"

ByteText statisticsHeader(const QDateTime& moment)
{
    return ByteText("DataLOG STATISTICS - ") + TAB + formatDateTime(moment, "hh:mm:ss am/pm   dddd, mmmm d, yyyy") +
           CRLF + CRLF;
}

ByteText statisticsLine(int channel, const ByteText& caption, const ChannelStatistics& figures,
                        const LogHeaderState& state)
{
    // The type is read once, outside the lambda, and captured by reference for all three figures.
    const qint16 type = state.ChannelType[size_t(channel)];
    return statisticsLine(caption, figures, [&](double value) {
        return FormatReading(type, value, state.pressureInBar(), state.lapMode());
    });
}

ByteText statisticsLine(const ByteText& caption, const ChannelStatistics& figures,
                        const std::function<ByteText(double)>& reading)
{
    // Two TABs separate each part of the line.
    const ByteText gap(2, TAB);
    return "--> " + caption + gap + "Max " + reading(figures.max) + gap + "Min " + reading(figures.min) + gap + "Avg " +
           reading(figures.avg) + CRLF;
}

ByteText statisticsTable(const QDateTime& moment, const std::array<ByteText, kLogChannels>& captions,
                         const std::array<ChannelStatistics, kLogChannels>& figures, const LogHeaderState& state)
{
    ByteText table = statisticsHeader(moment);
    for (int k = 0; k < kLogChannels; ++k)
        table += statisticsLine(k, captions[size_t(k)], figures[size_t(k)], state);
    return table;
}

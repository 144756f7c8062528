#pragma once
// The statistics table of a whole log: a dated header, then one line per channel with its
// maximum, minimum and average as the dash logged them. The viewer puts it in front of the
// information text; the command-line tool prints it.
#include "core/base/ByteText.h"
#include "core/logs/LogDecoder.h"
#include <QDateTime>
#include <array>
#include <functional>

struct ChannelStatistics {
    double max = 0; // chart values
    double min = 0;
    double avg = 0;
};

// "DataLOG STATISTICS - " TAB "hh:mm:ss am/pm   dddd, mmmm d, yyyy" CR LF CR LF.
ByteText statisticsHeader(const QDateTime& moment);

// One line of channel k: "--> " caption TAB TAB "Max " .. TAB TAB "Min " .. TAB TAB "Avg " .. CR LF,
// each figure through FormatReading with the channel's type.
ByteText statisticsLine(int channel, const ByteText& caption, const ChannelStatistics& figures,
                        const LogHeaderState& state);
// The same line with each figure written by `reading` (a math channel with its decimals).
ByteText statisticsLine(const ByteText& caption, const ChannelStatistics& figures,
                        const std::function<ByteText(double)>& reading);

// The header and the 33 lines.
ByteText statisticsTable(const QDateTime& moment, const std::array<ByteText, kLogChannels>& captions,
                         const std::array<ChannelStatistics, kLogChannels>& figures, const LogHeaderState& state);

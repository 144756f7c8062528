#pragma once
// A decoded log as comma-separated values: a header row "time_s" and the 33 channel names, then
// one row per sample with its time in seconds and every channel's reading (or raw value), as
// `dashctl log csv` and the viewer's "Export Range..." write it. Written straight into one
// buffer, with each channel's number pattern read once.
#include "core/base/ByteText.h"
#include "core/logs/DecodedLog.h"
#include "core/logs/LogDecoder.h"

#include <array>
#include <vector>

namespace LogCsv {

using Channels = std::array<std::vector<double>, kLogChannels>;

// The samples first..last (inclusive) whose times lie in fromSeconds..toSeconds; empty (first >
// last) when none does. Sample n lies at n / 10 s.
struct SampleRange {
    qsizetype first = 0;
    qsizetype last = -1;
    bool empty() const { return first > last; }
};
SampleRange samplesBetween(double fromSeconds, double toSeconds, qsizetype samples);
// The same for chart positions (samples, fractional): the whole samples from..to.
SampleRange samplesWithin(double fromSample, double toSample, qsizetype samples);
SampleRange allSamples(qsizetype samples);

// A column after the logged ones (a math channel): its readings with a fixed number of
// decimals, empty values (NaN) as empty cells.
struct ExtraColumn {
    ByteText name;
    std::vector<double> values;
    int decimals = 2;
};

// raw: the values as they stand (plain numbers); otherwise each channel's reading by its type.
ByteText write(const Channels& channels, const std::array<ByteText, kLogChannels>& names, const LogHeaderState& state,
               bool raw, SampleRange range, const std::vector<ExtraColumn>& extra = {});

// A decoded log's samples in range, under its channel names; raw when it was decoded raw.
ByteText write(const DecodedLog& log, SampleRange range, const std::vector<ExtraColumn>& extra = {});

// The channel names of a log's name line (trimmed), "channel k" where it has none.
std::array<ByteText, kLogChannels> channelNames(const LogHeaderInfo& header);

} // namespace LogCsv

#include "core/logs/LogCsv.h"

#include "core/base/CsvWriter.h"
#include "core/base/TextFormat.h"
#include "core/logs/FormatReading.h"

#include <cmath>
#include <memory>

namespace LogCsv {

namespace {

constexpr double SamplesPerSecond = 10;

// A raw value as a plain number: whole values (what the dash logs) without a detour.
void appendPlain(ByteText& out, double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[24];
        char* end = buf + sizeof buf;
        char* p = end;
        auto n = quint64(std::fabs(v));
        do {
            *--p = char('0' + n % 10);
            n /= 10;
        } while (n);
        if (v < 0)
            *--p = '-';
        out.append(p, end - p);
        return;
    }
    out += QByteArray::number(v, 'g', 15);
}

} // namespace

SampleRange samplesWithin(double fromSample, double toSample, qsizetype samples)
{
    if (std::isnan(fromSample) || std::isnan(toSample) || samples <= 0)
        return {};
    if (fromSample > toSample)
        std::swap(fromSample, toSample);
    // A hair of slack: a bound of 12.3 s is sample 123 even when x 10 lands just off it.
    const double first = std::ceil(fromSample - 1e-5);
    const double last = std::floor(toSample + 1e-5);
    if (last < 0 || first > double(samples - 1))
        return {};
    return {qsizetype(std::max(first, 0.0)), qsizetype(std::min(last, double(samples - 1)))};
}

SampleRange samplesBetween(double fromSeconds, double toSeconds, qsizetype samples)
{
    return samplesWithin(fromSeconds * SamplesPerSecond, toSeconds * SamplesPerSecond, samples);
}

SampleRange allSamples(qsizetype samples)
{
    return {0, samples - 1};
}

ByteText write(const Channels& channels, const std::array<ByteText, kLogChannels>& names,
               const LogHeaderState& state, bool raw, SampleRange range)
{
    QList<ByteText> header{"time_s"};
    for (const ByteText& name : names)
        header.append(name);
    ByteText out = Csv::row(header);

    const qsizetype samples = qsizetype(channels[0].size());
    range.first = std::max<qsizetype>(range.first, 0);
    range.last = std::min(range.last, samples - 1);
    if (range.empty())
        return out;

    const bool bar = state.pressureInBar(), lap = state.lapMode();
    std::vector<NumberPattern> patterns;
    std::array<ReadingScale, kLogChannels> scales{};
    patterns.reserve(kLogChannels);
    for (int k = 0; k < kLogChannels; ++k) {
        const qint16 type = state.ChannelType[size_t(k)];
        patterns.emplace_back(readingPattern(type, lap));
        scales[size_t(k)] = readingScale(type, bar, lap);
    }
    const NumberPattern time("0.0");
    out.reserve(out.size() + (range.last - range.first + 1) * kLogChannels * 8);
    for (qsizetype n = range.first; n <= range.last; ++n) {
        time.appendTo(out, double(n) / SamplesPerSecond);
        for (int k = 0; k < kLogChannels; ++k) {
            out += ',';
            const double v = channels[size_t(k)][size_t(n)];
            if (raw)
                appendPlain(out, v);
            else
                patterns[size_t(k)].appendTo(out, scales[size_t(k)].apply(v));
        }
        out += CRLF;
    }
    return out;
}

std::array<ByteText, kLogChannels> channelNames(const LogHeaderInfo& header)
{
    std::array<ByteText, kLogChannels> names;
    for (int k = 0; k < kLogChannels; ++k)
        names[size_t(k)] = header.names ? (*header.names)[size_t(k)].trimmed() : "channel " + QByteArray::number(k);
    return names;
}

} // namespace LogCsv

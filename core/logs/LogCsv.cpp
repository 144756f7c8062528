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

SampleRange samplesBetween(double fromSeconds, double toSeconds, qsizetype samples)
{
    if (std::isnan(fromSeconds) || std::isnan(toSeconds) || samples <= 0)
        return {};
    if (fromSeconds > toSeconds)
        std::swap(fromSeconds, toSeconds);
    // Times are tenths: a bound typed as 12.3 means sample 123 even when x 10 lands a hair off.
    const double first = std::ceil(fromSeconds * SamplesPerSecond - 1e-6);
    const double last = std::floor(toSeconds * SamplesPerSecond + 1e-6);
    SampleRange r;
    r.first = qsizetype(std::max(first, 0.0));
    r.last = qsizetype(std::min(last, double(samples - 1)));
    if (last < 0 || first > double(samples - 1))
        return {};
    return r;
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

} // namespace LogCsv

/*
 * Writes log samples as CSV. The header row holds time_s, the channel names and any extra columns,
 * followed by one CRLF-ended row per sample of a clamped range. Chart values are turned back into
 * readings using each channel's scale and pattern, worked out once before the rows. Raw values are
 * written as plain numbers through a fast path for whole values, tenths and hundredths. The range
 * helpers turn seconds or fractional samples into inclusive index ranges, and both write overloads
 * only gather column pointers for writeColumns.
 */
#include "core/logs/LogCsv.h"

#include "core/base/CsvWriter.h"
#include "core/base/TextFormat.h"
#include "core/logs/FormatReading.h"
#include "core/logs/math/MathLibrary.h"

#include <charconv>
#include <cmath>
#include <memory>

namespace LogCsv {

namespace {

// Drives both the time column and samplesBetween.
constexpr double SamplesPerSecond = 10;

// A raw value as a plain number: whole values (what the dash logs) without a detour.
// digits of n with a decimal point before the last `decimals` of them.
void appendScaled(ByteText& out, quint64 n, int decimals, bool negative)
{
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    for (int i = 0; i <= decimals || n; ++i) {
        if (decimals > 0 && i == decimals)
            *--p = '.';
        *--p = char('0' + n % 10);
        n /= 10;
    }
    if (negative)
        *--p = '-';
    out.append(p, end - p);
}

// A raw value as plainNumber writes it ("%.15g").
void appendPlain(ByteText& out, double v)
{
    const double magnitude = std::fabs(v);
    // Below 1e13, magnitude * 100 stays under 2^53, so the rounded value converts to quint64
    // exactly.
    if (magnitude < 1e13) {
        // Whole values, tenths and hundredths (what the dash logs): when the scaled value read
        // back is v itself, those digits are v's shortest text.
        double scale = 1;
        for (int decimals = 0; decimals <= 2; ++decimals, scale *= 10) {
            const double scaled = std::round(magnitude * scale);
            // The scaled digits are read back and compared. 0.1 * 10 rounds to 1, and 1 / 10 ==
            // 0.1, so "0.1" is written. 0.123 fails all three scales and goes on.
            if (scaled / scale == magnitude) {
                // Only a nonzero negative value gets a minus sign, so -0.0 prints as "0".
                appendScaled(out, quint64(scaled), decimals, v < 0 && scaled != 0);
                return;
            }
        }
    }
    // In the range where %.15g writes plain decimals, the shortest text that reads back as v is
    // the same text whenever it has at most 15 significant digits (a value read from the log).
    if (magnitude >= 1e-4 && magnitude < 1e15) {
        char buf[48];
        // Without a precision, to_chars gives the shortest fixed text that reads back as v.
        const auto [end, error] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        if (error == std::errc()) {
            int significant = 0;
            bool leading = true;
            // Counts digits from the first nonzero one on, skipping the point and the sign;
            // "0.000123" has 3.
            for (const char* p = buf; p < end; ++p) {
                if (*p < '0' || *p > '9')
                    continue;
                leading = leading && *p == '0';
                significant += leading ? 0 : 1;
            }
            if (significant <= 15) {
                out.append(buf, end - buf);
                return;
            }
        }
    }
    // The remaining values get the general format with 15 significant digits.
    out += QByteArray::number(v, 'g', 15);
}

} // namespace

SampleRange samplesWithin(double fromSample, double toSample, qsizetype samples)
{
    // Bounds may come in either order. NaN bounds or a log without samples give SampleRange{}.
    if (std::isnan(fromSample) || std::isnan(toSample) || samples <= 0)
        return {};
    if (fromSample > toSample)
        std::swap(fromSample, toSample);
    // A hair of slack: a bound of 12.3 s is sample 123 even when x 10 lands just off it.
    const double first = std::ceil(fromSample - 1e-5);
    const double last = std::floor(toSample + 1e-5);
    // A span wholly before or after the samples gives SampleRange{}. Otherwise the range is
    // clamped to 0 .. samples - 1.
    if (last < 0 || first > double(samples - 1))
        return {};
    return {qsizetype(std::max(first, 0.0)), qsizetype(std::min(last, double(samples - 1)))};
}

SampleRange samplesBetween(double fromSeconds, double toSeconds, qsizetype samples)
{
    return samplesWithin(fromSeconds * SamplesPerSecond, toSeconds * SamplesPerSecond, samples);
}

// Inclusive at both ends, so a log without samples gives {0, -1}.
SampleRange allSamples(qsizetype samples) { return {0, samples - 1}; }

namespace {

using ColumnRefs = std::array<const std::vector<double>*, kLogChannels>;

// Takes the columns through pointers, so both overloads share one writer without copying samples.
// Channel 0's length sets the sample count.
ByteText writeColumns(const ColumnRefs& channels, const std::array<ByteText, kLogChannels>& names,
                      const LogHeaderState& state, bool raw, SampleRange range, const std::vector<ExtraColumn>& extra)
{
    QList<ByteText> header{"time_s"};
    for (const ByteText& name : names)
        header.append(name);
    for (const ExtraColumn& column : extra)
        header.append(column.name);
    ByteText out = Csv::row(header);

    const qsizetype samples = qsizetype(channels[0]->size());
    range.first = std::max<qsizetype>(range.first, 0);
    // Any requested range is clamped to the samples; an empty result writes the header row only.
    range.last = std::min(range.last, samples - 1);
    if (range.empty())
        return out;

    const bool bar = state.pressureInBar(), lap = state.lapMode();
    std::vector<NumberPattern> patterns;
    // Scales and patterns are found once per channel rather than once per cell.
    std::array<ReadingScale, kLogChannels> scales{};
    patterns.reserve(kLogChannels);
    for (int k = 0; k < kLogChannels; ++k) {
        const qint16 type = state.ChannelType[size_t(k)];
        patterns.emplace_back(readingPattern(type, lap));
        scales[size_t(k)] = readingScale(type, bar, lap);
    }
    std::vector<NumberPattern> extraPatterns;
    for (const ExtraColumn& column : extra)
        extraPatterns.emplace_back(MathLibrary::decimalsPattern(column.decimals).constData());
    const NumberPattern time("0.0");
    // Reserves about 8 bytes a cell to avoid repeated regrowth.
    out.reserve(out.size() + (range.last - range.first + 1) * (kLogChannels + qsizetype(extra.size())) * 8);
    for (qsizetype n = range.first; n <= range.last; ++n) {
        time.appendTo(out, double(n) / SamplesPerSecond);
        for (int k = 0; k < kLogChannels; ++k) {
            out += ',';
            const double v = (*channels[size_t(k)])[size_t(n)];
            if (raw)
                appendPlain(out, v);
            else
                patterns[size_t(k)].appendTo(out, scales[size_t(k)].apply(v));
        }
        for (size_t e = 0; e < extra.size(); ++e) {
            out += ',';
            const std::vector<double>& values = extra[e].values;
            // An extra column shorter than the log, or a non-finite value, leaves the cell empty
            // after its comma.
            if (size_t(n) < values.size() && std::isfinite(values[size_t(n)]))
                extraPatterns[e].appendTo(out, values[size_t(n)]);
        }
        out += CRLF;
    }
    return out;
}

} // namespace

ByteText write(const Channels& channels, const std::array<ByteText, kLogChannels>& names, const LogHeaderState& state,
               bool raw, SampleRange range, const std::vector<ExtraColumn>& extra)
{
    ColumnRefs refs{};
    for (int k = 0; k < kLogChannels; ++k)
        refs[size_t(k)] = &channels[size_t(k)];
    return writeColumns(refs, names, state, raw, range, extra);
}

ByteText write(const DecodedLog& log, SampleRange range, const std::vector<ExtraColumn>& extra)
{
    ColumnRefs refs{};
    for (int k = 0; k < kLogChannels; ++k)
        refs[size_t(k)] = &log.column(k);
    // The log's own Values picks the writer: a log decoded with Values::Raw is written as plain
    // numbers.
    return writeColumns(refs, log.names(), log.header(), log.values() == DecodedLog::Values::Raw, range, extra);
}

std::array<ByteText, kLogChannels> channelNames(const LogHeaderInfo& header)
{
    std::array<ByteText, kLogChannels> names;
    for (int k = 0; k < kLogChannels; ++k)
        names[size_t(k)] = header.names ? (*header.names)[size_t(k)].trimmed() : "channel " + QByteArray::number(k);
    return names;
}

} // namespace LogCsv

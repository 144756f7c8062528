/*
 * Holds each channel as a shared pointer to a read-only column and copies a column only when it
 * must change while another holder shares it. The point count is kept as the longest column,
 * recounted after any change that can shorten or replace one. Reads and figures go through
 * channel(), which yields an empty vector for a bad or unset channel, so none of them fails on
 * one.
 */
#include "core/chart/ChartData.h"

#include "core/logs/DecodedLog.h"

#include <algorithm>
#include <cmath>

void ChartData::clear()
{
    for (auto& samples : m_samples)
        samples.reset();
    m_pointCount = 0;
    m_logLength = 0;
}

void ChartData::setMathChannels(int count)
{
    // A negative count is taken as 0, so the slots never fall below Channels; shrinking drops the
    // last math columns, which may have been the longest, hence the recount.
    m_samples.resize(size_t(Channels + std::max(count, 0)));
    recount();
}

std::vector<double>& ChartData::ownChannel(int channel)
{
    Column& column = m_samples[size_t(channel)];
    // An unset slot gets a new empty vector; a column still held elsewhere (use count above 1) is
    // copied first, so the other holder never sees this chart's change.
    if (!column)
        column = std::make_shared<std::vector<double>>();
    else if (column.use_count() > 1)
        column = std::make_shared<std::vector<double>>(*column);
    // Held by this chart alone, and made here or by a decoded log as a vector it may change.
    return const_cast<std::vector<double>&>(*column);
}

void ChartData::setPointCount(int n)
{
    n = std::max(n, 0);
    // Only columns longer than n are touched, so shorter shared columns stay shared.
    for (int ch = 0; ch < channelCount(); ++ch)
        if (m_samples[size_t(ch)] && int(m_samples[size_t(ch)]->size()) > n)
            ownChannel(ch).resize(size_t(n));
    recount();
}

void ChartData::recount()
{
    m_pointCount = 0;
    for (const auto& samples : m_samples)
        if (samples)
            m_pointCount = std::max(m_pointCount, int(samples->size()));
}

void ChartData::addPoint(int channel, double value)
{
    if (!validChannel(channel))
        return;
    auto& samples = ownChannel(channel);
    samples.push_back(value);
    // Adding a sample can only lengthen the longest channel, so a running maximum replaces a full
    // recount.
    m_pointCount = std::max(m_pointCount, int(samples.size()));
}

void ChartData::setChannel(int channel, std::vector<double> values)
{
    if (!validChannel(channel))
        return;
    m_samples[size_t(channel)] = std::make_shared<std::vector<double>>(std::move(values));
    recount();
}

void ChartData::shareChannel(int channel, Column values)
{
    if (!validChannel(channel))
        return;
    m_samples[size_t(channel)] = std::move(values);
    recount();
}

const std::vector<double>& ChartData::channel(int channel) const
{
    static const std::vector<double> none;
    // A static empty vector lets a reference be returned for a bad or unset channel.
    return validChannel(channel) && m_samples[size_t(channel)] ? *m_samples[size_t(channel)] : none;
}

double ChartData::valueAt(int channel, double position) const { return valueIn(this->channel(channel), position); }

double ChartData::valueIn(const std::vector<double>& samples, double position)
{
    return DecodedLog::valueIn(samples, position);
}

ChartData::Figures ChartData::figures(int channel, double from, double to) const
{
    return columnFigures(this->channel(channel), from, to);
}

ChartData::Figures ChartData::columnFigures(const std::vector<double>& samples, double from, double to)
{
    // An empty column or a NaN end gives all-zero figures.
    if (samples.empty() || std::isnan(from) || std::isnan(to))
        return {};
    if (from > to)
        std::swap(from, to);
    const double last = double(samples.size() - 1);
    const double first = std::max(std::ceil(from), 0.0);
    const double end = std::min(std::floor(to), last);
    // No whole sample inside: from 2.3 to 2.7 gives first 3 > end 2, so max, min and average come
    // from the trace at 2.3 and 2.7.
    if (first > end) {
        const double a = valueIn(samples, from);
        const double b = valueIn(samples, to);
        return {std::max(a, b), std::min(a, b), (a + b) / 2};
    }
    Figures f;
    f.max = f.min = samples[size_t(first)];
    double sum = 0;
    for (auto i = size_t(first); i <= size_t(end); ++i) {
        const double v = samples[i];
        f.max = std::max(f.max, v);
        f.min = std::min(f.min, v);
        sum += v;
    }
    // end - first + 1 counts the whole samples taken: from 0.5 to 3.2 sums samples 1..3 and
    // divides by 3.
    f.avg = sum / (end - first + 1);
    return f;
}

ChartData::Figures ChartData::logFigures(int channel) const { return columnFigures(this->channel(channel)); }

ChartData::Figures ChartData::columnFigures(const std::vector<double>& samples)
{
    if (samples.empty())
        return {};
    // The whole log is positions 0 to size - 1; the empty check first keeps size - 1 from
    // wrapping.
    return columnFigures(samples, 0, double(samples.size() - 1));
}

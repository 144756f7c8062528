#include "core/chart/ChartData.h"

#include <algorithm>
#include <cmath>

void ChartData::clear()
{
    for (auto& samples : m_samples)
        samples.clear();
    m_pointCount = 0;
    m_logLength = 0;
}

void ChartData::setPointCount(int n)
{
    n = std::max(n, 0);
    for (auto& samples : m_samples)
        if (int(samples.size()) > n)
            samples.resize(size_t(n));
    recount();
}

void ChartData::recount()
{
    m_pointCount = 0;
    for (const auto& samples : m_samples)
        m_pointCount = std::max(m_pointCount, int(samples.size()));
}

void ChartData::addPoint(int channel, double value)
{
    if (!validChannel(channel))
        return;
    auto& samples = m_samples[size_t(channel)];
    samples.push_back(value);
    m_pointCount = std::max(m_pointCount, int(samples.size()));
}

void ChartData::setChannel(int channel, std::vector<double> values)
{
    if (!validChannel(channel))
        return;
    m_samples[size_t(channel)] = std::move(values);
    recount();
}

const std::vector<double>& ChartData::channel(int channel) const
{
    static const std::vector<double> none;
    return validChannel(channel) ? m_samples[size_t(channel)] : none;
}

double ChartData::valueAt(int channel, double position) const
{
    const auto& samples = this->channel(channel);
    if (samples.empty() || std::isnan(position))
        return 0;
    const double last = double(samples.size() - 1);
    if (position <= 0)
        return samples.front();
    if (position >= last)
        return samples.back();
    const double below = std::floor(position);
    const auto i = size_t(below);
    const double part = position - below;
    if (part == 0)
        return samples[i];
    return samples[i] + (samples[i + 1] - samples[i]) * part;
}

ChartData::Figures ChartData::figures(int channel, double from, double to) const
{
    const auto& samples = this->channel(channel);
    if (samples.empty() || std::isnan(from) || std::isnan(to))
        return {};
    if (from > to)
        std::swap(from, to);
    const double last = double(samples.size() - 1);
    const double first = std::max(std::ceil(from), 0.0);
    const double end = std::min(std::floor(to), last);
    if (first > end) {
        const double a = valueAt(channel, from);
        const double b = valueAt(channel, to);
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
    f.avg = sum / (end - first + 1);
    return f;
}

ChartData::Figures ChartData::logFigures(int channel) const
{
    const auto& samples = this->channel(channel);
    if (samples.empty())
        return {};
    return figures(channel, 0, double(samples.size() - 1));
}

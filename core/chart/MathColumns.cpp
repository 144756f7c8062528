/*
 * Reads the evaluated math columns. valueAt interpolates between samples, and figures gathers the
 * maximum, minimum and mean over a range, using valueAt at the two ends when the range holds no
 * whole sample. mathColumns builds the columns by running evaluateMathChannels over a source that
 * reads the log's columns directly.
 */
#include "core/chart/MathColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>

double MathColumns::valueAt(int m, double position) const
{
    const std::vector<double>& v = values(m);
    if (v.empty() || std::isnan(position))
        return Math::Empty;
    if (position <= 0)
        return v.front();
    const double last = double(v.size() - 1);
    if (position >= last)
        return v.back();
    const size_t below = size_t(std::floor(position));
    const double t = position - double(below);
    // An exact sample is returned as stored even when its neighbour is empty: position 3.0 gives
    // v[3] without looking at v[4].
    if (t == 0)
        return v[below];
    const double a = v[below], b = v[below + 1];
    if (Math::isEmpty(a) || Math::isEmpty(b))
        return Math::Empty;
    // Example: with v[2] = 10 and v[3] = 20, position 2.25 gives 10 + 10 × 0.25 = 12.5.
    return a + (b - a) * t;
}

QString MathColumns::caption(int m) const
{
    const MathChannel& c = channel(m);
    return c.unit.trimmed().isEmpty() ? c.name.trimmed()
                                      : QStringLiteral("%1 [%2]").arg(c.name.trimmed(), c.unit.trimmed());
}

ByteText MathColumns::formatted(int m, double value) const
{
    return MathLibrary::formatValue(value, channel(m).decimals);
}

ChannelStatistics MathColumns::figures(int m, double from, double to) const
{
    const std::vector<double>& v = values(m);
    ChannelStatistics none{Math::Empty, Math::Empty, Math::Empty};
    if (v.empty() || std::isnan(from) || std::isnan(to))
        return none;
    if (from > to)
        std::swap(from, to);
    // min starts at +infinity, the negation of max.
    double max = -std::numeric_limits<double>::infinity(), min = -max, sum = 0;
    qsizetype count = 0;
    auto meet = [&](double x) {
        if (Math::isEmpty(x))
            return;
        max = std::max(max, x);
        min = std::min(min, x);
        sum += x;
        ++count;
    };
    const double first = std::max(std::ceil(from), 0.0);
    const double end = std::min(std::floor(to), double(v.size() - 1));
    // Example: from 2.2 to 2.8 gives first = 3 and end = 2, so the figures come from the
    // interpolated values at 2.2 and 2.8.
    if (first > end) {
        meet(valueAt(m, from));
        meet(valueAt(m, to));
    } else {
        for (auto i = size_t(first); i <= size_t(end); ++i)
            meet(v[i]);
    }
    // When every sample in range is empty, all three figures are Empty.
    if (count == 0)
        return none;
    return {max, min, sum / double(count)};
}

ChannelStatistics MathColumns::statistics(int m) const
{
    // For an empty column the range is 0..0, and figures returns Empty for all three.
    return figures(m, 0, std::max(double(values(m).size()) - 1, 0.0));
}

std::vector<LogCsv::ExtraColumn> MathColumns::csvColumns() const
{
    std::vector<LogCsv::ExtraColumn> out;
    for (const MathColumn& c : columns)
        out.push_back({c.channel.name.trimmed().toLatin1(), c.values, c.channel.decimals});
    return out;
}

QStringList MathColumns::problems() const
{
    QStringList out;
    for (const MathColumn& c : columns)
        if (!c.error.ok())
            out << QStringLiteral("%1: %2").arg(c.channel.name, c.error.message());
    return out;
}

MathColumns mathColumns(const DecodedLog& log, const QList<MathChannel>& channels)
{
    MathColumns out;
    if (channels.isEmpty())
        return out;
    LogMathSource source([&log](int k) -> const std::vector<double>& { return log.column(k); }, log.samples(),
                         log.names(), log.header());
    out.columns = evaluateMathChannels(source, channels);
    return out;
}

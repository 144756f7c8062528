#include "core/chart/RunAlignment.h"

#include <cmath>
#include <limits>

namespace RunAlignment {

namespace {
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
} // namespace

std::vector<Lap> laps(const std::vector<double>& markers)
{
    std::vector<Lap> out;
    for (size_t i = 1; i < markers.size(); ++i) {
        if (markers[i] == markers[i - 1])
            continue;
        if (!out.empty() && out.back().end == 0)
            out.back().end = qsizetype(i);
        if (markers[i] != 0)
            out.push_back({markers[i], qsizetype(i), 0});
    }
    if (!out.empty() && out.back().end == 0)
        out.back().end = qsizetype(markers.size());
    return out;
}

int bestLap(const std::vector<Lap>& laps)
{
    int best = -1;
    for (int i = 0; i + 1 < int(laps.size()); ++i)
        if (best < 0 || laps[size_t(i)].seconds() < laps[size_t(best)].seconds())
            best = i;
    return best;
}

DistanceMarks distanceMarks(const std::vector<double>& markers)
{
    DistanceMarks marks;
    for (size_t i = 0; i < markers.size(); ++i) {
        const double v = markers[i];
        if (v >= 1 && v <= 6 && v == std::floor(v) && !marks[size_t(v) - 1])
            marks[size_t(v) - 1] = qsizetype(i);
    }
    return marks;
}

std::vector<double> dragTimeDifference(qsizetype samples, const DistanceMarks& run, const DistanceMarks& reference)
{
    std::vector<double> out(size_t(std::max<qsizetype>(samples, 0)), NoValue);
    if (!run[0] || !reference[0])
        return out;
    // The marks both runs passed, in order of distance.
    std::vector<std::pair<double, double>> shared; // (this run's sample, the reference's)
    for (size_t m = 0; m < run.size(); ++m)
        if (run[m] && reference[m] &&
            (shared.empty() || (double(*run[m]) > shared.back().first && double(*reference[m]) > shared.back().second)))
            shared.emplace_back(double(*run[m]), double(*reference[m]));
    const double runStart = shared.front().first, referenceStart = shared.front().second;
    if (shared.size() == 1) {
        if (runStart < double(out.size()))
            out[size_t(runStart)] = 0;
        return out;
    }
    size_t piece = 0;
    for (auto x = qsizetype(runStart); x < samples && double(x) <= shared.back().first; ++x) {
        while (piece + 2 < shared.size() && double(x) > shared[piece + 1].first)
            ++piece;
        const auto [a, ra] = shared[piece];
        const auto [b, rb] = shared[piece + 1];
        const double share = (double(x) - a) / (b - a);
        const double referenceAt = ra + share * (rb - ra);
        out[size_t(x)] = ((double(x) - runStart) - (referenceAt - referenceStart)) / SamplesPerSecond;
    }
    return out;
}

std::vector<double> lapTimeDifference(qsizetype samples, const Lap& run, const Lap& reference)
{
    std::vector<double> out(size_t(std::max<qsizetype>(samples, 0)), NoValue);
    const double runLength = double(run.end - run.start);
    const double referenceLength = double(reference.end - reference.start);
    if (runLength <= 0 || referenceLength <= 0)
        return out;
    for (qsizetype x = std::max<qsizetype>(run.start, 0); x <= run.end && x < samples; ++x) {
        const double into = double(x - run.start);
        out[size_t(x)] = (into - into / runLength * referenceLength) / SamplesPerSecond;
    }
    return out;
}

} // namespace RunAlignment

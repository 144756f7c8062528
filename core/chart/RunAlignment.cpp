/*
 * Builds, for each sample of this run, the fractional position in a reference run at the same
 * point, and reads time gaps off that map. alignDrag keeps the distance marks both runs passed in
 * rising order and interpolates straight between neighbours; alignLaps stretches one lap over the
 * other. Both first fill referenceAt with NaN, so samples outside the shared stretch stay NaN.
 * gapAt and gap turn the difference of the two offsets into seconds.
 */
#include "core/chart/RunAlignment.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace RunAlignment {

namespace {
// NaN stands for no shared point; gapAt tests for it with isnan.
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
} // namespace

Alignment alignDrag(qsizetype samples, const LogLaps::DistanceMarks& run, const LogLaps::DistanceMarks& reference)
{
    Alignment out;
    // A negative sample count gives an empty map instead of a huge allocation.
    out.referenceAt.assign(size_t(std::max<qsizetype>(samples, 0)), NoValue);
    if (!run[0] || !reference[0])
        return out;
    // The marks both runs passed, in order of distance.
    std::vector<std::pair<double, double>> shared; // (this run's sample, the reference's)
    // A mark is kept only when it lies beyond the last kept one in both runs, so every piece has
    // positive length. E.g. run marks at 10, 50 and 40 drop the 40. The Start pair always enters
    // first, so shared is never empty below.
    for (size_t m = 0; m < run.size(); ++m)
        if (run[m] && reference[m] &&
            (shared.empty() || (double(*run[m]) > shared.back().first && double(*reference[m]) > shared.back().second)))
            shared.emplace_back(double(*run[m]), double(*reference[m]));
    out.runStart = shared.front().first;
    out.referenceStart = shared.front().second;
    // With Start as the only shared mark, only the Start sample itself gets a position.
    if (shared.size() == 1) {
        if (out.runStart < double(samples))
            out.referenceAt[size_t(out.runStart)] = out.referenceStart;
        return out;
    }
    size_t piece = 0;
    // Covers the Start mark to the last shared mark, clipped to the run's length.
    for (auto x = qsizetype(out.runStart); x < samples && double(x) <= shared.back().first; ++x) {
        // piece + 2 < size keeps a following pair, so the last piece also covers x equal to its
        // end.
        while (piece + 2 < shared.size() && double(x) > shared[piece + 1].first)
            ++piece;
        const auto [a, ra] = shared[piece];
        const auto [b, rb] = shared[piece + 1];
        // E.g. pairs (100, 80) and (200, 200): x = 150 gives share 0.5 and reference position 140.
        const double share = (double(x) - a) / (b - a);
        out.referenceAt[size_t(x)] = ra + share * (rb - ra);
    }
    return out;
}

Alignment alignLaps(qsizetype samples, const LogLaps::Lap& run, const LogLaps::Lap& reference)
{
    Alignment out;
    out.referenceAt.assign(size_t(std::max<qsizetype>(samples, 0)), NoValue);
    out.runStart = double(run.start);
    out.referenceStart = double(reference.start);
    const double runLength = double(run.end - run.start);
    const double referenceLength = double(reference.end - reference.start);
    // A lap of zero or negative length leaves every sample NaN.
    if (runLength <= 0 || referenceLength <= 0)
        return out;
    // E.g. run lap 100..200 over reference lap 50..250: x = 150 maps to 50 + 0.5 * 200 = 150.
    for (qsizetype x = std::max<qsizetype>(run.start, 0); x <= run.end && x < samples; ++x)
        out.referenceAt[size_t(x)] = double(reference.start) + double(x - run.start) / runLength * referenceLength;
    return out;
}

double gapAt(const Alignment& a, qsizetype n)
{
    if (n < 0 || n >= qsizetype(a.referenceAt.size()) || std::isnan(a.referenceAt[size_t(n)]))
        return NoValue;
    // E.g. runStart 100, referenceStart 80, referenceAt[150] = 140: the reference took 60 samples
    // and this run 50, so at 10 samples per second the gap is +1.0 s.
    return ((a.referenceAt[size_t(n)] - a.referenceStart) - (double(n) - a.runStart)) / SamplesPerSecond;
}

std::vector<double> gap(const Alignment& a)
{
    std::vector<double> out(a.referenceAt.size());
    for (size_t n = 0; n < out.size(); ++n)
        out[n] = gapAt(a, qsizetype(n));
    return out;
}

} // namespace RunAlignment

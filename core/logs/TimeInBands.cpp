/*
 * Counts how many chosen samples of a channel fall in each band of values and turns those counts
 * into times and shares. The chosen ranges first pass through distinct, so overlapping ranges
 * count a sample once, and non-finite readings are skipped. Edges come either from parseEdges
 * (typed text) or from automaticEdges (round widths covering the readings). timeInBands checks the
 * edges again itself before counting.
 */
#include "core/logs/TimeInBands.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace TimeInBands {

namespace {

// Every reading passes through here, so counts, totals and automatic edges all see the same
// clipped, merged and finite samples.
template <typename F> void forEachReading(std::span<const double> values, const QList<Samples>& ranges, F f)
{
    for (const Samples& r : distinct(ranges, qsizetype(values.size())))
        for (qsizetype i = r.first; i <= r.last; ++i)
            if (std::isfinite(values[size_t(i)]))
                f(values[size_t(i)]);
}

// Picks the smallest of 1, 2, 2.5, 5 or 10 times a power of ten that is at least span/bands. For
// example, a span of 7300 over 8 bands gives a raw step of 912.5 with power 100; 5 × 100 is too
// small, so the step is 1000. The 1e-9 slack keeps a raw step that is round but for a rounding
// error.
double roundStep(double span, int bands)
{
    const double raw = span / std::max(bands, 1);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (m * power >= raw * (1 - 1e-9))
            return m * power;
    return 10 * power;
}

} // namespace

QList<Samples> distinct(const QList<Samples>& ranges, qsizetype size)
{
    QList<Samples> clipped;
    for (Samples r : ranges) {
        // Clipping keeps each range inside 0..size-1. A range left with first above last is
        // dropped.
        r.first = std::max<qsizetype>(r.first, 0);
        r.last = std::min(r.last, size - 1);
        if (r.first <= r.last)
            clipped.append(r);
    }
    std::sort(clipped.begin(), clipped.end(), [](const Samples& a, const Samples& b) { return a.first < b.first; });
    QList<Samples> joined;
    for (const Samples& r : clipped) {
        // Ranges that touch or overlap merge: {0,4} and {5,9} become {0,9}, since sample 5 follows
        // sample 4.
        if (!joined.isEmpty() && r.first <= joined.back().last + 1)
            joined.back().last = std::max(joined.back().last, r.last);
        else
            joined.append(r);
    }
    return joined;
}

EdgesParse parseEdges(const QString& text)
{
    EdgesParse out;
    const QStringList parts = text.split(u',');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const double v = parts[i].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            out.error = QStringLiteral("edge %1 (\"%2\") is not a number").arg(i + 1).arg(parts[i].trimmed());
            return out;
        }
        if (!out.edges.empty() && v <= out.edges.back()) {
            out.error =
                QStringLiteral("edge %1 (%2) is not above the one before it").arg(i + 1).arg(parts[i].trimmed());
            return out;
        }
        out.edges.push_back(v);
    }
    // Empty text splits into one empty part and fails as not a number before this check is
    // reached.
    if (out.edges.size() < 2)
        out.error = QStringLiteral("bands need at least two edges, e.g. 0,2000,4000");
    return out;
}

std::vector<double> automaticEdges(std::span<const double> values, const QList<Samples>& ranges, int bands)
{
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    forEachReading(values, ranges, [&](double v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    });
    // With no finite reading, lo stays +inf and hi stays -inf.
    if (lo > hi)
        return {};
    // A constant channel, such as one always at 87.5, gets the edges 87 and 88.
    if (lo == hi)
        return {std::floor(lo), std::floor(lo) + 1};
    const double step = roundStep(hi - lo, bands);
    // The last check makes sure the highest edge the loop can make, first + (bands + 2) × step,
    // stays finite.
    if (!std::isfinite(step) || !(step > 0) || !std::isfinite(std::floor(lo / step) * step + double(bands + 2) * step))
        return {lo, hi}; // readings too far apart for round widths

    const double first = std::floor(lo / step) * step;
    std::vector<double> edges{first};
    // Edges are added until one reaches hi, with at most bands + 3 of them. For lo 1200, hi 8500
    // and 8 bands, the step is 1000 and the edges run 1000..9000: 9 edges, 8 bands.
    while (edges.back() < hi && edges.size() < size_t(bands) + 3)
        edges.push_back(first + double(edges.size()) * step);
    if (edges.size() < 2)
        edges.push_back(first + step);
    return edges;
}

Result timeInBands(std::span<const double> values, const std::vector<double>& edges, const QList<Samples>& ranges,
                   double samplesPerSecond)
{
    Result r;
    // Each edge must be strictly above the one before it; !(a < b) also rejects NaN.
    const bool increasing =
        std::adjacent_find(edges.begin(), edges.end(), [](double a, double b) { return !(a < b); }) == edges.end();
    if (edges.size() < 2 || !increasing ||
        !std::all_of(edges.begin(), edges.end(), [](double e) { return std::isfinite(e); })) {
        r.error = QStringLiteral("bands need at least two increasing edges");
        return r;
    }
    const double inf = std::numeric_limits<double>::infinity();
    const size_t inner = edges.size() - 1;
    // Slot 0 is below the first edge, 1..inner the bands, inner + 1 above the last edge.
    std::vector<qsizetype> counts(inner + 2, 0);
    qsizetype total = 0;
    forEachReading(values, ranges, [&](double v) {
        ++total;
        // upper_bound gives the first edge above v, so a reading on an inner edge goes to the band
        // above it. With edges 0,2000,4000, both 2000 and 4000 count in slot 2, while 4001 counts
        // in slot 3.
        if (v < edges.front())
            ++counts[0];
        else if (v > edges.back())
            ++counts[inner + 1];
        else if (v == edges.back())
            ++counts[inner];
        else
            ++counts[size_t(std::upper_bound(edges.begin(), edges.end(), v) - edges.begin())];
    });
    // At 10 samples per second, 25 counted samples give 2.5 seconds.
    r.seconds = double(total) / samplesPerSecond;
    for (size_t slot = 0; slot < counts.size(); ++slot) {
        const bool open = slot == 0 || slot == inner + 1;
        // Open bands without samples are left out, but inner bands are always listed, even when
        // empty.
        if (open && counts[slot] == 0)
            continue;
        Band b;
        b.from = slot == 0 ? -inf : edges[slot - 1];
        b.to = slot == inner + 1 ? inf : edges[slot];
        b.samples = counts[slot];
        b.seconds = double(counts[slot]) / samplesPerSecond;
        // With no reading at all, every share is 0.
        b.share = total > 0 ? double(counts[slot]) / double(total) : 0;
        r.bands.push_back(b);
    }
    return r;
}

} // namespace TimeInBands

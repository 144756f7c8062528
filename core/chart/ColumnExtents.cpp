#include "core/chart/ColumnExtents.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The lowest and highest of values[from..to], starting from lo and hi. Four running pairs, so that
// the comparisons of neighbouring samples do not wait on each other.
inline void widen(const double* values, std::size_t from, std::size_t to, double& lo, double& hi)
{
    double lo1 = lo, lo2 = lo, lo3 = lo, hi1 = hi, hi2 = hi, hi3 = hi;
    std::size_t i = from;
    for (; i + 3 <= to; i += 4) {
        lo = std::min(lo, values[i]);
        hi = std::max(hi, values[i]);
        lo1 = std::min(lo1, values[i + 1]);
        hi1 = std::max(hi1, values[i + 1]);
        lo2 = std::min(lo2, values[i + 2]);
        hi2 = std::max(hi2, values[i + 2]);
        lo3 = std::min(lo3, values[i + 3]);
        hi3 = std::max(hi3, values[i + 3]);
    }
    for (; i <= to; ++i) {
        lo = std::min(lo, values[i]);
        hi = std::max(hi, values[i]);
    }
    lo = std::min({lo, lo1, lo2, lo3});
    hi = std::max({hi, hi1, hi2, hi3});
}

// Samples running left to right (keyStep > 0). Each column takes the line where it enters and
// leaves the column and every sample inside it: one tight pass over the samples, however many
// there are per column. Empty samples (NaN) are passed over: a column holding none but them
// stays empty.
void extentsLeftToRight(const double* values, std::size_t count, double keyOffset, double keyStep, int columns,
                        int dash, ColumnExtent* out)
{
    const double last = double(count - 1);
    const double traceStart = keyOffset;
    const double traceEnd = keyOffset + last * keyStep;

    // s: a place in samples (0..last); the line's value there.
    auto valueAt = [&](double s) {
        const double below = std::floor(s);
        const auto i = std::size_t(below);
        if (below >= last)
            return values[count - 1];
        // On a sample its own value, even beside an empty one (which would make the line empty).
        if (s == below)
            return values[i];
        return values[i] + (values[i + 1] - values[i]) * (s - below);
    };
    auto sampleAt = [&](double x) { return std::clamp((x - keyOffset) / keyStep, 0.0, last); };

    const int first = int(std::clamp(std::floor(traceStart), 0.0, double(columns)));
    const int end = int(std::clamp(std::floor(traceEnd), -1.0, double(columns - 1)));
    double s1 = sampleAt(std::max(double(first), traceStart));
    for (int c = first; c <= end; ++c) {
        // The column's right edge is the next one's left: one division a column.
        const double s0 = s1;
        const double x1 = std::min(double(c + 1), traceEnd);
        s1 = sampleAt(x1);
        if (dash > 0 && (c / dash) % 2 == 1)
            continue;
        if (std::max(double(c), traceStart) > x1)
            continue;
        const double a = valueAt(s0);
        const double b = valueAt(s1);
        double lo = std::min(a, b);
        double hi = std::max(a, b);
        if (std::isnan(a) || std::isnan(b)) {
            // An end in a stretch of empty samples: the line stops at the last real one.
            const double end = std::isnan(a) ? b : a;
            lo = std::isnan(end) ? std::numeric_limits<double>::infinity() : end;
            hi = std::isnan(end) ? -std::numeric_limits<double>::infinity() : end;
        }
        const double from = std::ceil(s0);
        const double to = std::floor(s1);
        if (from <= to)
            widen(values, std::size_t(from), std::size_t(to), lo, hi);
        out[c] = {lo, hi};
    }
}

} // namespace

void traceColumnExtents(const double* values, std::size_t count, double keyOffset, double keyStep, int columns,
                        std::vector<ColumnExtent>& out, int dash)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    out.assign(std::size_t(std::max(columns, 0)), ColumnExtent{inf, -inf});
    if (count == 0 || columns <= 0 || keyStep == 0 || !std::isfinite(keyStep) || !std::isfinite(keyOffset))
        return;
    if (keyStep > 0) {
        extentsLeftToRight(values, count, keyOffset, keyStep, columns, dash, out.data());
        return;
    }
    // Right to left: work on the mirror image and turn the columns round.
    extentsLeftToRight(values, count, double(columns) - keyOffset, -keyStep, columns, dash, out.data());
    std::reverse(out.begin(), out.end());
}

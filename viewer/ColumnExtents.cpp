/*
 * For every pixel column, finds the lowest and highest value that a polyline through the samples
 * reaches inside that column. Sample i sits at column position keyOffset + i*keyStep. Each
 * segment's part within a column is found by linear interpolation at the column's edges. A column
 * that no line reaches keeps lo = +inf and hi = -inf.
 */
#include "viewer/ColumnExtents.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

inline void extend(ColumnExtent& e, double a, double b)
{
    if (a > b)
        std::swap(a, b);
    e.lo = std::min(e.lo, a);
    e.hi = std::max(e.hi, b);
}

} // namespace

void traceColumnExtents(const double* values, std::size_t count, double keyOffset, double keyStep,
                        int columns, std::vector<ColumnExtent>& out)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    out.assign(size_t(std::max(columns, 0)), ColumnExtent{inf, -inf});
    // An empty input, no columns, or a zero or non-finite step leaves every column empty.
    if (count == 0 || columns <= 0 || keyStep == 0 || !std::isfinite(keyStep) || !std::isfinite(keyOffset))
        return;

    // Only the samples whose lines can reach a column: one beyond each end of the visible range.
    const double a = (0 - keyOffset) / keyStep;
    const double b = (columns - keyOffset) / keyStep;
    const double last = double(count - 1);
    // For example, offset -10, step 2 and 100 columns give a = 5 and b = 55, so samples 4 to 56
    // are walked (clamped to the last index).
    const double from = std::clamp(std::floor(std::min(a, b)) - 1, 0.0, last);
    const double to = std::clamp(std::ceil(std::max(a, b)) + 1, 0.0, last);
    const auto first = size_t(from);
    const auto end = size_t(to);

    // With one sample in range there is no segment, so that sample marks its own column only when
    // it falls inside.
    if (first == end) {
        const double p = keyOffset + double(first) * keyStep;
        if (p >= 0 && p < columns)
            extend(out[size_t(p)], values[first], values[first]);
        return;
    }
    for (size_t i = first; i < end; ++i) {
        double p0 = keyOffset + double(i) * keyStep;
        double p1 = p0 + keyStep;
        double v0 = values[i];
        double v1 = values[i + 1];
        // A negative step runs the positions backwards. Swapping both ends keeps p0 at or below p1
        // so the column walk goes left to right.
        if (p0 > p1) {
            std::swap(p0, p1);
            std::swap(v0, v1);
        }
        if (p1 < 0 || p0 >= columns)
            continue;
        const double c0 = std::floor(p0);
        const double c1 = std::floor(p1);
        // c0 is at least 0 here, because p1 >= 0 and both ends share the same column.
        if (c0 == c1) {
            extend(out[size_t(c0)], v0, v1);
            continue;
        }
        // A segment across several columns: the part of the line inside each one.
        const double slope = (v1 - v0) / (p1 - p0);
        const int cFirst = int(std::max(c0, 0.0));
        // The ends are clamped so that a segment running off either edge only touches the visible
        // columns.
        const int cLast = int(std::min(c1, double(columns - 1)));
        for (int c = cFirst; c <= cLast; ++c) {
            const double xa = std::max(p0, double(c));
            const double xb = std::min(p1, double(c + 1));
            // For example, p0 = 2.5, v0 = 0, p1 = 4.5, v1 = 4 gives slope 2. Column 2 then gets 0
            // to 1, column 3 gets 1 to 3, and column 4 gets 3 to 4.
            extend(out[size_t(c)], v0 + (xa - p0) * slope, v0 + (xb - p0) * slope);
        }
    }
}

#include "core/chart/ColumnExtents.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Samples running left to right (keyStep > 0). Each column takes the line where it enters and
// leaves the column and every sample inside it: one tight pass over the samples, however many
// there are per column.
void extentsLeftToRight(const double* values, std::size_t count, double keyOffset, double keyStep, int columns,
                        int dash, ColumnExtent* out)
{
    const double last = double(count - 1);
    const double traceStart = keyOffset;
    const double traceEnd = keyOffset + last * keyStep;

    auto valueAtPixel = [&](double x) {
        const double s = std::clamp((x - keyOffset) / keyStep, 0.0, last);
        const double below = std::floor(s);
        const auto i = std::size_t(below);
        if (below >= last)
            return values[count - 1];
        return values[i] + (values[i + 1] - values[i]) * (s - below);
    };

    const int first = int(std::clamp(std::floor(traceStart), 0.0, double(columns)));
    const int end = int(std::clamp(std::floor(traceEnd), -1.0, double(columns - 1)));
    for (int c = first; c <= end; ++c) {
        if (dash > 0 && (c / dash) % 2 == 1)
            continue;
        const double x0 = std::max(double(c), traceStart);
        const double x1 = std::min(double(c + 1), traceEnd);
        if (x0 > x1)
            continue;
        const double a = valueAtPixel(x0);
        const double b = valueAtPixel(x1);
        double lo = std::min(a, b);
        double hi = std::max(a, b);
        const double from = std::clamp(std::ceil((x0 - keyOffset) / keyStep), 0.0, last);
        const double to = std::clamp(std::floor((x1 - keyOffset) / keyStep), 0.0, last);
        for (auto i = std::size_t(from); double(i) <= to; ++i) {
            lo = std::min(lo, values[i]);
            hi = std::max(hi, values[i]);
        }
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

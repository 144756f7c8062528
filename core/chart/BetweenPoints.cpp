#include "core/chart/BetweenPoints.h"

#include "core/base/TextFormat.h"
#include "core/logs/FormatReading.h"
#include "core/logs/math/MathLibrary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BetweenPoints {

namespace {

// The part of the straight piece from (0, a) to (1, b), clipped to lo..hi, that lies above t.
double partAbove(double a, double b, double lo, double hi, double t)
{
    if (hi <= lo)
        return 0;
    const double va = a + (b - a) * lo;
    const double vb = a + (b - a) * hi;
    if (va > t && vb > t)
        return hi - lo;
    if (va <= t && vb <= t)
        return 0;
    const double cross = lo + (hi - lo) * (t - va) / (vb - va); // where the piece meets t
    return va > t ? cross - lo : hi - cross;
}

} // namespace

BetweenFigures figures(const ChartData& data, int channel, double point1, double point2,
                       std::optional<double> threshold)
{
    return figures(data.channel(channel), point1, point2, threshold);
}

BetweenFigures figures(const std::vector<double>& samples, double point1, double point2,
                       std::optional<double> threshold)
{
    // An empty sample (a math channel's NaN) takes no part: the pieces next to it add no time
    // and no area, and a figure with nothing to read stays empty.
    BetweenFigures f;
    f.atPoint1 = ChartData::valueIn(samples, point1);
    f.atPoint2 = ChartData::valueIn(samples, point2);
    f.difference = f.atPoint2 - f.atPoint1;
    f.min = std::numeric_limits<double>::infinity();
    f.max = -f.min;
    auto meet = [&f](double v) {
        if (std::isfinite(v)) {
            f.min = std::min(f.min, v);
            f.max = std::max(f.max, v);
        }
    };
    meet(f.atPoint1);
    meet(f.atPoint2);
    f.avg = (f.atPoint1 + f.atPoint2) / 2;

    const double last = std::max(double(samples.size()) - 1, 0.0);
    const double from = std::clamp(std::min(point1, point2), 0.0, last);
    const double to = std::clamp(std::max(point1, point2), 0.0, last);
    // Along the trace from one point to the other, piece by piece: the samples met, the area
    // under it (for the average over time) and the stretches above the threshold.
    double area = 0, above = 0, covered = 0;
    bool gaps = false;
    for (auto i = size_t(std::floor(from)); double(i) < to && i + 1 < samples.size(); ++i) {
        const double lo = std::max(from - double(i), 0.0);
        const double hi = std::min(to - double(i), 1.0);
        const double a = samples[i], b = samples[i + 1];
        if (hi == 1.0)
            meet(b);
        if (!std::isfinite(a) || !std::isfinite(b)) {
            gaps = true;
            continue;
        }
        area += (a + (b - a) * (lo + hi) / 2) * (hi - lo);
        covered += hi - lo;
        if (threshold)
            above += partAbove(a, b, lo, hi, *threshold);
    }
    if (to > from)
        f.avg = !gaps ? area / (to - from) : covered > 0 ? area / covered : std::numeric_limits<double>::quiet_NaN();
    if (f.min > f.max)
        f.min = f.max = std::numeric_limits<double>::quiet_NaN();
    if (threshold)
        f.secondsAbove = above / SamplesPerSecond;
    return f;
}

namespace {

// One row's texts, each figure written by `reading` (a logged channel's or a math channel's way).
template <typename Reading> BetweenTexts textsWith(const BetweenFigures& f, Reading reading)
{
    BetweenTexts t{reading(f.atPoint1),
                   reading(f.atPoint2),
                   reading(f.difference),
                   reading(f.min),
                   reading(f.max),
                   reading(f.avg),
                   {}};
    if (f.secondsAbove)
        t.secondsAbove = formatNumber(*f.secondsAbove, "0.00");
    return t;
}

} // namespace

BetweenTexts texts(const BetweenFigures& f, qint16 type, const LogHeaderState& header)
{
    const bool bar = header.pressureInBar(), lap = header.lapMode();
    return textsWith(f, [&](double v) { return FormatReading(type, v, bar, lap); });
}

BetweenTexts texts(const BetweenFigures& f, int decimals)
{
    return textsWith(f, [decimals](double v) { return MathLibrary::formatValue(v, decimals); });
}

std::optional<double> typedThreshold(const QString& typed)
{
    bool ok = false;
    const double reading = typed.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(reading))
        return std::nullopt;
    return reading;
}

std::optional<double> thresholdFromReading(const QString& typed, qint16 type, const LogHeaderState& header)
{
    const std::optional<double> typedReading = typedThreshold(typed);
    if (!typedReading)
        return std::nullopt;
    const double reading = *typedReading;
    // The reading's scale undone.
    const ReadingScale scale = readingScale(type, header.pressureInBar(), header.lapMode());
    return scale.divide ? reading * scale.factor : reading / scale.factor;
}

} // namespace BetweenPoints

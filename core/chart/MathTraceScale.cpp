/*
 * Maps a math channel's readings linearly onto the chart band from Bottom to Top. over finds the
 * range of the non-empty readings, and toReading undoes toChart.
 */
#include "core/chart/MathTraceScale.h"

#include "core/logs/math/MathInput.h"

#include <algorithm>

MathTraceScale MathTraceScale::over(const std::vector<double>& readings)
{
    MathTraceScale scale;
    bool any = false;
    for (double v : readings) {
        if (Math::isEmpty(v))
            continue;
        // The first non-empty value sets both ends.
        scale.low = any ? std::min(scale.low, v) : v;
        scale.high = any ? std::max(scale.high, v) : v;
        any = true;
    }
    return scale;
}

double MathTraceScale::toChart(double reading) const
{
    if (Math::isEmpty(reading))
        return Math::Empty;
    // A flat or empty range (high not above low) puts every reading in the middle of the band, and
    // toReading then gives low.
    if (!(high > low))
        return (Bottom + Top) / 2;
    return Bottom + (reading - low) / (high - low) * (Top - Bottom);
}

double MathTraceScale::toReading(double chartValue) const
{
    if (!(high > low))
        return low;
    return low + (chartValue - Bottom) / (Top - Bottom) * (high - low);
}

std::vector<double> MathTraceScale::chartValues(const std::vector<double>& readings) const
{
    std::vector<double> out(readings.size());
    std::transform(readings.begin(), readings.end(), out.begin(), [this](double v) { return toChart(v); });
    return out;
}

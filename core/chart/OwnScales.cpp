/*
 * Stacks the chosen channels as bands on one value axis and maps values between each band's own
 * min..max and its slice of that axis. layout cuts lower..upper into equal shares from the top,
 * keeps the lowest 8% of each share free, and scans each channel's finite samples for its min and
 * max. bandAt and bandOf then find a band by axis place or by channel, and the Band methods,
 * mapped and ticks work only from one band's fields.
 */
#include "core/chart/OwnScales.h"

#include <algorithm>
#include <cmath>

namespace OwnScales {

namespace {
// With 0.08, a share of 25 axis units gives a band 23 units tall above a 2-unit gap.
constexpr double GapShare = 0.08; // of a band's share kept free below it
} // namespace

double Band::toAxis(double value) const
{
    // This also covers a channel with no finite sample, whose min and max stay at 0.
    if (max <= min)
        return (bottom + top) / 2;
    // E.g. min 10 and max 20 on bottom 0 and top 50: the value 15 lies at 25.
    return bottom + (value - min) / (max - min) * (top - bottom);
}

double Band::fillBase() const
{
    if (min <= 0 && 0 <= max)
        return toAxis(0);
    return 0 < min ? bottom : top;
}

double Band::fromAxis(double axis) const
{
    // A flat band, or one with no height, reads as min instead of dividing by zero.
    if (max <= min || top <= bottom)
        return min;
    return min + (axis - bottom) / (top - bottom) * (max - min);
}

std::vector<Band> layout(const std::vector<int>& channels, const ChartData& data, double lower, double upper)
{
    std::vector<Band> bands;
    if (channels.empty() || !(upper > lower))
        return bands;
    // E.g. 4 channels over 0..100: share 25, so the first band spans 77..100 and the second
    // 52..75.
    const double share = (upper - lower) / double(channels.size());
    for (size_t i = 0; i < channels.size(); ++i) {
        Band b;
        b.channel = channels[i];
        b.top = upper - share * double(i);
        b.bottom = b.top - share * (1 - GapShare);
        // A math channel's empty samples (not numbers) hold no place in its band.
        bool any = false;
        for (double v : data.channel(b.channel)) {
            if (!std::isfinite(v))
                continue;
            b.min = any ? std::min(b.min, v) : v;
            b.max = any ? std::max(b.max, v) : v;
            any = true;
        }
        bands.push_back(b);
    }
    return bands;
}

const Band* bandAt(const std::vector<Band>& bands, double axis)
{
    for (size_t i = 0; i < bands.size(); ++i) {
        const bool last = i + 1 == bands.size();
        // The last band also owns the gap below it, down to the end of the axis.
        const double gap = (bands[i].top - bands[i].bottom) * GapShare / (1 - GapShare);
        // Every other band ends at the next band's top, so its own gap counts to it. The last
        // band's floor is widened a little so rounding cannot push the axis end outside it.
        const double floor = last ? bands[i].bottom - gap * (1 + 1e-9) : bands[i + 1].top;
        // The top is inclusive and the floor exclusive, except for the last band.
        if (axis <= bands[i].top && (axis > floor || (last && axis >= floor)))
            return &bands[i];
    }
    return nullptr;
}

const Band* bandOf(const std::vector<Band>& bands, int channel)
{
    for (const Band& b : bands)
        if (b.channel == channel)
            return &b;
    return nullptr;
}

std::vector<double> mapped(const Band& band, const std::vector<double>& samples)
{
    std::vector<double> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [&band](double v) { return band.toAxis(v); });
    return out;
}

std::vector<double> ticks(const Band& band, int count)
{
    if (band.max <= band.min || count < 1)
        return {band.min};
    // A step of 1, 2 or 5 times a power of ten.
    const double rough = (band.max - band.min) / count;
    // E.g. 0..950 in 5 ticks: rough 190, power 100, and 1 * 100 falls short, so step 200 gives
    // ticks 0, 200, 400, 600, 800.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough) {
            step = m * power;
            break;
        }
    std::vector<double> out;
    // Starts at the first multiple of step at or above min; the small allowance keeps max itself
    // when it is a multiple.
    for (double v = std::ceil(band.min / step) * step; v <= band.max + step * 1e-9; v += step)
        out.push_back(std::abs(v) < step * 1e-9 ? 0 : v);
    return out;
}

} // namespace OwnScales

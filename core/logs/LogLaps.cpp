/*
 * Turns the marker channel into laps and distance marks, with positions counted in samples. laps
 * walks the markers once. It opens a lap at each change to a nonzero value and closes the open lap
 * at any change, so the list is ordered by start with no overlaps. bestLap and lapIndexAt rely on
 * that order.
 */
#include "core/logs/LogLaps.h"

#include <algorithm>
#include <cmath>

namespace LogLaps {

std::vector<Lap> laps(const std::vector<double>& markers)
{
    std::vector<Lap> out;
    double previous = 0;
    for (size_t i = 0; i < markers.size(); ++i) {
        const double value = markers[i];
        // Only changes count, so a run such as 3,3,3 keeps a single lap open.
        if (value == previous)
            continue;
        previous = value;
        // An end of 0 marks the open lap. A real end is never 0, because a lap opened at sample i
        // closes at i + 1 or later.
        if (!out.empty() && out.back().end == 0) {
            out.back().end = qsizetype(i);
            out.back().complete = value != 0;
        }
        if (value != 0)
            out.push_back({value, qsizetype(i), 0, false});
    }
    // The lap still open at the log's end runs to the last sample and stays incomplete.
    if (!out.empty() && out.back().end == 0)
        out.back().end = qsizetype(markers.size());
    return out;
}

int bestLap(const std::vector<Lap>& laps)
{
    int best = -1;
    for (int i = 0; i < int(laps.size()); ++i)
        if (laps[size_t(i)].complete && (best < 0 || laps[size_t(i)].seconds() < laps[size_t(best)].seconds()))
            best = i;
    return best;
}

int lapIndexAt(const std::vector<Lap>& laps, qsizetype n)
{
    const auto after =
        std::upper_bound(laps.begin(), laps.end(), n, [](qsizetype s, const Lap& l) { return s < l.start; });
    if (after == laps.begin())
        return -1;
    const auto lap = std::prev(after);
    // The lap just before the first one starting after n is the only candidate. An n past its end
    // lies in a stretch at 0.
    return n < lap->end ? int(lap - laps.begin()) : -1;
}

DistanceMarks distanceMarks(const std::vector<double>& markers)
{
    DistanceMarks marks;
    for (size_t i = 0; i < markers.size(); ++i) {
        const double v = markers[i];
        // Only whole values 1 to 6 count, each at its first sample: markers 0,1,1,2 put Start at 1
        // and 60 ft at 3.
        if (v >= 1 && v <= 6 && v == std::floor(v) && !marks[size_t(v) - 1])
            marks[size_t(v) - 1] = qsizetype(i);
    }
    return marks;
}

} // namespace LogLaps

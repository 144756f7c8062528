/*
 * Flattens every run's complete lap times into one list, sorts it by time and keeps the first n
 * entries.
 */
#include "core/library/BestLaps.h"

#include <algorithm>

std::vector<RankedLap> bestLaps(const std::vector<LibraryRow>& rows, int n)
{
    std::vector<RankedLap> all;
    for (const LibraryRow& r : rows)
        for (size_t i = 0; i < r.summary.lapTimes.size(); ++i)
            all.push_back({r.file(), r.when(), int(i), r.summary.lapTimes[i]});
    // The stable sort keeps equal times in the order of rows and then of lap index, so "earlier
    // run first" holds when rows come in time order.
    std::stable_sort(all.begin(), all.end(),
                     [](const RankedLap& a, const RankedLap& b) { return a.seconds < b.seconds; });
    // A negative n keeps nothing. An n at or above the lap count keeps every lap.
    if (int(all.size()) > n)
        all.resize(size_t(std::max(n, 0)));
    return all;
}

#pragma once
// Laying a reference run over this one: where the reference must be shifted so that a chosen mark
// of each log meets, which point of the reference each sample of this run meets, and the gap.
// Positions are samples (0.1 s apart); the laps and distance marks come from LogLaps.
#include "core/logs/LogLaps.h"

#include <vector>

namespace RunAlignment {

inline constexpr double SamplesPerSecond = LogLaps::SamplesPerSecond;

// The shift that draws reference sample i at i + shift, so that the reference's mark meets this
// log's.
inline double shiftFor(qsizetype thisMark, qsizetype referenceMark) { return double(thisMark - referenceMark); }

// For each sample of this run, the reference's position (a fractional sample) at the same point:
// the same share of the lap, or the same point between the distance marks both runs passed
// (straight between them); NaN where the two do not share the stretch. The starts are the
// samples both count their time from (the lap starts, or the Start marks).
struct Alignment {
    std::vector<double> referenceAt;
    double runStart = 0;
    double referenceStart = 0;
    bool empty() const { return referenceAt.empty(); }
};

// Lap against lap, at equal share of the lap (the run's lap from its start to its end, both ends
// included).
Alignment alignLaps(qsizetype samples, const LogLaps::Lap& run, const LogLaps::Lap& reference);
// Drag strip, at equal distance, from Start to the last mark both runs share; all NaN when either
// has no Start.
Alignment alignDrag(qsizetype samples, const LogLaps::DistanceMarks& run, const LogLaps::DistanceMarks& reference);

// The gap at sample n: the seconds by which this run is ahead of the reference at the same point,
// the reference's time from its start to that point less this run's (positive: ahead, negative:
// behind); NaN where the runs share no point.
double gapAt(const Alignment& alignment, qsizetype n);
// The gap at every sample of this run.
std::vector<double> gap(const Alignment& alignment);

} // namespace RunAlignment

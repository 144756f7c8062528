#pragma once
// Laying a reference run over this one: the laps and distance marks each log's marker channel
// records, where the reference must be shifted so that a chosen mark of each log meets, and how
// far this run is ahead or behind the reference. Positions are samples (0.1 s apart).
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

namespace RunAlignment {

inline constexpr double SamplesPerSecond = 10;

struct Lap {
    double number = 0; // the marker value that opened it
    qsizetype start = 0; // its first sample
    qsizetype end = 0; // one past its last sample: the next lap's start or the log's end
    double seconds() const { return double(end - start) / SamplesPerSecond; }
};

// Lap mode: every change of the marker channel opens a lap; the stretch before the first change,
// and any stretch with the value 0, is not a lap. The last lap runs to the end of the log.
std::vector<Lap> laps(const std::vector<double>& markers);

// The fastest lap (an index), not counting the last lap, which runs to the end of the log (an
// in-lap or a lap cut short); -1 with fewer than two laps.
int bestLap(const std::vector<Lap>& laps);

// Drag-strip mode: the sample where each distance mark (values 1 "Start" .. 6 "1320 ft") first
// appears; index 0 is Start.
using DistanceMarks = std::array<std::optional<qsizetype>, 6>;
DistanceMarks distanceMarks(const std::vector<double>& markers);

// The shift that draws reference sample i at i + shift, so that the reference's mark meets this
// log's.
inline double shiftFor(qsizetype thisMark, qsizetype referenceMark) { return double(thisMark - referenceMark); }

// Drag strip, at equal distance: for each sample of this run, its time from Start less the
// reference's time from Start to the same distance (straight between the distance marks both
// runs have), in seconds; NaN outside the stretch from Start to the last mark both share.
std::vector<double> dragTimeDifference(qsizetype samples, const DistanceMarks& run, const DistanceMarks& reference);

// Lap against lap, at equal share of the lap: this run's time into its lap less the reference's
// time to the same share of its lap, in seconds; NaN outside the lap.
std::vector<double> lapTimeDifference(qsizetype samples, const Lap& run, const Lap& reference);

} // namespace RunAlignment

#pragma once
// The timing the dash records on its marker channel: the laps of a lap-mode log and the distance
// marks of a drag-strip run. Positions are samples (0.1 s apart). Every lap list (the report, the
// Compare lap lists, `dashctl log laps`, alignment) comes from laps() here.
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

namespace LogLaps {

inline constexpr double SamplesPerSecond = 10;

struct Lap {
    double number = 0; // the marker value that opened it
    qsizetype start = 0; // its first sample
    qsizetype end = 0; // one past its last sample
    // Closed by the next lap's mark. The stretch after the last mark (the log ends in it) and a
    // lap closed by a return to 0 (into the pits) are not whole laps: they have no lap time.
    bool complete = false;
    double seconds() const { return double(end - start) / SamplesPerSecond; }
    double startSeconds() const { return double(start) / SamplesPerSecond; }
};

// Every change of the marker value opens a lap (the value before the log counts as 0, so a mark
// on the first sample opens one there); the value 0 opens none.
std::vector<Lap> laps(const std::vector<double>& markers);

// The fastest complete lap (an index into laps); -1 when none is complete.
int bestLap(const std::vector<Lap>& laps);

// The index of the lap that holds sample n; -1 outside every lap.
int lapIndexAt(const std::vector<Lap>& laps, qsizetype n);

// Drag-strip mode: the sample where each distance mark (values 1 "Start" .. 6 "1320 ft") first
// appears; index 0 is Start.
using DistanceMarks = std::array<std::optional<qsizetype>, 6>;
DistanceMarks distanceMarks(const std::vector<double>& markers);

} // namespace LogLaps

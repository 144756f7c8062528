#pragma once
// A run against a reference run: how the two are aligned (the chosen laps meet in lap mode, Start
// meets Start on the drag strip), the gap, and the comparison as CSV (`dashctl log compare`).
// The viewer's "Compare With..." aligns through the same function.
#include "core/base/ByteText.h"
#include "core/chart/RunAlignment.h"
#include "core/logs/DecodedLog.h"

#include <QString>
#include <optional>

namespace LogComparison {

struct Aligned {
    RunAlignment::Alignment alignment; // per sample of the run; empty when nothing could be aligned
    double shift = 0; // reference sample i is drawn at i + shift
    ByteText description; // "lap 1 (3.5 s) over lap 2 (4.0 s)", "Start on Start"; empty: no common mark
};

// Lap mode: laps holds (the run's lap, the reference's lap) as indices into each log's laps().
// Drag strip: laps is not used.
Aligned align(const DecodedLog& run, const DecodedLog& reference, std::optional<std::pair<int, int>> laps);

// The comparison as CSV, one row per sample of the run that meets a point of the reference:
// time_s, ref_time_s (the reference's time at the same point), gap_s (positive: the run is
// ahead), then for each channel the run's reading under its name and the reference's reading
// under "ref:" and its name, each in its own log's units.
ByteText csv(const DecodedLog& run, const DecodedLog& reference, const RunAlignment::Alignment& alignment);

// The gap written for a read-out: "+0.42 s" (ahead), "-1.30 s" (behind).
ByteText gapText(double seconds);

} // namespace LogComparison

#pragma once
// What a formula reads: the log's channels by name, each as the readings the viewer shows (units
// converted), the sample rate and the lap of every sample. Fed from whatever holds the decoded
// log; the formula code never sees how it was decoded.
#include <QByteArray>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace Math {

// The empty value: a reading that does not exist (before the first sample, a division by zero).
// Every view shows it blank, never as a number.
inline constexpr double Empty = std::numeric_limits<double>::quiet_NaN();
inline bool isEmpty(double v) { return !std::isfinite(v); }

struct Input {
    std::vector<QByteArray> names; // channel k's name, as a formula writes it in brackets
    qsizetype samples = 0;
    double samplesPerSecond = 10; // records are 0.1 s apart
    // Channel k's readings, `samples` long; the span stays valid while an evaluation runs.
    std::function<std::span<const double>(int channel)> column;
    // The lap number of each sample (Empty outside a lap); left empty when the log has no laps.
    std::span<const double> laps;
};

} // namespace Math

#pragma once
// The figures of one channel between the two time points: its value at each point, the
// difference, its minimum, maximum and average over time from one point to the other, and how
// long it stayed above a threshold. The points may come in either order; the trace is read as
// straight lines between samples, so a point between two samples has a value of its own, and
// the minimum and maximum count the values at the points with the samples between them.
#include "core/base/ByteText.h"
#include "core/chart/ChartData.h"
#include "core/logs/LogDecoder.h"

#include <optional>

struct BetweenFigures {
    double atPoint1 = 0; // chart values
    double atPoint2 = 0;
    double difference = 0; // point 2 minus point 1
    double min = 0;
    double max = 0;
    double avg = 0;
    std::optional<double> secondsAbove; // with a threshold only
};

// The texts of one row, each figure through the channel's reading format; the time above the
// threshold in seconds ("0.00"), empty without a threshold.
struct BetweenTexts {
    ByteText atPoint1, atPoint2, difference, min, max, avg, secondsAbove;
};

namespace BetweenPoints {

inline constexpr double SamplesPerSecond = 10;

// threshold: in chart values. The time above counts the stretches of the trace between the
// points that lie above it, to a fraction of a sample.
BetweenFigures figures(const ChartData& data, int channel, double point1, double point2,
                       std::optional<double> threshold = std::nullopt);
// The same over a column of samples (a decoded log's channel, a math channel). Empty samples
// (NaN) are left out: the time next to them counts for neither the average nor the threshold,
// and a figure with no sample to read is empty.
BetweenFigures figures(const std::vector<double>& samples, double point1, double point2,
                       std::optional<double> threshold = std::nullopt);

BetweenTexts texts(const BetweenFigures& figures, qint16 type, const LogHeaderState& header);
// The texts of a math channel's row: its readings with its decimals, empty figures blank.
BetweenTexts texts(const BetweenFigures& figures, int decimals);

// A threshold typed as a plain reading (a math channel's); nothing for a text that is not a number.
std::optional<double> typedThreshold(const QString& typed);

// A threshold typed as a reading ("6500" rpm on a type-1 channel) in chart values; nothing for
// a text that is not a number.
std::optional<double> thresholdFromReading(const QString& typed, qint16 type, const LogHeaderState& header);

} // namespace BetweenPoints

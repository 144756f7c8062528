#pragma once
// How a math channel lies on the strip chart. A logged channel's type code brings its usual
// readings into the chart's band; a math channel has none, so its own lowest..highest reading over
// the log is drawn across Bottom..Top of the chart's values. A reference run's math channel is
// drawn on this log's scale, so that like meets like.
#include <vector>

struct MathTraceScale {
    static constexpr double Bottom = 0;
    static constexpr double Top = 100;

    double low = 0;
    double high = 0;

    // The lowest and highest non-empty reading (0..0 when every one is empty).
    static MathTraceScale over(const std::vector<double>& readings);
    // A reading to its chart value and back; a flat channel (low = high) lies across the middle.
    // An empty reading stays empty (a gap in the trace).
    double toChart(double reading) const;
    double toReading(double chartValue) const;
    std::vector<double> chartValues(const std::vector<double>& readings) const;
};

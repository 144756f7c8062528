#pragma once
// "Own scales": each channel shown drawn in a band of its own on the value axis, scaled to its
// own minimum..maximum over the log, so that RPM 902 and a battery at 13.9 V both fill their
// band. The bands share the axis range (top to bottom in the order given, a small gap between
// them); the axis then reads in the values of one band at a time.
#include "core/chart/ChartData.h"

#include <vector>

namespace OwnScales {

struct Band {
    int channel = 0;
    double bottom = 0, top = 0; // on the value axis
    double min = 0, max = 0; // the channel's chart values that meet bottom and top

    // A chart value to its place on the axis, and back. A flat channel (min = max) lies in the
    // middle of its band.
    double toAxis(double value) const;
    double fromAxis(double axis) const;
    // Where the channel's fill ends, so that it stays in its band: its zero, or the band's edge
    // on zero's side when zero lies outside min..max.
    double fillBase() const;
};

// Bands for the channels in the order given, from the top of lower..upper down.
std::vector<Band> layout(const std::vector<int>& channels, const ChartData& data, double lower, double upper);

// The band at a place on the axis (gaps count to the band above); nullptr outside all bands.
const Band* bandAt(const std::vector<Band>& bands, double axis);
const Band* bandOf(const std::vector<Band>& bands, int channel);

// A channel's samples mapped into its band.
std::vector<double> mapped(const Band& band, const std::vector<double>& samples);

// Tick places for a band: round chart values between min and max (about `count` of them), as
// chart values.
std::vector<double> ticks(const Band& band, int count);

} // namespace OwnScales

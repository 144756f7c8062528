#pragma once
// Where the viewer's cursor and visible window go on each page, step, zoom and mark command,
// and the read-out texts of the cursor. Positions are samples (fractional); a sample is 0.1 s;
// a page is 50 samples.
#include "core/base/ByteText.h"
#include <QtGlobal>

struct ChartView {
    double cursor = 0;
    double viewLeft = 0;
    double viewRight = 0;
    qsizetype points = 0;
};

namespace ChartNavigation {

inline constexpr int PageSamples = 50;

// Nearest whole sample, halves to the even one.
double wholeSample(double position);

// Paging acts only on a chart of more than one page.
void pageBack(ChartView& v);
void pageForward(ChartView& v);
void toStart(ChartView& v);
void toEnd(ChartView& v);
void redrawFull(ChartView& v);
// Steps of 1, 0.1 or 0.01 sample; the cursor is kept to two decimals and the window follows a
// page at a time. Nothing moves past the ends.
void stepBack(ChartView& v, double step);
void stepForward(ChartView& v, double step);
// The Space key's zoom (half-width 25) and the zoom button's (half-width 10).
void zoomAround(ChartView& v, double halfWidth);

// Read-out captions.
ByteText minutesCaption(double cursor); // slot 7: "Mins 2:05"
ByteText secondsCaption(double cursor); // slot 8: "Secs 12.340"
ByteText fromZeroCaption(double cursor, double zeroMark); // slot 5: "(Zero) + Secs 2.340"

} // namespace ChartNavigation

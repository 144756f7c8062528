/*
 * Moves a ChartView's cursor and window a page of 50 samples at a time, step by step with a page
 * turn once the cursor leaves the window, or by zooming around the cursor. Paging and jumps to
 * either end do nothing unless the chart holds more than one page. The captions turn the cursor,
 * counted in tenths of a second, into minutes and seconds read-outs.
 */
#include "core/chart/ChartNavigation.h"
#include "core/base/TextFormat.h"

#include <cmath>

namespace ChartNavigation {

namespace {
double twoDecimals(double x) { return std::round(x * 100.0) / 100.0; }
bool pageable(const ChartView& v) { return v.points > PageSamples; }
} // namespace

double wholeSample(double position) { return std::nearbyint(position); }

void pageBack(ChartView& v)
{
    if (!pageable(v))
        return;
    // Left at 120: the window becomes 70..120 with the cursor at 119; a left edge within the first
    // page snaps to 0..50.
    if (v.viewLeft > PageSamples) {
        const double left = v.viewLeft;
        v.viewRight = left;
        v.viewLeft = left - PageSamples;
        v.cursor = wholeSample(left - 1);
    } else {
        v.viewRight = PageSamples;
        v.viewLeft = 0;
        v.cursor = PageSamples - 1;
    }
}

void pageForward(ChartView& v)
{
    if (!pageable(v))
        return;
    const double r = wholeSample(v.viewRight);
    // Right edge 130 with 200 points gives 130..180 and cursor 131; with 160 points the window
    // stops at the last page, 110..160, cursor 159.
    if (double(v.points) >= r + PageSamples) {
        v.viewLeft = r;
        v.viewRight = r + PageSamples;
        v.cursor = r + 1;
    } else {
        v.viewRight = double(v.points);
        v.viewLeft = double(v.points - PageSamples);
        v.cursor = double(v.points - 1);
    }
}

void toStart(ChartView& v)
{
    if (!pageable(v))
        return;
    v.viewLeft = 0;
    v.viewRight = PageSamples;
    v.cursor = 1;
}

void toEnd(ChartView& v)
{
    if (!pageable(v))
        return;
    v.viewRight = double(v.points);
    v.viewLeft = double(v.points - PageSamples);
    v.cursor = double(v.points - 1);
}

void redrawFull(ChartView& v)
{
    v.viewRight = double(v.points);
    v.viewLeft = 0;
    v.cursor = 1;
}

void stepBack(ChartView& v, double step)
{
    // Steps back stop once the cursor is at 1 or less.
    if (v.cursor <= 1)
        return;
    // Rounding to two decimals stops the binary error of 0.1 or 0.01 steps from piling up over
    // many steps.
    v.cursor = twoDecimals(v.cursor - step);
    if (v.viewLeft > v.cursor)
        pageBack(v);
}

void stepForward(ChartView& v, double step)
{
    if (double(v.points) <= v.cursor)
        return;
    v.cursor = twoDecimals(v.cursor + step);
    if (v.viewRight < v.cursor)
        pageForward(v);
}

void zoomAround(ChartView& v, double halfWidth)
{
    v.viewRight = v.cursor + halfWidth;
    v.viewLeft = v.cursor - halfWidth;
}

ByteText minutesCaption(double cursor)
{
    // One number, the whole seconds reached (as a stopwatch shows them), split into minutes and
    // seconds: the seconds never read 60 and never run ahead of the "Secs" read-out.
    const qint64 n = qint64(wholeSample(cursor));
    // Tenths to whole seconds by magnitude: n = 1254 gives 125 s, read as 2:05; a negative n gets
    // a leading minus instead.
    const qint64 seconds = (n < 0 ? -n : n) / 10;
    return ByteText("Mins ") + (n < 0 ? "-" : "") + formatNumber(double(seconds / 60), "##0:") +
           formatNumber(double(seconds % 60), "00");
}

ByteText secondsCaption(double cursor) { return "Secs " + formatNumber(cursor / 10.0, "####0.000"); }

ByteText fromZeroCaption(double cursor, double zeroMark)
{
    return "(Zero) + Secs " + formatNumber((cursor - zeroMark) / 10.0, "####0.000");
}

} // namespace ChartNavigation

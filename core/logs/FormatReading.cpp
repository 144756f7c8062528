/*
 * Maps a channel type code to a reading scale and a display pattern, and combines the two into a
 * formatted reading. The code groups mirror chartScaleFor with the operation reversed: where the
 * chart divides, the reading multiplies by the same factor, and the other way round.
 */
#include "core/logs/FormatReading.h"
#include "core/base/TextFormat.h"

namespace {
// A linear scan over a short list of codes.
bool in(qint16 t, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (t == c)
            return true;
    return false;
}
bool between(qint16 t, int lo, int hi) { return t >= lo && t <= hi; }
} // namespace

ReadingScale readingScale(qint16 t, bool pressureInBar, bool lapMode)
{
    if (in(t, {1, 14, 15, 16, 17, 52, 53}))
        return {100, false};
    if (t == 2 || between(t, 32, 39) || t == 58 || t == 61)
        return {10, false};
    if (in(t, {4, 5, 24, 25}))
        return {2, false};
    if (in(t, {10, 21, 22, 23, 40, 41}))
        return {10, true};
    if (t == 11)
        return {5, true};
    if (between(t, 26, 28))
        return {50, true};
    if (in(t, {12, 13, 47, 48, 49, 54, 55, 56, 57}))
        return pressureInBar ? ReadingScale{10, true} : ReadingScale{};
    // Type 64 is no plain inverse. Raw 1234 charts as 123.4 and reads 123.4 in lap mode. Otherwise
    // it charts as 12.34 and reads 1.234.
    if (t == 64)
        return lapMode ? ReadingScale{} : ReadingScale{10, true};
    return {};
}

double readingValue(qint16 t, double v, bool pressureInBar, bool lapMode)
{
    return readingScale(t, pressureInBar, lapMode).apply(v);
}

// Patterns are chosen apart from the scale groups, so type 23, which the reading divides, shares
// the whole-number pattern of the multiplied group. Any unlisted code, 0 included, gets one
// decimal.
const char* readingPattern(qint16 t, bool lapMode)
{
    if (in(t, {1, 14, 15, 16, 17, 52, 53}) || t == 23)
        return "####0";
    if (in(t, {10, 11}))
        return "####0.00";
    if (in(t, {21, 22}))
        return "##0.000";
    if (between(t, 26, 28))
        return "#0.00";
    if (t == 61)
        return "##0.00";
    if (t == 64)
        return lapMode ? "###0.000" : "##0.000";
    if (t == 65)
        return "##0.000000";
    return "####0.0";
}

ByteText FormatReading(qint16 type, double chartValue, bool pressureInBar, bool lapMode)
{
    return formatNumber(readingValue(type, chartValue, pressureInBar, lapMode), readingPattern(type, lapMode));
}

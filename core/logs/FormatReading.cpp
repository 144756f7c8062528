#include "core/logs/FormatReading.h"
#include "core/base/TextFormat.h"

namespace {
bool in(qint16 t, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (t == c)
            return true;
    return false;
}
bool between(qint16 t, int lo, int hi) { return t >= lo && t <= hi; }
} // namespace

double readingValue(qint16 t, double v, bool pressureInBar, bool lapMode)
{
    if (in(t, {1, 14, 15, 16, 17, 52, 53}))
        return v * 100;
    if (t == 2 || between(t, 32, 39) || t == 58 || t == 61)
        return v * 10;
    if (in(t, {4, 5, 24, 25}))
        return v * 2;
    if (in(t, {10, 21, 22, 23, 40, 41}))
        return v / 10;
    if (t == 11)
        return v / 5;
    if (between(t, 26, 28))
        return v / 50;
    if (in(t, {12, 13, 47, 48, 49, 54, 55, 56, 57}))
        return pressureInBar ? v / 10 : v;
    if (t == 64)
        return lapMode ? v : v / 10;
    return v;
}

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

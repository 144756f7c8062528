/*
 * Gives each logged or math channel its colour and picks black or white text for it by the WCAG
 * contrast ratio. Trace colours differ from box colours only for the channels that turn white on
 * the dark background and for 31 and 32.
 */
#include "core/chart/ChannelTable.h"

#include <algorithm>
#include <cmath>

namespace ChannelTable {

namespace {

constexpr Rgb Colours[Channels] = {
    0xFF0000, 0x0000FF, 0x000000, 0x00C000, 0xFFFF00, 0xFF00FF, 0x00FFFF, // 0..6
    0xFF8000, 0x800080, 0x8080FF, 0x808000, 0x008000, 0xFF80FF, // 7..12
    0x0000FF, 0x000000, 0x00C000, 0xFFFF00, 0xFF00FF, 0x00FFFF, // 13..18
    0xFF8000, 0x800080, 0x8080FF, 0x808000, 0x008000, 0xFF80FF, // 19..24
    0xFF0000, 0x000000, 0xFF00FF, 0xFFFF00, 0x00C000, 0x00FFFF, // 25..30
    0x404040, 0x404040, // 31, 32
};

// The boxes of channels 31 and 32 are dark grey; their traces need a colour of their own.
constexpr Rgb Trace31 = 0x707070;
constexpr Rgb Trace32 = 0xC00000;

bool valid(int channel) { return channel >= 0 && channel < Channels; }

} // namespace

// A channel number outside 0..32 gets 0x000000 instead of reading past the table.
Rgb colour(int channel) { return valid(channel) ? Colours[channel] : 0x000000; }

double luminance(Rgb colour)
{
    // Relative luminance of an sRGB colour (WCAG 2).
    auto linear = [](int c8) {
        const double c = c8 / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(int(colour >> 16) & 0xFF) + 0.7152 * linear(int(colour >> 8) & 0xFF) +
           0.0722 * linear(int(colour) & 0xFF);
}

double contrast(Rgb a, Rgb b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 added to both keeps black finite: black on white gives 1.05 / 0.05 = 21, and equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb readableOn(Rgb background)
{
    // A tie goes to black.
    return contrast(0x000000, background) >= contrast(0xFFFFFF, background) ? 0x000000 : 0xFFFFFF;
}

Rgb textColour(int channel) { return readableOn(colour(channel)); }

Rgb mathColour(int m)
{
    // None of them a logged channel's colour.
    static constexpr Rgb palette[] = {0x00A0A0, 0xA0522D, 0x2E8B57, 0xDA70D6, 0x4682B4, 0xB8860B, 0x9ACD32, 0xC71585};
    constexpr int n = int(sizeof palette / sizeof palette[0]);
    // The double modulo keeps a negative m in range: m = -1 with n = 8 gives ((-1 % 8) + 8) % 8 =
    // 7.
    return palette[((m % n) + n) % n];
}

Rgb mathTextColour(int m) { return readableOn(mathColour(m)); }

Rgb cursorColour(bool darkBack) { return darkBack ? CursorOnDark : CursorOnLight; }

bool turnsWhite(int channel) { return channel == 2 || channel == 14 || channel == 26; }

Rgb traceColour(int channel, bool darkBack)
{
    // Tested before the 31 and 32 cases and the table, so on the dark background white wins for
    // these three channels.
    if (darkBack && turnsWhite(channel))
        return 0xFFFFFF;
    if (channel == 31)
        return Trace31;
    if (channel == 32)
        return Trace32;
    return colour(channel);
}

} // namespace ChannelTable

#include "core/chart/ChannelTable.h"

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

Rgb colour(int channel) { return valid(channel) ? Colours[channel] : 0x000000; }

Rgb textColour(int channel)
{
    if (channel == 32)
        return 0xFF0000;
    if (!valid(channel))
        return 0xFFFFFF;
    const Rgb c = Colours[channel];
    return (c == 0xFFFF00 || c == 0x00FFFF) && channel <= 30 ? 0x0000FF : 0xFFFFFF;
}

bool turnsWhite(int channel) { return channel == 2 || channel == 14 || channel == 26; }

Rgb traceColour(int channel, bool darkBack)
{
    if (darkBack && turnsWhite(channel))
        return 0xFFFFFF;
    if (channel == 31)
        return Trace31;
    if (channel == 32)
        return Trace32;
    return colour(channel);
}

} // namespace ChannelTable

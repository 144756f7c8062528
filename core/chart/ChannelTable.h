#pragma once
// The viewer's channel colours and the chart colours of its display options.
#include <QtGlobal>

namespace ChannelTable {

// Colours as 0xRRGGBB.
using Rgb = quint32;

inline constexpr int Channels = 33;

// Chart backgrounds and grids.
inline constexpr Rgb LightBack = 0xC0C0C0; // "Back colour" unticked
inline constexpr Rgb DarkBack = 0x404040; // "Back colour" ticked
inline constexpr Rgb BusyBack = 0xE0E0E0; // while statistics show or a file is being opened
inline constexpr Rgb BusyGrid = 0xC0C0C0;
inline constexpr Rgb LightGrid = 0xFFFFFF; // "Grid colour" unticked
inline constexpr Rgb DarkGrid = 0x000000; // "Grid colour" ticked
// A fill marker while its channel's fill is off.
inline constexpr Rgb MarkerOff = 0x404040;

// Channels 0..12 are drawn two pixels wide with "Thick lines".
inline constexpr int ThickChannels = 13;
// "Tick 7 - 32" shows and hides channels 7..32; 0..6 always start shown.
inline constexpr int FirstOptional = 7;
// Value labels of channels 0..30 toggle the fill; the fill menu has channels 0..24.
inline constexpr int FillLabels = 31;
inline constexpr int FillMenuItems = 25;

// The channel's colour: its check box, value label, fill marker and trace.
Rgb colour(int channel);
// The text colour on it: black or white, whichever stands out more (a contrast of at least 4.5:1
// for any colour).
Rgb textColour(int channel);
// Math channel m's colour (its rows, labels and trace), from a palette of its own that repeats.
Rgb mathColour(int m);
Rgb mathTextColour(int m);
// Relative luminance (0 black .. 1 white) and the contrast ratio of two colours (1 .. 21).
double luminance(Rgb colour);
double contrast(Rgb a, Rgb b);
// Black or white text on this background, whichever contrasts more.
Rgb readableOn(Rgb background);
// The cursor line: a violet no channel's box or trace uses, lighter on the dark background.
inline constexpr Rgb CursorOnLight = 0x7000E0;
inline constexpr Rgb CursorOnDark = 0xC8A0FF;
Rgb cursorColour(bool darkBack);
// The trace colour on the chart's background: the black traces (2, 14, 26) turn white on the
// dark background.
Rgb traceColour(int channel, bool darkBack);
// Channels drawn white on the dark background.
bool turnsWhite(int channel);

} // namespace ChannelTable

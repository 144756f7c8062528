#pragma once
// The look of the windows, kept in [Display]: Theme=classic (the grey chart) or daylight (white
// chart, dark text, thick traces, bold labels, for the pit lane in sunlight), and Scale= (1 to 3,
// the size of everything, for a small screen seen from a step back).
#include "core/chart/ChannelTable.h"
#include <QSettings>

namespace DisplayLook {

enum class Theme { Classic, Daylight };

Theme storedTheme(QSettings& settings);
void storeTheme(QSettings& settings, Theme theme);
// The stored scale, or 0 when none (or none that makes sense) is stored.
double storedScale(QSettings& settings);

inline constexpr ChannelTable::Rgb DaylightBack = 0xFFFFFF;
inline constexpr ChannelTable::Rgb DaylightGrid = 0xA0A0A0;
inline constexpr int DaylightLineWidth = 2;
// A channel's trace on the white chart: light colours (yellow, cyan, pink) darkened until they
// stand out from white at least 3:1.
ChannelTable::Rgb daylightTrace(int channel);

} // namespace DisplayLook

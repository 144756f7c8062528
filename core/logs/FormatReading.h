#pragma once
// A chart value back to the reading the dash logged, formatted by the channel's type code: the
// one conversion behind every number the viewer and the command-line tool show for a channel.
#include "core/base/ByteText.h"
#include <QtGlobal>

// Every reading is the chart value multiplied or divided by a factor of its type.
struct ReadingScale {
    double factor = 1;
    bool divide = false;
    double apply(double chartValue) const { return divide ? chartValue / factor : chartValue * factor; }
};
ReadingScale readingScale(qint16 type, bool pressureInBar, bool lapMode);

// The displayed value of a chart value (the inverse of ScaleForChart, except type 64, which
// shows the logged value / 10 in lap mode and / 1000 otherwise).
double readingValue(qint16 type, double chartValue, bool pressureInBar, bool lapMode);
// The format pattern of a type code.
const char* readingPattern(qint16 type, bool lapMode);
// Both together: FormatReading(type, value).
ByteText FormatReading(qint16 type, double chartValue, bool pressureInBar, bool lapMode);

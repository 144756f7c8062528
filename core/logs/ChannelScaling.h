#pragma once
// Raw logged values to chart values. The chart has a fixed vertical range of -25..150, and each
// channel type's factor brings its usual values into that band. FormatReading (the viewer's
// read-outs) is the inverse.
#include "core/base/ByteText.h"
#include <QtGlobal>

inline constexpr int kLogChannels = 33; // channels 0..32 in every record
inline constexpr int kScaledChannels = 31; // channels 0..30 are scaled; 31 and 32 are plotted raw
inline constexpr int kMarkerChannel = 31; // the dash's timing marks (drag-strip distances or laps)

// "b" in the identification field: pressures are logged in bar.
bool isPressureInBar(const ByteText& pressUnit);
// LogMode read as a number; 2 is lap mode, anything else (also empty) drag-strip mode.
bool isLapMode(const ByteText& logMode);

// One channel's scaling, worked out once per log so that records are scaled without a lookup.
// Division stays a division (raw / 100 is not always raw * 0.01 in binary).
struct ChartScale {
    enum class Op : quint8 { Keep, Multiply, Divide };
    Op op = Op::Keep;
    double factor = 1.0;

    double apply(double raw) const
    {
        switch (op) {
        case Op::Multiply: return raw * factor;
        case Op::Divide: return raw / factor;
        case Op::Keep: break;
        }
        return raw;
    }
};

// The scaling of a type code:
//   1, 14-17, 52, 53             raw / 100
//   2, 32-39, 58, 61             raw / 10
//   4, 5, 24, 25                 raw / 2
//   10, 21-23, 40, 41            raw * 10
//   11                           raw * 5
//   26-28                        raw * 50
//   12, 13, 47-49, 54-57         raw * 10 with pressures in bar, else raw
//   64                           raw / 10 in lap mode, else raw / 100
//   every other code             raw
ChartScale chartScaleFor(qint16 type, bool pressureInBar, bool lapMode);

// The chart value of one raw value of a channel with this type code (channels 0..30 only; the
// decoder never scales channels 31 and 32).
double ScaleForChart(qint16 type, double raw, const ByteText& pressUnit, const ByteText& logMode);

/*
 * Works out the chart scaling of a channel type and applies it. chartScaleFor maps a type code and
 * the log's unit and mode flags to an operation and a factor. ScaleForChart derives those flags
 * from the log's text fields before applying the scale to one value.
 */
#include "core/logs/ChannelScaling.h"
#include "core/logs/NumberReading.h"

bool isPressureInBar(const ByteText& pressUnit) { return pressUnit == "b"; }

// A LogMode that does not read as a number counts as 0, which means drag-strip mode.
bool isLapMode(const ByteText& logMode) { return readNumber(logMode).value_or(0.0) == 2.0; }

ChartScale chartScaleFor(qint16 type, bool pressureInBar, bool lapMode)
{
    using Op = ChartScale::Op;
    switch (type) {
    case 1:
    case 14:
    case 15:
    case 16:
    case 17:
    case 52:
    case 53: return {Op::Divide, 100.0};
    case 2:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 58:
    case 61: return {Op::Divide, 10.0};
    case 4:
    case 5:
    case 24:
    case 25: return {Op::Multiply, 0.5}; // the same bits as raw / 2, and cheaper
    case 10:
    case 21:
    case 22:
    case 23:
    case 40:
    case 41: return {Op::Multiply, 10.0};
    case 11: return {Op::Multiply, 5.0};
    case 26:
    case 27:
    case 28: return {Op::Multiply, 50.0};
    case 12:
    case 13:
    case 47:
    case 48:
    case 49:
    case 54:
    case 55:
    case 56:
    // Pressure types are scaled only when logged in bar; otherwise the default ChartScale keeps
    // the raw value.
    case 57: return pressureInBar ? ChartScale{Op::Multiply, 10.0} : ChartScale{};
    // Raw 1234 gives 123.4 in lap mode and 12.34 otherwise.
    case 64: return {Op::Divide, lapMode ? 10.0 : 100.0};
    default: return {};
    }
}

double ScaleForChart(qint16 type, double raw, const ByteText& pressUnit, const ByteText& logMode)
{
    // Works the scale out anew on every call. Callers that scale whole logs can call chartScaleFor
    // once per channel instead.
    return chartScaleFor(type, isPressureInBar(pressUnit), isLapMode(logMode)).apply(raw);
}

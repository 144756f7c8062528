#pragma once
// Decoding a log text (DataLog) into the information text, the channel table and the sample
// records of 33 channels.
//
// The dash's content is found only by its separators, never by counting lines:
//   information text  from the start up to and including the first RS (empty without an RS)
//   identification    from the first FS up to, not including, the next TAB; counted from 1 at
//                     the FS, character 5 is TempUnit, 6 PressUnit ("b": bar), 7 LogMode
//                     (2: lap mode); a missing character gives an empty value
//   type line         from the first GS to the next CR: 33 type codes
//   name line         from the second GS to the next CR: 33 channel names
//   third line        from the third GS to the next CR: fields 1..32 read and not used
//   sample record     each RS to the next CR: a leading field (not used), then 33 values
// In a line, field k (k = 1..33) is the text after its k-th TAB and before the (k+1)-th, so a
// line carries at least 34 tabs; anything after the 34th tab is ignored. Records are 0.1 s
// apart: record n lies at n / 10 seconds.
//
// Malformed content stops decoding at the first fault: an FS with no TAB after it, a GS or RS
// line with no CR, a line with too few tabs, a type code outside -32768..32767, or a number too
// large for a double. What was decoded before the fault stays in effect: earlier header steps
// and earlier records. Each step is whole or nothing (a faulty type line changes no type, a
// faulty record adds no point), so every channel always holds the same number of points.
// Lines may be of any length.
//
// Decoding is safe on any bytes, runs in one pass over the text with no allocation per record,
// and never copies the log.
#include "core/base/ByteText.h"
#include "core/logs/ChannelScaling.h"
#include <QString>
#include <array>
#include <optional>

// What the viewer keeps from one log to the next (initially all 0 or empty). A log without an
// FS leaves the units and the mode as they were; one without a type line leaves the types.
struct LogHeaderState {
    std::array<qint16, kLogChannels> ChannelType{};
    ByteText TempUnit; // read, no effect
    ByteText PressUnit; // "b": pressures in bar
    ByteText LogMode; // "2": lap mode, anything else drag-strip mode

    bool pressureInBar() const { return isPressureInBar(PressUnit); }
    bool lapMode() const { return isLapMode(LogMode); }
};

enum class LogFault {
    None,
    IdentificationWithoutTab, // an FS with no TAB after it
    LineWithoutEnd, // a GS or RS line with no CR after it
    TooFewTabs, // a type, name or record line with too few fields
    TypeCodeOutOfRange, // a type code outside -32768..32767
    NumberTooLarge, // a sample value too large for a double
};

// Where and why decoding stopped; ok() when it did not.
struct LogDecodeStatus {
    LogFault fault = LogFault::None;
    qsizetype offset = -1; // byte position in DataLog of the faulty FS, GS or RS
    qsizetype record = -1; // for a faulty record: its number, counted from 0
    QString message; // for a status line or debug text, e.g. "Record 57 has fewer than 34 tabs"

    bool ok() const { return fault == LogFault::None; }
    explicit operator bool() const { return ok(); }
};

// The header pass's results for the window (the units and types go into LogHeaderState).
struct LogHeaderInfo {
    ByteText information; // the information box's text, byte for byte
    // The 33 check-box captions, present only when the name line was decoded: channel 0
    // "0. " + name, channels 1..30 "1." + name .. "30." + name, channels 31 and 32 the bare name.
    std::optional<std::array<ByteText, kLogChannels>> captions;
    // The bare names of the name line, present with the captions.
    std::optional<std::array<ByteText, kLogChannels>> names;
    LogDecodeStatus status;
};

// The caption of channel k's check box for the name the log gives it.
ByteText channelCaption(int channel, const ByteText& name);

// Where sample records go. The decoder calls clear() when the header pass starts (the chart is
// emptied and its point count set to 0), expectRecords() once before the records with an upper
// bound of their number, then addRecord() for each good record in order.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void clear() { }
    virtual void expectRecords(qsizetype /*atMost*/) { }
    // values[k] is channel k's chart value: channels 0..30 scaled by their type code, 31 and 32
    // raw. The chart adds a point to each channel; the marker step for channel 31 belongs after
    // its point is added (the newest sample is this record).
    virtual void addRecord(const std::array<double, kLogChannels>& values) = 0;
};

// Header pass: clears the sink, takes the information text, then applies the identification
// field, the type line, the name line and the third line in that order to state, stopping at
// the first fault.
LogHeaderInfo DecodeHeader(const ByteText& dataLog, LogHeaderState& state, LogSink& sink);

struct LogRecordsResult {
    qsizetype records = 0; // records added to the sink
    LogDecodeStatus status;
};

// Record pass: every RS from the start, scaled with the types and units in state, stopping at
// the first faulty record.
LogRecordsResult LoadRecords(const ByteText& dataLog, const LogHeaderState& state, LogSink& sink);

// Both passes as the viewer runs them: the record pass runs only when the header pass found no
// fault. status is the first fault, if any.
struct LogDecodeResult {
    LogHeaderInfo header;
    qsizetype records = 0;
    LogDecodeStatus status;
};
LogDecodeResult decodeLog(const ByteText& dataLog, LogHeaderState& state, LogSink& sink);

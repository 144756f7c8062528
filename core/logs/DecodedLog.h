#pragma once
// One log, decoded once: its notes and header, units and mode, channel types and names, the
// samples of its 33 channels as chart values, its timing marks and its laps or distance marks.
// The viewer's chart shows it; the statistics, the between-points table, the alignment of a
// reference, CSV, the run report and every `dashctl log` command read it. A reference run is a
// second DecodedLog with its own units and mode. No widget holds or owns these numbers.
//
// Sample n lies at n / 10 s. Channel k's value at a sample is kept as its chart value (see
// ChannelScaling); reading() gives what the dash logged in the log's own units (see
// FormatReading), the number every read-out, table and file shows.
#include "core/base/ByteText.h"
#include "core/logs/LogDecoder.h"
#include "core/logs/LogLaps.h"
#include "core/logs/LogMarkers.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class DecodedLog {
public:
    // A timing mark: the sample it falls on and the mark the marker step made there.
    struct Mark {
        qsizetype sample = 0;
        MarkerMark mark;
    };

    // How the values are kept: chart values (scaled by their type codes) or the raw logged numbers
    // (`dashctl log csv --raw`).
    enum class Values { Chart, Raw };

    // Decodes a log text. before: the units, mode and types in effect before it, which a log
    // without an identification field or a type line keeps (the viewer carries them from one log
    // to the next; a fresh decode starts from nothing). lastMarkerBefore: the marker value met
    // last before it; a change from it on the first sample is a mark. Decoding stops at the first
    // fault; what came before it stays (see LogDecoder).
    static DecodedLog decode(const ByteText& dataLog, const LogHeaderState& before = {}, double lastMarkerBefore = 0,
                             Values values = Values::Chart);

    // ---- header
    const LogHeaderState& header() const { return m_header; }
    bool lapMode() const { return m_header.lapMode(); }
    bool pressureInBar() const { return m_header.pressureInBar(); }
    qint16 type(int channel) const { return m_header.ChannelType[size_t(channel)]; }
    // The information box's text, byte for byte.
    const ByteText& information() const { return m_information; }
    // The notes and the upload header: everything before the dash's own content, CR LF as LF,
    // trimmed.
    const ByteText& notes() const { return m_notes; }
    // Whether the log has a name line, and the channel names (trimmed; "channel k" without one).
    bool hasNames() const { return m_hasNames; }
    const ByteText& name(int channel) const { return m_names[size_t(channel)]; }
    const std::array<ByteText, kLogChannels>& names() const { return m_names; }
    // The check-box caption of channel k ("0. RPM", "1.Speed", ..., "Marker").
    const ByteText& caption(int channel) const { return m_captions[size_t(channel)]; }
    const std::array<ByteText, kLogChannels>& captions() const { return m_captions; }

    // ---- samples
    qsizetype samples() const { return qsizetype(m_columns[0]->size()); }
    static double secondsAt(double sample) { return sample / LogLaps::SamplesPerSecond; }
    double durationSeconds() const { return secondsAt(double(samples())); }
    Values values() const { return m_values; }
    // Channel k's chart values (or raw values), sample by sample.
    const std::vector<double>& column(int channel) const { return *m_columns[size_t(channel)]; }
    double chartValue(int channel, qsizetype n) const { return (*m_columns[size_t(channel)])[size_t(n)]; }
    // The same column for a holder that shares it (the chart) rather than copy it; the log never
    // changes it.
    std::shared_ptr<const std::vector<double>> sharedColumn(int channel) const { return m_columns[size_t(channel)]; }
    // The reading of channel k at sample n in this log's units (pressures in bar or not, type 64
    // by mode): what the read-outs show.
    double reading(int channel, qsizetype n) const { return readingOf(channel, chartValue(channel, n)); }
    // Channel k's chart value at a fractional sample: straight between the samples around it, the
    // end samples beyond the ends; 0 for a log without samples.
    double chartValueAt(int channel, double position) const { return valueIn(column(channel), position); }
    // The same reading of any column of samples (the chart's too).
    static double valueIn(const std::vector<double>& column, double position);
    // The reading of any chart value of channel k (an average, a value between samples).
    double readingOf(int channel, double chartValue) const;
    // That reading as the read-outs write it, by the channel's type.
    ByteText formatted(int channel, double chartValue) const;

    // ---- timing
    // The marks in order of sample, as the chart draws them.
    const std::vector<Mark>& marks() const { return m_marks; }
    // The marker value after the last sample (the viewer carries it to the next log).
    double lastMarker() const { return m_lastMarker; }
    // Lap mode: the laps and the best complete lap (-1: none). Drag strip: the distance marks.
    // Both are worked out in either mode; the mode says which one the log means.
    const std::vector<LogLaps::Lap>& laps() const { return m_laps; }
    int bestLap() const { return m_bestLap; }
    // The number of the lap sample n lies in (the marker value that opened it); 0 outside every
    // lap.
    double lapNumberAt(qsizetype n) const;
    // The index into laps() of the lap sample n lies in; -1 outside every lap.
    int lapIndexAt(qsizetype n) const { return LogLaps::lapIndexAt(m_laps, n); }
    const LogLaps::DistanceMarks& distanceMarks() const { return m_distance; }

    // ---- how decoding ended
    const LogDecodeStatus& status() const { return m_status; }
    // The one fault is a line with no CR after it: the text ends inside its last line (a partial
    // upload, cut off in a record or in the header), and what came before it is the log.
    bool cutShort() const { return m_status.fault == LogFault::LineWithoutEnd; }
    // Decoded whole, or whole but for its cut last line.
    bool usable() const { return m_status.ok() || cutShort(); }

private:
    friend class DecodedLogSink;
    LogHeaderState m_header;
    ByteText m_information;
    ByteText m_notes;
    bool m_hasNames = false;
    std::array<ByteText, kLogChannels> m_names;
    std::array<ByteText, kLogChannels> m_captions;
    Values m_values = Values::Chart;
    std::array<std::shared_ptr<std::vector<double>>, kLogChannels> m_columns = emptyColumns();
    static std::array<std::shared_ptr<std::vector<double>>, kLogChannels> emptyColumns();
    std::vector<Mark> m_marks;
    double m_lastMarker = 0;
    std::vector<LogLaps::Lap> m_laps;
    int m_bestLap = -1;
    LogLaps::DistanceMarks m_distance;
    LogDecodeStatus m_status;
};

// A decoded log several views hold at once (the chart, the reference, the analyses).
using SharedLog = std::shared_ptr<const DecodedLog>;

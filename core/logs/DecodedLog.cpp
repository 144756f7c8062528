/*
 * Builds a DecodedLog in one pass. DecodeHeader and LoadRecords read the text and push each record
 * through DecodedLogSink straight into the log's shared columns. The notes, names and captions are
 * then taken from the header and the text. Finally the marker channel is walked for timing marks,
 * laps and distance marks. The reading and interpolation helpers afterwards only read these
 * columns.
 */
#include "core/logs/DecodedLog.h"

#include "core/logs/FormatReading.h"

#include <cmath>

// Writes straight into the private columns through the friend declaration. Every record adds one
// value to each of the kLogChannels columns, so the columns keep the same length.
class DecodedLogSink : public LogSink {
public:
    explicit DecodedLogSink(DecodedLog& log) : m_log(log) { }
    void clear() override
    {
        for (auto& c : m_log.m_columns)
            c->clear();
    }
    // atMost is an upper bound; a shorter log only leaves spare capacity.
    void expectRecords(qsizetype atMost) override
    {
        for (auto& c : m_log.m_columns)
            c->reserve(size_t(atMost));
    }
    void addRecord(const std::array<double, kLogChannels>& values) override
    {
        for (int k = 0; k < kLogChannels; ++k)
            m_log.m_columns[size_t(k)]->push_back(values[size_t(k)]);
    }

private:
    DecodedLog& m_log;
};

DecodedLog DecodedLog::decode(const ByteText& dataLog, const LogHeaderState& before, double lastMarkerBefore,
                              Values values)
{
    DecodedLog log;
    log.m_header = before;
    log.m_values = values;
    DecodedLogSink sink(log);
    const LogHeaderInfo header = DecodeHeader(dataLog, log.m_header, sink);
    log.m_information = header.information;
    log.m_status = header.status;
    // Records are loaded only after a header decoded without a fault. A header fault keeps its own
    // status.
    if (log.m_status.ok()) {
        LogHeaderState unscaled = log.m_header;
        // Raw decoding loads with a copy whose types are all 0, while m_header keeps the real
        // types.
        if (values == Values::Raw)
            unscaled.ChannelType.fill(0); // type 0 keeps every value as logged
        log.m_status = LoadRecords(dataLog, unscaled, sink).status;
    }

    // The notes run up to the first FS control byte (0x1C). A text without one uses the
    // information text instead.
    const qsizetype fs = dataLog.indexOf('\x1c');
    ByteText front = fs < 0 ? header.information : dataLog.left(fs);
    front.replace("\r\n", "\n");
    log.m_notes = front.trimmed();

    log.m_hasNames = header.names.has_value();
    for (int k = 0; k < kLogChannels; ++k) {
        log.m_names[size_t(k)] =
            header.names ? (*header.names)[size_t(k)].trimmed() : "channel " + QByteArray::number(k);
        log.m_captions[size_t(k)] =
            header.captions ? (*header.captions)[size_t(k)] : channelCaption(k, log.m_names[size_t(k)]);
    }

    const std::vector<double>& markers = log.column(kMarkerChannel);
    double last = lastMarkerBefore;
    const bool lap = log.lapMode();
    // last is handed to markerStep at every sample and is stored afterwards as m_lastMarker, which
    // carries over to the next log.
    for (size_t n = 0; n < markers.size(); ++n)
        if (auto mark = markerStep(markers[n], last, lap))
            log.m_marks.push_back({qsizetype(n), *mark});
    log.m_lastMarker = last;
    log.m_laps = LogLaps::laps(markers);
    log.m_bestLap = LogLaps::bestLap(log.m_laps);
    log.m_distance = LogLaps::distanceMarks(markers);
    return log;
}

std::array<std::shared_ptr<std::vector<double>>, kLogChannels> DecodedLog::emptyColumns()
{
    std::array<std::shared_ptr<std::vector<double>>, kLogChannels> columns;
    for (auto& c : columns)
        c = std::make_shared<std::vector<double>>();
    return columns;
}

double DecodedLog::readingOf(int channel, double chartValue) const
{
    if (m_values == Values::Raw)
        return chartValue;
    // Raw values already are the logged numbers, so they are returned unchanged.
    return readingValue(type(channel), chartValue, pressureInBar(), lapMode());
}

ByteText DecodedLog::formatted(int channel, double chartValue) const
{
    return FormatReading(type(channel), chartValue, pressureInBar(), lapMode());
}

double DecodedLog::lapNumberAt(qsizetype n) const
{
    const int i = lapIndexAt(n);
    // Outside every lap, lapIndexAt gives -1, which reads as lap 0.
    return i < 0 ? 0 : m_laps[size_t(i)].number;
}

// Position 2.25 on the samples 1, 3, 5, 9 gives 5 + (9 - 5) * 0.25 = 6. Positions at or past
// either end give that end's sample, and NaN gives 0.
double DecodedLog::valueIn(const std::vector<double>& c, double position)
{
    if (c.empty() || std::isnan(position))
        return 0;
    if (position <= 0)
        return c.front();
    if (position >= double(c.size() - 1))
        return c.back();
    const double below = std::floor(position);
    const auto i = size_t(below);
    const double part = position - below;
    // A whole position returns its sample without touching the next one, so an infinite or NaN
    // neighbour cannot turn it into NaN.
    return part == 0 ? c[i] : c[i] + (c[i + 1] - c[i]) * part;
}

#include "core/library/LogSummary.h"

#include "core/config/MapFile.h"
#include "core/logs/FormatReading.h"
#include "core/logs/LogDecoder.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogLaps.h"
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace {

// Keeps per channel the range and sum of the chart values and the marker channel whole (the
// laps need it), so a long log is summarized without holding its samples.
struct SummarySink : LogSink {
    std::array<double, kLogChannels> min{}, max{}, sum{};
    std::vector<double> markers;
    qsizetype records = 0;

    void clear() override
    {
        min.fill(std::numeric_limits<double>::infinity());
        max.fill(-std::numeric_limits<double>::infinity());
        sum.fill(0);
        markers.clear();
        records = 0;
    }
    void expectRecords(qsizetype atMost) override { markers.reserve(size_t(atMost)); }
    void addRecord(const std::array<double, kLogChannels>& values) override
    {
        for (size_t k = 0; k < size_t(kLogChannels); ++k) {
            const double v = values[k];
            min[k] = std::min(min[k], v);
            max[k] = std::max(max[k], v);
            sum[k] += v;
        }
        markers.push_back(values[kMarkerChannel]);
        ++records;
    }
};

QStringList noteTexts(const ByteText& dataLog)
{
    static const ByteText kNote = "NOTES: ";
    QStringList notes;
    for (const ByteText& block : MapFile::leadingNotes(dataLog).split('\n')) {
        const ByteText text = block.trimmed();
        if (text.startsWith(kNote))
            notes.append(toDisplay(text.mid(kNote.size()).trimmed()));
        else if (!text.isEmpty() && !notes.isEmpty())
            notes.last() += QLatin1Char(' ') + toDisplay(text); // a note of several lines
    }
    return notes;
}

} // namespace

QString LogSummary::modeName(Mode mode)
{
    switch (mode) {
    case Mode::Lap: return QStringLiteral("lap");
    case Mode::Drag: return QStringLiteral("drag");
    case Mode::Unknown: break;
    }
    return {};
}

LogSummary::Mode LogSummary::modeFromName(const QString& name)
{
    if (name == QLatin1String("lap"))
        return Mode::Lap;
    if (name == QLatin1String("drag"))
        return Mode::Drag;
    return Mode::Unknown;
}

QDateTime headerDate(const ByteText& dataLog)
{
    static const ByteText kLead = ByteText("Date Created -") + TAB;
    const qsizetype fs = dataLog.indexOf('\x1c');
    const qsizetype at = dataLog.indexOf(kLead);
    if (at < 0 || (fs >= 0 && at > fs))
        return {};
    const qsizetype from = at + kLead.size();
    const qsizetype end = dataLog.indexOf('\r', from);
    const QString text = toDisplay(dataLog.mid(from, (end < 0 ? dataLog.size() : end) - from)).trimmed();
    return QLocale::c().toDateTime(text, QStringLiteral("dddd, MMMM d, yyyy   hh:mm:ss ap"));
}

QDateTime nameStamp(const QString& fileName)
{
    static const QRegularExpression stamp(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)_"));
    const QRegularExpressionMatch m = stamp.match(fileName);
    if (!m.hasMatch())
        return {};
    return QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

void summarizeLogText(const ByteText& dataLog, LogSummary& s)
{
    s.made = headerDate(dataLog);
    s.notes = noteTexts(dataLog);
    if (!holdsLog(dataLog)) {
        s.error = QStringLiteral("holds no log");
        return;
    }
    LogHeaderState state;
    SummarySink sink;
    const LogDecodeResult decoded = decodeLog(dataLog, state, sink);
    if (!decoded.status.ok())
        s.error = decoded.status.message;
    s.mode = state.lapMode() ? LogSummary::Mode::Lap : LogSummary::Mode::Drag;
    s.durationS = double(sink.records) / LogLaps::SamplesPerSecond;

    if (sink.records > 0) {
        s.channels.resize(kLogChannels);
        for (int k = 0; k < kLogChannels; ++k) {
            const auto i = size_t(k);
            const qint16 type = state.ChannelType[i];
            auto reading = [&](double v) { return readingValue(type, v, state.pressureInBar(), state.lapMode()); };
            ChannelSummary& c = s.channels[i];
            c.name = decoded.header.names ? toDisplay((*decoded.header.names)[i].trimmed()) : QString();
            c.min = reading(sink.min[i]);
            c.max = reading(sink.max[i]);
            c.avg = reading(sink.sum[i] / double(sink.records));
        }
    }

    if (s.mode == LogSummary::Mode::Lap) {
        const std::vector<LogLaps::Lap> laps = LogLaps::laps(sink.markers);
        for (const LogLaps::Lap& lap : laps)
            if (lap.complete)
                s.lapTimes.push_back(lap.seconds());
        s.laps = int(s.lapTimes.size());
        if (const int best = LogLaps::bestLap(laps); best >= 0) {
            s.bestLapS = laps[size_t(best)].seconds();
            s.bestLap = laps[size_t(best)].number;
        }
    } else {
        const LogLaps::DistanceMarks marks = LogLaps::distanceMarks(sink.markers);
        if (marks[0])
            for (size_t m = 1; m < marks.size(); ++m)
                if (marks[m] && *marks[m] >= *marks[0])
                    s.dragTimes[m - 1] = double(*marks[m] - *marks[0]) / LogLaps::SamplesPerSecond;
    }
}

LogSummary summarizeLog(const QString& path)
{
    LogSummary s;
    const QFileInfo info(path);
    s.file = info.absoluteFilePath();
    s.size = info.size();
    s.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    s.uploaded = nameStamp(info.fileName());
    if (!s.uploaded.isValid())
        s.uploaded = info.lastModified();
    const LogFileRead read = readLogFile(path);
    if (!read.result) {
        s.error = read.result.reason.isEmpty() ? read.result.message : read.result.reason;
        return s;
    }
    summarizeLogText(read.dataLog, s);
    return s;
}

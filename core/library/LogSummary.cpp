/*
 * Builds a LogSummary for one log file. summarizeLog first fills the file fields: path, size,
 * modification time, and an upload time taken from the name's stamp or else from the modification
 * time. It then reads the file and, if that succeeds, passes the bytes to summarizeLogText. That
 * function takes the header date and notes before it checks that a log is present, so both survive
 * in a file without one. It then decodes the log and records the mode, the duration, each
 * channel's range and mean as readings, and the lap or drag-strip times. A decode fault sets
 * error, but the fields are still filled from what was decoded.
 */
#include "core/library/LogSummary.h"

#include "core/config/MapFile.h"
#include "core/logs/DecodedLog.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogLaps.h"
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace {

// Splits the leading notes into lines. A line starting with "NOTES: " opens a new note, and each
// later non-empty line is joined to the last note with a space. Lines before the first marker are
// dropped, so "NOTES: fast\nnew tyres" gives the single note "fast new tyres".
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
    // The date line only counts when it comes before the first '\x1c' byte; a match after that
    // byte is ignored and the date stays invalid.
    const qsizetype fs = dataLog.indexOf('\x1c');
    const qsizetype at = dataLog.indexOf(kLead);
    if (at < 0 || (fs >= 0 && at > fs))
        return {};
    const qsizetype from = at + kLead.size();
    // The text runs to the next CR, or to the end of the data when there is none. It is parsed
    // with the C locale so that English day and month names read the same on any system.
    const qsizetype end = dataLog.indexOf('\r', from);
    const QString text = toDisplay(dataLog.mid(from, (end < 0 ? dataLog.size() : end) - from)).trimmed();
    return QLocale::c().toDateTime(text, QStringLiteral("dddd, MMMM d, yyyy   hh:mm:ss ap"));
}

QDateTime nameStamp(const QString& fileName)
{
    // Only a name that opens with the full stamp followed by an underscore matches; any other name
    // gives an invalid time.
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
    // The date and notes are already set at this point, so a file that holds no log still keeps
    // them.
    if (!holdsLog(dataLog)) {
        s.error = QStringLiteral("holds no log");
        return;
    }
    const DecodedLog log = DecodedLog::decode(dataLog);
    // A decode fault is recorded, but the summary goes on with what was decoded.
    if (!log.status().ok())
        s.error = log.status().message;
    s.mode = log.lapMode() ? LogSummary::Mode::Lap : LogSummary::Mode::Drag;
    s.durationS = log.durationSeconds();

    if (const qsizetype n = log.samples(); n > 0) {
        s.channels.resize(kLogChannels);
        for (int k = 0; k < kLogChannels; ++k) {
            // The range and mean of the chart values, then read as the statistics table does.
            const std::vector<double>& column = log.column(k);
            // The extremes are chosen on the raw column values and only then converted by
            // readingOf. The mean is likewise the raw sum divided by the sample count, then
            // converted.
            const auto [low, high] = std::minmax_element(column.begin(), column.end());
            ChannelSummary& c = s.channels[size_t(k)];
            c.name = log.hasNames() ? toDisplay(log.name(k)) : QString();
            c.min = log.readingOf(k, *low);
            c.max = log.readingOf(k, *high);
            c.avg = log.readingOf(k, std::accumulate(column.begin(), column.end(), 0.0) / double(n));
        }
    }

    if (s.mode == LogSummary::Mode::Lap) {
        const std::vector<LogLaps::Lap>& laps = log.laps();
        // Only complete laps add a time and count toward laps. The best lap's index, where not
        // negative, points into the full list of laps.
        for (const LogLaps::Lap& lap : laps)
            if (lap.complete)
                s.lapTimes.push_back(lap.seconds());
        s.laps = int(s.lapTimes.size());
        if (const int best = log.bestLap(); best >= 0) {
            s.bestLapS = laps[size_t(best)].seconds();
            s.bestLap = laps[size_t(best)].number;
        }
    } else {
        const LogLaps::DistanceMarks& marks = log.distanceMarks();
        // marks[0] is the start. Each later mark at or after it gives seconds, for example mark
        // 165 with start 100 gives 65 samples divided by SamplesPerSecond. The result is stored
        // one slot lower, so marks[1] fills dragTimes[0].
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
        // The read's reason is preferred, and its message is used only when the reason is empty.
        s.error = read.result.reason.isEmpty() ? read.result.message : read.result.reason;
        return s;
    }
    summarizeLogText(read.dataLog, s);
    return s;
}

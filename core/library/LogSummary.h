#pragma once
// What the library keeps of one log file: the figures a team asks across a season (mode, length,
// laps and the best of them, drag-strip times, notes, each channel's range), never the samples.
// summarizeLog is the one place the library reads a log file.
#include "core/base/ByteText.h"
#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <vector>

struct ChannelSummary {
    QString name;
    double min = 0; // readings, as the statistics table shows them
    double max = 0;
    double avg = 0;
};

struct LogSummary {
    enum class Mode { Unknown, Lap, Drag };

    QString file; // absolute path
    qint64 size = 0;
    qint64 modifiedMs = 0; // modification time, ms since the epoch (to notice a change)
    QDateTime made; // the header's date; invalid without one
    QDateTime uploaded; // the stamp of a kept log's name, else the file's modification time
    Mode mode = Mode::Unknown;
    double durationS = 0; // records / 10
    int laps = 0; // complete laps: the lap after the last lap mark is not one
    std::optional<double> bestLapS;
    std::optional<double> bestLap; // the best lap's number (the marker value that opened it)
    std::vector<double> lapTimes; // seconds of each complete lap, in order
    // Drag strip: seconds from Start to 60, 330, 660, 1000 and 1320 ft, where the run passed them.
    std::array<std::optional<double>, 5> dragTimes{};
    QStringList notes; // newest first, as the log holds them
    std::vector<ChannelSummary> channels; // 33 when the log has records
    QString error; // why the file could not be read whole; empty when it could

    bool ok() const { return error.isEmpty(); }
    static QString modeName(Mode mode);
    static Mode modeFromName(const QString& name);
};

// The drag-strip distances of dragTimes, for labels and keys.
inline constexpr std::array<int, 5> kDragFeet = {60, 330, 660, 1000, 1320};

// Reads and decodes the file as the viewer does and keeps its summary. A file that cannot be
// read, holds no log or stops decoding at a fault comes back with error set (and what was
// decoded before the fault). The file is only read, never changed.
LogSummary summarizeLog(const QString& path);

// The summary of a log text already in memory (file fields left as they are).
void summarizeLogText(const ByteText& dataLog, LogSummary& summary);

// "Date Created -" TAB "dddd, mmmm d, yyyy   hh:mm:ss am/pm " read back; invalid when absent.
QDateTime headerDate(const ByteText& dataLog);
// The start time in a kept log's name ("2026-03-14_09-05-07_all.KXL"); invalid otherwise.
QDateTime nameStamp(const QString& fileName);

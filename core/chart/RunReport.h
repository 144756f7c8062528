#pragma once
// What the run report says, as texts: the log's notes and header, the drag-strip times or every
// lap with the best and the unfinished ones marked, the reference run when one is laid over, the
// figures between the time points, and the statistics of every channel. It reads a DecodedLog;
// the viewer and `dashctl log report` lay it out on paper.
#include "core/base/ByteText.h"
#include "core/chart/MathColumns.h"
#include "core/logs/DecodedLog.h"

#include <QStringList>
#include <array>
#include <optional>

struct RunReport {
    QString title;
    QStringList information; // notes and the upload header, line by line
    QString timingTitle; // "Drag strip" or "Laps"
    QList<QStringList> timing; // a heading row, then one row per mark or lap; only the heading without any
    QString best; // lap mode: "Best lap: 18 (28.7 s)", or that no lap is complete
    QString reference; // "Reference: NAME, lap 3 (88.1 s) over lap 5 (87.0 s)"; empty without one
    QList<QStringList> between; // a heading row, then one row per channel shown and math channel; empty without points
    QString betweenTitle;
    QList<QStringList> statistics; // a heading row, then one row per channel and math channel
    // The time-in-bands table open beside the chart when the report was made (its heading row
    // first); empty when none is shown. Filled by the viewer.
    QString bandsTitle;
    QList<QStringList> bands;
    std::vector<int> legend; // the channels drawn, in order: each trace's colour names one of them
    std::array<QString, kLogChannels> captions; // each channel's caption
};

struct RunReportInput {
    QString title;
    const DecodedLog* log = nullptr;
    // The captions as the chart shows them; empty: the log's own.
    std::optional<std::array<ByteText, kLogChannels>> captions;
    std::vector<int> shown; // the channels on the chart: the legend and the between table
    std::optional<std::pair<double, double>> points; // time points 1 and 2, when set
    // Each channel's threshold (in chart values) for the between table's time above it.
    std::array<std::optional<double>, kLogChannels> thresholds;
    // The reference laid over, when there is one: its file name and how it was aligned.
    QString referenceName;
    ByteText referenceAlignment;
    // The library's math channels over the log: rows after the logged channels in the between
    // table and the statistics, each with its decimals and its threshold typed as a reading.
    const MathColumns* math = nullptr;
    std::vector<std::optional<double>> mathThresholds;
};

RunReport buildRunReport(const RunReportInput& input);

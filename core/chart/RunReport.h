#pragma once
// What the one-page run report says, as texts: the log's notes and header, the drag-strip times
// or the lap table with the best lap marked, the figures between the time points, and the
// statistics of every channel. The viewer and `dashctl log report` lay it out on a page.
#include "core/base/ByteText.h"
#include "core/chart/ChartData.h"
#include "core/logs/LogDecoder.h"

#include <QStringList>
#include <array>
#include <optional>

struct RunReport {
    QString title;
    QStringList information; // notes and the upload header, line by line
    QString timingTitle; // "Drag strip" or "Laps"
    QList<QStringList> timing; // rows of cells
    QList<QStringList> between; // a heading row, then one row per channel shown; empty without points
    QString betweenTitle;
    QList<QStringList> statistics; // a heading row, then one row per channel
};

struct RunReportInput {
    QString title;
    const ByteText* dataLog = nullptr;
    const LogHeaderState* header = nullptr;
    const ChartData* data = nullptr;
    std::array<ByteText, kLogChannels> captions;
    std::vector<int> shown; // the channels on the chart, for the between table
    std::optional<std::pair<double, double>> points; // time points 1 and 2, when set
};

RunReport buildRunReport(const RunReportInput& input);

#pragma once
// The run report as an A4 landscape PDF: the chart (the log's traces and marks, the reference laid
// over and the gap when there is one, no window's status texts) with a legend, the drag-strip times
// or every lap, the reference's name and laps, the figures between the time points, the statistics
// of every channel, and the notes and header of the log. A lap table longer than the side of the
// page runs on in further columns and pages. The texts come from RunReport, the numbers from the
// DecodedLog.
#include "core/chart/RunReport.h"
#include "core/logs/DecodedLog.h"

#include <QString>
#include <memory>
#include <vector>

class StripChart;

namespace RunReportPage {

// What the report's chart draws.
struct ChartInput {
    const DecodedLog* log = nullptr;
    std::vector<int> shown; // the channels drawn
    const DecodedLog* reference = nullptr; // laid over at shift, when set
    double shift = 0;
    std::vector<double> gap; // the gap trace (seconds, per sample); empty: none
};

// A chart of the whole log for the page: the channels shown in the viewer's colours, the timing
// marks, the reference and the gap.
std::unique_ptr<StripChart> chartFor(const ChartInput& input);

// Writes the report; the error text, empty when written.
QString write(const QString& path, StripChart& chart, const RunReport& report);

// The channels the viewer shows on a log it has just loaded (0..6).
std::vector<int> firstShown();

// The report of a decoded log as the viewer shows it just loaded (dashctl log report). Empty when
// written, else why not.
QString writeLog(const QString& title, const DecodedLog& log, const QString& pdfPath);

} // namespace RunReportPage

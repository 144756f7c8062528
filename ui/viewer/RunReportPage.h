#pragma once
// The run report as one A4 landscape PDF page: the chart as it stands, the drag-strip times or
// the lap table, the figures between the time points, the statistics of every channel, and the
// notes and header of the log. The texts come from RunReport.
#include "core/base/ByteText.h"
#include "core/chart/RunReport.h"
#include "core/chart/ViewerState.h"

#include <QString>
#include <memory>

class StripChart;

namespace RunReportPage {

// Writes the page; the error text, empty when written.
QString write(const QString& path, StripChart& chart, const RunReport& report);

// A chart laid out as the viewer shows a log it has just loaded (channels 0..6, the whole log,
// the timing marks), for a report written without a window. state: the decoded header and marks.
std::unique_ptr<StripChart> chartOf(const ByteText& dataLog, ViewerState& state, LogHeaderInfo& header);

// Decodes the log, draws its chart as the viewer shows a log it has just loaded and writes the
// one-page report (dashctl log report). Empty when written, else why not; decodeFailed tells a
// log that does not decode from a file that could not be written.
QString writeLog(const QString& title, const ByteText& dataLog, const QString& pdfPath, bool& decodeFailed);

} // namespace RunReportPage

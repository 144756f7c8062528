// dashctl's run report, drawn with the viewer's chart offscreen (declared in cli/ReportPage.h).
#include "cli/ReportPage.h"

#include "core/chart/RunReport.h"
#include "ui/viewer/RunReportPage.h"
#include "ui/viewer/StripChart.h"

#include <QApplication>

namespace ReportPage {

// The platform is chosen when the application is built, so the variable must be set first; it
// replaces any QT_QPA_PLATFORM already set.
std::unique_ptr<QCoreApplication> application(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

QString write(const QString& title, const ByteText& dataLog, const QString& pdfPath, bool& decodeFailed)
{
    ViewerState state;
    LogHeaderInfo header;
    std::unique_ptr<StripChart> chart = RunReportPage::chartOf(dataLog, state, header);
    // On failure the header's status message is returned and no PDF is written.
    decodeFailed = !header.status.ok();
    if (decodeFailed)
        return header.status.message;
    RunReportInput input;
    input.title = title;
    input.dataLog = &dataLog;
    input.header = &state.header;
    input.data = &chart->data();
    // Captions come from the header when it has them; otherwise channel 7, for example, falls back
    // to "channel 7".
    for (int k = 0; k < kLogChannels; ++k)
        input.captions[size_t(k)] =
            header.captions ? (*header.captions)[size_t(k)] : channelCaption(k, "channel " + QByteArray::number(k));
    return RunReportPage::write(pdfPath, *chart, buildRunReport(input));
}

} // namespace ReportPage

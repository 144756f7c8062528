// The log viewer holding a ten-hour log (360,000 records of 33 channels): the process's resident
// memory once the log is loaded and drawn, in a process of its own so that nothing else counts.
// Target: < 250 MB. The ten hours are the simulated dash's one-hour log with its records
// repeated.
#include "core/base/AppState.h"
#include "core/chart/ViewerState.h"
#include "sim/LogGenerator.h"
#include "support/HandBackRecorder.h"
#include "support/RecordingPrompts.h"
#include "ui/viewer/LogViewer.h"
#include "ui/viewer/StripChart.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

constexpr int Hours = 10;

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in MB.
double statusMB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

ByteText tenHourLog()
{
    const ByteText hour = LogGenerator().hourLog();
    const qsizetype firstRecord = hour.indexOf('\x1e');
    const ByteText records = hour.mid(firstRecord);
    ByteText log = hour.left(firstRecord);
    log.reserve(firstRecord + records.size() * Hours);
    for (int h = 0; h < Hours; ++h)
        log += records;
    return log;
}

void BM_ViewerTenHourLogResident(benchmark::State& state)
{
    AppState app;
    ViewerState viewerState;
    RecordingPrompts prompts;
    HandBackRecorder main;
    LogViewer* viewer = nullptr;
    for (auto _ : state) {
        app.DataLog = tenHourLog();
        viewer = new LogViewer(app, viewerState, prompts, main);
        viewer->resize(1280, 900);
        viewer->show();
        viewer->LoadFromMemory();
        viewer->Strip1->refresh();
        QCoreApplication::processEvents();
    }
    state.counters["records"] = double(viewer->Strip1->pointCount());
    state.counters["log_text_MB"] = double(app.DataLog.size()) / 1e6;
    state.counters["rss_MB"] = statusMB("VmRSS:");
    state.counters["peak_MB"] = statusMB("VmHWM:");
    state.SetLabel("viewer holding a ten-hour log, resident: target < 250 MB");
    delete viewer;
}
BENCHMARK(BM_ViewerTenHourLogResident)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The log library on a season of 150 logs of 20 minutes (about 330 MB), generated into a
// temporary folder when the benchmark starts: indexing from an empty index (the files in the
// page cache, as after an upload; "cold" is the index, not the disk), a rescan with nothing
// changed, the best-lap query over the season, the resident memory while indexing, and the
// longest stall of the Library window's event loop while it scans in the background.
// Targets: <= 3 s, <= 0.3 s, <= 50 ms, <= 150 MB, <= 50 ms.
#include "core/base/AppSettings.h"
#include "core/library/LibraryIndex.h"
#include "core/library/LibraryScanJob.h"
#include "core/library/LibraryScanner.h"
#include "core/library/LibraryTableModel.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogHeader.h"
#include "core/logs/LogKeeper.h"
#include "sim/LogGenerator.h"
#include "support/RecordingPrompts.h"
#include "ui/library/LibraryWindow.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>

namespace {

constexpr int kLogs = 150;
constexpr qsizetype kRecords = 12000; // 20 minutes at 10 records a second

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}
QString seasonDir() { return workDir().filePath(QStringLiteral("season")); }
QString indexPath() { return workDir().filePath(QStringLiteral("library.db")); }

void removeIndex(const QString& path)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

// 18 different 20-minute logs (three from each of six one-hour sessions), written 150 times
// with notes of their own and a day apart.
qint64 makeSeason()
{
    static qint64 bytes = -1;
    if (bytes >= 0)
        return bytes;
    bytes = 0;
    QDir().mkpath(seasonDir());
    std::vector<ByteText> pieces;
    for (quint32 seed = 1; seed <= 6; ++seed) {
        const ByteText hour = LogGenerator(seed * 7919).hourLog();
        const qsizetype first = hour.indexOf('\x1e');
        std::vector<qsizetype> starts;
        for (qsizetype at = first; at >= 0; at = hour.indexOf('\x1e', at + 1))
            starts.push_back(at);
        for (size_t k = 0; k + 1 < 4 && (k + 1) * size_t(kRecords) <= starts.size(); ++k) {
            const qsizetype from = starts[k * size_t(kRecords)];
            const qsizetype to =
                (k + 1) * size_t(kRecords) < starts.size() ? starts[(k + 1) * size_t(kRecords)] : hour.size();
            pieces.push_back(hour.left(first) + hour.mid(from, to - from));
        }
    }
    const QDateTime day(QDate(2026, 3, 7), QTime(9, 30));
    for (int i = 0; i < kLogs; ++i) {
        const QDateTime at = day.addDays(i / 3).addSecs(3600 * (i % 3));
        const ByteText log =
            "NOTES: run " + QByteArray::number(i) + "\r\n\r\n" + logHeader(at) + pieces[size_t(i) % pieces.size()];
        const QString path = QDir(seasonDir()).filePath(LogKeeper::datedName(at, QStringLiteral("all")));
        if (!writeLogFile(path, log))
            return bytes = 0;
        bytes += QFileInfo(path).size();
    }
    return bytes;
}

double residentMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

ScanReport scanSeason() { return LibraryScanner::scan(indexPath(), {seasonDir()}); }

void BM_LibraryColdIndex(benchmark::State& state)
{
    const qint64 bytes = makeSeason();
    double peak = 0;
    int files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        removeIndex(indexPath());
        std::atomic_bool done{false};
        std::thread sampler([&] {
            while (!done) {
                peak = std::max(peak, residentMB());
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        state.ResumeTiming();
        const ScanReport r = scanSeason();
        state.PauseTiming();
        done = true;
        sampler.join();
        files = r.added;
        if (!r.ok() || r.added != kLogs)
            state.SkipWithError("the season was not indexed whole");
        state.ResumeTiming();
    }
    state.counters["logs"] = files;
    state.counters["season_MB"] = double(bytes) / 1e6;
    state.counters["peak_rss_MB"] = peak;
    state.counters["target_s"] = 3;
    state.SetLabel("150 logs of 20 min from an empty index: target <= 3 s, <= 150 MB resident");
}
BENCHMARK(BM_LibraryColdIndex)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LibraryRescanNothingChanged(benchmark::State& state)
{
    makeSeason();
    scanSeason();
    for (auto _ : state) {
        const ScanReport r = scanSeason();
        if (r.added + r.changed + r.removed != 0)
            state.SkipWithError("a rescan read files");
    }
    state.counters["target_ms"] = 300;
    state.SetLabel("nothing changed: target <= 0.3 s");
}
BENCHMARK(BM_LibraryRescanNothingChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LibraryBestLap(benchmark::State& state)
{
    makeSeason();
    scanSeason();
    LibraryIndex index(indexPath());
    index.open();
    double best = 0;
    for (auto _ : state) {
        const auto row = index.bestLap();
        best = row && row->summary.bestLapS ? *row->summary.bestLapS : -1;
        benchmark::DoNotOptimize(best);
    }
    state.counters["best_lap_s"] = best;
    state.counters["target_ms"] = 50;
    state.SetLabel("best complete lap over the season: target <= 50 ms");
}
BENCHMARK(BM_LibraryBestLap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Library window opened on the season with an empty index: the scan runs in the background
// while a 5 ms timer measures how long the event loop goes without turning.
void BM_LibraryWindowStallDuringScan(benchmark::State& state)
{
    makeSeason();
    LogKeeper::storeFolder(*openAppSettings(), seasonDir());
    double worst = 0;
    for (auto _ : state) {
        removeIndex(indexPath());
        RecordingPrompts prompts;
        auto* window = new LibraryWindow(prompts, indexPath());
        window->show();
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        double stall = 0;
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            stall = std::max(stall, double(now - last) / 1e6 - 5.0);
            last = now;
        });
        tick.start();
        last = clock.nsecsElapsed();
        QEventLoop loop;
        QObject::connect(&window->scanJob(), &LibraryScanJob::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        tick.stop();
        if (window->model().rowCount() != kLogs)
            state.SkipWithError("the window did not list the season");
        delete window;
        worst = std::max(worst, stall);
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["target_ms"] = 50;
    state.SetLabel("event loop of the Library window while it indexes: target <= 50 ms stall");
}
BENCHMARK(BM_LibraryWindowStallDuringScan)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and the index's default folder in the temporary folder, never the user's.
    const QString home = workDir().filePath(QStringLiteral("home"));
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A whole configuration burn against the simulated dash on a pseudo-terminal that answers at
// once: the backup read and its file, the review, the write and the verify (target: under 1 s),
// exchanges per second, and the time our side adds to each round trip over a bare
// write-and-read on the same kind of terminal (target: under 0.3 ms).
#include "core/link/LinkBytes.h"
#include "core/port/DeviceMap.h"
#include "core/port/QtSerialPort.h"
#include "core/work/ConfigProgramming.h"
#include "sim/ConfigMemory.h"
#include "sim/DashSimulator.h"
#include "sim/SimulatedCom1.h"
#include "support/RecordingPrompts.h"
#include "support/RecordingReviewer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The backup read (identity and eight blocks); C1 C3; per block: the write command, 256 data
// bytes, C1 C2; then eight block reads.
constexpr int ExchangesPerBurn = 9 + 2 + 8 * (1 + 256 + 2) + 8;
constexpr double TargetAddedMs = 0.3;
constexpr double TargetBurnMs = 1000;

struct Figures {
    double rawRoundTripMs = 0;
    double burnRoundTripMs = 0;
    double exchangesPerSecond = 0;
    double wholeBurnMs = 0;
} figures;

// A bare round trip: one command byte written to the terminal, its echo read back with poll().
void BM_RawEchoRoundTrip(benchmark::State& state)
{
    DashSimulator sim;
    if (!sim.start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    const int fd = ::open(sim.devicePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    termios tio;
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    const unsigned char cmd = LinkBytes::Arm;
    unsigned char echo = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 trips = 0;
    for (auto _ : state) {
        if (::write(fd, &cmd, 1) != 1)
            state.SkipWithError("write failed");
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, 1000) == 1 && ::read(fd, &echo, 1) != 1) { }
        ++trips;
    }
    figures.rawRoundTripMs = double(clock.nsecsElapsed()) / 1e6 / double(std::max<qint64>(trips, 1));
    ::close(fd);
    state.SetLabel("bare write and poll() on the terminal (baseline)");
}

void BM_BurnAndVerify(benchmark::State& state)
{
    QTemporaryDir dir;
    DashSimulator sim;
    sim.withDash([&](SimDash& d) { d.handler<ConfigMemory>()->setFile(dir.filePath("memory.bin")); });
    QString error;
    DeviceMap devices;
    if (!SimulatedCom1::start(sim, devices, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    QtSerialPort port(devices);
    if (!SimulatedCom1::open(port)) {
        state.SkipWithError("cannot open the terminal");
        return;
    }
    port.setByteInput();
    AppState app;
    app.MSComm1 = &port;
    ProgPanes panes;
    RecordingPrompts prompts;
    ConfigProgramming config(app, panes, prompts);
    RecordingReviewer reviewer; // says yes at once: the review is built and shown, the user is quick
    config.burnOptions().reviewer = &reviewer;
    config.burnOptions().review = true;
    config.burnOptions().backups = dir.filePath(QStringLiteral("backups"));
    config.read();
    if (panes.message() != "<- Read Dash Config O.K. ->") {
        state.SkipWithError("the read failed");
        return;
    }
    QElapsedTimer clock;
    clock.start();
    qint64 burns = 0;
    for (auto _ : state) {
        config.burn();
        if (panes.message() != "<- Programming O.K. ->")
            state.SkipWithError(panes.Text1.text().right(200).constData());
        ++burns;
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    figures.exchangesPerSecond = double(burns) * ExchangesPerBurn / seconds;
    figures.burnRoundTripMs = seconds * 1000.0 / (double(burns) * ExchangesPerBurn);
    figures.wholeBurnMs = seconds * 1000.0 / double(burns);
    state.counters["exchanges/s"] = benchmark::Counter(double(burns) * ExchangesPerBurn, benchmark::Counter::kIsRate);
    state.SetLabel("backup, review, burn and verify, 2091 exchanges");
}

} // namespace

BENCHMARK(BM_RawEchoRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_BurnAndVerify)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (figures.burnRoundTripMs > 0) {
        const double added = figures.burnRoundTripMs - figures.rawRoundTripMs;
        std::printf("\nWhole burn (backup read and file, review, write, verify): %.0f ms   (target < %.0f ms: %s)\n",
                    figures.wholeBurnMs, TargetBurnMs, figures.wholeBurnMs < TargetBurnMs ? "met" : "NOT met");
        std::printf("Burn and verify: %.0f exchanges/s, %.3f ms per round trip\n", figures.exchangesPerSecond,
                    figures.burnRoundTripMs);
        std::printf("Bare round trip on the terminal: %.3f ms\n", figures.rawRoundTripMs);
        std::printf("Time our side adds per round trip: %.3f ms   (target < %.1f ms: %s)\n", added, TargetAddedMs,
                    added < TargetAddedMs ? "met" : "NOT met");
    }
    return 0;
}

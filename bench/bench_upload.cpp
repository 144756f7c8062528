// Log upload speed: a 200 KB log from the simulated dash on a pseudo-terminal, the dash pacing
// its bytes at 500000 baud, taken in by the upload logic over the real serial port. The figure
// is the upload's wall time as a ratio to the line time (bytes x 10 / baud): the target is to
// stay within 5% of it. The turnaround per page is the time from the end-of-page byte being
// read to the 207 request being sent.
#include "core/link/LogUpload.h"
#include "core/port/DeviceMap.h"
#include "core/port/QtSerialPort.h"
#include "sim/DashSimulator.h"
#include "sim/LogGenerator.h"
#include "sim/LogUploadSim.h"
#include "sim/SimulatedCom1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int Baud = 500000;
constexpr qsizetype LogBytes = 200 * 1024;

// The serial port with a stopwatch on the end-of-page bytes and the requests.
class TimedPort : public QtSerialPort {
public:
    using QtSerialPort::QtSerialPort;
    std::vector<qint64> turnaroundsNs;
    QElapsedTimer clock;

    void sendBytes(const ByteText& bytes) override
    {
        if (bytes == ByteText(1, char(LogUpload::AllLogs)) && m_endAt >= 0) {
            turnaroundsNs.push_back(clock.nsecsElapsed() - m_endAt);
            m_endAt = -1;
        }
        QtSerialPort::sendBytes(bytes);
    }

protected:
    ByteText takeBytes(int max) override
    {
        ByteText taken = QtSerialPort::takeBytes(max);
        if (taken.endsWith(char(LogUpload::PageEnd)))
            m_endAt = clock.nsecsElapsed();
        return taken;
    }

private:
    qint64 m_endAt = -1;
};

struct EndOfUpload : LogUploadView {
    QEventLoop* loop = nullptr;
    bool ok = false;
    void stopLivePoll() override { }
    void showUploadDisplay(Colour, const std::array<ByteText, 4>&) override { }
    void togglePageLamps() override { }
    void setUploadMenus(bool, bool) override { }
    void focusKeyBox() override { }
    void uploadFinished(const UploadReport&) override
    {
        ok = true;
        loop->quit();
    }
    void uploadCutOff(const QString&) override { loop->quit(); }
};

ByteText twoHundredKilobyteLog()
{
    const ByteText session = LogGenerator().lapSessionLog(3);
    const qsizetype end = session.lastIndexOf("\r\n", LogBytes);
    return session.left(end + 2);
}

void BM_UploadPacedAt500000Baud(benchmark::State& state)
{
    const ByteText log = twoHundredKilobyteLog();
    const qsizetype pages = LogGenerator::pages(log, LogUploadSim::DefaultPageSize).size();
    // Every content byte, a start byte per page and an end byte per page (3, or 4 for the last).
    const double lineSeconds = double(log.size() + 2 * pages) * 10.0 / Baud;

    DashSimulator sim;
    DeviceMap devices;
    QString error;
    if (!SimulatedCom1::start(sim, devices, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    sim.setBaud(Baud);
    sim.withDash([&](SimDash& dash) {
        dash.faults.paceAtBaud = true;
        dash.handler<LogUploadSim>()->setLogs({log});
    });
    TimedPort port(devices);
    if (!SimulatedCom1::open(port)) {
        state.SkipWithError("cannot open the simulator's port");
        return;
    }
    AppState app;
    app.MSComm1 = &port;
    app.Connected = true;
    EndOfUpload view;
    LogUpload upload(app, port, &view);

    std::vector<qint64> turnarounds;
    double ratioSum = 0;
    for (auto _ : state) {
        QEventLoop loop;
        view.loop = &loop;
        view.ok = false;
        port.turnaroundsNs.clear();
        port.clock.start();
        QElapsedTimer wall;
        wall.start();
        upload.start(false);
        loop.exec();
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        if (!view.ok || app.DataLog.size() < log.size()) {
            state.SkipWithError("the upload did not complete");
            break;
        }
        ratioSum += seconds / lineSeconds;
        turnarounds.insert(turnarounds.end(), port.turnaroundsNs.begin(), port.turnaroundsNs.end());
        app.ViewPending = false;
    }
    port.setPortOpen(false);
    std::sort(turnarounds.begin(), turnarounds.end());
    auto percentileUs = [&](double p) {
        return turnarounds.empty() ? 0.0 : double(turnarounds[size_t(p * double(turnarounds.size() - 1))]) / 1000.0;
    };
    state.counters["ratio_to_line"] = ratioSum / double(state.iterations());
    state.counters["line_ms"] = lineSeconds * 1000.0;
    state.counters["pages"] = double(pages);
    state.counters["turn_p50_us"] = percentileUs(0.5);
    state.counters["turn_p99_us"] = percentileUs(0.99);
    state.counters["turn_max_us"] = percentileUs(1.0);
    state.SetLabel("target: ratio_to_line <= 1.05");
}

} // namespace

BENCHMARK(BM_UploadPacedAt500000Baud)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

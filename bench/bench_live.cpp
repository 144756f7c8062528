// The live poll over a pseudo-terminal with the simulated dash answering at once:
// - the round trip of one exchange (median), against the bare line: the same command and
//   70-byte reply over the same pty with plain read/write and no Qt;
// - the CPU the program's thread uses while connected and polling every 150 ms;
// - the CPU it uses while waiting for a dash that never answers.
// Each prints its figures beside its target. DASH_BENCH_SECONDS shortens the 60 s poll run.
#include "core/link/LinkBytes.h"
#include "core/link/LivePoll.h"
#include "core/port/DeviceMap.h"
#include "core/port/QtSerialPort.h"
#include "sim/DashSimulator.h"
#include "sim/SimulatedCom1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// Gives LivePoll a view that ignores every notification, so the measured time holds no drawing or
// reporting work.
class NoView : public LivePollView {
    void pollSent() override { }
    void pollReplied(const LiveReply&) override { }
    void pollTimedOut() override { }
};

// Members are destroyed in reverse order. The poll therefore goes before the view and state it was
// built on, the port before the device map it was made from, and all of them before the simulator.
struct Link {
    DashSimulator sim;
    DeviceMap devices;
    AppState state;
    std::unique_ptr<QtSerialPort> port;
    NoView view;
    std::unique_ptr<LivePoll> poll;

    // Runs in dependency order: start the simulator and fill the device map, build the port from
    // that map, put the port in state, then build LivePoll on that state. On failure it marks the
    // benchmark skipped and returns false, and the caller must then return.
    bool open(benchmark::State& st)
    {
        QString error;
        if (!SimulatedCom1::start(sim, devices, &error)) {
            st.SkipWithError(qPrintable(error));
            return false;
        }
        port = std::make_unique<QtSerialPort>(devices);
        state.MSComm1 = port.get();
        if (!SimulatedCom1::open(*port)) {
            st.SkipWithError("cannot open the simulator's pty");
            return false;
        }
        poll = std::make_unique<LivePoll>(state, &view);
        return true;
    }
};

// CPU time of the calling thread (the program's one thread; the simulator has its own).
double threadCpuSeconds()
{
    // RUSAGE_THREAD counts only this thread, so the simulator's thread is left out. For example, 1
    // s 500000 µs of user time plus 250000 µs of system time gives 1 + 0.75 = 1.75 s.
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Same sum as above but for the whole process, so it includes the simulator's thread.
double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Takes the vector by value so sorting leaves the caller's copy alone. With an even count it picks
// the upper middle: four values give index 2, the third smallest. An empty vector gives 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The bare line: "&" out and 70 bytes back over the simulator's pty, plain system calls.
double bareLineMedianMs(const QString& path, int rounds)
{
    // Returns -1 if the pty cannot be opened. Raw mode turns off echo, line editing and byte
    // translation, so the reply arrives exactly as sent.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return -1;
    termios tio;
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    std::vector<double> times;
    unsigned char buf[256];
    for (int i = 0; i < rounds; ++i) {
        ::tcflush(fd, TCIFLUSH);
        QElapsedTimer clock;
        clock.start();
        if (::write(fd, &LinkBytes::Poll, 1) != 1)
            break;
        int got = 0;
        // Reads until 70 bytes have arrived, one second passes with nothing to read, or a read
        // fails. A round cut short this way still records its time, including the wait.
        while (got < 70) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0)
                break;
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0)
                break;
            got += int(n);
        }
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    ::close(fd);
    return median(times);
}

int benchSeconds()
{
    // An unset or non-numeric variable reads as 0, which falls back to 60 s.
    const int s = qEnvironmentVariableIntValue("DASH_BENCH_SECONDS");
    return s > 0 ? s : 60;
}

void BM_LiveRoundTrip(benchmark::State& st)
{
    Link link;
    if (!link.open(st))
        return;
    std::vector<double> times;
    for (auto _ : st) {
        QElapsedTimer clock;
        clock.start();
        const PollResult r = link.poll->PollTransaction();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        // Any ending other than a reply stops the whole benchmark, so the median only ever covers
        // answered exchanges.
        if (r.end != PollResult::End::Reply) {
            st.SkipWithError("no reply");
            return;
        }
    }
    const double ours = median(times);
    // Closes the program's port so the bare-line test is the only reader of the simulator's pty.
    link.port->setPortOpen(false);
    const double line = bareLineMedianMs(link.sim.devicePath(), 500);
    st.counters["median_ms"] = ours;
    st.counters["bare_line_ms"] = line;
    // For example, a median of 0.8 ms against a bare line of 0.4 ms means our side adds 0.4 ms,
    // within the 0.5 ms target.
    st.counters["added_ms"] = ours - line;
    std::printf("live round trip: median %.3f ms; bare line (pty + simulator) %.3f ms; our side adds %.3f ms "
                "(target < 0.5 ms)\n",
                ours, line, ours - line);
}
// Real time is used because the exchange is mostly spent waiting on the pty rather than using the
// CPU.
BENCHMARK(BM_LiveRoundTrip)->Iterations(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpuWhilePolling(benchmark::State& st)
{
    Link link;
    if (!link.open(st))
        return;
    const int seconds = benchSeconds();
    for (auto _ : st) {
        QTimer timer;
        timer.setInterval(150);
        int replies = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // Skips a tick while a transaction is still busy, so polls never overlap. Only
            // exchanges that end in a reply are counted.
            if (!link.state.TransactionBusy && link.poll->PollTransaction().end == PollResult::End::Reply)
                ++replies;
        });
        const double cpu0 = threadCpuSeconds(), all0 = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        timer.start();
        QEventLoop loop;
        // The loop runs the poll timer until this single shot quits it after the chosen number of
        // seconds.
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        timer.stop();
        const double elapsed = wall.elapsed() / 1000.0;
        // For example, 0.6 s of thread CPU over 60 s of wall time is 1% of a core.
        const double ours = 100.0 * (threadCpuSeconds() - cpu0) / elapsed;
        const double all = 100.0 * (processCpuSeconds() - all0) / elapsed;
        st.counters["cpu_pct"] = ours;
        st.counters["replies"] = replies;
        std::printf("polling every 150 ms for %.0f s: %d replies, program thread %.2f%% of a core "
                    "(target < 2%%); with the simulator's thread %.2f%%\n",
                    elapsed, replies, ours, all);
    }
}
BENCHMARK(BM_CpuWhilePolling)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_CpuWhileWaitingForASilentDash(benchmark::State& st)
{
    Link link;
    // Silences the dash before the link opens, so the very first poll goes unanswered.
    link.sim.withDash([](SimDash& d) { d.faults.silent = true; });
    if (!link.open(st))
        return;
    for (auto _ : st) {
        const double cpu0 = threadCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        const PollResult r = link.poll->PollTransaction(); // ends at the wall-clock ceiling
        const double elapsed = wall.elapsed() / 1000.0;
        // Dividing by the full wait time shows whether waiting spins the CPU or sleeps.
        const double ours = 100.0 * (threadCpuSeconds() - cpu0) / elapsed;
        st.counters["cpu_pct"] = ours;
        st.counters["polls"] = double(r.wait.polls);
        std::printf("waiting %.2f s for a silent dash (%lld polls): program thread %.2f%% of a core "
                    "(target: no more than while polling, < 2%%)\n",
                    elapsed, static_cast<long long>(r.wait.polls), ours);
    }
}
BENCHMARK(BM_CpuWhileWaitingForASilentDash)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The Qt application object must exist before any benchmark runs, because the benchmarks use
    // timers, event loops and the serial port.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

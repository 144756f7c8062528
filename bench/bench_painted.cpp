// The editor as a user runs it: the real program with its window painted on an X display (run
// under Xvfb: bench/run does), connected to a simulated dash on a pseudo-terminal and polling
// every 150 ms. Measures the editor process's CPU (user + system) from /proc over
// DASH_PAINTED_SECONDS (60 s unless set), after a few seconds to settle. The simulated dash runs
// in this process, so none of its work is counted, and it counts the polls it answered.
#include "core/link/LinkBytes.h"
#include "sim/DashSimulator.h"
#include "sim/LiveScreens.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

namespace {

// User + system CPU seconds of a process.
double processCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name in parentheses: state is field 3, utime 14, stime 15.
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (f.size() < 13)
        return -1;
    return double(f[11].toLongLong() + f[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

int paintedSeconds()
{
    const int s = qEnvironmentVariableIntValue("DASH_PAINTED_SECONDS");
    return s > 0 ? s : 60;
}

int polls(DashSimulator& sim) { return int(sim.received().count(LinkBytes::Poll)); }

void BM_CpuPaintedWindowPolling(benchmark::State& st)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        st.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    const QString editor = QCoreApplication::applicationDirPath() + QStringLiteral("/dasheditor");
    if (!QFile::exists(editor)) {
        st.SkipWithError("dasheditor is not built beside the benchmark");
        return;
    }
    DashSimulator sim;
    QString error;
    if (!sim.start(&error)) {
        st.SkipWithError(qPrintable(error));
        return;
    }
    // Data screen 1: engine speed, temperatures and pressures change with every frame.
    sim.withDash([](SimDash& d) {
        ByteText ignored;
        d.handler<LiveScreens>()->feed(LinkBytes::DataScreen1, ignored);
    });
    QTemporaryDir home;
    const QString link = home.filePath(QStringLiteral("dash"));
    QFile::link(sim.devicePath(), link);
    {
        QSettings ini(home.filePath(QStringLiteral("config/Quarvelin/DashEditor.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Properties/Device1"), link);
        ini.setValue(QStringLiteral("Properties/CommPort"), QStringLiteral("1"));
        ini.setValue(QStringLiteral("Properties/Settings"), QStringLiteral("500000,n,8,1"));
        ini.setValue(QStringLiteral("Properties/Handshaking"), QStringLiteral("0"));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));

    for (auto _ : st) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(editor, {QStringLiteral("--connect")});
        if (!p.waitForStarted(5000)) {
            st.SkipWithError("dasheditor did not start");
            return;
        }
        // The splash plays its sound (when there is a device), then the window connects.
        QElapsedTimer settle;
        settle.start();
        while (polls(sim) < 20 && settle.elapsed() < 20000)
            QThread::msleep(100);
        if (polls(sim) < 20) {
            p.kill();
            p.waitForFinished();
            st.SkipWithError("the editor did not start polling");
            return;
        }
        QThread::sleep(2);
        const int seconds = paintedSeconds();
        const int polls0 = polls(sim);
        const double cpu0 = processCpuSeconds(p.processId());
        QElapsedTimer wall;
        wall.start();
        QThread::sleep(seconds);
        const double cpu1 = processCpuSeconds(p.processId());
        const double elapsed = wall.elapsed() / 1000.0;
        const int answered = polls(sim) - polls0;
        p.terminate();
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
        }
        const double pct = 100.0 * (cpu1 - cpu0) / elapsed;
        st.counters["cpu_pct"] = pct;
        st.counters["polls_per_s"] = answered / elapsed;
        std::printf(
            "editor on an X display, polling for %.0f s: %d polls answered (%.1f/s), editor process %.2f%% of a "
            "core (target < 2%%)\n",
            elapsed, answered, answered / elapsed, pct);
    }
    QFile::remove(link);
}
BENCHMARK(BM_CpuPaintedWindowPolling)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

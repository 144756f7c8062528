// The scatter window's plot with a one-hour log: 36,000 points (engine speed against road speed,
// coloured by a third channel) set and painted in full, as a change of channel or colour does.
// bench/run paints it on an X display (Xvfb); target <= 16 ms, one frame.
#include "ui/viewer/ScatterView.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

constexpr int Samples = 36000;

ScatterView::Points hourOfPoints()
{
    std::mt19937 random(23);
    std::normal_distribution<double> noise(0.0, 1.0);
    ScatterView::Points p;
    p.xName = QStringLiteral("Speed");
    p.yName = QStringLiteral("RPM");
    p.colouring = ScatterView::Colouring::Channel;
    for (int i = 0; i < Samples; ++i) {
        const double speed = 110 + 90 * std::sin(i * 2 * M_PI / 900.0) + 3 * noise(random);
        const double gear = std::clamp(std::floor(speed / 45) + 1, 1.0, 5.0);
        p.x.push_back(speed);
        p.y.push_back(std::clamp(speed * 7000 / (gear * 45), 900.0, 7600.0) + 80 * noise(random));
        p.colour.push_back(50 + 50 * std::sin(i * 2 * M_PI / 300.0));
        p.sample.push_back(i);
    }
    return p;
}

void BM_ScatterRedraw36000(benchmark::State& state)
{
    static const ScatterView::Points points = hourOfPoints();
    ScatterView view;
    view.resize(900, 600);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        view.setPoints(points);
        view.repaint(); // painted now, not at the next event loop turn
    }
    state.counters["points"] = Samples;
    state.counters["target_ms"] = 16;
    state.SetLabel(
        QStringLiteral("%1 platform, 900 x 600: target <= 16 ms").arg(QGuiApplication::platformName()).toStdString());
}
BENCHMARK(BM_ScatterRedraw36000)->Unit(benchmark::kMillisecond);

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

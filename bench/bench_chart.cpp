// Strip chart drawing speed on a long log: 33 channels x 36,000 samples (an hour at 10 per
// second) of engine-like noisy traces, drawn offscreen at the size the viewer gives the chart.
#include "core/logs/DecodedLog.h"
#include "sim/LogGenerator.h"
#include "ui/viewer/StripChart.h"

#include "core/chart/RunAlignment.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

constexpr int Samples = 36000;
constexpr int Width = 1200;
constexpr int Height = 650;

// Slow swings (laps, gear changes) with sensor noise on top, each channel its own level.
std::vector<std::vector<double>> engineLikeLog()
{
    std::mt19937 random(1234);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<std::vector<double>> channels(StripChart::Channels, std::vector<double>(Samples));
    for (int ch = 0; ch < StripChart::Channels; ++ch) {
        const double level = 10 + (ch * 37) % 110;
        const double swing = 5 + (ch * 13) % 40;
        const double period = 300 + ch * 47;
        const double rough = 0.5 + (ch % 5) * 1.5;
        for (int i = 0; i < Samples; ++i) {
            const double wave = std::sin(i * 2 * M_PI / period) + 0.3 * std::sin(i * 2 * M_PI / 37.0);
            channels[size_t(ch)][size_t(i)] = level + swing * wave + rough * noise(random);
        }
    }
    return channels;
}

const std::vector<std::vector<double>>& theLog()
{
    static const auto log = engineLikeLog();
    return log;
}

StripChart& loadedChart()
{
    static StripChart* chart = [] {
        auto* c = new StripChart;
        c->resize(Width, Height);
        c->show();
        for (int ch = 0; ch < StripChart::Channels; ++ch)
            c->loadChannel(ch, theLog()[size_t(ch)]);
        c->refresh();
        return c;
    }();
    return *chart;
}

void setFills(StripChart& chart, bool on)
{
    for (int ch = 0; ch < StripChart::Channels; ++ch) {
        chart.setSelectedChannel(ch);
        chart.setChannelFill(on);
    }
}

// Each redraw moves the window by a hundredth of a sample, so nothing drawn before is reused.
void redraw(benchmark::State& state, double left, double right, bool fills, const char* target)
{
    StripChart& chart = loadedChart();
    setFills(chart, fills);
    double nudge = 0;
    for (auto _ : state) {
        nudge = nudge == 0 ? 0.01 : 0;
        chart.setViewLeft(left + nudge);
        chart.setViewRight(right + nudge);
        chart.refresh();
    }
    setFills(chart, false);
    state.SetLabel(target);
}

void BM_LoadPointByPoint(benchmark::State& state)
{
    const auto& log = theLog();
    for (auto _ : state) {
        StripChart chart;
        chart.resize(Width, Height);
        for (int i = 0; i < Samples; ++i)
            for (int ch = 0; ch < StripChart::Channels; ++ch)
                chart.addPoint(ch, log[size_t(ch)][size_t(i)]);
        chart.setLogLength(chart.pointCount());
        chart.show();
        chart.refresh();
    }
    state.SetLabel("33 x 36,000 AddPoint and the first drawing (no target)");
}

void BM_LoadWholeChannels(benchmark::State& state)
{
    const auto& log = theLog();
    for (auto _ : state) {
        StripChart chart;
        chart.resize(Width, Height);
        for (int ch = 0; ch < StripChart::Channels; ++ch)
            chart.loadChannel(ch, log[size_t(ch)]);
        chart.show();
        chart.refresh();
    }
    state.SetLabel("33 whole channels and the first drawing (no target)");
}

void BM_RedrawFullRange(benchmark::State& state)
{
    redraw(state, 0, Samples, false, "full range, lines only: target < 30 ms");
}

void BM_RedrawFullRangeAllFills(benchmark::State& state)
{
    redraw(state, 0, Samples, true, "full range, every fill on: target < 100 ms");
}

void BM_RedrawWindow50(benchmark::State& state)
{
    redraw(state, 18000, 18050, false, "50-sample window: target < 10 ms");
}

void BM_RedrawWindow50AllFills(benchmark::State& state)
{
    redraw(state, 18000, 18050, true, "50-sample window, every fill on (no target)");
}

void BM_CursorMove(benchmark::State& state)
{
    StripChart& chart = loadedChart();
    chart.setViewLeft(0);
    chart.setViewRight(Samples);
    chart.refresh();
    double at = 100;
    for (auto _ : state) {
        at += 1;
        chart.setCursorPosition(at);
        QCoreApplication::sendPostedEvents(&chart);
    }
    state.SetLabel("cursor step over a full-range chart (no target)");
}

// The hour with eight math channels after the logged ones (each with an empty sample in every 50,
// as a look-back or a division by zero leaves them), all drawn over the full range.
void BM_RedrawFullRangeMath(benchmark::State& state)
{
    static StripChart* chart = [] {
        constexpr int Math = 8;
        auto* c = new StripChart;
        c->resize(Width, Height);
        c->show();
        for (int ch = 0; ch < StripChart::Channels; ++ch)
            c->loadChannel(ch, theLog()[size_t(ch)]);
        c->setMathChannels(Math);
        for (int m = 0; m < Math; ++m) {
            std::vector<double> values = theLog()[size_t(m * 3)];
            for (size_t i = size_t(m); i < values.size(); i += 50)
                values[i] = std::nan("");
            c->loadChannel(StripChart::Channels + m, std::move(values));
        }
        c->refresh();
        return c;
    }();
    double nudge = 0;
    for (auto _ : state) {
        nudge = nudge == 0 ? 0.01 : 0;
        chart->setViewLeft(nudge);
        chart->setViewRight(Samples + nudge);
        chart->refresh();
    }
    state.SetLabel("full range, 33 logged and 8 math channels, lines only: target < 30 ms");
}

// What the viewer does on "LOAD Log" with an hour in DataLog: decode it into a DecodedLog, show
// it on the chart with its timing marks, and draw it once.
void BM_DecodeAndLoadHourLog(benchmark::State& state)
{
    static const ByteText log = LogGenerator().hourLog();
    StripChart chart;
    chart.resize(Width, Height);
    chart.show();
    qsizetype records = 0;
    for (auto _ : state) {
        const DecodedLog decoded = DecodedLog::decode(log);
        chart.showLog(decoded);
        records = decoded.samples();
        chart.refresh();
    }
    state.counters["records"] = double(records);
    state.SetLabel("decode an hour's log into the chart and draw it: target < 50 ms");
}

// The same hour laid over itself as a reference, 1234 samples on, with its time difference.
StripChart& chartWithReference()
{
    static StripChart* chart = [] {
        auto* c = new StripChart;
        c->resize(Width, Height);
        c->show();
        ChartData reference;
        for (int ch = 0; ch < StripChart::Channels; ++ch) {
            c->loadChannel(ch, theLog()[size_t(ch)]);
            reference.setChannel(ch, theLog()[size_t(ch)]);
        }
        c->setReference(std::move(reference), 1234);
        c->setDifferenceTrace(std::vector<double>(Samples, 0.5));
        c->refresh();
        return c;
    }();
    return *chart;
}

void BM_RedrawFullRangeAllFillsReference(benchmark::State& state)
{
    StripChart& chart = chartWithReference();
    setFills(chart, true);
    double nudge = 0;
    for (auto _ : state) {
        nudge = nudge == 0 ? 0.01 : 0;
        chart.setViewLeft(nudge);
        chart.setViewRight(Samples + nudge);
        chart.refresh();
    }
    setFills(chart, false);
    state.SetLabel("full range, every fill, a reference overlay and its time difference: target < 16 ms");
}

// Aligning a reference of an hour: its lap list and this log's, the lap-against-lap time
// difference and the shifted reference handed to the chart.
void BM_AlignReference(benchmark::State& state)
{
    StripChart& chart = chartWithReference();
    std::vector<double> markers(Samples);
    for (int i = 0; i < Samples; ++i)
        markers[size_t(i)] = 1 + i / 850; // a lap every 85 s
    int turn = 0;
    for (auto _ : state) {
        const auto run = LogLaps::laps(markers);
        const auto reference = LogLaps::laps(markers);
        const auto& lap = run[size_t(3 + turn % 5)];
        const auto& over = reference[size_t(1 + turn % 7)];
        chart.setReferenceShift(RunAlignment::shiftFor(lap.start, over.start));
        chart.setDifferenceTrace(RunAlignment::gap(RunAlignment::alignLaps(Samples, lap, over)));
        ++turn;
    }
    state.SetLabel("lap lists, shift and time difference of an hour's reference: target < 50 ms");
}

} // namespace

BENCHMARK(BM_AlignReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawFullRangeAllFillsReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndLoadHourLog)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadPointByPoint)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadWholeChannels)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RedrawFullRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawFullRangeAllFills)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawFullRangeMath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWindow50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWindow50AllFills)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorMove)->Unit(benchmark::kMillisecond);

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

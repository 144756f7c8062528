// A math channel over a one-hour log (36,000 samples), as the viewer and dashctl work one out:
// the channels it names turned into readings, the formula parsed and evaluated with a look-back
// by samples, one by time and a half-second smooth. Target: <= 10 ms.
#include "core/chart/LogMathSource.h"
#include "core/logs/LogCsv.h"
#include "core/logs/LogDecoder.h"
#include "core/logs/LogSeries.h"
#include "sim/LogGenerator.h"
#include <benchmark/benchmark.h>

namespace {

struct HourLog {
    LogSeries series;
    LogHeaderState header;
    std::array<ByteText, kLogChannels> names;
};

const HourLog& hourLog()
{
    static const HourLog log = [] {
        HourLog d;
        const LogDecodeResult r = decodeLog(LogGenerator().hourLog(), d.header, d.series);
        d.names = LogCsv::channelNames(r.header);
        return d;
    }();
    return log;
}

void BM_MathChannelHourLog(benchmark::State& state)
{
    const HourLog& log = hourLog();
    const QList<MathChannel> channels{
        {"Slip RR", "smooth(([Whl RR] - [Speed@-0.5s]) / [Speed] * 100 + deriv([RPM-1]) / 1000, 0.5)", "%", 1}};
    for (auto _ : state) {
        LogMathSource source([&](int k) -> const std::vector<double>& { return log.series.channels[size_t(k)]; },
                             log.series.count(), log.names, log.header);
        const std::vector<MathColumn> out = evaluateMathChannels(source, channels);
        if (!out[0].error.ok()) {
            state.SkipWithError(qPrintable(out[0].error.message()));
            break;
        }
        benchmark::DoNotOptimize(out[0].values.data());
    }
    state.counters["samples"] = double(log.series.count());
    state.counters["target_ms"] = 10;
    state.SetLabel("look-back by samples and by time, deriv and smooth: target <= 10 ms");
}
BENCHMARK(BM_MathChannelHourLog)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

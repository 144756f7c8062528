// Writing a one-hour log (36,000 records of 33 channels, as the simulated dash writes it) as
// CSV, the way `dashctl log csv` and the viewer's "Export Range..." do: readings through each
// channel's format, or raw values. Bytes per second are the CSV's size over CPU time; the
// target is >= 100 MB/s.
#include "core/logs/LogCsv.h"
#include "core/logs/LogDecoder.h"
#include "core/logs/LogSeries.h"
#include "sim/LogGenerator.h"
#include <benchmark/benchmark.h>

namespace {

struct DecodedLog {
    LogSeries series;
    LogHeaderState header;
    std::array<ByteText, kLogChannels> names;
};

const DecodedLog& hourLog()
{
    static const DecodedLog log = [] {
        DecodedLog d;
        const LogDecodeResult r = decodeLog(LogGenerator().hourLog(), d.header, d.series);
        for (int k = 0; k < kLogChannels; ++k)
            d.names[size_t(k)] = r.header.names ? (*r.header.names)[size_t(k)] : ByteText("channel");
        return d;
    }();
    return log;
}

void writeCsv(benchmark::State& state, bool raw)
{
    const DecodedLog& log = hourLog();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const ByteText csv =
            LogCsv::write(log.series.channels, log.names, log.header, raw, LogCsv::allSamples(log.series.count()));
        bytes = csv.size();
        benchmark::DoNotOptimize(csv.constData());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
    state.counters["csv_MB"] = double(bytes) / 1e6;
    state.counters["target_MB/s"] = 100;
}

void BM_CsvHourLogReadings(benchmark::State& state)
{
    writeCsv(state, false);
    state.SetLabel("readings through the channel formats: target >= 100 MB/s");
}
BENCHMARK(BM_CsvHourLogReadings)->Unit(benchmark::kMillisecond);

void BM_CsvHourLogRaw(benchmark::State& state)
{
    writeCsv(state, true);
    state.SetLabel("raw values: target >= 100 MB/s");
}
BENCHMARK(BM_CsvHourLogRaw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

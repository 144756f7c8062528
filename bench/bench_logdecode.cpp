// Decoding a one-hour log (36,000 records of 33 channels, as the simulated dash writes it):
// both passes into 33 columns of chart values, and the record pass alone into a sink that
// keeps nothing. Bytes per second are the log text's size over CPU time; the target is
// >= 250 MB/s.
#include "core/logs/LogDecoder.h"
#include "core/logs/LogSeries.h"
#include "sim/LogGenerator.h"
#include <benchmark/benchmark.h>

namespace {

const ByteText& hourLog()
{
    static const ByteText log = LogGenerator().hourLog();
    return log;
}

struct Discard : LogSink {
    double sum = 0;
    void addRecord(const std::array<double, kLogChannels>& values) override { sum += values[0]; }
};

void report(benchmark::State& state, qsizetype records)
{
    const double bytes = double(hourLog().size());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
    state.counters["records"] = double(records);
    state.counters["log_MB"] = bytes / 1e6;
    state.counters["target_MB/s"] = 250;
}

// Both passes into 33 columns that already have room (a reload): the decoding itself.
void BM_DecodeHourLog(benchmark::State& state)
{
    const ByteText& log = hourLog();
    LogSeries chart;
    qsizetype records = 0;
    for (auto _ : state) {
        LogHeaderState header;
        records = decodeLog(log, header, chart).records;
        benchmark::DoNotOptimize(chart.channels[32].data());
    }
    report(state, records);
    state.SetLabel("header + records into 33 columns: target >= 250 MB/s");
}
BENCHMARK(BM_DecodeHourLog)->Unit(benchmark::kMillisecond);

// The same into new columns each time: adds taking 9.5 MB of fresh memory from the system.
void BM_DecodeHourLogFreshColumns(benchmark::State& state)
{
    const ByteText& log = hourLog();
    qsizetype records = 0;
    for (auto _ : state) {
        LogHeaderState header;
        LogSeries chart;
        records = decodeLog(log, header, chart).records;
        benchmark::DoNotOptimize(chart.channels[32].data());
    }
    report(state, records);
    state.SetLabel("as above, new columns each time (no target)");
}
BENCHMARK(BM_DecodeHourLogFreshColumns)->Unit(benchmark::kMillisecond);

void BM_LoadRecordsOnly(benchmark::State& state)
{
    const ByteText& log = hourLog();
    LogHeaderState header;
    Discard sink;
    DecodeHeader(log, header, sink);
    qsizetype records = 0;
    for (auto _ : state) {
        records = LoadRecords(log, header, sink).records;
        benchmark::DoNotOptimize(sink.sum);
    }
    report(state, records);
    state.SetLabel("record pass, points discarded (no target)");
}
BENCHMARK(BM_LoadRecordsOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

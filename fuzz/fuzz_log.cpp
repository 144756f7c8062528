// The log decoder and the log file's field reader over arbitrary bytes. Besides not crashing,
// every channel must receive the same number of points and the state must stay usable.
#include "core/logs/LogDecoder.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogSeries.h"
#include "core/logs/NumberReading.h"
#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ByteText bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    LogHeaderState state;
    LogSeries chart;
    const LogDecodeResult r = decodeLog(bytes, state, chart);
    for (const std::vector<double>& channel : chart.channels)
        if (qsizetype(channel.size()) != r.records)
            std::abort();
    for (const std::vector<double>& channel : chart.channels)
        for (double v : channel)
            if (std::isnan(v)) // a number reading never gives NaN
                std::abort();
    if (r.status.ok() != r.status.message.isEmpty())
        std::abort();
    if (r.header.information.size() > bytes.size())
        std::abort();

    // The same bytes as a file: the log read from it is a piece of it, and writing that log
    // and reading it back gives it unchanged when it holds no quote.
    const ByteText log = decodeLogFile(bytes);
    if (log.size() > bytes.size())
        std::abort();
    if (logFileCanCarry(log) && decodeLogFile(encodeLogFile(log)) != log)
        std::abort();

    // Decoding the file's log with the state from the first pass exercises kept state.
    LogSeries again;
    decodeLog(log, state, again);

    (void)readNumber(bytes);
    return 0;
}

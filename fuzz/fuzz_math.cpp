// Math formulas and the math channel library over arbitrary bytes. A formula either evaluates to
// one value per sample or fails with a position inside it (or just past its end), never both; the
// channel values include empty, infinite and huge readings. The library reader keeps what it can,
// and what it keeps reads back the same after it is written.
#include "core/logs/TimeInBands.h"
#include "core/logs/math/MathEvaluator.h"
#include "core/logs/math/MathLibrary.h"
#include "core/logs/math/MathParser.h"
#include <cstdint>
#include <cstdlib>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype samples = data[0] % 40;

    // Four channels of awkward readings, one of them named like a look-back.
    static const double specials[] = {
        0, 1, -1, 0.1, 1e308, -1e308, std::numeric_limits<double>::infinity(), Math::Empty, 1e-310, 42, 3.5, -7};
    std::vector<std::vector<double>> columns(4);
    for (size_t k = 0; k < columns.size(); ++k)
        for (qsizetype i = 0; i < samples; ++i)
            columns[k].push_back(specials[(size_t(i) * (k + 3) + k + data[0]) % std::size(specials)]);
    std::vector<double> laps(size_t(samples), 1);
    Math::Input input;
    input.names = {"RPM", "Speed", "Whl RR", "Lambda-1"};
    input.samples = samples;
    input.column = [&](int k) { return std::span<const double>(columns[size_t(k)]); };
    input.laps = laps;

    for (const QString& formula : {QString::fromLatin1(bytes), QString::fromUtf8(bytes)}) {
        const Math::Result r = Math::evaluate(formula, input);
        if (r.error.ok() && qsizetype(r.values.size()) != samples)
            std::abort();
        if (!r.error.ok() && (!r.values.empty() || r.error.position < 1 || r.error.position > formula.size() + 1))
            std::abort();
        for (double v : r.values)
            if (std::isinf(v)) // too large is empty, never infinite
                std::abort();
    }

    const MathLibrary::Load library = MathLibrary::parse(bytes);
    const MathLibrary::Load again = MathLibrary::parse(MathLibrary::text(library.channels));
    if (!again.ok() || again.channels != library.channels)
        std::abort();

    const TimeInBands::EdgesParse edges = TimeInBands::parseEdges(QString::fromLatin1(bytes));
    if (edges.error.isEmpty()) {
        const TimeInBands::Result r = TimeInBands::timeInBands(columns[0], edges.edges, TimeInBands::wholeLog(samples));
        if (!r.ok())
            std::abort();
    }
    return 0;
}

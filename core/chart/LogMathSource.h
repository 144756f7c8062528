#pragma once
// A decoded log as the input of math channels: the 33 logged channels turned from chart values
// into the readings the viewer shows (each converted on first use), the laps of a lap-mode log,
// and every math channel worked out so far, so that a formula may name an earlier one.
#include "core/logs/DecodedLog.h"
#include "core/logs/LogDecoder.h"
#include "core/logs/math/MathError.h"
#include "core/logs/math/MathInput.h"
#include "core/logs/math/MathLibrary.h"

#include <QList>
#include <array>
#include <functional>
#include <vector>

class LogMathSource {
public:
    using ChartColumn = std::function<const std::vector<double>&(int channel)>;

    // chartColumn(k) gives channel k's chart values, each column as long as the log.
    LogMathSource(ChartColumn chartColumn, qsizetype samples, const std::array<ByteText, kLogChannels>& names,
                  const LogHeaderState& state);
    // A decoded log's columns, names, header and laps; a log of raw values is scaled to chart
    // values first, so formulas read the same readings either way. The log outlives the source.
    explicit LogMathSource(const DecodedLog& log);
    LogMathSource(const LogMathSource&) = delete;
    LogMathSource& operator=(const LogMathSource&) = delete;

    const Math::Input& input() const { return m_input; }
    // A further channel formulas can name, after those already here.
    void add(const QByteArray& name, std::vector<double> readings);

private:
    ChartColumn m_chart;
    LogHeaderState m_state;
    std::vector<std::vector<double>> m_readings; // empty until first asked for (logged channels)
    std::vector<bool> m_ready;
    std::vector<double> m_laps;
    std::vector<std::vector<double>> m_scaled; // chart values of a raw log's scaled channels, on first use
    Math::Input m_input;

    void setUp(const std::array<ByteText, kLogChannels>& names, const std::vector<LogLaps::Lap>& laps);
    std::span<const double> column(int channel);
};

struct MathColumn {
    MathChannel channel;
    std::vector<double> values; // blank (Empty) everywhere when the formula failed
    Math::Error error;
};

// The math channels in order, each joining the source when it works (so a later one may use it).
// A name already used by a logged channel or an earlier math channel is an error of that channel.
std::vector<MathColumn> evaluateMathChannels(LogMathSource& source, const QList<MathChannel>& channels);

/*
 * Feeds math formulas through Math::Input. setUp fills in the names and lap numbers, and
 * input().column calls back into column(), which turns a logged channel's chart values into
 * readings the first time it is asked for and caches them. Channels added later sit after the
 * logged ones with their readings ready. evaluateMathChannels runs the formulas in order, adding
 * each success so that later formulas can name it.
 */
#include "core/chart/LogMathSource.h"

#include "core/logs/ChannelScaling.h"
#include "core/logs/FormatReading.h"
#include "core/logs/LogLaps.h"
#include "core/logs/math/MathEvaluator.h"

LogMathSource::LogMathSource(ChartColumn chartColumn, qsizetype samples,
                             const std::array<ByteText, kLogChannels>& names, const LogHeaderState& state)
    : m_chart(std::move(chartColumn)), m_state(state), m_readings(kLogChannels), m_ready(kLogChannels, false)
{
    m_input.samples = samples;
    // Laps are worked out from the marker channel's chart values, and only in lap mode; otherwise
    // no lap column is set up.
    setUp(names, state.lapMode() ? LogLaps::laps(m_chart(kMarkerChannel)) : std::vector<LogLaps::Lap>{});
}

LogMathSource::LogMathSource(const DecodedLog& log)
    : m_state(log.header()), m_readings(kLogChannels), m_ready(kLogChannels, false)
{
    if (log.values() == DecodedLog::Values::Chart) {
        // Chart values are read straight from the log, which must outlive the source.
        m_chart = [&log](int k) -> const std::vector<double>& { return log.column(k); };
    } else {
        m_scaled.resize(kScaledChannels);
        // Raw logs are scaled lazily. Channels from kScaledChannels up come back as they are; the
        // rest are scaled into m_scaled once, and a size that differs from the raw column marks
        // one not yet scaled.
        m_chart = [this, &log](int k) -> const std::vector<double>& {
            if (k >= kScaledChannels)
                return log.column(k);
            std::vector<double>& chart = m_scaled[size_t(k)];
            const std::vector<double>& raw = log.column(k);
            if (chart.size() != raw.size()) {
                const ChartScale scale =
                    chartScaleFor(m_state.ChannelType[size_t(k)], m_state.pressureInBar(), m_state.lapMode());
                chart.resize(raw.size());
                for (size_t i = 0; i < raw.size(); ++i)
                    chart[i] = scale.apply(raw[i]);
            }
            return chart;
        };
    }
    m_input.samples = log.samples();
    setUp(log.names(), log.lapMode() ? log.laps() : std::vector<LogLaps::Lap>{});
}

void LogMathSource::setUp(const std::array<ByteText, kLogChannels>& names, const std::vector<LogLaps::Lap>& laps)
{
    for (const ByteText& name : names)
        m_input.names.push_back(name.trimmed());
    if (m_state.lapMode()) {
        const qsizetype samples = m_input.samples;
        // Each sample gets the number of the lap covering it, or Empty outside every lap. A lap's
        // end is exclusive, and an end past the log is cut at samples.
        m_laps.assign(size_t(std::max<qsizetype>(samples, 0)), Math::Empty);
        for (const LogLaps::Lap& lap : laps)
            for (qsizetype i = lap.start; i < lap.end && i < samples; ++i)
                m_laps[size_t(i)] = lap.number;
        m_input.laps = m_laps;
    }
    // The callback captures this, so a copy would still read the original's columns; that is why
    // copying is deleted.
    m_input.column = [this](int channel) { return column(channel); };
}

void LogMathSource::add(const QByteArray& name, std::vector<double> readings)
{
    // Readings are padded with Empty or cut to the log's length, so every column lines up with the
    // samples.
    readings.resize(size_t(std::max<qsizetype>(m_input.samples, 0)), Math::Empty);
    m_readings.push_back(std::move(readings));
    m_ready.push_back(true);
    m_input.names.push_back(name);
}

std::span<const double> LogMathSource::column(int channel)
{
    // A channel number outside the logged and added channels gives an empty span.
    if (channel < 0 || size_t(channel) >= m_readings.size())
        return {};
    const size_t k = size_t(channel);
    if (!m_ready[k]) {
        const std::vector<double>& chart = m_chart(channel);
        const qint16 type = m_state.ChannelType[k];
        const bool bar = m_state.pressureInBar(), lap = m_state.lapMode();
        m_readings[k].resize(chart.size());
        for (size_t i = 0; i < chart.size(); ++i)
            m_readings[k][i] = readingValue(type, chart[i], bar, lap);
        m_ready[k] = true;
    }
    return m_readings[k];
}

std::vector<MathColumn> evaluateMathChannels(LogMathSource& source, const QList<MathChannel>& channels)
{
    std::vector<MathColumn> out;
    for (const MathChannel& c : channels) {
        MathColumn column{c, {}, {}};
        QStringList taken;
        for (const QByteArray& name : source.input().names)
            taken << QString::fromLatin1(name);
        if (const QString why = MathLibrary::nameProblem(c.name, taken); !why.isEmpty()) {
            column.error = {0, why};
        } else {
            Math::Result r = Math::evaluate(c.formula, source.input());
            column.error = r.error;
            if (r.error.ok()) {
                source.add(c.name.trimmed().toLatin1(), r.values);
                column.values = std::move(r.values);
            }
        }
        if (!column.error.ok())
            column.values.assign(size_t(std::max<qsizetype>(source.input().samples, 0)), Math::Empty);
        out.push_back(std::move(column));
    }
    return out;
}

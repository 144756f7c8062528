#include "core/chart/LogMathSource.h"

#include "core/logs/FormatReading.h"
#include "core/logs/LogLaps.h"
#include "core/logs/math/MathEvaluator.h"

LogMathSource::LogMathSource(ChartColumn chartColumn, qsizetype samples,
                             const std::array<ByteText, kLogChannels>& names, const LogHeaderState& state)
    : m_chart(std::move(chartColumn)), m_state(state), m_readings(kLogChannels), m_ready(kLogChannels, false)
{
    m_input.samples = samples;
    for (const ByteText& name : names)
        m_input.names.push_back(name.trimmed());
    if (state.lapMode()) {
        const std::vector<double>& markers = m_chart(kMarkerChannel);
        m_laps.assign(size_t(std::max<qsizetype>(samples, 0)), Math::Empty);
        for (const LogLaps::Lap& lap : LogLaps::laps(markers))
            for (qsizetype i = lap.start; i < lap.end && i < samples; ++i)
                m_laps[size_t(i)] = lap.number;
        m_input.laps = m_laps;
    }
    m_input.column = [this](int channel) { return column(channel); };
}

void LogMathSource::add(const QByteArray& name, std::vector<double> readings)
{
    readings.resize(size_t(std::max<qsizetype>(m_input.samples, 0)), Math::Empty);
    m_readings.push_back(std::move(readings));
    m_ready.push_back(true);
    m_input.names.push_back(name);
}

std::span<const double> LogMathSource::column(int channel)
{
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

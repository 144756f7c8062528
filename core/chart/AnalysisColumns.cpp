/*
 * Builds the analysis windows' column set from a decoded log. Each logged channel becomes a column
 * of exactly the log's sample count. The choice list then gets the whole log, the caller's extra
 * choices and one entry per lap. The second overload adds math columns already worked out after
 * those, fitted to the same length.
 */
#include "core/chart/AnalysisColumns.h"

#include "core/chart/LogMathSource.h"
#include "core/logs/LogMarkers.h"

int AnalysisColumns::indexOf(const QString& name) const
{
    // An exact match wins over a case-insensitive one, and spaces around either name are ignored.
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names[i].trimmed().compare(name.trimmed(), cs) == 0)
                return int(i);
    return -1;
}

AnalysisColumns analysisColumns(const LogMathSource& source, const QList<SampleChoice>& extra)
{
    AnalysisColumns out;
    const Math::Input& input = source.input();
    out.samplesPerSecond = input.samplesPerSecond;
    for (size_t k = 0; k < input.names.size(); ++k) {
        out.names << QString::fromLatin1(input.names[k]);
        const std::span<const double> column = input.column(int(k));
        std::vector<double> values(column.begin(), column.end());
        // Each column is cut or padded with Math::Empty to exactly input.samples; a negative count
        // gives empty columns.
        values.resize(size_t(std::max<qsizetype>(input.samples, 0)), Math::Empty);
        out.readings.push_back(std::move(values));
    }
    out.laps.assign(input.laps.begin(), input.laps.end());
    out.choices.append({QStringLiteral("Whole log"), TimeInBands::wholeLog(input.samples)});
    out.choices.append(extra);
    // One choice per lap, in order.
    for (size_t i = 0; i < out.laps.size();) {
        const double lap = out.laps[i];
        size_t end = i + 1;
        while (end < out.laps.size() && (out.laps[end] == lap || (Math::isEmpty(lap) && Math::isEmpty(out.laps[end]))))
            ++end;
        if (!Math::isEmpty(lap))
            out.choices.append({QStringLiteral("Lap %1").arg(QString::fromLatin1(plainNumber(lap))),
                                {TimeInBands::Samples{qsizetype(i), qsizetype(end) - 1}}});
        i = end;
    }
    return out;
}

AnalysisColumns analysisColumns(const LogMathSource& source, const MathColumns& math, const QList<SampleChoice>& extra)
{
    AnalysisColumns out = analysisColumns(source, extra);
    // This length equals the logged columns' length, so after the resize every column in readings
    // has the same length.
    const auto samples = size_t(std::max<qsizetype>(out.samples(), source.input().samples));
    for (int m = 0; m < math.size(); ++m) {
        out.names << math.channel(m).name.trimmed();
        std::vector<double> values = math.values(m);
        values.resize(samples, Math::Empty);
        out.readings.push_back(std::move(values));
    }
    return out;
}

#include "core/chart/RunReport.h"

#include "core/base/TextFormat.h"
#include "core/chart/BetweenPoints.h"
#include "core/chart/RunAlignment.h"
#include "core/logs/FormatReading.h"
#include "core/logs/LogMarkers.h"

namespace {

QString seconds(double samples, const char* pattern = "##0.000")
{
    return toDisplay(formatNumber(samples / RunAlignment::SamplesPerSecond, pattern));
}

QStringList informationLines(const ByteText& dataLog)
{
    // Everything before the dash's own content: the notes and the upload header.
    const qsizetype fs = dataLog.indexOf('\x1c');
    ByteText front = fs < 0 ? dataLog : dataLog.left(fs);
    front.replace("\r\n", "\n");
    QStringList lines;
    for (const QByteArray& line : front.trimmed().split('\n'))
        lines << toDisplay(line).replace(QLatin1Char('\t'), QLatin1String("  ")).trimmed();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

RunReport buildRunReport(const RunReportInput& in)
{
    RunReport report;
    report.title = in.title;
    report.information = informationLines(*in.dataLog);
    const LogHeaderState& header = *in.header;
    const ChartData& data = *in.data;
    const std::vector<double>& markers = data.channel(kMarkerChannel);

    if (header.lapMode()) {
        report.timingTitle = QStringLiteral("Laps");
        const auto laps = RunAlignment::laps(markers);
        const int best = RunAlignment::bestLap(laps);
        report.timing << QStringList{QStringLiteral("Lap"), QStringLiteral("Time (s)"), QStringLiteral("Starts at (s)"),
                                     QString()};
        for (int i = 0; i < int(laps.size()); ++i) {
            const RunAlignment::Lap& lap = laps[size_t(i)];
            report.timing << QStringList{
                toDisplay(plainNumber(lap.number)), seconds(double(lap.end - lap.start), "##0.0"),
                seconds(double(lap.start), "###0.0"), i == best ? QStringLiteral("best") : QString()};
        }
    } else {
        report.timingTitle = QStringLiteral("Drag strip");
        const auto marks = RunAlignment::distanceMarks(markers);
        report.timing << QStringList{QStringLiteral("Mark"), QStringLiteral("From Start (s)"),
                                     QStringLiteral("In the log (s)")};
        for (size_t m = 0; m < marks.size(); ++m) {
            if (!marks[m])
                continue;
            const QString label = toDisplay(*dragStripLabel(double(m + 1))->text);
            report.timing << QStringList{label, marks[0] ? seconds(double(*marks[m] - *marks[0])) : QStringLiteral("-"),
                                         seconds(double(*marks[m]), "###0.0")};
        }
    }

    if (in.points) {
        const auto [p1, p2] = *in.points;
        report.betweenTitle = QStringLiteral("Between point 1 (%1 s) and point 2 (%2 s)").arg(seconds(p1), seconds(p2));
        report.between << QStringList{QStringLiteral("Channel"), QStringLiteral("Point 1"),
                                      QStringLiteral("Point 2"), QStringLiteral("Difference"),
                                      QStringLiteral("Min"),     QStringLiteral("Max"),
                                      QStringLiteral("Avg")};
        for (int ch : in.shown) {
            const BetweenTexts t =
                BetweenPoints::texts(BetweenPoints::figures(data, ch, p1, p2), header.ChannelType[size_t(ch)], header);
            report.between << QStringList{toDisplay(in.captions[size_t(ch)]),
                                          toDisplay(t.atPoint1),
                                          toDisplay(t.atPoint2),
                                          toDisplay(t.difference),
                                          toDisplay(t.min),
                                          toDisplay(t.max),
                                          toDisplay(t.avg)};
        }
    }

    report.statistics << QStringList{QStringLiteral("Channel"), QStringLiteral("Max"), QStringLiteral("Min"),
                                     QStringLiteral("Avg")};
    for (int ch = 0; ch < kLogChannels; ++ch) {
        const ChartData::Figures f = data.logFigures(ch);
        const qint16 type = header.ChannelType[size_t(ch)];
        auto reading = [&](double v) {
            return toDisplay(FormatReading(type, v, header.pressureInBar(), header.lapMode()));
        };
        report.statistics << QStringList{toDisplay(in.captions[size_t(ch)]), reading(f.max), reading(f.min),
                                         reading(f.avg)};
    }
    return report;
}

/*
 * Fills a RunReport from a RunReportInput and its DecodedLog in one pass. It sets the notes,
 * captions and legend, then a timing table chosen by the log's lap mode, a reference line, the
 * between-points table when both time points are set, and the statistics table. In both tables the
 * logged channels come first, then each math channel of in.math. Every cell is display text: times
 * go through formatNumber, readings through the log's or the math columns' own formatters. in.log
 * must not be null, since it is dereferenced at once.
 */
#include "core/chart/RunReport.h"

#include "core/base/TextFormat.h"
#include "core/chart/BetweenPoints.h"
#include "core/chart/ChartData.h"
#include "core/logs/FormatReading.h"
#include "core/logs/LogMarkers.h"

namespace {

// Positions in samples become seconds through DecodedLog::secondsAt; the default pattern gives
// three decimals.
QString seconds(double samples, const char* pattern = "##0.000")
{
    return toDisplay(formatNumber(DecodedLog::secondsAt(samples), pattern));
}

QStringList informationLines(const ByteText& notes)
{
    QStringList lines;
    // Tabs become two spaces and each line is trimmed; blank lines inside the notes stay.
    for (const QByteArray& line : notes.split('\n'))
        lines << toDisplay(line).replace(QLatin1Char('\t'), QLatin1String("  ")).trimmed();
    // Only trailing blank lines are dropped, e.g. those left by notes ending in "\n\n".
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

RunReport buildRunReport(const RunReportInput& in)
{
    const DecodedLog& log = *in.log;
    RunReport report;
    report.title = in.title;
    report.information = informationLines(log.notes());
    for (int ch = 0; ch < kLogChannels; ++ch)
        report.captions[size_t(ch)] = toDisplay(in.captions ? (*in.captions)[size_t(ch)] : log.caption(ch));
    report.legend = in.shown;

    if (log.lapMode()) {
        report.timingTitle = QStringLiteral("Laps");
        const std::vector<LogLaps::Lap>& laps = log.laps();
        const int best = log.bestLap();
        // The fourth column has no heading; it carries "best" or "unfinished".
        report.timing << QStringList{QStringLiteral("Lap"), QStringLiteral("Time (s)"), QStringLiteral("Starts at (s)"),
                                     QString()};
        for (int i = 0; i < int(laps.size()); ++i) {
            const LogLaps::Lap& lap = laps[size_t(i)];
            // An unfinished lap has no lap time: the log ends in it, or it ends in the pits.
            report.timing << QStringList{toDisplay(plainNumber(lap.number)),
                                         lap.complete ? seconds(double(lap.end - lap.start), "##0.0")
                                                      : QStringLiteral("-"),
                                         seconds(double(lap.start), "###0.0"),
                                         i == best      ? QStringLiteral("best")
                                         : lap.complete ? QString()
                                                        : QStringLiteral("unfinished")};
        }
        // bestLap is negative when no lap is complete; otherwise it indexes laps, and its time is
        // shown with one decimal.
        report.best = best < 0 ? QStringLiteral("Best lap: none (no complete lap)")
                               : QStringLiteral("Best lap: %1 (%2 s)")
                                     .arg(toDisplay(plainNumber(laps[size_t(best)].number)),
                                          seconds(double(laps[size_t(best)].end - laps[size_t(best)].start), "##0.0"));
    } else {
        report.timingTitle = QStringLiteral("Drag strip");
        const LogLaps::DistanceMarks& marks = log.distanceMarks();
        report.timing << QStringList{QStringLiteral("Mark"), QStringLiteral("From Start (s)"),
                                     QStringLiteral("In the log (s)")};
        for (size_t m = 0; m < marks.size(); ++m) {
            // Marks the run never reached are skipped, so there is a row only for each mark that
            // was passed.
            if (!marks[m])
                continue;
            // The label is looked up by the mark's 1-based number, m + 1.
            const QString label = toDisplay(*dragStripLabel(double(m + 1))->text);
            // The time from Start needs the Start mark; without it the cell shows "-", while the
            // place in the log is still shown.
            report.timing << QStringList{label, marks[0] ? seconds(double(*marks[m] - *marks[0])) : QStringLiteral("-"),
                                         seconds(double(*marks[m]), "###0.0")};
        }
    }

    // The reference line is written only when a reference name is given; an empty alignment text
    // falls back to the first-sample wording.
    if (!in.referenceName.isEmpty())
        report.reference =
            QStringLiteral("Reference: %1, %2")
                .arg(in.referenceName, in.referenceAlignment.isEmpty()
                                           ? QStringLiteral("laid from its first sample (no common mark)")
                                           : toDisplay(in.referenceAlignment));

    if (in.points) {
        const auto [p1, p2] = *in.points;
        // p1 and p2 are sample positions, shown in the title as seconds.
        report.betweenTitle = QStringLiteral("Between point 1 (%1 s) and point 2 (%2 s)").arg(seconds(p1), seconds(p2));
        report.between << QStringList{
            QStringLiteral("Channel"),    QStringLiteral("Point 1"), QStringLiteral("Point 2"),
            QStringLiteral("Difference"), QStringLiteral("Min"),     QStringLiteral("Max"),
            QStringLiteral("Avg"),        QStringLiteral("Above"),   QStringLiteral("Secs above")};
        for (int ch : in.shown) {
            // Without a threshold, the figures are made without one and the Above cell stays
            // empty.
            const std::optional<double> threshold = in.thresholds[size_t(ch)];
            // Logged channels are formatted by their type code and the log header.
            const BetweenTexts t = BetweenPoints::texts(BetweenPoints::figures(log.column(ch), p1, p2, threshold),
                                                        log.type(ch), log.header());
            report.between << QStringList{report.captions[size_t(ch)],
                                          toDisplay(t.atPoint1),
                                          toDisplay(t.atPoint2),
                                          toDisplay(t.difference),
                                          toDisplay(t.min),
                                          toDisplay(t.max),
                                          toDisplay(t.avg),
                                          threshold ? toDisplay(log.formatted(ch, *threshold)) : QString(),
                                          toDisplay(t.secondsAbove)};
        }
        // A null in.math skips these rows. When mathThresholds is shorter than the math channels,
        // the channels past its end get no threshold.
        for (int m = 0; in.math && m < in.math->size(); ++m) {
            const std::optional<double> threshold =
                size_t(m) < in.mathThresholds.size() ? in.mathThresholds[size_t(m)] : std::nullopt;
            // A math channel has no type code, so its texts use the channel's decimals instead.
            const BetweenTexts t = BetweenPoints::texts(BetweenPoints::figures(in.math->values(m), p1, p2, threshold),
                                                        in.math->channel(m).decimals);
            report.between << QStringList{
                in.math->caption(m),      toDisplay(t.atPoint1),
                toDisplay(t.atPoint2),    toDisplay(t.difference),
                toDisplay(t.min),         toDisplay(t.max),
                toDisplay(t.avg),         threshold ? toDisplay(in.math->formatted(m, *threshold)) : QString(),
                toDisplay(t.secondsAbove)};
        }
    }

    report.statistics << QStringList{QStringLiteral("Channel"), QStringLiteral("Max"), QStringLiteral("Min"),
                                     QStringLiteral("Avg")};
    // The statistics cover every logged channel, not only those shown on the chart.
    for (int ch = 0; ch < kLogChannels; ++ch) {
        const ChartData::Figures f = ChartData::columnFigures(log.column(ch));
        auto reading = [&](double v) { return toDisplay(log.formatted(ch, v)); };
        report.statistics << QStringList{report.captions[size_t(ch)], reading(f.max), reading(f.min), reading(f.avg)};
    }
    for (int m = 0; in.math && m < in.math->size(); ++m) {
        // Math statistics come from MathColumns itself, not from ChartData::columnFigures.
        const ChannelStatistics f = in.math->statistics(m);
        auto reading = [&](double v) { return toDisplay(in.math->formatted(m, v)); };
        report.statistics << QStringList{in.math->caption(m), reading(f.max), reading(f.min), reading(f.avg)};
    }
    return report;
}

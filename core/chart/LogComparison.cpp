/*
 * Compares a run with a reference. align picks the common mark (the chosen laps in lap mode, the
 * first distance mark otherwise) and hands it to RunAlignment. csv walks the resulting per-sample
 * reference positions to write paired readings, and gapText formats a gap in seconds.
 */
#include "core/chart/LogComparison.h"

#include "core/base/CsvWriter.h"
#include "core/base/TextFormat.h"

#include <cmath>

namespace LogComparison {

Aligned align(const DecodedLog& run, const DecodedLog& reference, std::optional<std::pair<int, int>> laps)
{
    Aligned out;
    const qsizetype samples = run.samples();
    if (run.lapMode()) {
        // A missing or out-of-range lap index on either side returns out as it was built: no
        // alignment, zero shift and no description.
        if (!laps || laps->first < 0 || laps->second < 0 || laps->first >= int(run.laps().size()) ||
            laps->second >= int(reference.laps().size()))
            return out;
        const LogLaps::Lap& r = run.laps()[size_t(laps->first)];
        const LogLaps::Lap& ref = reference.laps()[size_t(laps->second)];
        out.shift = RunAlignment::shiftFor(r.start, ref.start);
        out.alignment = RunAlignment::alignLaps(samples, r, ref);
        out.description = "lap " + plainNumber(ref.number) + " (" + formatNumber(ref.seconds(), "##0.0") +
                          " s) over lap " + plainNumber(r.number) + " (" + formatNumber(r.seconds(), "##0.0") + " s)";
        return out;
    }
    const LogLaps::DistanceMarks& a = run.distanceMarks();
    const LogLaps::DistanceMarks& b = reference.distanceMarks();
    // a[0] is the mark that "Start on Start" lines up; when either log lacks it there is nothing
    // to align, so out stays empty.
    if (!a[0] || !b[0])
        return out;
    out.shift = RunAlignment::shiftFor(*a[0], *b[0]);
    out.alignment = RunAlignment::alignDrag(samples, a, b);
    out.description = "Start on Start";
    return out;
}

ByteText csv(const DecodedLog& run, const DecodedLog& reference, const RunAlignment::Alignment& alignment)
{
    QList<ByteText> header{"time_s", "ref_time_s", "gap_s"};
    for (int k = 0; k < kLogChannels; ++k)
        header << run.name(k) << "ref:" + reference.name(k);
    ByteText out = Csv::row(header);
    QList<ByteText> cells;
    // Rows stop at the shorter of the alignment and the run. Samples whose reference position is
    // NaN are skipped, so the CSV can have fewer rows than the run has samples.
    for (qsizetype n = 0; n < qsizetype(alignment.referenceAt.size()) && n < run.samples(); ++n) {
        const double at = alignment.referenceAt[size_t(n)];
        if (std::isnan(at))
            continue;
        cells.clear();
        cells << formatNumber(DecodedLog::secondsAt(double(n)), "0.0")
              << formatNumber(DecodedLog::secondsAt(at), "0.000")
              << formatNumber(RunAlignment::gapAt(alignment, n), "0.000");
        for (int k = 0; k < kLogChannels; ++k)
            cells << run.formatted(k, run.chartValue(k, n)) << reference.formatted(k, reference.chartValueAt(k, at));
        out += Csv::row(cells);
    }
    return out;
}

ByteText gapText(double seconds)
{
    if (std::isnan(seconds))
        return {};
    const ByteText digits = formatNumber(std::fabs(seconds), "0.00");
    // The minus sign is dropped when the value rounds to 0.00, so -0.004 prints as "+0.00 s"
    // rather than "-0.00 s".
    return (seconds < 0 && digits != "0.00" ? "-" : "+") + digits + " s";
}

} // namespace LogComparison

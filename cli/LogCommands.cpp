/*
 * Implements the log group: info, csv, stats, laps and compare, each reading one or two log files
 * through load. run builds a QCommandLineParser whose options depend on the subcommand and checks
 * the positional count. It then checks the csv time range and compare's output before calling one
 * helper. load reads the file, decodes it with the chosen kind of values, and rejects a file that
 * holds no log or does not decode to a usable log. A log cut short still loads, with a note. Times
 * are sample counts divided by ten, as in seconds() and the marker and lap arithmetic.
 */
#include "cli/LogCommands.h"
#include "cli/CliOutput.h"
#include "cli/CommandArgs.h"
#include "cli/MathCommands.h"
#include "core/base/TextFormat.h"
#include "core/chart/ChartData.h"
#include "core/chart/LogComparison.h"
#include "core/logs/DecodedLog.h"
#include "core/logs/FormatReading.h"
#include "core/logs/LogCsv.h"
#include "core/logs/LogDecoder.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogMarkers.h"
#include "core/logs/LogStatistics.h"

#include "core/base/SaveWhole.h"
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>
#include <optional>

namespace LogCommands {

// load has external linkage, unlike the helpers in the anonymous namespace. It prints its own
// errors, so callers only return Exit::Failed when it fails.
bool load(const QString& path, DecodedLog::Values values, DecodedLog& log)
{
    const LogFileRead read = readLogFile(path);
    // Three checks, each ending with a printed error: the file must read, must hold a log, and
    // must decode to a usable log.
    if (!read.result) {
        CliOutput::error(read.result.message);
        return false;
    }
    if (!holdsLog(read.dataLog)) {
        CliOutput::error(QStringLiteral("%1 holds no log").arg(path));
        return false;
    }
    log = DecodedLog::decode(read.dataLog, {}, 0, values);
    if (!log.usable()) {
        CliOutput::error(QStringLiteral("%1: %2").arg(path, log.status().message));
        return false;
    }
    // A partial upload: the whole records before the cut are the log, as the viewer shows them.
    if (log.cutShort())
        CliOutput::note(QStringLiteral("%1: cut off at its end (a partial upload): %2; the %3 whole records before it "
                                       "are read")
                            .arg(path, log.status().message)
                            .arg(log.samples()));
    return true;
}

namespace {

// Turns a sample count into seconds with one decimal: 1234 samples give 123.4.
ByteText seconds(double samples) { return formatNumber(samples / 10.0, "0.0"); }

int info(const QString& path)
{
    DecodedLog log;
    if (!load(path, DecodedLog::Values::Chart, log))
        return Exit::Failed;
    // Notes and the upload header: everything before the dash's own content.
    CliOutput::out(log.notes() + "\n\n");

    const LogHeaderState& state = log.header();
    const bool lap = log.lapMode();
    CliOutput::outLine("Temperature unit: " + (state.TempUnit.isEmpty() ? ByteText("-") : state.TempUnit));
    CliOutput::outLine(
        "Pressure unit:    " + ByteText(log.pressureInBar() ? "bar" : "not bar (") +
        (log.pressureInBar() ? "" : (state.PressUnit.isEmpty() ? ByteText("-") : state.PressUnit) + ")"));
    CliOutput::outLine("Mode:             " + ByteText(lap ? "lap" : "drag strip"));
    const qsizetype samples = log.samples();
    CliOutput::outLine("Samples:          " + QByteArray::number(samples) + " (" + seconds(double(samples)) + " s)");
    CliOutput::outLine("");
    CliOutput::outLine("Channels:");
    // Lists each of the kLogChannels channels, numbered from 0, with its name and type code.
    for (int k = 0; k < kLogChannels; ++k)
        CliOutput::outLine(formatNumber(k, "#0") + "  " + log.name(k) + "  (type " + QByteArray::number(log.type(k)) +
                           ")");

    CliOutput::outLine("");
    CliOutput::outLine("Markers:");
    // A sample index, or -1 while no reference mark is known. A difference between two indexes,
    // divided by ten, gives seconds.
    double lapStart = -1;
    for (const DecodedLog::Mark& m : log.marks()) {
        const double n = double(m.sample);
        // A mark without text is shown as "marker" followed by its value.
        ByteText line = "  " + seconds(n) + " s  " + m.mark.text.value_or("marker " + plainNumber(m.mark.value));
        // In drag mode, a mark of value 1 sets the start, and each later mark shows its time from
        // it. For example, a start at sample 50 and a mark at 172 give 12.2 s. Marks before any
        // start get no suffix.
        if (!lap && m.mark.value == 1)
            lapStart = n; // the run's start
        else if (!lap && lapStart >= 0)
            line += "  (" + formatNumber((n - lapStart) / 10.0, "0.0") + " s from Start)";
        // In lap mode, each mark after the first shows the time since the previous mark, then
        // becomes the reference for the next one.
        if (lap) {
            if (lapStart >= 0)
                line += "  (previous lap " + formatNumber((n - lapStart) / 10.0, "0.0") + " s)";
            lapStart = n;
        }
        CliOutput::outLine(line);
    }
    // A log with no marks prints "none" under the heading.
    if (log.marks().empty())
        CliOutput::outLine("  none");
    return Exit::Ok;
}

// Every lap with its number, start, time and whether it is complete, and the best lap.
int lapsCommand(const QString& path, bool json)
{
    DecodedLog log;
    if (!load(path, DecodedLog::Values::Chart, log))
        return Exit::Failed;
    const std::vector<LogLaps::Lap>& laps = log.laps();
    // An index into laps, or negative when there is no complete lap. Both the JSON and the table
    // report that lap's number, not its index.
    const int best = log.bestLap();
    if (json) {
        QJsonArray list;
        for (const LogLaps::Lap& lap : laps)
            list.append(QJsonObject{{QStringLiteral("lap"), lap.number},
                                    {QStringLiteral("start_s"), lap.startSeconds()},
                                    {QStringLiteral("time_s"), lap.seconds()},
                                    {QStringLiteral("complete"), lap.complete}});
        const QJsonObject doc{
            {QStringLiteral("laps"), list},
            {QStringLiteral("best"), best < 0 ? QJsonValue() : QJsonValue(laps[size_t(best)].number)}};
        CliOutput::out(QJsonDocument(doc).toJson(QJsonDocument::Indented));
        return Exit::Ok;
    }
    // Only the table form notes a drag-strip log; the JSON form gives its laps without a note.
    if (!log.lapMode())
        CliOutput::note(QStringLiteral("%1 is a drag-strip log; its marks are read as laps").arg(path));
    CliOutput::outLine("Lap      Start (s)   Time (s)");
    for (int i = 0; i < int(laps.size()); ++i) {
        const LogLaps::Lap& lap = laps[size_t(i)];
        // The number is left-justified in 6 columns, the start right-justified in 12 and the time
        // in 11. The best lap is marked "best"; any other incomplete lap is marked "unfinished".
        CliOutput::outLine(formatNumber(lap.number, "##0").leftJustified(6) +
                           formatNumber(lap.startSeconds(), "#####0.0").rightJustified(12) +
                           formatNumber(lap.seconds(), "####0.0").rightJustified(11) +
                           (i == best      ? "  best"
                            : lap.complete ? ""
                                           : "  unfinished"));
    }
    if (laps.empty())
        CliOutput::outLine("  none");
    CliOutput::outLine(best < 0 ? ByteText("Best lap: none (no complete lap)")
                                : "Best lap: " + plainNumber(laps[size_t(best)].number) + " (" +
                                      formatNumber(laps[size_t(best)].seconds(), "0.0") + " s)");
    return Exit::Ok;
}

// The index of the lap numbered `number` in laps, -1 when none is.
int lapNumbered(const std::vector<LogLaps::Lap>& laps, double number)
{
    // Compared as doubles, so "3" and "3.0" both find lap 3.
    for (int i = 0; i < int(laps.size()); ++i)
        if (laps[size_t(i)].number == number)
            return i;
    return -1;
}

// lap / refLap: lap numbers as given (empty: the log's best lap).
int compareCommand(const QString& runPath, const QString& refPath, const QString& lap, const QString& refLap,
                   const QString& outPath)
{
    DecodedLog run, reference;
    if (!load(runPath, DecodedLog::Values::Chart, run) || !load(refPath, DecodedLog::Values::Chart, reference))
        return Exit::Failed;
    // Logs of different modes are refused before any lap is picked.
    if (run.lapMode() != reference.lapMode()) {
        CliOutput::error(QStringLiteral("%1 is a %2 log and %3 a %4 log; they cannot be compared")
                             .arg(runPath, run.lapMode() ? QStringLiteral("lap-mode") : QStringLiteral("drag-strip"),
                                  refPath,
                                  reference.lapMode() ? QStringLiteral("lap-mode") : QStringLiteral("drag-strip")));
        return Exit::Failed;
    }
    std::optional<std::pair<int, int>> laps;
    if (run.lapMode()) {
        // A lap given by number, or the log's best lap; only a complete lap has a time to compare.
        auto pick = [](const DecodedLog& log, const QString& path, const QString& given, int& index) {
            // With no number given, the log's best lap is used, or an error is printed when
            // bestLap finds none.
            if (given.isEmpty()) {
                index = log.bestLap();
                if (index < 0)
                    CliOutput::error(
                        QStringLiteral("%1 has no complete lap; name one with --lap / --ref-lap").arg(path));
                return index >= 0;
            }
            bool ok = false;
            const double number = given.toDouble(&ok);
            // A number that does not parse, or that names no lap, gives -1 and the error below.
            index = ok ? lapNumbered(log.laps(), number) : -1;
            if (index < 0) {
                CliOutput::error(QStringLiteral("%1 has no lap %2 (see dashctl log laps)").arg(path, given));
                return false;
            }
            // A lap found by its number must also be complete.
            if (!log.laps()[size_t(index)].complete) {
                CliOutput::error(
                    QStringLiteral("lap %1 of %2 is not complete: the log ends in it or it ends in the pits")
                        .arg(given, path));
                return false;
            }
            return true;
        };
        int a = -1, b = -1;
        // The run is checked first; the reference's lap is not picked if the run's lap fails.
        if (!pick(run, runPath, lap, a) || !pick(reference, refPath, refLap, b))
            return Exit::Failed;
        laps = std::make_pair(a, b);
    } else if (!lap.isEmpty() || !refLap.isEmpty()) {
        CliOutput::error(
            QStringLiteral("--lap and --ref-lap are for lap-mode logs; drag-strip runs meet Start on Start"));
        return Exit::Usage;
    }
    // laps is empty for drag-strip logs and holds the two lap indexes in lap mode.
    const LogComparison::Aligned aligned = LogComparison::align(run, reference, laps);
    // An empty description means no alignment was found.
    if (aligned.description.isEmpty()) {
        CliOutput::error(QStringLiteral("%1 and %2 share no Start mark to align on").arg(runPath, refPath));
        return Exit::Failed;
    }
    CliOutput::note(QStringLiteral("Reference %1 aligned: %2").arg(refPath, toDisplay(aligned.description)));
    const ByteText text = LogComparison::csv(run, reference, aligned.alignment);
    // saveWhole gives an empty reason on success and the cause otherwise.
    if (const QString reason = saveWhole(outPath, text); !reason.isEmpty()) {
        CliOutput::error(QStringLiteral("cannot write %1: %2").arg(outPath, reason));
        return Exit::Failed;
    }
    return Exit::Ok;
}

// seconds: only the samples whose times lie in this range (both ends included).
int csv(const QString& path, const QString& outPath, bool raw, std::optional<std::pair<double, double>> seconds,
        const MathCommands::Request& math)
{
    DecodedLog log;
    if (!load(path, raw ? DecodedLog::Values::Raw : DecodedLog::Values::Chart, log))
        return Exit::Failed;
    const qsizetype samples = log.samples();
    // Without a range, every sample is a row. With one, samplesBetween picks the samples between
    // the two times.
    const LogCsv::SampleRange rows =
        seconds ? LogCsv::samplesBetween(seconds->first, seconds->second, samples) : LogCsv::allSamples(samples);
    int status = Exit::Ok;
    std::vector<LogCsv::ExtraColumn> extra;
    // Math columns are computed only when asked for. When csvColumns gives nothing, the status it
    // set is returned.
    if (math.any()) {
        auto columns = MathCommands::csvColumns(log, math, &status);
        if (!columns)
            return status;
        extra = std::move(*columns);
    }
    const ByteText text = LogCsv::write(log, rows, extra);
    // With no -o, the whole CSV goes to standard output and nothing is saved.
    if (outPath.isEmpty()) {
        CliOutput::out(text);
        return Exit::Ok;
    }
    if (const QString reason = saveWhole(outPath, text); !reason.isEmpty()) {
        CliOutput::error(QStringLiteral("cannot write %1: %2").arg(outPath, reason));
        return Exit::Failed;
    }
    return Exit::Ok;
}

// Declared ahead so run can call it. Its body follows run in a second anonymous block, which
// reopens this file's one unnamed namespace.
int statsCommand(const QString& path);

} // namespace

int run(const QString& sub, const QStringList& args)
{
    QCommandLineParser p;
    // All options are built up front, but each subcommand adds only its own. So --raw given to log
    // info is an option that subcommand does not accept.
    QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("Write the CSV to <file> instead of standard output."),
                              QStringLiteral("file"));
    QCommandLineOption raw(QStringLiteral("raw"), QStringLiteral("Raw sample values instead of readings."));
    QCommandLineOption from(QStringLiteral("from"), QStringLiteral("Only the samples from <seconds> on."),
                            QStringLiteral("seconds"));
    QCommandLineOption to(QStringLiteral("to"), QStringLiteral("Only the samples up to <seconds>."),
                          QStringLiteral("seconds"));
    QCommandLineOption channel(QStringLiteral("channel"),
                               QStringLiteral("A math channel NAME=FORMULA as a column after the logged ones "
                                              "(repeatable)."),
                               QStringLiteral("definition"));
    QCommandLineOption math(QStringLiteral("math"), QStringLiteral("The library's math channels as columns too."));
    QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Write the laps as JSON."));
    QCommandLineOption lapOption(QStringLiteral("lap"), QStringLiteral("The run's lap <number> (default: its best)."),
                                 QStringLiteral("number"));
    QCommandLineOption refLapOption(QStringLiteral("ref-lap"),
                                    QStringLiteral("The reference's lap <number> (default: its best)."),
                                    QStringLiteral("number"));
    if (sub == QLatin1String("csv")) {
        p.setApplicationDescription(QStringLiteral("One row per sample: time_s and the 33 channels' readings."));
        p.addOption(output);
        p.addOption(raw);
        p.addOption(from);
        p.addOption(to);
        p.addOption(channel);
        p.addOption(math);
    } else if (sub == QLatin1String("info")) {
        p.setApplicationDescription(QStringLiteral("The log's header, notes, identification, channels and markers."));
    } else if (sub == QLatin1String("stats")) {
        p.setApplicationDescription(QStringLiteral("Maximum, minimum and average of every channel."));
    } else if (sub == QLatin1String("laps")) {
        p.setApplicationDescription(
            QStringLiteral("Every lap: its number, start, time and whether it is complete; the best complete lap."));
        p.addOption(json);
    } else if (sub == QLatin1String("compare")) {
        p.setApplicationDescription(QStringLiteral(
            "A run against a reference as CSV: time_s, ref_time_s, gap_s (seconds ahead of the reference, negative "
            "behind), then each channel's reading in the run and in the reference (ref:NAME). Lap-mode logs are "
            "aligned on the laps given (by default each log's best lap), drag-strip runs Start on Start."));
        p.addOption(output);
        p.addOption(lapOption);
        p.addOption(refLapOption);
    } else {
        CliOutput::error(QStringLiteral("unknown log command \"%1\" (see dashctl log --help)").arg(sub));
        return Exit::Usage;
    }
    // compare takes two positionals; every other subcommand takes one.
    const bool compare = sub == QLatin1String("compare");
    if (compare) {
        p.addPositionalArgument(QStringLiteral("RUN.KXL"), QStringLiteral("The run."));
        p.addPositionalArgument(QStringLiteral("REF.KXL"), QStringLiteral("The reference run."));
    } else {
        p.addPositionalArgument(QStringLiteral("FILE.KXL"), QStringLiteral("The log file."));
    }
    int status = Exit::Ok;
    if (!CommandArgs::parse(p, QStringLiteral("log ") + sub, args, &status) ||
        !CommandArgs::positionals(p, compare ? 2 : 1, compare ? 2 : 1,
                                  compare ? QStringLiteral("log compare takes a run, a reference and -o OUT.csv")
                                          : QStringLiteral("log %1 takes one log file").arg(sub),
                                  &status))
        return status;
    // The count check above ensures at least one positional here.
    const QString path = p.positionalArguments().first();
    if (compare) {
        // -o is required for compare only. This check gives the same message as a wrong positional
        // count.
        if (p.value(output).isEmpty()) {
            CliOutput::error(QStringLiteral("log compare takes a run, a reference and -o OUT.csv"));
            return Exit::Usage;
        }
        return compareCommand(path, p.positionalArguments().at(1), p.value(lapOption), p.value(refLapOption),
                              p.value(output));
    }
    if (sub == QLatin1String("laps"))
        return lapsCommand(path, p.isSet(json));
    if (sub == QLatin1String("info"))
        return info(path);
    if (sub == QLatin1String("csv")) {
        // A range in seconds: either end may be left open.
        double bounds[2] = {0, std::numeric_limits<double>::max()};
        const QCommandLineOption* options[2] = {&from, &to};
        for (int i = 0; i < 2; ++i) {
            if (!p.isSet(*options[i]))
                continue;
            bool ok = false;
            bounds[i] = p.value(*options[i]).toDouble(&ok);
            // A value that is not a number, or is not finite, is refused with status 2 and the
            // option's name.
            if (!ok || !std::isfinite(bounds[i])) {
                CliOutput::error(QStringLiteral("--%1 takes a number of seconds, not \"%2\"")
                                     .arg(options[i]->names().first(), p.value(*options[i])));
                return Exit::Usage;
            }
        }
        const MathCommands::Request columns{p.values(channel), p.isSet(math)};
        // Without either option no range is passed, so every sample is written.
        if (!p.isSet(from) && !p.isSet(to))
            return csv(path, p.value(output), p.isSet(raw), std::nullopt, columns);
        // Checked only when a range is set: --from 30 --to 10 is refused, while equal ends are
        // allowed.
        if (bounds[0] > bounds[1]) {
            CliOutput::error(QStringLiteral("--from must not be after --to"));
            return Exit::Usage;
        }
        return csv(path, p.value(output), p.isSet(raw), std::make_pair(bounds[0], bounds[1]), columns);
    }
    // Only stats can reach this line, because unknown subcommands returned before parsing.
    return statsCommand(path);
}

namespace {
int statsCommand(const QString& path)
{
    DecodedLog log;
    if (!load(path, DecodedLog::Values::Chart, log))
        return Exit::Failed;
    // Each channel's maximum, minimum and average come from ChartData's column figures and are
    // stored in that order.
    std::array<ChannelStatistics, kLogChannels> figures;
    for (int k = 0; k < kLogChannels; ++k) {
        const ChartData::Figures f = ChartData::columnFigures(log.column(k));
        figures[size_t(k)] = {f.max, f.min, f.avg};
    }
    // The table is stamped with the current date and time, so its output depends on when the
    // command runs.
    const ByteText table = statisticsTable(QDateTime::currentDateTime(), log.captions(), figures, log.header());
    CliOutput::out(table);
    return Exit::Ok;
}
} // namespace

} // namespace LogCommands

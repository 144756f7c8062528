#include "cli/LogCommands.h"
#include "cli/CliOutput.h"
#include "cli/CommandArgs.h"
#include "cli/MathCommands.h"
#include "cli/ReportCommand.h"
#include "core/base/TextFormat.h"
#include "core/chart/ChartData.h"
#include "core/logs/FormatReading.h"
#include "core/logs/LogCsv.h"
#include "core/logs/LogDecoder.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogMarkers.h"
#include "core/logs/LogSeries.h"
#include "core/logs/LogStatistics.h"

#include "core/base/SaveWhole.h"
#include <QCommandLineParser>
#include <cmath>
#include <limits>
#include <optional>

namespace LogCommands {

namespace {

const char* const kUsage = "usage: dashctl log info FILE.KXL\n"
                           "       dashctl log csv FILE.KXL [-o OUT.csv] [--raw] [--from SECONDS] [--to SECONDS]\n"
                           "                           [--channel NAME=FORMULA]... [--math]\n"
                           "       dashctl log bands FILE.KXL CHANNEL [--edges 0,2000,4000] [--json]\n"
                           "       dashctl log stats FILE.KXL\n"
                           "       dashctl log report FILE.KXL -o FILE.pdf\n";

// A log file read and decoded: what every log command starts from.
struct LoadedLog {
    ByteText dataLog;
    LogHeaderState state;
    LogHeaderInfo header;
    LogSeries series; // chart values (or raw values when asked)
};

bool load(const QString& path, bool raw, LoadedLog& log)
{
    const LogFileRead read = readLogFile(path);
    if (!read.result) {
        CliOutput::error(read.result.message);
        return false;
    }
    log.dataLog = read.dataLog;
    if (!holdsLog(log.dataLog)) {
        CliOutput::error(QStringLiteral("%1 holds no log").arg(path));
        return false;
    }
    if (raw) {
        // The header gives the types; the records are then read with type 0, which keeps them raw.
        LogSeries ignore;
        log.header = DecodeHeader(log.dataLog, log.state, ignore);
        LogHeaderState unscaled = log.state;
        unscaled.ChannelType.fill(0);
        const LogDecodeStatus status =
            log.header.status.ok() ? LoadRecords(log.dataLog, unscaled, log.series).status : log.header.status;
        if (!status.ok()) {
            CliOutput::error(QStringLiteral("%1: %2").arg(path, status.message));
            return false;
        }
        return true;
    }
    const LogDecodeResult r = decodeLog(log.dataLog, log.state, log.series);
    log.header = r.header;
    if (!r.status.ok()) {
        CliOutput::error(QStringLiteral("%1: %2").arg(path, r.status.message));
        return false;
    }
    return true;
}

ByteText channelName(const LoadedLog& log, int k)
{
    if (log.header.names)
        return (*log.header.names)[size_t(k)].trimmed();
    return "channel " + QByteArray::number(k);
}

ByteText seconds(double samples) { return formatNumber(samples / 10.0, "0.0"); }

int info(const QString& path)
{
    LoadedLog log;
    if (!load(path, false, log))
        return Exit::Failed;
    // Notes and the upload header: everything before the dash's own content.
    const qsizetype fs = log.dataLog.indexOf('\x1c');
    ByteText front = fs < 0 ? log.header.information : log.dataLog.left(fs);
    front.replace("\r\n", "\n");
    CliOutput::out(front.trimmed() + "\n\n");

    const bool lap = log.state.lapMode();
    CliOutput::outLine("Temperature unit: " + (log.state.TempUnit.isEmpty() ? ByteText("-") : log.state.TempUnit));
    CliOutput::outLine(
        "Pressure unit:    " + ByteText(log.state.pressureInBar() ? "bar" : "not bar (") +
        (log.state.pressureInBar() ? "" : (log.state.PressUnit.isEmpty() ? ByteText("-") : log.state.PressUnit) + ")"));
    CliOutput::outLine("Mode:             " + ByteText(lap ? "lap" : "drag strip"));
    const qsizetype samples = log.series.count();
    CliOutput::outLine("Samples:          " + QByteArray::number(samples) + " (" + seconds(double(samples)) + " s)");
    CliOutput::outLine("");
    CliOutput::outLine("Channels:");
    for (int k = 0; k < kLogChannels; ++k)
        CliOutput::outLine(formatNumber(k, "#0") + "  " + channelName(log, k) + "  (type " +
                           QByteArray::number(log.state.ChannelType[size_t(k)]) + ")");

    CliOutput::outLine("");
    CliOutput::outLine("Markers:");
    double last = 0;
    double lapStart = -1;
    bool any = false;
    const std::vector<double>& markers = log.series.channels[kMarkerChannel];
    for (size_t n = 0; n < markers.size(); ++n) {
        const auto mark = markerStep(markers[n], last, lap);
        if (!mark)
            continue;
        any = true;
        ByteText line = "  " + seconds(double(n)) + " s  " + mark->text.value_or("marker " + plainNumber(mark->value));
        if (!lap && mark->value == 1)
            lapStart = double(n); // the run's start
        else if (!lap && lapStart >= 0)
            line += "  (" + formatNumber((double(n) - lapStart) / 10.0, "0.0") + " s from Start)";
        if (lap) {
            if (lapStart >= 0)
                line += "  (previous lap " + formatNumber((double(n) - lapStart) / 10.0, "0.0") + " s)";
            lapStart = double(n);
        }
        CliOutput::outLine(line);
    }
    if (!any)
        CliOutput::outLine("  none");
    return Exit::Ok;
}

// seconds: only the samples whose times lie in this range (both ends included).
int csv(const QString& path, const QString& outPath, bool raw, std::optional<std::pair<double, double>> seconds,
        const MathCommands::Request& math)
{
    LoadedLog log;
    if (!load(path, raw, log))
        return Exit::Failed;
    const std::array<ByteText, kLogChannels> names = LogCsv::channelNames(log.header);
    const qsizetype samples = log.series.count();
    const LogCsv::SampleRange rows =
        seconds ? LogCsv::samplesBetween(seconds->first, seconds->second, samples) : LogCsv::allSamples(samples);
    int status = Exit::Ok;
    const auto extra = math.any() ? MathCommands::csvColumns(log.series.channels, raw, names, log.state, math, &status)
                                  : std::make_optional(std::vector<LogCsv::ExtraColumn>());
    if (!extra)
        return status;
    const ByteText text = LogCsv::write(log.series.channels, names, log.state, raw, rows, *extra);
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

int statsCommand(const QString& path);

} // namespace

int run(const QStringList& args)
{
    const QString sub = args.value(0);
    if (sub.isEmpty() || sub == QLatin1String("--help") || sub == QLatin1String("-h")) {
        CliOutput::out(kUsage);
        return sub.isEmpty() ? Exit::Usage : Exit::Ok;
    }
    if (sub == QLatin1String("report"))
        return ReportCommand::run(args.mid(1));
    if (sub == QLatin1String("bands"))
        return MathCommands::bands(args.mid(1));
    QCommandLineParser p;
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
    } else {
        CliOutput::error(QStringLiteral("unknown log command \"%1\" (see dashctl log --help)").arg(sub));
        return Exit::Usage;
    }
    p.addPositionalArgument(QStringLiteral("FILE.KXL"), QStringLiteral("The log file."));
    int status = Exit::Ok;
    if (!CommandArgs::parse(p, QStringLiteral("log ") + sub, args.mid(1), &status) ||
        !CommandArgs::positionals(p, 1, 1, QStringLiteral("log %1 takes one log file").arg(sub), &status))
        return status;
    const QString path = p.positionalArguments().first();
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
            if (!ok || !std::isfinite(bounds[i])) {
                CliOutput::error(QStringLiteral("--%1 takes a number of seconds, not \"%2\"")
                                     .arg(options[i]->names().first(), p.value(*options[i])));
                return Exit::Usage;
            }
        }
        const MathCommands::Request columns{p.values(channel), p.isSet(math)};
        if (!p.isSet(from) && !p.isSet(to))
            return csv(path, p.value(output), p.isSet(raw), std::nullopt, columns);
        if (bounds[0] > bounds[1]) {
            CliOutput::error(QStringLiteral("--from must not be after --to"));
            return Exit::Usage;
        }
        return csv(path, p.value(output), p.isSet(raw), std::make_pair(bounds[0], bounds[1]), columns);
    }
    return statsCommand(path);
}

namespace {
int statsCommand(const QString& path)
{
    LoadedLog log;
    if (!load(path, false, log))
        return Exit::Failed;
    ChartData chart;
    for (int k = 0; k < kLogChannels; ++k)
        chart.setChannel(k, log.series.channels[size_t(k)]);
    std::array<ByteText, kLogChannels> captions;
    for (int k = 0; k < kLogChannels; ++k)
        captions[size_t(k)] =
            log.header.captions ? (*log.header.captions)[size_t(k)] : channelCaption(k, channelName(log, k));
    std::array<ChannelStatistics, kLogChannels> figures;
    for (int k = 0; k < kLogChannels; ++k) {
        const ChartData::Figures f = chart.logFigures(k);
        figures[size_t(k)] = {f.max, f.min, f.avg};
    }
    const ByteText table = statisticsTable(QDateTime::currentDateTime(), captions, figures, log.state);
    CliOutput::out(table);
    return Exit::Ok;
}
} // namespace

} // namespace LogCommands

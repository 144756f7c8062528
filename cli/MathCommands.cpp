/*
 * Builds the math channels a command asks for and uses them in two places: as extra CSV columns of
 * a decoded log, and in `log bands`, which reports how long one channel spent in each band of
 * values. Both paths first call requested, which checks the typed NAME=FORMULA definitions and
 * appends the library's channels after them. They then call evaluateInto, which evaluates every
 * channel against a LogMathSource built over the log. The number of typed definitions travels with
 * the list, so a typed channel that fails stops the command while a library channel that fails
 * only draws a note. bands checks all its options before loading the log, then finds the channel,
 * narrows the samples by time and laps, and prints a table or JSON.
 */
#include "cli/MathCommands.h"

#include "cli/CliOutput.h"
#include "cli/CommandArgs.h"
#include "cli/LogCommands.h"
#include "core/base/TextFormat.h"
#include "core/chart/LogMathSource.h"
#include "core/logs/LogLaps.h"
#include "core/logs/TimeInBands.h"
#include "core/logs/math/MathParser.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <memory>

namespace MathCommands {

namespace {

// The channels a request adds, in order: the definitions, then the library's.
std::optional<QList<MathChannel>> requested(const Request& request, int* status)
{
    QList<MathChannel> out;
    for (const QString& definition : request.definitions) {
        // Splits at the first '=', so a formula may itself contain '='. With no '=' at all, eq is
        // -1, which the test below catches.
        const qsizetype eq = definition.indexOf(u'=');
        const QString name = definition.left(eq).trimmed();
        if (eq < 0 || name.isEmpty()) {
            CliOutput::error(
                QStringLiteral(
                    "--channel takes NAME=FORMULA, e.g. 'Slip RR=([Whl RR]-[Speed])/[Speed]*100', not \"%1\"")
                    .arg(definition));
            *status = Exit::Usage;
            return std::nullopt;
        }
        const QString formula = definition.mid(eq + 1);
        // The formula is parsed here only to catch a syntax error early, as a usage error before
        // any log is read; the parse result itself is dropped.
        if (const Math::Parse p = Math::parse(formula); !p.error.ok()) {
            CliOutput::error(QStringLiteral("channel \"%1\": %2").arg(name, p.error.message()));
            *status = Exit::Usage;
            return std::nullopt;
        }
        out.append(MathChannel{name, formula, {}, 2});
    }
    // Library trouble never fails the command: its load error and each problem are only noted, and
    // whatever channels it did load are still appended.
    if (request.library) {
        const QString path = MathLibrary::defaultPath();
        const MathLibrary::Load library = MathLibrary::load(path);
        if (!library.error.isEmpty())
            CliOutput::note(library.error);
        for (const QString& problem : library.problems)
            CliOutput::note(QStringLiteral("%1: %2").arg(path, problem));
        // Library channels go after the typed ones, so in evaluateInto an index below the typed
        // count means a channel the user typed.
        out.append(library.channels);
    }
    return out;
}

// Evaluates the channels into the source; false after saying why when one the user typed fails.
bool evaluateInto(LogMathSource& source, const QList<MathChannel>& channels, qsizetype typed,
                  std::vector<MathColumn>& out, int* status)
{
    // Columns are taken to come back in channel order, because the typed test below uses the
    // index.
    out = evaluateMathChannels(source, channels);
    for (qsizetype i = 0; i < qsizetype(out.size()); ++i) {
        const MathColumn& c = out[size_t(i)];
        if (c.error.ok())
            continue;
        const QString said = QStringLiteral("channel \"%1\": %2").arg(c.channel.name, c.error.message());
        // Example: two --channel definitions plus three library channels. A failure at index 0 or
        // 1 ends the command with Exit::Failed. A failure at index 2 to 4 is noted and the loop
        // goes on.
        if (i < typed) {
            CliOutput::error(said);
            *status = Exit::Failed;
            return false;
        }
        CliOutput::note(QStringLiteral("dashctl: library ") + said + QStringLiteral("; its column is left blank"));
    }
    return true;
}

} // namespace

std::optional<std::vector<LogCsv::ExtraColumn>> csvColumns(const DecodedLog& log, const Request& request, int* status)
{
    const auto channels = requested(request, status);
    if (!channels)
        return std::nullopt;
    LogMathSource source(log);
    std::vector<MathColumn> columns;
    // Passes the count of typed definitions so that only those can fail the command.
    if (!evaluateInto(source, *channels, request.definitions.size(), columns, status))
        return std::nullopt;
    std::vector<LogCsv::ExtraColumn> out;
    for (MathColumn& c : columns)
        out.push_back({c.channel.name.toLatin1(), std::move(c.values), c.channel.decimals});
    return out;
}

namespace {

// Band edges in the text table are printed as plain numbers.
ByteText edgeText(double v) { return plainNumber(v); }

// JSON has no infinity, so an infinite edge is written as null.
QJsonValue jsonEdge(double v) { return std::isinf(v) ? QJsonValue(QJsonValue::Null) : QJsonValue(v); }

} // namespace

int bands(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("The time CHANNEL (a logged channel or a math channel) spent in each band of values, and its "
                       "share of the time with a reading. A band holds its lower edge; the last also its upper one."));
    QCommandLineOption edges(QStringLiteral("edges"), QStringLiteral("Band edges, e.g. 0,2000,4000,6000,8000."),
                             QStringLiteral("list"));
    QCommandLineOption count(QStringLiteral("bands"),
                             QStringLiteral("Without --edges: about <n> bands of a round width (8)."),
                             QStringLiteral("n"));
    QCommandLineOption from(QStringLiteral("from"), QStringLiteral("Only the samples from <seconds> on."),
                            QStringLiteral("seconds"));
    QCommandLineOption to(QStringLiteral("to"), QStringLiteral("Only the samples up to <seconds>."),
                          QStringLiteral("seconds"));
    QCommandLineOption laps(QStringLiteral("laps"), QStringLiteral("Only these laps of a lap-mode log, e.g. 2,3."),
                            QStringLiteral("list"));
    QCommandLineOption json(QStringLiteral("json"), QStringLiteral("JSON: {\"bands\": [{from, to, seconds, share}]}."));
    QCommandLineOption channel(QStringLiteral("channel"), QStringLiteral("A math channel NAME=FORMULA (repeatable)."),
                               QStringLiteral("definition"));
    QCommandLineOption math(QStringLiteral("math"), QStringLiteral("The math channels of the library."));
    for (const QCommandLineOption* o : {&edges, &count, &from, &to, &laps, &json, &channel, &math})
        p.addOption(*o);
    p.addPositionalArgument(QStringLiteral("FILE.KXL"), QStringLiteral("The log file."));
    p.addPositionalArgument(QStringLiteral("CHANNEL"), QStringLiteral("The channel's name."));
    int status = Exit::Ok;
    // Exactly two positionals are required: the log file and the channel name.
    if (!CommandArgs::parse(p, QStringLiteral("log bands"), args, &status) ||
        !CommandArgs::positionals(p, 2, 2, QStringLiteral("log bands takes one log file and one channel name"),
                                  &status))
        return status;
    const QString path = p.positionalArguments().at(0);
    const QString wanted = p.positionalArguments().at(1).trimmed();

    // --edges is checked before the log is loaded, so a bad list is a usage error and no file is
    // read.
    std::vector<double> typedEdges;
    if (p.isSet(edges)) {
        const TimeInBands::EdgesParse e = TimeInBands::parseEdges(p.value(edges));
        if (!e.error.isEmpty()) {
            CliOutput::error(QStringLiteral("--edges: %1").arg(e.error));
            return Exit::Usage;
        }
        typedEdges = e.edges;
    }
    int bandCount = 8;
    if (p.isSet(count)) {
        bool ok = false;
        bandCount = p.value(count).toInt(&ok);
        // Example: "--bands 0", "--bands 1001" and "--bands x" are all rejected; with no --bands
        // the count stays 8.
        if (!ok || bandCount < 1 || bandCount > 1000) {
            CliOutput::error(QStringLiteral("--bands takes a number from 1 to 1000, not \"%1\"").arg(p.value(count)));
            return Exit::Usage;
        }
    }
    // -1 marks a bound that was not given. Each later use checks isSet, so -1 is never used as a
    // time.
    double bounds[2] = {-1, -1};
    const QCommandLineOption* boundOptions[2] = {&from, &to};
    for (int i = 0; i < 2; ++i) {
        if (!p.isSet(*boundOptions[i]))
            continue;
        bool ok = false;
        bounds[i] = p.value(*boundOptions[i]).toDouble(&ok);
        if (!ok || !std::isfinite(bounds[i]) || bounds[i] < 0) {
            // The message names the option from its own first name, "from" or "to".
            CliOutput::error(QStringLiteral("--%1 takes a number of seconds, not \"%2\"")
                                 .arg(boundOptions[i]->names().first(), p.value(*boundOptions[i])));
            return Exit::Usage;
        }
    }
    std::vector<double> lapNumbers;
    if (p.isSet(laps)) {
        for (const QString& part : p.value(laps).split(u',')) {
            bool ok = false;
            // Lap numbers are read as doubles and later compared exactly with each lap's number.
            const double n = part.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(n)) {
                CliOutput::error(QStringLiteral("--laps takes lap numbers such as 2,3, not \"%1\"").arg(p.value(laps)));
                return Exit::Usage;
            }
            lapNumbers.push_back(n);
        }
    }
    Request request{p.values(channel), p.isSet(math)};
    // Definitions are checked before the log is loaded, so a malformed formula is reported without
    // reading the file.
    const auto definitions = requested(request, &status);
    if (!definitions)
        return status;

    DecodedLog log;
    if (!LogCommands::load(path, DecodedLog::Values::Chart, log))
        return Exit::Failed;
    const qsizetype samples = log.samples();
    LogMathSource source(log);
    std::vector<MathColumn> columns;
    if (!evaluateInto(source, *definitions, request.definitions.size(), columns, &status))
        return status;
    int found = -1;
    const std::vector<QByteArray>& names = source.input().names;
    // The case-sensitive pass runs first, and found < 0 stops both loops once a match exists. An
    // exact-case name therefore wins over one that matches only when case is ignored.
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (size_t k = 0; k < names.size() && found < 0; ++k)
            if (QString::fromLatin1(names[k]).trimmed().compare(wanted, cs) == 0)
                found = int(k);
    if (found < 0) {
        CliOutput::error(
            QStringLiteral("%1 has no channel \"%2\"%3")
                .arg(path, wanted,
                     request.library ? QString() : QStringLiteral(" (add --math for the library's math channels)")));
        return Exit::Failed;
    }
    const std::span<const double> values = source.input().column(found);

    // The samples: the whole log, cut to the time range, cut to the chosen laps.
    QList<TimeInBands::Samples> ranges = TimeInBands::wholeLog(samples);
    // A missing --from counts as 0 and a missing --to as double(samples). The whole log is
    // replaced by the single range that samplesBetween returns.
    if (p.isSet(from) || p.isSet(to)) {
        const LogCsv::SampleRange r =
            LogCsv::samplesBetween(p.isSet(from) ? bounds[0] : 0, p.isSet(to) ? bounds[1] : double(samples), samples);
        ranges = {TimeInBands::Samples{r.first, r.last}};
    }
    if (!lapNumbers.empty()) {
        if (!log.lapMode()) {
            CliOutput::error(QStringLiteral("%1 is a drag-strip log: it has no laps").arg(path));
            return Exit::Failed;
        }
        const std::vector<LogLaps::Lap>& all = log.laps();
        QList<TimeInBands::Samples> chosen;
        for (double n : lapNumbers) {
            // The first lap whose number equals the requested one is used.
            const auto lap = std::find_if(all.begin(), all.end(), [&](const LogLaps::Lap& l) { return l.number == n; });
            if (lap == all.end()) {
                QStringList have;
                for (const LogLaps::Lap& l : all)
                    have << QString::fromLatin1(plainNumber(l.number));
                CliOutput::error(QStringLiteral("%1 has no lap %2 (its laps: %3)")
                                     .arg(path, QString::fromLatin1(plainNumber(n)),
                                          have.isEmpty() ? QStringLiteral("none") : have.join(QStringLiteral(", "))));
                return Exit::Failed;
            }
            // Inside the time range too, when one was given.
            for (const TimeInBands::Samples& r : ranges) {
                // A lap covers start up to but not including end, so its last sample is end - 1.
                // Example: with the range 500..1000 and a lap from 400 to 600, the cut is
                // 500..599. A lap that lies outside the range adds nothing.
                const TimeInBands::Samples cut{std::max(r.first, lap->start), std::min(r.last, lap->end - 1)};
                if (cut.first <= cut.last)
                    chosen.append(cut);
            }
        }
        // A lap asked for twice adds its samples twice.
        ranges = chosen;
    }

    // When --edges is given it takes precedence, and --bands is then ignored.
    const std::vector<double> bandEdges =
        typedEdges.empty() ? TimeInBands::automaticEdges(values, ranges, bandCount) : typedEdges;
    // Fewer than two edges leave no band to fill; this is reported as the channel having no
    // reading in the chosen samples.
    if (bandEdges.size() < 2) {
        CliOutput::error(QStringLiteral("\"%1\" has no reading in the chosen samples").arg(wanted));
        return Exit::Failed;
    }
    const TimeInBands::Result result = TimeInBands::timeInBands(values, bandEdges, ranges);
    const QString shownName = QString::fromLatin1(names[size_t(found)]);
    // In JSON, seconds and share are written unformatted, and the channel name is given as logged.
    if (p.isSet(json)) {
        QJsonArray list;
        for (const TimeInBands::Band& b : result.bands)
            list.append(QJsonObject{{QStringLiteral("from"), jsonEdge(b.from)},
                                    {QStringLiteral("to"), jsonEdge(b.to)},
                                    {QStringLiteral("seconds"), b.seconds},
                                    {QStringLiteral("share"), b.share}});
        const QJsonObject doc{{QStringLiteral("channel"), shownName},
                              {QStringLiteral("seconds"), result.seconds},
                              {QStringLiteral("bands"), list}};
        CliOutput::out(QJsonDocument(doc).toJson(QJsonDocument::Indented));
        return Exit::Ok;
    }
    CliOutput::outLine("Time in bands of " + names[size_t(found)] + ": " + formatNumber(result.seconds, "0.0") +
                       " s with a reading");
    // Right-aligns text to the given width and never truncates it. Example: pad("share", 10) gives
    // five spaces followed by "share"; text longer than the width is kept whole.
    const auto pad = [](const ByteText& text, int width) {
        return ByteText(std::max<qsizetype>(0, width - text.size()), ' ') + text;
    };
    CliOutput::outLine(pad("from", 12) + pad("to", 12) + pad("seconds", 12) + pad("share", 10));
    for (const TimeInBands::Band& b : result.bands)
        CliOutput::outLine(pad(b.below() ? "below" : edgeText(b.from), 12) +
                           pad(b.above() ? "above" : edgeText(b.to), 12) + pad(formatNumber(b.seconds, "0.0"), 12) +
                           pad(formatNumber(b.share * 100, "0.0") + " %", 10));
    return Exit::Ok;
}

} // namespace MathCommands

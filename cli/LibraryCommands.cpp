/*
 * Implements the library group. scan brings an index up to date from log folders, and list, find
 * and best query it. run builds one QCommandLineParser whose options and positional counts depend
 * on the subcommand, and rejects an unknown subcommand before parsing. scan opens its own index,
 * while the other subcommands share one opened after parsing. Rows go out either as a
 * tab-separated table or as indented JSON through jsonOf, where an absent value becomes JSON null.
 */
#include "cli/LibraryCommands.h"
#include "cli/CliOutput.h"
#include "cli/CommandArgs.h"
#include "core/library/LibraryIndex.h"
#include "core/library/LibraryScanner.h"
#include "core/logs/LogMarkers.h"

#include <QCommandLineParser>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace LibraryCommands {

namespace {

// An absent optional becomes an explicit null, so the key is still present in the JSON.
QJsonValue number(const std::optional<double>& v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }
// An invalid time gives a default QJsonValue, which is null, for example for a log with no known
// upload time.
QJsonValue timeText(const QDateTime& t) { return t.isValid() ? QJsonValue(t.toString(Qt::ISODate)) : QJsonValue(); }

QJsonObject jsonOf(const LibraryRow& r)
{
    const LogSummary& s = r.summary;
    QJsonArray laps;
    for (double t : s.lapTimes)
        laps.append(t);
    QJsonObject drag;
    // Each key is the kDragFeet distance followed by "ft". The index runs over dragTimes, so
    // kDragFeet must have at least as many entries.
    for (size_t i = 0; i < s.dragTimes.size(); ++i)
        drag.insert(QString::number(kDragFeet[i]) + QStringLiteral("ft"), number(s.dragTimes[i]));
    // Every row gets every one of these keys, with null where a value is absent, so all rows have
    // one shape. size goes in as a double because QJsonValue keeps numbers as doubles.
    QJsonObject o{
        {QStringLiteral("file"), s.file},
        {QStringLiteral("mode"), s.mode == LogSummary::Mode::Unknown ? QJsonValue() : LogSummary::modeName(s.mode)},
        {QStringLiteral("duration_s"), s.durationS},
        {QStringLiteral("laps"), s.laps},
        {QStringLiteral("best_lap_s"), number(s.bestLapS)},
        {QStringLiteral("best_lap"), number(s.bestLap)},
        {QStringLiteral("error"), s.ok() ? QJsonValue() : QJsonValue(s.error)},
        {QStringLiteral("made"), timeText(s.made)},
        {QStringLiteral("uploaded"), timeText(s.uploaded)},
        {QStringLiteral("size"), double(s.size)},
        {QStringLiteral("lap_times_s"), laps},
        {QStringLiteral("notes"), QJsonArray::fromStringList(s.notes)},
        {QStringLiteral("tags"), QJsonArray::fromStringList(r.tags)},
        {QStringLiteral("comment"), r.comment},
    };
    // drag_times_s is added only for drag-mode logs, although the drag object is built for every
    // row.
    if (s.mode == LogSummary::Mode::Drag)
        o.insert(QStringLiteral("drag_times_s"), drag);
    // setup is always present: an object when the row's setup is known, and null otherwise.
    if (r.setup.known())
        o.insert(QStringLiteral("setup"), QJsonObject{{QStringLiteral("file"), r.setup.file},
                                                      {QStringLiteral("sha1"), r.setup.checksum},
                                                      {QStringLiteral("at"), timeText(r.setup.at)},
                                                      {QStringLiteral("how"), r.setup.how},
                                                      {QStringLiteral("matched_by"), r.setup.matchedBy}});
    else
        o.insert(QStringLiteral("setup"), QJsonValue());
    return o;
}

// One decimal, so 63.27 prints as 63.3; a missing value prints as "-".
ByteText seconds(const std::optional<double>& v) { return v ? QByteArray::number(*v, 'f', 1) : ByteText("-"); }

void printRows(const std::vector<LibraryRow>& rows, bool json)
{
    if (json) {
        QJsonArray all;
        for (const LibraryRow& r : rows)
            all.append(jsonOf(r));
        // The JSON form is a single array of all rows, which is empty when there are none.
        CliOutput::out(QJsonDocument(all).toJson(QJsonDocument::Indented));
        return;
    }
    // The header row. Each row below has the same seven tab-separated columns, with "-" for a
    // missing best lap or when there is no error.
    CliOutput::outLine("file\tmode\tduration_s\tlaps\tbest_lap_s\tbest_lap\terror");
    for (const LibraryRow& r : rows) {
        const LogSummary& s = r.summary;
        CliOutput::outLine(s.file.toLocal8Bit() + TAB + LogSummary::modeName(s.mode).toLatin1() + TAB +
                           QByteArray::number(s.durationS, 'f', 1) + TAB + QByteArray::number(s.laps) + TAB +
                           seconds(s.bestLapS) + TAB + (s.bestLap ? plainNumber(*s.bestLap) : ByteText("-")) + TAB +
                           (s.ok() ? ByteText("-") : s.error.toLocal8Bit()));
    }
}

bool openIndex(LibraryIndex& index)
{
    // On failure, the index's path and error text are printed; callers then return Failed.
    if (index.open())
        return true;
    CliOutput::error(QStringLiteral("cannot open the library index %1: %2").arg(index.path(), index.error()));
    return false;
}

int scan(const QString& db, const QStringList& dirs)
{
    LibraryIndex index(db);
    if (!openIndex(index))
        return Exit::Failed;
    // A rebuilt index is only noted; the scan goes on with it.
    if (index.rebuilt())
        CliOutput::note(
            QStringLiteral("The index %1 was damaged: it is built again from the files.").arg(index.path()));
    QStringList folders;
    for (const QString& d : dirs)
        folders.append(QDir(d).absolutePath());
    // With no DIRs, the scanner's default folders are scanned instead.
    if (folders.isEmpty())
        folders = LibraryScanner::defaultFolders();
    ScanOptions options;
    // Progress is printed on each report from the scanner. The progress line is ended after scan
    // returns, before the summary is printed.
    options.progress = [](const ScanProgress& p) {
        CliOutput::progress(QStringLiteral("Reading logs: %1 of %2").arg(p.done).arg(p.total));
    };
    const ScanReport r = LibraryScanner::scan(index, folders, options);
    CliOutput::endProgress();
    // Only a failure to write the index fails the command. Missing folders are noted, and faulty
    // logs are counted in the summary.
    if (!r.ok()) {
        CliOutput::error(QStringLiteral("the library index could not be written: %1").arg(r.error));
        return Exit::Failed;
    }
    for (const QString& missing : r.missingFolders)
        CliOutput::note(QStringLiteral("Not scanned (missing or unreadable): %1").arg(missing));
    CliOutput::outLine(QStringLiteral("%1 logs: %2 new, %3 changed, %4 removed, %5 with a fault (see library list)")
                           .arg(r.files)
                           .arg(r.added)
                           .arg(r.changed)
                           .arg(r.removed)
                           .arg(r.failed)
                           .toLocal8Bit());
    return Exit::Ok;
}

} // namespace

int run(const QString& sub, const QStringList& args)
{
    QCommandLineParser p;
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("The index to use (default: %1).").arg(LibraryIndex::defaultPath()),
                                QStringLiteral("file"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("JSON instead of a table."));
    p.addOption(db);
    // least and most bound the number of positionals. Both stay 0 for list and best, so any
    // positional there is a usage error.
    int least = 0, most = 0;
    QString takes;
    if (sub == QLatin1String("scan")) {
        p.setApplicationDescription(QStringLiteral("Brings the index up to date with the log folders: the logs folder "
                                                   "and those added in the Library window, or the DIRs given."));
        p.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("Folders of logs to scan."),
                                QStringLiteral("[DIR...]"));
        // scan takes practically any number of DIRs: 1 << 20 is 1048576.
        most = 1 << 20;
    } else if (sub == QLatin1String("list")) {
        p.setApplicationDescription(QStringLiteral("Every run in the index."));
        p.addOption(json);
        takes = QStringLiteral("library list takes no arguments");
    } else if (sub == QLatin1String("find")) {
        p.setApplicationDescription(QStringLiteral("The runs whose file name, notes, tags or comment hold TEXT."));
        p.addOption(json);
        p.addPositionalArgument(QStringLiteral("TEXT"), QStringLiteral("The text to look for."));
        least = most = 1;
        takes = QStringLiteral("library find takes one TEXT");
    } else if (sub == QLatin1String("best")) {
        p.setApplicationDescription(QStringLiteral("The best complete lap in the index, with its file."));
        p.addOption(json);
        takes = QStringLiteral("library best takes no arguments");
    } else {
        // An unknown word fails before parsing, so it gets this error even with --help.
        CliOutput::error(QStringLiteral("unknown library command \"%1\" (see dashctl library --help)").arg(sub));
        return Exit::Usage;
    }
    int status = Exit::Ok;
    // Parsing runs first, and positionals is checked only when parsing succeeded. Either failure
    // returns the status it left.
    if (!CommandArgs::parse(p, QStringLiteral("library ") + sub, args, &status) ||
        !CommandArgs::positionals(p, least, most, takes, &status))
        return status;
    // scan opens its own index inside scan(), so it returns before the shared open below.
    if (sub == QLatin1String("scan"))
        return scan(p.value(db), p.positionalArguments());

    LibraryIndex index(p.value(db));
    if (!openIndex(index))
        return Exit::Failed;
    if (sub == QLatin1String("best")) {
        // A library with no complete lap fails here with status 1.
        const auto best = index.bestLap();
        if (!best) {
            CliOutput::error(QStringLiteral("no complete lap in the library (dashctl library scan first?)"));
            return Exit::Failed;
        }
        const LogSummary& s = best->summary;
        if (p.isSet(json)) {
            const QJsonObject o{{QStringLiteral("file"), s.file},
                                {QStringLiteral("best_lap_s"), number(s.bestLapS)},
                                {QStringLiteral("best_lap"), number(s.bestLap)},
                                {QStringLiteral("made"), timeText(s.made)}};
            CliOutput::out(QJsonDocument(o).toJson(QJsonDocument::Indented));
        } else {
            // The plain form is one line: the time to one decimal, the lap number and the file.
            CliOutput::outLine("Best lap " + seconds(s.bestLapS) + " s (lap " + plainNumber(*s.bestLap) + ") in " +
                               s.file.toLocal8Bit());
        }
        return Exit::Ok;
    }
    // list passes a default filter; find sets the filter's text to its one positional.
    LibraryFilter filter;
    if (sub == QLatin1String("find"))
        filter.text = p.positionalArguments().first();
    // --json chooses the form for both list and find.
    printRows(index.rows(filter), p.isSet(json));
    return Exit::Ok;
}

} // namespace LibraryCommands

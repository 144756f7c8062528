/*
 * Runs four dashctl commands through one path: config burn, config restore, map burn and map
 * restore. Each command's parser is built from its BurnCommand row, and the positional count is
 * checked. A file to burn is read and checked before the port opens, while a backup to restore is
 * only resolved to a path. The port is then borrowed as the programmer or the updater, and the
 * matching workflow runs with a reviewer that prints the review and always agrees. The workflow's
 * result becomes one line on standard error and an exit status.
 */
#include "cli/BurnCommands.h"
#include "cli/CliOutput.h"
#include "cli/CommandArgs.h"
#include "cli/CommandLink.h"
#include "core/config/MapFile.h"
#include "core/work/BackupFolder.h"
#include "core/work/ConfigProgramming.h"
#include "core/work/MapUpdating.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace BurnCommands {

// Reads, then parses. The outputs are written only when both steps succeed, so on failure text and
// blocks keep what they held. Each error names the path as given.
bool readImage(const QString& path, ByteText* text, ConfigImage::Blocks* blocks)
{
    const ConfigImage::FileResult f = ConfigImage::readFile(path);
    if (!f.ok) {
        CliOutput::error(QStringLiteral("%1: %2").arg(path, f.error));
        return false;
    }
    const ConfigImage::ImageParse image = ConfigImage::parseImage(f.text);
    if (!image.ok) {
        CliOutput::error(QStringLiteral("%1: %2").arg(path, toDisplay(image.error)));
        return false;
    }
    *text = f.text;
    *blocks = image.blocks;
    return true;
}

namespace {

// The configuration lives in the dash (the programmer's workflow), the map in the engine-control
// unit behind it (the updater's).
enum class Target { Config, Map };

// One row for each command. The strings go straight into the parser's description and positional
// help, the command name, and the message for a wrong number of files.
struct BurnCommand {
    Target target;
    bool restore; // burns a backup back; else a file named on the command line
    const char* name;
    const char* description;
    const char* argument;
    const char* argumentHelp;
    const char* takes; // said when the positional arguments do not fit
};

// The review goes to standard output and the burn goes ahead: the command line was the word.
class PrintedReview : public BurnReviewer {
public:
    bool confirmBurn(const BurnReview& review) override
    {
        print(review);
        return true;
    }
    // Also used by report for a dry run. Carriage-return line feeds become plain line feeds before
    // the text goes to standard output.
    static void print(const BurnReview& review)
    {
        ByteText text = review.text();
        text.replace("\r\n", "\n");
        CliOutput::out(text);
    }
};

// Every command gets the port options, --dry-run, --backups and --no-history. --other-dash and
// --half-written are added only for restores, so on a burn they fail the parse as unknown options.
void addOptions(QCommandLineParser& p, bool restore)
{
    CommandLink::addPortOptions(p);
    p.addOption(QCommandLineOption(QStringLiteral("dry-run"),
                                   QStringLiteral("Read the dash and print the review, then stop: nothing is written "
                                                  "and no backup is kept.")));
    p.addOption(QCommandLineOption(
        QStringLiteral("backups"),
        QStringLiteral("The backups folder (default: the editor's, %1).").arg(BackupFolder::defaultPath()),
        QStringLiteral("DIR")));
    p.addOption(QCommandLineOption(QStringLiteral("no-history"),
                                   QStringLiteral("Burn even when burns.log cannot be written (else status 1 and "
                                                  "nothing is sent).")));
    if (!restore)
        return;
    p.addOption(QCommandLineOption(QStringLiteral("other-dash"),
                                   QStringLiteral("Burn the named backup even though it was read from another dash.")));
    p.addOption(
        QCommandLineOption(QStringLiteral("half-written"),
                           QStringLiteral("Burn the named backup even though it was read from a dash that may have "
                                          "been half written by a failed burn.")));
}

// review is always on. For a burn, otherDash and halfWritten keep BurnOptions' own defaults.
BurnOptions burnOptions(const QCommandLineParser& p, BurnReviewer* reviewer, bool restore)
{
    BurnOptions o;
    o.reviewer = reviewer;
    o.review = true;
    o.dryRun = p.isSet(QStringLiteral("dry-run"));
    o.backups = p.value(QStringLiteral("backups"));
    o.noHistory = p.isSet(QStringLiteral("no-history"));
    if (restore) { // the burns of a file have no such options
        o.otherDash = p.isSet(QStringLiteral("other-dash"));
        o.halfWritten = p.isSet(QStringLiteral("half-written"));
    }
    return o;
}

// A backup named on the command line: a path, or a name in the backups folder.
QString backupPath(const QString& named, const QString& folder)
{
    // An empty name stays empty, and an existing path is returned as given. Otherwise the name is
    // tried inside the backups folder. When neither exists, the name is returned unchanged.
    if (named.isEmpty() || QFileInfo::exists(named))
        return named;
    const QString inFolder = QDir(BackupFolder(folder).path()).filePath(named);
    return QFileInfo::exists(inFolder) ? inFolder : named;
}

// The file to burn, checked before the port opens: nothing goes to the dash for a file that is
// not what the command burns.
bool checkFile(Target target, const QString& named, QString* path, ByteText* image)
{
    *path = QFileInfo(named).absoluteFilePath();
    // A configuration is checked by parsing it, and its text becomes the image to burn while the
    // parsed blocks are dropped. Errors name the file as typed, while *path gets the absolute
    // form.
    if (target == Target::Config) {
        ConfigImage::Blocks blocks;
        return readImage(named, image, &blocks);
    }
    // For a map, the content read from the absolute path is checked, and a non-empty reason
    // refuses the file. *image is left untouched, because the map workflow burns from the path.
    if (const QString why = MapFile::notAMap(*path, MapFile::read(*path)); !why.isEmpty()) {
        CliOutput::error(why);
        return false;
    }
    return true;
}

// Runs one workflow with its panes, the bar as progress on a terminal; the burn's result and the
// panes' last message.
template <class Workflow, class Panes>
BurnJob::Result runWorkflow(CommandLink& link, const BurnOptions& options, const std::function<void(Workflow&)>& act,
                            ByteText* message)
{
    // The options are set before act runs, so the workflow sees them on its first step.
    Panes panes;
    Workflow workflow(link.state, panes, link.prompts);
    workflow.burnOptions() = options;
    // Each change of the bar is shown as "burn N/32" on a terminal.
    QObject::connect(&panes, &ProgPanes::barChanged,
                     [](int v) { CliOutput::progress(QStringLiteral("burn %1/32").arg(v)); });
    act(workflow);
    // Ends the progress line before anything else is printed, so the following message starts on a
    // new line.
    CliOutput::endProgress();
    *message = panes.message();
    return workflow.lastBurn();
}

// The end of a burn in one line: what happened, and on a failure what the dash may hold now.
// restore: the command that burns the backup back, in front of its path.
int report(const BurnJob::Result& r, const ByteText& message, const char* restore)
{
    QStringList reasons;
    for (const ByteText& why : r.reasons)
        reasons.append(toDisplay(why));
    // A refusal that gives reasons gets at most one hint, tried in this order: another dash, a
    // half-written dash, then a history failure. The history case is found from the first reason's
    // text alone. A refusal with no reasons falls through to the switch and reports the panes'
    // message instead.
    if (r.outcome == BurnJob::Outcome::Refused && !reasons.isEmpty()) {
        QString hint;
        if (r.unconfirmed.otherDash)
            hint = QStringLiteral(" (--other-dash burns it anyway)");
        else if (r.unconfirmed.halfWritten)
            hint = QStringLiteral(" (--half-written burns it anyway)");
        else if (reasons.first().startsWith(QLatin1String("the burn history cannot be written")))
            hint = QStringLiteral(" (--no-history burns without it)");
        CliOutput::error(QStringLiteral("nothing was burned: %1%2").arg(reasons.join(QStringLiteral("; ")), hint));
        return Exit::Failed;
    }
    // Every outcome returns here except Failed, which breaks out to the failure line below.
    switch (r.outcome) {
    case BurnJob::Outcome::Burned:
        CliOutput::note(
            QStringLiteral("burned and verified (backup of the dash before the burn: %1)").arg(r.review.backup));
        return Exit::Ok;
    case BurnJob::Outcome::DryRun:
        PrintedReview::print(r.review);
        CliOutput::note(QStringLiteral("dry run: nothing was written"));
        return Exit::Ok;
    case BurnJob::Outcome::Refused:
    case BurnJob::Outcome::Cancelled:
        CliOutput::error(QStringLiteral("the burn did not start: %1").arg(toDisplay(message)));
        return Exit::Failed;
    case BurnJob::Outcome::NoBackup:
        CliOutput::error(
            QStringLiteral("the burn did not start: %1; nothing was sent").arg(reasons.join(QStringLiteral("; "))));
        return Exit::Failed;
    case BurnJob::Outcome::Failed: break;
    }
    // With openBlock at 3, this becomes "switch the X off and on before anything else (block 3 may
    // still be taking data), then ", where X is review.what. With openBlock at 0, the text is
    // empty.
    const QString first = r.openBlock ? QStringLiteral("switch the %1 off and on before anything else (block %2 may "
                                                       "still be taking data), then ")
                                            .arg(toDisplay(r.review.what))
                                            .arg(r.openBlock)
                                      : QString();
    // The line ends with the command that undoes the burn. For example, it reads "dashctl map
    // restore P" burns the backup of it as it was back, where P is restoreWith.
    CliOutput::error(QStringLiteral("the burn failed: %1; the %2 may not hold what it held before: %3\"%4 %5\" burns "
                                    "the backup of it as it was back")
                         .arg(reasons.join(QStringLiteral("; ")), toDisplay(r.review.what), first,
                              QLatin1String(restore), r.restoreWith));
    return Exit::Failed;
}

int run(const BurnCommand& c, const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QString::fromLatin1(c.description));
    addOptions(p, c.restore);
    p.addPositionalArgument(QLatin1String(c.argument), QLatin1String(c.argumentHelp));
    int status = Exit::Ok;
    // --port is required, so a command without it stops with Usage. A restore takes zero or one
    // positional argument, and a burn takes exactly one.
    if (!CommandArgs::parse(p, QLatin1String(c.name), args, &status, {QStringLiteral("port")}) ||
        !CommandArgs::positionals(p, c.restore ? 0 : 1, 1, QLatin1String(c.takes), &status))
        return status;
    QString source;
    ByteText image;
    // A restore only resolves the name here. A burn must pass checkFile before the port is
    // touched.
    if (c.restore)
        source = backupPath(p.positionalArguments().value(0), p.value(QStringLiteral("backups")));
    else if (!checkFile(c.target, p.positionalArguments().first(), &source, &image))
        return Exit::Failed;

    CommandLink link;
    const bool map = c.target == Target::Map;
    // A map is burned through the engine-control side as the updater, and a configuration as the
    // programmer. The destructor of the link hands an updater loan back.
    if (!link.borrow(p, map ? BorrowingWindow::Updater : BorrowingWindow::Programmer, &status))
        return status;
    // options keeps a pointer to this reviewer, which stays alive until the workflow has finished.
    PrintedReview reviewer;
    const BurnOptions options = burnOptions(p, &reviewer, c.restore);
    ByteText message;
    const BurnJob::Result r =
        map ? runWorkflow<MapUpdating, UpdaterPanes>(
                  link, options, [&](MapUpdating& w) { c.restore ? w.restoreNamed(source) : w.burnMapFile(source); },
                  &message)
            : runWorkflow<ConfigProgramming, ProgPanes>(
                  link, options,
                  [&](ConfigProgramming& w) {
                      if (c.restore) {
                          w.restoreNamed(source);
                      } else {
                          // The image must be set, with its absolute path, before burn is called.
                          w.setImage(image, source);
                          w.burn();
                      }
                  },
                  &message);
    // The restored source is known only from the review, so it is noted after the workflow has
    // ended.
    if (c.restore && !r.review.source.isEmpty())
        CliOutput::note(QStringLiteral("restoring %1").arg(r.review.source));
    // The restore command passed in matches the target, so a failure line names the right way
    // back.
    return report(r, message, map ? "dashctl map restore" : "dashctl config restore");
}

} // namespace

int configBurn(const QStringList& args)
{
    return run({Target::Config, false, "config burn",
                "Burn a configuration file into the dash and verify it. The dash's image is first kept as a backup "
                "and the review of every byte that changes is printed.",
                "FILE.KXC", "The configuration file.", "config burn takes one configuration file"},
               args);
}

int configRestore(const QStringList& args)
{
    return run({Target::Config, true, "config restore",
                "Burn a backup back into the dash, through the same backup and review as a burn. With none named: "
                "the newest configuration backup of the connected dash (its Dash ID) that was read while the dash "
                "was in a known state. A named backup of another dash, or one read from a half-written dash, needs "
                "--other-dash or --half-written.",
                "[BACKUP]", "A backup file (a path, or a name in the backups folder).",
                "config restore takes at most one backup"},
               args);
}

int mapBurn(const QStringList& args)
{
    return run({Target::Map, false, "map burn",
                "Burn a map file into the engine control unit and verify it: the eight blocks are the file's first "
                "2048 bytes, as a map read saves them. The unit's map is first kept as a backup and the review is "
                "printed.",
                "FILE.KXM", "The map file.", "map burn takes one map file"},
               args);
}

int mapRestore(const QStringList& args)
{
    return run({Target::Map, true, "map restore",
                "Burn a map backup back into the engine control unit, through the same backup and review as a "
                "burn. With none named: the newest map backup of the connected dash (its Dash ID) read in a known "
                "state. A named backup of another dash, or one read from a half-written unit, needs --other-dash "
                "or --half-written.",
                "[BACKUP]", "A map backup (a path, or a name in the backups folder).",
                "map restore takes at most one backup"},
               args);
}

} // namespace BurnCommands

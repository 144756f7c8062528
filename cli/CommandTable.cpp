/*
 * Holds one static table of command sections and builds three things from it: the top-level help,
 * each group's usage text and the dispatch. run takes the arguments after the program name and
 * answers an empty list or a help word with the overview. If a command matches, run hands it only
 * the arguments after its words. Otherwise run falls back to a group's usage or to a usage error.
 * find matches by prefix in table order, so the first entry whose words lead the arguments wins.
 * Synopsis and help strings may hold '\n', which overview and usageOf lay out as indented
 * continuation lines.
 */
#include "cli/CommandTable.h"
#include "cli/BurnCommands.h"
#include "cli/CliOutput.h"
#include "cli/DeviceCommands.h"
#include "cli/LibraryCommands.h"
#include "cli/LogCommands.h"
#include "cli/MathCommands.h"
#include "cli/PortCommands.h"
#include "cli/ReportCommand.h"

namespace CommandTable {

namespace {

// The overview's help column; a longer synopsis puts its help on the next line.
constexpr qsizetype kHelpColumn = 41;

// Binds the subcommand name into a handler, so every log entry shares LogCommands::run. The
// captured pointer comes from a string literal in the table, which lasts for the whole program.
std::function<int(const QStringList&)> logCommand(const char* sub)
{
    return [sub](const QStringList& args) { return LogCommands::run(QLatin1String(sub), args); };
}
// The same binding for the library group: each entry goes through LibraryCommands::run with its
// own subcommand word.
std::function<int(const QStringList&)> libraryCommand(const char* sub)
{
    return [sub](const QStringList& args) { return LibraryCommands::run(QLatin1String(sub), args); };
}

// Accepts the three spellings of a help request. run checks this both for the first word and for
// the word after a group.
bool isHelp(const QString& word)
{
    return word == QLatin1String("--help") || word == QLatin1String("-h") || word == QLatin1String("help");
}

ByteText words(const Command& c) { return c.path.join(QLatin1Char(' ')).toLatin1(); }

// "dashctl WORDS SYNOPSIS", its continuation lines under the synopsis's start.
ByteText usageOf(const Command& c, const ByteText& lead)
{
    // The space after the words is added only when a synopsis follows, so a command with an empty
    // synopsis, such as ports, ends at its words.
    const ByteText head = lead + "dashctl " + words(c) + (*c.synopsis ? " " : "");
    ByteText out;
    // Each continuation line is indented by the head's full width. With lead "usage: " and words
    // "config burn", the second line starts in the same column as FILE.KXC.
    const QList<ByteText> lines = ByteText(c.synopsis).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        out += (i == 0 ? head : ByteText(head.size(), ' ')) + lines[i] + "\n";
    return out;
}

} // namespace

const std::vector<Section>& sections()
{
    // Built on the first call and kept for the program's life. find returns pointers into it, and
    // those pointers stay valid because the table is never changed. Order matters: it is both the
    // overview's order and find's search order.
    static const std::vector<Section> table{
        {"Logs",
         {
             {{"log", "info"}, "FILE.KXL", "header, notes, channels, markers", logCommand("info")},
             {{"log", "csv"},
              "FILE.KXL [-o OUT.csv] [--raw] [--from S] [--to S]\n[--channel NAME=FORMULA]... [--math]",
              "one row per sample (time_s and 33 channels,\nthen math channels)",
              logCommand("csv")},
             {{"log", "bands"},
              "FILE.KXL CHANNEL [--edges 0,2000,4000] [--laps 2,3] [--json]",
              "time and share in each band of values",
              MathCommands::bands},
             {{"log", "stats"}, "FILE.KXL", "maximum, minimum and average per channel", logCommand("stats")},
             {{"log", "laps"}, "FILE.KXL [--json]", "every lap, its time, the best lap", logCommand("laps")},
             {{"log", "compare"},
              "RUN.KXL REF.KXL [--lap N] [--ref-lap M] -o OUT.csv",
              "a run against a reference run, as CSV",
              logCommand("compare")},
             {{"log", "report"}, "FILE.KXL -o FILE.pdf", "the one-page run report", ReportCommand::run, true},
             {{"library", "scan"},
              "[DIR...] [--db FILE]",
              "index the log folders (or DIRs); --db FILE:\nanother index",
              libraryCommand("scan")},
             {{"library", "list"},
              "[--json] [--db FILE]",
              "every run: mode, length, laps, best lap, error",
              libraryCommand("list")},
             {{"library", "find"},
              "TEXT [--json] [--db FILE]",
              "runs whose name, notes, tags or comment hold\nTEXT",
              libraryCommand("find")},
             {{"library", "best"},
              "[--json] [--db FILE]",
              "the best complete lap of the library",
              libraryCommand("best")},
         }},
        {"The dash (PORT is a device path or a Com number; --settings 500000,n,8,1)",
         {
             {{"upload"},
              "--port PORT [--last] -o FILE.KXL",
              "every log (or the last one) into a log file",
              DeviceCommands::upload},
             {{"config", "read"},
              "--port PORT -o FILE.KXC",
              "the dash's configuration into a file",
              DeviceCommands::configRead},
             {{"config", "burn"},
              "FILE.KXC --port PORT [--dry-run] [--backups DIR]\n[--no-history]",
              "backup, review, burn and verify",
              BurnCommands::configBurn},
             {{"config", "restore"},
              "[BACKUP] --port PORT [--other-dash] [--half-written]\n[--dry-run] [--backups DIR] [--no-history]",
              "burn the newest backup (or BACKUP) back",
              BurnCommands::configRestore},
             {{"config", "diff"}, "A.KXC B.KXC", "status 1 when they differ", DeviceCommands::configDiff},
             {{"map", "read"},
              "--port PORT -o FILE.KXM",
              "the engine-control map into a file",
              DeviceCommands::mapRead},
             {{"map", "burn"},
              "FILE.KXM --port PORT [--dry-run] [--backups DIR]\n[--no-history]",
              "backup, review, burn and verify the map",
              BurnCommands::mapBurn},
             {{"map", "restore"},
              "[BACKUP] --port PORT [--other-dash] [--half-written]\n[--dry-run] [--backups DIR] [--no-history]",
              "burn the newest map backup (or BACKUP) back",
              BurnCommands::mapRestore},
             {{"ports"}, "", "the serial devices found and their Com numbers", PortCommands::ports},
         }},
    };
    return table;
}

ByteText overview()
{
    ByteText out = "usage: dashctl COMMAND ...\n";
    for (const Section& section : sections()) {
        out += "\n" + ByteText(section.heading) + "\n";
        for (const Command& c : section.commands) {
            const QList<ByteText> synopsis = ByteText(c.synopsis).split('\n');
            ByteText first = "  " + words(c) + (*c.synopsis ? " " : "") + synopsis.first();
            ByteText more;
            // In the overview, synopsis continuation lines are indented six spaces, not to the
            // synopsis column as in usageOf.
            for (qsizetype i = 1; i < synopsis.size(); ++i)
                more += "      " + synopsis[i] + "\n";
            const QList<ByteText> help = ByteText(c.help).split('\n');
            // The help beside the synopsis when its one line leaves room, else under it.
            if (more.isEmpty() && first.size() <= kHelpColumn - 2) {
                // leftJustified pads to column 41, so every help text starts in the same column.
                // first is at most 39 characters, which leaves at least two spaces before the
                // help. For example, a 30-character first line gets 11 spaces.
                out += first.leftJustified(kHelpColumn, ' ') + help.first() + "\n";
            } else {
                // A long or multi-line synopsis takes its own lines, and the help starts on the
                // next line at column 41.
                out += first + "\n" + more + ByteText(kHelpColumn, ' ') + help.first() + "\n";
            }
            // Help continuation lines always align at column 41, whichever branch placed the first
            // help line.
            for (qsizetype i = 1; i < help.size(); ++i)
                out += ByteText(kHelpColumn, ' ') + help[i] + "\n";
        }
    }
    return out + "\n"
                 "Every command has --help; dashctl --version prints the version.\n"
                 "Exit status: 0 success, 1 the dash or a file failed, 2 bad usage.\n";
}

ByteText groupUsage(const QString& group)
{
    ByteText out;
    for (const Section& section : sections())
        for (const Command& c : section.commands)
            if (c.path.size() > 1 && c.path.first() == group)
                out += usageOf(c, out.isEmpty() ? "usage: " : "       ");
    return out;
}

const Command* find(const QStringList& args)
{
    for (const Section& section : sections())
        for (const Command& c : section.commands)
            if (args.mid(0, c.path.size()) == c.path)
                return &c;
    return nullptr;
}

int run(const QStringList& args)
{
    // value(0) gives an empty string on an empty list, so no arguments and an empty first word
    // both take the first branch.
    const QString first = args.value(0);
    if (first.isEmpty()) {
        // With no command, the overview goes out trimmed as a note and the status is a usage
        // error. An explicit help request gets success instead.
        CliOutput::note(QString::fromLatin1(overview()).trimmed());
        return Exit::Usage;
    }
    if (isHelp(first)) {
        CliOutput::out(overview());
        return Exit::Ok;
    }
    if (const Command* c = find(args))
        return c->handler(args.mid(c->path.size()));
    // No command matched. If the first word names a group, the second word decides between that
    // group's usage and an error; otherwise the first word is unknown.
    const ByteText group = groupUsage(first);
    if (group.isEmpty()) {
        CliOutput::error(QStringLiteral("unknown command \"%1\" (see dashctl --help)").arg(first));
        return Exit::Usage;
    }
    const QString sub = args.value(1);
    if (isHelp(sub)) {
        CliOutput::out(group);
        return Exit::Ok;
    }
    // For example, "config" alone gives "config needs a command (see dashctl config --help)", and
    // "config frob" gives "unknown config command "frob"" followed by the same hint.
    CliOutput::error((sub.isEmpty() ? QStringLiteral("%1 needs a command").arg(first)
                                    : QStringLiteral("unknown %1 command \"%2\"").arg(first, sub)) +
                     QStringLiteral(" (see dashctl %1 --help)").arg(first));
    return Exit::Usage;
}

} // namespace CommandTable

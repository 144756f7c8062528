/*
 * Runs `log report`: it reads one log with chart values and writes the run report PDF through
 * RunReportPage::writeLog, titled with the log file's name.
 */
#include "cli/ReportCommand.h"

#include "cli/CliOutput.h"
#include "cli/CommandArgs.h"
#include "cli/LogCommands.h"
#include "ui/viewer/RunReportPage.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace ReportCommand {

int run(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("The run report (A4 landscape PDF): the chart, the drag-strip times or "
                                               "every lap, the statistics, the notes and the header."));
    QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("The PDF file to write."), QStringLiteral("file"));
    p.addOption(output);
    p.addPositionalArgument(QStringLiteral("FILE.KXL"), QStringLiteral("The log file."));
    int status = Exit::Ok;
    if (!CommandArgs::parse(p, QStringLiteral("log report"), args, &status) ||
        !CommandArgs::positionals(p, 1, 1, QStringLiteral("log report takes one log file and -o FILE.pdf"), &status))
        return status;
    // The parser does not make -o required, so it is checked here; an -o given an empty value is
    // rejected the same way.
    if (p.value(output).isEmpty()) {
        CliOutput::error(QStringLiteral("log report takes one log file and -o FILE.pdf"));
        return Exit::Usage;
    }
    const QString path = p.positionalArguments().first();
    DecodedLog log;
    if (!LogCommands::load(path, DecodedLog::Values::Chart, log))
        return Exit::Failed;
    // writeLog returns an empty string on success and otherwise the reason it failed. Example: the
    // log "runs/r1.kxl" gets the title "Run report: r1.kxl".
    const QString reason =
        RunReportPage::writeLog(QStringLiteral("Run report: %1").arg(QFileInfo(path).fileName()), log, p.value(output));
    if (!reason.isEmpty()) {
        CliOutput::error(QStringLiteral("cannot write %1: %2").arg(p.value(output), reason));
        return Exit::Failed;
    }
    return Exit::Ok;
}

} // namespace ReportCommand

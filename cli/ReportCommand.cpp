#include "cli/ReportCommand.h"

#include "cli/CliOutput.h"
#include "cli/CommandArgs.h"
#include "core/logs/LogFile.h"
#include "ui/viewer/RunReportPage.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace ReportCommand {

int run(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("The one-page run report (A4 landscape PDF): the chart, the drag-strip "
                                               "times or laps, the statistics, the notes and the header."));
    QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("The PDF file to write."), QStringLiteral("file"));
    p.addOption(output);
    p.addPositionalArgument(QStringLiteral("FILE.KXL"), QStringLiteral("The log file."));
    int status = Exit::Ok;
    if (!CommandArgs::parse(p, QStringLiteral("log report"), args, &status) ||
        !CommandArgs::positionals(p, 1, 1, QStringLiteral("log report takes one log file and -o FILE.pdf"), &status))
        return status;
    if (p.value(output).isEmpty()) {
        CliOutput::error(QStringLiteral("log report takes one log file and -o FILE.pdf"));
        return Exit::Usage;
    }
    const QString path = p.positionalArguments().first();
    const LogFileRead read = readLogFile(path);
    if (!read.result) {
        CliOutput::error(read.result.message);
        return Exit::Failed;
    }
    bool decodeFailed = false;
    const QString reason = RunReportPage::writeLog(QStringLiteral("Run report: %1").arg(QFileInfo(path).fileName()),
                                                   read.dataLog, p.value(output), decodeFailed);
    if (decodeFailed) {
        CliOutput::error(QStringLiteral("%1: %2").arg(path, reason));
        return Exit::Failed;
    }
    if (!reason.isEmpty()) {
        CliOutput::error(QStringLiteral("cannot write %1: %2").arg(p.value(output), reason));
        return Exit::Failed;
    }
    return Exit::Ok;
}

} // namespace ReportCommand

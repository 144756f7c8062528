/*
 * Gives each command the same handling of its arguments. parse adds --help, reports parse errors,
 * prints help, and checks the required options. positionals checks how many files were given.
 * Every false return leaves the exit status in *status.
 */
#include "cli/CommandArgs.h"

#include "cli/CliOutput.h"
#include <QCoreApplication>

namespace CommandArgs {

bool parse(QCommandLineParser& p, const QString& name, const QStringList& args, int* status,
           const QStringList& required)
{
    p.addHelpOption();
    // The first element stands in for the program name, so the parser sees the command as "dashctl
    // NAME".
    if (!p.parse(QStringList{QStringLiteral("dashctl ") + name} + args)) {
        CliOutput::error(p.errorText());
        *status = Exit::Usage;
        return false;
    }
    if (p.isSet(QStringLiteral("help"))) {
        // The parser names the program as it was started; the help names the command.
        QString help = p.helpText();
        // If the program was started as /usr/bin/dashctl, help begins "Usage: /usr/bin/dashctl",
        // and that prefix becomes "Usage: dashctl config burn". Help that does not start with the
        // prefix is printed unchanged.
        const QString started = QStringLiteral("Usage: ") + QCoreApplication::arguments().value(0);
        if (help.startsWith(started))
            help.replace(0, started.size(), QStringLiteral("Usage: dashctl ") + name);
        CliOutput::out(help.toLocal8Bit());
        *status = Exit::Ok;
        return false;
    }
    for (const QString& option : required) {
        // An empty value counts as missing, so --port "" stops the command just as a missing
        // --port does.
        if (p.value(option).isEmpty()) {
            CliOutput::error(QStringLiteral("%1 needs --%2 (see dashctl %1 --help)").arg(name, option));
            *status = Exit::Usage;
            return false;
        }
    }
    return true;
}

bool positionals(const QCommandLineParser& p, int least, int most, const QString& message, int* status)
{
    const auto n = p.positionalArguments().size();
    if (n >= least && n <= most)
        return true;
    CliOutput::error(message);
    *status = Exit::Usage;
    return false;
}

} // namespace CommandArgs

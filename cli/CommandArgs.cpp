#include "cli/CommandArgs.h"

#include "cli/CliOutput.h"

namespace CommandArgs {

bool parse(QCommandLineParser& p, const QString& name, const QStringList& args, int* status,
           const QStringList& required)
{
    p.addHelpOption();
    if (!p.parse(QStringList{QStringLiteral("dashctl ") + name} + args)) {
        CliOutput::error(p.errorText());
        *status = Exit::Usage;
        return false;
    }
    if (p.isSet(QStringLiteral("help"))) {
        CliOutput::out(p.helpText().toLocal8Bit());
        *status = Exit::Ok;
        return false;
    }
    for (const QString& option : required) {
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

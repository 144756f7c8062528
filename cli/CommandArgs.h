#pragma once
// The one way a dashctl command reads its arguments: --help, the parse error, the options it
// cannot go without and how many files it takes.
#include <QCommandLineParser>
#include <QStringList>

namespace CommandArgs {

// Parses `dashctl NAME ARGS` with --help added. False when the command stops here, with the exit
// status in *status: the help printed (Ok), or a parse error or a missing option of `required`
// said (Usage).
bool parse(QCommandLineParser& p, const QString& name, const QStringList& args, int* status,
           const QStringList& required = {});

// Between least and most positional arguments; else `message` is said and *status is Usage.
bool positionals(const QCommandLineParser& p, int least, int most, const QString& message, int* status);

} // namespace CommandArgs

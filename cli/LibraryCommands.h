#pragma once
// dashctl library scan | list | find | best: the log library's index from the command line.
#include <QStringList>

namespace LibraryCommands {
int run(const QStringList& args); // args after "library"
}

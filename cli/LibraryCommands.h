#pragma once
// dashctl library scan | list | find | best: the log library's index from the command line.
#include <QStringList>

namespace LibraryCommands {
// sub: scan, list, find or best; args after it.
int run(const QString& sub, const QStringList& args);
} // namespace LibraryCommands

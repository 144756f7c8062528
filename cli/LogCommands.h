#pragma once
// dashctl log info | csv | stats: a log file read and decoded as the viewer does.
#include <QStringList>

namespace LogCommands {
int run(const QStringList& args); // args after "log"
}

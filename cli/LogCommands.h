#pragma once
// dashctl log info | csv | stats | laps | compare: a log file read and decoded as the viewer does
// (log bands is in MathCommands, log report in ReportCommand).
#include "core/logs/DecodedLog.h"
#include <QStringList>

namespace LogCommands {
// sub: info, csv, stats, laps or compare; args after it.
int run(const QString& sub, const QStringList& args);

// Reads and decodes a log file for a command, as the viewer does: a file that cannot be read,
// holds no log or stops at a fault is reported (false); a last record cut off (a partial upload)
// is noted on standard error and the whole records before it are the log.
bool load(const QString& path, DecodedLog::Values values, DecodedLog& log);
} // namespace LogCommands

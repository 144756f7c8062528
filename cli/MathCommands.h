#pragma once
// dashctl's math channels: the columns `log csv --channel NAME=FORMULA --math` adds after the
// logged ones, and `log bands`, the time a channel spent in each band of values.
#include "core/logs/DecodedLog.h"
#include "core/logs/LogCsv.h"
#include <QStringList>
#include <optional>

namespace MathCommands {

// What a command was asked to add: NAME=FORMULA definitions and, with --math, the library's.
struct Request {
    QStringList definitions;
    bool library = false;
    bool any() const { return library || !definitions.isEmpty(); }
};

// The math columns of a decoded log (of chart or raw values: formulas read the same readings).
// Nothing, with the exit status in *status, after saying why on standard error: a definition
// that is not NAME=FORMULA, a formula that cannot be read, a channel the log lacks. A library
// channel that does not fit this log is said and left blank.
std::optional<std::vector<LogCsv::ExtraColumn>> csvColumns(const DecodedLog& log, const Request& request, int* status);

int bands(const QStringList& args); // args after "bands"

} // namespace MathCommands

#pragma once
// dashctl's math channels: the columns `log csv --channel NAME=FORMULA --math` adds after the
// logged ones, and `log bands`, the time a channel spent in each band of values.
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

// The math columns of a decoded log. `values` holds chart values, or raw values when raw is set.
// Nothing, with the exit status in *status, after saying why on standard error: a definition
// that is not NAME=FORMULA, a formula that cannot be read, a channel the log lacks. A library
// channel that does not fit this log is said and left blank.
std::optional<std::vector<LogCsv::ExtraColumn>> csvColumns(const LogCsv::Channels& values, bool raw,
                                                           const std::array<ByteText, kLogChannels>& names,
                                                           const LogHeaderState& state, const Request& request,
                                                           int* status);

int bands(const QStringList& args); // args after "bands"

} // namespace MathCommands

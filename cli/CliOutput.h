#pragma once
// Standard output and standard error for dashctl: byte text goes out as it is.
#include "core/base/ByteText.h"
#include <QString>

namespace CliOutput {
void out(const ByteText& bytes);
void outLine(const ByteText& line);
// One line on standard error, prefixed "dashctl: ".
void error(const QString& message);
// A line of information on standard error (no prefix).
void note(const QString& message);
// Progress on standard error, only when it is a terminal; rewritten in place.
void progress(const QString& message);
void endProgress();
bool stderrIsTerminal();
} // namespace CliOutput

// Exit statuses.
namespace Exit {
inline constexpr int Ok = 0, Failed = 1, Usage = 2;
}

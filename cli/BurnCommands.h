#pragma once
// dashctl config burn | config restore | map burn | map restore: one start for all four (the
// options, what to burn checked before the port opens, the port borrowed as the window borrows
// it) and one end (the review on standard output, the outcome in one line).
#include "core/base/ByteText.h"
#include "core/config/ConfigImage.h"
#include <QStringList>

namespace BurnCommands {
int configBurn(const QStringList& args);
int configRestore(const QStringList& args);
int mapBurn(const QStringList& args);
int mapRestore(const QStringList& args);

// A configuration file's text and its eight blocks; false, said with the file's path, when it
// cannot be read or parsed.
bool readImage(const QString& path, ByteText* text, ConfigImage::Blocks* blocks);
} // namespace BurnCommands

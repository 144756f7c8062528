#pragma once
// A file named on the command line (a double-click on the desktop): a log opens in the viewer,
// a configuration in the programmer, a map in the updater, connected or not.
#include "core/link/DashSession.h"
#include <QString>
#include <optional>

class MainWindow;
class UserPrompts;

namespace FileArgument {
// The window that opens a file, by its extension (any case); nothing for any other file.
std::optional<BorrowingWindow> windowFor(const QString& path);
// Opens the window with the file loaded; a file that is missing or of no known kind is reported.
// The window that opened, or nothing.
QWidget* open(MainWindow& main, UserPrompts& prompts, const QString& path);
} // namespace FileArgument

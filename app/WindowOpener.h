#pragma once
// Creates the windows that borrow the port from the main window.
#include "ui/shell/MainWindow.h"

MainWindow::WindowOpener makeWindowOpener(AppState& state, UserPrompts& prompts, MainWindow& main);

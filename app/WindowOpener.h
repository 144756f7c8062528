#pragma once
// Creates the windows that borrow the port from the main window.
#include "ui/shell/MainWindow.h"

struct ViewerState;

// viewer: the log viewer's state, kept from one opening of the viewer to the next.
MainWindow::WindowOpener makeWindowOpener(AppState& state, ViewerState& viewer, UserPrompts& prompts, MainWindow& main);

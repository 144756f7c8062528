#pragma once
#include "core/dash/MainHandBack.h"

// Counts what a borrowing window asks of the main window.
struct FakeHandBack : MainHandBack {
    int shown = 0, programmerExits = 0, other = 0;
    void showMainWindow() override { ++shown; }
    void programmerExit() override { ++programmerExits; }
    void viewerQuit() override { ++other; }
    void updaterExit() override { ++other; }
};

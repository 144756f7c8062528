#pragma once
// A main window stand-in that records what the borrowing window asks of it.
#include "core/dash/MainHandBack.h"

struct HandBackRecorder : MainHandBack {
    int shown = 0, programmerExits = 0, viewerQuits = 0, updaterExits = 0;
    void showMainWindow() override { ++shown; }
    void programmerExit() override { ++programmerExits; }
    void viewerQuit() override { ++viewerQuits; }
    void updaterExit() override { ++updaterExits; }
};

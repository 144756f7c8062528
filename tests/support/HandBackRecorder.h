#pragma once
// A main window stand-in that records what the borrowing window asks of it.
#include "core/link/MainHandBack.h"

#include <QStringList>

struct HandBackRecorder : MainHandBack {
    int shown = 0, programmerExits = 0, viewerQuits = 0, updaterExits = 0;
    QStringList calls; // in order: "show", "programmerExit", "viewerQuit", "updaterExit"
    void showMainWindow() override
    {
        ++shown;
        calls << QStringLiteral("show");
    }
    void programmerExit() override
    {
        ++programmerExits;
        calls << QStringLiteral("programmerExit");
    }
    void viewerQuit() override
    {
        ++viewerQuits;
        calls << QStringLiteral("viewerQuit");
    }
    void updaterExit() override
    {
        ++updaterExits;
        calls << QStringLiteral("updaterExit");
    }
};

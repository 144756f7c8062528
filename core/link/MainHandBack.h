#pragma once
// What the windows that borrow the port ask of the main window when they close.
#include "core/port/DeviceMap.h"

class MainHandBack {
public:
    virtual ~MainHandBack() = default;
    // Any close: the main window shows again (the poll stays stopped).
    virtual void showMainWindow() = 0;
    // The programmer window's Exit: clears PollPaused, starts the poll, focuses Key_Pressed.
    virtual void programmerExit() = 0;
    // The viewer's quit: while connected clears PollPaused and starts the poll; focuses Key_Pressed.
    virtual void viewerQuit() = 0;
    // The updater's Exit: clears PollPaused, sends 252 and "d" when the port is open, sets the
    // poll interval to 2000 ms and starts it, focuses Key_Pressed.
    virtual void updaterExit() = 0;
    // The Com numbers' devices, for a borrowing window that watches for a pulled cable itself.
    virtual const DeviceMap* deviceMap() const { return nullptr; }
};

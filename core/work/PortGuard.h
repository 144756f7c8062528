#pragma once
// The check every workflow makes before it sends: is the dash's port open? With it closed
// nothing is sent and the window says why.
#include "core/port/SerialPort.h"
#include "core/work/ProgPanes.h"
#include <functional>

// True when the port is open; else sayClosed tells the user and the caller sends nothing.
inline bool requirePort(const SerialPort* port, const std::function<void()>& sayClosed)
{
    if (portOpen(port))
        return true;
    sayClosed();
    return false;
}

// The same, said the usual way: "<- No Connection to Dash ->" in Text1 and the status line.
inline bool requirePort(const SerialPort* port, ProgPanes& panes)
{
    return requirePort(port, [&] { panes.showNoConnection(); });
}

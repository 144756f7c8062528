#pragma once
// The Exit and the close of a window that borrows the port from the main window, written once:
// never gone while one of its own waits is on the stack (refused with a beep), unsaved work asked
// about (Cancel keeps the window), and the main window shown again when it goes.
#include <functional>

class MainHandBack;
class QCloseEvent;
class QWidget;
class UserPrompts;

class PortLoan {
public:
    struct Hooks {
        std::function<bool()> busy; // one of the window's own waits is running
        std::function<bool()> settleUnsaved; // asks about unsaved work; false keeps the window
        std::function<void(MainHandBack&)> handBack; // after Exit: the main window takes the port back
        std::function<void()> closing = [] {}; // the window is going: stop what it runs
    };
    PortLoan(QWidget& window, UserPrompts& prompts, MainHandBack& main, Hooks hooks);

    // Exit: closes the window, then hands the port back.
    void exit();
    // The window's closeEvent.
    void close(QCloseEvent* event);

private:
    bool refuseWhileBusy();

    QWidget& m_window;
    UserPrompts& m_prompts;
    MainHandBack& m_main;
    Hooks m_hooks;
};

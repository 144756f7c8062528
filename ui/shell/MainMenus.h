#pragma once
// The main window's menu bar: menus and items with their captions, shortcuts and object names.
// Built once by setupMenus(); the window connects the items (as a form class built by uic would).
#include "core/base/ByteText.h"
#include <QString>
#include <array>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;

struct MainMenus {
    void setupMenus(QMenuBar* bar);
    // The dash menu's screens and the logger's record switch: each sends its command.
    void onDashCommand(const std::function<void(const ByteText&)>& send);

    QMenu* file;
    QMenu* ports;
    QMenu* DashFunctions;
    QMenu* ECUlogger;
    QMenu* Help;
    QAction* ScreenShots;
    QAction* exit;
    QAction* COM1;
    QAction* properties;
    QAction* disconnect;
    std::array<QAction*, 5> DispData{}; // 1..4
    QAction* DispData_Time;
    QAction* DisplayHAND;
    QAction* DisplayINFO;
    QAction* MasterReSet;
    QAction* LoadLOG;
    QAction* LoadlastLOG;
    QAction* ViewLog;
    QAction* LogLibrary; // every kept run in one table
    QAction* RECstartStop;
    QAction* hotkeys;
    QAction* About;
};

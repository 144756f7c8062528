/*
 * Builds five menus on the given menu bar through three local helpers that give every menu, item
 * and separator an object name, and keeps each menu and action in the struct's fields. setupMenus
 * must run before onDashCommand, because onDashCommand reads the DispData, DispData_Time,
 * DisplayHAND, DisplayINFO and RECstartStop actions that setupMenus fills in. Every shortcut is
 * registered application-wide. Only the dash-screen and record items are wired here; the window
 * connects everything else to its own slots.
 */
#include "ui/shell/MainMenus.h"
#include "core/link/LinkBytes.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

QMenu* menu(QMenuBar* bar, const QString& name, const QString& caption)
{
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(name);
    return m;
}

// The shortcut defaults to an empty sequence. Items built without one (Log Library, Quick keys,
// About) keep Qt's default shortcut context.
QAction* menuItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut = {})
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        // With ApplicationShortcut the key fires whenever any window of the application is active,
        // not only while the menu bar's own window has focus.
        a->setShortcutContext(Qt::ApplicationShortcut);
    }
    return a;
}

void separator(QMenu* menu, const QString& name) { menu->addSeparator()->setObjectName(name); }

} // namespace

void MainMenus::setupMenus(QMenuBar* bar)
{
    file = menu(bar, QStringLiteral("file"), QStringLiteral("&File"));
    ScreenShots = menuItem(file, QStringLiteral("ScreenShots"), QStringLiteral("&Save Configs"),
                           QKeySequence(QStringLiteral("Ctrl+S")));
    exit = menuItem(file, QStringLiteral("exit"), QStringLiteral("E&xit"), QKeySequence(QStringLiteral("Ctrl+F4")));

    ports = menu(bar, QStringLiteral("ports"), QStringLiteral("Co&nnect System"));
    COM1 = menuItem(ports, QStringLiteral("COM1"), QStringLiteral("&Connect System"),
                    QKeySequence(QStringLiteral("Ctrl+C")));
    // Both COM1 and disconnect are checkable. The window keeps them opposite: one is checked while
    // connected, the other while not.
    COM1->setCheckable(true);
    separator(ports, QStringLiteral("space1"));
    properties = menuItem(ports, QStringLiteral("properties"), QStringLiteral("&Properties"),
                          QKeySequence(QStringLiteral("Ctrl+P")));
    separator(ports, QStringLiteral("Space"));
    disconnect = menuItem(ports, QStringLiteral("disconnect"), QStringLiteral("&Disconnect"),
                          QKeySequence(QStringLiteral("Ctrl+Q")));
    disconnect->setCheckable(true);

    DashFunctions = menu(bar, QStringLiteral("DashFunctions"), QStringLiteral("&Dash Functions"));
    // Slot 0 of DispData is left null. For example, i = 2 gives the object name DispData_2, the
    // caption "Display DaTa &2" and the shortcut F2.
    for (int i = 1; i <= 4; ++i)
        DispData[size_t(i)] =
            menuItem(DashFunctions, QStringLiteral("DispData_%1").arg(i), QStringLiteral("Display DaTa &%1").arg(i),
                     QKeySequence(QStringLiteral("F%1").arg(i)));
    DispData_Time = menuItem(DashFunctions, QStringLiteral("DispData_Time"), QStringLiteral("Display Timer &5"),
                             QKeySequence(QStringLiteral("F5")));
    separator(DashFunctions, QStringLiteral("Space5"));
    DisplayHAND = menuItem(DashFunctions, QStringLiteral("DisplayHAND"), QStringLiteral("Display &Handset"),
                           QKeySequence(QStringLiteral("Ctrl+H")));
    DisplayINFO = menuItem(DashFunctions, QStringLiteral("DisplayINFO"), QStringLiteral("Display &InFo"),
                           QKeySequence(QStringLiteral("Ctrl+I")));
    separator(DashFunctions, QStringLiteral("Space6"));
    MasterReSet = menuItem(DashFunctions, QStringLiteral("MasterReSet"), QStringLiteral("**  Re &BOOT **"),
                           QKeySequence(QStringLiteral("Ctrl+B")));

    ECUlogger = menu(bar, QStringLiteral("ECUlogger"), QStringLiteral("Dash &Logger"));
    LoadLOG = menuItem(ECUlogger, QStringLiteral("LoadLOG"), QStringLiteral("Load ALL &Logs"),
                       QKeySequence(QStringLiteral("Ctrl+L")));
    LoadlastLOG = menuItem(ECUlogger, QStringLiteral("LoadlastLOG"), QStringLiteral("Load La&st Log"),
                           QKeySequence(QStringLiteral("Ctrl+K")));
    separator(ECUlogger, QStringLiteral("test1"));
    ViewLog = menuItem(ECUlogger, QStringLiteral("ViewLog"), QStringLiteral("&View Log"),
                       QKeySequence(QStringLiteral("Ctrl+V")));
    LogLibrary = menuItem(ECUlogger, QStringLiteral("LogLibrary"), QStringLiteral("Log L&ibrary..."));
    separator(ECUlogger, QStringLiteral("Space7"));
    RECstartStop = menuItem(ECUlogger, QStringLiteral("RECstartStop"), QStringLiteral("'&REC' Start/Stop"),
                            QKeySequence(QStringLiteral("Ctrl+R")));

    Help = menu(bar, QStringLiteral("Help"), QStringLiteral("&Help"));
    hotkeys = menuItem(Help, QStringLiteral("hotkeys"), QStringLiteral("&Quick keys"));
    About = menuItem(Help, QStringLiteral("About"), QStringLiteral("&About"));
}

void MainMenus::onDashCommand(const std::function<void(const ByteText&)>& send)
{
    // Each action is paired with one command character from LinkBytes. Each of the eight actions
    // must already exist, so this runs after setupMenus.
    const std::pair<QAction*, char> items[] = {
        {DispData[1], LinkBytes::DataScreen1},    {DispData[2], LinkBytes::DataScreen2},
        {DispData[3], LinkBytes::DataScreen3},    {DispData[4], LinkBytes::DataScreen4},
        {DispData_Time, LinkBytes::TimingScreen}, {DisplayHAND, LinkBytes::HandsetScreen},
        {DisplayINFO, LinkBytes::InfoScreen},     {RECstartStop, LinkBytes::RecordStartStop}};
    // Each lambda copies the send function and a ByteText built once from the command character,
    // then sends that same value on every trigger. Calling onDashCommand twice would connect twice
    // and send each command twice per trigger.
    for (const auto& [action, command] : items)
        QObject::connect(action, &QAction::triggered, [send, c = ByteText(1, command)] { send(c); });
}

#pragma once
// The whole program put together: state, port, prompts, the main window and the splash, and in
// demo mode the simulated dash on Com1. main() and the end-to-end tests build it the same way.
#include "core/base/AppState.h"
#include "core/chart/ViewerState.h"
#include <QPointer>
#include <QString>
#include <memory>

class DashSimulator;
class DeviceMap;
class LibraryWindow;
class LogViewer;
class MainWindow;
class QtSerialPort;
class SoundPlayer;
class SplashWindow;
class UserPrompts;

class Editor {
public:
    struct Options {
        bool demo = false;
        bool connect = false; // connect to the stored Com port once the window shows
        QString file{}; // a log, configuration or map to open once the window shows
    };
    // prompts and sound may be replaced (tests); null means the real ones.
    Editor(Options options, UserPrompts* prompts = nullptr, SoundPlayer* sound = nullptr);
    ~Editor();

    // Start-up: the splash loads the main window, plays its sound and hands over.
    void start();

    AppState state;
    ViewerState viewer; // the log viewer's, from one opening to the next
    std::unique_ptr<DeviceMap> devices;
    std::unique_ptr<QtSerialPort> port;
    std::unique_ptr<DashSimulator> simulator; // demo mode only
    std::unique_ptr<MainWindow> main;

private:
    void exitSplash();
    void aboutSplash();
    // The Library window: one at a time, raised when opened again.
    void openLibrary();
    // A run of the library in the viewer (opened first when it is not), and a second one laid
    // over it.
    LogViewer* viewerFor(const QString& run);

    Options m_options;
    std::unique_ptr<UserPrompts> m_ownPrompts;
    std::unique_ptr<SoundPlayer> m_ownSound;
    UserPrompts* m_prompts;
    SoundPlayer* m_sound;
    QPointer<SplashWindow> m_about;
    QPointer<LibraryWindow> m_library;
    QPointer<LogViewer> m_viewer;
};

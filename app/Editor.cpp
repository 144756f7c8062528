/*
 * Builds and wires the whole program. The constructor fills in owned prompts and sound when none
 * are given, loads the device map from the settings, and in demo mode starts the simulator. It
 * then builds the serial port and the main window, and gives the main window callbacks that lead
 * back here. start() shows a splash whose first callback loads the main window and whose second
 * shows it, connects and opens any file from the command line. The Library window and the viewer
 * are held in QPointer fields, so each is reused while it exists and rebuilt after it is deleted.
 */
#include "app/Editor.h"
#include "app/FileArgument.h"
#include "app/WindowOpener.h"
#include "core/base/AppSettings.h"
#include "core/logs/LogKeeper.h"
#include "core/port/DeviceMap.h"
#include "core/port/QtSerialPort.h"
#include "sim/DashSimulator.h"
#include "sim/SimulatedCom1.h"
#include "ui/library/LibraryWindow.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/SplashWindow.h"
#include "ui/viewer/LogViewer.h"
#include "ui/widgets/QtPrompts.h"
#include "ui/widgets/SoundPlayer.h"

#include <QMessageBox>

Editor::Editor(Options options, UserPrompts* prompts, SoundPlayer* sound) : m_options(options)
{
    if (!prompts)
        m_ownPrompts = std::make_unique<QtPrompts>();
    if (!sound)
        m_ownSound = std::make_unique<SoundPlayer>();
    // Both owned defaults exist before these pointers are picked, so m_prompts and m_sound are
    // never null after this.
    m_prompts = prompts ? prompts : m_ownPrompts.get();
    m_sound = sound ? sound : m_ownSound.get();

    devices = std::make_unique<DeviceMap>();
    devices->load(*openAppSettings());
    if (m_options.demo) {
        simulator = std::make_unique<DashSimulator>();
        QString error;
        // A simulator that fails to start is only reported; the port and main window are still
        // built, and start() will not connect to it.
        if (!SimulatedCom1::start(*simulator, *devices, &error))
            m_prompts->message(BoxIcon::Stop, QStringLiteral("The simulated dash could not start."), BoxButtons::Ok, {},
                               error);
    }
    port = std::make_unique<QtSerialPort>(*devices);
    // AppState holds a raw pointer to the port owned here, so the port must outlive the main
    // window that reads it; the destructor relies on this.
    state.MSComm1 = port.get();
    main = std::make_unique<MainWindow>(state, *m_prompts, *devices);
    // The viewer it opens is remembered, so that the Library window can hand it runs.
    main->setWindowOpener([this, open = makeWindowOpener(state, viewer, *m_prompts, *main)](BorrowingWindow which) {
        QWidget* window = open(which);
        // qobject_cast yields null for the programmer and updater, so only a viewer is remembered
        // and given the library opener.
        if (auto* v = qobject_cast<LogViewer*>(window)) {
            m_viewer = v;
            v->setLibraryOpener([this] { openLibrary(); });
        }
        return window;
    });
    main->setLibraryOpener([this] { openLibrary(); });
    main->setExitSplash([this] { exitSplash(); });
    main->setAboutSplash([this] { aboutSplash(); });
    // Every upload is written to the logs folder the moment it ends.
    main->logUpload().keepLogs(LogKeeper::inStoredFolder());
}

Editor::~Editor()
{
    // The main window is destroyed first, while the port behind state.MSComm1 still exists; the
    // port goes before the simulator.
    main.reset();
    port.reset();
    simulator.reset();
}

void Editor::start()
{
    auto* splash = new SplashWindow(
        state, *m_sound,
        [this] {
            main->load();
            // The simulated dash sits on Com1 for this run only; nothing is stored.
            if (m_options.demo)
                SimulatedCom1::setUp(*port);
        },
        [this] {
            main->show();
            // In demo mode the connect option is ignored: demo=true with connect=true and a
            // simulator that failed to start means no connection.
            if ((m_options.demo && simulator && simulator->running()) || (m_options.connect && !m_options.demo))
                main->connectDash();
            if (!m_options.file.isEmpty())
                FileArgument::open(*main, *m_prompts, m_options.file);
        });
    splash->run();
}

void Editor::openLibrary()
{
    // m_library is null both on first use and after the window is deleted, and in either case a
    // fresh window and its connections are made.
    if (!m_library) {
        m_library = new LibraryWindow(*m_prompts);
        // The window is the context object, so these connections end when the window is deleted.
        QObject::connect(m_library, &LibraryWindow::openRun, m_library, [this](const QString& run) { viewerFor(run); });
        QObject::connect(m_library, &LibraryWindow::compareRuns, m_library,
                         [this](const QString& run, const QString& reference) {
                             if (LogViewer* v = viewerFor(run))
                                 v->compareWithFile(reference);
                         });
    }
    m_library->show();
    m_library->raise();
    m_library->activateWindow();
}

LogViewer* Editor::viewerFor(const QString& run)
{
    // m_viewer is only set by the window opener lambda in the constructor, so it is checked again
    // after asking the main window to open the viewer.
    if (!m_viewer)
        main->openViewer();
    if (!m_viewer)
        return nullptr;
    m_viewer->show();
    m_viewer->raise();
    m_viewer->openRunFile(run);
    return m_viewer;
}

void Editor::aboutSplash()
{
    // Only one About splash at a time; while one exists, a second request does nothing.
    if (m_about)
        return;
    m_about = new SplashWindow(state, *m_sound);
    m_about->run();
}

void Editor::exitSplash()
{
    // An About window still open is not loaded again: no sound, the program ends at once.
    if (m_about)
        return;
    auto* splash = new SplashWindow(state, *m_sound);
    splash->run();
}

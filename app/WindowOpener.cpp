/*
 * Returns a factory that builds a new window of the requested kind on every call. It holds the
 * four objects by reference, so they must outlive the factory. It returns null only for a value
 * outside the enum.
 */
#include "app/WindowOpener.h"
#include "ui/programmer/ConfigProgrammer.h"
#include "ui/updater/FirmwareUpdater.h"
#include "ui/viewer/LogViewer.h"

MainWindow::WindowOpener makeWindowOpener(AppState& state, ViewerState& viewer, UserPrompts& prompts, MainWindow& main)
{
    return [&state, &viewer, &prompts, &main](BorrowingWindow which) -> QWidget* {
        switch (which) {
        case BorrowingWindow::Programmer: return new ConfigProgrammer(state, prompts, main);
        case BorrowingWindow::Viewer: return new LogViewer(state, viewer, prompts, main);
        case BorrowingWindow::Updater: return new FirmwareUpdater(state, prompts, main);
        }
        return nullptr;
    };
}

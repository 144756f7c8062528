#include "app/WindowOpener.h"
#include "updater/FirmwareUpdater.h"
#include "viewer/LogViewer.h"

MainWindow::WindowOpener makeWindowOpener(AppState& state, UserPrompts& prompts, MainWindow& main)
{
    return [&state, &prompts, &main](BorrowingWindow which) -> QWidget* {
        Q_UNUSED(state);
        Q_UNUSED(prompts);
        Q_UNUSED(main);
        switch (which) {
        case BorrowingWindow::Programmer: return nullptr;
        case BorrowingWindow::Viewer: return new LogViewer(state, prompts, main);
        case BorrowingWindow::Updater: return new FirmwareUpdater(state, prompts, main);
        }
        return nullptr;
    };
}

#include "app/WindowOpener.h"
#include "programmer/ConfigProgrammer.h"
#include "updater/FirmwareUpdater.h"
#include "viewer/LogViewer.h"

MainWindow::WindowOpener makeWindowOpener(AppState& state, UserPrompts& prompts, MainWindow& main)
{
    return [&state, &prompts, &main](BorrowingWindow which) -> QWidget* {
        switch (which) {
        case BorrowingWindow::Programmer: return new ConfigProgrammer(state, prompts, main);
        case BorrowingWindow::Viewer: return new LogViewer(state, prompts, main);
        case BorrowingWindow::Updater: return new FirmwareUpdater(state, prompts, main);
        }
        return nullptr;
    };
}

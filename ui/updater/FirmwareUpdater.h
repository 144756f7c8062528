#pragma once
// The firmware updater window (Form7): the engine control unit's flash and map, the map file,
// burn and verify, and the service buttons. It borrows the main window's port (the main window
// has sent 253 and left the port in byte input) and hands it back on Exit.
#include "core/work/MapUpdating.h"
#include "core/work/ServiceCommands.h"
#include "core/work/UpdaterPanes.h"
#include "ui/widgets/ProgrammingWindow.h"
#include <array>

class FirmwareUpdater : public ProgrammingWindow {
    Q_OBJECT
public:
    // Deletes itself when closed.
    FirmwareUpdater(AppState& app, UserPrompts& prompts, MainHandBack& main, QWidget* parent = nullptr);
    ~FirmwareUpdater() override;

    UpdaterPanes& panes() { return m_panes; }
    MapUpdating& logic() { return m_logic; }
    ServiceCommands& service() { return m_service; }

    // The elements of its own, by their names.
    QPushButton* READflash_ECU = nullptr;
    std::array<QPushButton*, 12> Command{}; // 1..11; there is no Command9
    QPushButton* RESET = nullptr;
    QPushButton* READ_Buffer = nullptr;
    QPushButton* READ_ECUscreens = nullptr;
    QPushButton* DeCode_ARRAY = nullptr;
    QPushButton* Write_ARRAY = nullptr;

protected:
    void showButtons() override;
    void toggleDetails() override;

private:
    static QPlainTextEdit* captioned(const char* name, const QString& caption, int tabChars, QWidget* parent);
    QWidget* buildService();
    void buildPanes(QWidget* serviceBox);
    void showText1Colour();

    UpdaterPanes m_panes;
    MapUpdating m_logic;
    ServiceCommands m_service;
};

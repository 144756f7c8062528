#pragma once
// The firmware updater window (Form7): the engine control unit's flash and map, the map file,
// burn and verify, and the service buttons. It borrows the main window's port (the main window
// has sent 253 and left the port in byte input) and hands it back on Exit.
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "core/link/MainHandBack.h"
#include "core/work/MapUpdating.h"
#include "core/work/ServiceCommands.h"
#include "core/work/UpdaterPanes.h"
#include "ui/widgets/PortLoan.h"
#include <QWidget>
#include <array>
#include <memory>

class BarIndicator;
class BackupChooser;
class BurnReviewer;
class LinkRecovery;
class ClickLabel;
class QPlainTextEdit;
class QPushButton;

class FirmwareUpdater : public QWidget {
    Q_OBJECT
public:
    // Deletes itself when closed.
    FirmwareUpdater(AppState& app, UserPrompts& prompts, MainHandBack& main, QWidget* parent = nullptr);
    ~FirmwareUpdater() override;

    UpdaterPanes& panes() { return m_panes; }
    MapUpdating& logic() { return m_logic; }
    ServiceCommands& service() { return m_service; }

    // The window's elements, by their names.
    QPushButton* READflash_ECU = nullptr;
    QPushButton* READecu_EEPROM = nullptr;
    QPushButton* SENDecu_FILE = nullptr;
    QPushButton* save = nullptr;
    QPushButton* open = nullptr;
    QPushButton* Note = nullptr;
    QPushButton* RestoreBackup = nullptr;
    QPushButton* EXIT = nullptr;
    std::array<QPushButton*, 12> Command{}; // 1..11; there is no Command9
    QPushButton* RESET = nullptr;
    QPushButton* READ_Buffer = nullptr;
    QPushButton* READ_ECUscreens = nullptr;
    QPushButton* DeCode_ARRAY = nullptr;
    QPushButton* Write_ARRAY = nullptr;
    QPlainTextEdit* LogText = nullptr;
    QPlainTextEdit* LogText_Verify = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPlainTextEdit* Text_ID = nullptr;
    ClickLabel* Label_Message = nullptr;
    BarIndicator* Bar32 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void bind();
    void place();
    void showButtons();
    void showText1Colour();
    void toggleDescription();
    void exitCommand();
    PortLoan::Hooks loanHooks();

    AppState& m_app;
    UserPrompts& m_prompts;
    UpdaterPanes m_panes;
    MapUpdating m_logic;
    std::unique_ptr<BurnReviewer> m_reviewer; // the review dialog
    std::unique_ptr<BackupChooser> m_chooser; // Restore Backup's list
    LinkRecovery* m_recovery = nullptr;
    ServiceCommands m_service;
    PortLoan m_loan;
};

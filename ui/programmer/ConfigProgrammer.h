#pragma once
// The configuration programmer window (Form2): reads the dash's configuration into the image
// text, saves and opens *.KXC files, adds notes, burns an image and verifies it. It borrows
// the main window's port and hands it back on Exit.
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "core/link/MainHandBack.h"
#include "core/work/ConfigProgramming.h"
#include "core/work/ProgPanes.h"
#include "ui/widgets/PortLoan.h"
#include <QWidget>
#include <memory>

class QPlainTextEdit;
class QPushButton;
class ClickLabel;
class BarIndicator;
class BackupChooser;
class BurnReviewer;
class LinkRecovery;
class ImageTable;

class ConfigProgrammer : public QWidget {
    Q_OBJECT
public:
    // Deletes itself when closed. The main window has stopped its poll and lent the port.
    ConfigProgrammer(AppState& app, UserPrompts& prompts, MainHandBack& main, QWidget* parent = nullptr);
    ~ConfigProgrammer() override;

    ProgPanes& panes() { return m_panes; }
    ConfigProgramming& logic() { return m_logic; }

    // The window's elements, by their names.
    QPushButton* READecu_EEPROM = nullptr;
    QPushButton* SENDecu_FILE = nullptr;
    QPushButton* Note = nullptr;
    QPushButton* open = nullptr;
    QPushButton* save = nullptr;
    QPushButton* RestoreBackup = nullptr;
    QPushButton* EXIT = nullptr;
    QPlainTextEdit* Text_ID = nullptr;
    ClickLabel* Label_Message = nullptr;
    BarIndicator* Bar32 = nullptr;
    QPlainTextEdit* LogText = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPlainTextEdit* LogText_Verify = nullptr;
    ImageTable* Table = nullptr; // the image's values, edited one at a time

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void bind();
    void place();
    void showButtons();
    void toggleSummary();
    void exitCommand();
    PortLoan::Hooks loanHooks();

    AppState& m_app;
    UserPrompts& m_prompts;
    ProgPanes m_panes;
    ConfigProgramming m_logic;
    PortLoan m_loan;
    std::unique_ptr<BurnReviewer> m_reviewer; // the review dialog
    std::unique_ptr<BackupChooser> m_chooser; // Restore Backup's list
    LinkRecovery* m_recovery = nullptr;
    QWidget* m_details = nullptr;
};

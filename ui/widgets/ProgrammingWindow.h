#pragma once
// The shape the configuration programmer and the firmware updater share: the byte-text panes,
// the status line, Bar32, the command column (read, burn, open, save, notes, Restore Backup,
// Exit), the caption, busy, the restore-with banner after a lost link, and the port borrowed
// from the main window. A window that derives from it adds only what it has of its own.
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "core/link/MainHandBack.h"
#include "core/work/ProgPanes.h"
#include "core/work/ProgrammingWorkflow.h"
#include "ui/widgets/PortLoan.h"
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>

class QGridLayout;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class ClickLabel;
class BarIndicator;
class BackupChooser;
class BurnReviewer;
class LinkRecovery;

class ProgrammingWindow : public QWidget {
    Q_OBJECT
public:
    ~ProgrammingWindow() override;

    // The elements both windows have, by their names.
    QPushButton* READecu_EEPROM = nullptr;
    QPushButton* SENDecu_FILE = nullptr;
    QPushButton* open = nullptr;
    QPushButton* save = nullptr;
    QPushButton* Note = nullptr;
    QPushButton* RestoreBackup = nullptr;
    QPushButton* EXIT = nullptr;
    ClickLabel* Label_Message = nullptr;
    BarIndicator* Bar32 = nullptr;
    QPlainTextEdit* LogText = nullptr;
    QPlainTextEdit* LogText_Verify = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPlainTextEdit* Text_ID = nullptr;

protected:
    // The texts and sizes of the shared elements.
    struct Shape {
        const char* name; // the window's object name
        QString read, burn, open, save, note; // the commands' captions
        QString restoreTip; // Restore Backup's tooltip
        QString messageTip; // what a double-click on the status line does
        int messageHeight;
        int fileHeight; // open, save, notes and Restore Backup
        int gap; // between the column's groups of commands
        QSize size; // the size the window opens at
    };
    // The workflow behind the window: it burns, opens, adds notes, restores and asks about
    // unsaved work; reading and saving differ between the two.
    struct Workflow {
        ProgrammingWorkflow& work;
        ProgrammingLink& link; // asks the dash who it is after the cable came back
        std::function<bool()> read, save;
        std::function<void()> reopened = [] {}; // the port is open again
        std::function<void(MainHandBack&)> handBack; // after Exit
    };

    ProgrammingWindow(AppState& app, UserPrompts& prompts, MainHandBack& main, QWidget* parent);

    // Makes the status line, Bar32 and the command column (leading: commands above read). The
    // panes are made by the window, with pane(), and placed on grid() with the column.
    void build(const Shape& shape, std::initializer_list<QPushButton*> leading = {});
    // Binds the widgets to the workflow's panes and commands and places the window; call once
    // the workflow exists.
    void bindTo(const Workflow& work);

    // A read-only byte-text pane; tabChars: a tab stop's width in characters, so that a line
    // of 16 values fits the pane.
    static QPlainTextEdit* pane(const char* name, int tabChars, QWidget* parent);
    static QPushButton* button(const char* name, const QString& caption, QWidget* parent, int height);

    QGridLayout* grid() const { return m_grid; }
    QVBoxLayout* commandColumn() const { return m_column; }
    AppState& app() const { return m_app; }

    // The enabled state of the commands, from the panes' buttons and busy. A window with
    // commands of its own adds them.
    virtual void showButtons();
    // A double-click on the status line.
    virtual void toggleDetails() = 0;

    void closeEvent(QCloseEvent* event) override;

private:
    void bindPanes();

    AppState& m_app;
    MainHandBack& m_main;
    PortLoan m_loan;
    std::unique_ptr<BurnReviewer> m_reviewer; // the review dialog
    std::unique_ptr<BackupChooser> m_chooser; // Restore Backup's list
    QGridLayout* m_grid = nullptr;
    QVBoxLayout* m_column = nullptr;
    QSize m_size;
    ProgPanes* m_panes = nullptr;
    ProgrammingWorkflow* m_work = nullptr;
    std::function<void(MainHandBack&)> m_handBack;
    LinkRecovery* m_recovery = nullptr;
};

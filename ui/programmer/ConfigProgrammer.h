#pragma once
// The configuration programmer window (Form2): reads the dash's configuration into the image
// text, saves and opens *.KXC files, adds notes, burns an image and verifies it. It borrows
// the main window's port and hands it back on Exit.
#include "core/work/ConfigProgramming.h"
#include "ui/widgets/ProgrammingWindow.h"

class ImageTable;

class ConfigProgrammer : public ProgrammingWindow {
    Q_OBJECT
public:
    // Deletes itself when closed. The main window has stopped its poll and lent the port.
    ConfigProgrammer(AppState& app, UserPrompts& prompts, MainHandBack& main, QWidget* parent = nullptr);
    ~ConfigProgrammer() override;

    ProgPanes& panes() { return m_panes; }
    ConfigProgramming& logic() { return m_logic; }

    ImageTable* Table = nullptr; // the image's values, edited one at a time

protected:
    void showButtons() override;
    void toggleDetails() override;

private:
    void buildPanes(UserPrompts& prompts);

    ProgPanes m_panes;
    ConfigProgramming m_logic;
    QWidget* m_details = nullptr;
};

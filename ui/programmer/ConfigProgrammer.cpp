/*
 * Builds the configuration programmer window on top of ProgrammingWindow. The constructor passes
 * the captions, tips and sizes to build(), adds its own panes and the value table, sets the
 * opening state and then binds the read and save actions of the ConfigProgramming logic. The
 * summary pane and a splitter holding the three detail panes share one grid cell, and
 * toggleDetails shows exactly one of the two. showButtons extends the base's button update: it
 * locks the table while the panes are busy and picks strong or pale button colours.
 */
#include "ui/programmer/ConfigProgrammer.h"

#include "ui/programmer/ImageTable.h"
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>

namespace {

// Returns one stylesheet for the given background; text is black while enabled, and a disabled
// button gets a fixed grey look whatever background was asked for. For example,
// buttonStyle("#40c040") puts #40c040 into the enabled rule only.
QString buttonStyle(const char* background)
{
    return QStringLiteral("QPushButton { background-color: %1; color: black; border: 1px solid #707070; "
                          "border-radius: 3px; padding: 4px 10px; }"
                          "QPushButton:disabled { color: #8a8a8a; background-color: #e6e6e6; }")
        .arg(QLatin1String(background));
}

} // namespace

// m_panes is declared before m_logic in the class, so it is already constructed when m_logic
// receives a reference to it here.
ConfigProgrammer::ConfigProgrammer(AppState& app, UserPrompts& prompts, MainHandBack& main, QWidget* parent)
    : ProgrammingWindow(app, prompts, main, parent), m_logic(app, m_panes, prompts)
{
    // The '&' in a caption marks the Alt-key mnemonic letter, as usual in Qt.
    build({.name = "Form2",
           .read = QStringLiteral("READ Dash ConFig"),
           .burn = QStringLiteral("BURN File to Dash"),
           .open = QStringLiteral("&Open ConFig File "),
           .save = QStringLiteral("&Save ConFig to File"),
           .note = QStringLiteral("Insert &Notes to ConFig"),
           .restoreTip = QStringLiteral("Burn a backup taken before an earlier burn, after the same review"),
           .messageTip = QStringLiteral("Double-click to switch between the summary and the detail panes"),
           .messageHeight = 34,
           .fileHeight = 40,
           .gap = 24,
           .size = QSize(1120, 720)});
    READecu_EEPROM->setStyleSheet(buttonStyle("#40c040"));
    buildPanes(prompts);
    // The window's opening state: nothing loaded.
    m_panes.setCaption(QStringLiteral("Quarvelin Dash Config v1.2"));
    m_panes.Text_ID.set(ByteText("Config Description") + CRLF);
    m_panes.setMessage("Quarvelin Dash Status", ProgPanes::Colour::Blue);
    // Save and burn stay off until something has been loaded, and the progress bar starts at zero.
    m_panes.setEnabled(ProgPanes::Button::save, false);
    m_panes.setEnabled(ProgPanes::Button::SENDecu_FILE, false);
    m_panes.setBar(0);
    // read and save forward to m_logic; the hand-back lambda uses the MainHandBack it is passed
    // rather than capturing one.
    bindTo({.work = m_logic,
            .link = m_logic.link(),
            .read = [this] { return m_logic.read(); },
            .save = [this] { return m_logic.saveFile(); },
            .handBack = [](MainHandBack& back) { back.programmerExit(); }});
}

// The table goes first: an editor still open would hand its text to the image edits gone before it.
ConfigProgrammer::~ConfigProgrammer() { delete Table; }

void ConfigProgrammer::buildPanes(UserPrompts& prompts)
{
    // Five character cells a TAB keeps the sixteen values of a dump line on screen.
    Text_ID = pane("Text_ID", 5, this);
    // The image, debug and verify panes are stacked in this splitter, which starts hidden so the
    // summary shows first.
    auto* details = new QSplitter(Qt::Vertical, this);
    details->setObjectName(QStringLiteral("details"));
    LogText = pane("LogText", 5, details);
    Text1 = pane("Text1", 5, details);
    LogText_Verify = pane("LogText_Verify", 5, details);
    // QSplitter shares the real height in these proportions, giving the image pane twice the share
    // of each of the other two.
    details->setSizes({400, 200, 200});
    details->hide();
    m_details = details;

    QGridLayout* g = grid();
    g->addWidget(Text_ID, 2, 0);
    // Same cell as Text_ID: the two take turns in one place instead of each needing its own room.
    g->addWidget(m_details, 2, 0);
    // The table edits the ImageEdits owned by m_logic, which is why the destructor deletes the
    // table first.
    Table = new ImageTable(m_logic.edits(), prompts, this);
    g->addWidget(Table, 0, 1, 3, 1);
    g->addLayout(commandColumn(), 0, 2, 4, 1);
    auto* hint = new QLabel(QStringLiteral("Double-click the status line to switch between the summary and the "
                                           "image, debug and verify panes."),
                            this);
    hint->setStyleSheet(QStringLiteral("color: #606060;"));
    g->addWidget(hint, 3, 0, 1, 2); // under the table too: the window stays narrow enough for a laptop
    g->setColumnStretch(0, 3);
    // With stretch 3 to 5, the value table gets the larger part of any extra width.
    g->setColumnStretch(1, 5);
}

void ConfigProgrammer::showButtons()
{
    ProgrammingWindow::showButtons();
    Table->setEnabled(!m_panes.busy()); // the text is being rewritten while the dash is read
    // Only the backgrounds change here; whether a button is enabled is left to the base class.
    const bool strong = m_panes.imageColours();
    save->setStyleSheet(buttonStyle(strong ? "#ffff00" : "#ffffc0"));
    SENDecu_FILE->setStyleSheet(buttonStyle(strong ? "#ff4040" : "#ffc0c0"));
}

void ConfigProgrammer::toggleDetails()
{
    // isVisibleTo(this) checks the pane relative to the window, so the toggle still works when the
    // window itself is not yet shown. For example, with the summary on screen, summary becomes
    // false: the summary is hidden and the details are shown.
    const bool summary = !Text_ID->isVisibleTo(this);
    Text_ID->setVisible(summary);
    m_details->setVisible(!summary);
}

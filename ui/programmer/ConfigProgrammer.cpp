#include "ui/programmer/ConfigProgrammer.h"
#include "ui/widgets/WindowPlacement.h"

#include "core/logs/DialogFolder.h"
#include "ui/programmer/ImageTable.h"
#include "ui/widgets/BackupListDialog.h"
#include "ui/widgets/BarIndicator.h"
#include "ui/widgets/BurnReviewDialog.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/LinkRecovery.h"
#include "ui/widgets/PaneView.h"
#include "ui/widgets/WindowLook.h"
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

using Button = ProgPanes::Button;

namespace {

QPlainTextEdit* pane(const char* name, QWidget* parent)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setReadOnly(true);
    t->setLineWrapMode(QPlainTextEdit::NoWrap); // both scroll bars
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    t->setFont(fixed);
    // Five character cells a TAB keeps the sixteen values of a dump line on screen.
    t->setTabStopDistance(QFontMetricsF(fixed).horizontalAdvance(QLatin1Char('0')) * 5);
    return t;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(40);
    return b;
}

QString buttonStyle(const char* background)
{
    return QStringLiteral("QPushButton { background-color: %1; color: black; border: 1px solid #707070; "
                          "border-radius: 3px; padding: 4px 10px; }"
                          "QPushButton:disabled { color: #8a8a8a; background-color: #e6e6e6; }")
        .arg(QLatin1String(background));
}

} // namespace

ConfigProgrammer::ConfigProgrammer(AppState& app, UserPrompts& prompts, MainHandBack& main, QWidget* parent)
    : QWidget(parent, Qt::Window), m_app(app), m_prompts(prompts), m_logic(app, m_panes, prompts),
      m_loan(*this, prompts, main, loanHooks())
{
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_logic.setStartFolder(dialogStartFolder(DialogKind::Configs));
    m_reviewer = std::make_unique<DialogReviewer>(this);
    m_logic.burnOptions().reviewer = m_reviewer.get();
    m_chooser = std::make_unique<DialogBackupChooser>(this);
    m_logic.burnOptions().chooser = m_chooser.get();
    build();
    WindowLook::applyStored(this);
    // The window's opening state: nothing loaded.
    m_panes.setCaption(QStringLiteral("Quarvelin Dash Config v1.2"));
    m_panes.Text_ID.set(ByteText("Config Description") + CRLF);
    m_panes.setMessage("Quarvelin Dash Status", ProgPanes::Colour::Blue);
    m_panes.setEnabled(Button::save, false);
    m_panes.setEnabled(Button::SENDecu_FILE, false);
    m_panes.setBar(0);
    bind();
    place();
    m_recovery = new LinkRecovery(
        m_app, main, m_panes,
        {[this] { return m_panes.busy(); }, [] {}, [this] { return m_logic.link().READ_DashID(); }}, this);
    m_recovery->sayWhatRestores();
}

// The table goes first: an editor still open would hand its text to the image edits gone before it.
ConfigProgrammer::~ConfigProgrammer() { delete Table; }

void ConfigProgrammer::build()
{
    READecu_EEPROM = button("READecu_EEPROM", QStringLiteral("READ Dash ConFig"), this);
    SENDecu_FILE = button("SENDecu_FILE", QStringLiteral("BURN File to Dash"), this);
    Note = button("Note", QStringLiteral("Insert &Notes to ConFig"), this);
    open = button("open", QStringLiteral("&Open ConFig File "), this);
    save = button("save", QStringLiteral("&Save ConFig to File"), this);
    RestoreBackup = button("RestoreBackup", QStringLiteral("Restore &Backup..."), this);
    RestoreBackup->setToolTip(QStringLiteral("Burn a backup taken before an earlier burn, after the same review"));
    EXIT = button("EXIT", QStringLiteral("E&xit"), this);
    READecu_EEPROM->setStyleSheet(buttonStyle("#40c040"));

    Label_Message = new ClickLabel(this);
    Label_Message->setObjectName(QStringLiteral("Label_Message"));
    Label_Message->setToolTip(QStringLiteral("Double-click to switch between the summary and the detail panes"));
    QFont big = Label_Message->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    Label_Message->setFont(big);
    Label_Message->setMinimumHeight(34);

    Bar32 = new BarIndicator(this);
    Bar32->setObjectName(QStringLiteral("Bar32"));

    Text_ID = pane("Text_ID", this);
    m_details = new QSplitter(Qt::Vertical, this);
    m_details->setObjectName(QStringLiteral("details"));
    LogText = pane("LogText", m_details);
    Text1 = pane("Text1", m_details);
    LogText_Verify = pane("LogText_Verify", m_details);
    static_cast<QSplitter*>(m_details)->setSizes({400, 200, 200});
    m_details->hide();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(12);
    grid->addWidget(Label_Message, 0, 0);
    grid->addWidget(Bar32, 1, 0);
    grid->addWidget(Text_ID, 2, 0);
    grid->addWidget(m_details, 2, 0);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    for (QPushButton* b : {READecu_EEPROM, SENDecu_FILE})
        column->addWidget(b);
    column->addSpacing(24);
    for (QPushButton* b : {open, save, Note})
        column->addWidget(b);
    column->addSpacing(24);
    column->addWidget(RestoreBackup);
    column->addStretch(1);
    column->addWidget(EXIT);
    Table = new ImageTable(m_logic.edits(), m_prompts, this);
    grid->addWidget(Table, 0, 1, 3, 1);
    grid->addLayout(column, 0, 2, 4, 1);
    auto* hint = new QLabel(QStringLiteral("Double-click the status line to switch between the summary and the "
                                           "image, debug and verify panes."),
                            this);
    hint->setStyleSheet(QStringLiteral("color: #606060;"));
    grid->addWidget(hint, 3, 0, 1, 2); // under the table too: the window stays narrow enough for a laptop
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 5);

    connect(READecu_EEPROM, &QPushButton::clicked, this, [this] { m_logic.read(); });
    connect(SENDecu_FILE, &QPushButton::clicked, this, [this] { m_logic.burn(); });
    connect(open, &QPushButton::clicked, this, [this] {
        if (m_logic.openFile())
            LogText->setFocus();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        if (m_logic.saveFile())
            LogText->setFocus();
    });
    connect(Note, &QPushButton::clicked, this, [this] { m_logic.addNote(); });
    connect(RestoreBackup, &QPushButton::clicked, this, [this] { m_logic.restoreBackup(); });
    connect(EXIT, &QPushButton::clicked, this, &ConfigProgrammer::exitCommand);
    connect(Label_Message, &ClickLabel::doubleClicked, this, &ConfigProgrammer::toggleSummary);
}

void ConfigProgrammer::bind()
{
    const struct {
        ByteTextModel* model;
        QPlainTextEdit* view;
        bool followEnd;
    } panes[] = {{&m_panes.LogText, LogText, false},
                 {&m_panes.LogText_Verify, LogText_Verify, false},
                 {&m_panes.Text1, Text1, true},
                 {&m_panes.Text_ID, Text_ID, false}};
    for (const auto& p : panes)
        new PaneView(*p.model, p.view, p.followEnd);
    auto message = [this] {
        Label_Message->setText(toDisplay(m_panes.message()));
        Label_Message->setStyleSheet(PaneView::colourStyle(m_panes.messageColour()));
    };
    message();
    connect(&m_panes, &ProgPanes::messageChanged, this, message);
    Bar32->setValue(m_panes.bar());
    connect(&m_panes, &ProgPanes::barChanged, Bar32, &BarIndicator::setValue);
    setWindowTitle(m_panes.caption());
    connect(&m_panes, &ProgPanes::captionChanged, this, [this] { setWindowTitle(m_panes.caption()); });
    showButtons();
    connect(&m_panes, &ProgPanes::buttonsChanged, this, &ConfigProgrammer::showButtons);
    connect(&m_panes, &ProgPanes::busyChanged, this, &ConfigProgrammer::showButtons);
}

void ConfigProgrammer::showButtons()
{
    // While a read or a burn waits on the dash no other command may start.
    const bool idle = !m_panes.busy();
    READecu_EEPROM->setEnabled(idle && m_panes.enabled(Button::READecu_EEPROM));
    SENDecu_FILE->setEnabled(idle && m_panes.enabled(Button::SENDecu_FILE));
    save->setEnabled(idle && m_panes.enabled(Button::save));
    open->setEnabled(idle);
    Note->setEnabled(idle);
    RestoreBackup->setEnabled(idle);
    EXIT->setEnabled(idle);
    Table->setEnabled(idle); // the text is being rewritten while the dash is read
    const bool strong = m_panes.imageColours();
    save->setStyleSheet(buttonStyle(strong ? "#ffff00" : "#ffffc0"));
    SENDecu_FILE->setStyleSheet(buttonStyle(strong ? "#ff4040" : "#ffc0c0"));
}

void ConfigProgrammer::place() { WindowPlacement::placeSized(this, QSize(1120, 720), {12000, 9600, 50}); }

void ConfigProgrammer::toggleSummary()
{
    const bool summary = !Text_ID->isVisibleTo(this);
    Text_ID->setVisible(summary);
    m_details->setVisible(!summary);
}

PortLoan::Hooks ConfigProgrammer::loanHooks()
{
    // Never gone while one of its own waits is on the stack; unsaved work is asked about.
    return {[this] { return m_panes.busy(); }, [this] { return m_logic.settleUnsaved(); },
            [](MainHandBack& main) { main.programmerExit(); }};
}

void ConfigProgrammer::exitCommand() { m_loan.exit(); }

void ConfigProgrammer::closeEvent(QCloseEvent* event) { m_loan.close(event); }

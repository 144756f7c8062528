/*
 * Common frame of the read and burn windows. build lays out the command column, message and bar
 * from a Shape, and bindTo then ties the buttons and panes to a ProgrammingWorkflow. The calls
 * must come in that order, with the pane editors already made, because bindPanes binds LogText,
 * LogText_Verify, Text1 and Text_ID. Button states follow the panes' busy flag and enabled set.
 * Exit and close go through PortLoan, LinkRecovery takes over when the cable drops, and the window
 * deletes itself once closed.
 */
#include "ui/widgets/ProgrammingWindow.h"

#include "core/logs/DialogFolder.h"
#include "ui/widgets/BackupListDialog.h"
#include "ui/widgets/BarIndicator.h"
#include "ui/widgets/BurnReviewDialog.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/LinkRecovery.h"
#include "ui/widgets/PaneView.h"
#include "ui/widgets/WindowLook.h"
#include "ui/widgets/WindowPlacement.h"
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using Button = ProgPanes::Button;

ProgrammingWindow::ProgrammingWindow(AppState& app, UserPrompts& prompts, MainHandBack& main, QWidget* parent)
    : QWidget(parent, Qt::Window), m_app(app), m_main(main),
      // Never gone while one of its own waits is on the stack; unsaved work is asked about.
      m_loan(*this, prompts, main,
             {[this] { return m_panes && m_panes->busy(); }, [this] { return !m_work || m_work->settleUnsaved(); },
              [this](MainHandBack& back) {
                  // The hand-back is set only by bindTo; until then Exit closes the window without
                  // handing the port back.
                  if (m_handBack)
                      m_handBack(back);
              }})
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Owned by the window and lent to the workflow's burn options in bindTo, so they live exactly
    // as long as the window.
    m_reviewer = std::make_unique<DialogReviewer>(this);
    m_chooser = std::make_unique<DialogBackupChooser>(this);
}

ProgrammingWindow::~ProgrammingWindow() = default;

QPlainTextEdit* ProgrammingWindow::pane(const char* name, int tabChars, QWidget* parent)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setReadOnly(true);
    t->setLineWrapMode(QPlainTextEdit::NoWrap); // both scroll bars
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    t->setFont(fixed);
    // Tab stops are tabChars digit widths of the fixed font; for example, 8 puts a stop every
    // eight characters.
    t->setTabStopDistance(QFontMetricsF(fixed).horizontalAdvance(QLatin1Char('0')) * tabChars);
    return t;
}

QPushButton* ProgrammingWindow::button(const char* name, const QString& caption, QWidget* parent, int height)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(height);
    return b;
}

void ProgrammingWindow::build(const Shape& shape, std::initializer_list<QPushButton*> leading)
{
    setObjectName(QLatin1String(shape.name));
    m_size = shape.size;
    READecu_EEPROM = button("READecu_EEPROM", shape.read, this, 40);
    SENDecu_FILE = button("SENDecu_FILE", shape.burn, this, 40);
    open = button("open", shape.open, this, shape.fileHeight);
    save = button("save", shape.save, this, shape.fileHeight);
    Note = button("Note", shape.note, this, shape.fileHeight);
    RestoreBackup = button("RestoreBackup", QStringLiteral("Restore &Backup..."), this, shape.fileHeight);
    RestoreBackup->setToolTip(shape.restoreTip);
    EXIT = button("EXIT", QStringLiteral("E&xit"), this, 40);

    Label_Message = new ClickLabel(this);
    Label_Message->setObjectName(QStringLiteral("Label_Message"));
    Label_Message->setToolTip(shape.messageTip);
    QFont big = Label_Message->font();
    // The message uses 1.4 times the default point size, in bold.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    Label_Message->setFont(big);
    Label_Message->setMinimumHeight(shape.messageHeight);

    Bar32 = new BarIndicator(this);
    Bar32->setObjectName(QStringLiteral("Bar32"));

    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(10, 10, 10, 10);
    m_grid->setHorizontalSpacing(12);
    m_grid->addWidget(Label_Message, 0, 0);
    m_grid->addWidget(Bar32, 1, 0);
    // Row 2 takes all spare height; rows 0 and 1 keep their natural size.
    m_grid->setRowStretch(2, 1); // the panes' row

    // Made without a parent, so the column shows only once it is added to a layout.
    m_column = new QVBoxLayout;
    m_column->setSpacing(8);
    // Any leading buttons from the caller go above Read and Burn.
    for (QPushButton* b : leading)
        m_column->addWidget(b);
    for (QPushButton* b : {READecu_EEPROM, SENDecu_FILE})
        m_column->addWidget(b);
    m_column->addSpacing(shape.gap);
    for (QPushButton* b : {open, save, Note})
        m_column->addWidget(b);
    m_column->addSpacing(shape.gap);
    m_column->addWidget(RestoreBackup);
    m_column->addStretch(1);
    m_column->addWidget(EXIT);
}

void ProgrammingWindow::bindTo(const Workflow& work)
{
    m_work = &work.work;
    m_panes = &m_work->panes();
    m_handBack = work.handBack;
    // The reviewer's and chooser's dialogs open over this window.
    m_work->setStartFolder(dialogStartFolder(DialogKind::Configs));
    m_work->burnOptions().reviewer = m_reviewer.get();
    m_work->burnOptions().chooser = m_chooser.get();

    // The command's bool result is dropped for these buttons.
    auto run = [this](QPushButton* b, std::function<bool()> command) {
        connect(b, &QPushButton::clicked, this, [command = std::move(command)] { command(); });
    };
    // A file opened or saved: the text has the keys.
    auto runThenText = [this](QPushButton* b, std::function<bool()> command) {
        connect(b, &QPushButton::clicked, this, [this, command = std::move(command)] {
            // Focus moves to the log only on success.
            if (command())
                LogText->setFocus();
        });
    };
    ProgrammingWorkflow* w = m_work;
    run(READecu_EEPROM, work.read);
    // Burn, open, note and restore go straight to the workflow; read and save come as functions
    // from Workflow.
    run(SENDecu_FILE, [w] { return w->burn(); });
    runThenText(open, [w] { return w->openFile(); });
    runThenText(save, work.save);
    run(Note, [w] { return w->addNote(); });
    run(RestoreBackup, [w] { return w->restoreBackup(); });
    connect(EXIT, &QPushButton::clicked, this, [this] { m_loan.exit(); });
    connect(Label_Message, &ClickLabel::doubleClicked, this, &ProgrammingWindow::toggleDetails);

    WindowLook::applyStored(this);
    bindPanes();
    WindowPlacement::placeSized(this, m_size, {12000, 9600, 50});
    m_recovery = new LinkRecovery(
        m_app, m_main, *m_panes,
        {[this] { return m_panes->busy(); }, work.reopened, [&link = work.link] { return link.READ_DashID(); }}, this);
    // A backup waiting to be restored is announced as soon as the window is bound.
    m_recovery->sayWhatRestores();
}

void ProgrammingWindow::bindPanes()
{
    ProgPanes& panes = *m_panes;
    // Each view is owned by its editor; only Text1 scrolls to keep its last line in sight.
    new PaneView(panes.LogText, LogText, false);
    new PaneView(panes.LogText_Verify, LogText_Verify, false);
    new PaneView(panes.Text1, Text1, true);
    new PaneView(panes.Text_ID, Text_ID, false);
    auto message = [this] {
        Label_Message->setText(toDisplay(m_panes->message()));
        Label_Message->setStyleSheet(PaneView::colourStyle(m_panes->messageColour()));
    };
    // Each value is shown once now, then kept up to date by its signal.
    message();
    connect(&panes, &ProgPanes::messageChanged, this, message);
    Bar32->setValue(panes.bar());
    connect(&panes, &ProgPanes::barChanged, Bar32, &BarIndicator::setValue);
    setWindowTitle(panes.caption());
    connect(&panes, &ProgPanes::captionChanged, this, [this] { setWindowTitle(m_panes->caption()); });
    showButtons();
    connect(&panes, &ProgPanes::buttonsChanged, this, &ProgrammingWindow::showButtons);
    // The busy cursor and the button states change together on every busy change.
    connect(&panes, &ProgPanes::busyChanged, this, [this](bool busy) {
        if (busy)
            setCursor(Qt::BusyCursor);
        else
            unsetCursor();
        showButtons();
    });
}

void ProgrammingWindow::showButtons()
{
    // While a read or a burn waits on the dash no other command may start, and the window
    // stays until the exchange has ended.
    const bool idle = !m_panes->busy();
    // Read, Burn and Save need the window to be idle and the panes' permission; Open, Note,
    // Restore and Exit need only idle, so Exit cannot start while the dash is being talked to.
    READecu_EEPROM->setEnabled(idle && m_panes->enabled(Button::READecu_EEPROM));
    SENDecu_FILE->setEnabled(idle && m_panes->enabled(Button::SENDecu_FILE));
    save->setEnabled(idle && m_panes->enabled(Button::save));
    for (QPushButton* b : {open, Note, RestoreBackup, EXIT})
        b->setEnabled(idle);
}

// PortLoan may ignore the event, which keeps the window open.
void ProgrammingWindow::closeEvent(QCloseEvent* event) { m_loan.close(event); }

#include "ui/updater/FirmwareUpdater.h"
#include "ui/widgets/WindowPlacement.h"

#include "core/link/LinkBytes.h"
#include "core/logs/DialogFolder.h"
#include "ui/widgets/BackupListDialog.h"
#include "ui/widgets/BarIndicator.h"
#include "ui/widgets/BurnReviewDialog.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/LinkRecovery.h"
#include "ui/widgets/PaneView.h"
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

using Button = ProgPanes::Button;
using Colour = ProgPanes::Colour;

namespace {

// A read-only pane under a short caption. tabChars: the width of a tab stop in characters, so
// that a line of 16 values fits the pane.
QPlainTextEdit* pane(const char* name, const QString& caption, int tabChars, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* title = new QLabel(caption, box);
    title->setStyleSheet(QStringLiteral("color: #404040; font-weight: bold;"));
    auto* t = new QPlainTextEdit(box);
    t->setObjectName(QLatin1String(name));
    t->setReadOnly(true);
    t->setLineWrapMode(QPlainTextEdit::NoWrap); // both scroll bars
    t->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    t->setTabStopDistance(t->fontMetrics().horizontalAdvance(QString(tabChars, QLatin1Char('0'))));
    title->setBuddy(t);
    column->addWidget(title);
    column->addWidget(t, 1);
    return t;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent, int height = 34)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(height);
    return b;
}

} // namespace

FirmwareUpdater::FirmwareUpdater(AppState& app, UserPrompts& prompts, MainHandBack& main, QWidget* parent)
    : QWidget(parent, Qt::Window), m_app(app), m_prompts(prompts), m_logic(app, m_panes, prompts), m_service(m_logic),
      m_loan(*this, prompts, main, loanHooks())
{
    setObjectName(QStringLiteral("Form7"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_logic.setStartFolder(dialogStartFolder(DialogKind::Configs));
    m_reviewer = std::make_unique<DialogReviewer>(this);
    m_logic.burnOptions().reviewer = m_reviewer.get();
    m_chooser = std::make_unique<DialogBackupChooser>(this);
    m_logic.burnOptions().chooser = m_chooser.get();
    build();
    m_panes.reset(); // every opening starts from the initial texts and button states
    bind();
    place();
    m_panes.setBar(0);
    m_recovery = new LinkRecovery(m_app, main, m_panes,
                                  {[this] { return m_panes.busy(); },
                                   [this] {
                                       if (m_app.MSComm1)
                                           m_app.MSComm1->output(ByteText(1, LinkBytes::EngineSide));
                                   },
                                   [this] { return m_logic.link().READ_DashID(); }},
                                  this);
    m_recovery->sayWhatRestores();
}

FirmwareUpdater::~FirmwareUpdater() = default;

void FirmwareUpdater::build()
{
    READflash_ECU = button("READflash_ECU", QStringLiteral("READflash_ECU"), this, 40);
    READecu_EEPROM = button("READecu_EEPROM", QStringLiteral("READ E.C.U. MAP"), this, 40);
    SENDecu_FILE = button("SENDecu_FILE", QStringLiteral("BURN File to E.C.U."), this, 40);
    save = button("save", QStringLiteral("&Save MAP to File"), this);
    open = button("open", QStringLiteral("&Open File MAP"), this);
    Note = button("Note", QStringLiteral("Insert &Notes to MAP"), this);
    RestoreBackup = button("RestoreBackup", QStringLiteral("Restore &Backup..."), this);
    RestoreBackup->setToolTip(QStringLiteral("Burn a map backup taken before an earlier burn, after the same review"));
    EXIT = button("EXIT", QStringLiteral("E&xit"), this, 40);

    auto* serviceBox = new QGroupBox(QStringLiteral("Service"), this);
    serviceBox->setObjectName(QStringLiteral("serviceBox"));
    const struct {
        int n;
        const char* caption;
    } commands[] = {{1, "16 bytes"},   {2, "4 bytes"},      {3, "Setup BLK address"}, {4, "dec Epage"},
                    {5, "inc Epage"},  {6, "Read ECU Ram"}, {7, "Block Read CMD"},    {8, "MASS Erase"},
                    {10, "incN =254"}, {11, "incN"}};
    for (const auto& c : commands) {
        const QByteArray name = "Command" + QByteArray::number(c.n);
        Command[size_t(c.n)] = button(name.constData(), QString::fromLatin1(c.caption), serviceBox, 30);
    }
    RESET = button("RESET", QStringLiteral("RESET"), serviceBox, 30);
    READ_Buffer = button("READ_Buffer", QStringLiteral("Read_Buffer no#"), serviceBox, 30);
    READ_ECUscreens = button("READ_ECUscreens", QStringLiteral("Read Screens"), serviceBox, 30);
    DeCode_ARRAY = button("DeCode_ARRAY", QStringLiteral("DeCode_ARRAY"), serviceBox, 30);
    Write_ARRAY = button("Write_ARRAY", QStringLiteral("Write_ARRAY"), serviceBox, 30);
    auto* serviceGrid = new QGridLayout(serviceBox);
    serviceGrid->setSpacing(6);
    const QList<QPushButton*> serviceButtons = {Command[1],   Command[2],  Command[3],  Command[4],  Command[5],
                                                Command[6],   Command[7],  Command[8],  READ_Buffer, READ_ECUscreens,
                                                DeCode_ARRAY, Write_ARRAY, Command[10], Command[11], RESET};
    for (int i = 0; i < serviceButtons.size(); ++i)
        serviceGrid->addWidget(serviceButtons[i], i / 8, i % 8);

    Label_Message = new ClickLabel(this);
    Label_Message->setObjectName(QStringLiteral("Label_Message"));
    Label_Message->setToolTip(QStringLiteral("Double-click to show or hide the map description"));
    QFont big = Label_Message->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    Label_Message->setFont(big);
    Label_Message->setMinimumHeight(32);

    Bar32 = new BarIndicator(this);
    Bar32->setObjectName(QStringLiteral("Bar32"));

    auto* texts = new QSplitter(Qt::Horizontal, this);
    texts->setObjectName(QStringLiteral("texts"));
    auto* left = new QSplitter(Qt::Vertical, texts);
    LogText = pane("LogText", QStringLiteral("Map text"), 4, left);
    LogText_Verify = pane("LogText_Verify", QStringLiteral("Flash hex dump / burn read-back"), 4, left);
    auto* right = new QSplitter(Qt::Vertical, texts);
    Text_ID = pane("Text_ID", QStringLiteral("Map description"), 8, right);
    Text1 = pane("Text1", QStringLiteral("E.C.U. exchanges"), 8, right);
    left->setSizes({330, 200});
    right->setSizes({200, 330});
    texts->setSizes({700, 360});
    LogText->setToolTip(QStringLiteral("Map text: a flash read, a map read or an opened map file"));
    LogText_Verify->setToolTip(QStringLiteral("Hex dump of a flash read, or the read-back of a burn"));
    Text1->setToolTip(QStringLiteral("Exchanges with the E.C.U."));
    Text_ID->setToolTip(QStringLiteral("Map description"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(12);
    grid->addWidget(Label_Message, 0, 0);
    grid->addWidget(Bar32, 1, 0);
    grid->addWidget(texts, 2, 0);
    grid->addWidget(serviceBox, 3, 0, 1, 2);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    for (QPushButton* b : {READflash_ECU, READecu_EEPROM, SENDecu_FILE})
        column->addWidget(b);
    column->addSpacing(20);
    for (QPushButton* b : {open, save, Note})
        column->addWidget(b);
    column->addSpacing(20);
    column->addWidget(RestoreBackup);
    column->addStretch(1);
    column->addWidget(EXIT);
    grid->addLayout(column, 0, 1, 3, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);

    auto focusText = [this](bool done) {
        if (done)
            LogText->setFocus();
    };
    connect(READflash_ECU, &QPushButton::clicked, this, [this] { m_logic.readFlash(); });
    connect(READecu_EEPROM, &QPushButton::clicked, this, [this] { m_logic.readMap(); });
    connect(SENDecu_FILE, &QPushButton::clicked, this, [this] { m_logic.burn(); });
    connect(save, &QPushButton::clicked, this, [this, focusText] { focusText(m_logic.saveMap()); });
    connect(open, &QPushButton::clicked, this, [this, focusText] { focusText(m_logic.openMap()); });
    connect(Note, &QPushButton::clicked, this, [this] { m_logic.addNote(); });
    connect(RestoreBackup, &QPushButton::clicked, this, [this] { m_logic.restoreBackup(); });
    connect(EXIT, &QPushButton::clicked, this, &FirmwareUpdater::exitCommand);
    connect(Command[1], &QPushButton::clicked, this, [this] { m_service.Command1(); });
    connect(Command[2], &QPushButton::clicked, this, [this] { m_service.Command2(); });
    connect(Command[3], &QPushButton::clicked, this, [this] { m_service.Command3(); });
    connect(Command[4], &QPushButton::clicked, this, [this] { m_service.Command4(); });
    connect(Command[5], &QPushButton::clicked, this, [this] { m_service.Command5(); });
    connect(Command[6], &QPushButton::clicked, this, [this] { m_service.Command6(); });
    connect(Command[7], &QPushButton::clicked, this, [this] { m_service.Command7(); });
    connect(Command[8], &QPushButton::clicked, this, [this] { m_service.Command8(); });
    connect(Command[10], &QPushButton::clicked, this, [this] { m_service.Command10(); });
    connect(Command[11], &QPushButton::clicked, this, [this] { m_service.Command11(); });
    connect(RESET, &QPushButton::clicked, this, [this] { m_logic.reset(); });
    connect(READ_Buffer, &QPushButton::clicked, this, [this] { m_service.READ_Buffer(); });
    connect(READ_ECUscreens, &QPushButton::clicked, this, [this] { m_service.READ_ECUscreens(); });
    connect(DeCode_ARRAY, &QPushButton::clicked, this, [this] { m_service.DeCode_ARRAY(); });
    connect(Write_ARRAY, &QPushButton::clicked, this, [this] { m_service.Write_ARRAY(); });
    connect(Label_Message, &ClickLabel::doubleClicked, this, &FirmwareUpdater::toggleDescription);
}

void FirmwareUpdater::bind()
{
    new PaneView(m_panes.LogText, LogText, false);
    new PaneView(m_panes.LogText_Verify, LogText_Verify, false);
    new PaneView(m_panes.Text1, Text1, true);
    new PaneView(m_panes.Text_ID, Text_ID, false);
    auto message = [this] {
        Label_Message->setText(toDisplay(m_panes.message()));
        Label_Message->setStyleSheet(PaneView::colourStyle(m_panes.messageColour()));
    };
    message();
    connect(&m_panes, &ProgPanes::messageChanged, this, message);
    showText1Colour();
    connect(&m_panes, &UpdaterPanes::text1ColourChanged, this, &FirmwareUpdater::showText1Colour);
    Bar32->setValue(m_panes.bar());
    connect(&m_panes, &ProgPanes::barChanged, Bar32, &BarIndicator::setValue);
    setWindowTitle(m_panes.caption());
    connect(&m_panes, &ProgPanes::captionChanged, this, [this] { setWindowTitle(m_panes.caption()); });
    showButtons();
    connect(&m_panes, &ProgPanes::buttonsChanged, this, &FirmwareUpdater::showButtons);
    connect(&m_panes, &ProgPanes::busyChanged, this, [this](bool busy) {
        if (busy)
            setCursor(Qt::BusyCursor);
        else
            unsetCursor();
        showButtons();
    });
}

void FirmwareUpdater::showText1Colour()
{
    Text1->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(PaneView::colourStyle(m_panes.text1Colour())));
}

void FirmwareUpdater::showButtons()
{
    // While an exchange waits on the unit no other user of the port may start, and the window
    // stays until the exchange has ended.
    const bool idle = !m_panes.busy();
    READflash_ECU->setEnabled(idle);
    READecu_EEPROM->setEnabled(idle && m_panes.enabled(Button::READecu_EEPROM));
    SENDecu_FILE->setEnabled(idle && m_panes.enabled(Button::SENDecu_FILE));
    save->setEnabled(idle && m_panes.enabled(Button::save));
    READ_ECUscreens->setEnabled(idle && m_panes.enabled(Button::READ_ECUscreens));
    for (QPushButton* b : {open, Note, RestoreBackup, EXIT, RESET, DeCode_ARRAY, Write_ARRAY})
        b->setEnabled(idle);
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8})
        Command[size_t(n)]->setEnabled(idle);
}

void FirmwareUpdater::place() { WindowPlacement::placeSized(this, QSize(1240, 760), {12000, 9600, 50}); }

void FirmwareUpdater::toggleDescription()
{
    QWidget* box = Text_ID->parentWidget(); // the pane with its caption
    box->setVisible(!box->isVisibleTo(this));
}

PortLoan::Hooks FirmwareUpdater::loanHooks()
{
    // Never gone while one of its own waits is on the stack; unsaved work is asked about.
    return {[this] { return m_panes.busy(); }, [this] { return m_logic.settleUnsaved(); },
            [](MainHandBack& main) { main.updaterExit(); }};
}

void FirmwareUpdater::exitCommand() { m_loan.exit(); }

void FirmwareUpdater::closeEvent(QCloseEvent* event) { m_loan.close(event); }

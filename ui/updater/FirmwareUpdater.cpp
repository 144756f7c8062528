/*
 * Builds the firmware updater window on the shared ProgrammingWindow frame. It adds its own
 * flash-read button, a grid of service buttons and four captioned text panes, wires each button to
 * MapUpdating or ServiceCommands, and binds read, save, reopen and hand-back callbacks. m_logic is
 * built from m_panes and m_service from m_logic, so their order of declaration matters.
 * showButtons layers this window's idle rule over the base's enabling.
 */
#include "ui/updater/FirmwareUpdater.h"

#include "core/link/LinkBytes.h"
#include "ui/widgets/PaneView.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

// A pane under a short caption.
QPlainTextEdit* FirmwareUpdater::captioned(const char* name, const QString& caption, int tabChars, QWidget* parent)
{
    // The edit goes inside its own box with the caption rather than straight into parent. This
    // lets toggleDetails hide the caption and the pane together through parentWidget, and the
    // stretch of 1 gives the pane the spare height.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* title = new QLabel(caption, box);
    title->setStyleSheet(QStringLiteral("color: #404040; font-weight: bold;"));
    QPlainTextEdit* t = pane(name, tabChars, box);
    title->setBuddy(t);
    column->addWidget(title);
    column->addWidget(t, 1);
    return t;
}

FirmwareUpdater::FirmwareUpdater(AppState& app, UserPrompts& prompts, MainHandBack& main, QWidget* parent)
    : ProgrammingWindow(app, prompts, main, parent), m_logic(app, m_panes, prompts), m_service(m_logic)
{
    // The flash-read button is made before build so that it can be handed to build alongside the
    // standard commands.
    READflash_ECU = button("READflash_ECU", QStringLiteral("READflash_ECU"), this, 40);
    build({.name = "Form7",
           .read = QStringLiteral("READ E.C.U. MAP"),
           .burn = QStringLiteral("BURN File to E.C.U."),
           .open = QStringLiteral("&Open File MAP"),
           .save = QStringLiteral("&Save MAP to File"),
           .note = QStringLiteral("Insert &Notes to MAP"),
           .restoreTip = QStringLiteral("Burn a map backup taken before an earlier burn, after the same review"),
           .messageTip = QStringLiteral("Double-click to show or hide the map description"),
           .messageHeight = 32,
           .fileHeight = 34,
           .gap = 20,
           .size = QSize(1240, 760)},
          {READflash_ECU});
    // The service box is built first and handed to buildPanes, which places it in the base grid
    // under the panes.
    buildPanes(buildService());
    connect(READflash_ECU, &QPushButton::clicked, this, [this] { m_logic.readFlash(); });
    m_panes.reset(); // every opening starts from the initial texts and button states
    // The colour is shown directly once after reset, because the change signal is only connected
    // on the next line.
    showText1Colour();
    connect(&m_panes, &UpdaterPanes::text1ColourChanged, this, &FirmwareUpdater::showText1Colour);
    bindTo({.work = m_logic,
            .link = m_logic.link(),
            .read = [this] { return m_logic.readMap(); },
            .save = [this] { return m_logic.saveMap(); },
            // Back to the engine side, as the main window left it.
            .reopened =
                [this] {
                    // A null port is skipped. Otherwise a single EngineSide byte is sent whenever
                    // the window reopens.
                    if (this->app().MSComm1)
                        this->app().MSComm1->output(ByteText(1, LinkBytes::EngineSide));
                },
            .handBack = [](MainHandBack& back) { back.updaterExit(); }});
}

FirmwareUpdater::~FirmwareUpdater() = default;

QWidget* FirmwareUpdater::buildService()
{
    auto* serviceBox = new QGroupBox(QStringLiteral("Service"), this);
    serviceBox->setObjectName(QStringLiteral("serviceBox"));
    // Each entry pairs a button number with its caption and action. There is no entry 9, so
    // Command[9] stays null, and Command[0] is never used.
    const struct {
        int n;
        const char* caption;
        std::function<void()> run;
    } commands[] = {{1, "16 bytes", [this] { m_service.Command1(); }},
                    {2, "4 bytes", [this] { m_service.Command2(); }},
                    {3, "Setup BLK address", [this] { m_service.Command3(); }},
                    {4, "dec Epage", [this] { m_service.Command4(); }},
                    {5, "inc Epage", [this] { m_service.Command5(); }},
                    {6, "Read ECU Ram", [this] { m_service.Command6(); }},
                    {7, "Block Read CMD", [this] { m_service.Command7(); }},
                    {8, "MASS Erase", [this] { m_service.Command8(); }},
                    {10, "incN =254", [this] { m_service.Command10(); }},
                    {11, "incN", [this] { m_service.Command11(); }}};
    for (const auto& c : commands) {
        // Object names follow the number, for example "Command10" for entry 10.
        const QByteArray name = "Command" + QByteArray::number(c.n);
        Command[size_t(c.n)] = button(name.constData(), QString::fromLatin1(c.caption), serviceBox, 30);
        connect(Command[size_t(c.n)], &QPushButton::clicked, this, c.run);
    }
    RESET = button("RESET", QStringLiteral("RESET"), serviceBox, 30);
    READ_Buffer = button("READ_Buffer", QStringLiteral("Read_Buffer no#"), serviceBox, 30);
    READ_ECUscreens = button("READ_ECUscreens", QStringLiteral("Read Screens"), serviceBox, 30);
    DeCode_ARRAY = button("DeCode_ARRAY", QStringLiteral("DeCode_ARRAY"), serviceBox, 30);
    Write_ARRAY = button("Write_ARRAY", QStringLiteral("Write_ARRAY"), serviceBox, 30);
    connect(RESET, &QPushButton::clicked, this, [this] { m_logic.reset(); });
    connect(READ_Buffer, &QPushButton::clicked, this, [this] { m_service.READ_Buffer(); });
    connect(READ_ECUscreens, &QPushButton::clicked, this, [this] { m_service.READ_ECUscreens(); });
    connect(DeCode_ARRAY, &QPushButton::clicked, this, [this] { m_service.DeCode_ARRAY(); });
    connect(Write_ARRAY, &QPushButton::clicked, this, [this] { m_service.Write_ARRAY(); });

    auto* serviceGrid = new QGridLayout(serviceBox);
    serviceGrid->setSpacing(6);
    // The list order fixes the grid cell, at eight per row: index i goes to row i/8, column i%8.
    // So READ_Buffer (index 8) lands at row 1, column 0, and RESET (index 14) at row 1, column 6.
    const QList<QPushButton*> serviceButtons = {Command[1],   Command[2],  Command[3],  Command[4],  Command[5],
                                                Command[6],   Command[7],  Command[8],  READ_Buffer, READ_ECUscreens,
                                                DeCode_ARRAY, Write_ARRAY, Command[10], Command[11], RESET};
    for (int i = 0; i < serviceButtons.size(); ++i)
        serviceGrid->addWidget(serviceButtons[i], i / 8, i % 8);
    return serviceBox;
}

void FirmwareUpdater::buildPanes(QWidget* serviceBox)
{
    // The left column holds the map text over the hex dump, and the right column the description
    // over the exchanges. The sizes are starting pixel splits that the user can drag.
    auto* texts = new QSplitter(Qt::Horizontal, this);
    texts->setObjectName(QStringLiteral("texts"));
    auto* left = new QSplitter(Qt::Vertical, texts);
    LogText = captioned("LogText", QStringLiteral("Map text"), 4, left);
    LogText_Verify = captioned("LogText_Verify", QStringLiteral("Flash hex dump / burn read-back"), 4, left);
    auto* right = new QSplitter(Qt::Vertical, texts);
    Text_ID = captioned("Text_ID", QStringLiteral("Map description"), 8, right);
    Text1 = captioned("Text1", QStringLiteral("E.C.U. exchanges"), 8, right);
    left->setSizes({330, 200});
    right->setSizes({200, 330});
    texts->setSizes({700, 360});
    LogText->setToolTip(QStringLiteral("Map text: a flash read, a map read or an opened map file"));
    LogText_Verify->setToolTip(QStringLiteral("Hex dump of a flash read, or the read-back of a burn"));
    Text1->setToolTip(QStringLiteral("Exchanges with the E.C.U."));
    Text_ID->setToolTip(QStringLiteral("Map description"));

    QGridLayout* g = grid();
    // The panes sit in row 2 and the service box spans both columns of row 3. The command column
    // fills column 1 over rows 0–2, and stretching column 0 gives the panes any extra width.
    g->addWidget(texts, 2, 0);
    g->addWidget(serviceBox, 3, 0, 1, 2);
    g->addLayout(commandColumn(), 0, 1, 3, 1);
    g->setColumnStretch(0, 1);
}

void FirmwareUpdater::showText1Colour()
{
    // The type selector scopes the colour to the edit itself and keeps it off child widgets such
    // as its scroll bars.
    Text1->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(PaneView::colourStyle(m_panes.text1Colour())));
}

void FirmwareUpdater::showButtons()
{
    // The base rules apply first. Then every button of this window's own is disabled while the
    // panes are busy, and READ_ECUscreens also needs the panes' own flag. READ_Buffer and Commands
    // 10 and 11 are not touched here.
    ProgrammingWindow::showButtons();
    const bool idle = !m_panes.busy();
    READflash_ECU->setEnabled(idle);
    READ_ECUscreens->setEnabled(idle && m_panes.enabled(ProgPanes::Button::READ_ECUscreens));
    for (QPushButton* b : {RESET, DeCode_ARRAY, Write_ARRAY})
        b->setEnabled(idle);
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8})
        Command[size_t(n)]->setEnabled(idle);
}

void FirmwareUpdater::toggleDetails()
{
    // isVisibleTo(this) rather than isVisible keeps the toggle correct even while the window
    // itself is hidden.
    QWidget* box = Text_ID->parentWidget(); // the pane with its caption
    box->setVisible(!box->isVisibleTo(this));
}

/*
 * Checks the main window around the serial port with no real device. A Fixture builds a MainWindow
 * over an AppState whose port pointer is a ScriptedPort, records prompts and beeps, and calls
 * load() before any test looks at a widget. The tests cover the start-up face, the bytes written
 * on connect and reconnect, a failed open, disconnect and close, the screen-width placement
 * thresholds, the fixed help texts, and the lending buttons with and without a connection. Each
 * slot builds its own Fixture, so no port or window state carries from one test to the next.
 */
#include "core/port/DeviceMap.h"
#include "core/port/ScriptedPort.h"
#include "support/RecordingPrompts.h"
#include "ui/shell/DashFace.h"
#include "ui/shell/HelpPanel.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/ShapeWidget.h"
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// w is declared last, so it is destroyed before the state, port, prompts and devices it was built
// from.
struct Fixture {
    AppState state;
    ScriptedPort port;
    RecordingPrompts prompts;
    DeviceMap devices;
    std::unique_ptr<MainWindow> w;
    Fixture()
    {
        // The port is attached to the state before the window is built, so the window sees the
        // scripted port from construction on.
        state.MSComm1 = &port;
        w = std::make_unique<MainWindow>(state, prompts, devices);
        w->load();
    }
    QStringList lcd() const
    {
        QStringList out;
        for (int i = 1; i <= 4; ++i)
            out << w->face->LCD[size_t(i)]->text();
        return out;
    }
    QColor lcdColour() const { return backgroundOf(w->face->LCD[1]); }
};
// The four lines the face shows with no connection: at start-up, after a failed open and after a
// disconnect.
const QStringList kNotConnected{"<--------------->", "Quarvelin Dash", "Not Connected", "<--------------->"};
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // After load() no port is open, polling is off, the menus that need a dash are disabled,
    // Properties is usable and the help frame shows the no-connection text; no box has been shown
    // yet.
    void startUpState()
    {
        Fixture f;
        QCOMPARE(f.lcd(), kNotConnected);
        // The LCD, the output panel and the keypad all start in the same dark grey.
        QCOMPARE(f.lcdColour(), QColor(0x40, 0x40, 0x40));
        QCOMPARE(backgroundOf(f.w->face->OutPut1), QColor(0x40, 0x40, 0x40));
        QCOMPARE(f.w->face->button_up->colour(), QColor(0x40, 0x40, 0x40));
        QVERIFY(!f.port.portOpen());
        QVERIFY(!f.w->UpDATE_Timer->isActive());
        QVERIFY(!f.w->DashFunctions->isEnabled());
        QVERIFY(!f.w->LoadLOG->isEnabled());
        QVERIFY(!f.w->LoadlastLOG->isEnabled());
        QVERIFY(!f.w->RECstartStop->isEnabled());
        QVERIFY(f.w->properties->isEnabled());
        QVERIFY(f.w->disconnect->isChecked());
        QVERIFY(!f.w->COM1->isChecked());
        QVERIFY(!f.w->Frame1->isHidden());
        QVERIFY(f.w->face->Frame2->isHidden());
        QVERIFY(f.w->Frame1->HELP_Label2->isHidden());
        QCOMPARE(f.w->Frame1->HELP_Label3->text(), QStringLiteral("- No CONNECTION to Dash -"));
        QCOMPARE(f.w->BuFFer_Out->text(), QStringLiteral("No Connection"));
        QCOMPARE(f.w->face->led1->colour(), QColor(Qt::green));
        QCOMPARE(f.w->face->led2->colour(), QColor(Qt::red));
        QCOMPARE(f.w->windowTitle(), QStringLiteral("Quarvelin Dash Editor v1.2"));
        QVERIFY(f.prompts.boxes.isEmpty());
    }

    // A first connect writes two separate chunks, "*" and then the byte 252, sets the port to
    // binary input with a read length and receive threshold of one byte, and beeps once.
    void connectSendsStarThen252()
    {
        Fixture f;
        f.w->connectDash();
        QCOMPARE(f.port.writes(), (QList<QByteArray>{"*", QByteArray(1, char(252))}));
        QVERIFY(f.state.Connected);
        // Open is not connected: that is said once the dash answers.
        QCOMPARE(f.lcd(), (QStringList{"<--------------->", "Waiting for the", "dash to answer", "<--------------->"}));
        // Once the port is open the LCD turns blue, the prog key red and the arrow keys blue,
        // while the LCD text still waits for a reply.
        QCOMPARE(f.lcdColour(), QColor(Qt::blue));
        QCOMPARE(f.w->face->button_prog->colour(), QColor(Qt::red));
        QCOMPARE(f.w->face->button_left->colour(), QColor(Qt::blue));
        QCOMPARE(f.w->Frame1->HELP_Label3->text(), QStringLiteral("Port Settings: 500000,n,8,1\r\nPort Status: Com 1"));
        QVERIFY(!f.w->properties->isEnabled());
        QVERIFY(f.w->COM1->isChecked());
        QVERIFY(!f.w->disconnect->isChecked());
        QVERIFY(f.w->DashFunctions->isEnabled());
        // The poll timer runs at 150 ms after a connect; after the updater exits it runs at 2000
        // ms instead (see lendingWhileConnected).
        QVERIFY(f.w->UpDATE_Timer->isActive());
        QCOMPARE(f.w->UpDATE_Timer->interval(), 150);
        QCOMPARE(f.w->Frame1->HELP_Label1->text(), toDisplay(HelpPanel::connectedHelp1()));
        QVERIFY(!f.w->Frame1->HELP_Label2->isHidden());
        QCOMPARE(f.prompts.beeps, 1);
        QCOMPARE(f.port.inputMode(), SerialPort::InputMode::Binary);
        QCOMPARE(f.port.readLength(), 1);
        QCOMPARE(f.port.receiveThreshold(), 1);
    }

    void reconnectSendsOnly252()
    {
        Fixture f;
        f.w->connectDash();
        // Clearing the writes between the two connects isolates the second one.
        f.port.clearWritten();
        f.w->connectDash();
        // The second connect writes only the byte 252, opens the port again so opens() counts 2,
        // and adds no beep.
        QCOMPARE(f.port.written(), QByteArray(1, char(252)));
        QCOMPARE(f.port.opens(), 2);
        QVERIFY(f.state.Connected);
        QCOMPARE(f.prompts.beeps, 1);
    }

    void connectFailureShowsTheReason()
    {
        Fixture f;
        // failNextOpen gives the port a short reason and a longer hint; the box uses the fixed
        // text and a Stop icon, and the detail carries the port's hint plus a pointer to
        // Properties.
        f.port.failNextOpen(QStringLiteral("Com1 is not available"),
                            QStringLiteral("/dev/ttyUSB0: permission denied. Add your user to the dialout group"));
        f.w->connectDash();
        QCOMPARE(f.prompts.boxes.size(), 1);
        QCOMPARE(f.prompts.boxes[0].icon, BoxIcon::Stop);
        QCOMPARE(f.prompts.boxes[0].text,
                 QStringLiteral(" COM Port not Avaiable \r\n Setup com # port in Properties screen"));
        QVERIFY(f.prompts.boxes[0].detail.contains(QStringLiteral("dialout")));
        QVERIFY(f.prompts.boxes[0].detail.contains(QStringLiteral("Properties (Ctrl+P)")));
        QCOMPARE(f.prompts.beeps, 1);
        QVERIFY(!f.state.Connected);
        QCOMPARE(f.lcd(), kNotConnected);
        // After a failed open nothing is written and the face stays in the not-connected state.
        QVERIFY(f.port.written().isEmpty());
    }

    void disconnect()
    {
        Fixture f;
        // Disconnecting while never connected writes nothing and does not beep.
        f.w->disconnectDash();
        QVERIFY2(f.port.written().isEmpty(), "a closed port is sent nothing");
        QCOMPARE(f.prompts.beeps, 0);
        QCOMPARE(f.lcd(), kNotConnected);

        f.w->connectDash();
        // PollPaused is set before the second disconnect to check that disconnecting clears it.
        f.state.PollPaused = true;
        f.port.clearWritten();
        f.w->disconnectDash();
        QCOMPARE(f.port.written(), QByteArray("q"));
        QVERIFY(!f.port.portOpen());
        // Two beeps: one from the connect and one from this disconnect.
        QCOMPARE(f.prompts.beeps, 2);
        QVERIFY(!f.state.Connected);
        QVERIFY(!f.state.PollPaused);
        QVERIFY(!f.w->UpDATE_Timer->isActive());
        QCOMPARE(f.lcdColour(), QColor(0x40, 0x40, 0x40));
        QVERIFY(f.w->properties->isEnabled());
    }

    void closingSendsQOnlyWhenOpen()
    {
        // The close path runs twice, with the port open and with it closed; "q" is written only in
        // the first case.
        for (bool open : {true, false}) {
            Fixture f;
            int splashes = 0;
            // The splash callback asserts at the moment it runs that SplashMode is set and the
            // port is already shut, so the port must be closed before the exit splash.
            f.w->setExitSplash([&] {
                ++splashes;
                QVERIFY(f.state.SplashMode);
                QVERIFY(!f.port.portOpen());
            });
            if (open)
                f.w->connectDash();
            f.port.clearWritten();
            f.w->close();
            QCOMPARE(f.port.written(), open ? QByteArray("q") : QByteArray());
            QVERIFY(!f.port.portOpen());
            QVERIFY(!f.state.Connected);
            QCOMPARE(splashes, 1);
        }
    }

    void placement_data()
    {
        // The rows sit on each side of the two thresholds: up to 19000 twips maximises, 19001 to
        // 25100 centres at the top, and 25101 or more centres the window.
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("placement");
        QTest::newRow("narrow") << 15000 << int(MainWindow::Placement::Maximise);
        QTest::newRow("19000") << 19000 << int(MainWindow::Placement::Maximise);
        QTest::newRow("19001") << 19001 << int(MainWindow::Placement::TopCentre);
        QTest::newRow("25100") << 25100 << int(MainWindow::Placement::TopCentre);
        QTest::newRow("25101") << 25101 << int(MainWindow::Placement::Centre);
    }
    void placement()
    {
        QFETCH(int, twips);
        QFETCH(int, placement);
        QCOMPARE(int(MainWindow::placementFor(twips)), placement);
    }
    void twipsFromPixels()
    {
        // At 96 dpi a pixel is 15 twips (1440 per inch / 96): 1280 px gives 19200 twips, which
        // places the window TopCentre, and 1920 px gives 28800, which centres it.
        QCOMPARE(MainWindow::screenTwips(1280, 96), 19200);
        QCOMPARE(MainWindow::screenTwips(1920, 96), 28800);
    }

    void helpTexts()
    {
        // The help texts are compared as raw bytes, with their \r\n line ends and tabs, before any
        // toDisplay conversion.
        QCOMPARE(
            HelpPanel::functionKeyHelp(),
            QByteArray(
                "- Function keys -\r\n  (Ctrl + C) or (Space Bar) - Connect to Quarvelin Dash \r\n"
                "  (Ctrl + P)  - Setup Comm Port properties \r\n  (Ctrl + Q) or (Q) - Disconnect Quarvelin Dash \r\n"
                "\r\n  (Ctrl + F4) - EXIT Program"));
        QCOMPARE(
            HelpPanel::connectedHelp1(),
            QByteArray("- Programmer Navigation Keys -\r\n  ARROW KEYS   - Scroll between FUNCTION & Adjust points \r\n"
                       "\t  (P) OR (M)   - Switches between VIEW & PROG modes\r\n"
                       "\t  (PgUP) & (PgDn)  - Scroll between pages while in PROG mode\r\n"
                       "\t  (<) & (>)  - Scroll between pages while in PROG mode"));
        QCOMPARE(
            HelpPanel::connectedHelp2(),
            QByteArray(
                "- Short Cut PROG Keys -\r\n  (C)- COPY Data from last cell  (Del)- Clear Data cell\r\n"
                "\t  (+)- Fast PROG Increment  (-)  Fast PROG Decrement\r\n"
                "\t  (INS)- Insert Current Data cell for Copying \r\n"
                "\t  (HOME) or (Enter) - Start up Screen  (S)- Save Dash Config\r\n\r\n- Dash Navigation Keys -\r\n"
                "\t  (1)- Data screen 1, (2)- Data screen 2, (3)- Data screen 3\r\n"
                "\t  (4)- Data screen 4, (5)- Timing screen, (H)- Handset screen\r\n"
                "\t  (I)- Info screens ( [- Info pageUP, ] - Info page down )\r\n"
                "\t  (L)- UpLoad ALL LOGs  (K)- UpLoad last LOG (V)- View DaTaLog"));
        const QByteArray quick = HelpPanel::quickKeysText();
        // Splitting on '\n' alone leaves a '\r' at the end of every line but the last; 24 pieces
        // and no trailing CRLF mean 23 line breaks.
        const QList<QByteArray> lines = quick.split('\n');
        QCOMPARE(lines.size(), 24);
        QVERIFY(!quick.endsWith("\r\n"));
        QCOMPARE(lines[1], QByteArray("\t  ARROW KEYS   - Scroll between FUNCTION & Adjust points \r"));
        QCOMPARE(lines[10], QByteArray("\t  (HOME) or (Enter)- Start up Screen  (S)- Save Dash Config\r"));
        QCOMPARE(lines[21], QByteArray("  (Ctrl + Q)  or (Q) - Disconnect Quarvelin Dash \r"));
        QCOMPARE(lines[23], QByteArray("  (Ctrl + F4)  - EXIT Program"));
        QCOMPARE(lines[18], QByteArray("- Function keys -\r"));
    }

    void quickKeysBox()
    {
        Fixture f;
        // The hot-keys action shows the quick-keys text, passed through toDisplay, in an
        // Information box, and the window keeps key preview on.
        f.w->hotkeys->trigger();
        QCOMPARE(f.prompts.boxes.size(), 1);
        QCOMPARE(f.prompts.boxes[0].icon, BoxIcon::Information);
        QCOMPARE(f.prompts.boxes[0].text, toDisplay(HelpPanel::quickKeysText()));
        QVERIFY(f.w->keyPreview());
    }

    void lendingWhileNotConnected()
    {
        Fixture f;
        // value(0) yields a default box when none was shown, so a missing box fails the text
        // compare instead of indexing out of range.
        f.w->ScreenShots->trigger();
        QCOMPARE(f.prompts.beeps, 1);
        QCOMPARE(f.prompts.boxes.value(0).text, QStringLiteral(" Dash not Connected to computer "));
        QCOMPARE(f.prompts.boxes.value(0).icon, BoxIcon::Stop);
        // Without a connection, pause shows no second box and leaves polling unpaused, and Flash
        // writes nothing to the closed port.
        f.w->pause->click();
        QCOMPARE(f.prompts.boxes.size(), 1);
        QVERIFY(!f.state.PollPaused);
        f.w->Flash->click();
        QVERIFY(f.port.written().isEmpty());
    }

    void lendingWhileConnected()
    {
        Fixture f;
        f.w->connectDash();
        f.port.clearWritten();
        f.w->Flash->click();
        // With a connection, Flash writes the byte 253, pauses polling and stops the timer.
        QCOMPARE(f.port.written(), QByteArray(1, char(253)));
        QVERIFY(f.state.PollPaused);
        QVERIFY(!f.w->UpDATE_Timer->isActive());
        f.port.clearWritten();
        f.w->updaterExit();
        // The literal is split in two so the hex escape ends before "d"; written as one string,
        // "\xFCd" would read the d as one more hex digit.
        QCOMPARE(f.port.written(), QByteArray("\xFC"
                                              "d"));
        QVERIFY(!f.state.PollPaused);
        // After the updater exits, the byte 252 and "d" are written, the pause is cleared and
        // polling resumes at 2000 ms.
        QCOMPARE(f.w->UpDATE_Timer->interval(), 2000);
        QVERIFY(f.w->UpDATE_Timer->isActive());
    }

    void resumeWhileNotConnectedSendsNothing()
    {
        Fixture f;
        // PauseOFF starts the timer even while not connected; the 350 ms wait lets it tick, and no
        // tick writes to the closed port.
        f.w->PauseOFF->click();
        QVERIFY(f.w->UpDATE_Timer->isActive());
        QTest::qWait(350);
        QVERIFY(f.port.written().isEmpty());
    }

    void panelToggle()
    {
        Fixture f;
        // The window must be shown first, because isVisible() is false for every child of a hidden
        // window.
        f.w->show();
        QVERIFY(f.w->Frame1->isVisible());
        // togglePanel swaps the help frame for the raw-output and refs views, and a second call
        // swaps them back.
        f.w->togglePanel();
        QVERIFY(f.w->BuFFer_Out->isVisible());
        QVERIFY(f.w->REFs_OUTput->isVisible());
        QVERIFY(!f.w->Frame1->isVisible());
        f.w->togglePanel();
        QVERIFY(f.w->Frame1->isVisible());
        QVERIFY(!f.w->BuFFer_Out->isVisible());
    }
};

QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"

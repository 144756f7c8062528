// The main window's live side against a scripted port: replies drawn, keys sent, time-out.
#include "core/port/DeviceMap.h"
#include "core/port/ScriptedPort.h"
#include "support/RecordingPrompts.h"
#include "ui/shell/DashFace.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/KeyCaptureBox.h"
#include "ui/widgets/ShapeWidget.h"
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

namespace {

// Builds one reply as the tests feed it: the text cut or padded with spaces to 64 bytes, then the
// status, page, row and flags bytes and two zero bytes, 70 bytes in all. frame("x") is "x" plus 63
// spaces, then 0x80, 0, 0, 0, 0, 0.
QByteArray frame(const QByteArray& text, int status = 0x80, int page = 0, int row = 0, int flags = 0)
{
    QByteArray f = text.left(64);
    f.append(64 - f.size(), ' ');
    f += char(status);
    f += char(page);
    f += char(row);
    f += char(flags);
    f += QByteArray(2, '\0');
    return f;
}

// Unlike the other window tests, this window is shown, and an opener records which borrowing
// window would open.
struct Fixture {
    AppState state;
    ScriptedPort port;
    RecordingPrompts prompts;
    DeviceMap devices;
    std::unique_ptr<MainWindow> w;
    QStringList opened;
    Fixture()
    {
        state.MSComm1 = &port;
        w = std::make_unique<MainWindow>(state, prompts, devices);
        // The opener returns nullptr so no real window appears; any kind other than Viewer or
        // Programmer is logged as "updater".
        w->setWindowOpener([this](BorrowingWindow which) -> QWidget* {
            opened << (which == BorrowingWindow::Viewer       ? QStringLiteral("viewer")
                       : which == BorrowingWindow::Programmer ? QStringLiteral("programmer")
                                                              : QStringLiteral("updater"));
            return nullptr;
        });
        w->load();
        w->show();
    }
    void connect()
    {
        w->connectDash();
        // With the timer stopped, each exchange happens only on an explicit PollTransaction call,
        // and clearing the writes drops the connect bytes, so written() holds only what the test
        // causes.
        w->UpDATE_Timer->stop(); // the tests drive the exchanges themselves
        port.clearWritten();
    }
    QStringList lcd() const
    {
        QStringList out;
        for (int i = 1; i <= 4; ++i)
            out << w->face->LCD[size_t(i)]->text();
        return out;
    }
    QColor lcdColour() const { return backgroundOf(w->face->LCD[1]); }
    // The key goes to the window unless a target is given; a child target checks that keys reach
    // the window's handler from anywhere.
    void key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, QWidget* target = nullptr)
    {
        QTest::keyClick(target ? target : w.get(), key, mods);
    }
};

} // namespace

class TestMainWindowLive : public QObject {
    Q_OBJECT
private slots:
    void replyIsDrawn()
    {
        Fixture f;
        f.connect();
        f.port.replyNext(frame("RPM    7250     WATER  88 C     OIL P  4.2 bar  GEAR 4 142 km/h"), 3);
        f.w->togglePanel(); // data panel: dump, raw reply and summary are shown
        f.w->PollTransaction();
        // A poll writes "&"; the 64 text bytes of the reply become four 16-character LCD lines,
        // and the two lamps swap to red and green.
        QCOMPARE(f.port.written(), QByteArray("&"));
        QCOMPARE(f.lcd(),
                 (QStringList{"RPM    7250     ", "WATER  88 C     ", "OIL P  4.2 bar  ", "GEAR 4 142 km/h "}));
        QCOMPARE(f.w->face->led1->colour(), QColor(Qt::red));
        QCOMPARE(f.w->face->led2->colour(), QColor(Qt::green));
        QVERIFY(f.w->BuFFer_Out->text().startsWith(QStringLiteral("  n=3 Chk=")));
        // The summary ends with the code of the command sent, 38 for '&', and the dump begins with
        // the decimal codes of "RPM", three digits each, separated by commas.
        QVERIFY(f.w->BuFFer_Out->text().endsWith(QStringLiteral("  CMD asc=38")));
        QVERIFY(f.w->BuFFer_Text->toPlainText().startsWith(QStringLiteral("082,080,077,")));
        QCOMPARE(f.w->REFs_OUTput->text().size(), 67);
        // The first reply enables the log menus and recording, which are disabled at start-up.
        QVERIFY(f.w->LoadLOG->isEnabled() && f.w->LoadlastLOG->isEnabled() && f.w->RECstartStop->isEnabled());
    }

    // At every poll only what changed is written, so only that is repainted on the screen.
    void pollsRewriteOnlyWhatChanged()
    {
        Fixture f;
        f.connect();
        QTextDocument* rx = f.w->BuFFer_Text->document();
        f.port.replyNext(frame("same"));
        f.w->PollTransaction();
        // A QTextDocument's revision rises on every edit, so an unchanged revision proves that
        // nothing was written to the box.
        const int revision = rx->revision();
        f.port.replyNext(frame("same"));
        f.w->PollTransaction();
        QCOMPARE(rx->revision(), revision); // help panel: the empty Rx box is not cleared again

        // Only on the data panel is the dump filled; after that the first "same" reply raises the
        // revision once.
        f.w->togglePanel();
        f.port.replyNext(frame("same"));
        f.w->PollTransaction();
        const int filled = rx->revision();
        QVERIFY(filled > revision);
        f.port.replyNext(frame("same"));
        f.w->PollTransaction();
        QCOMPARE(rx->revision(), filled); // the same dump is not blanked and written again
        f.port.replyNext(frame("other"));
        f.w->PollTransaction();
        QVERIFY(rx->revision() > filled);
        // A different reply rewrites the dump, which now starts with the codes of "oth".
        QVERIFY(f.w->BuFFer_Text->toPlainText().startsWith(QStringLiteral("111,116,104,")));

        // The lamps that flash at every poll and the lines written at every poll paint their own
        // background: the panels behind them are not repainted.
        for (ShapeWidget* lamp : {f.w->face->led1, f.w->face->led2, f.w->face->Button_REC})
            QVERIFY(lamp->testAttribute(Qt::WA_OpaquePaintEvent));
        // Lines that fill their own background repaint without repainting the panels behind them.
        for (QLabel* line : {f.w->BuFFer_Out, f.w->REFs_OUTput, f.w->face->LCD[1]})
            QVERIFY(line->autoFillBackground());
    }

    void helpPanelKeepsTheDataTexts()
    {
        Fixture f;
        f.connect();
        f.port.replyNext(frame("x"));
        f.w->PollTransaction();
        // The help frame is up by default, so the poll leaves the dump empty and the refs line
        // keeps its "Refs" placeholder.
        QVERIFY(!f.w->Frame1->isHidden());
        QVERIFY(f.w->BuFFer_Text->toPlainText().isEmpty()); // cleared when sent, not filled
        QCOMPARE(f.w->REFs_OUTput->text(), QStringLiteral("Refs"));
    }

    void colourLampAndMenusFollowTheStatus()
    {
        Fixture f;
        f.connect();
        struct Step {
            int status, flags;
            QColor lcd;
            bool rec, loadLogs;
        };
        // The rows run in order and depend on one another. Status 0xA0 paints the LCD and output
        // panel red, while 0x80 and 0x00 paint them blue. With flags 0x01 the REC lamp goes
        // filled, empty, filled over rows 1 to 3, so it alternates from poll to poll. The log
        // loads are enabled only at status 0x80 with flags 0.
        const Step steps[] = {{0xA0, 0x01, Qt::red, true, false},
                              {0xA0, 0x01, Qt::red, false, false},
                              {0x80, 0x01, Qt::blue, true, false},
                              {0x80, 0x00, Qt::blue, false, true},
                              {0x00, 0x00, Qt::blue, false, false}};
        for (const Step& s : steps) {
            f.port.replyNext(frame("x", s.status, 0, 0, s.flags));
            f.w->PollTransaction();
            QCOMPARE(f.lcdColour(), s.lcd);
            QCOMPARE(backgroundOf(f.w->face->OutPut1), s.lcd);
            QCOMPARE(f.w->face->Button_REC->filled(), s.rec);
            QCOMPARE(f.w->LoadLOG->isEnabled(), s.loadLogs);
            // Recording is enabled exactly when bit 0x80 of the status is set.
            QCOMPARE(f.w->RECstartStop->isEnabled(), bool(s.status & 0x80));
        }
    }

    void pageRowAndOverlay()
    {
        Fixture f;
        f.connect();
        // Page 16, row 9 shows the overlay, fills PageDIS[1], RowDIS[10] and Dis_DATA[6], and
        // labels it "DaTa 1".
        f.port.replyNext(frame("x", 0xA0, 16, 9));
        f.w->PollTransaction();
        QVERIFY(!f.w->face->Frame2->isHidden());
        QVERIFY(f.w->face->PageDIS[1]->filled());
        QVERIFY(!f.w->face->PageDIS[0]->filled());
        QVERIFY(f.w->face->RowDIS[10]->filled());
        QVERIFY(f.w->face->Dis_DATA[6]->filled());
        QCOMPARE(f.w->face->DisPage_Label->text(), QStringLiteral("DaTa 1"));
        // Row 10 moves the marks to RowDIS[11] and Dis_DATA[1] and the label to "DaTa 2".
        f.port.replyNext(frame("x", 0xA0, 16, 10));
        f.w->PollTransaction();
        QVERIFY(f.w->face->Dis_DATA[1]->filled() && !f.w->face->Dis_DATA[6]->filled());
        QVERIFY(f.w->face->RowDIS[11]->filled() && !f.w->face->RowDIS[10]->filled());
        QCOMPARE(f.w->face->DisPage_Label->text(), QStringLiteral("DaTa 2"));
        // Page 20 hides the overlay and fills PageDIS[5]; with page 16 filling PageDIS[1], the
        // lamp index is the page minus 15.
        f.port.replyNext(frame("x", 0xA0, 20, 10));
        f.w->PollTransaction();
        QVERIFY(f.w->face->Frame2->isHidden());
        QVERIFY(f.w->face->PageDIS[5]->filled() && !f.w->face->PageDIS[1]->filled());

        // After a reconnect the overlay comes back only with a new page code.
        f.port.replyNext(frame("x", 0xA0, 16, 10));
        f.w->PollTransaction();
        // A disconnect hides the overlay; after the reconnect a repeat of page 16 keeps it hidden,
        // and only the change to 17 shows it again.
        f.w->disconnectDash();
        QVERIFY(f.w->face->Frame2->isHidden());
        f.connect();
        f.port.replyNext(frame("x", 0xA0, 16, 10));
        f.w->PollTransaction();
        QVERIFY(f.w->face->Frame2->isHidden());
        f.port.replyNext(frame("x", 0xA0, 17, 10));
        f.w->PollTransaction();
        QVERIFY(!f.w->face->Frame2->isHidden());
    }

    // "Connected" is said once the dash has answered, not when the port opens; the status line
    // names the port and its device, and the text of an ended event goes after a while.
    void connectedOnlyOnceTheDashAnswers()
    {
        Fixture f;
        // The explicit path ties Com1 to /dev/ttyS0, which the status line then names.
        f.devices.setExplicitPath(1, QStringLiteral("/dev/ttyS0"));
        // The message age is cut to 300 ms, so the connected message clears well within the 2000
        // ms wait below.
        f.w->statusAgeMs = 300;
        f.connect();
        QVERIFY2(!f.lcd().join(QLatin1Char(' ')).contains(QLatin1String("Connected")), qPrintable(f.lcd().join('|')));
        QCOMPARE(f.w->statusBar()->currentMessage(),
                 QStringLiteral("Com1 (/dev/ttyS0) is open: waiting for the dash to answer\u2026"));
        f.port.replyNext(frame("DATA SCREEN 1"));
        f.w->PollTransaction();
        QCOMPARE(f.w->statusBar()->currentMessage(), QStringLiteral("Connected to the dash on Com1 (/dev/ttyS0)"));
        QTRY_VERIFY_WITH_TIMEOUT(f.w->statusBar()->currentMessage().isEmpty(), 2000);
        f.port.replyNext(frame("DATA SCREEN 1"));
        f.w->PollTransaction();
        QVERIFY(f.w->statusBar()->currentMessage().isEmpty()); // said once per connect
    }

    // No answer: the box keeps its text and names below it the port, the device and what to do.
    void noAnswerSaysWhereAndWhatNext_data()
    {
        QTest::addColumn<bool>("answeredBefore");
        QTest::addColumn<QString>("said");
        // The detail depends on whether a reply arrived earlier on this connection; both rows
        // expect the same box text.
        QTest::newRow("nothing behind the port") << false << "no dash answered on it";
        QTest::newRow("the dash went quiet") << true << "stopped answering";
    }
    void noAnswerSaysWhereAndWhatNext()
    {
        QFETCH(bool, answeredBefore);
        QFETCH(QString, said);
        Fixture f;
        f.devices.setExplicitPath(1, QStringLiteral("/dev/ttyS0"));
        f.connect();
        if (answeredBefore) {
            f.port.replyNext(frame("DATA SCREEN 1"));
            f.w->PollTransaction();
        }
        // silenceNext makes the next poll get no reply.
        f.port.silenceNext();
        f.w->PollTransaction();
        QCOMPARE(f.prompts.boxes.size(), 1);
        QCOMPARE(f.prompts.boxes[0].text, QStringLiteral("ECU_Read Data ERROR !!!! "));
        const QString detail = f.prompts.boxes[0].detail;
        QVERIFY2(detail.contains(said) && detail.contains(QLatin1String("Com1 (/dev/ttyS0)")) &&
                     detail.contains(QLatin1String("press Space")),
                 qPrintable(detail));
        // After the silent poll the status line says the connection failed and names the port and
        // device.
        QCOMPARE(f.w->statusBar()->currentMessage(), QStringLiteral("Not connected: no answer on Com1 (/dev/ttyS0)"));
    }

    void timeOutDisconnectsWithOneBox()
    {
        Fixture f;
        f.connect();
        // The timer is restarted here so the test can check that a time-out stops it.
        f.w->UpDATE_Timer->start();
        f.port.silenceNext();
        f.w->PollTransaction();
        QCOMPARE(f.prompts.boxes.size(), 1);
        QCOMPARE(f.prompts.boxes[0].icon, BoxIcon::Stop);
        QCOMPARE(f.prompts.boxes[0].text, QStringLiteral("ECU_Read Data ERROR !!!! "));
        // The silent poll writes "&" and then "q"; it clears Connected, TransactionBusy and
        // PendingCommand, closes the port and shows a single Stop box.
        QCOMPARE(f.port.written(), QByteArray("&q"));
        QVERIFY(!f.port.portOpen());
        QVERIFY(!f.state.Connected);
        QVERIFY(!f.state.TransactionBusy);
        QVERIFY(f.state.PendingCommand.isEmpty());
        QVERIFY(!f.w->UpDATE_Timer->isActive());
        QCOMPARE(f.lcd()[2], QStringLiteral("Not Connected"));
        QTest::qWait(400); // no tick runs another exchange or a second box
        QCOMPARE(f.prompts.boxes.size(), 1);
    }

    void keysSendTheirCommands_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("code");
        // Each row gives the key and modifiers, the bytes written and the code shown in
        // Key_Pressed; the code shown is not the Qt::Key value, e.g. Up shows "38" and writes "A".
        QTest::newRow("1") << int(Qt::Key_1) << 0 << QByteArray("1") << QStringLiteral("49");
        QTest::newRow("P") << int(Qt::Key_P) << 0 << QByteArray("p") << QStringLiteral("80");
        QTest::newRow("Up") << int(Qt::Key_Up) << 0 << QByteArray("A") << QStringLiteral("38");
        QTest::newRow("Shift+equals") << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << QByteArray("=")
                                      << QStringLiteral("187");
        QTest::newRow("Insert") << int(Qt::Key_Insert) << 0 << QByteArray("+") << QStringLiteral("45");
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << QByteArray("\x7f") << QStringLiteral("46");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << QByteArray("\t") << QStringLiteral("9");
        // Space while connected writes nothing, yet still shows its code.
        QTest::newRow("Space while connected") << int(Qt::Key_Space) << 0 << QByteArray() << QStringLiteral("32");
        QTest::newRow("F12") << int(Qt::Key_F12) << 0 << QByteArray("~") << QStringLiteral("123");
    }
    void keysSendTheirCommands()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QByteArray, sent);
        QFETCH(QString, code);
        Fixture f;
        f.connect();
        // Every write gets a frame back, so a key's command completes its exchange instead of
        // timing out.
        f.port.setResponder([](const QByteArray&) { return frame("ok"); });
        // Whatever has the focus, the key reaches the key handler first.
        f.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers), f.w->BuFFer_Text);
        QCOMPARE(f.port.written(), sent);
        QCOMPARE(f.w->Key_Pressed->text(), code);
        QVERIFY(f.state.Connected);
    }

    void arrowAndModeKeysPaintTheKeypad()
    {
        Fixture f;
        f.connect();
        f.port.setResponder([](const QByteArray&) { return frame("ok"); });
        // A key press paints its keypad key and the release restores it: Left goes red and back to
        // blue, M turns prog grey and back to red.
        QTest::keyPress(f.w.get(), Qt::Key_Left);
        QCOMPARE(f.w->face->button_left->colour(), QColor(Qt::red));
        QTest::keyRelease(f.w.get(), Qt::Key_Left);
        QCOMPARE(f.w->face->button_left->colour(), QColor(Qt::blue));
        QTest::keyPress(f.w.get(), Qt::Key_M);
        QCOMPARE(f.w->face->button_prog->colour(), QColor(0x80, 0x80, 0x80));
        QTest::keyRelease(f.w.get(), Qt::Key_M);
        QCOMPARE(f.w->face->button_prog->colour(), QColor(Qt::red));
        // The two keys write "D" and "p", in that order.
        QCOMPARE(f.port.written(), QByteArray("Dp"));
    }

    // A key during a pending reply sends nothing and is not queued, but still shows its code.
    void keyDuringAPendingReply()
    {
        Fixture f;
        f.connect();
        f.port.replyNext(frame("x"), 50);
        // A zero-delay timer fires only once the event loop runs, so the Down key arrives while
        // the poll is still waiting for its 50 ms reply.
        QTimer::singleShot(0, f.w.get(), [&] {
            QTest::keyPress(f.w.get(), Qt::Key_Down);
            QCOMPARE(f.w->Key_Pressed->text(), QStringLiteral("40"));
            QCOMPARE(f.w->face->button_down->colour(), QColor(Qt::red));
        });
        f.w->PollTransaction();
        QCOMPARE(f.port.written(), QByteArray("&"));
        f.port.replyNext(frame("x"));
        f.w->PollTransaction();
        // Only the two poll commands were written; the Down key left nothing behind for a later
        // exchange.
        QCOMPARE(f.port.written(), QByteArray("&&"));
    }

    void spaceEscAndQRules()
    {
        Fixture f;
        // Not connected: Esc and Q neither connect nor open a box, and the last code shown is Q's
        // 81.
        f.key(Qt::Key_Escape);
        f.key(Qt::Key_Q);
        QVERIFY(!f.state.Connected);
        QCOMPARE(f.w->Key_Pressed->text(), QStringLiteral("81"));
        QVERIFY(f.prompts.boxes.isEmpty());
        f.key(Qt::Key_Space); // connects
        QVERIFY(f.state.Connected);
        // The timer is stopped after each connect so no poll runs between keys.
        f.w->UpDATE_Timer->stop();
        f.key(Qt::Key_Escape);
        QVERIFY(!f.state.Connected);
        // Esc disconnects a connected port, and the last byte written is 'q'.
        QVERIFY(f.port.written().endsWith('q'));
        f.key(Qt::Key_Space);
        f.w->UpDATE_Timer->stop();
        f.key(Qt::Key_Q);
        QVERIFY(!f.state.Connected);
    }

    void uploadKeysWaitForTheRecordingToStop()
    {
        Fixture f;
        QList<bool> uploads;
        // The upload hook records each request; true means all logs and false means the last one.
        f.w->setLogUpload([&](bool all) { uploads << all; });
        f.connect();
        f.port.replyNext(frame("x", 0x80, 0, 0, 0x01));
        f.w->PollTransaction();
        f.key(Qt::Key_K);
        f.key(Qt::Key_L);
        // While the flags byte is 0x01, K and L upload nothing, and neither press is kept for
        // later.
        QVERIFY(uploads.isEmpty());
        f.port.replyNext(frame("x", 0x80, 0, 0, 0x00));
        f.w->PollTransaction();
        f.key(Qt::Key_K);
        f.key(Qt::Key_L);
        // Once a frame with flags 0 arrives, K asks for the last log and L for all of them.
        QCOMPARE(uploads, (QList<bool>{false, true}));
    }

    // Opening another user of the port during a wait happens when the reply has been drawn.
    void portUsersWaitForTheReply()
    {
        Fixture f;
        f.connect();
        // The reply is delayed by 20 so that V is pressed while the poll is still waiting.
        f.port.replyNext(frame("drawn first"), 20);
        QString linesWhenOpened;
        f.w->setWindowOpener([&](BorrowingWindow) -> QWidget* {
            linesWhenOpened = f.w->face->LCD[1]->text();
            return nullptr;
        });
        QTimer::singleShot(0, f.w.get(), [&] {
            f.key(Qt::Key_V);
            // At the press the opener has not run yet; it runs after the reply has been drawn,
            // which leaves polling paused.
            QVERIFY(linesWhenOpened.isEmpty());
        });
        f.w->PollTransaction();
        QCOMPARE(linesWhenOpened, QStringLiteral("drawn first     "));
        QVERIFY(f.state.PollPaused);
    }

    void firstKeyAfterAnUploadOpensTheViewer()
    {
        Fixture f;
        f.connect();
        // A pending view makes the next key open the viewer and clear the capture label and the
        // pending flag.
        f.state.ViewPending = true;
        f.w->CAPTure_Label->setText(QStringLiteral("Load time 12 s"));
        f.key(Qt::Key_Q);
        QCOMPARE(f.opened, QStringList{"viewer"});
        QVERIFY(f.w->CAPTure_Label->text().isEmpty());
        QVERIFY(!f.state.ViewPending);
        QVERIFY(!f.state.Connected); // and Q still disconnects
    }

    void menusAndKeypad()
    {
        Fixture f;
        f.connect();
        f.port.setResponder([](const QByteArray&) { return frame("ok"); });
        f.w->DispData[3]->trigger();
        f.w->DispData_Time->trigger();
        f.w->DisplayHAND->trigger();
        f.w->DisplayINFO->trigger();
        f.w->RECstartStop->trigger();
        QTest::mouseClick(f.w->face->MODE_button, Qt::LeftButton);
        QTest::mouseClick(f.w->face->UP_button, Qt::LeftButton);
        // Each command writes one character, in trigger order: "3", "5", "h", "i", "R", then "p"
        // from MODE and "A" from UP.
        QCOMPARE(f.port.written(), QByteArray("35hiRpA"));
        QCOMPARE(f.w->face->button_up->colour(), QColor(Qt::blue)); // a mouse press paints nothing
        f.port.clearWritten();
        // With no scripted answer the reset writes "!"; the box before it asks whether to reboot.
        f.w->MasterReSet->trigger();
        QCOMPARE(f.port.written(), QByteArray("!"));
        // Asked first; No (the default) sends nothing.
        QCOMPARE(f.prompts.boxes.last().text.left(20), QStringLiteral("Reboot the dash now?"));
        f.port.clearWritten();
        // A scripted No stops the reset from writing anything.
        f.prompts.answers = {BoxAnswer::No};
        f.w->MasterReSet->trigger();
        QVERIFY(f.port.written().isEmpty());
    }
};

QTEST_MAIN(TestMainWindowLive)
#include "TestMainWindowLive.moc"
